// Module body of kx7.lade.
#include "py/module.h"

KX7_MODULE(lade, nullptr) {}
