// The rewrite chains that show card sequences one rank lower.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kx7/common/text_kartenfolge.h"
#include "kx7/common/text_utf8.h"

namespace kx7::text {
namespace {

using Faelle = std::vector<std::pair<std::string, std::string>>;

// Each case holds on byte texts and, decoded, on code points.
void pruefe(const Faelle& faelle, std::string (*bytes)(std::string), std::u32string (*zeichen)(std::u32string)) {
    // Input and expected text are both UTF-8, so one table serves both overloads. The input must
    // be valid UTF-8 here, as the decoded result is dereferenced unchecked; invalid bytes have a
    // test of their own.
    for (const auto& [ein, aus] : faelle) {
        EXPECT_EQ(bytes(ein), aus) << ein;
        EXPECT_EQ(als_utf8(zeichen(*aus_utf8(ein))), aus) << ein;
    }
}

TEST(Kartenfolge, SequenceLoweredOnce) {
    // Each rank falls once: "A K D" gives "K D B", not a further step. In "AK" only the last
    // letter changes, and one line end may follow it but not two. The name is passed twice because
    // each parameter's type picks its overload.
    pruefe({{"Bube Zehn", "Zehn Neun"}, {"Karo Dame", "Karo Bube"}, {"Karo Bube", "Karo Zehn"},
            {"Ass", "K\xc3\xb6nig"}, {"K\xc3\xb6nig", "Dame"}, {"Karo A K D", "Karo K D B"},
            {"K", "D"}, {"Q", "B"}, {"J", "10"}, {"T", "9"}, {"10", "9"}, {"9", "9"},
            {"x K", "x D"}, {"x K\n", "x D\n"}, {"x K\n\n", "x K\n\n"}, {"K D", "K B"}, {"AK", "AD"},
            {" A A ", " K A "}, {"100", "100"}, {"100 Punkte", "100 Punkte"}, {"110", "19"},
            {"Buben", "Zehnn"}, {"k a", "k a"}, {"", ""}, {"A 10 B", "A 9 10"}},
           folge_tiefer, folge_tiefer);
}

TEST(Kartenfolge, InteriorSequenceLowersQueenJackAndTen) {
    // "KB10" gives "K109": B becomes 10, and this new 10 is not lowered again, while the old 10
    // becomes 9. A lone D or Q stays.
    pruefe({{"KB10", "K109"}, {"B", "10"}, {"Dame", "Bube"}, {"x D y", "x B y"}, {"x Q y", "x B y"},
            {"D", "D"}, {"Q", "Q"}, {"100", "90"}, {"2010", "209"}, {"Karo 10", "Karo 9"},
            {"Bube", "10ube"}, {"PLATZHALTER", "9"}, {"Ass K\xc3\xb6nig", "Ass K\xc3\xb6nig"}, {"", ""}},
           innere_folge_tiefer, innere_folge_tiefer);
}

TEST(Kartenfolge, ByteTextsNeedNotBeUtf8) {
    // The byte FF occurs in no valid UTF-8 and must pass through unchanged.
    EXPECT_EQ(folge_tiefer(std::string("\xff Dame")), "\xff Bube");
    EXPECT_EQ(innere_folge_tiefer(std::string("\xff B")), "\xff 10");
}

}  // namespace
}  // namespace kx7::text
