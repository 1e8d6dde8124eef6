// Karteikartenverwaltung: the history store lzv_alle.dat in the settings
// directory, a shelve that maps a collection's name to its history record:
//
//   "reps", "reps_kk", ...   [(day text, running total), ...] one entry per day
//   "heute_falsch_anzahl"    the same, only the last two entries kept
//   "zeitdauer_heute"        [(day text, kk, reizung, alleinspiel, gegenspiel), ...]
//                            running totals of seconds, one entry per day
//   a day text "2021-9-22"   {name: [distinct values booked that day]}
//
// A day's figure of a running total is its entry less the entry before it.
// Readers open the store once per call and close it before they return.
#include "kx7/common/paths.h"
#include "kx7/karteikarten/shelves.h"
#include "kx7/karteikarten/verwaltung_intern.h"
#include "py/own_method.h"
#include "py/pickle.h"
#include "py/types.h"

namespace kx7::karteikarten {

void add_verwaltung_historie_summen(py::Class& cls);  // verwaltung_historie_summen.cpp

namespace {

constexpr const char* kVerlauf = "lzv_alle.dat";
const py::Name kAddToShelve("add_to_shelve"), kGetShelveMainDirectory("get_shelve_main_directory");

py::Object Karteikartenverwaltung_get_shelve_main_directory(py::Object, py::Object zusatz) {
    return shelve_main_directory(zusatz);
}

py::Object Karteikartenverwaltung_add_shelve_file(py::Object, py::Object filename, py::Object writeback,
                                                  py::Object copy) {
    return add_shelve_file(filename, writeback, copy);
}

py::Object Karteikartenverwaltung_get_data_from_shelve(py::Object self, py::Object key) {
    py::Object store = verlauf_lesen(self);
    OffenerStore offen(store);
    py::Object schluessel = store_schluessel(key);
    if (!store.truthy() || !store.contains(schluessel)) return py::None;
    return verlauf_satz(self, store, schluessel);
}

py::Object Karteikartenverwaltung_get_value_from_shelve_heute(py::Object self, py::Object) {
    OffenerStore offen(verlauf_lesen(self));
    return py::None;
}

// The stored collections, without the forgotten-cards collections.
py::Object Karteikartenverwaltung_get_liste_alle_from_alte_daten(py::Object self) {
    py::Object store = verlauf_lesen(self);
    OffenerStore offen(store);
    py::Object namen = py::list();
    for (const py::Object& name : store)
        if (!name.call("endswith", "_vergessen").truthy()) namen.append(name);
    return namen;
}

// The distinct days with booked repetitions, over all stored collections.
// A record that does not read (a damaged store) counts as absent; one that
// reads but has another shape fails as Python's reading of it fails.
long Karteikartenverwaltung_anzahl_lerntage_gesamt(py::Object self) {
    py::Object store = verlauf_lesen(self);
    OffenerStore offen(store);
    py::Object tage = py::list();
    if (!store.truthy()) return 0;
    for (const py::Object& name : store) {
        py::Object satz;
        if (!py::attempt([&] { satz = verlauf_satz(self, store, name); })) continue;
        if (!satz.truthy() || !satz.contains("reps")) continue;
        for (const py::Object& eintrag : satz["reps"]) tage.append(eintrag[0]);
    }
    return static_cast<long>(py::builtin("set")(tage).len());
}

void Karteikartenverwaltung_erstelle_cashing(py::Object, py::Object, py::Object) {}

// ---- the writer -------------------------------------------------------------

// container[key], after putting `leer` there when reading it fails for any
// reason: how the writer makes sure that a record holds its series or day
// record. A container that refuses the assignment (a record that is a list)
// raises Python's error.
py::Object eintrag_sichern(const py::Object& behaelter, const py::Object& key, const py::Object& leer) {
    py::Object wert;
    if (py::attempt([&] { wert = behaelter[key]; })) return wert;
    behaelter.setitem(key, leer);
    return behaelter[key];
}

// Running-total series: the first entry carries the value, every later
// booking adds one to the last total, within its day or as the next day's entry.
void zaehler_buchen(const py::Object& serie, const py::Object& tag, const py::Object& key) {
    if (!serie.truthy()) {
        serie.append(py::tuple({tag, key[3]}));
        return;
    }
    py::Object letzter = serie[-1];
    py::Object eintrag = py::tuple({tag, letzter[1] + py::Object(1)});
    if (letzter[0] == tag)
        serie.setitem(-1, eintrag);
    else
        serie.append(eintrag);
}

// Learning-time series: the day's four totals so far, added to the entry of
// the day before; a later booking of the same day recomputes its entry.
void zeitdauer_buchen(const py::Object& serie, const py::Object& tag, const py::Object& werte) {
    py::Object basis;
    bool gleicher_tag = false;
    if (!serie.truthy()) {
        serie.append(py::tuple({tag, werte[0], werte[1], werte[2], werte[3]}));
        return;
    } else {
        py::Object letzter = serie[-1];
        gleicher_tag = letzter[0] == tag;
        if (!gleicher_tag)
            basis = letzter;
        else if (serie.len() >= 2)
            basis = serie[-2];
        else
            basis = py::tuple({tag, 0, 0, 0, 0});
    }
    // Each sum reads its left operand first, as Python's expression does.
    auto summe = [&](long i) {
        py::Object links = basis[i + 1];
        return links + werte[i];
    };
    py::Object eintrag = py::tuple({tag, summe(0), summe(1), summe(2), summe(3)});
    if (gleicher_tag)
        serie.setitem(-1, eintrag);
    else
        serie.append(eintrag);
}

// Day record: the values booked under `name` on the day, each once, in the
// order first booked.
void tageswerte_buchen(const py::Object& satz, const py::Object& tag, const py::Object& name,
                       const py::Object& wert) {
    py::Object tagessatz = eintrag_sichern(satz, tag, py::dict());
    py::Object liste = eintrag_sichern(tagessatz, name, py::list());
    if (wert.truthy())
        for (const py::Object& w : wert) liste.append(w);
    py::Object gesehen = py::set();
    py::Object einmal = py::list();
    for (const py::Object& w : liste) {
        if (gesehen.contains(w)) continue;
        gesehen.call("add", w);
        einmal.append(w);
    }
    tagessatz.setitem(name, einmal);
}

template <class... Teile>
void warnen(const char* satz, const Teile&... teile) {
    py::module().import_module("logging").call("getLogger", "kx7.karteikarten").call("warning", satz, teile...);
}

// Why a booking cannot reach the store, in one sentence: the store's path,
// the value's name and the collection's fill it in.
const char* stoerung_text(Schreibspeicher::Stoerung stoerung) {
    switch (stoerung) {
        case Schreibspeicher::Stoerung::Besetzt:
            return "Verlaufsspeicher %s wird gerade von einem anderen Programm geschrieben und ist nach einigen "
                   "Sekunden noch nicht frei; %s für %s wird nicht gespeichert.";
        case Schreibspeicher::Stoerung::NichtBeschreibbar:
            return "Verlaufsspeicher %s ist schreibgeschützt; %s für %s wird nicht gespeichert, und seine Dateien "
                   "bleiben, wie sie sind.";
        default:
            return "Verlaufsspeicher %s ist beschädigt und unbrauchbar, und seine Sicherung kann ihn nicht "
                   "ersetzen; %s für %s wird nicht gespeichert.";
    }
}

// Books one value: only the collection's record is read and written, so a
// write costs the same whatever the size of the history.
void Karteikartenverwaltung_add_to_shelve(py::Object self, py::Object sammlungsname, py::Object key,
                                          py::Object name) {
    if (!sammlungsname.is_text())
        py::raise_type_error("Verlaufseintrag ohne Sammlungsnamen: " + sammlungsname.repr().as_string());
    py::Object pfad = self.call("get_shelve_main_directory", py::kw("zusatz", kVerlauf));
    Schreibspeicher store(pfad);
    if (!store.usable()) {
        // The store cannot be written: it and its backup stay as they are,
        // the answer goes on, and the warning comes once for as long as the
        // cause lasts.
        const char* satz = stoerung_text(store.stoerung());
        if (erstmals_gemeldet(store.datei(), satz)) warnen(satz, py::Object(store.datei()), name, sammlungsname);
        return;
    }
    py::Object jahr = key[0].str();
    py::Object monat = key[1].str();
    py::Object tag_im_monat = key[2].str();
    py::Object tag = jahr + "-" + monat + "-" + tag_im_monat;
    std::string schluessel = store_schluessel(sammlungsname).as_string();
    py::Object satz = py::dict();
    if (store.contains(schluessel)) {
        satz = store.lesen(schluessel);
        if (!satz.valid()) {
            // A record that does not read, here or in the backup, is left as it is.
            warnen("Verlaufsspeicher %s: der Eintrag von %s ist unlesbar; %s wird nicht gespeichert.",
                   py::Object(store.datei()), sammlungsname, name);
            return;
        }
    }

    // The booking is made on the record read, and only a whole booking is
    // written: a record of another shape fails as Python's booking fails,
    // and the store keeps it as it was.
    satz_buchen(satz, tag, key, name);
    if (!store.schreiben(schluessel, satz))
        // A full disk or a file size limit: the store reads as before.
        warnen("Verlaufsspeicher %s kann nicht geschrieben werden (%s); %s für %s wird nicht gespeichert.",
               py::Object(store.datei()), py::Object(store.fehler()), name, sammlungsname);
}

}  // namespace

bool eigener_verlaufsschreiber(const py::Object& self) {
    return py::is_own(self, kAddToShelve, Karteikartenverwaltung_add_to_shelve) &&
           py::is_own(self, kGetShelveMainDirectory, Karteikartenverwaltung_get_shelve_main_directory);
}

py::Object satz_vor_der_buchung(const py::Object& self, const py::Object& sammlungsname) {
    if (!sammlungsname.is_text()) return py::Object();
    Schreibspeicher store(self.call(kGetShelveMainDirectory, py::kw("zusatz", kVerlauf)));
    if (!store.usable()) return py::Object();
    std::string schluessel = store_schluessel(sammlungsname).as_string();
    if (!store.contains(schluessel)) return py::dict();
    return store.lesen(schluessel);
}

py::Object verlauf_lesen(const py::Object& self) {
    return self.call("add_shelve_file",
                     py::kw("filename", self.call("get_shelve_main_directory", py::kw("zusatz", kVerlauf))),
                     py::kw("writeback", false), py::kw("copy", false));
}

py::Object verlauf_satz(const py::Object& self, const py::Object& store, const py::Object& key) {
    try {
        py::Object satz = py::shelf_getitem(store, key);
        return satz;
    } catch (py::Error& fehler) {
        if (!py::is_ordinary(fehler)) throw;
        py::Object gesichert =
            aus_sicherung(self.call("get_shelve_main_directory", py::kw("zusatz", kVerlauf)), key.as_string());
        if (!gesichert.valid()) throw;
        return gesichert;
    }
}

py::Object store_schluessel(const py::Object& name) {
    if (py::is_unicode(name)) return name.call("encode", "utf-8");
    return name;
}

void satz_buchen(const py::Object& satz, const py::Object& tag, const py::Object& key, const py::Object& name) {
    // A record of another shape (a list, a series entry too short, a total
    // that is a text) fails here with Python's error.
    bool zaehler = name.call("startswith", "reps").truthy();
    bool falsch = name == "heute_falsch_anzahl";
    bool zeit = name == "zeitdauer_heute";
    if (zaehler || falsch || zeit) {
        py::Object serie = eintrag_sichern(satz, name, py::list());
        if (zaehler || falsch)
            zaehler_buchen(serie, tag, key);
        else
            zeitdauer_buchen(serie, tag, key[3]);
        if (falsch && serie.len() > 2) satz.setitem(name, serie[py::builtin("slice")(-2, py::None)]);
    } else {
        tageswerte_buchen(satz, tag, name, key[3]);
    }
}

void add_verwaltung_historie(py::Class& cls) {
    using py::opt;
    cls.method("get_shelve_main_directory", Karteikartenverwaltung_get_shelve_main_directory, {"zusatz"})
        .method("add_shelve_file", Karteikartenverwaltung_add_shelve_file,
                {"filename", opt("writeback", false), opt("copy", false)})
        .method("get_data_from_shelve", Karteikartenverwaltung_get_data_from_shelve, {"key"})
        .method("get_value_from_shelve_heute", Karteikartenverwaltung_get_value_from_shelve_heute, {"key"})
        .method("get_liste_alle_from_alte_daten", Karteikartenverwaltung_get_liste_alle_from_alte_daten)
        .method("anzahl_lerntage_gesamt", Karteikartenverwaltung_anzahl_lerntage_gesamt)
        .method("erstelle_cashing", Karteikartenverwaltung_erstelle_cashing, {"key", "data"})
        .method("add_to_shelve", Karteikartenverwaltung_add_to_shelve, {"sammlungsname", "key", "name"});
    add_verwaltung_historie_summen(cls);
}

}  // namespace kx7::karteikarten
