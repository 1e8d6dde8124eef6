// A global of the running module, read as a Python function of that module
// reads one.
#pragma once

#include "py/module.h"

namespace py {

// The module's own global of that name, else the built-in, looked up now, so
// that the main program and tests can replace it (NameError when neither has it).
inline Object global(const char* name) { return module().get(name); }
inline Object global(const Name& name) { return module().get(name); }

}  // namespace py
