// text.replace(alt, neu) on byte and code-point texts.
#include <gtest/gtest.h>

#include <string>

#include "kx7/common/text_ersetzen.h"

namespace kx7::text {
namespace {

// In "aaa" the search goes on after the first "aa", so one "a" is left over: "ba". Inserted text
// is not searched again, or "ab" to "abab" would never end.
TEST(TextErsetzen, EveryOccurrenceFromTheLeftWithoutOverlap) {
    const struct {
        const char* text;
        const char* alt;
        const char* neu;
        const char* erwartet;
    } faelle[] = {
        {"aaa", "aa", "b", "ba"},  {"xaxa", "a", "", "xx"}, {"abc", "d", "e", "abc"},
        {"", "a", "b", ""},        {"  a  ", "  ", " ", " a "}, {"ab", "ab", "abab", "abab"},
    };
    for (const auto& f : faelle) EXPECT_EQ(ersetze(std::string(f.text), f.alt, f.neu), f.erwartet) << f.text;
    // One code point may become two.
    EXPECT_EQ(ersetze(std::u32string(U"K\u00f6nig K\u00f6nig"), U"\u00f6", U"oe"), U"Koenig Koenig");
}

}  // namespace
}  // namespace kx7::text
