// The state of one bidding box: the lesson's calls and explanations, the
// auction, the call being composed and the display settings. The
// constructor builds no widget; `construct` does.
#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

// A false value (None, "", 0) stands for the default.
py::Object oder(const py::Object& wert, const char* standard) { return wert.truthy() ? wert : py::Object(standard); }

}  // namespace

void Reizpult_init(py::Object self, py::Object gebotsliste, py::Object erklaerung, py::Object teiler,
                   py::Object player, py::Object spieler_muss_gebot_abgeben, py::Object font,
                   py::Object buttonfarbe, py::Object hintergrundfarbe, py::Object hintergrundfarbe_loesungstext,
                   py::Object nur_reizung) {
    self.set("cursor_in_erklaerung_text", false);
    font = oder(font, "Purisa, 24");
    self.set("buttonfarbe", oder(buttonfarbe, "#F0F0F0"));
    self.set("hintergrundfarbe", oder(hintergrundfarbe, "grey"));
    self.set("hintergrundfarbe_loesungstext", oder(hintergrundfarbe_loesungstext, "grey"));
    self.set("statequote_formatierung_auslesen", global("statequote_formatierung_auslesen")());
    self.set("alter_text", "");
    self.set("zeichen_erklaerungstext", 50);
    self.call("unset_gebot");
    // The lesson inputs are the caller's own objects, stored unchecked.
    self.set("gebotsliste", gebotsliste);
    self.set("erklaerung", erklaerung);
    self.set("counter", 0);
    self.set("teiler", teiler);
    self.set("player", player);
    self.set("bidding", global("Bidding")(self.get("teiler")));
    self.get("bidding").set("calls", py::list());  // every auction starts empty
    self.set("spieler_muss_gebot_abgeben", spieler_muss_gebot_abgeben);
    self.set("font", font);
    self.set("nur_reizung", nur_reizung);
}

void Reizpult_unset_gebot(py::Object self) {
    self.set("level", "");
    self.set("farbe", "");
}

}  // namespace kx7::reizpult
