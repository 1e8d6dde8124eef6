// Where the tooltip window finally stands: at its placement rule's screen
// position, unless that would put it under the pointer. A window under the
// pointer takes the widget's <Leave> (so it closes and opens again without
// end) and the clicks meant for the widget; such a window goes just below
// its widget instead, or above it when the screen has no room below.
#include <algorithm>

#include "kx7/hinweisblase/hinweisblase.h"

namespace kx7::hinweisblase {

namespace {

long zahl(const py::Object& widget, const char* abfrage) { return widget.call(abfrage).as_long(); }

// Whether `punkt` lies in [anfang, anfang + laenge): the distance is taken
// unsigned, so a position near the ends of `long` cannot overflow.
bool innerhalb(long punkt, long anfang, long laenge) {
    return punkt >= anfang &&
           static_cast<unsigned long>(punkt) - static_cast<unsigned long>(anfang) < static_cast<unsigned long>(laenge);
}

}  // namespace

void fenster_platzieren(const py::Object& widget, const py::Object& tw, long x, long y) {
    // The window was withdrawn when it was made: its size is worked out
    // before it is ever shown, so it never appears at a place it leaves.
    tw.call("update_idletasks");
    const long breite = zahl(tw, "winfo_reqwidth");
    const long hoehe = zahl(tw, "winfo_reqheight");
    auto [zeiger_x, zeiger_y] = py::unpack<2>(widget.call("winfo_pointerxy"));
    const long px = zeiger_x.as_long();
    const long py_ = zeiger_y.as_long();
    const bool unter_zeiger = innerhalb(px, x, breite) && innerhalb(py_, y, hoehe);
    if (unter_zeiger) {
        const long bildschirm_breite = zahl(widget, "winfo_screenwidth");
        const long bildschirm_hoehe = zahl(widget, "winfo_screenheight");
        const long oben = zahl(widget, "winfo_rooty");
        const long unten = oben + zahl(widget, "winfo_height");
        x = std::max(0L, std::min(zahl(widget, "winfo_rootx"), bildschirm_breite - breite));
        y = unten + hoehe <= bildschirm_hoehe ? unten : std::max(0L, oben - hoehe);
        tw.call("wm_geometry", py::Object("+%d+%d") % py::tuple({py::Object(x), py::Object(y)}));
    }
    tw.call("deiconify");
}

}  // namespace kx7::hinweisblase
