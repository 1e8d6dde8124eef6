/*
 * Converts between UTF-8 bytes and code points, and classifies single code points. Decoding and
 * counting walk the bytes through the same strict decoder and advance by the length it returns, so
 * both accept exactly the same inputs and end with an empty optional at the first invalid
 * sequence. Encoding goes the other way and does not check its input. The classifiers are
 * stateless tests on one value.
 */
#include "kx7/common/text_utf8.h"

#include <array>

namespace kx7::text {

namespace {

// Decodes one character at bytes[i]; returns the number of bytes it took, 0 when invalid.
std::size_t zeichen_lesen(std::string_view bytes, std::size_t i, char32_t& c) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    const unsigned char erstes = b(0);
    std::size_t laenge;
    char32_t kleinstes;
    if (erstes < 0x80) {
        c = erstes;
        return 1;
    } else if ((erstes & 0xE0) == 0xC0) {
        laenge = 2, kleinstes = 0x80, c = erstes & 0x1F;
    } else if ((erstes & 0xF0) == 0xE0) {
        laenge = 3, kleinstes = 0x800, c = erstes & 0x0F;
    } else if ((erstes & 0xF8) == 0xF0) {
        laenge = 4, kleinstes = 0x10000, c = erstes & 0x07;
    } else {
        // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a character.
        return 0;
    }
    // Must come before the loop: a sequence cut off by the end would make b(k) read past the view.
    if (i + laenge > bytes.size()) return 0;
    for (std::size_t k = 1; k < laenge; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: for C3 B6, 0x03 becomes 0xC0, and 0x36 makes it
        // 0xF6.
        c = (c << 6) | (b(k) & 0x3F);
    }
    // The bit patterns alone admit too much: C0 80 yields 0, below its minimum 0x80 (overlong),
    // and F7 BF BF BF yields 0x1FFFFF. Surrogates are refused too.
    if (c < kleinstes || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return laenge;
}

// The zero of every run of ten decimal digits in Python 2.7's character database.
constexpr std::array<char32_t, 41> kZiffernNullen{
    0x30,    0x660,   0x6F0,   0x7C0,   0x966,   0x9E6,   0xA66,   0xAE6,   0xB66,   0xBE6,   0xC66,
    0xCE6,   0xD66,   0xE50,   0xED0,   0xF20,   0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,  0x19D0,
    0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,  0xAA50,
    0xABF0,  0xFF10,  0x104A0, 0x1D7CE, 0x1D7D8, 0x1D7E2, 0x1D7EC, 0x1D7F6};
// A digit one that stands alone, outside any run of ten.
constexpr char32_t kEinzelneZiffer = 0x19DA;

}  // namespace

std::optional<Text> aus_utf8(std::string_view bytes) {
    Text text;
    // An upper bound, since every character takes at least one byte.
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c;
        const std::size_t n = zeichen_lesen(bytes, i, c);
        if (n == 0) return std::nullopt;
        text.push_back(c);
        i += n;
    }
    return text;
}

std::string als_utf8(std::u32string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC, for example, splits into 2, 2 and 0x2C and becomes E2 82 AC.
            bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return bytes;
}

// Counts without building the text; empty input gives 0, not an empty optional.
std::optional<std::size_t> zeichenzahl_utf8(std::string_view bytes) {
    std::size_t anzahl = 0;
    for (std::size_t i = 0; i < bytes.size(); ++anzahl) {
        char32_t c;
        const std::size_t n = zeichen_lesen(bytes, i, c);
        if (n == 0) return std::nullopt;
        i += n;
    }
    return anzahl;
}

bool ist_farbsymbol(char32_t c) { return c == kPik || c == kTreff || c == kHerz || c == kKaro; }

bool ist_rotes_farbsymbol(char32_t c) { return c == kHerz || c == kKaro; }

bool ist_ziffer(char32_t c) {
    for (char32_t null : kZiffernNullen)
        if (c >= null && c < null + 10) return true;
    return c == kEinzelneZiffer;
}

// The range from 0x1C takes in the four separator controls before the blank; the zero-width space
// U+200B stays outside.
bool ist_leerraum(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           c == 0x180E || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace kx7::text
