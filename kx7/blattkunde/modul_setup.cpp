// The imports of the module body and the log file zzzhandinfo.log.
#include <string>

#include "kx7/blattkunde/blattkunde_intern.h"
#include "kx7/common/paths.h"

namespace kx7::blattkunde {

namespace {

// Each record of the hand information goes to the log file as its bare text.
constexpr long kLogBytes = 2500000;
constexpr long kLogKopien = 5;

void log_einrichten(py::Module& m) {
    m.set("GetCwd", m.import_from("getcwd", "GetCwd"));
    m.set("cwd", m.get("GetCwd")());
    m.set("datei", m.get("cwd").call("get_app_data_dir"));
    m.set("RotatingFileHandler", m.import_from("logging.handlers", "RotatingFileHandler"));
    m.set("datei_logger", m.get("datei") + py::Object("\\logging\\zzzhandinfo.log"));

    py::Object logging = m.get("logging");
    py::Object logger = logging.call("getLogger", "test logging");
    m.set("logger", logger);
    logger.call("setLevel", logging.get("DEBUG"));

    // The text keeps its backslashes; the file system sees '/' only.
    py::Object pfad(kx7::fs_path(m.get("datei_logger").as_string()));
    py::Object fh = m.get("RotatingFileHandler")(pfad, py::kw("maxBytes", kLogBytes),
                                                 py::kw("backupCount", kLogKopien));
    m.set("fh", fh);
    fh.call("setLevel", logging.get("DEBUG"));
    if (!logger.get("handlers").truthy()) logger.call("addHandler", fh);
}

}  // namespace

void stern_import(py::Module& m, const char* modul) {
    py::Object mod = m.import_module(modul);  // a top-level module or one of the package
    py::Object namen = mod.get("__all__", py::None);
    if (namen.is_none()) {
        namen = py::list();
        for (const py::Object& name : mod.get("__dict__"))
            if (name.as_string().rfind('_', 0) != 0) namen.append(name);
    }
    for (const py::Object& name : namen) {
        std::string text = name.as_string();
        m.set(text.c_str(), mod.get(text.c_str()));
    }
}

void importe_und_log_einrichten(py::Module& m) {
    m.set("json", m.import_module("json"));
    m.set("Lade", m.import_from("lade", "Lade"));
    m.set("logging", m.import_module("logging"));
    stern_import(m, "Tkinter");
    log_einrichten(m);

    // The bridge model library.
    stern_import(m, "game");
    m.set("deepcopy", m.import_from("copy", "deepcopy"));
    m.set("Enum", m.import_from("enum", "Enum"));
    m.set("EnumValue", m.import_from("enum", "EnumValue"));
    stern_import(m, "symbols");
    for (const char* name : {"Bid", "Pass", "Double", "Redouble"}) m.set(name, m.import_from("call", name));
    stern_import(m, "board");
    stern_import(m, "card");
}

void schlussimporte(py::Module& m) {
    m.set("pickle", m.import_module("cPickle"));
    m.set("os", m.import_module("os"));
}

}  // namespace kx7::blattkunde
