// Module body of kx7.lade: its imports, module globals and the class Lade.
#include "kx7/lade/lade.h"

KX7_MODULE(lade, nullptr) {
    m.set("os", m.import_module("os"));
    m.set("pickle", m.import_module("cPickle"));
    m.set("GetCwd", m.import_from("getcwd", "GetCwd"));
    // The cipher is compiled in (libcrypto); there is no AES module to bind.
    m.set("json", m.import_module("json"));
    m.set("copyfile", m.import_from("shutil", "copyfile"));
    m.set("Common_functions", m.import_from("common_functions", "Common_functions"));
    m.set("cf", m.get("Common_functions")());
    m.set("mdf", m.import_from("common_functions", "MakeDailyCopy"));
    m.set("debug_status", false);
    kx7::lade::define_Lade(m);
}
