// Karteikartenverwaltung: test scenarios that rewrite every card into a fixed state.
#include "kx7/karteikarten/verwaltung_intern.h"

namespace kx7::karteikarten {

void add_verwaltung_szenarien(py::Class&) {}

}  // namespace kx7::karteikarten
