// Karteikartenverwaltung: the pick inside one collection. Today's quotas
// split the next block of five between new cards and reviews; the new-card
// candidates come first, then the reviews due now, within the first learning
// step and within the second, and one of them is chosen.
#include "kx7/karteikarten/verwaltung.h"
#include "kx7/karteikarten/verwaltung_auswahl_intern.h"

namespace kx7::karteikarten {

namespace {

py::Object moegliche_wiederholungen(const py::Object& sammlung, const py::Object& grenzwert,
                                    const py::Object& voraus) {
    return sammlung.call("get_anzahl_moegliche_wiederholungen", py::kw("grenzwert_wiederholungen", grenzwert),
                         py::kw("voraus", voraus));
}

py::Object wiederholbare(const py::Object& sammlung, const py::Object& anzahl, const py::Object& voraus,
                         const py::Object& im_umlauf) {
    return sammlung.call("finde_beste_wiederholbare_karte", py::kw("anzahl", anzahl), py::kw("voraus", voraus),
                         py::kw("wiederholbare_im_umlauf_anzahl", im_umlauf));
}

void anhaengen(py::Object& alle, const py::Object& eintraege) {
    for (const py::Object& e : eintraege) alle.append(e);
}

// The pick after the early exits, while the manager's learning-ahead days are
// 0 (the collection's counts then look at today only).
py::Object waehle_in_sammlung(const py::Object& self, const py::Object& sammlung, const py::Object& vorher) {
    py::Object neue_grenze = self.call("bestimme_grenzwert_neue_karten_heute", sammlung);
    py::Object wdh_grenze = self.call("bestimme_grenzwert_wiederholungen", sammlung);
    py::Object voraus_1 = self.get("voraus_1_min");
    py::Object voraus_10 = self.get("voraus_10_min");
    self.set("vorauslernen_tage", 0);

    // Review quota: what the collection can still offer today.
    py::Object temp_wert = sammlung.call("get_anzahl_moegliche_wiederholungen",
                                         py::kw("grenzwert_wiederholungen", wdh_grenze),
                                         py::kw("heute_erfolgreich_wiederholt", py::None), py::kw("voraus", 600));
    py::Object quote;
    if (self.get("nur_neue_karten_anzeigen") == py::True) {
        quote = 0;
    } else if (temp_wert >= py::Object(5)) {
        quote = temp_wert;
    } else {
        self.set("vorauslernen_tage", vorher);
        quote = sammlung.call("get_anzahl_moegliche_wiederholungen", py::kw("grenzwert_wiederholungen", wdh_grenze),
                              py::kw("heute_erfolgreich_wiederholt", py::None), py::kw("voraus", 600));
    }

    // The block of five, and the new-card candidates.
    py::Object neue_dict = sammlung.call("set_state_neue_dict");
    py::Object im_umlauf = static_cast<long>(neue_dict["gesamt"].len());
    auto [neue_soll, anteil] = py::unpack<2>(self.call("aufteilung_5", neue_grenze, quote, im_umlauf));
    py::Object ausstehend = sammlung.call("berechne_anzahl_neue_karten_faellig_stellbar",
                                          py::kw("grenzwert_neue_karten", neue_grenze),
                                          py::kw("modus_vergessene_karten", false),
                                          py::kw("neue_karten_soll", neue_soll));
    py::Object neue_eintraege = py::list();
    if (ausstehend > py::Object(0)) {
        py::Object neue_im_umlauf = py_min(static_cast<long>(neue_dict["gesamt"].len()), ausstehend);
        neue_eintraege = sammlung.call("finde_beste_neue_karte", py::kw("anzahl", ausstehend),
                                       py::kw("neue_im_umlauf", neue_im_umlauf));
    }
    py::Object identifier = py::module().get("Karten_Identifier")(self.get("sammlungsort_name"));
    identifier.call("add_two_tuple_list", neue_eintraege);
    py::Object neue = identifier.call("get_3er_liste");

    // Reviews of the moment: the cards seen today and not yet learned when
    // there are as many as the quota, else the collection's best due ones.
    py::Object jetzt;
    py::Object offen = sammlung.call("get_anzahl_heute_angesehen_nicht_erfolgreich_wiederholt");
    if (offen >= quote) {
        py::Object gesehen = sammlung.call("get_bezeichner_heute_angesehen_nicht_erfolgreich_wiederholt");
        py::Object auswahl = nach_permanentem_wiederholungsfudge(gesehen, sammlung.get("karten"), anteil);
        jetzt = sammlung.call("wandle_bezeichner_liste_in_karten_liste_um", auswahl);
    } else {
        sammlung.call("set_states_wiederholbare_in_x");
        jetzt = wiederholbare(sammlung, anteil, 0, quote);
    }
    if (jetzt.isinstance(py::builtin("set")) || jetzt.isinstance(py::builtin("frozenset")))
        jetzt = py::builtin("list")(jetzt);
    py::Object rest = anteil - static_cast<long>(jetzt.len());

    py::Object alle = py::list();
    anhaengen(alle, neue);
    if (self.get("nur_neue_karten_anzeigen") == py::False) anhaengen(alle, jetzt);

    // The two look-ahead windows share what is left of the review share.
    py::Object moeglich_1 = moegliche_wiederholungen(sammlung, wdh_grenze, voraus_1);
    py::Object anzahl_1 = py_min(moeglich_1, py_max(0, rest));
    py::Object rest_10 = py_max(0, rest - anzahl_1);
    py::Object moeglich_10 = moegliche_wiederholungen(sammlung, wdh_grenze, voraus_10);
    py::Object anzahl_10 = py_min(moeglich_10, rest_10);
    sammlung.call("set_states_wiederholbare_in_x");
    py::Object in_1 = wiederholbare(sammlung, anzahl_1, voraus_1, moeglich_1);
    if (self.get("nur_neue_karten_anzeigen") == py::False) anhaengen(alle, in_1);
    py::Object in_10 = wiederholbare(sammlung, anzahl_10, voraus_10, moeglich_10);
    if (self.get("nur_neue_karten_anzeigen") == py::False) anhaengen(alle, in_10);

    auto [karte, kartenname, sammlungsname] =
        py::unpack<3>(self.call("bestimme_ausgewaehlte_karte_info_aus_alle", alle, sammlung));
    if (self.call("ausgewaehlte_karte_ist_neu", kartenname, neue) == py::True) self.set("make_karte_due_bool", true);
    sammlung.set("neue_dict", py::None);
    return py::tuple({kartenname, sammlungsname});
}

py::Object Verwaltung_waehle_card_eine_sammlung(py::Object self, py::Object sammlung, py::Object fudge) {
    self.set("durchlauf_10_erfolgreich", false);
    self.set("make_karte_due_bool", false);
    if (zehn_durchlaeufe_stoppen(self)) return py::tuple({py::None, py::None});
    if (self.get("modus_vergessene_karten") == py::True)
        return self.call("waehle_card_vergessene", py::kw("sammlung", sammlung), py::kw("fudge", fudge));

    // The learning-ahead days are set back on every way out, errors included.
    py::Object vorher = self.get("vorauslernen_tage");
    try {
        py::Object ergebnis = waehle_in_sammlung(self, sammlung, vorher);
        self.set("vorauslernen_tage", vorher);
        return ergebnis;
    } catch (...) {
        self.set("vorauslernen_tage", vorher);
        throw;
    }
}

}  // namespace

void add_auswahl_sammlung(py::Class& cls) {
    cls.method("waehle_card_eine_sammlung", Verwaltung_waehle_card_eine_sammlung,
               {py::opt("sammlung", py::None), py::opt("fudge", py::None)});
}

}  // namespace kx7::karteikarten
