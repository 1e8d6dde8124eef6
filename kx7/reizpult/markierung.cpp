// Marks of the chosen buttons: the chosen level and the chosen pass, double
// or strain button show "yellow", every other call button the box's
// `buttonfarbe`, read afresh for each button it paints.
#include <array>
#include <string>

#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

constexpr const char* kMarkiert = "yellow";

constexpr std::array kStufenknoepfe{"btnlevel1", "btnlevel2", "btnlevel3", "btnlevel4",
                                    "btnlevel5", "btnlevel6", "btnlevel7"};
constexpr std::array kFarbknoepfe{"btnpass", "btndouble", "btnclub", "btndiamond", "btnheart", "btnspade", "btnnt"};

// The marking rows of the strain row: the lower-case word, its button, and
// whether a mark removes the level mark. Pass is marked whatever the state
// of its button; the others only while their button is not disabled.
struct Farbmarke {
    const char* wort;
    const char* knopf;
    bool zustand_pruefen;
    bool stufe_zuruecksetzen;
};
constexpr std::array<Farbmarke, 7> kFarbmarken{{{"pass", "btnpass", false, true},
                                               {"kontra", "btndouble", true, true},
                                               {"treff", "btnclub", true, false},
                                               {"karo", "btndiamond", true, false},
                                               {"herz", "btnheart", true, false},
                                               {"pik", "btnspade", true, false},
                                               {"nt", "btnnt", true, false}}};

// A mark keeps its colour while the pointer is over the button: the active
// background is the mark's colour too.
void faerben(const py::Object& self, const char* knopf, const py::Object& farbe) {
    self.get(knopf).call("config", py::kw("background", farbe), py::kw("activebackground", farbe));
}

}  // namespace

// An unmarked button gets the box's colour and Tk's own colour under the pointer.
void markierung_entfernen(const py::Object& self, const char* knopf) {
    py::Object b = self.get(knopf);
    py::Object standard = b.call("configure", "activebackground")[3];
    b.call("config", py::kw("background", self.get("buttonfarbe")), py::kw("activebackground", standard));
}

void Reizpult_reset_levels(py::Object self) {
    for (const char* knopf : kStufenknoepfe) markierung_entfernen(self, knopf);
}

void Reizpult_reset_strains(py::Object self) {
    for (const char* knopf : kFarbknoepfe) markierung_entfernen(self, knopf);
}

void Reizpult_reset_color_buttons(py::Object self) {
    self.call("reset_levels");
    self.call("reset_strains");
}

void Reizpult_set_color_level(py::Object self, py::Object level) {
    self.call("reset_levels");
    // str() of the value, as the button handlers pass it ("3 "), without blanks.
    py::Object ziffer = ohne(level.str(), {" "});
    for (std::size_t i = 0; i < kStufenknoepfe.size(); ++i)
        if (ziffer == py::Object(std::to_string(i + 1))) faerben(self, kStufenknoepfe[i], kMarkiert);
    markierung_entfernen(self, "btnpass");
    markierung_entfernen(self, "btndouble");
}

void Reizpult_set_color_farbe(py::Object self, py::Object farbe) {
    self.call("reset_strains");
    py::Object wort = textform(farbe).call("lower");
    for (const Farbmarke& marke : kFarbmarken) {
        if (!(wort == marke.wort)) continue;
        py::Object knopf = self.get(marke.knopf);
        if (marke.zustand_pruefen && ist_zustand(knopf.call("cget", "state"), "disabled")) continue;
        faerben(self, marke.knopf, kMarkiert);
        if (marke.stufe_zuruecksetzen) self.call("reset_levels");
    }
}

}  // namespace kx7::reizpult
