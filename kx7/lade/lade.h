// Lade: reads one installed lesson module (module file, module information
// file with its fall-back copy, explanation file) for the lesson-module loader.
#pragma once

#include <string>

#include "py/module.h"

namespace kx7::lade {

// --- cipher and data key (schluessel.cpp) ----------------------------------
py::Object Lade_verschluesseln(py::Object self, py::Object string);
py::Object Lade_entschluesseln(py::Object self, py::Object string);
// The path of the data key: the file "datenschluessel" in the settings
// directory of the application-data directory.
std::string schluesseldatei();

// --- version values (versionen.cpp) -----------------------------------------
py::Object Lade_get_float(py::Object self, py::Object zahl);
py::Object Lade_vergleiche_versionen(py::Object self, py::Object version1, py::Object version2);

// --- module files (moduldateien.cpp) ----------------------------------------
py::Object Lade_get_decrypted_json(py::Object self, py::Object string);
py::Object Lade_lade(py::Object self, py::Object modul_name, py::Object pfad);
py::Object Lade_lade_neu(py::Object self, py::Object modul_name, py::Object pfad);

// --- explanations (erklaerung.cpp) ------------------------------------------
py::Object Lade_lade_explanation(py::Object self, py::Object modul_name, py::Object pfad);

// The files of one installed module, built from its name and the path of its
// module file by appending texts (so separators of both kinds may mix).
struct Modulpfade {
    py::Object modul_kurz;       // the name up to its first ".", of the name's own text kind
    std::string datenverzeichnis;  // <base>moduldata/<name>dat/
    std::string infodatei;         // <data directory><name>_info.dat
    std::string kopie;             // the information file's fall-back copy: + "old"
    std::string kopie_name;        // the copy's file name alone
    std::string erklaerung;        // <data directory>explanation.dat
};
Modulpfade modulpfade(const py::Object& modul_name, const py::Object& pfad);

// The whole content of a file, read as `open(path, "rb").read()`; the file is
// closed on every path. Errors of opening or reading reach the caller.
py::Object lies_datei(const std::string& pfad);

void define_Lade(py::Module& m);

}  // namespace kx7::lade
