// Module body of kx7.lernpult.
#include "py/module.h"

KX7_MODULE(lernpult, nullptr) {}
