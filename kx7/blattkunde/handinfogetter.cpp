// handinfogetter (members still to come).
#include "kx7/blattkunde/classes.h"

namespace kx7::blattkunde {

void define_handinfogetter(py::Module& m) { m.new_classic_class("handinfogetter"); }

}  // namespace kx7::blattkunde
