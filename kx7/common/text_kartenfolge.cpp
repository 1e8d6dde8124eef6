#include "kx7/common/text_kartenfolge.h"

#include <array>
#include <utility>

#include "kx7/common/text_ersetzen.h"

namespace kx7::text {

namespace {

// One step of a chain: a replacement everywhere, or only at the end of the text.
struct Schritt {
    bool am_ende;
    const char32_t* alt;
    const char32_t* neu;
};

// The king's rank word, between "Dame" and "Ass".
constexpr const char32_t* kKoenig = U"K\u00f6nig";

// Within each group the ranks go from the lowest up, so nothing a step writes
// is met by a later step of its group.
constexpr std::array<Schritt, 21> kFolge{{
    {false, U"Zehn", U"Neun"}, {false, U"Bube", U"Zehn"}, {false, U"Dame", U"Bube"},
    {false, kKoenig, U"Dame"}, {false, U"Ass", kKoenig},  {false, U" 10 ", U" 9 "},
    {false, U" T ", U" 9 "},   {false, U" B ", U" 10 "},  {false, U" J ", U" 10 "},
    {false, U" Q ", U" B "},   {false, U" D ", U" B "},   {false, U" K ", U" D "},
    {false, U" A ", U" K "},   {true, U"10", U"9"},       {true, U"T", U"9"},
    {true, U"B", U"10"},       {true, U"J", U"10"},       {true, U"Q", U"B"},
    {true, U"D", U"B"},        {true, U"K", U"D"},        {true, U"A", U"K"},
}};

// The text's own tens wait under a placeholder while the jacks become tens.
constexpr std::array<Schritt, 6> kInnereFolge{{
    {false, U"10", U"PLATZHALTER"},
    {false, U"B", U"10"},
    {false, U"PLATZHALTER", U"9"},
    {false, U"Dame", U"Bube"},
    {false, U" D ", U" B "},
    {false, U" Q ", U" B "},
}};

// A constant in the kind of the text: code points, or UTF-8 bytes.
template <class S>
S als(const char32_t* c);
template <>
std::u32string als(const char32_t* c) {
    return c;
}
template <>
std::string als(const char32_t* c) {
    std::string s;
    for (; *c; ++c) {
        if (*c < 0x80) {
            s.push_back(static_cast<char>(*c));
        } else {  // the constants hold nothing beyond U+07FF
            s.push_back(static_cast<char>(0xC0 | (*c >> 6)));
            s.push_back(static_cast<char>(0x80 | (*c & 0x3F)));
        }
    }
    return s;
}

// `alt` at the very end of the text, or directly before one line break that ends it.
template <class S>
S am_ende(S text, const S& alt, const S& neu) {
    const std::size_t ende = !text.empty() && text.back() == '\n' ? text.size() - 1 : text.size();
    if (ende >= alt.size() && text.compare(ende - alt.size(), alt.size(), alt) == 0)
        text.replace(ende - alt.size(), alt.size(), neu);
    return text;
}

template <class S, std::size_t N>
S anwenden(S text, const std::array<Schritt, N>& kette) {
    for (const Schritt& s : kette)
        text = s.am_ende ? am_ende(std::move(text), als<S>(s.alt), als<S>(s.neu))
                         : ersetze(text, als<S>(s.alt), als<S>(s.neu));
    return text;
}

}  // namespace

std::string folge_tiefer(std::string text) { return anwenden(std::move(text), kFolge); }
std::u32string folge_tiefer(std::u32string text) { return anwenden(std::move(text), kFolge); }
std::string innere_folge_tiefer(std::string text) { return anwenden(std::move(text), kInnereFolge); }
std::u32string innere_folge_tiefer(std::u32string text) { return anwenden(std::move(text), kInnereFolge); }

}  // namespace kx7::text
