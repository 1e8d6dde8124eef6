// Karteikartenverwaltung: auswahl (members still to come).
#include "kx7/karteikarten/verwaltung.h"

namespace kx7::karteikarten {

void add_verwaltung_auswahl(py::Class&) {}

}  // namespace kx7::karteikarten
