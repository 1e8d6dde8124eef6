// Karteikarte (members still to come).
#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

void define_Karteikarte(py::Module& m) { m.new_class("Karteikarte"); }

}  // namespace kx7::karteikarten
