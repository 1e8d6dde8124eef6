// HaendesammlungContainer: queries over all collections (sums, due cards,
// reduced clones of the forgotten cards, the surplus of new cards) and the
// listings of every card's fudge number and due time.
//
// Each query asks the collections in list order and catches nothing. The key
// "metadata" of a card dict is not a card and is skipped wherever `karten` is
// walked or counted.
#include <string>
#include <utility>

#include "kx7/karteikarten/container.h"

namespace kx7::karteikarten {

namespace {

constexpr const char* kSternzeile = "**************************************************";

long HaendesammlungContainer_iterate_get_anzahl_neu_wird_heute_nicht_gelernt(py::Object self) {
    long summe = 0;
    bool pruefen = debug_status();
    py::Object alle = py::list();
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen")) {
        py::Object nicht_angesehen = sammlung.call("get_neue_karten_im_umlauf")["gesamt_nicht_angesehen"];
        summe += static_cast<long>(nicht_angesehen.len());
        if (pruefen) alle += nicht_angesehen;
    }
    // No identifier may stand in two collections' lists, nor twice in one.
    if (pruefen) py::assert_(py::builtin("set")(alle).len() == alle.len());
    return summe;
}

py::Object HaendesammlungContainer_get_anzahl_karte_alt_erfolgreich_wiederholt_heute_richtige_sammlung(
    py::Object self, py::Object name) {
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen"))
        if (sammlung.get("name") == name) return sammlung.call("get_anzahl_karte_alt_erfolgreich_wiederholt_heute");
    return py::None;
}

// Every collection's due cards. Card dicts cannot be members of a set, so the
// distinct dicts come back as a list.
py::Object HaendesammlungContainer_iterate_get_faellige_cards(py::Object self, py::Object voraus) {
    return faellige_karten(self, nullptr, voraus);
}

// A clone of every collection that keeps only the cards forgotten since
// zeitpunkt_vergangenheit; the sources stay as they are.
py::Object HaendesammlungContainer_iterate_get_cardpointer_vergessene_karten(py::Object self,
                                                                             py::Object zeitpunkt_vergangenheit) {
    py::Object klone = py::list();
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen")) {
        py::Object klon = sammlung.call("clone");
        py::Object vergessene =
            sammlung.call("get_vergessene_karten", py::kw("zeitpunkt_vergangenheit", zeitpunkt_vergangenheit));
        for (const py::Object& bezeichner : sammlung.get("karten"))
            if (ist_karte(bezeichner) && !vergessene.contains(bezeichner)) klon.call("remove_card", bezeichner);
        klone.append(klon);
    }
    return klone;
}

// The bidding cards and the flash cards of all collections, as a pair of sums.
py::Object HaendesammlungContainer_iterate_get_anzahl_karten_reizung_karteikarte(py::Object self) {
    py::Object reizung = 0;
    py::Object karteikarte = 0;
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen")) {
        auto [r, k] = py::unpack<2>(sammlung.call("get_anzahl_karten_reizung_karteikarte"));
        reizung += r;
        karteikarte += k;
    }
    return py::tuple({reizung, karteikarte});
}

// How many more new cards the collections hold in circulation than they may
// still make due, summed; a collection below its allowance lowers the sum.
// Every collection keeps this run's in-circulation mapping as neue_dict.
py::Object HaendesammlungContainer_iterate_get_neue_ueber_grenzwert(py::Object self, py::Object grenzwert) {
    py::Object summe = 0;
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen")) {
        // A collection that has seen more new cards today than the limit is measured by what it has seen.
        py::Object angesehen = sammlung.call("get_anzahl_neue_karten_heute_angesehen");
        py::Object grenze = angesehen > grenzwert ? angesehen : grenzwert;
        sammlung.set("neue_dict", sammlung.call("get_neue_karten_im_umlauf"));
        py::Object stellbar = sammlung.call("berechne_anzahl_neue_karten_faellig_stellbar",
                                            py::kw("grenzwert_neue_karten", grenze),
                                            py::kw("modus_vergessene_karten", py::False),
                                            py::kw("neue_karten_soll", anzahl_karten(sammlung.get("karten"))));
        py::Object ueberschuss = py::Object(static_cast<long>(sammlung.get("neue_dict")["gesamt"].len())) - stellbar;
        if (debug_status()) py::assert_(ueberschuss >= py::Object(0));
        summe += ueberschuss;
    }
    return summe;
}

// One line per card of every collection: its identifier, a tab, and the field.
void karten_zeigen(const py::Object& self, const char* feld) {
    py::print(kSternzeile);
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen")) {
        py::Object karten = sammlung.get("karten");
        for (const py::Object& bezeichner : karten)
            if (ist_karte(bezeichner))
                py::print(py::Object("%s\t%s") % py::tuple({bezeichner, karten[bezeichner][feld]}));
    }
    py::print(kSternzeile);
}

void HaendesammlungContainer_iterate_show_fudge(py::Object self) { karten_zeigen(self, "fudge"); }

void HaendesammlungContainer_iterate_show_due(py::Object self) { karten_zeigen(self, "due"); }

}  // namespace

py::Object faellige_karten(const py::Object& self, const py::Object* name, const py::Object& voraus) {
    py::Object karten = py::list();
    py::Object gesehen = py::set();  // the ids of the dicts in `karten`, which keeps them alive
    py::Object id = py::builtin("id");
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen")) {
        if (name && !(sammlung.get("name") == *name)) continue;
        py::Object halter = sammlung.call("get_faellige_cards", py::kw("voraus", voraus));
        for (const py::Object& karte : halter.call("get_karten")) {
            py::Object kennung = id(karte);
            if (gesehen.contains(kennung)) continue;
            gesehen.call("add", kennung);
            karten.append(karte);
        }
    }
    return karten;
}

void add_container_queries(py::Class& c) {
    c.method("iterate_get_anzahl_neu_wird_heute_nicht_gelernt",
             HaendesammlungContainer_iterate_get_anzahl_neu_wird_heute_nicht_gelernt)
        .method("get_anzahl_karte_alt_erfolgreich_wiederholt_heute_richtige_sammlung",
                HaendesammlungContainer_get_anzahl_karte_alt_erfolgreich_wiederholt_heute_richtige_sammlung, {"name"})
        .method("iterate_get_faellige_cards", HaendesammlungContainer_iterate_get_faellige_cards,
                {py::opt("voraus", 0)})
        .method("iterate_get_cardpointer_vergessene_karten",
                HaendesammlungContainer_iterate_get_cardpointer_vergessene_karten, {"zeitpunkt_vergangenheit"})
        .method("iterate_get_anzahl_karten_reizung_karteikarte",
                HaendesammlungContainer_iterate_get_anzahl_karten_reizung_karteikarte)
        .method("iterate_get_neue_ueber_grenzwert", HaendesammlungContainer_iterate_get_neue_ueber_grenzwert,
                {"grenzwert"})
        .method("iterate_show_fudge", HaendesammlungContainer_iterate_show_fudge)
        .method("iterate_show_due", HaendesammlungContainer_iterate_show_due);
}

}  // namespace kx7::karteikarten
