// Hand (members still to come).
#include "kx7/blattkunde/classes.h"

namespace kx7::blattkunde {

void define_Hand(py::Module& m) { m.new_classic_class("Hand"); }

}  // namespace kx7::blattkunde
