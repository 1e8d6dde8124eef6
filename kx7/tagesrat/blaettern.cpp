// Browsing the tips: one step forwards or backwards, wrapping around between
// the smallest and the highest tip number.
#include "kx7/tagesrat/tipps.h"

namespace kx7::tagesrat {

namespace {

// Looks the bound up afresh at each call, so a changed `tipps` counts at once; an empty or missing
// collection gives None, since Python's own max and min raise ValueError on an empty one.
py::Object grenze(const py::Object& self, const char* funktion) {
    py::Object tipps = self.get("tipps");
    if (!tipps.truthy()) return py::None;
    return py::builtin(funktion)(tipps);
}

}  // namespace

py::Object Tipps_get_hoechsten_tipp(py::Object self) { return grenze(self, "max"); }

py::Object Tipps_get_kleinsten_tipp(py::Object self) { return grenze(self, "min"); }

void Tipps_tipp_weiter(py::Object self) {
    py::Object maximum = self.call("get_hoechsten_tipp");
    py::Object minimum = self.call("get_kleinsten_tipp");
    py::Object nr = self.get("tippnr");
    nr += py::Object(1);
    self.set("tippnr", nr);
    // Only the upper bound is tested: with tips 1 to 9, 9 becomes 10 and wraps to 1, while a gap
    // in the numbering is not skipped.
    if (self.get("tippnr") > maximum) self.set("tippnr", minimum);
}

void Tipps_tipp_zurueck(py::Object self) {
    py::Object maximum = self.call("get_hoechsten_tipp");
    py::Object minimum = self.call("get_kleinsten_tipp");
    py::Object nr = self.get("tippnr");
    nr -= py::Object(1);
    self.set("tippnr", nr);
    // The mirror case: from 1 the step gives 0, below the minimum, so 9 follows.
    if (self.get("tippnr") < minimum) self.set("tippnr", maximum);
}

void Tipps_naechsten_tipp_anzeigen(py::Object self, py::Object weiter) {
    // Anything not equal to True, None included, steps backwards.
    if (weiter == py::True)
        self.call("tipp_weiter");
    else
        self.call("tipp_zurueck");
    // Must follow the step, because make_new_tipp reads the tip number from `tippnr`.
    py::Object text = self.call("make_new_tipp");
    self.call("tipp_graphisch_anzeigen", py::kw("text", text));
}

}  // namespace kx7::tagesrat
