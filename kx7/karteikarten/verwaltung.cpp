// Karteikartenverwaltung: the class, assembled from its groups of members.
#include "kx7/karteikarten/classes.h"
#include "kx7/karteikarten/verwaltung.h"

namespace kx7::karteikarten {

void define_Karteikartenverwaltung(py::Module& m) {
    py::Class cls = m.new_class("Karteikartenverwaltung");
    add_verwaltung_konfiguration(cls);
    add_verwaltung_tagesdaten(cls);
    add_verwaltung_auswahl(cls);
    add_verwaltung_scheduler(cls);
}

}  // namespace kx7::karteikarten
