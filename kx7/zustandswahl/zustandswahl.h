// The display-state selection: classes of kx7.zustandswahl.
#pragma once

#include "py/module.h"

namespace kx7::zustandswahl {

// The decision, the factory interface, its three empty variants and the
// factory for normal mode with a started hypothetical line, in this order.
void define_classes(py::Module& m);

}  // namespace kx7::zustandswahl
