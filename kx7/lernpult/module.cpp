// Module body of kx7.lernpult: the main program's classes and the flash-card
// engine's names it works with, then the statistics view.
#include "kx7/lernpult/lernpult.h"

KX7_MODULE(lernpult, nullptr) {
    m.set("Common_functions", m.import_from("common_functions", "Common_functions"));
    m.set("cf", m.get("Common_functions")());
    m.set("Karteikarte", m.import_from("karteikarten", "Karteikarte"));
    kx7::lernpult::karteikarte_nach_positionen().take(m.get("Karteikarte"), {"hand", "name", "startzeit_tag"});
    m.set("Karteikartenverwaltung", m.import_from("karteikarten", "Karteikartenverwaltung"));
    // The engine only passes the main program's class on; the direct binding is the one in force.
    m.set("Zeitberechnungen", m.import_from("karteikarten", "Zeitberechnungen"));
    m.set("Zeitberechnungen", m.import_from("common_functions", "Zeitberechnungen"));
    // Copies of the engine's values at this moment: later changes there do not reach them.
    m.set("start_date", m.import_from("karteikarten", "start_date"));
    m.set("set_date", m.import_from("karteikarten", "set_date"));
    m.set("HaendesammlungGetter", m.import_from("haendesammlung_getter", "HaendesammlungGetter"));
    kx7::lernpult::define_KarteikartenGui(m);
}
