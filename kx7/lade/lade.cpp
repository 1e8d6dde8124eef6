// The class Lade: no state, one method per operation, in the order the class
// defines them.
#include "kx7/lade/lade.h"

namespace kx7::lade {

namespace {
void Lade_init(py::Object) {}
}  // namespace

// The C++ load code calls entschluesseln, get_decrypted_json and vergleiche_versionen through self
// with keyword arguments, so renaming a method or parameter here breaks those calls at run time,
// not at compile time.
void define_Lade(py::Module& m) {
    m.new_class("Lade")
        .method("__init__", Lade_init)
        .method("lade_explanation", Lade_lade_explanation, {py::opt("modul_name", py::None), py::opt("pfad", py::None)},
                "The module's explanations from explanation.dat (plain data only), or None without that file.")
        .method("get_decrypted_json", Lade_get_decrypted_json, {"string"},
                "The decoded module information: (required version, item 1, item 2, module version,\n"
                "hand-collection version, larger version, flash-card flag).")
        .method("lade", Lade_lade, {py::opt("modul_name", py::None), py::opt("pfad", py::None)},
                "Loads one lesson module: a tuple of nine items, fehlercode -3 when its files cannot be read.")
        .method("lade_neu", Lade_lade_neu, {py::opt("modul_name", py::None), py::opt("pfad", py::None)},
                "The module information array as stored, or (None, None, None, None, None, '', -3).")
        .method("get_float", Lade_get_float, {py::opt("zahl", py::None)},
                "1.0 for a false value, else the value as a float.")
        .method("vergleiche_versionen", Lade_vergleiche_versionen,
                {py::opt("version1", py::None), py::opt("version2", py::None)},
                "The larger of the two versions as a float.")
        .method("verschluesseln", Lade_verschluesseln, {py::opt("string", py::None)},
                "The byte string encrypted with the data key.")
        .method("entschluesseln", Lade_entschluesseln, {py::opt("string", py::None)},
                "The byte string decrypted with the data key.");
}

}  // namespace kx7::lade
