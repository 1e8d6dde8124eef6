// Karteikartenverwaltung: the current collection's values of the current
// learning day, and the three settings that limit a day's work.
#include <optional>
#include <string>
#include <string_view>

#include "kx7/karteikarten/container.h"
#include "kx7/karteikarten/verwaltung.h"
#include "kx7/karteikarten/verwaltung_intern.h"
#include "py/own_call.h"
#include "py/types.h"

namespace kx7::karteikarten {

namespace {

// The names this file reads, writes, calls and passes, interned at module start.
const py::Name kAddToShelve("add_to_shelve"), kGetMetadataHeute("get_metadata_heute"),
    kGetMetadaten("get_metadaten"), kSetMetadaten("set_metadaten"), kGetNow("get_now"), kHc("hc"), kKey("key"),
    kListeAllerSammlungen("liste_aller_sammlungen"), kName("name"), kSammlungsname("sammlungsname"),
    kSammlungsortName("sammlungsort_name"), kSaveDefaultValues("save_default_values"),
    kSetMetadatenRichtigeSammlung("set_metadaten_richtige_sammlung"), kWert("wert");

// The keys are told apart by length first: a key is compared with a text
// only where the lengths agree.
bool ist(const std::string& key, std::string_view text) { return std::string_view(key) == text; }

// The manager attribute that a settings key names, or nullptr for the keys
// of collection values.
const char* einstellungs_attribut(const std::string& key) {
    if (ist(key, "neue_karten_pro_tag")) return "neue_karten_pro_tag";
    if (ist(key, "neue_karten_nur_heute")) return "neue_karten_nur_heute";
    if (ist(key, "wiederholungen_pro_tag")) return "maximale_wiederholungen_pro_tag";
    return nullptr;
}

bool ist_zaehler(const std::string& key) { return ist(key, "reps") || ist(key, "reps_kk") || ist(key, "reps_reizung"); }

bool ist_liste_mit_ersatz(const std::string& key) {
    return ist(key, "heute_falsch") || ist(key, "wiederholte_karten") || ist(key, "heute_schon_angesehen") ||
           ist(key, "vorauslernen_modus_gelernt_karte_auf_again") || ist(key, "again_in_queue");
}

// What a key gives when the collection has no usable value for today; an
// empty handle where the key has no fallback.
py::Object ersatzwert(const std::string& key) {
    if (ist_liste_mit_ersatz(key)) return py::list();
    if (ist(key, "zeitdauer_heute")) return py::list({0, 0, 0, 0});
    if (ist_zaehler(key)) return py::Object(0);
    return py::Object();
}

}  // namespace

void Karteikartenverwaltung_set_metadaten(py::Object self, py::Object wert, py::Object key) {
    std::string k = key.is_text() ? key.as_string() : std::string();
    if (const char* attribut = einstellungs_attribut(k)) {
        self.set(attribut, wert > py::Object(0) ? wert : py::Object(0));
        self.call(kSaveDefaultValues);
        return;
    }
    py::Object eintrag;
    if (ist(k, "zeitdauer_heute")) {
        py::Object slot = wert[0], dauer = wert[1];
        eintrag = self.call(kGetMetadaten, "zeitdauer_heute");
        // A slot as a list takes it: int or long (1 and 1L alike), 0 to 3.
        const bool ganzzahl = slot.is_int() || py::is_long(slot);
        if (!ganzzahl || slot < py::Object(0) || slot > py::Object(3))
            py::raise(PyExc_IndexError, "Zeitdauer: Platz " + slot.repr().as_string() + " liegt nicht in 0 bis 3");
        eintrag.setitem(slot, eintrag[slot] + dauer);
    } else if (ist_zaehler(k)) {
        eintrag = wert;
    } else {
        eintrag = py::list({wert});
    }
    py::Object jetzt = py::call_own(self, kGetNow, Karteikartenverwaltung_get_now);
    py::Object name = self.get(kSammlungsortName);
    py::call_own(self.get(kHc), kSetMetadatenRichtigeSammlung, HaendesammlungContainer_set_metadaten_richtige_sammlung,
                 name, py::kw(kKey, key), py::kw(kWert, eintrag));
    self.call(kAddToShelve, py::kw(kSammlungsname, name),
              py::kw(kKey, tag_und_wert(jetzt, eintrag)),
              py::kw(kName, key));
}

py::Object Karteikartenverwaltung_get_metadaten(py::Object self, py::Object key) {
    std::string k = key.is_text() ? key.as_string() : std::string();
    if (const char* attribut = einstellungs_attribut(k)) return self.get(attribut);

    py::Object name = self.get(kSammlungsortName);
    py::Object antwort;
    std::optional<py::Error> fehler;  // the last look-up that raised, for a key without fallback
    for (const py::Object& sammlung : self.get(kHc).get(kListeAllerSammlungen)) {
        if (!(sammlung.get(kName) == name)) continue;
        bool gelesen = py::attempt_or([&] { antwort = sammlung.call(kGetMetadataHeute, py::kw(kKey, key)); },
                                      [&](const py::Error& e) { fehler.emplace(e); });
        if (!gelesen) {
            if (py::Object ersatz = ersatzwert(k); ersatz.valid()) return ersatz;
        }
    }
    if (!antwort.valid()) {
        // A registered collection of that name whose look-up raised: its own error tells why.
        if (fehler) throw py::Error(*fehler);
        const std::string sammlung_text = name.repr().as_string();
        py::raise(PyExc_AssertionError,
                  "keine registrierte Sammlung " + sammlung_text + " beantwortet den Tageswert " + key.repr().as_string());
    }
    if (antwort.truthy()) return antwort;
    py::Object ersatz = ersatzwert(k);
    return ersatz.valid() ? ersatz : py::None;
}

bool eigenes_get_metadaten(const py::Object& self) {
    return py::is_own(self, kGetMetadaten, Karteikartenverwaltung_get_metadaten);
}
bool eigenes_set_metadaten(const py::Object& self) {
    return py::is_own(self, kSetMetadaten, Karteikartenverwaltung_set_metadaten);
}

void add_verwaltung_tagesdaten(py::Class& cls) {
    cls.method("set_metadaten", Karteikartenverwaltung_set_metadaten, {"wert", "key"})
        .method("get_metadaten", Karteikartenverwaltung_get_metadaten, {"key"});
    add_verwaltung_tagesereignisse(cls);
    add_verwaltung_historie(cls);
}

}  // namespace kx7::karteikarten
