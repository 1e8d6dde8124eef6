// Karteikartenverwaltung: today's limits of new cards and reviews of one
// collection, the split of each block of five picks between them, and the
// pick of one card from a list of candidates.
#include <algorithm>

#include "kx7/karteikarten/verwaltung.h"
#include "kx7/karteikarten/verwaltung_auswahl_intern.h"

namespace kx7::karteikarten {

namespace {

// --- daily limits -----------------------------------------------------------

// The collection's today-only value first (0 counts as not set), then the
// manager's today-only value (0 counts as set), then the per-day setting; in
// forgotten-cards mode every card of the collection may come.
py::Object Verwaltung_bestimme_grenzwert_neue_karten_heute(py::Object self, py::Object sammlung) {
    py::Object grenzwert = sammlung.call("get_metadata_heute", py::kw("key", "neue_karten_nur_heute"));
    if (!grenzwert.truthy()) grenzwert = self.get("neue_karten_nur_heute");
    py::Object karten = sammlung.get("karten");
    if (karten.truthy() && self.get("modus_vergessene_karten") == py::True) grenzwert = anzahl_karten(karten);
    if (grenzwert.is_none()) grenzwert = self.get("neue_karten_pro_tag");
    return grenzwert;
}

py::Object Verwaltung_bestimme_grenzwert_wiederholungen(py::Object self, py::Object sammlung) {
    py::Object karten = sammlung.get("karten");
    if (!karten.truthy()) return 0;
    if (self.get("modus_vergessene_karten") == py::True) return anzahl_karten(karten);
    return self.get("maximale_wiederholungen_pro_tag");
}

// Two new cards and three reviews when both are there; more new cards when
// fewer than three reviews are possible, more reviews when fewer than two new
// cards can come.
py::Object Verwaltung_aufteilung_5(py::Object, py::Object neue, py::Object wiederholungen, py::Object minimum) {
    const py::Object zwei = 2, drei = 3, fuenf = 5;
    py::Object neu_anteil = wiederholungen < drei ? py_min(fuenf - wiederholungen, neue)
                                                  : py_min(zwei, py_min(neue, minimum));
    py::Object wdh_anteil = neu_anteil < zwei ? py_min(fuenf - neu_anteil, wiederholungen)
                                              : py_min(wiederholungen, drei);
    return py::tuple({neu_anteil, wdh_anteil});
}

// --- the pick from a candidate list ---------------------------------------

// None from none, the one candidate from one, one of two at random, and from
// three or more the one with the lowest fudge number (as a one-element list).
py::Object Verwaltung_finde_beste_karte_alle(py::Object, py::Object liste) {
    if (!liste.truthy()) return py::None;
    Py_ssize_t anzahl = liste.len();
    if (anzahl == 1) return liste[0];
    if (anzahl == 2) return py::module().get("random").call("choice", liste);
    return py::module().get("Heap_umwandler")(liste, py::kw("anzahl", 1)).call("do_from_list");
}

py::Object Verwaltung_korrigiere_typ_ausgewaehlte_karte(py::Object, py::Object ausgewaehlte_karte) {
    if (!ausgewaehlte_karte.truthy()) return ausgewaehlte_karte;
    if (ausgewaehlte_karte.is_list() && ausgewaehlte_karte[0].isinstance(py::builtin("tuple")))
        return ausgewaehlte_karte[0];
    return ausgewaehlte_karte;
}

py::Object Verwaltung_bestimme_ausgewaehlte_karte_info_aus_alle(py::Object self, py::Object alle,
                                                                py::Object sammlung) {
    py::Object wahl = self.call("finde_beste_karte_alle", alle);
    wahl = self.call("korrigiere_typ_ausgewaehlte_karte", py::kw("ausgewaehlte_karte", wahl));
    if (!wahl.truthy()) return py::tuple({wahl, py::None, py::None});
    Py_ssize_t laenge = wahl.len();
    if (laenge == 3) return py::tuple({wahl[1], wahl[2], sammlung.get("name")});
    if (laenge == 2) return py::tuple({wahl[0], wahl[1], sammlung.get("name")});
    return py::tuple({wahl, py::None, sammlung.get("name")});
}

bool Verwaltung_ausgewaehlte_karte_ist_neu(py::Object, py::Object kartenname, py::Object tupelliste) {
    if (!kartenname.truthy() || !tupelliste.truthy()) return false;
    for (const py::Object& eintrag : tupelliste) {
        Py_ssize_t laenge = eintrag.len();
        if (laenge == 3 && eintrag[2] == kartenname) return true;
        if (laenge == 2 && eintrag[1] == kartenname) return true;
    }
    return false;
}

}  // namespace

void add_auswahl_quoten(py::Class& cls) {
    cls.method("bestimme_grenzwert_neue_karten_heute", Verwaltung_bestimme_grenzwert_neue_karten_heute,
               {"sammlung"})
        .method("bestimme_grenzwert_wiederholungen", Verwaltung_bestimme_grenzwert_wiederholungen, {"sammlung"})
        .method("aufteilung_5", Verwaltung_aufteilung_5,
                {"grenzwert_neue_karten_heute", "grenzwert_maximale_wiederholungen", "minimum_neue_karten"})
        .method("finde_beste_karte_alle", Verwaltung_finde_beste_karte_alle, {"liste"})
        .method("korrigiere_typ_ausgewaehlte_karte", Verwaltung_korrigiere_typ_ausgewaehlte_karte,
                {"ausgewaehlte_karte"})
        .method("bestimme_ausgewaehlte_karte_info_aus_alle", Verwaltung_bestimme_ausgewaehlte_karte_info_aus_alle,
                {"alle", "sammlung"})
        .method("ausgewaehlte_karte_ist_neu", Verwaltung_ausgewaehlte_karte_ist_neu, {"kartenname", "tupelliste"});
}

}  // namespace kx7::karteikarten
