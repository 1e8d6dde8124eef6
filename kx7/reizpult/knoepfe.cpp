// The buttons switched as one group, the continue button "Weiter", the
// "Undo" button that follows `counter`, and the pointer flag of the
// explanation area.
#include <array>
#include <vector>

#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

// The group, always in this order: the call buttons, the main program's
// solution button and the label in front of the chosen-call field.
constexpr std::array kButtonliste{"btnlevel1", "btnlevel2", "btnlevel3", "btnlevel4", "btnlevel5", "btnlevel6",
                                  "btnlevel7", "btnpass", "btndouble", "btnclub", "btndiamond", "btnheart",
                                  "btnspade", "btnnt", "reizung_loesung_anzeigen_button", "statisch_label"};

void zustand_setzen(const py::Object& self, const char* zustand) {
    py::Object wert = global(zustand);
    for (const py::Object& widget : self.call("get_buttonliste")) widget.call("config", py::kw("state", wert));
}

}  // namespace

py::Object Reizpult_get_buttonliste(py::Object self) {
    // Every widget is fetched before the list exists: a missing one changes nothing.
    std::vector<py::Object> widgets;
    for (const char* name : kButtonliste) widgets.push_back(self.get(name));
    py::Object liste = py::list();
    for (const py::Object& w : widgets) liste.append(w);
    return liste;
}

void Reizpult_enable_buttons(py::Object self) { zustand_setzen(self, "NORMAL"); }

void Reizpult_disable_buttons(py::Object self) { zustand_setzen(self, "DISABLED"); }

void Reizpult_reizung_buttons_ausgrauen(py::Object self, py::Object) {
    if (!(self.get("bidding").call("isComplete") == py::True)) return;
    self.call("disable_buttons");
    self.get("reizung_weiter_button").call("config", py::kw("state", global("DISABLED")));
}

void Reizpult_set_undo(py::Object self) {
    const char* zustand = self.get("counter") > py::Object(0) ? "normal" : "disabled";
    self.get("undo_button").call("config", py::kw("state", zustand));
}

void Reizpult_reizung_weiter_button_erstellen(py::Object self) {
    py::Object frame1 = self.get("frame1");
    py::Object font = self.get("font");
    py::Object farbe = self.get("buttonfarbe");
    py::Object weiter =
        global("Button")(frame1, py::kw("text", "Weiter"), py::kw("font", font), py::kw("background", farbe));
    self.set("reizung_weiter_button", weiter);
    weiter.call("grid", py::kw("row", 5), py::kw("column", 0), py::kw("columnspan", 4), py::kw("sticky", "nsew"));
    weiter.call("config", py::kw("state", global("DISABLED")));
}

void Reizpult_enable_weiter(py::Object self, py::Object) {
    self.get("reizung_weiter_button").call("config", py::kw("state", global("NORMAL")));
}

void Reizpult_set_cursor_in_erklaerung_text_true(py::Object self, py::Object) {
    self.set("cursor_in_erklaerung_text", true);
}

void Reizpult_set_cursor_in_erklaerung_text_false(py::Object self, py::Object) {
    self.set("cursor_in_erklaerung_text", false);
}

void Reizpult_make_bindings(py::Object, py::Object) {}

void Reizpult_color_active_buttons(py::Object) {}

}  // namespace kx7::reizpult
