// Version values as numbers: a false value counts as version 1.0.
#include "kx7/lade/lade.h"

namespace kx7::lade {

py::Object Lade_get_float(py::Object, py::Object zahl) {
    if (!zahl.truthy()) return py::Object(1.0);
    return py::builtin("float")(zahl);  // a float comes back as itself
}

py::Object Lade_vergleiche_versionen(py::Object self, py::Object version1, py::Object version2) {
    py::Object a = self.call("get_float", py::kw("zahl", version1));
    py::Object b = self.call("get_float", py::kw("zahl", version2));
    return b > a ? b : a;
}

}  // namespace kx7::lade
