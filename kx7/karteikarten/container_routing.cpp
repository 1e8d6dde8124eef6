// HaendesammlungContainer members (still to come).
#include "kx7/karteikarten/container.h"

namespace kx7::karteikarten {

void add_container_routing(py::Class&) {}

}  // namespace kx7::karteikarten
