// Statistik_erfolgreich_prozent_berechnen (members still to come).
#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

void define_Statistik_erfolgreich_prozent_berechnen(py::Module& m) { m.new_class("Statistik_erfolgreich_prozent_berechnen"); }

}  // namespace kx7::karteikarten
