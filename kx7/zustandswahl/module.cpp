// Module body of kx7.zustandswahl.
#include "py/module.h"

KX7_MODULE(zustandswahl, nullptr) {}
