// The auction of the lesson hand as four seat columns: the calls dealt to the
// seats from the dealer on, the number of table rows, and each seat's column
// text with its heading, the empty first cell that aligns the first row,
// suit symbols, and alert keys whose explanations go to `erklaerunggebote`.
#include <algorithm>
#include <array>
#include <string>

#include "kx7/blattkunde/blattkunde_intern.h"
#include "py/guard.h"
#include "py/types.h"

namespace kx7::blattkunde {

namespace {

enum Sitz { Nord = 0, Ost = 1, Sued = 2, West = 3 };

struct Spalte {
    const char* wort;      // the seat word of the column
    const char* ueberschrift;
    const char* gebote;    // the seat's calls
    const char* text;      // the seat's column text
    const char* protokoll; // its line in the log
};
constexpr std::array<Spalte, 4> kSpalten{{
    {"Nord", "Nord\n", "nordgebote", "nordreizungy", "Nord: %s"},
    {"Ost", "Ost\n", "ostgebote", "ostreizungy", "Ost: %s"},
    {"Sued", "S\u00fcd\n", "suedgebote", "suedreizungy", "S\u00fcd: %s"},
    {"West", "West\n", "westgebote", "westreizungy", "West: %s"},
}};

constexpr std::array<const char*, 6> kKontra{"x", "X", "double", "Double", "kontra", "Kontra"};
constexpr std::array<const char*, 6> kRekontra{"xx", "XX", "redouble", "Redouble", "rekontra", "Rekontra"};

template <std::size_t N>
bool eines_von(const std::string& text, const std::array<const char*, N>& worte) {
    for (const char* wort : worte)
        if (text == wort) return true;
    return false;
}

// What one auction text reads of the module: the four seats, the strain
// words and the suit symbols, looked up once per call.
struct Anzeige {
    std::array<py::Object, 4> sitze;
    py::Object strains = global("straindict");
    std::array<std::string, 4> symbole;  // clubs, diamonds, hearts, spades, as UTF-8

    Anzeige() {
        py::Object Direction = global("Direction");
        for (int i = 0; i < 4; ++i) sitze[i] = Direction[i];
        const char* namen[] = {"treffsym", "karosym", "herzsym", "piksym"};
        for (int i = 0; i < 4; ++i) symbole[i] = global(namen[i]).as_string();
    }

    // The seat (0 to 3) that equals `sitz`, or -1.
    int sitz_von(const py::Object& sitz) const {
        for (int i = 0; i < 4; ++i)
            if (sitz == sitze[i]) return i;
        return -1;
    }
};

// Whether the column of seat `spalte` starts with an empty cell: exactly when
// the dealer's column comes later in the first row. Declarer West or South
// shows the columns West, North, East, South; declarer East shows South,
// West, North, East; any other declarer leaves the first row as it is.
bool leere_erste_zelle(int spalte, int spieler, int teiler) {
    if (spieler == West || spieler == Sued) {
        switch (spalte) {
            case Nord: return teiler == Ost || teiler == Sued;
            case Ost: return teiler == Sued;
            case Sued: return false;
            default: return teiler != West;
        }
    }
    if (spieler == Ost) {
        switch (spalte) {
            case Nord: return teiler == Ost;
            case Ost: return false;
            case Sued: return teiler != Sued;
            default: return teiler == Nord || teiler == Ost;
        }
    }
    return false;
}

// Whether an auction element shows as a cell of its column: a call text of
// either kind, or a pair of call text and explanation.
bool zeigt_zelle(const py::Object& element) { return element.is_exact_tuple() || py::is_exact_text(element); }

// The rows of the auction table as the columns show them: the longest
// column, counting its empty first cell and one row for each call it shows.
long tabellenzeilen(const std::array<py::Object, 4>& gebote, int spieler, int teiler) {
    long zeilen = 0;
    for (int sitz = 0; sitz < 4; ++sitz) {
        long zellen = leere_erste_zelle(sitz, spieler, teiler) ? 1 : 0;
        for (const py::Object& element : gebote[static_cast<std::size_t>(sitz)])
            if (zeigt_zelle(element)) ++zellen;
        zeilen = std::max(zeilen, zellen);
    }
    return zeilen;
}

// The first character of a UTF-8 text, and the rest.
std::pair<std::string, std::string> erstes_zeichen(const std::string& text) {
    if (text.empty()) py::raise(PyExc_IndexError, "string index out of range");
    std::size_t laenge = 1;
    while (laenge < text.size() && (static_cast<unsigned char>(text[laenge]) & 0xC0) == 0x80) ++laenge;
    return {text.substr(0, laenge), text.substr(laenge)};
}

// The cell of a strain word: its suit symbol or "SA"; any other word stays as
// it is. Every cell ends its line.
std::string strainzelle(const Anzeige& anzeige, const std::string& wort) {
    py::Object schluessel(wort);
    if (!anzeige.strains.contains(schluessel)) return wort + "\n";
    long strain = anzeige.strains[schluessel].get("index").as_long();
    if (strain < 0 || strain >= 4) return "SA\n";
    return anzeige.symbole[strain] + "\n";
}

// The cell of one call text.
std::string zelle(const Anzeige& anzeige, const py::Object& call) {
    if (!call.is_text()) py::raise_type_error("Gebotstext erwartet, nicht " + call.repr().as_string());
    const std::string text = call.as_string();
    if (eines_von(text, kKontra)) return "X\n";
    if (eines_von(text, kRekontra)) return "XX\n";
    if (text == "p" || text == "pass") return "pass\n";
    auto [level, strain] = erstes_zeichen(text);
    return level + strainzelle(anzeige, strain);
}

// One seat's column text.
py::Object spaltentext(const Anzeige& anzeige, const py::Object& self, const Spalte& spalte, int sitz,
                       const py::Object& gebote, const py::Object& grundwert) {
    py::Object hand = self.get("hand");
    const int spieler = anzeige.sitz_von(hand.get("spieler"));
    const int teiler = anzeige.sitz_von(hand.get("teiler"));
    std::string text = spalte.ueberschrift;
    if (leere_erste_zelle(sitz, spieler, teiler)) text += "\n";
    py::Object erklaerungen = self.get("erklaerunggebote");
    long k = 0;
    for (const py::Object& element : gebote) {
        if (element.is_exact_tuple()) {
            py::Object schluessel = py::Object("alert") + (grundwert + py::Object(4 * k)).str();
            text += schluessel.as_string();
            text += zelle(anzeige, element[0]);
            erklaerungen.setitem(schluessel, element[1]);
        } else if (py::is_exact_text(element)) {  // a byte string or, from JSON, a unicode text
            text += zelle(anzeige, element);
        }
        ++k;
    }
    return py::unicode(text);
}

void handinfogetter_erstelle_reizungstext(py::Object self, py::Object gebotliste) {
    py::Object log = logger();
    log.call("debug", "in erstelle reizungstext");
    log.call("debug", py::Object("gebotliste %s") % py::tuple({gebotliste}));
    py::Object teiler = self.get("hand").get("teiler");
    log.call("debug", py::Object("Teiler: %r") % py::tuple({teiler}));
    const Anzeige anzeige;
    const int erster = anzeige.sitz_von(teiler);

    std::array<py::Object, 4> gebote;
    for (std::size_t i = 0; i < 4; ++i) {
        gebote[i] = py::list();
        py::attempt([&] { self.set(kSpalten[i].gebote, gebote[i]); });
    }
    long zaehler = erster;
    for (const py::Object& element : gebotliste) {
        if (erster < 0)
            py::raise(PyExc_UnboundLocalError, "Teiler " + teiler.repr().as_string() + " ist keiner der vier Sitze");
        gebote[zaehler % 4].append(element);
        ++zaehler;
    }
    long n = 0;
    for (const py::Object& liste : gebote) n += liste.len();
    log.call("debug", py::Object("L\u00e4nge der Reizung %d") % py::builtin("len")(gebotliste));
    log.call("debug", py::Object("laengereizung %d") % py::Object(n));
    const int spieler = anzeige.sitz_von(self.get("hand").get("spieler", py::None));
    teiler.get("index");  // a dealer that is no seat fails here, before anything is counted
    const long zeilen = tabellenzeilen(gebote, spieler, erster);
    self.set("laengereizung", zeilen);
    log.call("debug", py::Object("L\u00e4nge + Teiler %d") % py::Object(zeilen));
    log.call("debug", "Die Gebotslisten sind: ");
    for (std::size_t i = 0; i < 4; ++i) log.call("debug", py::Object(kSpalten[i].protokoll) % py::tuple({gebote[i]}));

    self.set("nordreizungy", "Nord\n");
    for (const Spalte& spalte : kSpalten)
        if (!self.has(spalte.text)) self.set(spalte.text, "");
    if (erster < 0)
        py::raise(PyExc_UnboundLocalError, "Teiler " + teiler.repr().as_string() + " ist keiner der vier Sitze");
    std::array<py::Object, 4> texte;
    for (int schritt = 0; schritt < 4; ++schritt) {
        const int sitz = (erster + schritt) % 4;
        texte[sitz] = spaltentext(anzeige, self, kSpalten[sitz], sitz, self.get(kSpalten[sitz].gebote), py::Object(schritt));
    }
    for (std::size_t i = 0; i < 4; ++i) self.set(kSpalten[i].text, texte[i]);
}

}  // namespace

void define_handinfo_reizungstext(py::Class& c) {
    c.method("erstelle_reizungstext", handinfogetter_erstelle_reizungstext, {py::opt("gebotliste", py::None)});
}

}  // namespace kx7::blattkunde
