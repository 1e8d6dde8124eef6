// Version values as numbers: a false value counts as version 1.0.
#include <charconv>
#include <cstring>

#include "kx7/lade/lade.h"
#include "py/own_call.h"
#include "py/types.h"

namespace kx7::lade {

namespace {

// The number a version text such as "2.10" stands for, read here without
// float(): only plain decimal texts (digits, at most one point, at least one
// digit, short enough to be read exactly as float() reads them); any other
// text gives false and goes to float().
bool dezimaltext_lesen(const std::string& text, double& zahl) {
    if (text.empty() || text.size() > 15) return false;
    bool punkt = false, ziffer = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ziffer = true;
        } else if (c == '.' && !punkt) {
            punkt = true;
        } else {
            return false;
        }
    }
    if (!ziffer) return false;
    const char* ende = text.data() + text.size();
    auto [rest, fehler] = std::from_chars(text.data(), ende, zahl, std::chars_format::fixed);
    return fehler == std::errc() && rest == ende;
}

}  // namespace


py::Object Lade_get_float(py::Object, py::Object zahl) {
    if (!zahl.truthy()) return py::Object(1.0);
    if (py::is_exact_str(zahl)) {
        double wert;
        if (dezimaltext_lesen(zahl.as_string(), wert)) return py::Object(wert);
    }
    // float() gives a float back as itself and an int as the nearest double.
    if (py::is_exact_float(zahl)) return zahl;
    if (py::is_exact_int(zahl)) return py::Object(static_cast<double>(zahl.as_long()));
    return py::builtin("float")(zahl);
}

namespace {
const py::Name kGetFloat("get_float");
}  // namespace

// Both versions go through self.get_float(zahl=...), in this order.
py::Object Lade_vergleiche_versionen(py::Object self, py::Object version1, py::Object version2) {
    py::Object a = py::call_own(self, kGetFloat, Lade_get_float, py::kw("zahl", version1));
    py::Object b = py::call_own(self, kGetFloat, Lade_get_float, py::kw("zahl", version2));
    return b > a ? b : a;
}

}  // namespace kx7::lade
