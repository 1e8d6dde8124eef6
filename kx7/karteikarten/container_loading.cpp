// HaendesammlungContainer: loading a lesson topic as a collection, merged with
// the user's stored learning state, and the fresh random order of all cards.
#include <string>
#include <utility>

#include "kx7/karteikarten/container.h"
#include "kx7/karteikarten/shelves.h"
#include "py/guard.h"
#include "py/random_sample.h"

namespace kx7::karteikarten {

namespace {

py::Object deepcopy(const py::Object& x) { return py::module().get("deepcopy")(x); }

// A new collection of the container's learning day, time calculator and
// learning-ahead value.
py::Object neue_sammlung(const py::Object& self, const py::Object& name) {
    py::Object klasse = py::module().get("Haendesammlung");
    py::Object zeitberechnung = self.get("zeitberechnung");  // the arguments in Python's order
    py::Object vorauslernen = self.get("vorauslernen");
    py::Object startzeit_tag = self.get("startzeit_tag");
    return klasse(py::kw("zeitberechnung", zeitberechnung), py::kw("vorauslernen", vorauslernen), py::kw("name", name),
                  py::kw("startzeit_tag", startzeit_tag));
}

// The stored metadata: the entry "metadata" of the stored state, else its
// attribute `metadata`, else nothing. Only a failed read falls back: a copy
// that fails passes to the caller, so that a collection is never registered
// with empty metadata in place of its stored ones.
py::Object gespeicherte_metadata(const py::Object& stand) {
    py::Object gelesen;
    if (py::attempt([&] { gelesen = stand["metadata"]; })) return deepcopy(gelesen);
    if (py::attempt([&] { gelesen = stand.get("metadata"); })) return deepcopy(gelesen);
    return py::dict();
}

// Hand numbers and texts without a hyphen become card identifiers name-key;
// keys that already hold a hyphen stay.
void modul_umschluesseln(const py::Object& modul, const py::Object& name) {
    for (const py::Object& key : modul.call("keys")) {
        if (key.is_text() && key.contains("-")) continue;
        py::Object bezeichner = name + "-" + (key.is_text() ? key : key.str());
        modul.setitem(bezeichner, modul[key]);
        modul.delitem(key);
    }
}

// The scheduling state of a card that has never been learned; every card gets
// lists of its own.
void lernstand_zuruecksetzen(const py::Object& karte) {
    karte.setitem("due", py::None);
    karte.setitem("faellig_erstes_mal", py::None);
    karte.setitem("reps", 0);
    karte.setitem("lapses", 0);
    karte.setitem("ease_factor", 130);
    karte.setitem("steps_index", 0);
    karte.setitem("interval", 0);
    karte.setitem("zuletzt_vergessen", py::None);
    karte.setitem("last_interval_no_lapse", py::list());
    karte.setitem("last_interval", py::list());
    karte.setitem("beantwortungszeiten", py::list());
    karte.setitem("karte_ist_neu", true);
    karte.setitem("letzte_antwort", py::None);
    karte.setitem("learnstatus", "learning");
}

// The cards to lay over the module's entries: the stored collection's cards,
// or, when the stored state has none (a plain dict), the module's entries
// with their learning state reset.
py::Object kartenquelle(const py::Object& stand, const py::Object& modul) {
    py::Object quelle;
    if (py::attempt([&] { quelle = deepcopy(stand.get("karten")); })) return quelle;
    quelle = deepcopy(modul);
    for (const py::Object& key : quelle) lernstand_zuruecksetzen(quelle[key]);
    return quelle;
}

// Diagnostics only: the collection checks its identifiers; its answer changes nothing.
void bezeichner_pruefen(const py::Object& sammlung, const py::Object& name) {
    static_cast<void>(sammlung.call("test_karten_enthaelt_falsche_bezeichner", name) == py::True);
}

void HaendesammlungContainer_add_haendesammlung(py::Object self, py::Object modul, py::Object name) {
    py::Module& m = py::module();
    auto [stand, erfolg] = py::unpack<2>(m.get("pd").call("get_haendesammlung", py::kw("name", name)));
    py::Object pfad = m.get("cf").call("get_modul_name", py::kw("name", name));

    // The stored cards, as an independent copy.
    py::Object metadata_einzelne_karten;
    if (stand.is_none()) {
        stand = neue_sammlung(self, name);
        stand.set("karten", stand.call("haendesammlung_karteikarten_info_neu_erstellen", py::kw("modul", modul),
                                       py::kw("name", name)));
        metadata_einzelne_karten = deepcopy(stand.get("karten"));
        erfolg = py::True;
    } else if (stand.is_dict()) {
        metadata_einzelne_karten = deepcopy(stand);
        // A stored plain dict may carry the collection's metadata under
        // "metadata": that entry is the metadata (read below), not a card.
        if (metadata_einzelne_karten.contains("metadata")) metadata_einzelne_karten.delitem("metadata");
    } else if (stand.isinstance(m.get("Haendesammlung"))) {
        metadata_einzelne_karten = deepcopy(stand.get("karten"));
    } else {
        if (debug_status()) py::print("kann dictionary nicht zuordnen");
        const std::string name_text = name.repr().as_string();
        py::raise_type_error("kann dictionary nicht zuordnen: gespeicherter Stand von " + name_text + " ist " +
                             stand.type().repr().as_string());
    }
    // A stored collection's cards may carry an entry "metadata", which is no card.
    for (const py::Object& key : metadata_einzelne_karten)
        if (ist_karte(key) && !metadata_einzelne_karten[key].contains("due") && debug_status())
            py::print("due fehlt, duerfte nicht passieren");

    py::Object metadata = gespeicherte_metadata(stand);

    // Only a stored state that came with a failed flag reads the older store.
    py::Object alte_daten;
    if (erfolg == py::False)
        alte_daten = self.call("add_shelve_file", py::kw("filename", pfad), py::kw("writeback", false),
                               py::kw("copy", true));
    OffenerStore alte_daten_schliessen(alte_daten);

    // The settings read left to right, as the keyword arguments of a call are.
    py::Object klasse = m.get("Haendesammlung");
    py::Object zeitberechnung = self.get("zeitberechnung");
    py::Object vorauslernen = self.get("vorauslernen");
    py::Object startzeit_tag = self.get("startzeit_tag");
    py::Object neu = klasse(py::kw("zeitberechnung", zeitberechnung), py::kw("vorauslernen", vorauslernen),
                            py::kw("name", name), py::kw("startzeit_tag", startzeit_tag), py::kw("metadata", metadata),
                            py::kw("karten", py::dict()));

    modul_umschluesseln(modul, name);

    py::Object quelle = kartenquelle(stand, modul);
    if (debug_status() && metadata_einzelne_karten.truthy())
        for (const py::Object& key : quelle)
            if (ist_karte(key) && metadata_einzelne_karten.contains(key) &&
                !metadata_einzelne_karten[key].contains("due"))
                py::print("due fehlt 2993, duerfte nicht passieren");

    // The module's entries, then the card source, then the stored cards: the
    // user's learning state wins.
    neu.set("karten", deepcopy(modul));
    bezeichner_pruefen(neu, name);
    neu.set("karten", self.call("update", neu.get("karten"), quelle));
    bezeichner_pruefen(neu, name);
    neu.set("karten", self.call("update", neu.get("karten"), metadata_einzelne_karten));
    bezeichner_pruefen(neu, name);

    neu.set("metadata", self.call("update", neu.get("metadata"), metadata));
    if (alte_daten.valid()) {
        // An older store that holds nothing usable for this collection is passed over.
        py::attempt([&] {
            py::Object bisher = neu.get("metadata");
            neu.set("metadata", self.call("update", bisher, alte_daten[name]));
        });
        alte_daten_schliessen.close();
    }
    neu.set("metadata", deepcopy(neu.get("metadata")));

    neu.call("set_permanent_fudge", py::kw("key", "permanent_fudge_neu"));
    neu.call("set_permanent_fudge", py::kw("key", "permanent_fudge_wdh"));
    self.call("add", neu);
}

// Gives the N cards of all collections the fudge numbers 1..N in a new random
// order: each collection takes its stretch of one permutation, in list order.
void HaendesammlungContainer_fudge_erneuern(py::Object self) {
    py::Object liste = self.get("liste_aller_sammlungen");
    py::Object gesamt = 0;
    for (const py::Object& sammlung : liste) {
        py::Object anzahl = sammlung.call("get_anzahl_karten");
        gesamt += anzahl;
        sammlung.get("metadata").setitem("anzahl_neue_karten_in_sammlung_vorhanden", anzahl);
    }
    py::Object rs = py::sample_of_range(py::module().get("random"), gesamt);  // random.sample(range(1, gesamt + 1), gesamt)
    py::Object position = 0;
    for (const py::Object& sammlung : liste) {
        sammlung.call("fudge_erneuern", py::kw("position", position), py::kw("rs", rs));
        position += sammlung.call("get_anzahl_karten");
    }
}

}  // namespace

void add_container_loading(py::Class& c) {
    c.method("add_haendesammlung", HaendesammlungContainer_add_haendesammlung, {"modul", "name"})
        .method("fudge_erneuern", HaendesammlungContainer_fudge_erneuern);
}

}  // namespace kx7::karteikarten
