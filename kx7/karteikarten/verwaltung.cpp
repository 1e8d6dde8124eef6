// Karteikartenverwaltung (members still to come).
#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

void define_Karteikartenverwaltung(py::Module& m) { m.new_class("Karteikartenverwaltung"); }

}  // namespace kx7::karteikarten
