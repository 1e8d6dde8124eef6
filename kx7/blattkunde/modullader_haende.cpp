// ModulLader: the result codes of a load, and the hand number dict that the
// main program receives: the loaded module's hand records numbered from 1.
#include "kx7/blattkunde/modullader.h"
#include "py/types.h"

namespace kx7::blattkunde::modullader {

namespace {

// How often a load that cannot read its module is repeated before the user
// is asked whether to choose another module.
constexpr int kWiederholungenBeiMinus3 = 5;

constexpr const char* kKeinModulTitel = "Kein Modul erkannt";
constexpr const char* kKeinModulFrage = "Möchten Sie ein Modul auswählen, um Velmora Trainer zu starten?";

// Forgets the remembered module; a failure to write is not reported.
void forget_remembered_module() {
    py::Object datei = choice_file_for_writing(app_data_dir());
    py::attempt([&] { write_file(datei, "", "w"); });
}

// A hand record given as text: a Python literal (dicts, lists, tuples, texts,
// numbers, True, False, None), parsed without running or looking up anything.
py::Object parse_record(const py::Object& literal_eval, const py::Object& text) {
    return literal_eval(text.call("lstrip", " \t"));
}

}  // namespace

py::Object wert_modul_laden(py::Object self) {
    new_chain(self);
    py::Object ergebnis = self.call("modul_laden");
    for (int wiederholung = 0; ergebnis == py::Object(-3); ++wiederholung) {
        forget_remembered_module();
        if (wiederholung == kWiederholungenBeiMinus3) {
            // Nothing loads: the user may choose a module, or the load ends.
            if (is_no(message_box("askyesnocancel", text(kKeinModulTitel), text(kKeinModulFrage)))) return -1;
            ergebnis = self.call("modul_auswaehlen");
            return ergebnis == py::Object(-3) ? py::Object(-1) : ergebnis;
        }
        ergebnis = self.call("modul_laden");
    }
    if (ergebnis == py::Object(-1)) return -1;
    return ergebnis;
}

py::Object get_haendenrdictalt(py::Object self) {
    if (self.call("wert_modul_laden") == py::Object(-1)) return -1;
    self.set("haendenrdictalt", py::dict());
    self.call("haende_bestimmen");
    self.call("dictalt_bestimmen");
    return self.get("haendenrdictalt");
}

py::Object dictalt_bestimmen(py::Object self) {
    py::Object haende = self.get("haendenrdictalt");
    py::Object literal_eval;
    long nummer = 1;
    for (const py::Object& hand : self.get("haendeliste")) {
        if (py::is_exact_text(hand)) {  // the text of a dict, of either kind (JSON gives unicode)
            if (!literal_eval.valid()) literal_eval = py::module().import_module("ast").get("literal_eval");
            haende.setitem(nummer, parse_record(literal_eval, hand));
        } else {
            haende.setitem(nummer, hand);
        }
        ++nummer;
    }
    return py::None;
}

py::Object haende_bestimmen(py::Object) { return py::None; }

}  // namespace kx7::blattkunde::modullader
