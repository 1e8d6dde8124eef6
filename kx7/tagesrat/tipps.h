// Tipps, the start-up tips window of kx7.tagesrat: its methods, grouped by
// concern in files of their own, and the class that the module body defines.
#pragma once

#include "py/module.h"

namespace kx7::tagesrat {

void define_Tipps(py::Module& m);

// A Tk name (class or constant) from the module's globals, read when it is used.
inline py::Object tk(const char* name) { return py::module().get(name); }

// The built-in tips (texte.cpp).
py::Object Tipps_get_tippdict(py::Object self);
py::Object Tipps_get_tip(py::Object self, py::Object nr);

// Preparing a stored tip for display (aufbereitung.cpp).
py::Object Tipps_text_trennen(py::Object self, py::Object text);
py::Object Tipps_beautify_tipp(py::Object self, py::Object textstring);
py::Object Tipps_make_new_tipp(py::Object self);

// Showing a prepared tip and opening its link (anzeige.cpp).
void Tipps_tipp_graphisch_anzeigen(py::Object self, py::Object text);
void Tipps_click(py::Object self, py::Object link);

// Browsing (blaettern.cpp).
py::Object Tipps_get_hoechsten_tipp(py::Object self);
py::Object Tipps_get_kleinsten_tipp(py::Object self);
void Tipps_tipp_weiter(py::Object self);
void Tipps_tipp_zurueck(py::Object self);
void Tipps_naechsten_tipp_anzeigen(py::Object self, py::Object weiter);

// The window (fenster.cpp).
void Tipps_make_fenster(py::Object self);

// A callable that holds `self` and has one parameter `name` with the default
// `standard`: called with no argument, one positional argument or the keyword,
// it calls `self.<methode>(<name>=value)`. The link callbacks and the button
// commands are such.
py::Object rueckruf(const py::Object& self, const char* methode, const char* name, const py::Object& standard);

}  // namespace kx7::tagesrat
