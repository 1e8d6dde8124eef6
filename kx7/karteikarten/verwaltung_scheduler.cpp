// Karteikartenverwaltung: scheduler (members still to come).
#include "kx7/karteikarten/verwaltung.h"

namespace kx7::karteikarten {

void add_verwaltung_scheduler(py::Class&) {}

}  // namespace kx7::karteikarten
