// The classes of kx7.blattkunde, each defined in files of its own and created
// by the module body in this order.
#pragma once

#include "py/module.h"

namespace kx7::blattkunde {

void define_handinfogetter(py::Module& m);
void define_Hand(py::Module& m);
void define_ModulLader(py::Module& m);

}  // namespace kx7::blattkunde
