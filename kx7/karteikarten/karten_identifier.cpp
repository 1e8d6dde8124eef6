// Karten_Identifier (members still to come).
#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

void define_Karten_Identifier(py::Module& m) { m.new_class("Karten_Identifier"); }

}  // namespace kx7::karteikarten
