// Module body of kx7.reizpult.
#include "py/module.h"

KX7_MODULE(reizpult, nullptr) {}
