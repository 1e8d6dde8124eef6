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

}  // namespace kx7::karteikarten
