// A hand given as a compact hand string ("AKT.QJ9.8765.432": the rank letters
// of spades, hearts, diamonds and clubs, separated by ".") or as card objects,
// turned into card names and stored in the seat attribute that holds it, or in
// `unbekanntehand` when no seat does.
#include <array>
#include <string>
#include <string_view>

#include "kx7/blattkunde/blattkunde_intern.h"

namespace kx7::blattkunde {

namespace {

constexpr std::array<const char*, 4> kFarbworte{"Pik", "Herz", "Karo", "Treff"};
constexpr const char* kZeichenFehler = "Fehler bei Farbzusammsetzung!";

// The rank word of a rank letter, or nullptr for any other character.
const char* rangwort(char c) {
    switch (c) {
        case 'A': return "As";
        case 'K': return "Koenig";
        case 'D': case 'Q': return "Dame";
        case 'B': case 'J': return "Bube";
        case 'T': return "10";
        case '9': return "9";
        case '8': return "8";
        case '7': return "7";
        case '6': return "6";
        case '5': return "5";
        case '4': return "4";
        case '3': return "3";
        case '2': return "2";
        default: return nullptr;
    }
}

// The four suit runs: the text up to each of the first three points, and the
// rest. A text with fewer points has empty runs for the missing suits.
std::array<std::string_view, 4> farbfolgen(std::string_view text, int& fehlende_punkte) {
    std::array<std::string_view, 4> folgen{};
    fehlende_punkte = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t punkt = text.find('.');
        if (punkt == std::string_view::npos) {
            folgen[i] = text;
            text = {};
            fehlende_punkte = 3 - i;
            return folgen;
        }
        folgen[i] = text.substr(0, punkt);
        text = text.substr(punkt + 1);
    }
    folgen[3] = text;
    return folgen;
}

py::Object namen_aus_handtext(const py::Object& liste) {
    liste.get("find");  // only a text has a search for the point
    const bool unicode = liste.isinstance(py::builtin("unicode"));
    const std::string text = liste.as_string();
    int fehlende_punkte = 0;
    const auto folgen = farbfolgen(text, fehlende_punkte);
    py::Object log = logger();
    if (fehlende_punkte > 0)
        log.call("warning", formatiert("Fehler bei Farbzusammsetzung! Weniger als drei Punkte in {!r}", liste));
    py::Object namen = py::list();
    for (std::size_t farbe = 0; farbe < folgen.size(); ++farbe) {
        for (char c : folgen[farbe]) {
            // A unicode character is one warning, not one per byte of its UTF-8 form.
            if (unicode && (static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
            if (const char* rang = rangwort(c))
                namen.append(std::string(kFarbworte[farbe]) + " " + rang);
            else
                log.call("warning", kZeichenFehler);
        }
    }
    return namen;
}

void handinfogetter_erstelle_strings_haende(py::Object self, py::Object liste) {
    const char* ziel = "unbekanntehand";
    for (const char* seat : {"west", "ost", "nord", "sued"}) {
        if (liste == self.get(seat)) {
            ziel = seat;
            break;
        }
    }
    py::Object namen;
    if (liste[0].isinstance(global("Card"))) {
        py::Object namen_von = global("kartdict_str_obj_inv");
        namen = py::list();
        for (const py::Object& karte : liste) namen.append(namen_von[karte]);
    } else {
        namen = namen_aus_handtext(liste);
    }
    self.set(ziel, namen);
}

}  // namespace

void define_handinfo_strings(py::Class& c) {
    c.method("erstelle_strings_haende", handinfogetter_erstelle_strings_haende, {py::opt("liste", py::None)});
}

}  // namespace kx7::blattkunde
