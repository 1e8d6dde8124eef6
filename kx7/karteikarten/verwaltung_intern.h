// Helpers shared by the files of Karteikartenverwaltung.
#pragma once

#include "py/guard.h"
#include "py/module.h"
#include "py/wall_clock.h"

namespace kx7::karteikarten {

// The test scenarios (verwaltung_szenarien.cpp), installed with the configuration.
void add_verwaltung_szenarien(py::Class& cls);
// Card events, new cards made due, registration, forgotten-cards mode
// (verwaltung_tagesdaten_ereignisse.cpp), installed with the per-day values.
void add_verwaltung_tagesereignisse(py::Class& cls);
// The history store: access, readers, the writer and the totals
// (verwaltung_historie*.cpp), installed with the per-day values.
void add_verwaltung_historie(py::Class& cls);

// The history store opened for reading through the manager's
// add_shelve_file (no backup copy); the empty dict when nothing opens.
py::Object verlauf_lesen(const py::Object& self);
// The record under `key` of the history store `store` that verlauf_lesen
// opened: a record that does not read (torn by another writer) is its
// backup's when the backup holds it whole; otherwise the error passes.
py::Object verlauf_satz(const py::Object& self, const py::Object& store, const py::Object& key);
// The key of a collection's record in the history store: its name, a unicode
// name as UTF-8 (shelve keys are byte strings).
py::Object store_schluessel(const py::Object& name);
// Books one value into a collection's history record `satz` in memory, as
// add_to_shelve books it under the day text `tag` for its `key` (year,
// month, day, value) and `name`; a record of another shape raises Python's
// error.
void satz_buchen(const py::Object& satz, const py::Object& tag, const py::Object& key, const py::Object& name);
// Whether self.add_to_shelve and the store path it asks for are the class's own.
bool eigener_verlaufsschreiber(const py::Object& self);
// The history record of `sammlungsname` as add_to_shelve will find it when
// it books next: the record read (a copy), the empty dict when the store
// holds none; an empty handle where add_to_shelve books nothing (a store
// that cannot be written, a record that does not read) or refuses the name
// itself (one that is no text).
py::Object satz_vor_der_buchung(const py::Object& self, const py::Object& sammlungsname);

// Whether self.<name> finds the class's own method (py::is_own), for the
// answer path's checks that hold only for the class's own bookings.
bool eigenes_set_reps(const py::Object& self);
bool eigenes_get_metadaten(const py::Object& self);
bool eigenes_set_metadaten(const py::Object& self);
// self.get_seconds_since_epoch(), directly while it is the class's own.
py::Object sekunden_seit_epoche(const py::Object& self);

// The manager's own methods that its other methods call by name, directly
// while nothing replaced them (py::call_own).
py::Object Karteikartenverwaltung_get_now(py::Object self);
void Karteikartenverwaltung_add_cardid_to_schon_gelernt(py::Object self, py::Object card, py::Object key,
                                                        py::Object name);
void Karteikartenverwaltung_remove_from_again_in_queue(py::Object self, py::Object card);
void Karteikartenverwaltung_set_reps(py::Object self, py::Object reizung);
py::Object Karteikartenverwaltung_get_metadaten(py::Object self, py::Object key);
void Karteikartenverwaltung_set_metadaten(py::Object self, py::Object wert, py::Object key);

// The main program's objects the manager talks to, looked up when called.
inline py::Object cf() {
    static const py::Name name("cf");  // interned at its first use
    return py::module().get(name);
}
inline py::Object pd() { return py::module().get("pd"); }

// The history store's key of a day's value: (jetzt.year, jetzt.month,
// jetzt.day, wert), an exact datetime's fields read directly.
inline py::Object tag_und_wert(const py::Object& jetzt, const py::Object& wert) {
    if (py::is_exact_datetime(jetzt)) {
        const py::WallClock t = py::wall_clock(jetzt);
        return py::tuple({t.year, t.month, t.day, wert});
    }
    static const py::Name year("year"), month("month"), day("day");  // interned at their first use
    return py::tuple({jetzt.get(year), jetzt.get(month), jetzt.get(day), wert});
}

// The day text "Y-M-D" without leading zeros of a date-like value (anything
// with `year`, `month` and `day`): the key of a day in the per-day records.
inline py::Object tagestext(const py::Object& datum) {
    py::Object jahr = datum.get("year").str(), monat = datum.get("month").str();
    return jahr + "-" + monat + "-" + datum.get("day").str();
}

// The day text of the current learning day, judged by the manager's own start hour.
inline py::Object lerntag_text(const py::Object& self) {
    return cf().call("get_datum_string_startzeit", py::kw("startzeit", self.get("startzeit_tag")));
}

}  // namespace kx7::karteikarten
