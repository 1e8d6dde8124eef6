// Heap_umwandler (members still to come).
#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

void define_Heap_umwandler(py::Module& m) { m.new_class("Heap_umwandler"); }

}  // namespace kx7::karteikarten
