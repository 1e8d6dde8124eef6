// The explanation text: the one writer of the box's read-only text widgets,
// the explanation with its feedback line, and the system notes of the
// current call (element 3 of the current explanation entry).
#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

// The notes of the current call, "" when they cannot be read.
py::Object notizen(const py::Object& self) {
    py::Object notes("");
    py::attempt([&] { notes = aktueller_eintrag(self)[3]; });
    return notes;
}

// Whether notes hold more than blanks and line feeds (tabs count).
bool mit_inhalt(const py::Object& notes) { return ohne(notes, {" ", "\n"}).truthy(); }

}  // namespace

void Reizpult_text_einfuegen(py::Object self, py::Object text, py::Object widget) {
    // The copy is kept before the widget is touched, also when writing fails.
    if (widget == self.get("erklaerung_text"))
        self.set("copy_erklaerung_text", text);
    else if (widget == self.get("system_text"))
        self.set("copy_system_text", text);
    py::attempt([&] {
        py::Object zustand = widget.call("cget", "state");
        widget.call("configure", py::kw("state", global("NORMAL")));
        widget.call("delete", "1.0", global("END"));
        widget.call("insert", "1.0", text);
        widget.call("configure", py::kw("state", zustand));
    });
}

py::Object Reizpult_get_system(py::Object self) { return aktueller_eintrag(self)[3]; }

bool Reizpult_system_angaben_vorhanden(py::Object self) {
    py::Object notes = notizen(self);
    if (!notes.truthy()) return false;
    return mit_inhalt(notes);
}

void Reizpult_system_vorgaben_einsetzen(py::Object self) {
    py::Object notes = notizen(self);
    // Notes that are no text (None, a number) count as no notes.
    if (notes.is_text() && mit_inhalt(notes)) {
        py::Object widget = self.get("erklaerung_text");  // the arguments in Python's order
        self.call("text_einfuegen", py::kw("widget", widget),
                  py::kw("text", verbinden(py::Object("Angaben zur Reizung\n"), notes)));
        return;
    }
    self.call("nur_erklaerung_anzeigen_graphisch");
}

void Reizpult_anmerkungen_anzeigen(py::Object self, py::Object) {
    py::Object notes = self.call("get_system");
    if (!notes.truthy()) notes = py::Object("Es gibt keine Anmerkungen.");
    py::Object text = self.get("erklaerung_text");
    text.call("configure", py::kw("state", "normal"));
    text.call("delete", "1.0", global("END"));
    self.call("text_einfuegen", py::kw("text", notes), py::kw("widget", self.get("erklaerung_text")));
    self.get("erklaerung_text").call("configure", py::kw("state", "disabled"));
}

void Reizpult_erklaerung_anzeigen_text_schoen_machen(py::Object, py::Object) {}

void Reizpult_erklaerung_anzeigen(py::Object self, py::Object erklaerung, py::Object richtig, py::Object gratulation,
                                  py::Object modus, py::Object eigentlich_richtig,
                                  py::Object eigentlich_richtig_existiert_und_ist_anders) {
    py::Object zeile("");
    if (gratulation == py::True) {
        if (richtig == py::True)
            zeile = self.call("feedback_text_randomisieren", py::kw("gewonnen", true), py::kw("modus", modus),
                              py::kw("eigentlich_richtig_existiert_und_ist_anders",
                                     eigentlich_richtig_existiert_und_ist_anders));
        else if (richtig == py::False && eigentlich_richtig == py::True)
            zeile = self.call("feedback_text_randomisieren", py::kw("gewonnen", false),
                              py::kw("eigentlich_richtig", true));
        else if (richtig == py::False)
            zeile = self.call("feedback_text_randomisieren", py::kw("gewonnen", false));
    }
    // Bytes that are no valid UTF-8 show as U+FFFD instead of failing the
    // join with a unicode feedback line.
    if (erklaerung.isinstance(py::builtin("str"))) erklaerung = erklaerung.call("decode", "utf-8", "replace");
    py::Object text = verbinden(zeile, erklaerung);
    self.call("text_einfuegen", py::kw("text", text), py::kw("widget", self.get("erklaerung_text")));
    self.set("alter_text", text);
    self.get("erklaerung_text").call("configure", py::kw("state", global("NORMAL")));
    global("RotFaerben")().call("farbsymbole_rot_einfaerben", self.get("erklaerung_text"));
    self.get("erklaerung_text").call("configure", py::kw("state", global("DISABLED")));
}

}  // namespace kx7::reizpult
