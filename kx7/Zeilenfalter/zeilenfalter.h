// The text-list wrapper `Zeilenfalter` of kx7.Zeilenfalter.
#pragma once

#include "py/module.h"

namespace kx7::zeilenfalter {

void define_Zeilenfalter(py::Module& m);

}  // namespace kx7::zeilenfalter
