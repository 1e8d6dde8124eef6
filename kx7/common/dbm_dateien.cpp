#include "kx7/common/dbm_dateien.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <tuple>

namespace kx7::dbm {

const std::vector<std::string> kEndungen{"", ".dat", ".dir", ".bak"};

namespace {

constexpr long long kBlock = 512;  // dumbdbm's alignment of values
constexpr const char* kKopie = ".kopie";
constexpr const char* kMarke = ".unvollstaendig";
constexpr const char* kNeu = ".neu";  // a new index file (or mark) before its rename
constexpr const char* kKopfMarke = "kx7-umbenennen 1";  // the first line of a mark
constexpr std::size_t kHoechstensMarke = 1 << 16;       // a mark names a few files
constexpr std::uintmax_t kHoechstensIndex = 1ull << 28;  // far beyond any index of a trainer

// The name of this process's temporary of `pfad`: "<pfad>.<pid><endung>".
std::string eigene(const std::string& pfad, const char* endung) {
    return pfad + "." + std::to_string(::getpid()) + endung;
}

[[noreturn]] void fehler(const std::string& was) {
    throw std::system_error(errno, std::generic_category(), was);
}

// A file descriptor that is closed at the end of its scope.
class Datei {
public:
    Datei(const std::string& pfad, int flags, mode_t modus = 0666)
        : pfad_(pfad), fd_(::open(pfad.c_str(), flags | O_CLOEXEC, modus)) {
        if (fd_ < 0) fehler("kann " + pfad + " nicht öffnen");
    }
    Datei(const Datei&) = delete;
    Datei& operator=(const Datei&) = delete;
    ~Datei() {
        if (fd_ >= 0) ::close(fd_);
    }
    void schreiben(const char* daten, std::size_t n, off_t an = -1) {
        while (n > 0) {
            ssize_t k = an < 0 ? ::write(fd_, daten, n) : ::pwrite(fd_, daten, n, an);
            if (k < 0) {
                if (errno == EINTR) continue;
                fehler("kann " + pfad_ + " nicht schreiben");
            }
            daten += k;
            n -= static_cast<std::size_t>(k);
            if (an >= 0) an += k;
        }
    }
    void schliessen() {
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) fehler("kann " + pfad_ + " nicht schließen");
    }
    int fd() const { return fd_; }

private:
    std::string pfad_;
    int fd_;
};

// Opens a file for reading only when it is a regular file: a named pipe
// would wait for a writer and a device would never end. O_NONBLOCK keeps the
// open itself from waiting on a pipe; reads of a regular file ignore it.
class Lesedatei : public Datei {
public:
    explicit Lesedatei(const std::string& pfad) : Datei(pfad, O_RDONLY | O_NONBLOCK) {
        struct stat st;
        if (::fstat(fd(), &st) != 0) fehler("kann " + pfad + " nicht lesen");
        if (!S_ISREG(st.st_mode)) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            fehler(pfad + " ist keine gewöhnliche Datei");
        }
        groesse_ = static_cast<std::uintmax_t>(st.st_size);
    }
    std::uintmax_t groesse() const { return groesse_; }

private:
    std::uintmax_t groesse_ = 0;
};

// Reads the open file to its end in pieces, handing each to `stueck`.
template <class Stueck>
void stueckweise_lesen(const Lesedatei& f, const std::string& pfad, Stueck&& stueck) {
    char puffer[65536];
    for (;;) {
        ssize_t k = ::read(f.fd(), puffer, sizeof puffer);
        if (k < 0) {
            if (errno == EINTR) continue;
            fehler("kann " + pfad + " nicht lesen");
        }
        if (k == 0) return;
        stueck(puffer, static_cast<std::size_t>(k));
    }
}

std::string alles_lesen(const std::string& pfad, std::uintmax_t hoechstens = kHoechstensIndex) {
    Lesedatei f(pfad);
    if (f.groesse() > hoechstens) {
        errno = EFBIG;
        fehler(pfad + " ist zu groß");
    }
    std::string inhalt;
    stueckweise_lesen(f, pfad, [&](const char* teil, std::size_t k) { inhalt.append(teil, k); });
    return inhalt;
}

void entfernen(const std::string& pfad);

// Writes a new temporary file: made afresh (whatever stood at its name
// goes first, and no link is followed), removed again when the write fails.
void datei_schreiben(const std::string& pfad, const std::string& inhalt) {
    entfernen(pfad);
    try {
        Datei f(pfad, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
        f.schreiben(inhalt.data(), inhalt.size());
        f.schliessen();
    } catch (const std::system_error&) {
        const int grund = errno;
        ::unlink(pfad.c_str());
        errno = grund;
        throw;
    }
}

void umbenennen(const std::string& von, const std::string& nach) {
    if (::rename(von.c_str(), nach.c_str()) != 0) fehler("kann " + von + " nicht nach " + nach + " umbenennen");
}

// FNV-1a over the bytes of a file, with its size: what a mark records of
// each temporary, so that a mark is acted on only for the files it was
// written for.
struct Pruefsumme {
    std::uintmax_t groesse = 0;
    std::uint64_t summe = 0;
    bool operator==(const Pruefsumme& o) const { return groesse == o.groesse && summe == o.summe; }
};

Pruefsumme pruefsumme(const std::string& pfad) {
    Lesedatei f(pfad);
    Pruefsumme p;
    std::uint64_t h = 14695981039346656037ull;
    stueckweise_lesen(f, pfad, [&](const char* teil, std::size_t k) {
        for (std::size_t i = 0; i < k; ++i) {
            h ^= static_cast<unsigned char>(teil[i]);
            h *= 1099511628211ull;
        }
        p.groesse += k;
    });
    p.summe = h;
    return p;
}

// Puts the file `von` (a new index or its copy, named ".neu") in the place of
// `nach` by a rename over it. The rename is what makes the new index safe
// on the disk: ext4 (and file systems that follow it) writes a file renamed
// over an existing one out before the rename itself counts, so after a
// power cut the name holds the old index or the new one. An exchange of the
// two names followed by the removal of the old file would skip that write
// and, until the kernel writes the new index back, leave an index and a
// backup index whose data are only in memory while the index before them is
// already removed: a power cut then loses the whole index.
// A rename that fails leaves no temporary behind.
void an_die_stelle(const std::string& von, const std::string& nach) {
    if (::rename(von.c_str(), nach.c_str()) == 0) return;
    const int grund = errno;
    ::unlink(von.c_str());
    errno = grund;
    fehler("kann " + von + " nicht nach " + nach + " umbenennen");
}

// Removes the file if it exists. A name that does not exist is not passed
// to unlink: on a read-only file system unlink fails with EROFS even then,
// and the stores there must still open for reading. A directory is not
// kx7's file and stays.
void entfernen(const std::string& pfad) {
    struct stat st;
    if (::lstat(pfad.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) return;
    if (::unlink(pfad.c_str()) != 0 && errno != ENOENT) fehler("kann " + pfad + " nicht entfernen");
}

std::string index_text(const Index& index) {
    std::string text;
    for (const auto& [key, lage] : index) text += index_zeile(key, lage) + "\n";
    return text;
}

long long aufgerundet(long long n) { return (n + kBlock - 1) / kBlock * kBlock; }

bool zahl_lesen(const std::string& text, std::size_t& pos, long long& zahl) {
    std::size_t anfang = pos;
    zahl = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (zahl > (1LL << 50)) return false;
        zahl = zahl * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos == anfang) return false;
    if (pos < text.size() && text[pos] == 'L') ++pos;  // a long, as Python 2 may write it
    return true;
}

}  // namespace

std::string key_repr(const std::string& key) {
    // Python 2 prefers single quotes; double quotes when the text holds a
    // single quote and no double quote.
    char quote = '\'';
    if (key.find('\'') != std::string::npos && key.find('"') == std::string::npos) quote = '"';
    std::string text(1, quote);
    for (unsigned char c : key) {
        if (c == static_cast<unsigned char>(quote) || c == '\\') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (c == '\t') {
            text += "\\t";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c < ' ' || c >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            text += hex;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text + quote;
}

bool key_parse(const std::string& text, std::size_t& pos, std::string& key) {
    if (pos >= text.size() || (text[pos] != '\'' && text[pos] != '"')) return false;
    const char quote = text[pos++];
    key.clear();
    while (pos < text.size()) {
        char c = text[pos++];
        if (c == quote) return true;
        if (c == '\n') return false;
        if (c != '\\') {
            key += c;
            continue;
        }
        if (pos >= text.size()) return false;
        char e = text[pos++];
        switch (e) {
            case '\\': case '\'': case '"': key += e; break;
            case 't': key += '\t'; break;
            case 'n': key += '\n'; break;
            case 'r': key += '\r'; break;
            case 'x': {
                if (pos + 2 > text.size()) return false;
                int wert = 0;
                for (int i = 0; i < 2; ++i) {
                    char h = text[pos++];
                    int z = (h >= '0' && h <= '9') ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                            : (h >= 'A' && h <= 'F') ? h - 'A' + 10 : -1;
                    if (z < 0) return false;
                    wert = wert * 16 + z;
                }
                key += static_cast<char>(wert);
                break;
            }
            default: return false;  // dumbdbm's repr writes no other escape
        }
    }
    return false;
}

std::string index_zeile(const std::string& key, Lage lage) {
    return key_repr(key) + ", (" + std::to_string(lage.pos) + ", " + std::to_string(lage.siz) + ")";
}

bool index_zeile_lesen(const std::string& zeile, std::string& key, Lage& lage) {
    std::size_t ende = zeile.find_last_not_of(" \t\r\n\f\v");
    if (ende == std::string::npos) return false;
    std::string text = zeile.substr(0, ende + 1);
    std::size_t pos = 0;
    if (!key_parse(text, pos, key)) return false;
    auto literal = [&](const char* s) {
        for (; *s; ++s) {
            if (*s == ' ') {
                while (pos < text.size() && text[pos] == ' ') ++pos;
                continue;
            }
            if (pos >= text.size() || text[pos] != *s) return false;
            ++pos;
        }
        return true;
    };
    if (!literal(" , ( ")) return false;
    if (!zahl_lesen(text, pos, lage.pos)) return false;
    if (!literal(" , ")) return false;
    if (!zahl_lesen(text, pos, lage.siz)) return false;
    if (!literal(" )")) return false;
    return pos == text.size();
}

IndexDatei index_lesen(const std::string& pfad) {
    IndexDatei ergebnis;
    // An index that is no regular file cannot be read: it counts as missing.
    if (!regulaer(pfad)) return ergebnis;
    std::string inhalt;
    try {
        inhalt = alles_lesen(pfad);
    } catch (const std::system_error&) {
        ergebnis.zustand = IndexZustand::Kaputt;
        return ergebnis;
    }
    ergebnis.zustand = IndexZustand::Gut;
    ergebnis.leer_datei = inhalt.empty();
    std::size_t anfang = 0;
    while (anfang < inhalt.size()) {
        std::size_t ende = inhalt.find('\n', anfang);
        std::string zeile = inhalt.substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
        anfang = ende == std::string::npos ? inhalt.size() : ende + 1;
        std::string key;
        Lage lage;
        // A line that Python's dumbdbm could not read makes the whole file unreadable for it.
        if (index_zeile_lesen(zeile, key, lage))
            ergebnis.eintraege[key] = lage;
        else
            ergebnis.zustand = IndexZustand::Kaputt;
    }
    return ergebnis;
}

bool existiert(const std::string& pfad) {
    struct stat st;
    return ::lstat(pfad.c_str(), &st) == 0;
}

bool regulaer(const std::string& pfad) {
    struct stat st;
    return ::stat(pfad.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ist_link(const std::string& pfad) {
    struct stat st;
    return ::lstat(pfad.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool fremd(const std::string& pfad) { return existiert(pfad) && !regulaer(pfad); }

std::uintmax_t groesse(const std::string& pfad) {
    struct stat st;
    if (::stat(pfad.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<std::uintmax_t>(st.st_size);
}

bool beschreibbar(const std::string& basis) {
    const std::size_t schnitt = basis.find_last_of('/');
    const std::string verzeichnis = schnitt == std::string::npos ? "." : schnitt == 0 ? "/" : basis.substr(0, schnitt);
    if (::access(verzeichnis.c_str(), W_OK | X_OK) != 0) return false;
    // access() also says EPERM for an immutable file and EROFS for a
    // read-only file system; a link is replaced, so only its own name counts.
    for (const std::string& pfad : {dat(basis), dir(basis), bak(basis)})
        if (regulaer(pfad) && !ist_link(pfad) && ::access(pfad.c_str(), W_OK) != 0) return false;
    return true;
}

bool liegt_in(const Index& index, std::uintmax_t groesse) {
    for (const auto& [key, lage] : index)
        if (lage.pos < 0 || lage.siz < 0 || static_cast<std::uintmax_t>(lage.pos + lage.siz) > groesse) return false;
    return true;
}

std::string wert_lesen(const std::string& dat_pfad, Lage lage) {
    Lesedatei f(dat_pfad);
    if (lage.pos < 0 || lage.siz < 0 || static_cast<std::uintmax_t>(lage.pos + lage.siz) > f.groesse()) {
        errno = EIO;
        fehler(dat_pfad + " ist kürzer als sein Verzeichnis");
    }
    std::string wert(static_cast<std::size_t>(lage.siz), '\0');
    std::size_t gelesen = 0;
    while (gelesen < wert.size()) {
        ssize_t k = ::pread(f.fd(), &wert[gelesen], wert.size() - gelesen, static_cast<off_t>(lage.pos + gelesen));
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) fehler("kann " + dat_pfad + " nicht lesen");
        if (k == 0) {
            errno = EIO;
            fehler(dat_pfad + " ist kürzer als sein Verzeichnis");
        }
        gelesen += static_cast<std::size_t>(k);
    }
    return wert;
}

void index_ersetzen(const std::string& basis, const Index& index) {
    const std::string neu = eigene(dir(basis), kNeu);
    datei_schreiben(neu, index_text(index));
    an_die_stelle(neu, dir(basis));
}

namespace {

// x.bak becomes the present index (a hard link), so that no block outside
// the index is named by any index file.
// A directory at x.bak is no index of ours and names nothing: it stays.
void bak_angleichen(const std::string& basis) {
    if (!regulaer(dir(basis))) return;
    struct stat st;
    if (::lstat(bak(basis).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    const std::string neu_bak = eigene(bak(basis), kNeu);
    entfernen(neu_bak);
    // A file system without hard links gets a copy.
    if (::link(dir(basis).c_str(), neu_bak.c_str()) != 0) datei_schreiben(neu_bak, alles_lesen(dir(basis)));
    an_die_stelle(neu_bak, bak(basis));
}

// The first gap below `bis` between the values of `index` that holds
// `bedarf` bytes; -1 when there is none.
long long luecke(const Index& index, long long bedarf, long long bis) {
    std::vector<std::pair<long long, long long>> belegt;  // start, end (padded)
    for (const auto& [k, lage] : index) belegt.emplace_back(lage.pos, aufgerundet(lage.pos + lage.siz));
    std::sort(belegt.begin(), belegt.end());
    long long pos = 0;
    for (const auto& [anfang, ende] : belegt) {
        if (anfang - pos >= bedarf) break;
        pos = std::max(pos, ende);
    }
    return pos + bedarf <= bis ? pos : -1;
}

// Several values at once: each at its position. A write that fails (a full
// disk, a file size limit) cuts x.dat back to its size before, so what it
// left behind the old end goes; blocks inside are free ones no index names.
// Then the new index, or nothing of it.
void ablegen_alle(const std::string& basis, Index& index,
                  const std::vector<std::tuple<std::string, const std::string*, long long>>& werte) {
    {
        // O_NOFOLLOW: a link at x.dat is never written through.
        Datei f(dat(basis), O_WRONLY | O_CREAT | O_NOFOLLOW);
        struct stat st;
        if (::fstat(f.fd(), &st) != 0) fehler("kann " + dat(basis) + " nicht lesen");
        const off_t vorher = st.st_size;
        try {
            for (const auto& [key, wert, pos] : werte) f.schreiben(wert->data(), wert->size(), static_cast<off_t>(pos));
            f.schliessen();
        } catch (const std::system_error&) {
            const int grund = errno;
            // Cutting a file back needs no room; should it fail all the same,
            // the blocks behind are free ones that the next compaction cuts.
            if (::ftruncate(f.fd(), vorher) != 0) errno = grund;
            errno = grund;
            throw;
        }
    }
    Index neu = index;
    for (const auto& [key, wert, pos] : werte) neu[key] = Lage{pos, static_cast<long long>(wert->size())};
    const std::string neu_dir = eigene(dir(basis), kNeu);
    datei_schreiben(neu_dir, index_text(neu));
    an_die_stelle(neu_dir, dir(basis));
    index = std::move(neu);
}

// Writes `wert` at `pos` (free blocks) and makes the index name it there.
void ablegen(const std::string& basis, Index& index, const std::string& key, const std::string& wert, long long pos) {
    ablegen_alle(basis, index, {{key, &wert, pos}});
}

long long ende_von(const Index& index) {
    long long ende = 0;
    for (const auto& [k, lage] : index) ende = std::max(ende, aufgerundet(lage.pos + lage.siz));
    return ende;
}

// Keeps x.dat within about twice its live values plus the largest: the
// value that ends last moves into the first gap below it that holds it,
// one safe write after the other, and then the free end is cut off.
void verdichten(const std::string& basis, Index& index) {
    long long lebend = 0, groesster = 0;
    for (const auto& [k, lage] : index) {
        lebend += aufgerundet(lage.siz);
        groesster = std::max(groesster, aufgerundet(lage.siz));
    }
    const long long grenze = 2 * lebend + groesster;
    if (static_cast<long long>(groesse(dat(basis))) <= grenze) return;
    for (std::size_t schritt = 0; schritt < index.size() && ende_von(index) > lebend; ++schritt) {
        auto letzter = index.begin();
        for (auto it = index.begin(); it != index.end(); ++it)
            if (it->second.pos > letzter->second.pos) letzter = it;
        const std::string key = letzter->first;
        const Lage lage = letzter->second;
        long long pos = luecke(index, aufgerundet(lage.siz), lage.pos);
        if (pos < 0) break;
        std::string wert = wert_lesen(dat(basis), lage);
        bak_angleichen(basis);
        ablegen(basis, index, key, wert, pos);
    }
    // Neither x.dir nor x.bak names a block behind the last value.
    bak_angleichen(basis);
    if (::truncate(dat(basis).c_str(), static_cast<off_t>(ende_von(index))) != 0)
        fehler("kann " + dat(basis) + " nicht kuerzen");
}

}  // namespace

void schreiben(const std::string& basis, Index& index, const std::string& key, const std::string& wert) {
    if (!index.empty() && (ist_link(dat(basis)) || !regulaer(dat(basis)))) {
        // A link at x.dat is replaced, never written through: the store is
        // rewritten into files of its own, with the new value.
        std::vector<std::pair<std::string, std::string>> werte;
        for (const auto& [k, lage] : index)
            if (k != key) werte.emplace_back(k, wert_lesen(dat(basis), lage));
        werte.emplace_back(key, wert);
        neu_schreiben(basis, werte, index);
        return;
    }
    if (index.empty()) {
        // The first value of a store: x.dat with bytes beside an index that
        // names none would look like a store whose index was lost.
        neu_schreiben(basis, {{key, wert}}, index);
        return;
    }
    // The index before this change becomes x.bak, as dumbdbm keeps it; from
    // here on no index file names a block outside the present index. The
    // value goes into the first gap that holds it, else behind the last
    // value: the old value stays readable until the new index names the new one.
    bak_angleichen(basis);
    long long pos = luecke(index, aufgerundet(static_cast<long long>(wert.size())), 1LL << 62);
    ablegen(basis, index, key, wert, pos);
    verdichten(basis, index);
}

void neu_schreiben(const std::string& basis, const std::vector<std::pair<std::string, std::string>>& werte,
                   Index& index) {
    abschliessen(basis);
    Index neu;
    try {
        std::string daten;
        long long pos = 0;
        for (const auto& [key, wert] : werte) {
            daten.append(static_cast<std::size_t>(aufgerundet(pos) - pos), '\0');
            pos = aufgerundet(pos);
            daten += wert;
            neu[key] = Lage{pos, static_cast<long long>(wert.size())};
            pos += static_cast<long long>(wert.size());
        }
        datei_schreiben(temporaer(basis, ".dat"), daten);
        datei_schreiben(temporaer(basis, ".dir"), index_text(neu));
    } catch (const std::system_error&) {
        const int grund = errno;
        ::unlink(temporaer(basis, ".dat").c_str());
        errno = grund;
        throw;
    }
    ersetzen(basis, {".dat", ".dir"}, {".bak"});
    index = std::move(neu);
}

void nachtragen(const std::string& basis, Index& index,
                const std::vector<std::pair<std::string, std::string>>& werte) {
    if (werte.empty() && regulaer(dat(basis)) && !ist_link(dat(basis))) {
        index_ersetzen(basis, index);
        return;
    }
    if (ist_link(dat(basis)) || !regulaer(dat(basis)) || index.empty()) {
        std::vector<std::pair<std::string, std::string>> alle;
        for (const auto& [key, lage] : index) alle.emplace_back(key, wert_lesen(dat(basis), lage));
        for (const auto& eintrag : werte) alle.push_back(eintrag);
        neu_schreiben(basis, alle, index);
        return;
    }
    // Behind everything x.dat holds: no index file names those blocks, and
    // x.bak keeps what it names until the new index stands.
    long long pos = aufgerundet(std::max(static_cast<long long>(groesse(dat(basis))), ende_von(index)));
    std::vector<std::tuple<std::string, const std::string*, long long>> lagen;
    for (const auto& [key, wert] : werte) {
        lagen.emplace_back(key, &wert, pos);
        pos = aufgerundet(pos + static_cast<long long>(wert.size()));
    }
    ablegen_alle(basis, index, lagen);
}

std::string temporaer(const std::string& basis, const std::string& endung) {
    return eigene(basis + endung, kKopie);
}

namespace {

// The endings of a database's files, as `ersetzen` may name them.
bool bekannte_endung(const std::string& endung) {
    return std::find(kEndungen.begin(), kEndungen.end(), endung) != kEndungen.end();
}

std::string verzeichnis_von(const std::string& basis) {
    const std::size_t schnitt = basis.find_last_of('/');
    return schnitt == std::string::npos ? "." : schnitt == 0 ? "/" : basis.substr(0, schnitt);
}

std::string name_von(const std::string& basis) {
    const std::size_t schnitt = basis.find_last_of('/');
    return schnitt == std::string::npos ? basis : basis.substr(schnitt + 1);
}

// Whether `name` (no directory) is a temporary of `basis`: its file name,
// one of the endings or the mark, then ".<pid>" (or nothing, as older
// versions named them), then ".kopie" or ".neu".
bool ist_temporaer(const std::string& basis, const std::string& name) {
    const std::string stamm = name_von(basis);
    if (name.compare(0, stamm.size(), stamm) != 0) return false;
    std::string rest = name.substr(stamm.size());
    for (const char* schluss : {kKopie, kNeu}) {
        const std::string s(schluss);
        if (rest.size() < s.size() || rest.compare(rest.size() - s.size(), s.size(), s) != 0) continue;
        std::string mitte = rest.substr(0, rest.size() - s.size());
        const std::size_t punkt = mitte.find_last_of('.');
        if (punkt != std::string::npos && punkt + 1 < mitte.size() &&
            mitte.find_first_not_of("0123456789", punkt + 1) == std::string::npos)
            mitte = mitte.substr(0, punkt);
        if (bekannte_endung(mitte) || mitte == kMarke) return true;
    }
    return false;
}

// Removes every temporary of `basis` that a write cut off left (under the
// store's lock no other writer has any). This process's own stay: Python
// code that runs inside a copy (a replaced copyfile) may open the store, and
// its temporaries are made afresh before each use anyway.
void temporaere_entfernen(const std::string& basis) {
    DIR* d = ::opendir(verzeichnis_von(basis).c_str());
    if (!d) return;
    const std::string eigen = "." + std::to_string(::getpid()) + ".";
    std::vector<std::string> weg;
    while (dirent* e = ::readdir(d))
        if (ist_temporaer(basis, e->d_name) && std::string(e->d_name).find(eigen) == std::string::npos)
            weg.push_back(verzeichnis_von(basis) + "/" + e->d_name);
    ::closedir(d);
    for (const std::string& pfad : weg) entfernen(pfad);
}

// One file of a mark: the ending it takes the place of, its temporary and
// what the temporary held when the mark was made.
struct Umbenennung {
    std::string endung, temporaer;
    Pruefsumme pruefung;
};

struct Marke {
    std::vector<Umbenennung> neu;
    std::vector<std::string> weg;
};

std::string endung_text(const std::string& endung) { return endung.empty() ? "-" : endung; }
std::string endung_aus(const std::string& text) { return text == "-" ? "" : text; }

// The mark of `basis` when it is whole and every file it names is either
// its temporary, whole, or already in its place, whole; false otherwise.
bool marke_lesen(const std::string& basis, Marke& marke) {
    std::string text;
    try {
        text = alles_lesen(basis + kMarke, kHoechstensMarke);
    } catch (const std::system_error&) {
        return false;
    }
    std::vector<std::string> zeilen;
    std::size_t anfang = 0;
    while (anfang < text.size()) {
        std::size_t ende = text.find('\n', anfang);
        if (ende == std::string::npos) return false;  // cut off
        zeilen.push_back(text.substr(anfang, ende - anfang));
        anfang = ende + 1;
    }
    if (zeilen.size() < 2 || zeilen.front() != kKopfMarke || zeilen.back() != "ende") return false;
    for (std::size_t i = 1; i + 1 < zeilen.size(); ++i) {
        char art[8], endung[64], name[4096];
        unsigned long long groesse = 0, summe = 0;
        if (std::sscanf(zeilen[i].c_str(), "neu %63s %4095s %llu %llx", endung, name, &groesse, &summe) == 4) {
            Umbenennung u{endung_aus(endung), verzeichnis_von(basis) + "/" + name, {groesse, summe}};
            if (!bekannte_endung(u.endung) || !ist_temporaer(basis, name) ||
                std::string(name).find('/') != std::string::npos)
                return false;
            marke.neu.push_back(u);
        } else if (std::sscanf(zeilen[i].c_str(), "%7s %63s", art, endung) == 2 && std::string(art) == "weg" &&
                   bekannte_endung(endung_aus(endung))) {
            marke.weg.push_back(endung_aus(endung));
        } else {
            return false;
        }
    }
    for (const Umbenennung& u : marke.neu) {
        const std::string& ziel = basis + u.endung;
        try {
            if (regulaer(u.temporaer) && !ist_link(u.temporaer)) {
                if (!(pruefsumme(u.temporaer) == u.pruefung)) return false;
            } else if (!(regulaer(ziel) && pruefsumme(ziel) == u.pruefung)) {
                return false;
            }
        } catch (const std::system_error&) {
            return false;
        }
    }
    return true;
}

}  // namespace

void ersetzen(const std::string& basis, const std::vector<std::string>& temporaere,
              const std::vector<std::string>& weg) {
    const std::string marke = basis + kMarke;
    std::string liste = std::string(kKopfMarke) + "\n";
    try {
        for (const std::string& endung : temporaere) {
            // A directory at a target cannot be renamed over: fail before anything moves.
            struct stat st;
            if (::lstat((basis + endung).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                errno = EISDIR;
                fehler("kann " + temporaer(basis, endung) + " nicht nach " + basis + endung + " umbenennen");
            }
            const Pruefsumme p = pruefsumme(temporaer(basis, endung));
            char zeile[128];
            std::snprintf(zeile, sizeof zeile, " %llu %llx\n", static_cast<unsigned long long>(p.groesse),
                          static_cast<unsigned long long>(p.summe));
            liste += "neu " + endung_text(endung) + " " + name_von(temporaer(basis, endung)) + zeile;
        }
        for (const std::string& endung : weg) liste += "weg " + endung_text(endung) + "\n";
        liste += "ende\n";
        const std::string neu = eigene(marke, kNeu);
        datei_schreiben(neu, liste);
        an_die_stelle(neu, marke);
    } catch (const std::system_error&) {
        const int grund = errno;
        for (const std::string& endung : temporaere) ::unlink(temporaer(basis, endung).c_str());
        errno = grund;
        throw;
    }
    for (std::size_t i = 0; i < temporaere.size(); ++i) {
        const std::string& endung = temporaere[i];
        if (::rename(temporaer(basis, endung).c_str(), (basis + endung).c_str()) == 0) continue;
        const int grund = errno;
        if (i == 0) {
            // Nothing moved yet: the rewrite did not happen, and nothing of it stays.
            ::unlink(marke.c_str());
            for (const std::string& e : temporaere) ::unlink(temporaer(basis, e).c_str());
        }
        errno = grund;
        fehler("kann " + temporaer(basis, endung) + " nicht nach " + basis + endung + " umbenennen");
    }
    for (const std::string& endung : weg) entfernen(basis + endung);
    entfernen(marke);
}

bool markiert(const std::string& basis) { return regulaer(basis + kMarke); }

void verwerfen(const std::string& basis, const std::vector<std::string>& endungen) {
    for (const std::string& endung : endungen) ::unlink(temporaer(basis, endung).c_str());
}

void abschliessen(const std::string& basis) {
    const std::string marke = basis + kMarke;
    if (existiert(marke)) {
        Marke m;
        if (marke_lesen(basis, m)) {
            // The temporaries were whole when the mark was made: rename the rest.
            for (const Umbenennung& u : m.neu)
                if (regulaer(u.temporaer)) umbenennen(u.temporaer, basis + u.endung);
            for (const std::string& endung : m.weg) entfernen(basis + endung);
        }
        // A mark that names nothing whole is a stray file.
        entfernen(marke);
    }
    temporaere_entfernen(basis);
}

namespace {

// The lock files this process holds: one open file per lock file (flock
// belongs to the open file, so a second one would wait for the first),
// found by device and inode whatever path names it.
struct GehalteneSperre {
    dev_t geraet;
    ino_t knoten;
    int fd;
    int tiefe;
};

std::vector<GehalteneSperre>& gehaltene() {
    static std::vector<GehalteneSperre> sperren;
    return sperren;
}

// Opens the lock file, made when missing; a link, pipe or device at its name
// is replaced by a file of its own. -1 where none can be had.
int sperrdatei_oeffnen(const std::string& pfad) {
    for (int versuch = 0; versuch < 2; ++versuch) {
        int fd = ::open(pfad.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
            fd = ::open(pfad.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
        if (fd >= 0) ::close(fd);
        struct stat l;
        if (::lstat(pfad.c_str(), &l) != 0 || S_ISDIR(l.st_mode) || ::unlink(pfad.c_str()) != 0) return -1;
    }
    return -1;
}

}  // namespace

Sperre::Sperre(const std::string& basis) {
    const std::string pfad = sperrdatei(basis);
    int fd = sperrdatei_oeffnen(pfad);
    if (fd < 0) return;
    struct stat st;
    ::fstat(fd, &st);
    auto& liste = gehaltene();
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (liste[i].geraet == st.st_dev && liste[i].knoten == st.st_ino) {
            ::close(fd);
            ++liste[i].tiefe;
            eintrag_ = liste[i].fd;
            return;
        }
    // Short waits first: a write of the other process takes milliseconds.
    int gewartet = 0;
    for (int schritt = 1; ::flock(fd, LOCK_EX | LOCK_NB) != 0; schritt = std::min(schritt * 2, 50)) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || gewartet >= kWartezeitMs) {
            const bool besetzt = errno == EWOULDBLOCK;
            ::close(fd);
            if (!besetzt) return;  // a file system without locks: nobody to wait for
            throw Besetzt(basis);
        }
        timespec pause{0, schritt * 1000000L};
        ::nanosleep(&pause, nullptr);
        gewartet += schritt;
    }
    liste.push_back({st.st_dev, st.st_ino, fd, 1});
    eintrag_ = fd;
}

Sperre::~Sperre() {
    if (eintrag_ < 0) return;
    auto& liste = gehaltene();
    for (auto it = liste.begin(); it != liste.end(); ++it) {
        if (it->fd != eintrag_) continue;
        if (--it->tiefe > 0) return;
        ::close(it->fd);  // closing the file ends its lock
        liste.erase(it);
        return;
    }
}

}  // namespace kx7::dbm
