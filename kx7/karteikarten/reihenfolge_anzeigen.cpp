// Reihenfolge_anzeigen: a holder for a display order, one fresh dict per object.
#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

namespace {
void Reihenfolge_anzeigen_init(py::Object self) { self.set("reihenfolge", py::dict()); }
}  // namespace

void define_Reihenfolge_anzeigen(py::Module& m) {
    m.new_class("Reihenfolge_anzeigen").method("__init__", Reihenfolge_anzeigen_init);
}

}  // namespace kx7::karteikarten
