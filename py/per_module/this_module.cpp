// The part of the layer that each extension module has a copy of: its own
// module slot (py::module()) and the name new functions take as __module__.
// Built into every module's .so with hidden visibility, beside the shared
// libkx7py.so, which keeps no module of its own.
#include "py/module.h"

namespace py {

namespace detail {
ModuleSlot& this_module() {
    static ModuleSlot* slot = new ModuleSlot();  // never released: see py::module()
    return *slot;
}
}  // namespace detail

std::string current_module_name() { return detail::module_name_of(detail::this_module()); }

}  // namespace py
