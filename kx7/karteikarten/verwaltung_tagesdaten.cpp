// Karteikartenverwaltung: tagesdaten (members still to come).
#include "kx7/karteikarten/verwaltung.h"

namespace kx7::karteikarten {

void add_verwaltung_tagesdaten(py::Class&) {}

}  // namespace kx7::karteikarten
