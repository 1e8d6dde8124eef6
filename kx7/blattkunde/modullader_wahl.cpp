// ModulLader: offering a newly installed module, and the main program's
// module chooser in a maximised window of its own.
#include "kx7/blattkunde/modullader.h"

namespace kx7::blattkunde::modullader {

namespace {

constexpr const char* kAngebotTitel = "Neue Händesammlung starten oder mit alter fortfahren?";
constexpr const char* kAngebotMehrere =
    "Sie haben mehrere neue Händesammlungen installiert. \nMöchten Sie eine neue Händesammlung starten \n"
    "(nein für zuletzt gespielte)?";
constexpr const char* kAngebotEine =
    "Sie haben die neue Händesammlung {} installiert. \nMöchten Sie die neue Händesammlung starten \n"
    "(nein für zuletzt gespielte)?";

// Tk's top-level window class, as the module's names from Tkinter hold it.
py::Object toplevel_class() {
    py::Object cls;
    if (!py::attempt([&] { cls = global("Toplevel"); })) cls = imported("Tkinter", "Toplevel");
    return cls;
}

// Maximises a top-level window. Windows Tk knows the state "zoomed"; X11 Tk
// has no such state, so there the window asks the window manager to maximise
// it and covers the screen itself, for a display without a window manager.
void maximise(const py::Object& fenster) {
    py::Object system = fenster.get("tk").call("call", "tk", "windowingsystem");
    if (!(system == py::Object("x11"))) {
        fenster.call("state", "zoomed");
        return;
    }
    py::attempt([&] { fenster.call("attributes", "-zoomed", true); });
    py::Object breite = fenster.call("winfo_screenwidth"), hoehe = fenster.call("winfo_screenheight");
    py::Object breite_text = breite.str();
    fenster.call("geometry", breite_text + py::Object("x") + hoehe.str() + py::Object("+0+0"));
}

}  // namespace

py::Object open_module_auswaehlen_window(py::Object, py::Object modulliste) {
    if (!modulliste.truthy()) return -1;
    py::Object frage = modulliste.len() >= 2
                           ? text(kAngebotMehrere)
                           : text(kAngebotEine).call("format", as_unicode(before(modulliste[0], ".qlx")));
    py::Object antwort = message_box("askyesno", text(kAngebotTitel), frage);
    if (is_no(antwort)) return -1;
    return modulliste[0];
}

py::Object modul_auswaehlen(py::Object self) {
    py::Object d = app_data_dir("gui48zq");
    py::Object ModuleButtonsLader = imported("dynamischebuttons", "ModuleButtonsLader");
    py::Object fenster = toplevel_class()();
    self.set("buttonladefenster", fenster);
    maximise(fenster);
    py::Object waehler = ModuleButtonsLader(py::kw("root", fenster));
    waehler.call("create_window", py::kw("root", fenster));
    waehler.call("progressbar_anpassen");
    self.get("root").call("wait_window", fenster);

    py::Object pfad = waehler.get("path");
    if (!pfad.truthy()) return -1;  // closed without a choice: the remembered module stays
    write_file(choice_file_for_writing(d), pfad, "w");
    return self.call("wert_modul_laden");
}

}  // namespace kx7::blattkunde::modullader
