// Hand, step 7 and the stepping: the solution's numbered states, each with its
// cards, quote and optional instruction, and the hypothetical lines that
// branch off at some states. The attributes refer to the record's own objects.
#include "kx7/blattkunde/hand.h"

namespace kx7::blattkunde::hand {

void read_solution(py::Object self, const py::Object& record) {
    self.set("loesung", record["loesung"]);
    py::Object display = py::item_or_empty(self.get("loesung"), "displayhypstate");
    self.set("displayhypstatedict", display.valid() ? display : py::list());
    self.set("gethypstatedict", record["gethypstate"]);
}

py::Object getstate(py::Object self, py::Object statenr) {
    self.set("state_anweisung", py::None);
    py::Object loesung = self.get("loesung");
    py::Object ende = loesung["ende"];
    if (statenr > ende) {  // beyond the last state: the shown state stays
        self.set("statenr", ende);
        return py::None;
    }
    self.set("displayhypstate", self.get("displayhypstatedict").contains(statenr) ? "on" : "off");
    if (statenr <= py::Object(0)) {  // the start, before the first state (None counts as below 0)
        self.set("statenr", 0);
    } else {
        self.set("statenr", statenr);
        self.set("statekarten", loesung[statenr][0]);
        self.set("statequote", loesung[statenr][1]);
        if (py::Object anweisung = py::item_or_empty(loesung[statenr], 2); anweisung.valid())
            self.set("state_anweisung", anweisung);
    }
    return py::tuple({self.get("statekarten"), self.get("statequote"), self.get("state_anweisung")});
}

namespace {

// Whether `zahl` is a whole number: a text that int() reads, or a number that
// int() keeps unchanged (1, 4.0, True; not 4.5, NaN or infinity). Its int
// value goes to `wert`.
bool ganze_zahl(const py::Object& int_, const py::Object& zahl, py::Object& wert) {
    py::Object v;
    if (!py::attempt([&] { v = int_(zahl); })) return false;
    if (!zahl.is_text() && !(v == zahl)) return false;
    wert = v;
    return true;
}

}  // namespace

py::Object gethypstate(py::Object self, py::Object statenr, py::Object hypstatenr) {
    self.set("hypstate", "gestartet");
    self.set("state", "weiter");
    py::Object linie = self.get("gethypstatedict")[statenr];

    // The last hypothetical number: the key of the largest integer value, the
    // first one of equal value in the dict's order.
    py::Object int_ = py::builtin("int");
    py::Object letzte, groesste;
    for (const py::Object& key : linie) {
        py::Object wert = int_(key);
        if (!letzte.valid() || wert > groesste) {
            letzte = key;
            groesste = wert;
        }
    }
    if (!letzte.valid()) py::raise_value_error("max() arg is an empty sequence");
    // Whole numbers (texts of digits included) are compared by their int
    // value, so that "2" is no later state than "10"; anything else (4.5,
    // "4.5", None) is compared as it stands, so 4.5 lies beyond the key 4.
    py::Object anfrage;
    const bool ganz = ganze_zahl(int_, hypstatenr, anfrage) && ganze_zahl(int_, letzte, groesste);
    if (ganz ? anfrage > groesste : hypstatenr > letzte) {
        hypstatenr = letzte;
        self.set("state", "ENDE");
    }
    py::Object eintrag = linie[hypstatenr];
    self.set("statekarten", eintrag[0]);
    self.set("statequote", eintrag[1]);
    // A board kept with the hypothetical state itself, as the display-state
    // selection reads the entry; None when the entry has none.
    py::Object board = py::item_or_empty(eintrag, "board");
    self.set("board", board.valid() ? board : py::None);
    return py::None;
}

}  // namespace kx7::blattkunde::hand
