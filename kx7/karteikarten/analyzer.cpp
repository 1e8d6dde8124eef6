// HaendesammlungVerteilungAnalyzer (members still to come).
#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

void define_HaendesammlungVerteilungAnalyzer(py::Module& m) { m.new_class("HaendesammlungVerteilungAnalyzer"); }

}  // namespace kx7::karteikarten
