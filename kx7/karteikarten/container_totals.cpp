// HaendesammlungContainer: totals of the collections' counters and of today's
// answer figures, and the tests, maxima, sums and joined identifier lists over
// all collections.
//
// Every method asks each collection of liste_aller_sammlungen in list order
// and catches nothing: the first failing collection ends the call. The totals
// start at the integer 0 and use the runtime's in-place addition.
#include <array>
#include <cstddef>
#include <utility>

#include "kx7/karteikarten/container.h"

namespace kx7::karteikarten {

namespace {

// How one collection's answer enters a total.
enum class Summand {
    WieGeliefert,   // added as it comes: None or a text makes the addition fail
    FalschAlsNull,  // a false answer (None, 0) counts as 0
    Laenge,         // the length of the answer, a list of identifiers
};

py::Object beitrag(const py::Object& antwort, Summand summand) {
    switch (summand) {
        case Summand::FalschAlsNull: return antwort.truthy() ? antwort : py::Object(0);
        case Summand::Laenge: return static_cast<long>(antwort.len());
        case Summand::WieGeliefert: break;
    }
    return antwort;
}

// The total of what `frage(sammlung)` answers for each collection of `sammlungen`.
template <class Frage>
py::Object summieren(const py::Object& sammlungen, Summand summand, Frage frage) {
    py::Object summe = 0;
    for (const py::Object& sammlung : sammlungen) summe += beitrag(frage(sammlung), summand);
    return summe;
}

// One total: the collection operation asked, without arguments or, for the
// per-day metadata, with the keyword `key` alone.
struct Summe {
    const char* methode;    // the container's method
    const char* operation;  // the collection's operation
    const char* key;        // get_metadata_heute's key; nullptr: no argument
    Summand summand;
    const char* doc = nullptr;
};

const py::Name kKey("key");

// The question of one total, its names made once for all collections asked.
struct Frage {
    explicit Frage(const Summe& s) : operation(s.operation), key(s.key ? py::Object(s.key) : py::Object()) {}
    py::Object operator()(const py::Object& sammlung) const {
        return key.valid() ? sammlung.call(operation, py::kw(kKey, key)) : sammlung.call(operation);
    }
    const char* operation;
    py::Object key;
};

constexpr std::array kSummen{
    // The collections' counters, added as they come.
    Summe{"iterate_anzahl_karte_erfolgreich_gelernt", "anzahl_karte_erfolgreich_gelernt", nullptr,
          Summand::WieGeliefert},
    Summe{"iterate_anzahl_erfolgreich_wiederholte_karten", "anzahl_erfolgreich_wiederholte_karten", nullptr,
          Summand::WieGeliefert, " deprecated? "},
    Summe{"iterate_anzahl_wiederholte_karten", "anzahl_wiederholte_karten", nullptr, Summand::WieGeliefert,
          " Anzahl Wiederholungen alle Sammlungen, aber nur heute "},
    Summe{"iterate_anzahl_alte_karten_gleich_richtig_alle", "anzahl_alte_karten_gleich_richtig_alle_daten", nullptr,
          Summand::WieGeliefert, "deprecated"},
    Summe{"iterate_anzahl_alte_karten_gleich_richtig_heute", "anzahl_alte_karten_gleich_richtig_heute", nullptr,
          Summand::WieGeliefert},
    Summe{"iterate_anzahl_heute_falsch", "anzahl_heute_falsch", nullptr, Summand::WieGeliefert},
    Summe{"iterate_get_anzahl_neue_karten_heute_angesehen", "get_anzahl_neue_karten_heute_angesehen", nullptr,
          Summand::WieGeliefert},
    Summe{"iterate_get_anzahl_vormals_neu_heute", "get_anzahl_vormals_neu_heute", nullptr, Summand::WieGeliefert},
    Summe{"iterate_get_anzahl_neue_karten_gleich_richtig", "get_anzahl_neue_karten_gleich_richtig", nullptr,
          Summand::WieGeliefert},
    Summe{"iterate_anzahl_again_in_queue", "anzahl_again_in_queue", nullptr, Summand::WieGeliefert},
    Summe{"get_anzahl_karten", "get_anzahl_karten", nullptr, Summand::WieGeliefert},

    // Today's answer counters of the per-day metadata; nothing counted yet is 0.
    Summe{"iterate_anzahl_neue_karten_heute", "get_metadata_heute", "neu", Summand::FalschAlsNull},
    Summe{"iterate_anzahl_wiederholte_karten_heute", "get_metadata_heute", "wiederholt", Summand::FalschAlsNull},
    Summe{"iterate_anzahl_wiederholt_richtig_karten_heute", "get_metadata_heute", "wiederholt_richtig",
          Summand::FalschAlsNull},
    // Despite its name it takes no collection name: the same total over all collections.
    Summe{"anzahl_wiederholt_richtig_karten_heute_richtige_sammlung", "get_metadata_heute", "wiederholt_richtig",
          Summand::FalschAlsNull},
    Summe{"iterate_anzahl_alte_karten_heute", "get_metadata_heute", "alt", Summand::FalschAlsNull},
    Summe{"iterate_anzahl_alte_karten_heute_richtig", "get_metadata_heute", "alt_richtig", Summand::FalschAlsNull},
    Summe{"iterate_anzahl_erneut_gelernte_karten_heute", "get_metadata_heute", "erneut_gelernt",
          Summand::FalschAlsNull},
    Summe{"iterate_anzahl_erneut_gelernte_karten_heute_richtig", "get_metadata_heute", "erneut_gelernt_richtig",
          Summand::FalschAlsNull},

    // The collections' counts of cards repeated on schedule.
    Summe{"iterate_anzahl_heute_planmaessig_wiederholte_karten", "anzahl_heute_planmaessig_wiederholte_karten",
          nullptr, Summand::FalschAlsNull},
    Summe{"iterate_anzahl_insgesamt_planmaessig_wiederholte_karten",
          "anzahl_insgesamt_planmaessig_wiederholte_karten", nullptr, Summand::FalschAlsNull},

    // Cards made due for the first time today and still due: list lengths.
    Summe{"iterate_get_anzahl_heute_erstmalig_faellig_gestellt_noch_faellig",
          "get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig", nullptr, Summand::Laenge},
    Summe{"iterate_get_neue_karten", "get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig", nullptr,
          Summand::Laenge},
};

// The wrong answers over all days, of the given sequence of collections or,
// with none given, of the registry's.
constexpr Summe kFalschAlleDaten{"iterate_anzahl_heute_falsch_alle_daten", "anzahl_karten_heute_falsch_alle_daten",
                                 nullptr, Summand::WieGeliefert};

void summen_einrichten(py::Class& c) {
    for (const Summe& summe : kSummen) {
        c.method(summe.methode, [&summe](py::Object self) {
            return summieren(self.get("liste_aller_sammlungen"), summe.summand, Frage(summe));
        }, {}, summe.doc);
    }
}

py::Object HaendesammlungContainer_iterate_anzahl_heute_falsch_alle_daten(py::Object self, py::Object liste) {
    if (liste.is_none()) liste = self.get("liste_aller_sammlungen");
    return summieren(liste, kFalschAlleDaten.summand, Frage(kFalschAlleDaten));
}

// ---- Tests, maximum and sums that steer the daily quotas -----------------------

// True as soon as one collection's value is below grenzwert; later collections are not asked.
template <class Wert>
bool existiert_unter_grenzwert(const py::Object& self, const py::Object& grenzwert, Wert wert) {
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen"))
        if (wert(sammlung) < grenzwert) return true;
    return false;
}

bool HaendesammlungContainer_heute_faellig_gestellt_kleiner_grenzwert(py::Object self, py::Object grenzwert) {
    return existiert_unter_grenzwert(self, grenzwert, [](const py::Object& sammlung) {
        return sammlung.call("get_anzahl_vormals_neu_heute");
    });
}

// Cards learned successfully, less the old cards repeated successfully today (asked first).
bool HaendesammlungContainer_existiert_sammlung_heute_faellig_gestellt_kleiner_grenzwert_neue_karten(
    py::Object self, py::Object grenzwert) {
    return existiert_unter_grenzwert(self, grenzwert, [](const py::Object& sammlung) {
        py::Object alt = sammlung.call("get_anzahl_karte_alt_erfolgreich_wiederholt_heute");
        return sammlung.call("anzahl_karte_erfolgreich_gelernt") - alt;
    });
}

// The most new cards not yet made due in one collection, never below 0.
py::Object HaendesammlungContainer_get_max_neue_karten_vorhanden(py::Object self) {
    py::Object maximum = 0;
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen")) {
        py::Object anzahl = sammlung.call("anzahl_due_none");
        if (anzahl > maximum) maximum = anzahl;
    }
    return maximum;
}

// Cards due today, looking ahead by voraus plus the registry's vorauslernen.
py::Object HaendesammlungContainer_iterate_get_due_today(py::Object self, py::Object voraus) {
    return summieren(self.get("liste_aller_sammlungen"), Summand::WieGeliefert, [&](const py::Object& sammlung) {
        return sammlung.call("get_due_today", py::kw("voraus", voraus + self.get("vorauslernen")));
    });
}

py::Object HaendesammlungContainer_iterate_wiederholbare_ueber_grenzwert(py::Object self, py::Object grenzwert_neu,
                                                                       py::Object grenzwert_wiederholungen,
                                                                       py::Object voraus) {
    return summieren(self.get("liste_aller_sammlungen"), Summand::FalschAlsNull, [&](const py::Object& sammlung) {
        return sammlung.call("wiederholbare_ueber_grenzwert", grenzwert_neu, grenzwert_wiederholungen, voraus);
    });
}

// New cards made due today and still due, plus new cards answered without
// success; an identifier in both lists counts twice.
py::Object HaendesammlungContainer_iterate_get_neue_karten_mit_erfolglos(py::Object self) {
    return summieren(self.get("liste_aller_sammlungen"), Summand::WieGeliefert, [](const py::Object& sammlung) {
        long erstmalig = static_cast<long>(
            sammlung.call("get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig").len());
        long erfolglos = static_cast<long>(sammlung.call("get_bezeichner_neu_erfolglos").len());
        return py::Object(erfolglos + erstmalig);
    });
}

// ---- Joined identifier lists ----------------------------------------------------

// A method's `faellig` is accepted and not passed on: every collection is asked with faellig None.
struct Liste {
    const char* methode;
    const char* operation;
};

constexpr std::array kListen{
    Liste{"iterate_get_heute_wiederholt_erfolgreich_noch_faellig",
          "get_bezeichner_wiederholt_erfolgreich_noch_faellig"},
    Liste{"iterate_get_heute_wiederholt_nicht_erfolgreich", "get_bezeichner_heute_wiederholt_nicht_erfolgreich"},
};

// Joins the collections' lists; the collections are always asked with faellig None.
void listen_einrichten(py::Class& c) {
    for (const Liste& liste : kListen) {
        c.method(liste.methode, [&liste](py::Object self, py::Object /*faellig*/) {
            py::Object bezeichner = py::list();
            for (const py::Object& sammlung : self.get("liste_aller_sammlungen"))
                bezeichner += sammlung.call(liste.operation, py::kw("faellig", py::None));
            return bezeichner;
        }, {py::opt("faellig", py::None)});
    }
}

// Has every collection look up its cards forgotten since zeitpunkt_vergangenheit; the answers are dropped.
void HaendesammlungContainer_iterate_get_vergessene_karten(py::Object self, py::Object zeitpunkt_vergangenheit) {
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen"))
        sammlung.call("get_vergessene_karten", py::kw("zeitpunkt_vergangenheit", zeitpunkt_vergangenheit));
}

}  // namespace

void add_container_totals(py::Class& c) {
    summen_einrichten(c);
    c.method(kFalschAlleDaten.methode, HaendesammlungContainer_iterate_anzahl_heute_falsch_alle_daten,
             {py::opt("liste", py::None)})
        .method("heute_faellig_gestellt_kleiner_grenzwert",
                HaendesammlungContainer_heute_faellig_gestellt_kleiner_grenzwert, {"grenzwert"})
        .method("existiert_sammlung_heute_faellig_gestellt_kleiner_grenzwert_neue_karten",
                HaendesammlungContainer_existiert_sammlung_heute_faellig_gestellt_kleiner_grenzwert_neue_karten,
                {"grenzwert"})
        .method("get_max_neue_karten_vorhanden", HaendesammlungContainer_get_max_neue_karten_vorhanden)
        .method("iterate_get_due_today", HaendesammlungContainer_iterate_get_due_today, {py::opt("voraus", 0)})
        .method("iterate_wiederholbare_ueber_grenzwert", HaendesammlungContainer_iterate_wiederholbare_ueber_grenzwert,
                {"grenzwert_neu", "grenzwert_wiederholungen", "voraus"})
        .method("iterate_get_neue_karten_mit_erfolglos", HaendesammlungContainer_iterate_get_neue_karten_mit_erfolglos);
    listen_einrichten(c);
    c.method("iterate_get_vergessene_karten", HaendesammlungContainer_iterate_get_vergessene_karten,
             {"zeitpunkt_vergangenheit"});
}

}  // namespace kx7::karteikarten
