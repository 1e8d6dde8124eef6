/*
 * Tests the index lines and the files of a dumbdbm store. The line reader and writer are checked
 * on plain strings first. Then a real store is written in a temporary directory, where inode
 * numbers show which file took the place of which, and the entries are read back from disk.
 */
#include "kx7/common/dbm_dateien.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

using kx7::dbm::Lage;

std::string alle_bytes() {
    std::string s;
    // The counter is an int because an 8-bit one could not reach 256. The first character added is
    // a NUL, so the key must be handled by length.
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
    // The cases follow Python's repr: double quotes when the text holds only a single quote, an
    // escaped single quote when it holds both kinds, and an L after a long. The Ü literal is split
    // because the b that follows would be read as part of the hex escape.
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
    // The keys are those that quoting could spoil: every byte value, each quote alone, both
    // together, none at all, and a long one. The cuts go up to one character short of the line, so
    // a line that lacks only its last character is refused too.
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
    // Among these are a missing comma, a negative position, a third number, an unknown escape, a
    // hex escape with one digit and a unicode prefix.
    for (const char* zeile : {"", "kein Index", "'a', (1, 2", "'a', (1, 2))", "'a' (1, 2)", "'a', (-1, 2)",
                              "'a', (1, 2, 3)", "'\\q', (1, 2)", "'\\x4', (1, 2)", "u'a', (1, 2)"}) {
        std::string key;
        Lage lage;
        EXPECT_FALSE(kx7::dbm::index_zeile_lesen(zeile, key, lage)) << zeile;
    }
}

// A directory of its own in $TMPDIR, removed with its files.
class Verzeichnis {
public:
    Verzeichnis() {
        const char* tmp = std::getenv("TMPDIR");
        pfad_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kx7dbmXXXXXX";
        // mkdtemp writes the final name over the six X's, so it needs the string's own buffer. An
        // empty path marks failure, and the test asserts on it before writing.
        if (!::mkdtemp(&pfad_[0])) pfad_.clear();
    }
    ~Verzeichnis() {
        // rmdir takes only an empty directory, so the files go first. With an empty path opendir
        // fails, namen() is empty and nothing is unlinked.
        for (const std::string& name : namen()) ::unlink((pfad_ + "/" + name).c_str());
        ::rmdir(pfad_.c_str());
    }
    const std::string& pfad() const { return pfad_; }
    std::set<std::string> namen() const {
        std::set<std::string> ergebnis;
        if (DIR* d = ::opendir(pfad_.c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ergebnis.insert(e->d_name);
            ::closedir(d);
        }
        return ergebnis;
    }

private:
    std::string pfad_;
};

ino_t inode(const std::string& pfad) {
    struct stat st {};
    // 0 stands for a file that cannot be read by stat.
    return ::stat(pfad.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Every later write puts a new index in the place of x.dir and keeps the one
// before as x.bak (the same file as the old x.dir); nothing else stays behind.
TEST(DbmSchreiben, ANewIndexTakesThePlaceOfTheOldAndNothingStaysBehind) {
    Verzeichnis v;
    ASSERT_FALSE(v.pfad().empty());
    const std::string basis = v.pfad() + "/lzv_alle.dat";
    kx7::dbm::Index index;
    // This write comes before the loop so that x.dir already has an inode to compare with.
    kx7::dbm::schreiben(basis, index, "Thema0", std::string(40, 'a'));
    for (int i = 1; i <= 5; ++i) {
        const ino_t vorher = inode(kx7::dbm::dir(basis));
        // Odd rounds write Thema1 and even ones Thema0, so round 1 adds the second entry and later
        // rounds replace one; the count stays at 2. Values grow from 40 to 200 bytes.
        kx7::dbm::schreiben(basis, index, i % 2 ? "Thema1" : "Thema0", std::string(40 * i, 'b'));
        EXPECT_EQ(inode(kx7::dbm::bak(basis)), vorher) << i;
        EXPECT_NE(inode(kx7::dbm::dir(basis)), vorher) << i;
        EXPECT_EQ(v.namen(), (std::set<std::string>{"lzv_alle.dat.bak", "lzv_alle.dat.dat", "lzv_alle.dat.dir"}))
            << i;
        // Read from disk, not from `index`, which would hide a faulty file.
        kx7::dbm::IndexDatei gelesen = kx7::dbm::index_lesen(kx7::dbm::dir(basis));
        ASSERT_EQ(gelesen.zustand, kx7::dbm::IndexZustand::Gut);
        EXPECT_EQ(gelesen.eintraege.size(), 2u);
        EXPECT_EQ(kx7::dbm::wert_lesen(kx7::dbm::dat(basis), gelesen.eintraege[i % 2 ? "Thema1" : "Thema0"]),
                  std::string(40 * i, 'b'));
    }
    // A file left under the index's ".neu" name by a kill: finishing
    // removes it, and the index stands.
    const std::string alt = kx7::dbm::dir(basis) + ".neu";
    ::link(kx7::dbm::bak(basis).c_str(), alt.c_str());
    // The leftover is a second hard link to x.bak, so removing it takes away a name and x.bak
    // keeps its content.
    kx7::dbm::abschliessen(basis);
    EXPECT_EQ(v.namen().count("lzv_alle.dat.dir.neu"), 0u);
    EXPECT_EQ(kx7::dbm::index_lesen(kx7::dbm::dir(basis)).eintraege.size(), 2u);
}

}  // namespace
