// HaendesammlungContainer: queries and updates routed to the collections of a
// given name, and updates and saving for every collection.
//
// Each group is a table: the container method, the collection operation it
// calls and what it hands over. One routine per kind walks
// liste_aller_sammlungen in list order and calls the collection; arguments go
// on as the same objects, and nothing is caught, so the first failing
// collection ends the call with what the earlier ones did left done.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "kx7/karteikarten/container.h"

namespace kx7::karteikarten {

namespace {

// ---- Queries routed by name: the last collection of the name answers ------------

// What a routed query returns when no collection has the name.
enum class Start { Nichts, Null, LeeresSet };

py::Object startwert(Start start) {
    switch (start) {
        case Start::Null: return 0;
        case Start::LeeresSet: return py::set();
        case Start::Nichts: break;
    }
    return py::None;
}

struct Abfrage {
    const char* methode;    // the container's method
    const char* operation;  // the collection's query
    Start start;
    bool mit_voraus;        // takes `voraus` and passes it on by that keyword
    const char* doc;
};

constexpr std::array kAbfragen{
    Abfrage{"get_due_today_richtige_sammlung", "get_due_today", Start::Nichts, false, nullptr},
    Abfrage{"get_noch_nicht_due_richtige_sammlung", "anzahl_due_none", Start::Nichts, false, nullptr},
    Abfrage{"get_anzahl_neue_karte_heute_faellig_gestellt", "get_anzahl_vormals_neu_heute", Start::Nichts, false,
            nullptr},
    Abfrage{"anzahl_karte_erfolgreich_gelernt_richtige_sammlung", "anzahl_karte_erfolgreich_gelernt", Start::Null,
            false, nullptr},
    Abfrage{"erfolgreich_wiederholte_karten_richtige_sammlung", "anzahl_erfolgreich_wiederholte_karten", Start::Null,
            false, "deprecated?"},
    Abfrage{"get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt_richtige_sammlung",
            "get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt", Start::LeeresSet, false, nullptr},
    Abfrage{"get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt_richtige_sammlung_due_heute",
            "get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt_due_heute", Start::LeeresSet, false, nullptr},
    Abfrage{"get_heute_due_nicht_heute_faellig_gestellt_richtige_sammlung",
            "get_heute_due_nicht_heute_faellig_gestellt", Start::LeeresSet, true, nullptr},
};

// Asks every collection whose name equals `name`, in list order, and returns
// the answer of the last one; the start value when none matches.
py::Object abfragen(const py::Object& self, const Abfrage& a, const py::Object& name, const py::Object* voraus) {
    py::Object ergebnis = startwert(a.start);
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen")) {
        if (!(sammlung.get("name") == name)) continue;
        ergebnis = voraus ? sammlung.call(a.operation, py::kw("voraus", *voraus)) : sammlung.call(a.operation);
    }
    return ergebnis;
}

void abfragen_einrichten(py::Class& c) {
    for (const Abfrage& a : kAbfragen) {
        if (a.mit_voraus)
            c.method(a.methode, [&a](py::Object self, py::Object name, py::Object voraus) {
                return abfragen(self, a, name, &voraus);
            }, {"name", "voraus"}, a.doc);
        else
            c.method(a.methode, [&a](py::Object self, py::Object name) {
                return abfragen(self, a, name, nullptr);
            }, {"name"}, a.doc);
    }
}

// The due cards of the collections of the name: their card dicts, each object
// once, in collection and holder order. (A set cannot hold card dicts.)
py::Object HaendesammlungContainer_get_faellige_richtige_sammlung(py::Object self, py::Object name,
                                                                 py::Object voraus) {
    return faellige_karten(self, &name, voraus);
}

// ---- Updates: routed by name, or for every collection -----------------------------

// Where the value handed to the collection under one keyword comes from.
enum class Wert {
    Param0, Param1, Param2,  // the method's argument at that position
    Sammlung,                // the collection object itself
    IhrName,                 // the collection's own name
    Falsch,                  // False
    Jetzt,                   // the moment asked of the time service before the walk
};

struct Schluesselwort {
    const char* name = nullptr;  // nullptr: unused slot
    Wert wert = Wert::Param0;
};

struct Aenderung {
    const char* methode;                // the container's method
    std::array<const char*, 3> params;  // its parameters (nullptr: fewer)
    int name_param;                     // position of the collection name, -1: every collection
    const char* operation;              // the collection's operation
    std::array<Schluesselwort, 3> keywords;
};

constexpr std::array kAenderungen{
    Aenderung{"set_metadaten_richtige_sammlung", {"name", "key", "wert"}, 0, "set_metadata",
              {{{"key", Wert::Param1}, {"wert", Wert::Param2}}}},
    Aenderung{"remove_from_again_in_queue_metadata_richtige_sammlung", {"name", "key", "wert"}, 0,
              "remove_from_metadata", {{{"key", Wert::Param1}, {"card", Wert::Param2}}}},
    Aenderung{"aendere_karteikarte_in_dictionary_richtige_sammlung", {"name", "karteikarte"}, 0,
              "aendere_karteikarte_in_dictionary", {{{"karteikarte", Wert::Param1}}}},
    Aenderung{"dictionary_speichern_richtige_sammlung", {"name", "modus"}, 0, "dictionary_speichern",
              {{{"name", Wert::Param0}, {"dictionary", Wert::Sammlung}, {"modus", Wert::Param1}}}},
    Aenderung{"set_metadaten_alle_sammlungen", {"key", "wert"}, -1, "set_metadata",
              {{{"key", Wert::Param0}, {"wert", Wert::Param1}}}},
    Aenderung{"dictionary_speichern_alle_sammlungen", {}, -1, "dictionary_speichern",
              {{{"name", Wert::IhrName}, {"dictionary", Wert::Sammlung}, {"modus", Wert::Falsch}}}},
};

// append_now_to_richtige_sammlung takes the name last, with a default, and
// asks the time service first; it is not installed from the table above.
constexpr Aenderung kAnhaengen{"append_now_to_richtige_sammlung", {"key", "wert", "name"}, 2, "append_to_metadata",
                               {{{"key", Wert::Param0}, {"wert", Wert::Param1}, {"now", Wert::Jetzt}}}};

constexpr std::size_t anzahl_params(const Aenderung& a) {
    std::size_t n = 0;
    while (n < a.params.size() && a.params[n]) ++n;
    return n;
}

// Calls the collection operation on every collection (or on every one whose
// name the given name equals, the given name on the left), in list order.
void aendern(const py::Object& self, const Aenderung& a, const std::array<py::Object, 3>& args,
             const py::Object& jetzt = py::None) {
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen")) {
        if (a.name_param >= 0 && !(args[static_cast<std::size_t>(a.name_param)] == sammlung.get("name"))) continue;
        py::CallArgs aufruf;
        for (const Schluesselwort& k : a.keywords) {
            if (!k.name) break;
            switch (k.wert) {
                case Wert::Param0: aufruf.add(py::kw(k.name, args[0])); break;
                case Wert::Param1: aufruf.add(py::kw(k.name, args[1])); break;
                case Wert::Param2: aufruf.add(py::kw(k.name, args[2])); break;
                case Wert::Sammlung: aufruf.add(py::kw(k.name, sammlung)); break;
                case Wert::IhrName: aufruf.add(py::kw(k.name, sammlung.get("name"))); break;
                case Wert::Falsch: aufruf.add(py::kw(k.name, py::False)); break;
                case Wert::Jetzt: aufruf.add(py::kw(k.name, jetzt)); break;
            }
        }
        sammlung.get(a.operation).call_with(aufruf);
    }
}

void aenderungen_einrichten(py::Class& c) {
    for (const Aenderung& a : kAenderungen) {
        switch (anzahl_params(a)) {
            case 0:
                c.method(a.methode, [&a](py::Object self) { aendern(self, a, {}); });
                break;
            case 2:
                c.method(a.methode, [&a](py::Object self, py::Object p0, py::Object p1) {
                    aendern(self, a, {p0, p1, py::None});
                }, {a.params[0], a.params[1]});
                break;
            case 3:
                c.method(a.methode, [&a](py::Object self, py::Object p0, py::Object p1, py::Object p2) {
                    aendern(self, a, {p0, p1, p2});
                }, {a.params[0], a.params[1], a.params[2]});
                break;
            default:
                throw std::logic_error(std::string(a.methode) + ": no installer for this number of parameters");
        }
    }
}

// Appends `wert` to the per-day list under `key` of the collections of the name,
// all stamped with one moment of the time service. A false name stands for the
// container's sammlungsort_name, read before the time service is asked.
void HaendesammlungContainer_append_now_to_richtige_sammlung(py::Object self, py::Object key, py::Object wert,
                                                             py::Object name) {
    if (!name.truthy()) name = self.get("sammlungsort_name");
    py::Object jetzt = py::module().get("cf").call("get_now_startzeit", self.get("startzeit_tag"));
    aendern(self, kAnhaengen, {key, wert, name}, jetzt);
}

}  // namespace

void add_container_routing(py::Class& c) {
    abfragen_einrichten(c);
    c.method("get_faellige_richtige_sammlung", HaendesammlungContainer_get_faellige_richtige_sammlung,
             {"name", "voraus"},
             "deprecated\n"
             "\n"
             "wer das verwendet, muss an die Option vorauslernen von get_faellige_cards denken,\n"
             "sie wird hier nicht uebergeben\n");
    aenderungen_einrichten(c);
    c.method(kAnhaengen.methode, HaendesammlungContainer_append_now_to_richtige_sammlung,
             {kAnhaengen.params[0], kAnhaengen.params[1], py::opt(kAnhaengen.params[2], "")});
}

}  // namespace kx7::karteikarten
