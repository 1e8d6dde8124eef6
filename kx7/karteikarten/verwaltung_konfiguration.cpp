// Karteikartenverwaltung: construction, the learning-ahead switches, the
// current collection, the learning-day clock and the scheduler settings with
// their defaults, limits and storage in the settings store `pd`.
#include <array>
#include <cstring>

#include "kx7/karteikarten/classes.h"
#include "kx7/karteikarten/verwaltung.h"
#include "kx7/karteikarten/verwaltung_intern.h"
#include "py/own_method.h"

namespace kx7::karteikarten {

namespace {

// ---- the settings ---------------------------------------------------------

enum class Art { Zahl, Schritte, Heute };

// One setting: its key (also the manager's attribute), and for the whole
// numbers the default, minimum and maximum. The step lists have the same
// list as default, minimum and maximum; the today-bound value has none.
struct Einstellung {
    const char* key;
    Art art;
    long standard, minimum, maximum;
};

// In the order in which they are loaded.
constexpr std::array<Einstellung, 18> kEinstellungen{{
    {"vergessen_in_letzten_tagen_groesstmoeglicher_wert", Art::Zahl, 30, 30, 999},
    {"startzeit_tag", Art::Zahl, 3, 0, 23},
    {"neue_karten_pro_tag", Art::Zahl, 5, 0, 9999},
    {"neue_karten_nur_heute", Art::Heute, 0, 0, 0},
    {"maximale_wiederholungen_pro_tag", Art::Zahl, 50, 0, 9999},
    {"maximale_beantwortungszeit", Art::Zahl, 60, 30, 999},
    {"maximale_beantwortungszeit_reizung", Art::Zahl, 180, 30, 999},
    {"NEW_STEPS", Art::Schritte, 0, 0, 0},
    {"GRADUATING_INTERVAL", Art::Zahl, 1, 1, 99},
    {"EASY_INTERVAL", Art::Zahl, 4, 1, 99},
    {"STARTING_EASE", Art::Zahl, 250, 130, 999},
    {"EASY_BONUS", Art::Zahl, 130, 130, 999},
    {"INTERVAL_MODIFIER", Art::Zahl, 100, 100, 999},
    {"MAXIMUM_INTERVAL", Art::Zahl, 36500, 7, 99999},
    {"LAPSE_STEPS", Art::Schritte, 0, 0, 0},
    {"NEW_INTERVAL", Art::Zahl, 70, 0, 100},
    {"MINIMUM_INTERVAL", Art::Zahl, 1, 1, 99},
    {"hard_factor", Art::Zahl, 120, 5, 999},
}};

// Bound of one entry of a step list, in minutes (no setting, never stored).
constexpr long kSchrittMinimum = 1;
constexpr long kSchrittMaximum = 99999;

// The step lists' only value, a new list each time.
py::Object schritte(const char* key) {
    if (std::strcmp(key, "NEW_STEPS") == 0) return py::list({1, 10});
    return py::list({10});
}

enum class Grenze { Standard, Minimum, Maximum };

py::Object wert(const Einstellung& e, Grenze g) {
    if (e.art == Art::Schritte) return schritte(e.key);
    switch (g) {
        case Grenze::Standard: return py::Object(e.standard);
        case Grenze::Minimum: return py::Object(e.minimum);
        case Grenze::Maximum: break;
    }
    return py::Object(e.maximum);
}

void setze_alle(const py::Object& self, Grenze g) {
    for (const Einstellung& e : kEinstellungen)
        if (e.art != Art::Heute) self.set(e.key, wert(e, g));
}

// ---- construction -----------------------------------------------------------

void Karteikartenverwaltung_init(py::Object self, py::Object vorauslernen, py::Object nur_neue,
                                 py::Object neue_karten_pro_tag) {
    py::Module& m = py::module();
    self.set("default_neue_karten_pro_tag", 10);
    self.set("reihenfolge_anzeigen", m.get("Reihenfolge_anzeigen")());
    self.set("reihenfolge", py::dict());
    self.set("grenzwert_heute_due", 5);
    self.set("sammlungsort_name", py::None);
    if (!neue_karten_pro_tag.truthy()) neue_karten_pro_tag = self.get("default_neue_karten_pro_tag");
    self.set("neue_karten_pro_tag", neue_karten_pro_tag);
    self.set("neue_karten_nur_heute", py::None);
    self.set("continuous_learning", false);
    self.set("make_karte_due_bool", false);
    self.set("durchlauf_10_counter", 0);
    self.set("vergessen_in_letzten_tagen_groesstmoeglicher_wert", 30);
    self.set("vergessen_wie_weit_zurueck", 0);
    self.set("startzeit_tag", 3);
    self.set("zeitberechnung", m.get("Zeitberechnungen")(py::kw("startzeit_tag", self.get("startzeit_tag"))));
    self.set("anzahl_neue_karten_in_sammlung_vorhanden", py::None);
    py::Object container = m.get("HaendesammlungContainer");
    py::Object zeitberechnung = self.get("zeitberechnung");  // the arguments in Python's order
    py::Object startzeit_tag = self.get("startzeit_tag");
    self.set("hc", container(py::kw("zeitberechnung", zeitberechnung), py::kw("vorauslernen", vorauslernen),
                             py::kw("startzeit_tag", startzeit_tag)));
    self.set("maximale_wiederholungen_pro_tag", 3);
    self.set("maximale_beantwortungszeit", 60);
    self.set("maximale_beantwortungszeit_reizung", 180);
    self.set("anzahl_heute_gelernt", 0);
    self.set("NEW_STEPS", py::list({1, 10}));
    self.set("GRADUATING_INTERVAL", 1);
    self.set("EASY_INTERVAL", 4);
    self.set("STARTING_EASE", 250);
    self.set("EASY_BONUS", 130);
    self.set("INTERVAL_MODIFIER", 100);
    self.set("MAXIMUM_INTERVAL", 36500);
    self.set("LAPSE_STEPS", py::list({10, 1440}));
    self.set("NEW_INTERVAL", 70);
    self.set("MINIMUM_INTERVAL", 1);
    self.set("modus_vergessene_karten", false);
    self.set("vergessene_karten_erfolgreich_gelernt_liste", py::dict());
    self.set("fudge_nochmal", -1);
    self.set("vorauslernen_tage", vorauslernen.truthy() ? vorauslernen : py::Object(0));
    self.set("nur_neue_karten_anzeigen", nur_neue);
    self.set("gepruefte_neue_karten", 0);
    self.set("hard_factor", 120);
    // The stored settings come last; a failed load leaves the values it reached.
    py::attempt([&] { self.call("update_default_values"); });
}

// ---- learning-ahead switches ------------------------------------------------

void Karteikartenverwaltung_set_vorauslernen_tage(py::Object self, py::Object zahl) {
    self.get("hc").call("set_vorauslernen_tage", py::kw("zahl", zahl));
    self.set("vorauslernen_tage", zahl);
}

void Karteikartenverwaltung_set_vorauslernen(py::Object self, py::Object wert) {
    self.set("vorauslernen_tage", wert);
}

void Karteikartenverwaltung_vorauslernen_einstellen(py::Object self, py::Object wert) {
    self.call("set_vorauslernen", wert);
    self.set("nur_neue_karten_anzeigen", false);
}

void Karteikartenverwaltung_nur_neue_einstellen(py::Object self) {
    self.set("vorauslernen_tage", 0);
    self.set("nur_neue_karten_anzeigen", true);
}

// ---- the current collection -------------------------------------------------

py::Object Karteikartenverwaltung_bestimme_gegenwaertige_sammlung(py::Object self) {
    py::Object name = self.get("sammlungsort_name");
    if (!name.truthy()) return py::None;
    for (const py::Object& sammlung : self.get("hc").get("liste_aller_sammlungen"))
        if (sammlung.get("name") == name) return sammlung;
    return py::None;
}

void Karteikartenverwaltung_dictionary_speichern(py::Object self, py::Object /*name*/, py::Object modus) {
    self.get("hc").call("dictionary_speichern_richtige_sammlung", py::kw("name", self.get("sammlungsort_name")),
                        py::kw("modus", modus));
}

void Karteikartenverwaltung_faellig_liste_eintragen(py::Object self, py::Object wert, py::Object now) {
    py::Object name = self.get("sammlungsort_name");
    for (const py::Object& sammlung : self.get("hc").get("liste_aller_sammlungen"))
        if (sammlung.get("name") == name)
            sammlung.call("append_to_metadata", py::kw("key", "faellig_liste"), py::kw("wert", wert),
                          py::kw("now", now));
}

py::Object Karteikartenverwaltung_create_temp_haendesammlung(py::Object, py::Object zeitberechnung,
                                                             py::Object vorauslernen, py::Object name,
                                                             py::Object startzeit_tag, py::Object metadata,
                                                             py::Object karten) {
    return py::module().get("Haendesammlung")(py::kw("zeitberechnung", zeitberechnung),
                                              py::kw("vorauslernen", vorauslernen), py::kw("name", name),
                                              py::kw("startzeit_tag", startzeit_tag),
                                              py::kw("metadata", metadata), py::kw("karten", karten));
}

void Karteikartenverwaltung_set_durchlauf10_counter(py::Object self) {
    if (!py::attempt([&] { self.set("durchlauf_10_counter", self.get("durchlauf_10_counter") + py::Object(1)); }))
        self.set("durchlauf_10_counter", 0);
}

void Karteikartenverwaltung_nichts(py::Object, py::Object) {}
void Karteikartenverwaltung_nichts2(py::Object, py::Object, py::Object) {}

// ---- the learning-day clock and the step look-ahead -----------------------------

// The names that the present moment reads on every booked answer, interned at module start.
const py::Name kStunde("hour"), kGetDatetimeNow("get_datetime_now"), kStartzeitTagName("startzeit_tag");

}  // namespace

// Between midnight and the start hour it is still the previous learning day.
py::Object Karteikartenverwaltung_get_now(py::Object self) {
    py::Object jetzt = cf().call(kGetDatetimeNow);
    py::Object stunde = py::is_exact_datetime(jetzt) ? py::Object(py::wall_clock(jetzt).hour) : jetzt.get(kStunde);
    if (stunde < self.get(kStartzeitTagName))
        jetzt = jetzt - py::module().get("timedelta")(py::kw("days", 1));
    return jetzt;
}

namespace {

// A learning step of NEW_STEPS in seconds, at least `boden`; `ersatz` when
// the step cannot be read or multiplied.
py::Object schritt_sekunden(const py::Object& self, long index, long boden, long ersatz) {
    py::Object sekunden(ersatz);
    py::attempt([&] { sekunden = self.get("NEW_STEPS")[py::Object(index)] * py::Object(60); });
    return sekunden > py::Object(boden) ? sekunden : py::Object(boden);
}

py::Object Karteikartenverwaltung_voraus_1_min(py::Object self) { return schritt_sekunden(self, 0, 60, 60); }
py::Object Karteikartenverwaltung_voraus_10_min(py::Object self) { return schritt_sekunden(self, 1, 120, 600); }

// ---- settings -----------------------------------------------------------------

py::Object Karteikartenverwaltung_make_default_values_dictionary(py::Object self) {
    py::Object d = py::dict();
    for (const Einstellung& e : kEinstellungen) {
        if (e.art == Art::Heute)
            d.setitem(e.key, self.call("set_heute_bezogener_wert", py::kw("key", e.key),
                                       py::kw("wert", self.get(e.key))));
        else
            d.setitem(e.key, self.get(e.key));
    }
    return d;
}

void Karteikartenverwaltung_set_default_values(py::Object self) {
    setze_alle(self, Grenze::Standard);
    self.set("anzahl_neue_karten_in_sammlung_vorhanden", py::None);
    self.set("anzahl_heute_gelernt", 0);
}

void Karteikartenverwaltung_set_minimum_values(py::Object self) {
    setze_alle(self, Grenze::Minimum);
    self.set("NEW_STEPS_min", kSchrittMinimum);
    self.set("LAPSE_STEPS_min", kSchrittMinimum);
}

py::Object Karteikartenverwaltung_get_maximum_values(py::Object) {
    py::Object d = py::dict();
    for (const Einstellung& e : kEinstellungen)
        if (e.art != Art::Heute) d.setitem(e.key, wert(e, Grenze::Maximum));
    d.setitem("NEW_STEPS_min", kSchrittMaximum);
    d.setitem("LAPSE_STEPS_min", kSchrittMaximum);
    return d;
}

py::Object Karteikartenverwaltung_set_minimum_values_in_dict(py::Object self) {
    self.call("set_minimum_values");
    return self.call("make_default_values_dictionary");
}

void Karteikartenverwaltung_save_default_values(py::Object self, py::Object dictionary) {
    if (!dictionary.truthy()) dictionary = self.call("make_default_values_dictionary");
    pd().call("save_default_values", dictionary);
}

// Loads the stored settings over the defaults, key by key, and stores them
// back. With nothing stored, the values as they stand become the stored ones.
void Karteikartenverwaltung_update_default_values(py::Object self) {
    py::Object gespeichert = pd().call("get_lzv_settings");
    if (gespeichert.is_none()) {
        self.call("save_default_values");
        return;
    }
    self.call("set_default_values");
    for (const Einstellung& e : kEinstellungen) {
        if (e.art == Art::Heute)
            self.set(e.key, self.call("get_heute_bezogener_wert_aus_dict", gespeichert, e.key));
        else
            py::attempt([&] { self.set(e.key, gespeichert[e.key]); });
    }
    self.call("save_default_values");
}

// Deprecated: the three values are read back from the very same attributes.
void Karteikartenverwaltung_update_object_fields(py::Object self) {
    self.set("neue_karten_pro_tag", self.call("get_metadaten", "neue_karten_pro_tag"));
    self.set("neue_karten_nur_heute", self.call("get_metadaten", "neue_karten_nur_heute"));
    self.set("maximale_wiederholungen_pro_tag", self.call("get_metadaten", "wiederholungen_pro_tag"));
}

// A value that holds for the current learning day only: {day text: wert}.
py::Object Karteikartenverwaltung_set_heute_bezogener_wert(py::Object self, py::Object /*key*/, py::Object wert) {
    py::Object d = py::dict();
    d.setitem(lerntag_text(self), wert);
    return d;
}

// The value that the today-bound entry under `key` holds for the current
// learning day, or None. A plain int (exactly int: not a long, not a bool)
// counts for today and is rewritten into today's form. Any other entry is
// asked whether it holds today's text, as Python's `in` asks it: None, a
// number or a bool raise its TypeError, a text or a list without the day
// give None.
py::Object Karteikartenverwaltung_get_heute_bezogener_wert_aus_dict(py::Object self, py::Object dictionary,
                                                                     py::Object key) {
    if (!dictionary.truthy()) return py::None;
    if (debug_status()) py::assert_(dictionary.is_dict());
    if (!dictionary.contains(key)) return py::None;
    if (dictionary[key].type().is(py::builtin("int")))
        dictionary.setitem(key, self.call("set_heute_bezogener_wert", key, dictionary[key]));
    if (debug_status()) py::assert_(dictionary[key].is_dict());
    py::Object heute = lerntag_text(self);
    if (!dictionary[key].contains(heute)) return py::None;
    return dictionary[key][heute];
}

}  // namespace

void add_verwaltung_konfiguration(py::Class& cls) {
    using py::opt;
    cls.method("__init__", Karteikartenverwaltung_init,
               {opt("vorauslernen", 0), opt("nur_neue", false), opt("neue_karten_pro_tag", py::None)})
        .method("set_vorauslernen_tage", Karteikartenverwaltung_set_vorauslernen_tage, {"zahl"})
        .method("set_vorauslernen", Karteikartenverwaltung_set_vorauslernen, {"wert"})
        .method("vorauslernen_einstellen", Karteikartenverwaltung_vorauslernen_einstellen, {"wert"})
        .method("nur_neue_einstellen", Karteikartenverwaltung_nur_neue_einstellen)
        .method("bestimme_gegenwaertige_sammlung", Karteikartenverwaltung_bestimme_gegenwaertige_sammlung)
        .method("dictionary_speichern", Karteikartenverwaltung_dictionary_speichern, {"name", "modus"})
        .method("faellig_liste_eintragen", Karteikartenverwaltung_faellig_liste_eintragen, {"wert", "now"})
        .method("create_temp_haendesammlung", Karteikartenverwaltung_create_temp_haendesammlung,
                {"zeitberechnung", "vorauslernen", "name", "startzeit_tag", "metadata", "karten"})
        .method("set_durchlauf10_counter", Karteikartenverwaltung_set_durchlauf10_counter)
        .method("bestimme_sammlungsort_name", Karteikartenverwaltung_nichts, {"ausgewaehlte_karte"})
        .method("eintragen_ob_karte_erfolgreich", Karteikartenverwaltung_nichts2, {"card", "response"})
        .method("get_now", Karteikartenverwaltung_get_now)
        .property("voraus_1_min", Karteikartenverwaltung_voraus_1_min,
                  "the first learning step in seconds, at least 60")
        .property("voraus_10_min", Karteikartenverwaltung_voraus_10_min,
                  "the second learning step in seconds, at least 120")
        .method("make_default_values_dictionary", Karteikartenverwaltung_make_default_values_dictionary)
        .method("set_default_values", Karteikartenverwaltung_set_default_values)
        .method("set_minimum_values", Karteikartenverwaltung_set_minimum_values)
        .method("get_maximum_values", Karteikartenverwaltung_get_maximum_values)
        .method("set_minimum_values_in_dict", Karteikartenverwaltung_set_minimum_values_in_dict)
        .method("save_default_values", Karteikartenverwaltung_save_default_values, {opt("dictionary", py::None)})
        .method("update_default_values", Karteikartenverwaltung_update_default_values)
        .method("update_object_fields", Karteikartenverwaltung_update_object_fields)
        .method("set_heute_bezogener_wert", Karteikartenverwaltung_set_heute_bezogener_wert, {"key", "wert"})
        .method("get_heute_bezogener_wert_aus_dict", Karteikartenverwaltung_get_heute_bezogener_wert_aus_dict,
                {"dictionary", "key"});
    add_verwaltung_szenarien(cls);
}

}  // namespace kx7::karteikarten
