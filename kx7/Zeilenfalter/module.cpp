// Module body of kx7.Zeilenfalter.
#include "py/module.h"

KX7_MODULE(Zeilenfalter, nullptr) {}
