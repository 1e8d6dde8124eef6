// Karteikartenverwaltung: the next card. get_card lets every collection offer
// its candidate, keeps the one due earliest (then the lowest fudge number, a
// full tie to the later collection) and hands it out as a Karteikarte whose
// collection becomes the current one; in forgotten-cards mode the candidates
// are the cards forgotten within the last days.
#include <algorithm>
#include <numeric>
#include <vector>

#include "kx7/karteikarten/verwaltung.h"
#include "kx7/karteikarten/verwaltung_auswahl_intern.h"
#include "py/own_call.h"
#include "py/sort.h"

namespace kx7::karteikarten {

namespace {

const py::Name kKarteInVergesseneKarten("karte_in_vergessene_karten");

// --- the entry --------------------------------------------------------------

void Verwaltung_set_sammlungsort_name(py::Object self, py::Object name, py::Object /*index*/) {
    self.set("sammlungsort_name", name);
}

// An identifier begins with its collection's name; a forgotten-cards
// collection's name is cut at its first "_".
void pruefe_bezeichner(const py::Object& bezeichner, const py::Object& name) {
    py::Object kurz = name;
    if (name.call("endswith", "_vergessen").truthy()) kurz = name.call("split", "_")[0];
    if (!bezeichner.call("startswith", kurz).truthy()) py::raise(PyExc_AssertionError);
}

py::Object Verwaltung_get_card(py::Object self) {
    py::Object hc = self.get("hc");
    hc.call("fudge_erneuern");
    auto [bezeichner, name] = py::unpack<2>(self.call("waehle_card_aus_mehreren_sammlungen"));
    if (!bezeichner.truthy()) return py::None;
    if (debug_status()) pruefe_bezeichner(bezeichner, name);

    py::Object index = hc.call("get_index_from_name", py::kw("name", name));
    if (index == py::Object(-1)) py::raise(PyExc_AssertionError);
    py::Object sammlung = hc.get("liste_aller_sammlungen")[index];
    if (!sammlung.get("karten")[bezeichner].contains("fragetext")) {
        // A bidding-only card: its hand record comes from the lesson each time.
        py::Object handinfo = self.call("get_handinfo_from_cardpointer", py::kw("cardpointer", bezeichner));
        sammlung.call("set_handinfo_nur_reizung", py::kw("cardpointer", bezeichner), py::kw("handinfo", handinfo));
    }
    py::Object daten = sammlung.get("karten")[bezeichner];  // read again: what was just stored
    if (daten.truthy()) {
        py::Object karte = py::module().get("Karteikarte")(daten, py::kw("name", bezeichner),
                                                           py::kw("startzeit_tag", self.get("startzeit_tag")));
        self.call("set_sammlungsort_name", py::kw("name", name), py::kw("index", 2583));
        return karte;
    }
    self.call("set_sammlungsort_name", py::kw("name", py::None), py::kw("index", 2591));
    return py::None;
}

// "kurs.dat-12": module part "kurs." (before the first "dat"), hand key "hand12".
py::Object Verwaltung_get_handinfo_from_cardpointer(py::Object, py::Object cardpointer) {
    py::Object teile = cardpointer.call("split", "-");
    py::Object modulteil = teile[0].call("split", "dat")[0];
    py::Object handkey = py::Object("hand") + teile[1];
    return py::module().get("ih")(py::list({handkey}), modulteil).call("make_haendeliste")[0];
}

py::Object Verwaltung_get_reizungsdict_from_karteikarte(py::Object self, py::Object karteikarte) {
    return self.call("get_handinfo_from_cardpointer", py::kw("cardpointer", karteikarte.get("name")));
}

// --- the choice across collections -----------------------------------------

py::Object karte_von(const py::Object& self, const py::Object& bezeichner, const py::Object& name) {
    py::Object index = self.get("hc").call("get_index_from_name", py::kw("name", name));
    if (index == py::Object(-1)) py::raise(PyExc_AssertionError);  // never the last collection by accident
    return sammlung_an(self, index).get("karten")[bezeichner];
}

// Whether the first candidate wins: it has a card and the other has none, or
// it is due earlier, or equally due with a strictly lower fudge number.
bool erster_gewinnt(const py::Object& self, const py::Object& cardpointer, const py::Object& name1,
                    const py::Object& otherpointer, const py::Object& name2) {
    bool erster = cardpointer.truthy(), zweiter = otherpointer.truthy();
    if (!erster && zweiter) return false;
    if (erster && !zweiter) return true;
    py::Object k1 = karte_von(self, cardpointer, name1);
    py::Object k2 = karte_von(self, otherpointer, name2);
    py::Object due1 = k1["due"], due2 = k2["due"];
    if (due1 < due2) return true;
    if (due1 == due2) {
        py::Object fudge1 = k1["fudge"];
        return fudge1 < k2["fudge"];
    }
    return false;
}

py::Object Verwaltung_vergleiche_card_eher_due(py::Object self, py::Object cardpointer, py::Object sammlungsname1,
                                               py::Object otherpointer, py::Object sammlungsname2) {
    if (erster_gewinnt(self, cardpointer, sammlungsname1, otherpointer, sammlungsname2))
        return py::tuple({cardpointer, sammlungsname1});
    return py::tuple({otherpointer, sammlungsname2});
}

// Each collection's answer keeps the new-card flag that its own pick set; the
// manager's flag afterwards is the winner's, so that schedule makes the card
// due that is shown, not the last collection's candidate.
py::Object Verwaltung_waehle_card_aus_mehreren_sammlungen(py::Object self) {
    py::Object hc = self.get("hc");
    long karten = 0;
    for (const py::Object& sammlung : hc.get("liste_aller_sammlungen")) karten += anzahl_karten(sammlung.get("karten"));
    py::Object fudge = karten + 1;

    py::Object bester = py::None, bester_name = py::None;
    py::Object bester_neu = self.get("make_karte_due_bool");
    bool gefunden = false;
    for (const py::Object& sammlung : hc.get("liste_aller_sammlungen")) {
        py::Object antwort = self.get("modus_vergessene_karten") == py::False
                                 ? self.call("waehle_card_eine_sammlung", sammlung, py::kw("fudge", fudge))
                                 : self.call("waehle_card_vergessene", sammlung, py::kw("fudge", fudge));
        auto [bezeichner, name] = py::unpack<2>(antwort);
        py::Object neu = self.get("make_karte_due_bool");
        if (bester.truthy()) {
            if (py::is_own(self, "vergleiche_card_eher_due", Verwaltung_vergleiche_card_eher_due)) {
                if (!erster_gewinnt(self, bester, bester_name, bezeichner, name))
                    bester = bezeichner, bester_name = name, bester_neu = neu;
            } else {
                // A replaced comparison decides; the flag goes with the answer when it chose that.
                auto [wahl, wahl_name] = py::unpack<2>(self.call(
                    "vergleiche_card_eher_due", py::kw("cardpointer", bester), py::kw("sammlungsname1", bester_name),
                    py::kw("otherpointer", bezeichner), py::kw("sammlungsname2", name)));
                if (wahl.is(bezeichner) && wahl_name.is(name) && !(wahl.is(bester) && wahl_name.is(bester_name)))
                    bester_neu = neu;
                bester = wahl, bester_name = wahl_name;
            }
        } else {
            bester = bezeichner, bester_name = name, bester_neu = neu;
        }
        gefunden = true;
    }
    if (gefunden) self.set("make_karte_due_bool", bester_neu);
    return py::tuple({bester, bester_name});
}

// --- forgotten-cards mode ---------------------------------------------------

void Verwaltung_setze_vergessen_modus(py::Object self, py::Object wert) {
    self.set("vergessene_karten_erfolgreich_gelernt_liste", py::dict());
    self.set("vergessen_wie_weit_zurueck", wert);
}

void Verwaltung_add_karte_vergessene_liste(py::Object self, py::Object karte, py::Object sammlungsort) {
    if (self.get("modus_vergessene_karten") == py::False) return;
    py::Object gelernt = self.get("vergessene_karten_erfolgreich_gelernt_liste");
    if (!gelernt.contains(sammlungsort)) gelernt.setitem(sammlungsort, py::list());
    gelernt[sammlungsort].append(karte);
}

bool Verwaltung_karte_in_vergessene_karten(py::Object self, py::Object karte, py::Object sammlungsname) {
    py::Object gelernt = self.get("vergessene_karten_erfolgreich_gelernt_liste");
    if (!gelernt.truthy() || !gelernt.contains(sammlungsname)) return false;
    return gelernt[sammlungsname].contains(karte);
}

// Whether the ten-pass guard stops the pick: continuous learning off and
// more than nine passes counted.
bool zehn_durchlaeufe_erreicht(const py::Object& self) {
    return self.get("continuous_learning") == py::False && self.get("durchlauf_10_counter") > py::Object(9);
}

// The first `anzahl` candidates (fudge, card, identifier) in ascending order
// of their cards' permanent review fudge number; equal keys keep their order.
py::Object nach_wiederholungsfudge(const py::Object& kandidaten, const py::Object& karten, Py_ssize_t anzahl,
                                   int bezeichner_stelle) {
    std::vector<py::Object> eintraege;
    for (const py::Object& e : kandidaten) eintraege.push_back(e);
    std::vector<py::Object> schluessel;
    schluessel.reserve(eintraege.size());
    for (const py::Object& e : eintraege) {
        py::Object bezeichner = bezeichner_stelle < 0 ? e : e[bezeichner_stelle];
        schluessel.push_back(karten[bezeichner]["permanent_fudge_wdh"]);
    }
    std::vector<std::size_t> folge = py::sorted_order(schluessel);  // list.sort: stable, never unsafe
    py::Object ergebnis = py::list();
    for (std::size_t i = 0; i < folge.size() && static_cast<Py_ssize_t>(i) < anzahl; ++i)
        ergebnis.append(eintraege[folge[i]]);
    return ergebnis;
}

py::Object Verwaltung_waehle_card_vergessene(py::Object self, py::Object sammlung, py::Object /*fudge*/) {
    if (zehn_durchlaeufe_erreicht(self)) return py::tuple({py::None, py::None});
    py::Module& m = py::module();
    py::Object zeit = m.get("Zeitberechnungen")(self.get("startzeit_tag"));
    zeit.call("set_time", m.get("start_date"));
    py::Object grenze = zeit.call("get_old_date", self.get("vergessen_wie_weit_zurueck"));

    py::Object karten = sammlung.get("karten");
    py::Object name = sammlung.get("name");
    py::Object behalten = py::list();
    auto noch_offen = [&](const py::Object& bezeichner) {
        return py::call_own(self, kKarteInVergesseneKarten, Verwaltung_karte_in_vergessene_karten, bezeichner,
                            name) == py::False;
    };
    for (const py::Object& bezeichner : karten) {
        if (!ist_karte(bezeichner)) continue;
        py::Object vergessen = karten[bezeichner]["zuletzt_vergessen"];
        if (vergessen.truthy() && vergessen > grenze && noch_offen(bezeichner)) behalten.append(bezeichner);
    }
    py::Object kandidaten = sammlung.call("bezeichner_liste_to_identifier_liste", py::kw("liste", behalten));
    if (kandidaten.len() > 5) kandidaten = nach_wiederholungsfudge(kandidaten, karten, 5, 2);
    py::Object wahl = m.get("Heap_umwandler")(kandidaten, py::kw("anzahl", 1)).call("do_from_list");
    if (wahl.truthy()) return py::tuple({wahl[0][2], name});
    return py::tuple({py::None, py::None});
}

}  // namespace

// Used by the pick inside one collection for its seen-today candidates: the
// sorted identifiers cut by a slice [:anzahl], so the share is read as a
// list's slice reads it (a negative one counts from the end, one that is no
// whole number is the slice's TypeError).
py::Object nach_permanentem_wiederholungsfudge(const py::Object& bezeichner, const py::Object& karten,
                                               const py::Object& anzahl) {
    py::Object sortiert = nach_wiederholungsfudge(bezeichner, karten, PY_SSIZE_T_MAX, -1);
    return sortiert[py::builtin("slice")(py::None, anzahl)];
}

bool zehn_durchlaeufe_stoppen(const py::Object& self) { return zehn_durchlaeufe_erreicht(self); }

void add_verwaltung_auswahl(py::Class& cls) {
    cls.method("get_card", Verwaltung_get_card)
        .method("set_sammlungsort_name", Verwaltung_set_sammlungsort_name, {"name", "index"})
        .method("get_handinfo_from_cardpointer", Verwaltung_get_handinfo_from_cardpointer, {"cardpointer"})
        .method("get_reizungsdict_from_karteikarte", Verwaltung_get_reizungsdict_from_karteikarte, {"karteikarte"})
        .method("waehle_card_aus_mehreren_sammlungen", Verwaltung_waehle_card_aus_mehreren_sammlungen)
        .method("vergleiche_card_eher_due", Verwaltung_vergleiche_card_eher_due,
                {"cardpointer", "sammlungsname1", "otherpointer", "sammlungsname2"})
        .method("setze_vergessen_modus", Verwaltung_setze_vergessen_modus, {"wert"})
        .method("add_karte_vergessene_liste", Verwaltung_add_karte_vergessene_liste, {"karte", "sammlungsort"})
        .method("karte_in_vergessene_karten", Verwaltung_karte_in_vergessene_karten, {"karte", "sammlungsname"})
        .method("waehle_card_vergessene", Verwaltung_waehle_card_vergessene,
                {py::opt("sammlung", py::None), py::opt("fudge", py::None)});
    add_auswahl_quoten(cls);
    add_auswahl_sammlung(cls);
    add_auswahl_suche(cls);
}

}  // namespace kx7::karteikarten
