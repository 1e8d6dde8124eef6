// Characters of UTF-8 texts and the character classes of bridge texts.
#include <gtest/gtest.h>

#include "kx7/common/text_utf8.h"

namespace kx7::text {
namespace {

TEST(TextUtf8, DecodesAndEncodesEveryLength) {
    // The four characters take 1, 2, 3 and 4 bytes, 10 in all.
    const std::string bytes = "A\xc3\xb6\xe2\x99\xa5\xf0\x9f\x82\xa1";  // A ö ♥ 🂡
    auto text = aus_utf8(bytes);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, U"A\u00f6\u2665\U0001F0A1");
    EXPECT_EQ(als_utf8(*text), bytes);
    EXPECT_EQ(zeichenzahl_utf8(bytes), 4u);
    EXPECT_EQ(zeichenzahl_utf8(""), 0u);
}

TEST(TextUtf8, RejectsInvalidBytes) {
    // Besides stray and cut sequences, these are an overlong slash (C0 AF), the surrogate U+D800
    // (ED A0 80) and U+110000 (F4 90 80 80), one past the last code point.
    for (const char* schlecht : {"\xff", "\xc3", "a\xe2\x99", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                 "\x80"}) {
        EXPECT_FALSE(aus_utf8(schlecht)) << schlecht;
        EXPECT_FALSE(zeichenzahl_utf8(schlecht)) << schlecht;
    }
}

TEST(TextUtf8, CharacterClasses) {
    for (char32_t c : {U'\u2660', U'\u2663', U'\u2665', U'\u2666'}) EXPECT_TRUE(ist_farbsymbol(c));
    // U+2661 and U+2664 are the outlined heart and spade; only the filled symbols count.
    for (char32_t c : {U'\u2661', U'\u2664', U'S', U'('}) EXPECT_FALSE(ist_farbsymbol(c));
    EXPECT_TRUE(ist_rotes_farbsymbol(U'\u2665'));
    EXPECT_TRUE(ist_rotes_farbsymbol(U'\u2666'));
    EXPECT_FALSE(ist_rotes_farbsymbol(U'\u2660'));
    // Decimal digits of other scripts count, such as the Arabic-Indic three and the fullwidth
    // five.
    for (char32_t c : {U'0', U'9', U'\u0663', U'\uff15', U'\u19da'}) EXPECT_TRUE(ist_ziffer(c)) << c;
    // Slash and colon are the neighbours of 0 and 9 in ASCII; superscript two and the Roman
    // numeral one are no decimal digits.
    for (char32_t c : {U'/', U':', U'+', U'\u00b2', U'\u2160', char32_t(0)}) EXPECT_FALSE(ist_ziffer(c)) << c;
    for (char32_t c : {U' ', U'\n', U'\t', U'\u00a0', U'\u3000'}) EXPECT_TRUE(ist_leerraum(c));
    EXPECT_FALSE(ist_leerraum(U'x'));
}

}  // namespace
}  // namespace kx7::text
