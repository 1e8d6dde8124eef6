// Version values as numbers: a false value counts as version 1.0.
#include "kx7/lade/lade.h"

namespace kx7::lade {

namespace {

// Whether `self.get_float` is still this module's own method (not replaced on
// the instance, the class or a subclass): then it runs here directly, without
// a round trip through a Python call for each version.
bool eigenes_get_float(const py::Object& self) {
    py::Object funktion = self.get("get_float").get("im_func", py::None);
    return funktion.get("__module__", py::None) == py::Object(py::module().name()) &&
           funktion.get("__name__", py::None) == py::Object("get_float");
}

}  // namespace

py::Object Lade_get_float(py::Object, py::Object zahl) {
    if (!zahl.truthy()) return py::Object(1.0);
    return py::builtin("float")(zahl);  // a float comes back as itself
}

py::Object Lade_vergleiche_versionen(py::Object self, py::Object version1, py::Object version2) {
    py::Object a, b;
    if (eigenes_get_float(self)) {
        a = Lade_get_float(self, version1);
        b = Lade_get_float(self, version2);
    } else {
        a = self.call("get_float", py::kw("zahl", version1));
        b = self.call("get_float", py::kw("zahl", version2));
    }
    return b > a ? b : a;
}

}  // namespace kx7::lade
