// Module body of kx7.tagesrat.
#include "py/module.h"

KX7_MODULE(tagesrat, nullptr) {}
