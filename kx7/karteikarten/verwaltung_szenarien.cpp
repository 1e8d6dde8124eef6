// Karteikartenverwaltung: test scenarios. Each puts every card of every
// registered collection into a fixed scheduling state and starts the day's
// records afresh, so the card selection and the scheduler can be tried out on
// late, due, early and new cards. A card that cannot be rewritten is left as
// far as it got, and the walk goes on with the next card.
#include <array>
#include <functional>

#include "kx7/karteikarten/classes.h"
#include "kx7/karteikarten/verwaltung_intern.h"

namespace kx7::karteikarten {

namespace {

constexpr long kTag = 86400;

// A day value of the scenarios' fresh records: a new empty list, or a count.
struct Tageswert {
    const char* key;
    bool liste;
    long zahl;
};

py::Object wert_von(const Tageswert& t) { return t.liste ? py::list() : py::Object(t.zahl); }

constexpr Tageswert L(const char* key) { return {key, true, 0}; }
constexpr Tageswert Z(const char* key, long zahl = 0) { return {key, false, zahl}; }

// Records of the overdue scenario.
constexpr std::array kVerspaetungTag{
    L("wiederholte_karten"), L("karte_erfolgreich_wiederholt"), L("alte_karten_gleich_richtig"),
    L("vorauslernen_modus_gelernt_karte_auf_again"), L("again_in_queue"), Z("reps"), Z("reps_kk"),
    Z("reps_reizung"), L("heute_falsch"), Z("wiederholt_richtig"), Z("alt_richtig"),
    L("neue_karte_heute_faellig_gestellt"), Z("wiederholungen_pro_tag", 3)};

// Records of the already-due scenario.
constexpr std::array kSchonFaelligTag{
    L("wiederholte_karten"), L("neue_karten_heute_angesehen"), L("again_in_queue"), L("heute_schon_angesehen"),
    L("vorauslernen_modus_gelernt_karte_auf_again"), L("heute_falsch"), Z("reps"), Z("reps_kk"), Z("reps_reizung"),
    L("alte_karten_gleich_richtig"), L("karte_erfolgreich_wiederholt"), Z("alt"), Z("alt_richtig"), Z("wiederholt"),
    Z("wiederholt_richtig"), Z("erneut_gelernt"), Z("erneut_gelernt_richtig")};

// Records of the early-review scenario.
constexpr std::array kFruehTag{
    L("wiederholte_karten"), L("karte_erfolgreich_wiederholt"), L("alte_karten_gleich_richtig"),
    L("vorauslernen_modus_gelernt_karte_auf_again"), L("again_in_queue"), Z("reps"), Z("reps_reizung"), Z("reps_kk"),
    Z("wiederholungen_pro_tag", 3), L("heute_falsch")};

// Records of the learning-ahead and the lateness-and-new scenarios.
constexpr std::array kNeuerTag{
    L("wiederholte_karten"), L("neue_karten_heute_angesehen"), L("again_in_queue"), L("heute_schon_angesehen"),
    L("neue_karte_heute_faellig_gestellt"), L("vorauslernen_modus_gelernt_karte_auf_again"), L("heute_falsch"),
    Z("reps"), Z("reps_kk"), Z("reps_reizung"), L("alte_karten_gleich_richtig"), L("karte_erfolgreich_wiederholt"),
    Z("alt"), Z("alt_richtig"), Z("wiederholt"), Z("wiederholt_richtig"), Z("erneut_gelernt"),
    Z("erneut_gelernt_richtig")};

py::Object uhr() { return cf().call("get_now"); }

// Local date and time of a moment in seconds since the epoch.
py::Object lokalzeit(const py::Object& sekunden) {
    return py::module().get("datetime").get("datetime").call("fromtimestamp", sekunden);
}

// The same conversion for one run over many cards: cards rewritten from the
// same moment share its (immutable) date and time value.
class Lokalzeiten {
public:
    py::Object operator()(const py::Object& sekunden) {
        if (!zuletzt_.valid() || !(sekunden == zuletzt_)) {
            wert_ = lokalzeit(sekunden);
            zuletzt_ = sekunden;
        }
        return wert_;
    }

private:
    py::Object zuletzt_, wert_;
};

// Walks the cards of a collection (the entry "metadata" is none), counting
// them from 1, and rewrites each under a guard of its own.
void karten_umschreiben(const py::Object& sammlung,
                        const std::function<void(const py::Object& karte, long position)>& umschreiben) {
    py::Object karten = sammlung.get("karten");
    long position = 0;
    for (const py::Object& bezeichner : karten) {
        if (!ist_karte(bezeichner)) continue;
        ++position;
        py::attempt([&] { umschreiben(karten[bezeichner], position); });
    }
}

// The collection's records replaced by a new table that holds each value for
// the day `tag` (a day text), written directly into it.
template <std::size_t N>
void tag_direkt_schreiben(const py::Object& sammlung, const std::array<Tageswert, N>& werte, const py::Object& tag) {
    py::Object metadata = py::dict();
    sammlung.set("metadata", metadata);
    for (const Tageswert& t : werte) {
        py::Object eintrag = py::dict();
        eintrag.setitem(tag, wert_von(t));
        metadata.setitem(t.key, eintrag);
    }
}

// The collection's records replaced by an empty table, then each value
// booked for the current learning day through the collection store.
template <std::size_t N>
void tag_neu_buchen(const py::Object& sammlung, const std::array<Tageswert, N>& werte) {
    sammlung.set("metadata", py::dict());
    for (const Tageswert& t : werte)
        sammlung.call("set_metadata", py::kw("key", t.key), py::kw("wert", wert_von(t)));
}

void speichern(const py::Object& self, const py::Object& sammlung) {
    self.get("hc").call("dictionary_speichern_richtige_sammlung", py::kw("name", sammlung.get("name")),
                        py::kw("modus", false));
}

py::Object sammlungen(const py::Object& self) { return self.get("hc").get("liste_aller_sammlungen"); }

// A learned card of four days' interval, first due and due at `faellig`,
// with long histories: what the two lateness scenarios write.
void als_gelernt_verspaetet(const py::Object& karte, const py::Object& faellig, Lokalzeiten& lokal) {
    karte.setitem("faellig_erstes_mal", lokal(faellig));
    karte.setitem("due", faellig);
    karte.setitem("interval", 4);
    karte.setitem("learnstatus", "learned");
    karte.setitem("karte_ist_neu", false);
    karte.setitem("ease_factor", 250);
    karte.setitem("last_interval_no_lapse", py::list({1, 4, 8, 17}));
    karte.setitem("last_interval", py::list({17}));
    karte.setitem("beantwortungszeiten", py::list({10, 14, 8, 17}));
}

// Learned, four days' interval, due since six days and ten minutes before each
// card's own clock reading; records dated on the calendar day of the latest
// reading. Nothing is saved.
void Karteikartenverwaltung_test_verspaetung(py::Object self) {
    py::Object letzte_ablesung = uhr();
    Lokalzeiten lokal;
    for (const py::Object& sammlung : sammlungen(self)) {
        karten_umschreiben(sammlung, [&](const py::Object& karte, long) {
            if (!karte.contains("due")) return;
            letzte_ablesung = uhr();
            als_gelernt_verspaetet(karte, letzte_ablesung - py::Object(600) - py::Object(6 * kTag), lokal);
        });
        tag_direkt_schreiben(sammlung, kVerspaetungTag, tagestext(lokalzeit(letzte_ablesung)));
    }
}

// A learned card of eight days' interval, due at `faellig`, with short
// histories: what the already-due and the early-review scenarios write.
void als_gelernt_faellig(const py::Object& karte, const py::Object& faellig) {
    karte.setitem("due", faellig);
    karte.setitem("interval", 8);
    karte.setitem("ease_factor", 265);
    karte.setitem("learnstatus", "learned");
    karte.setitem("last_interval_no_lapse", py::list({1, 4}));
    karte.setitem("last_interval", py::list({4}));
    karte.setitem("beantwortungszeiten", py::list({10, 14, 8, 17}));
}

// Learned and due since exactly one day; every collection saved.
void Karteikartenverwaltung_test_karten_schon_faellig(py::Object self) {
    py::Object faellig = uhr() - py::Object(kTag);
    for (const py::Object& sammlung : sammlungen(self)) {
        karten_umschreiben(sammlung, [&](const py::Object& karte, long) {
            if (karte.contains("due")) als_gelernt_faellig(karte, faellig);
        });
        tag_neu_buchen(sammlung, kSchonFaelligTag);
        speichern(self, sammlung);
    }
}

// Learned and due in exactly three days; records dated on the calendar day of
// that moment; every collection saved.
void Karteikartenverwaltung_test_frueh(py::Object self) {
    py::Object faellig = uhr() + py::Object(3 * kTag);
    py::Object tag = tagestext(lokalzeit(faellig));
    for (const py::Object& sammlung : sammlungen(self)) {
        karten_umschreiben(sammlung, [&](const py::Object& karte, long) {
            if (karte.contains("due")) als_gelernt_faellig(karte, faellig);
        });
        tag_direkt_schreiben(sammlung, kFruehTag, tag);
        speichern(self, sammlung);
    }
}

// A learned card of four days' interval, due in three days, first due three
// days ago, last answered "good", with empty histories. Nothing is saved.
void Karteikartenverwaltung_test_vorauslernen(py::Object self) {
    py::Object faellig = uhr() + py::Object(3 * kTag);
    py::Object erstes_mal = faellig - py::Object(6 * kTag);
    Lokalzeiten lokal;
    for (const py::Object& sammlung : sammlungen(self)) {
        karten_umschreiben(sammlung, [&](const py::Object& karte, long) {
            if (!karte.contains("due")) return;
            karte.setitem("faellig_erstes_mal", lokal(erstes_mal));
            karte.setitem("due", faellig);
            karte.setitem("interval", 4);
            karte.setitem("learnstatus", "learned");
            karte.setitem("karte_ist_neu", false);
            karte.setitem("ease_factor", 250);
            karte.setitem("last_interval_no_lapse", py::list());
            karte.setitem("last_interval", py::list());
            karte.setitem("beantwortungszeiten", py::list());
            karte.setitem("letzte_antwort", "good");
        });
        tag_neu_buchen(sammlung, kNeuerTag);
    }
}

// Cards at odd positions become new cards never made due; cards at even
// positions become learned cards that fell due six days ago. Nothing is saved.
void Karteikartenverwaltung_test_verspaetung_und_neue(py::Object self) {
    py::Object jetzt = uhr();
    Lokalzeiten lokal;
    for (const py::Object& sammlung : sammlungen(self)) {
        karten_umschreiben(sammlung, [&](const py::Object& karte, long position) {
            if (position % 2 == 0) {
                if (!karte.contains("due")) return;
                als_gelernt_verspaetet(karte, jetzt - py::Object(6 * kTag), lokal);
                karte.setitem("letzte_antwort", "good");
                return;
            }
            jetzt = uhr();
            karte.setitem("faellig_erstes_mal", py::None);
            karte.setitem("due", py::None);
            karte.setitem("interval", py::None);
            karte.setitem("learnstatus", "learning");
            karte.setitem("karte_ist_neu", true);
            karte.setitem("ease_factor", 130);
            karte.setitem("last_interval_no_lapse", py::list());
            karte.setitem("last_interval", py::list());
            karte.setitem("beantwortungszeiten", py::list());
            karte.setitem("letzte_antwort", py::None);
        });
        tag_neu_buchen(sammlung, kNeuerTag);
    }
}

}  // namespace

void add_verwaltung_szenarien(py::Class& cls) {
    cls.method("test_verspaetung", Karteikartenverwaltung_test_verspaetung)
        .method("test_karten_schon_faellig", Karteikartenverwaltung_test_karten_schon_faellig)
        .method("test_frueh", Karteikartenverwaltung_test_frueh)
        .method("test_vorauslernen", Karteikartenverwaltung_test_vorauslernen)
        .method("test_verspaetung_und_neue", Karteikartenverwaltung_test_verspaetung_und_neue);
}

}  // namespace kx7::karteikarten
