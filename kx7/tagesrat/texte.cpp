// The nine built-in tips, as UTF-8 byte strings in the tip markup: a newline
// followed by blanks is a wrap of the stored text, "$n$" a line break on
// display, "$link" the border of a piece and "$xx" the start of a link piece.
#include <string>

#include "kx7/tagesrat/einstellungen.h"
#include "kx7/tagesrat/tipps.h"

namespace kx7::tagesrat {

namespace {

// Supplies the built-in tips: one function gives the text for a number, the dict builder collects
// numbers 1 to 9 from it, and the lookup hands out a single entry. The lookup reads the instance's
// "tipps" and never calls the text function itself, so that attribute must be set before a tip is
// fetched. Texts leave here raw, with wraps and $ marks still in them.
std::string tipp(long nummer) {
    switch (nummer) {
        case 1:
            return "Die Bedeutung von gelb unterlegten Geboten im Reizfenster können Sie nachlesen, indem Sie "
                   "mit der Maus über das Gebot fahren.";
        case 2:
            // The address stands directly between "$xx" and the closing "$link", so the link piece
            // is the address alone. Starting from a std::string makes each + a concatenation.
            return std::string("Auf $link$xx") + kWebadresse +
                   "$link finden Sie Artikel, z. B., wie man sich gegen Sperransagen schützen kann.\n"
                   " Das Angebot wird laufend erweitert.";
        case 3:
            // Two "$n$" in a row put an empty line after the first sentence.
            return "Nutzen Sie die rechte Maustaste, um Veränderungen an der Graphik vorzunehmen!$n$$n$Gehen Sie\n"
                   " auf einen Button/Textfeld/Hinweis, den Sie ändern möchten,\n"
                   " und drücken Sie auf die rechte Maustaste, um sich die verfügbaren Optionen anzuschauen.";
        case 4:
            return "Sie können die Größe der Buttons ändern, indem Sie die Schriftgröße der Buttons ändern. "
                   "Gehen Sie auf den Button und klicken Sie auf die rechte Maustaste.\n"
                   "  Alternativ können Sie diese Einstellung im Menü \"Einstellungen\" vornehmen.";
        case 5:
            return "Wenn der Text über das Textfeld hinausragt oder rechts zu viel Platz ist, können Sie den "
                   "Einzug verändern.\n"
                   "  Gehen Sie auf das Textfeld und drücken Sie die rechte Maustaste. Wählen Sie dann "
                   "\"Genutzte Zeilenlänge vergrößern oder verkleinern\" aus.";
        case 6:
            return "Im Glossar werden Fachbegriffe ausführlich erläutert. Das Glossar finden Sie in der "
                   "Dokumentation (im Menü Hilfe, dort Hilfedatei öffnen).";
        case 7:
            return "Kennen Sie schon das Navigationsmenü? Von dort aus können Sie zwischen\n"
                   " dem Spielverlauf, der Reizung und der Lösung hin- und herwechseln, das Spiel von vorne "
                   "beginnen, andere Händesammlungen auswählen oder zu einer anderen Hand gehen.";
        case 8:
            return "Sie können einstellen, dass Sie oder der Computer claimen können.\n"
                   " Sie können im Gegenspiel jedoch nur claimen, wenn Sie den Faller bereits abgezogen haben,\n"
                   " bzw. im Alleinspiel, wenn Sie den Kontrakt bereits erfüllt haben.";
        // Number 9 has no case of its own and lands here. Raising the loop bound in
        // Tipps_get_tippdict to 10 without adding a case would store this text twice, under 9 and
        // 10.
        default:
            return std::string("Schauen Sie sich die Dokumentation im Menü Hilfe Unterpunkt Hilfedatei öffnen an! "
                               "Wenn Sie eine Frage haben, die dort nicht beantwortet wird, schicken Sie eine "
                               "E-Mail an ") +
                   kSupportEmail + ".";
    }
}

}  // namespace

// Builds a new dict on each call and needs nothing from the instance, so changing one result
// leaves later ones untouched.
py::Object Tipps_get_tippdict(py::Object) {
    py::Object tipps = py::dict();
    for (long nummer = 1; nummer <= 9; ++nummer) tipps.setitem(nummer, tipp(nummer));
    return tipps;
}

py::Object Tipps_get_tip(py::Object self, py::Object nr) {
    // None, the default, and 0 give an empty text without reading "tipps".
    if (!nr.truthy()) return py::Object("");
    // A number without an entry, such as 10 with the built-in dict, is not caught here; the
    // lookup's error goes to the caller.
    return self.get("tipps")[nr];
}

}  // namespace kx7::tagesrat
