// Module body of kx7.hinweisblase.
#include "py/module.h"

KX7_MODULE(hinweisblase, nullptr) {}
