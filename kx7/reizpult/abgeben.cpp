// Submitting the composed call: it is logged, judged (or taken as right when
// the caller asks for that), shown with its feedback and explanation, and a
// right call lets the lesson's auction go on to the user's next turn.
#include <array>

#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

// The call text of the composed call. A level left None by the expected-call
// mode is no level ("pass", not "Nonepass"), and the double button's word is
// a redouble while the field shows one.
py::Object gebot_auswahl(const py::Object& self, const py::Object& farbeneu) {
    py::Object level = self.get("level");
    py::Object stufe = level.is_none() ? py::Object("") : textform(level);
    py::Object wort = farbeneu == "Rekontra" ? py::Object("Rekontra") : self.get("farbe");
    return verbinden(stufe, wort);
}

}  // namespace

py::Object Reizpult_gebot_abgeben(py::Object self, py::Object, py::Object richtig_ohne_pruefung,
                                  py::Object spieler_trifft_auswahl, py::Object richtig_ohne_pruefung_mit_erklaerung,
                                  py::Object gratulation) {
    self.set("cursor_in_erklaerung_text", false);
    auto [level, farbeneu] = py::unpack<2>(self.call("make_gebot"));
    self.set("copy_erklaerung_text", "");
    self.set("copy_system_text", "");
    py::Object auswahl = gebot_auswahl(self, farbeneu);
    global("vlog").call("info", verbinden(py::Object("Ausgewähltes Gebot: "), auswahl));

    auto pruefen = [&] { return py::unpack<4>(self.call("gebot_pruefen", py::kw("gebot", auswahl))); };
    std::array<py::Object, 4> urteil{py::True, py::Object(""), py::False, py::False};
    if (richtig_ohne_pruefung == py::False) urteil = pruefen();

    // The expected-call mode: right whatever was composed, with the lesson's
    // solution text, and the expected call put into `level` and `farbe`.
    if (richtig_ohne_pruefung_mit_erklaerung == py::True) {
        urteil = pruefen();
        urteil[0] = py::True;
        py::Object gebot;
        py::Object erklaerung;
        if (!py::attempt([&] {
                gebot = aktueller_eintrag(self)[0];
                erklaerung = aktueller_eintrag(self)[2];
            }))
            return py::tuple({py::None, self.get("gebotsliste"), py::False});
        urteil[1] = erklaerung;
        auto [neu_level, neu_farbe] = py::unpack<2>(self.call("gebot_str_uebersetzen", gebot));
        self.set("level", neu_level);
        self.set("farbe", neu_farbe);
        // With nothing composed the field shows the expected call, when the
        // caller moves on without praise.
        if (!level.truthy() && !farbeneu.truthy() && spieler_trifft_auswahl == py::True &&
            gratulation == py::False) {
            auto teile = py::unpack<2>(self.call("make_gebot"));
            level = teile[0];
            farbeneu = teile[1];
        }
    }
    auto& [richtig_bool, erklaerung, eigentlich_richtig_bool, eigentlich_richtig_existiert_und_ist_anders] = urteil;

    self.call("make_gebot_text_aendern", py::kw("level", level), py::kw("farbeneu", farbeneu));
    py::Object modus = self.call("get_gratulationsmodus", py::kw("richtig", richtig_bool));
    self.call("erklaerung_anzeigen", py::kw("erklaerung", ""), py::kw("gratulation", gratulation));
    const bool gebot_abgegeben = richtig_bool == py::True;
    if (gebot_abgegeben)
        self.call("erklaerung_anzeigen", py::kw("erklaerung", erklaerung), py::kw("richtig", true),
                  py::kw("gratulation", gratulation), py::kw("modus", modus),
                  py::kw("eigentlich_richtig_existiert_und_ist_anders", eigentlich_richtig_existiert_und_ist_anders));
    else
        self.call("erklaerung_anzeigen", py::kw("erklaerung", erklaerung), py::kw("richtig", false),
                  py::kw("gratulation", gratulation), py::kw("eigentlich_richtig", eigentlich_richtig_bool));
    self.call("reset_color_buttons");
    // The composed call stays; a level it holds stays marked, so the next
    // strain press never submits a level the box does not show.
    if (self.get("level").truthy()) self.call("set_color_level", py::kw("level", self.get("level")));

    py::Object alt = py::None;
    if (gebot_abgegeben) {
        auto [eingegeben, rest] = py::unpack<2>(self.call(
            "gebotsliste_abarbeiten", py::kw("gebotsliste", self.get("gebotsliste")),
            py::kw("wie_oft_hat_spieler_gereizt", 0)));
        alt = eingegeben;
        self.set("gebotsliste", rest);
        self.call("valid_bids_graphisch_darstellen");
        if (spieler_trifft_auswahl == py::True)
            self.set("counter", self.get("counter") + py::Object(1));
        else
            self.call("system_vorgaben_einsetzen");
    } else {
        self.call("valid_bids_graphisch_darstellen");
    }
    self.set("alter_text", "");
    return py::tuple({alt, self.get("gebotsliste"), py::Object(gebot_abgegeben)});
}

}  // namespace kx7::reizpult
