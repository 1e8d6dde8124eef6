#include "kx7/common/dbm_dateien.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kx7::dbm::Lage;

std::string alle_bytes() {
    std::string s;
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
    return s;
}

// Lines as Python 2's dumbdbm writes them ("%r, %r\n" % (key, (pos, siz))).
TEST(DbmIndex, ReadsTheLinesDumbdbmWrites) {
    struct Fall {
        const char* zeile;
        std::string key;
        long long pos, siz;
    };
    const Fall faelle[] = {
        {"'Kurs1', (512, 92)", "Kurs1", 512, 92},
        {"\"it's\", (0, 4)", "it's", 0, 4},
        {"'sagt \"ja\"', (1024, 7)", "sagt \"ja\"", 1024, 7},
        {"'beides \\' \"', (0, 1)", "beides ' \"", 0, 1},
        {"'\\xc3\\x9cberstiche\\t\\n\\r\\\\', (3072L, 10L)", "\xc3\x9c" "berstiche\t\n\r\\", 3072, 10},
        {"'x', (0, 0)  ", "x", 0, 0},
    };
    for (const Fall& f : faelle) {
        std::string key;
        Lage lage;
        ASSERT_TRUE(kx7::dbm::index_zeile_lesen(f.zeile, key, lage)) << f.zeile;
        EXPECT_EQ(key, f.key) << f.zeile;
        EXPECT_EQ(lage.pos, f.pos) << f.zeile;
        EXPECT_EQ(lage.siz, f.siz) << f.zeile;
    }
}

TEST(DbmIndex, EveryKeyComesBackAndEveryCutLineIsRefused) {
    for (const std::string& key : {alle_bytes(), std::string("'"), std::string("\""), std::string("'\""),
                                   std::string(""), std::string(300, 'x')}) {
        const std::string zeile = kx7::dbm::index_zeile(key, Lage{123904, 180423});
        std::string gelesen;
        Lage lage;
        ASSERT_TRUE(kx7::dbm::index_zeile_lesen(zeile, gelesen, lage)) << zeile;
        EXPECT_EQ(gelesen, key);
        EXPECT_EQ(lage.pos, 123904);
        EXPECT_EQ(lage.siz, 180423);
        // A line torn anywhere by a kill does not read as another entry.
        for (std::size_t n = 0; n < zeile.size(); ++n)
            EXPECT_FALSE(kx7::dbm::index_zeile_lesen(zeile.substr(0, n), gelesen, lage)) << zeile.substr(0, n);
    }
}

TEST(DbmIndex, RefusesWhatDumbdbmNeverWrites) {
    for (const char* zeile : {"", "kein Index", "'a', (1, 2", "'a', (1, 2))", "'a' (1, 2)", "'a', (-1, 2)",
                              "'a', (1, 2, 3)", "'\\q', (1, 2)", "'\\x4', (1, 2)", "u'a', (1, 2)"}) {
        std::string key;
        Lage lage;
        EXPECT_FALSE(kx7::dbm::index_zeile_lesen(zeile, key, lage)) << zeile;
    }
}

}  // namespace
