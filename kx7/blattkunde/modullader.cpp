// ModulLader (members still to come).
#include "kx7/blattkunde/classes.h"

namespace kx7::blattkunde {

void define_ModulLader(py::Module& m) { m.new_classic_class("ModulLader"); }

}  // namespace kx7::blattkunde
