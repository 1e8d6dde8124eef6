// Kartenhalter (members still to come).
#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

void define_Kartenhalter(py::Module& m) { m.new_class("Kartenhalter", " haelt Karteikarten mit ihrem jeweiligen Namen, hier Bezeichner genannt "); }

}  // namespace kx7::karteikarten
