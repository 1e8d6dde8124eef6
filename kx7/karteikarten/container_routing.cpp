// HaendesammlungContainer: queries and updates routed to the collections of a
// given name, and updates and saving for every collection.
//
// The queries are a table: the container method, the collection query it
// asks and what it starts from. Each update is a function of its own that
// makes its collection call. Every walk goes over liste_aller_sammlungen in
// list order; arguments go on as the same objects, and nothing is caught, so
// the first failing collection ends the call with what the earlier ones did
// left done.
#include <array>

#include "kx7/karteikarten/container.h"

namespace kx7::karteikarten {

namespace {

// The names this file reads, writes, calls and passes, interned at module start.
const py::Name kAendereKarteikarteInDictionary("aendere_karteikarte_in_dictionary"),
    kAppendToMetadata("append_to_metadata"), kCard("card"), kCf("cf"), kDictionary("dictionary"),
    kDictionarySpeichern("dictionary_speichern"), kGetNowStartzeit("get_now_startzeit"), kKarteikarte("karteikarte"),
    kKey("key"), kListeAllerSammlungen("liste_aller_sammlungen"), kModus("modus"), kName("name"), kNow("now"),
    kRemoveFromAgainInQueueMetadataRichtigeSammlung(
        "remove_from_again_in_queue_metadata_richtige_sammlung"),
    kRemoveFromMetadata("remove_from_metadata"), kSetMetadatenRichtigeSammlung("set_metadaten_richtige_sammlung"), kSammlungsortName("sammlungsort_name"),
    kSetMetadata("set_metadata"), kStartzeitTag("startzeit_tag"), kVoraus("voraus"), kWert("wert");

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
    for (const py::Object& sammlung : self.get(kListeAllerSammlungen)) {
        if (!(sammlung.get(kName) == name)) continue;
        ergebnis = voraus ? sammlung.call(a.operation, py::kw(kVoraus, *voraus)) : sammlung.call(a.operation);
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

// Calls `aufruf` with every collection whose name the given name equals (the
// given name on the left), in list order.
template <class F>
void fuer_sammlungen_namens(const py::Object& self, const py::Object& name, F aufruf) {
    for (const py::Object& sammlung : self.get(kListeAllerSammlungen))
        if (name == sammlung.get(kName)) aufruf(sammlung);
}

// Calls `aufruf` with every collection, in list order.
template <class F>
void fuer_alle_sammlungen(const py::Object& self, F aufruf) {
    for (const py::Object& sammlung : self.get(kListeAllerSammlungen)) aufruf(sammlung);
}

}  // namespace

void HaendesammlungContainer_set_metadaten_richtige_sammlung(py::Object self, py::Object name, py::Object key,
                                                             py::Object wert) {
    fuer_sammlungen_namens(self, name, [&](const py::Object& sammlung) {
        sammlung.call(kSetMetadata, py::kw(kKey, key), py::kw(kWert, wert));
    });
}

void HaendesammlungContainer_remove_from_again_in_queue_metadata_richtige_sammlung(py::Object self, py::Object name,
                                                                                   py::Object key, py::Object wert) {
    fuer_sammlungen_namens(self, name, [&](const py::Object& sammlung) {
        sammlung.call(kRemoveFromMetadata, py::kw(kKey, key), py::kw(kCard, wert));
    });
}

namespace {

void HaendesammlungContainer_aendere_karteikarte_in_dictionary_richtige_sammlung(py::Object self, py::Object name,
                                                                                 py::Object karteikarte) {
    fuer_sammlungen_namens(self, name, [&](const py::Object& sammlung) {
        sammlung.call(kAendereKarteikarteInDictionary, py::kw(kKarteikarte, karteikarte));
    });
}

void HaendesammlungContainer_dictionary_speichern_richtige_sammlung(py::Object self, py::Object name,
                                                                    py::Object modus) {
    fuer_sammlungen_namens(self, name, [&](const py::Object& sammlung) {
        sammlung.call(kDictionarySpeichern, py::kw(kName, name), py::kw(kDictionary, sammlung),
                      py::kw(kModus, modus));
    });
}

void HaendesammlungContainer_set_metadaten_alle_sammlungen(py::Object self, py::Object key, py::Object wert) {
    fuer_alle_sammlungen(self, [&](const py::Object& sammlung) {
        sammlung.call(kSetMetadata, py::kw(kKey, key), py::kw(kWert, wert));
    });
}

// Every collection stores itself under its own name.
void HaendesammlungContainer_dictionary_speichern_alle_sammlungen(py::Object self) {
    fuer_alle_sammlungen(self, [&](const py::Object& sammlung) {
        sammlung.call(kDictionarySpeichern, py::kw(kName, sammlung.get(kName)), py::kw(kDictionary, sammlung),
                      py::kw(kModus, false));
    });
}

// Appends `wert` to the per-day list under `key` of the collections of the name,
// all stamped with one moment of the time service. A false name stands for the
// container's sammlungsort_name, read before the time service is asked.
void HaendesammlungContainer_append_now_to_richtige_sammlung(py::Object self, py::Object key, py::Object wert,
                                                             py::Object name) {
    if (!name.truthy()) name = self.get(kSammlungsortName);
    py::Object jetzt = py::module().get(kCf).call(kGetNowStartzeit, self.get(kStartzeitTag));
    fuer_sammlungen_namens(self, name, [&](const py::Object& sammlung) {
        sammlung.call(kAppendToMetadata, py::kw(kKey, key), py::kw(kWert, wert), py::kw(kNow, jetzt));
    });
}

}  // namespace

void add_container_routing(py::Class& c) {
    abfragen_einrichten(c);
    c.method("get_faellige_richtige_sammlung", HaendesammlungContainer_get_faellige_richtige_sammlung,
             {"name", "voraus"},
             "deprecated\n"
             "\n"
             "wer das verwendet, muss an die Option vorauslernen von get_faellige_cards denken,\n"
             "sie wird hier nicht uebergeben\n")
        .method("set_metadaten_richtige_sammlung", HaendesammlungContainer_set_metadaten_richtige_sammlung,
                {"name", "key", "wert"})
        .method("remove_from_again_in_queue_metadata_richtige_sammlung",
                HaendesammlungContainer_remove_from_again_in_queue_metadata_richtige_sammlung, {"name", "key", "wert"})
        .method("aendere_karteikarte_in_dictionary_richtige_sammlung",
                HaendesammlungContainer_aendere_karteikarte_in_dictionary_richtige_sammlung, {"name", "karteikarte"})
        .method("dictionary_speichern_richtige_sammlung", HaendesammlungContainer_dictionary_speichern_richtige_sammlung,
                {"name", "modus"})
        .method("set_metadaten_alle_sammlungen", HaendesammlungContainer_set_metadaten_alle_sammlungen,
                {"key", "wert"})
        .method("dictionary_speichern_alle_sammlungen", HaendesammlungContainer_dictionary_speichern_alle_sammlungen)
        .method("append_now_to_richtige_sammlung", HaendesammlungContainer_append_now_to_richtige_sammlung,
                {"key", "wert", py::opt("name", "")});
}

}  // namespace kx7::karteikarten
