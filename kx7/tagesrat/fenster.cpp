// The tips window: heading, read-only text field with the current tip, the two
// browse buttons and, without the main program's GUI object, the show-at-start
// check box.
#include <algorithm>

#include "kx7/tagesrat/tipps.h"

namespace kx7::tagesrat {

namespace {

// The text field keeps Tk's width of 80 characters where the screen has room
// for it; on a narrower screen it gets as many characters as fit, so that
// the window never runs off the screen.
void auf_bildschirmbreite(const py::Object& window, const py::Object& feld) {
    constexpr long kRand = 40;  // the window's frame and a margin
    const long bildschirm = window.call("winfo_screenwidth").as_long();
    const long breite = feld.call("winfo_reqwidth").as_long();
    if (breite <= bildschirm - kRand || breite <= 0) return;
    const long zeichen = feld.call("cget", "width").as_long();
    feld.call("config", py::kw("width", std::max(20L, zeichen * (bildschirm - kRand) / breite)));
}

}  // namespace

void Tipps_make_fenster(py::Object self) {
    py::Object gui = self.get("gui");
    py::Object besitzer = gui.truthy() ? gui.get("root") : self.get("root");
    py::Object window = besitzer.is_none() ? tk("Toplevel")() : tk("Toplevel")(besitzer);
    self.set("window", window);
    window.call("wm_title", "Der Tipp des Tages");

    py::Object frame1 = tk("Frame")(window);
    frame1.call("pack");
    py::Object frame2 = tk("Frame")(window);
    frame2.call("pack");
    py::Object frame3 = tk("Frame")(window);
    frame3.call("pack");
    py::Object frame4 = tk("Frame")(window);
    self.set("frame4", frame4);
    frame4.call("pack");

    py::Object label = tk("Label")(frame1, py::kw("text", "Wussten Sie schon ... ?"), py::kw("font", self.get("font")));
    label.call("pack", py::kw("pady", 10));

    py::Object textinhalt = self.call("make_new_tipp");
    py::Object feld = tk("Text")(frame2, py::kw("font", self.get("font18")), py::kw("wrap", tk("WORD")),
                                 py::kw("height", 5));
    self.set("tipp_textfeld", feld);
    self.call("tipp_graphisch_anzeigen", py::kw("text", textinhalt));
    feld.call("pack");
    feld.call("config", py::kw("state", tk("DISABLED")));
    auf_bildschirmbreite(window, feld);

    py::Object weiter = tk("Button")(frame3, py::kw("text", py::unicode("Nächster Tipp")), py::kw("font", self.get("font")),
                                     py::kw("command", rueckruf(self, "naechsten_tipp_anzeigen", "weiter", py::True)));
    weiter.call("pack", py::kw("side", tk("RIGHT")));
    py::Object zurueck = tk("Button")(frame3, py::kw("text", py::unicode("Voriger Tipp")), py::kw("font", self.get("font")),
                                      py::kw("command", rueckruf(self, "naechsten_tipp_anzeigen", "weiter", py::False)));
    zurueck.call("pack", py::kw("side", tk("RIGHT")));

    if (!self.get("gui").truthy()) {
        py::Object anzeigen = tk("BooleanVar")();
        self.set("hinweis_anzeigen", anzeigen);
        anzeigen.call("set", true);
        py::Object box = tk("Checkbutton")(frame4, py::kw("text", "Tipps beim Start anzeigen"), py::kw("variable", anzeigen),
                                           py::kw("onvalue", true), py::kw("offvalue", false));
        self.set("hinweis_ausstellen_checkbutton", box);
        box.call("pack", py::kw("side", tk("BOTTOM")));
    }
    window.call("focus_force");
}

}  // namespace kx7::tagesrat
