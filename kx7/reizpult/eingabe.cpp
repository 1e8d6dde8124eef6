// The press handlers of the call buttons: a level, then a strain, or pass or
// double alone. Each press stores the choice, shows the composed call,
// refreshes the legal calls and marks the chosen buttons.
#include <array>

#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

// The words accepted while no level is chosen (exact letter case).
constexpr std::array kOhneStufe{"pass", "Kontra", "Rekontra", "rekontra", "kontra", "Pass"};

// The buttons whose mark shows the chosen strain or call.
constexpr std::array kFarbknoepfe{"btnclub", "btndiamond", "btnheart", "btnspade", "btnnt"};

// The composed call, shown in the "Ihr Gebot" field; returns its level part.
py::Object gebot_zeigen(const py::Object& self) {
    auto [level, farbeneu] = py::unpack<2>(self.call("make_gebot"));
    self.call("make_gebot_text_aendern", py::kw("level", level), py::kw("farbeneu", farbeneu));
    return level;
}

}  // namespace

void Reizpult_set_level(py::Object self, py::Object, py::Object level, py::Object button) {
    if (ist_zustand(button[py::Object("state")], "disabled")) return;
    self.set("level", level);
    self.call("valid_bids_graphisch_darstellen");
    // A new level discards the strain chosen before, and with it the strain's
    // mark: no button stays marked for a call that is no longer composed.
    self.set("farbe", "");
    for (const char* knopf : kFarbknoepfe) markierung_entfernen(self, knopf);
    py::Object stufe_teil = gebot_zeigen(self);
    self.call("set_color_level", py::kw("level", stufe_teil));
}

void Reizpult_set_farbe(py::Object self, py::Object, py::Object farbe, py::Object button) {
    if (farbe == "SA") farbe = py::Object("NT");
    if (ist_zustand(button[py::Object("state")], "disabled")) return;
    bool angenommen = self.get("level").truthy();
    for (const char* wort : kOhneStufe) angenommen = angenommen || farbe == wort;
    if (!angenommen) return;  // a strain pressed before a level
    self.set("farbe", farbe);
    if (farbe == "pass" || farbe == "Kontra") self.set("level", "");
    gebot_zeigen(self);
    self.call("valid_bids_graphisch_darstellen");
    self.call("set_color_farbe", py::kw("farbe", farbe));
}

}  // namespace kx7::reizpult
