// Helpers shared by the files of kx7.blattkunde: the module body's steps, the
// members of handinfogetter installed file by file, and small readers of the
// module globals.
#pragma once

#include "py/global.h"
#include "py/module.h"

namespace kx7::blattkunde {

// The module body, in its order (modul_setup.cpp, tabellen.cpp).
void importe_und_log_einrichten(py::Module& m);  // json, Lade, Tk, the log file, the bridge library
void tabellen_bauen(py::Module& m);              // card, level and strain tables, suit symbols
void schlussimporte(py::Module& m);              // haende is set by the body; then cPickle, os

// `from <modul> import *` into the module's namespace: the names of the
// module's __all__, or else every name that does not begin with "_".
void stern_import(py::Module& m, const char* modul);

// Members of handinfogetter, each group from a file of its own.
void define_handinfo_werte(py::Class& c);        // lead and discard values per seat
void define_handinfo_edict(py::Class& c);        // card numbering, card objects to names
void define_handinfo_ost(py::Class& c);          // East's hand from the other three
void define_handinfo_tausch(py::Class& c);       // honour swap
void define_handinfo_reizung(py::Class& c);      // bid texts to calls
void define_handinfo_strings(py::Class& c);      // compact hand strings
void define_handinfo_reizungstext(py::Class& c); // auction text and its columns
void define_handinfo_valuedicts(py::Class& c);   // lead and discard value tables

using py::global;  // a module global, looked up now
inline py::Object logger() { return global("logger"); }

// Whether the type of `o` is exactly the class bound as module global `name` ("Card", "Enum").
inline bool ist_genau_global(const py::Object& o, const char* name) { return o.type().is(global(name)); }

// `text.format(wert)`, the runtime's text formatting with one value.
inline py::Object formatiert(const char* text, const py::Object& wert) { return py::Object(text).call("format", wert); }

}  // namespace kx7::blattkunde
