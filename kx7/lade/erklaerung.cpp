// The explanation file: one pickled object that arrives with a downloaded
// module, so it is read as plain data only (dicts, lists, tuples, texts,
// numbers, booleans, None). Before anything is unpickled, every opcode of the
// stream is checked: one that names a global, builds an instance or calls
// something is refused with cPickle.UnpicklingError. The unpickler itself
// runs without access to globals as well.
#include <array>
#include <string_view>

#include "kx7/common/paths.h"
#include "kx7/lade/lade.h"

namespace kx7::lade {

namespace {

// The opcodes that reach beyond plain data: globals, instances, calls,
// extension registry entries and persistent ids.
constexpr std::array<std::string_view, 11> kNichtErlaubt{"GLOBAL", "INST", "OBJ", "NEWOBJ", "REDUCE", "BUILD",
                                                         "EXT1", "EXT2", "EXT4", "PERSID", "BINPERSID"};

void nur_schlichte_daten(const py::Object& inhalt, const std::string& pfad) {
    py::Object opcodes = py::module().import_from("pickletools", "genops")(inhalt);
    for (const py::Object& schritt : opcodes) {
        const std::string name = schritt[0].get("name").as_string();
        for (std::string_view verboten : kNichtErlaubt)
            if (name == verboten)
                py::raise(py::module().get("pickle").get("UnpicklingError").ptr(),
                          "Erklaerungsdatei " + pfad + " enthaelt nicht nur schlichte Daten (" + name + ")");
    }
}

}  // namespace

py::Object Lade_lade_explanation(py::Object, py::Object modul_name, py::Object pfad) {
    const Modulpfade p = modulpfade(modul_name, pfad);
    const std::string datei_pfad = kx7::fs_path(p.erklaerung);
    if (!py::module().get("os").get("path").call("isfile", datei_pfad).truthy()) return py::None;

    py::Object inhalt = lies_datei(datei_pfad);
    nur_schlichte_daten(inhalt, datei_pfad);
    py::Object strom = py::module().import_from("cStringIO", "StringIO")(inhalt);
    py::Object leser = py::module().get("pickle").call("Unpickler", strom);
    leser.set("find_global", py::None);  // no globals at all: UnpicklingError
    return leser.call("load");
}

}  // namespace kx7::lade
