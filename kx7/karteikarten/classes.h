// The classes of kx7.karteikarten, each defined in a file of its own and
// created by the module body in this order.
#pragma once

#include "py/module.h"

namespace kx7::karteikarten {

void define_Heap_umwandler(py::Module& m);
void define_Karten_Identifier(py::Module& m);
void define_Statistik_erfolgreich_prozent_berechnen(py::Module& m);
void define_Kartenhalter(py::Module& m);
void define_Karteikarte(py::Module& m);
void define_Reihenfolge_anzeigen(py::Module& m);
void define_HaendesammlungVerteilungAnalyzer(py::Module& m);
void define_HaendesammlungContainer(py::Module& m);
void define_Karteikartenverwaltung(py::Module& m);

// Whether the module's diagnostic switch `debug_status` equals True, read now.
inline bool debug_status() { return py::module().get("debug_status") == py::True; }

// The key "metadata" of a card dict holds no card; every walk over `karten` skips it.
inline bool ist_karte(const py::Object& bezeichner) { return !(bezeichner == "metadata"); }

// The number of cards of a card dict, "metadata" not counted.
inline long anzahl_karten(const py::Object& karten) {
    long n = static_cast<long>(karten.len());
    if (karten.is_dict() && karten.contains("metadata")) --n;
    return n;
}

}  // namespace kx7::karteikarten
