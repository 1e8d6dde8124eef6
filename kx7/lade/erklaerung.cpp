// The explanation file: one pickled object that arrives with a downloaded
// module, so it is read as plain data only (dicts, lists, tuples, texts,
// numbers, booleans, None). A stream that asks for a class, a function or any
// other global is refused by the unpickler before anything of it is built or
// called.
#include "kx7/common/paths.h"
#include "kx7/lade/lade.h"

namespace kx7::lade {

py::Object Lade_lade_explanation(py::Object, py::Object modul_name, py::Object pfad) {
    const Modulpfade p = modulpfade(modul_name, pfad);
    const std::string datei_pfad = kx7::fs_path(p.erklaerung);
    if (!py::module().get("os").get("path").call("isfile", datei_pfad).truthy()) return py::None;

    py::Object datei = py::builtin("open")(datei_pfad, "rb");
    py::Object erklaerung;
    try {
        py::Object leser = py::module().get("pickle").call("Unpickler", datei);
        leser.set("find_global", py::None);  // no globals: cPickle.UnpicklingError instead
        erklaerung = leser.call("load");
    } catch (...) {
        datei.call("close");
        throw;
    }
    datei.call("close");
    return erklaerung;
}

}  // namespace kx7::lade
