// Module body of kx7.karteikarten: imports, module globals and the classes of
// the flash-card engine, created in a fixed order.
#include "kx7/karteikarten/classes.h"

namespace {

// Adjacent literals join into one string without separators, so each text line carries its own \n.
// The result is passed to KX7_MODULE as an argument.
constexpr const char* kModuleDoc =
    " info ueber kk_info vs. lzv_alle\n"
    "\n"
    "kk_info: soll Infos beinhalten, die nur fuer ein Modul relevant sind\n"
    "\n"
    "Daten werden in haendesammlung geladen ueber Funktion add_haendesammlung\n"
    "\n"
    "gespeichert uber Funktion set_metadaten_richtige_sammlung\n"
    "und ueber add_cardid_to_schon_gelernt\n"
    "dictionary_speichern\n"
    "\n"
    "lzv_alle\n"
    "speichern ueber Karteikartenverwaltung.set_metadaten\n"
    "laden ueber Karteikartenverwaltung.get_metadaten\n"
    "\n";

}  // namespace

// The names set here are also an interface for the C++ code: shelves.cpp looks up "shelve",
// "copyfile" and "GetCwd" in the module by name at each use, so renaming or dropping one breaks
// opening, backing up or locating a store.
KX7_MODULE(karteikarten, kModuleDoc) {
    for (const char* name : {"shelve", "time", "random", "datetime"}) m.set(name, m.import_module(name));
    m.set("deepcopy", m.import_from("copy", "deepcopy"));
    m.set("copyfile", m.import_from("shutil", "copyfile"));
    // "datetime" above binds the module itself; this adds its timedelta class as a separate
    // global.
    m.set("timedelta", m.import_from("datetime", "timedelta"));
    for (const char* name : {"collections", "math", "heapq"}) m.set(name, m.import_module(name));

    // The main program's modules, found as top-level modules.
    m.set("GetCwd", m.import_from("getcwd", "GetCwd"));
    m.set("Common_functions", m.import_from("common_functions", "Common_functions"));
    m.set("Zeitberechnungen", m.import_from("common_functions", "Zeitberechnungen"));
    // Binds importiere_haende, taken out of module ih, under the module's own name.
    m.set("ih", m.import_from("ih", "importiere_haende"));
    m.set("PickleDump", m.import_from("pickle_dump", "PickleDump"));
    m.set("Haendesammlung_vergessen", m.import_from("haendesammlung", "Haendesammlung_vergessen"));
    m.set("Haendesammlung", m.import_from("haendesammlung", "Haendesammlung"));

    // pd and cf are made by calling the classes bound above, so those imports must come first.
    m.set("pd", m.get("PickleDump")());
    m.set("cf", m.get("Common_functions")());
    m.set("set_date", false);
    // Needs cf, and is evaluated once, when the module body runs.
    m.set("start_date", m.get("cf").call("get_datetime_now"));
    m.set("debug_status", false);

    using namespace kx7::karteikarten;
    define_Heap_umwandler(m);
    define_Karten_Identifier(m);
    define_Statistik_erfolgreich_prozent_berechnen(m);
    define_Kartenhalter(m);
    define_Karteikarte(m);
    define_Reihenfolge_anzeigen(m);
    define_HaendesammlungVerteilungAnalyzer(m);
    define_HaendesammlungContainer(m);
    define_Karteikartenverwaltung(m);
}
