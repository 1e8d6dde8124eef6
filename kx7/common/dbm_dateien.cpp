#include "kx7/common/dbm_dateien.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace kx7::dbm {

const std::vector<std::string> kEndungen{"", ".dat", ".dir", ".bak"};

namespace {

constexpr long long kBlock = 512;  // dumbdbm's alignment of values
constexpr const char* kKopie = ".kopie";
constexpr const char* kMarke = ".unvollstaendig";
constexpr const char* kNeu = ".neu";  // a new index file (or mark) before its rename

[[noreturn]] void fehler(const std::string& was) {
    throw std::system_error(errno, std::generic_category(), was);
}

// A file descriptor that is closed at the end of its scope.
class Datei {
public:
    Datei(const std::string& pfad, int flags, mode_t modus = 0666) : pfad_(pfad), fd_(::open(pfad.c_str(), flags, modus)) {
        if (fd_ < 0) fehler("kann " + pfad + " nicht oeffnen");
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
        if (::close(fd) != 0) fehler("kann " + pfad_ + " nicht schliessen");
    }
    int fd() const { return fd_; }

private:
    std::string pfad_;
    int fd_;
};

std::string alles_lesen(const std::string& pfad) {
    Datei f(pfad, O_RDONLY);
    std::string inhalt;
    char puffer[65536];
    for (;;) {
        ssize_t k = ::read(f.fd(), puffer, sizeof puffer);
        if (k < 0) {
            if (errno == EINTR) continue;
            fehler("kann " + pfad + " nicht lesen");
        }
        if (k == 0) break;
        inhalt.append(puffer, static_cast<std::size_t>(k));
    }
    return inhalt;
}

void datei_schreiben(const std::string& pfad, const std::string& inhalt) {
    Datei f(pfad, O_WRONLY | O_CREAT | O_TRUNC);
    f.schreiben(inhalt.data(), inhalt.size());
    f.schliessen();
}

void umbenennen(const std::string& von, const std::string& nach) {
    if (::rename(von.c_str(), nach.c_str()) != 0) fehler("kann " + von + " nicht nach " + nach + " umbenennen");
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
void an_die_stelle(const std::string& von, const std::string& nach) { umbenennen(von, nach); }

// Removes the file if it exists. A name that does not exist is not passed
// to unlink: on a read-only file system unlink fails with EROFS even then,
// and the stores there must still open for reading.
void entfernen(const std::string& pfad) {
    struct stat st;
    if (::lstat(pfad.c_str(), &st) != 0 && errno == ENOENT) return;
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
    if (!existiert(pfad)) return ergebnis;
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
    return ::stat(pfad.c_str(), &st) == 0;
}

std::uintmax_t groesse(const std::string& pfad) {
    struct stat st;
    if (::stat(pfad.c_str(), &st) != 0) return 0;
    return static_cast<std::uintmax_t>(st.st_size);
}

bool liegt_in(const Index& index, std::uintmax_t groesse) {
    for (const auto& [key, lage] : index)
        if (lage.pos < 0 || lage.siz < 0 || static_cast<std::uintmax_t>(lage.pos + lage.siz) > groesse) return false;
    return true;
}

std::string wert_lesen(const std::string& dat_pfad, Lage lage) {
    Datei f(dat_pfad, O_RDONLY);
    std::string wert(static_cast<std::size_t>(lage.siz), '\0');
    std::size_t gelesen = 0;
    while (gelesen < wert.size()) {
        ssize_t k = ::pread(f.fd(), &wert[gelesen], wert.size() - gelesen, static_cast<off_t>(lage.pos + gelesen));
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) fehler("kann " + dat_pfad + " nicht lesen");
        if (k == 0) {
            errno = EIO;
            fehler(dat_pfad + " ist kuerzer als sein Verzeichnis");
        }
        gelesen += static_cast<std::size_t>(k);
    }
    return wert;
}

void index_ersetzen(const std::string& basis, const Index& index) {
    const std::string neu = dir(basis) + kNeu;
    datei_schreiben(neu, index_text(index));
    an_die_stelle(neu, dir(basis));
}

namespace {

// x.bak becomes the present index (a hard link), so that no block outside
// the index is named by any index file.
void bak_angleichen(const std::string& basis) {
    if (!existiert(dir(basis))) return;
    const std::string neu_bak = bak(basis) + kNeu;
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

// Writes `wert` at `pos` (free blocks) and makes the index name it there.
void ablegen(const std::string& basis, Index& index, const std::string& key, const std::string& wert, long long pos) {
    {
        Datei f(dat(basis), O_WRONLY | O_CREAT);
        f.schreiben(wert.data(), wert.size(), static_cast<off_t>(pos));
        f.schliessen();
    }
    Index neu = index;
    neu[key] = Lage{pos, static_cast<long long>(wert.size())};
    const std::string neu_dir = dir(basis) + kNeu;
    datei_schreiben(neu_dir, index_text(neu));
    an_die_stelle(neu_dir, dir(basis));
    index = std::move(neu);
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
    {
        Datei f(temporaer(basis, ".dat"), O_WRONLY | O_CREAT | O_TRUNC);
        long long pos = 0;
        for (const auto& [key, wert] : werte) {
            std::string block(static_cast<std::size_t>(aufgerundet(pos) - pos), '\0');
            block += wert;
            f.schreiben(block.data(), block.size());
            pos = aufgerundet(pos);
            neu[key] = Lage{pos, static_cast<long long>(wert.size())};
            pos += static_cast<long long>(wert.size());
        }
        f.schliessen();
    }
    datei_schreiben(temporaer(basis, ".dir"), index_text(neu));
    ersetzen(basis, {".dat", ".dir"}, {".bak"});
    index = std::move(neu);
}

std::string temporaer(const std::string& basis, const std::string& endung) { return basis + endung + kKopie; }

void ersetzen(const std::string& basis, const std::vector<std::string>& temporaere,
              const std::vector<std::string>& weg) {
    std::string liste;
    for (const std::string& endung : weg) liste += "weg " + endung + "\n";
    const std::string marke = basis + kMarke;
    datei_schreiben(marke + kNeu, liste);
    umbenennen(marke + kNeu, marke);
    for (const std::string& endung : temporaere) umbenennen(temporaer(basis, endung), basis + endung);
    for (const std::string& endung : weg) entfernen(basis + endung);
    entfernen(marke);
}

bool markiert(const std::string& basis) { return existiert(basis + kMarke); }

void abschliessen(const std::string& basis) {
    const std::string marke = basis + kMarke;
    entfernen(dir(basis) + kNeu);
    entfernen(bak(basis) + kNeu);
    entfernen(marke + kNeu);
    if (!existiert(marke)) {
        for (const std::string& endung : kEndungen) entfernen(temporaer(basis, endung));
        return;
    }
    // The temporaries were complete when the mark was made: rename the rest.
    for (const std::string& endung : kEndungen)
        if (existiert(temporaer(basis, endung))) umbenennen(temporaer(basis, endung), basis + endung);
    std::string liste;
    try {
        liste = alles_lesen(marke);
    } catch (const std::system_error&) {
    }
    std::size_t anfang = 0;
    while (anfang < liste.size()) {
        std::size_t ende = liste.find('\n', anfang);
        if (ende == std::string::npos) break;
        std::string zeile = liste.substr(anfang, ende - anfang);
        anfang = ende + 1;
        if (zeile.rfind("weg ", 0) != 0) continue;
        std::string endung = zeile.substr(4);
        bool bekannt = false;
        for (const std::string& e : kEndungen) bekannt = bekannt || e == endung;
        if (bekannt) entfernen(basis + endung);
    }
    entfernen(marke);
}

}  // namespace kx7::dbm
