// Version values as numbers: a false value counts as version 1.0.
#include "kx7/lade/lade.h"

namespace kx7::lade {

namespace {

// The function behind Lade.get_float as the module defined it. Held for the
// life of the process and never released, so nothing is freed after the
// interpreter has ended; only compared by identity.
const py::Object* eigenes_get_float = nullptr;

// Whether `self.get_float` is still the module's own method (not replaced on
// the instance, the class or a subclass): then it runs here directly, without
// a round trip through a Python call for each version.
bool get_float_ist_eigen(const py::Object& self) {
    return eigenes_get_float && self.get("get_float").get("im_func", py::None).is(*eigenes_get_float);
}

}  // namespace

void merke_eigenes_get_float(const py::Object& lade_klasse) {
    eigenes_get_float = new py::Object(lade_klasse.get("get_float").get("im_func"));
}

py::Object Lade_get_float(py::Object, py::Object zahl) {
    if (!zahl.truthy()) return py::Object(1.0);
    return py::builtin("float")(zahl);  // a float comes back as itself
}

py::Object Lade_vergleiche_versionen(py::Object self, py::Object version1, py::Object version2) {
    py::Object a, b;
    if (get_float_ist_eigen(self)) {
        a = Lade_get_float(self, version1);
        b = Lade_get_float(self, version2);
    } else {
        a = self.call("get_float", py::kw("zahl", version1));
        b = self.call("get_float", py::kw("zahl", version2));
    }
    return b > a ? b : a;
}

}  // namespace kx7::lade
