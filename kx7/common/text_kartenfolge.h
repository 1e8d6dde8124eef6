// Card sequences shown one rank lower: the rewrite chains of the tooltip's
// "(seq)" and "(innseq)" pieces, on byte texts (UTF-8) and on code points alike.
#pragma once

#include <string>

namespace kx7::text {

// The sequence rewrite: ace to ten lowered, as rank words, as letters between
// blanks and as letters (or "10") at the end of the text.
std::string folge_tiefer(std::string text);
std::u32string folge_tiefer(std::u32string text);

// The interior-sequence rewrite: queen, jack and ten lowered; every "10" and
// every capital B of the text take part.
std::string innere_folge_tiefer(std::string text);
std::u32string innere_folge_tiefer(std::u32string text);

}  // namespace kx7::text
