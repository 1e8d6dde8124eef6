// Helpers shared by the files that choose the next card and that schedule
// an answer, and the installers of their groups of members.
#pragma once

#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

// Members of card selection, by concern.
void add_auswahl_quoten(py::Class& cls);     // daily limits, the split of five, the pick from a list
void add_auswahl_sammlung(py::Class& cls);   // the pick inside one collection
void add_auswahl_suche(py::Class& cls);      // lowest-fudge searches, the global due pick
// Members of the answer scheduler, by concern.
void add_scheduler_hilfen(py::Class& cls);   // day counters, lateness, requeue, minutes
void add_scheduler_anzeige(py::Class& cls);  // button labels, presses until mature, learning ahead

// The identifiers in ascending order of their cards' permanent review fudge
// number in `karten` (equal keys keep their order), cut to [:anzahl].
py::Object nach_permanentem_wiederholungsfudge(const py::Object& bezeichner, const py::Object& karten,
                                               const py::Object& anzahl);
// Whether the ten-pass guard stops a pick: continuous learning off (equal to
// False) and more than nine passes counted.
bool zehn_durchlaeufe_stoppen(const py::Object& self);

// Python's min(a, b) and max(a, b): the first wins unless the second is
// strictly lower (higher).
inline py::Object py_min(const py::Object& a, const py::Object& b) { return b < a ? b : a; }
inline py::Object py_max(const py::Object& a, const py::Object& b) { return b > a ? b : a; }

// A count from the per-day metadata: false values (none, 0, empty) count as 0.
inline py::Object zahl_oder_0(const py::Object& wert) { return wert.truthy() ? wert : py::Object(0); }

// The collection at position `index` of the container's list.
inline py::Object sammlung_an(const py::Object& self, const py::Object& index) {
    return self.get("hc").get("liste_aller_sammlungen")[index];
}

// The position of the current collection (the manager's `sammlungsort_name`)
// as the container's get_index_from_name gives it; -1 when none bears it.
inline py::Object aktuelle_position(const py::Object& self) {
    return self.get("hc").call("get_index_from_name", py::kw("name", self.get("sammlungsort_name")));
}

// The current collection of an operation that books into it. When no
// registered collection bears the name, nothing may be booked into another
// one: AssertionError before anything changes.
inline py::Object buchungs_sammlung(const py::Object& self) {
    py::Object index = aktuelle_position(self);
    if (index == py::Object(-1)) py::raise(PyExc_AssertionError);
    return sammlung_an(self, index);
}

// Seconds since the epoch of a local date and time.
inline py::Object sekunden_von(const py::Object& datum) {
    py::Object sekunden = py::module().get("time").call("mktime", datum.call("timetuple"));
    return sekunden + py::Object(datum.get("microsecond").as_double() / 1e6);
}

}  // namespace kx7::karteikarten
