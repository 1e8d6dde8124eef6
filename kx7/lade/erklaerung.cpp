// The explanation file: one pickled object that arrives with a downloaded
// module, so it is read as plain data only (dicts, lists, tuples, texts,
// numbers, booleans, None), and only what an explanation file can need.
//
// Before anything is unpickled the whole stream is checked here, opcode by
// opcode, on a model of the unpickler's stack and memo: an opcode that
// names a global, builds an instance or calls something, an opcode that
// no protocol up to 2 knows, an argument cut short, a stack or memo that
// the stream uses wrongly, a number of more digits than a float's range
// needs (cPickle and Python's own check both take time quadratic in
// them), containers nested deeper than any explanation needs (a tuple key
// nested a few thousand levels deep would exhaust the C stack when it is
// hashed), a stack of more values than any explanation puts on it and a
// file beyond a size bound are all refused with
// cPickle.UnpicklingError, and nothing of the stream runs. What passes is
// unpickled without access to globals, and any error of that step is
// reported as cPickle.UnpicklingError as well: whatever the damage, the
// caller meets one kind of error.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kx7/common/paths.h"
#include "kx7/lade/lade.h"
#include "py/guard.h"
#include "py/types.h"

namespace kx7::lade {

namespace {

// The bounds: far beyond what an installer writes (the sample modules'
// explanation files hold a few hundred bytes), far below what takes time.
constexpr std::size_t kHoechstGroesse = 4u << 20;  // bytes of the file
constexpr std::size_t kHoechstStapel = 100000;     // values on the unpickler's stack at once
constexpr std::size_t kHoechstZiffern = 309;       // digits of a number written out (a float's range)
constexpr std::size_t kHoechstZahlbytes = 128;     // bytes of a binary long (the same range)
constexpr int kHoechstTiefe = 100;                 // containers inside one another

// A refused stream: the reason, in words.
struct Abweisung {
    std::string grund;
};

// The check of one stream against the model of the unpickler.
class Pruefung {
public:
    explicit Pruefung(std::string_view strom) : s_(strom) { objekte_.push_back({Art::wert, {}, 0}); }

    void pruefen() {
        for (;;) {
            const char op = bytes(1)[0];
            switch (op) {
                case '.': return stop();
                case '(': auflegen(kMarke); break;
                case '0': if (stapel_.empty()) weg("POP auf leerem Stapel"); stapel_.pop_back(); break;
                case '1': bis_zur_marke(); break;
                case '2': auflegen(oben()); break;
                case '\x80': if (static_cast<unsigned char>(bytes(1)[0]) > 2) weg("unbekanntes Protokoll"); break;
                // Scalars.
                case 'N': case '\x88': case '\x89': wert(); break;
                case 'I': zahl(zeile(), false); wert(); break;
                case 'L': zahl(zeile(), true); wert(); break;
                case 'F': gleitzahl(zeile()); wert(); break;
                case 'J': bytes(4); wert(); break;
                case 'K': bytes(1); wert(); break;
                case 'M': bytes(2); wert(); break;
                case 'G': bytes(8); wert(); break;
                case '\x8a': if (bytes(laenge(1)).size() > kHoechstZahlbytes) zu_gross(); wert(); break;
                case '\x8b': if (bytes(laenge(4)).size() > kHoechstZahlbytes) zu_gross(); wert(); break;
                case 'S': zitat(zeile()); wert(); break;
                case 'V': zeile(); wert(); break;
                case 'T': case 'X': bytes(laenge(4)); wert(); break;
                case 'U': bytes(laenge(1)); wert(); break;
                // Containers.
                case ']': neu(Art::liste, {}); break;
                case ')': neu(Art::tupel, {}); break;
                case '}': neu(Art::dict, {}); break;
                case 'l': neu(Art::liste, bis_zur_marke()); break;
                case 't': neu(Art::tupel, bis_zur_marke()); break;
                case 'd': neu(Art::dict, paare(bis_zur_marke())); break;
                case '\x85': case '\x86': case '\x87': neu(Art::tupel, oberste(op - '\x85' + 1)); break;
                case 'a': anhaengen(oberste(1)); break;
                case 'e': anhaengen(bis_zur_marke()); break;
                case 's': eintragen(paare(oberste(2))); break;
                case 'u': eintragen(paare(bis_zur_marke())); break;
                // The memo.
                // cPickle keys PUT and GET by the line's text, BINPUT and BINGET by the number.
                case 'p': memo_[text_index(zeile())] = oben(); break;
                case 'q': memo_[zahl_index(bytes(1))] = oben(); break;
                case 'r': memo_[zahl_index(bytes(4))] = oben(); break;
                case 'g': holen(text_index(zeile())); break;
                case 'h': holen(zahl_index(bytes(1))); break;
                case 'j': holen(zahl_index(bytes(4))); break;
                case 'c': case 'i': case 'o': case '\x81': case 'R': case 'b': case '\x82': case '\x83':
                case '\x84': case 'P': case 'Q':
                    weg("ein Opcode jenseits schlichter Daten (" + opcode_name(op) + ")");
                default:
                    weg("unbekannter Opcode " + opcode_name(op));
            }
        }
    }

private:
    enum class Art { wert, liste, tupel, dict };
    struct Objekt {
        Art art;
        std::vector<int> inhalt;  // the objects it holds (a dict: keys and values)
        int tupeltiefe;           // tuples within tuples, for a hashable value; -1 for one that is not
    };
    static constexpr int kMarke = -1;

    [[noreturn]] static void weg(std::string grund) { throw Abweisung{std::move(grund)}; }
    [[noreturn]] static void zu_gross() {
        weg("eine Zahl mit mehr als " + std::to_string(kHoechstZiffern) + " Ziffern");
    }
    [[noreturn]] static void zu_tief() {
        weg("Daten mehr als " + std::to_string(kHoechstTiefe) + " Ebenen tief verschachtelt");
    }

    static std::string opcode_name(char op) {
        static const std::unordered_map<char, const char*> namen{
            {'c', "GLOBAL"}, {'i', "INST"}, {'o', "OBJ"}, {'\x81', "NEWOBJ"}, {'R', "REDUCE"}, {'b', "BUILD"},
            {'\x82', "EXT1"}, {'\x83', "EXT2"}, {'\x84', "EXT4"}, {'P', "PERSID"}, {'Q', "BINPERSID"}};
        if (auto n = namen.find(op); n != namen.end()) return n->second;
        char text[8];
        std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned char>(op));
        return text;
    }

    // --- reading the stream ---------------------------------------------------
    std::string_view bytes(std::size_t n) {
        if (n > s_.size() - pos_) weg("unvollständig (endet mitten in einem Eintrag)");
        std::string_view b = s_.substr(pos_, n);
        pos_ += n;
        return b;
    }
    std::string_view zeile() {
        const std::size_t ende = s_.find('\n', pos_);
        if (ende == std::string_view::npos) weg("unvollständig (eine Zeile ohne Ende)");
        std::string_view z = s_.substr(pos_, ende - pos_);
        pos_ = ende + 1;
        return z;
    }
    static long zahlwert(std::string_view b) {  // little-endian, unsigned
        std::uint64_t w = 0;
        for (std::size_t i = b.size(); i-- > 0;) w = (w << 8) | static_cast<unsigned char>(b[i]);
        return static_cast<long>(w);
    }
    std::size_t laenge(std::size_t breite) {
        std::string_view b = bytes(breite);
        if (breite == 4 && (static_cast<unsigned char>(b[3]) & 0x80)) weg("negative Länge");
        return static_cast<std::size_t>(zahlwert(b));
    }
    // A decimal number as INT and LONG write it (LONG with its closing "L").
    static void zahl(std::string_view z, bool lang) {
        if (lang && !z.empty() && z.back() == 'L') z.remove_suffix(1);
        if (!z.empty() && (z[0] == '-' || z[0] == '+')) z.remove_prefix(1);
        if (z.empty() || z.find_first_not_of("0123456789") != std::string_view::npos) weg("keine Zahl");
        if (z.size() > kHoechstZiffern) zu_gross();
    }
    static void gleitzahl(std::string_view z) {
        if (z.empty() || z.size() > kHoechstZiffern + 16) zu_gross();
    }
    static void zitat(std::string_view z) {
        if (z.size() < 2 || (z[0] != '\'' && z[0] != '"') || z.back() != z[0]) weg("ein Text ohne Anführungszeichen");
    }
    static std::string text_index(std::string_view z) {
        if (z.empty() || z.find_first_not_of("0123456789") != std::string_view::npos)
            weg("ein Memo-Index, der keine Zahl ist");
        return "t" + std::string(z);
    }
    static std::string zahl_index(std::string_view b) { return "b" + std::to_string(zahlwert(b)); }

    // --- the model of the stack and memo ---------------------------------------
    int oben() const {
        if (stapel_.empty() || stapel_.back() == kMarke) weg("ein Wert fehlt auf dem Stapel");
        return stapel_.back();
    }
    void wert() { auflegen(0); }  // every scalar is object 0: it holds nothing
    void auflegen(int objekt) {
        if (stapel_.size() >= kHoechstStapel)
            weg("mehr als " + std::to_string(kHoechstStapel) + " Werte auf einmal auf dem Stapel");
        stapel_.push_back(objekt);
    }
    std::vector<int> oberste(std::size_t n) {
        std::vector<int> werte(n);
        for (std::size_t i = n; i-- > 0;) {
            werte[i] = oben();
            stapel_.pop_back();
        }
        return werte;
    }
    std::vector<int> bis_zur_marke() {
        std::vector<int> werte;
        for (;;) {
            if (stapel_.empty()) weg("eine Marke fehlt");
            const int o = stapel_.back();
            stapel_.pop_back();
            if (o == kMarke) break;
            werte.push_back(o);
        }
        return std::vector<int>(werte.rbegin(), werte.rend());
    }
    std::vector<int> paare(std::vector<int> werte) {
        if (werte.size() % 2) weg("ein Schlüssel ohne Wert");
        for (std::size_t i = 0; i < werte.size(); i += 2)
            if (objekte_[werte[i]].tupeltiefe < 0) weg("ein Schlüssel, der kein Hash hat");
        return werte;
    }
    void neu(Art art, std::vector<int> inhalt) {
        int tupeltiefe = art == Art::tupel ? 1 : -1;
        if (art == Art::tupel)
            for (int o : inhalt)
                tupeltiefe = objekte_[o].tupeltiefe < 0 ? -1 : std::max(tupeltiefe, objekte_[o].tupeltiefe + 1);
        if (tupeltiefe > kHoechstTiefe) zu_tief();
        objekte_.push_back({art, std::move(inhalt), tupeltiefe});
        auflegen(static_cast<int>(objekte_.size() - 1));
    }
    void anhaengen(const std::vector<int>& werte) { in(Art::liste, werte); }
    void eintragen(const std::vector<int>& paare) { in(Art::dict, paare); }
    void in(Art art, const std::vector<int>& werte) {
        const int ziel = oben();
        if (objekte_[ziel].art != art) weg(art == Art::liste ? "APPEND auf etwas anderes als eine Liste"
                                                             : "SETITEM auf etwas anderes als ein Dict");
        auto& inhalt = objekte_[ziel].inhalt;
        inhalt.insert(inhalt.end(), werte.begin(), werte.end());
    }
    void holen(const std::string& i) {
        auto o = memo_.find(i);
        if (o == memo_.end()) weg("ein Memo-Eintrag fehlt");
        auflegen(o->second);
    }

    // The value at STOP, and how deep its containers nest: the longest chain
    // of containers inside one another, each shared container counted once
    // (its depth is remembered) and a container that holds itself, directly
    // or not, not followed round again.
    void stop() {
        const int wurzel = oben();
        std::vector<int> tiefe(objekte_.size(), -1);  // -1 unknown, -2 on the walk's path
        struct Schritt {
            int objekt;
            std::size_t naechstes;
            int tiefste;
        };
        std::vector<Schritt> pfad{{wurzel, 0, 0}};
        tiefe[wurzel] = -2;
        while (!pfad.empty()) {
            Schritt& s = pfad.back();
            const auto& inhalt = objekte_[s.objekt].inhalt;
            if (s.naechstes < inhalt.size()) {
                const int kind = inhalt[s.naechstes++];
                if (tiefe[kind] >= 0) s.tiefste = std::max(s.tiefste, tiefe[kind]);
                if (tiefe[kind] != -1) continue;
                tiefe[kind] = -2;
                if (pfad.size() > static_cast<std::size_t>(kHoechstTiefe)) zu_tief();
                pfad.push_back({kind, 0, 0});
                continue;
            }
            tiefe[s.objekt] = s.tiefste + (objekte_[s.objekt].art == Art::wert ? 0 : 1);
            const int fertig = tiefe[s.objekt];
            pfad.pop_back();
            if (!pfad.empty()) pfad.back().tiefste = std::max(pfad.back().tiefste, fertig);
        }
        if (tiefe[wurzel] > kHoechstTiefe) zu_tief();
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::vector<Objekt> objekte_;
    std::vector<int> stapel_;
    std::unordered_map<std::string, int> memo_;
};

[[noreturn]] void abweisen(const std::string& pfad, const std::string& grund) {
    py::raise(py::module().get("pickle").get("UnpicklingError").ptr(),
              "Erklärungsdatei " + pfad + " ist keine Datei schlichter Daten: " + grund);
}

}  // namespace

py::Object Lade_lade_explanation(py::Object, py::Object modul_name, py::Object pfad) {
    const Modulpfade p = modulpfade(modul_name, pfad);
    const std::string datei_pfad = kx7::fs_path(p.erklaerung);
    if (!py::module().get("os").get("path").call("isfile", datei_pfad).truthy()) return py::None;

    struct stat info {};
    if (::stat(datei_pfad.c_str(), &info) == 0 && static_cast<std::size_t>(info.st_size) > kHoechstGroesse)
        abweisen(datei_pfad, "größer als " + std::to_string(kHoechstGroesse >> 20) + " MB");
    py::Object inhalt = lies_datei(datei_pfad);
    if (!py::is_exact_str(inhalt)) abweisen(datei_pfad, "nicht als Bytes gelesen");
    const std::string bytes = inhalt.as_string();
    if (bytes.size() > kHoechstGroesse)
        abweisen(datei_pfad, "größer als " + std::to_string(kHoechstGroesse >> 20) + " MB");
    try {
        Pruefung(bytes).pruefen();
    } catch (const Abweisung& a) {
        abweisen(datei_pfad, a.grund);
    }
    py::Object strom = py::module().import_from("cStringIO", "StringIO")(inhalt);
    py::Object leser = py::module().get("pickle").call("Unpickler", strom);
    leser.set("find_global", py::None);  // no globals at all
    try {
        return leser.call("load");
    } catch (py::Error& fehler) {
        if (!py::is_ordinary(fehler) || fehler.matches(PyExc_MemoryError)) throw;
        abweisen(datei_pfad, py::error_text(fehler));
    }
}

}  // namespace kx7::lade
