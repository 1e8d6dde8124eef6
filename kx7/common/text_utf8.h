// Texts as characters: UTF-8 to code points and back, and the character
// classes that German bridge texts are measured by.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kx7::text {

// A text as code points: one element per character.
using Text = std::u32string;

// The characters of UTF-8 bytes; nothing when the bytes are no valid UTF-8
// (overlong forms, surrogates and code points beyond U+10FFFF included).
std::optional<Text> aus_utf8(std::string_view bytes);
std::string als_utf8(std::u32string_view text);
// The number of characters of valid UTF-8 bytes; nothing when they are invalid.
std::optional<std::size_t> zeichenzahl_utf8(std::string_view bytes);

// The four suit symbols U+2660 (spades), U+2663 (clubs), U+2665 (hearts), U+2666 (diamonds).
constexpr char32_t kPik = U'\u2660';
constexpr char32_t kTreff = U'\u2663';
constexpr char32_t kHerz = U'\u2665';
constexpr char32_t kKaro = U'\u2666';

bool ist_farbsymbol(char32_t c);
// Hearts and diamonds, the suits shown in red.
bool ist_rotes_farbsymbol(char32_t c);
// A decimal digit of any script, as Python's int() accepts it on its own.
bool ist_ziffer(char32_t c);
// Whitespace as Python's unicode.strip() sees it.
bool ist_leerraum(char32_t c);

}  // namespace kx7::text
