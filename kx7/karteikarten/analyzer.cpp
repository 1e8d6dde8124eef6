// HaendesammlungVerteilungAnalyzer: a diagnostic report over one collection.
//
// Its getters sort the collection's cards into the categories of the learning
// day by asking the collection's own queries and keeping each answer, as it
// comes, in an attribute named after the category. `analyse` runs them in the
// order their data needs, checks that every category holds only this
// collection's cards, and `show` prints the sizes and some contents. Nothing
// in card selection or scheduling reads the report.
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

#include "kx7/karteikarten/classes.h"
#include "py/guard.h"

namespace kx7::karteikarten {

namespace {

// The look-ahead of the cards due but not today and of the due cards: ten minutes.
constexpr long kVorausSekunden = 600;
// The look-ahead with which the best new cards are chosen.
constexpr long kVorausBesteNeue = 10;

// Returns the collection's bound operation without calling it; the caller adds the argument list.
// The collection is read from the attribute on each use, so a getter asks whatever `sammlung`
// holds at that moment.
py::Object sammlung_op(const py::Object& self, const char* operation) {
    return self.get("sammlung").get(operation);
}

// --- construction and limits ---------------------------------------------

void Analyzer_init(py::Object self, py::Object sammlung) {
    // Only the inputs of the report are set here. No category attribute exists yet, so the getters
    // have to run before the checks and `show` can read their results.
    self.set("sammlung", sammlung);
    // The name is taken once, at construction. `pruefe_bezeichner` compares identifiers with this
    // stored value and does not ask the collection again.
    self.set("name", sammlung.get("name"));
    // Both limits start at 2 and stay in force until a setter replaces them.
    self.set("grenzwert_neue_karten_heute", 2);
    self.set("grenzwert_wiederholungen", 2);
    self.set("voraus", kVorausSekunden);  // no getter reads it: they pass their own constants
}

// Stores the limit without testing its range and recomputes nothing. It has to be set before
// `get_anzahl_neue_karten_faellig_stellbar_und_ausstehend` runs, because that getter hands it to
// the collection; results already stored stay as they are.
void Analyzer_set_grenzwert_neue_karten_heute(py::Object self, py::Object anzahl) {
    self.set("grenzwert_neue_karten_heute", anzahl);
}

// The same rule holds here: the value takes effect the next time
// `get_grenzwert_maximale_wiederholungen` runs.
void Analyzer_set_grenzwert_wiederholungen(py::Object self, py::Object anzahl) {
    self.set("grenzwert_wiederholungen", anzahl);
}

// The card manager builds the report and calls this; it computes nothing.
void Analyzer_do(py::Object) {}

// --- category getters ------------------------------------------------------

// The getters that ask one query without arguments and keep its answer.
struct EinfacheKategorie {
    const char* getter;
    // The name of the collection's query, which often differs from the getter's name:
    // `get_neue_karten` asks `get_due_none`.
    const char* operation;
    // The attribute that receives the answer. Other getters, the checks and `show` read it by this
    // exact text, so a renamed entry must be changed there too.
    const char* attribut;
};
// Each row becomes one method in `install_einfache_kategorien`. A getter that passes arguments,
// stores more than one value or depends on another category needs a function of its own below.
constexpr EinfacheKategorie kEinfacheKategorien[] = {
    {"get_neue_karten", "get_due_none", "neue_karten"},
    {"get_neue_karten_erfolgreich", "get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner",
     "neue_karten_erfolgreich"},
    {"get_faellig_gestellt_noch_nie_angesehen", "get_bezeichner_heute_faellig_noch_nie_angesehen",
     "faellig_gestellt_noch_nie_angesehen"},
    {"get_heute_erstmalig_faellig_gestellt_noch_faellig",
     "get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig", "heute_erstmalig_faellig_gestellt_noch_faellig"},
    {"get_heute_faellig_gestellt_bezeichner", "get_bezeichner_heute_erstes_mal_angesehen", "heute_faellig_gestellt"},
    {"get_heute_angesehen", "get_heute_angesehen", "heute_angesehen_bezeichner"},
    {"get_anzahl_offene_heute_schon_angesehen_nicht_erfolgreich",
     "get_anzahl_heute_angesehen_nicht_erfolgreich_wiederholt",
     "anzahl_offene_heute_schon_angesehen_nicht_erfolgreich"},
};


// Without an argument the due identifiers come from the holder that `get_faellige` stored, so that
// getter must have run first. A list passed in is used as it stands and the holder is not read.
void Analyzer_get_faellig_wiederholt_nicht_mehr_faellig(py::Object self, py::Object faellige) {
    if (faellige.is_none()) faellige = self.get("karten_faellig_heute_halter").call("get_bezeichner");
    py::Object query = sammlung_op(self, "get_bezeichner_wiederholt_erfolgreich_nicht_mehr_faellig");
    self.set("heute_wiederholt_nicht_mehr_faellig", query(faellige));
}

// Asks two separate sources. The entry from today's metadata goes into `wiederholte_karten`, which
// the consistency check walks; the answer of the second query goes into `wiederholte_karten_neu`,
// which `show` prints.
void Analyzer_get_wiederholte_karten(py::Object self) {
    self.set("wiederholte_karten", sammlung_op(self, "get_metadata_heute")("karte_erfolgreich_wiederholt"));
    self.set("wiederholte_karten_neu", sammlung_op(self, "get_bezeichner_wiederholte_karten")());
}

// Keeps the answer in two forms: the holder for its length and the check, and its identifiers for
// the getter that combines them with the cards seen today.
void Analyzer_get_faellig_aber_nicht_heute(py::Object self) {
    self.set("faellig_aber_nicht_heute", sammlung_op(self, "get_due_aber_nicht_heute_faellig")(kVorausSekunden));
    // The identifiers are drawn from the holder just stored, not from a second query, so both
    // attributes describe the same answer.
    self.set("faellig_aber_nicht_heute_bezeichner", self.get("faellig_aber_nicht_heute").call("get_bezeichner"));
}

// Works only on stored results: `get_faellig_aber_nicht_heute` and `get_heute_angesehen` must both
// have run before it.
void Analyzer_get_faellig_aber_nicht_heute_heute_nicht_angesehen(py::Object self) {
    py::Object query = sammlung_op(self, "get_bezeichner_heute_nicht_faellig_nicht_heute_angesehen");
    // C++ does not fix the order in which call arguments are evaluated, so the two reads are made
    // into locals first.
    py::Object nicht_heute = self.get("faellig_aber_nicht_heute_bezeichner");  // the arguments in Python's order
    py::Object angesehen = self.get("heute_angesehen_bezeichner");
    self.set("faellig_aber_nicht_heute_heute_nicht_angesehen",
             query(py::kw("faellig_aber_nicht_heute_bezeichner", nicht_heute), py::kw("heute_angesehen", angesehen)));
}

// The two arguments fall back independently when they are None. The result is what the
// collection's `set1_intersection_set2` returns for the two lists.
void Analyzer_get_heute_faellig_schon_laenger_faellig_noch_nicht_angesehen(py::Object self,
                                                                          py::Object vor_heute_faellig,
                                                                          py::Object heute_faellig_gestellt) {
    // This fallback serves the call only and is not stored, unlike the next one.
    if (vor_heute_faellig.is_none())
        vor_heute_faellig = sammlung_op(self, "get_due_vor_heute")().call("get_bezeichner");
    // A missing list is queried afresh and also replaces the attribute `heute_faellig_gestellt`,
    // even if an earlier getter had filled it. A list passed by the caller leaves the attribute
    // untouched.
    if (heute_faellig_gestellt.is_none()) {
        heute_faellig_gestellt = sammlung_op(self, "get_bezeichner_heute_erstes_mal_angesehen")();
        self.set("heute_faellig_gestellt", heute_faellig_gestellt);
    }
    self.set("heute_faellig_schon_laenger_faellig_noch_nicht_angesehen",
             sammlung_op(self, "set1_intersection_set2")(vor_heute_faellig, heute_faellig_gestellt));
}

// The argument is forwarded unchanged, including the None of a call without arguments; here the
// collection receives the None, and the stored `faellig_aber_nicht_heute_bezeichner` is not put in
// its place. The cards seen today do come from the attribute, so `get_heute_angesehen` must have
// run.
void Analyzer_get_faellig_aber_nicht_heute_heute_angesehen(py::Object self,
                                                          py::Object faellig_aber_nicht_heute_bezeichner) {
    py::Object query = sammlung_op(self, "get_bezeichner_heute_nicht_faellig_heute_angesehen");
    self.set("faellig_aber_nicht_heute_heute_angesehen",
             query(py::kw("faellig_aber_nicht_heute_bezeichner", faellig_aber_nicht_heute_bezeichner),
                   py::kw("heute_angesehen", self.get("heute_angesehen_bezeichner"))));
}

void Analyzer_get_anzahl_neue_karten_faellig_stellbar_und_ausstehend(py::Object self) {
    py::Object query = sammlung_op(self, "anzahl_neue_karten_faellig_stellbar");
    // The answer must unpack into exactly two values, and their order matters: first the number
    // that can be made due, then the number still outstanding, which `get_beste_heute_neue` uses
    // as its card count.
    auto [stellbar, ausstehend] =
        py::unpack<2>(query(py::kw("grenzwert_neue_karten", self.get("grenzwert_neue_karten_heute"))));
    self.set("anzahl_neue_karten_faellig_stellbar", stellbar);
    self.set("neue_karten_heute_faellig_gestellt_ausstehend", ausstehend);
    self.set("anzahl_neue_karten_faellig_stellbar_echt", stellbar);
}

// Reads the outstanding number as its `anzahl`, so the getter above must have run. The look-ahead
// here is 10, not the 600 used for the due cards.
void Analyzer_get_beste_heute_neue(py::Object self) {
    py::Object query = sammlung_op(self, "finde_beste_neue");
    self.set("heute_faellige", query(py::kw("anzahl", self.get("neue_karten_heute_faellig_gestellt_ausstehend")),
                                     py::kw("voraus", kVorausBesteNeue)));
}

// The look-ahead is the caller's, with 600 as the registered default.
// `get_faellig_aber_nicht_heute` always uses 600, and `laengen_stimmen` adds the sizes of both
// holders, so a different value here would sum answers made with different look-aheads.
void Analyzer_get_faellige(py::Object self, py::Object voraus) {
    py::Object query = sammlung_op(self, "get_faellige_cards");
    self.set("karten_faellig_heute_halter", query(py::kw("voraus", voraus), py::kw("vorauslernen", true)));
    // Taken from the holder just stored, so `karten_faellig_heute` and the holder cannot come from
    // different queries. `analyse` passes this list on to the getter of the cards no longer due.
    self.set("karten_faellig_heute", self.get("karten_faellig_heute_halter").call("get_bezeichner"));
}

// Turns the configured limit into the collection's answer for the possible repetitions. The limit
// itself stays unchanged, and the result is stored under a separate name for `show`.
void Analyzer_get_grenzwert_maximale_wiederholungen(py::Object self) {
    py::Object query = sammlung_op(self, "get_anzahl_moegliche_wiederholungen");
    self.set("grenzwert_maximale_wiederholungen",
             query(py::kw("grenzwert_wiederholungen", self.get("grenzwert_wiederholungen"))));
}

// Passes None for `faellig` explicitly, so it does not depend on `get_faellige` having run, in
// contrast to `get_faellig_wiederholt_nicht_mehr_faellig`.
void Analyzer_get_heute_wiederholt_erfolgreich_noch_faellig(py::Object self) {
    py::Object query = sammlung_op(self, "get_bezeichner_wiederholt_erfolgreich_noch_faellig");
    self.set("heute_wiederholt_erfolgreich_noch_faellig", query(py::kw("faellig", py::None)));
}

void Analyzer_get_heute_wiederholt_nicht_erfolgreich(py::Object self) {
    py::Object query = sammlung_op(self, "get_bezeichner_heute_wiederholt_nicht_erfolgreich");
    self.set("heute_wiederholt_nicht_erfolgreich", query(py::kw("faellig", py::None)));
}

// --- consistency checks ----------------------------------------------------

// Every identifier must begin with the collection's name. With assertions
// switched off (python -O) the identifiers are still walked, but none is
// tested and the name is not read.
void pruefe_bezeichner(const py::Object& self, const py::Object& bezeichner) {
    for (const py::Object& b : bezeichner) {
        // With the name "A1" the identifier "A1-7" passes and "B2-7" raises. The first mismatch
        // ends the walk and the exception leaves the calling check; an empty sequence passes. The
        // switch is tested first, so with assertions off `startswith` is not called.
        if (py::asserts_enabled() && !b.call("startswith", self.get("name")).truthy())
            py::raise(PyExc_AssertionError);
    }
}

// The check of a category that holds a card holder; a false value holds no cards.
void pruefe_halter(const py::Object& self, const char* attribut) {
    py::Object halter = self.get(attribut);
    // Returning here keeps `get_bezeichner` from being called on a value such as None.
    if (!halter.truthy()) return;
    pruefe_bezeichner(self, halter.call("get_bezeichner"));
}

void Analyzer_assert_neue_karten(py::Object self) { pruefe_halter(self, "neue_karten"); }

// Holds a Kartenhalter or a plain list of identifiers.
void Analyzer_assert_heute_faellig_gestellt(py::Object self) {
    // Both accepted forms end in the same prefix check; they differ only in how the identifiers
    // are reached. Any other true value raises a type error, and does so with assertions off as
    // well, because this test does not depend on the switch.
    py::Object wert = self.get("heute_faellig_gestellt");
    if (!wert.truthy()) return;
    if (wert.isinstance(py::module().get("Kartenhalter")))
        pruefe_bezeichner(self, wert.call("get_bezeichner"));
    else if (wert.is_list())
        pruefe_bezeichner(self, wert);
    else
        py::raise_type_error("heute_faellig_gestellt ist weder ein Kartenhalter noch eine Liste: " +
                             wert.type().repr().as_string());
}

void Analyzer_assert_heute_faellige(py::Object self) { pruefe_halter(self, "heute_faellige"); }

void Analyzer_assert_faellige_aber_nicht_heute(py::Object self) { pruefe_halter(self, "faellig_aber_nicht_heute"); }

// Checks the holder itself; the list `karten_faellig_heute` was drawn from it and is not walked
// separately.
void Analyzer_assert_faellig_heute_halter(py::Object self) { pruefe_halter(self, "karten_faellig_heute_halter"); }

// A sequence of identifiers, walked directly.
void Analyzer_assert_wiederholte_karten(py::Object self) {
    // This value comes from the day's metadata and is already the sequence of identifiers, so
    // there is no `get_bezeichner` step as in `pruefe_halter`.
    py::Object wert = self.get("wiederholte_karten");
    if (!wert.truthy()) return;
    pruefe_bezeichner(self, wert);
}

void Analyzer_assert_karten_nur_aus_sammlung(py::Object self) {
    // The checks are called by their registered names, so this list must match the names in the
    // class definition. They run in this order, and the first one that raises keeps the later ones
    // from running. Each reads its attribute without a fallback, so the matching getters must have
    // run.
    for (const char* check : {"assert_neue_karten", "assert_heute_faellig_gestellt", "assert_heute_faellige",
                              "assert_faellige_aber_nicht_heute", "assert_faellig_heute_halter",
                              "assert_wiederholte_karten"})
        self.call(check);
}

// --- the full run ----------------------------------------------------------

void Analyzer_analyse(py::Object self) {
    // Each step is called by name and leaves its result in attributes, which are the only link
    // between the steps. An exception ends the run at that point: earlier categories are then
    // filled and later ones keep their previous state or are still absent.
    self.call("get_neue_karten");
    self.call("get_neue_karten_erfolgreich");
    self.call("get_faellig_gestellt_noch_nie_angesehen");
    // Has to come before the consistency check, which reads `heute_faellig_gestellt`.
    self.call("get_heute_faellig_gestellt_bezeichner");
    self.call("get_anzahl_neue_karten_faellig_stellbar_und_ausstehend");
    self.call("get_beste_heute_neue");  // as many as the step before found outstanding
    self.call("get_grenzwert_maximale_wiederholungen");
    self.call("get_anzahl_offene_heute_schon_angesehen_nicht_erfolgreich");
    self.call("get_faellig_aber_nicht_heute");
    // Called without an argument, so the registered default of 600 applies, the same look-ahead as
    // in the step before.
    self.call("get_faellige");
    // Needs the list that `get_faellige` has just stored. Moved ahead of that step, it would read
    // an attribute that is absent or left from an earlier run.
    self.call("get_faellig_wiederholt_nicht_mehr_faellig", py::kw("faellige", self.get("karten_faellig_heute")));
    self.call("get_wiederholte_karten");
    self.call("assert_karten_nur_aus_sammlung");  // all six checked categories are filled by now
    self.call("get_heute_erstmalig_faellig_gestellt_noch_faellig");
    // Must precede the next two steps, which both read `heute_angesehen_bezeichner`.
    self.call("get_heute_angesehen");
    self.call("get_faellig_aber_nicht_heute_heute_nicht_angesehen");
    self.call("get_faellig_aber_nicht_heute_heute_angesehen");
    self.call("get_heute_wiederholt_erfolgreich_noch_faellig");
    self.call("get_heute_wiederholt_nicht_erfolgreich");
    // Runs without arguments, so it asks for both lists itself and stores `heute_faellig_gestellt`
    // anew; `show` prints this later answer, not the one from the start of the run.
    self.call("get_heute_faellig_schon_laenger_faellig_noch_nicht_angesehen");
}

// --- the printed report ----------------------------------------------------

constexpr const char* kTrennlinie = "**************************************************";

// Counts through `anzahl_karten`, which leaves out the key "metadata": a card dict with 21
// entries, one of them "metadata", gives 20.
long anzahl_karten_der_sammlung(const py::Object& self) { return anzahl_karten(self.get("sammlung").get("karten")); }

// For attributes that hold a card holder. The length stays a Python object, so it can be printed,
// added and compared without conversion.
py::Object laenge(const py::Object& self, const char* halter) { return self.get(halter).call("get_laenge"); }

// For attributes that hold a plain sequence, whose size is its Python length.
long groesse(const py::Object& self, const char* liste) { return self.get(liste).len(); }

// Every card lies in exactly one of the three holders: never made due, due but
// not today, due now.
bool laengen_stimmen(const py::Object& self) {
    // With 12 never made due, 5 due but not today and 3 due now, the sum is 20 and must equal the
    // collection's card count. A card in two holders or in none changes the sum.
    py::Object summe = laenge(self, "neue_karten");  // added left to right, as Python adds them
    summe = summe + laenge(self, "faellig_aber_nicht_heute");
    summe = summe + laenge(self, "karten_faellig_heute_halter");
    return py::Object(anzahl_karten_der_sammlung(self)) == summe;
}

// Starts no category query, so `analyse` must have run before. The card total is read from the
// collection at print time while the categories are those of the last run; cards added in between
// can therefore make the length check report a mismatch.
void Analyzer_show(py::Object self) {
    py::print(kTrennlinie);
    py::print("laenge sammlung: ", anzahl_karten_der_sammlung(self));
    py::print("laenge neue_karten ", laenge(self, "neue_karten"));
    py::print("neue karten, noch nicht faellig gestellt: ", laenge(self, "neue_karten"));
    py::print("neue karte, faellig, noch nie angesehen: ", groesse(self, "faellig_gestellt_noch_nie_angesehen"));
    py::print("neue karten, heute erstmalig faellig gestellt, noch faellig: ",
              groesse(self, "heute_erstmalig_faellig_gestellt_noch_faellig"));
    py::print("faellig_aber_nicht_heute laenge: ", laenge(self, "faellig_aber_nicht_heute"));
    py::print("faellig_heute laenge: ", laenge(self, "karten_faellig_heute_halter"));
    py::print("wiederholte (nicht neue) gesamt: ", self.get("wiederholte_karten_neu"));
    py::print("heute faellig, wiederholt, nicht mehr faellig heute todo: ");
    // Both sizes are kept because they are used twice: as a sum here, for example 7 + 2 = 9, and
    // as separate figures further down.
    long nicht_mehr_faellig = groesse(self, "heute_wiederholt_nicht_mehr_faellig");
    long noch_faellig = groesse(self, "heute_wiederholt_erfolgreich_noch_faellig");
    py::print("heute_wiederholt_erfolgreich: ", nicht_mehr_faellig + noch_faellig);
    py::print("heute_wiederholt_nicht_erfolgreich: ", groesse(self, "heute_wiederholt_nicht_erfolgreich"));
    py::print("heute nicht faellig, heute nicht angesehen: ",
              groesse(self, "faellig_aber_nicht_heute_heute_nicht_angesehen"));
    py::print("heute nicht faellig, heute angesehen: ", groesse(self, "faellig_aber_nicht_heute_heute_angesehen"));

    // A diagnostic only: a mismatch, or a failure while counting, is reported and the report goes on.
    if (py::asserts_enabled()) {
        // Starts as false so that a count that throws, and therefore never assigns the result, is
        // treated like a mismatch.
        bool stimmt = false;
        py::attempt([&] { stimmt = laengen_stimmen(self); });  // interrupts and exits pass
        if (!stimmt) py::print("laenge falsch");
    }

    py::print("heute wiederholt erfolgreich", nicht_mehr_faellig);
    py::print("heute_wiederholt_erfolgreich_noch_faellig: ", noch_faellig);
    py::print("heute_faellig_schon_laenger faellig noch_nicht_angesehen",
              groesse(self, "heute_faellig_schon_laenger_faellig_noch_nicht_angesehen"));
    py::print("Zwischenwerte: ");
    py::print("neue_karten:");

    // No identifier may stand in two of the three new-card categories.
    py::Object neue = self.get("neue_karten").call("get_bezeichner");
    // Python's `+` on lists builds a new list. An in-place extension could change the list that
    // `get_bezeichner` returned, should the holder still use it.
    neue = neue + self.get("faellig_gestellt_noch_nie_angesehen");
    neue = neue + self.get("heute_erstmalig_faellig_gestellt_noch_faellig");
    if (py::asserts_enabled()) {
        // The set drops repeated identifiers. With sizes 4, 2 and 1 the expected number is 7; if
        // one identifier stands in two categories, the set has only 6. Unlike the length check
        // above, this failure is not caught: the assertion leaves `show` and the rest of the
        // report is not printed.
        long verschiedene = py::builtin("set")(neue).len();
        // The expected number uses the holder's own length, not that of its identifier list, so a
        // holder whose two figures disagree fails here too.
        py::Object erwartet = laenge(self, "neue_karten");
        erwartet = erwartet + py::Object(groesse(self, "faellig_gestellt_noch_nie_angesehen"));
        erwartet = erwartet + py::Object(groesse(self, "heute_erstmalig_faellig_gestellt_noch_faellig"));
        py::assert_(py::Object(verschiedene) == erwartet);
    }

    py::print("neue karten, noch nicht faellig gestellt: ", laenge(self, "neue_karten"));
    // Prints the identifiers themselves; their number already stands in the upper part of the
    // report.
    py::print("neue karten, faellig gestellt, noch nie angesehen: ", self.get("faellig_gestellt_noch_nie_angesehen"));
    py::print("neue karten, heute erstmalig faellig gestellt, noch faellig: ",
              groesse(self, "heute_erstmalig_faellig_gestellt_noch_faellig"));
    py::print("neue karten, heute erfolgreich gelernt", groesse(self, "neue_karten_erfolgreich"));
    py::print("laenge neue_karten ", laenge(self, "neue_karten"));
    py::print("heute_faellig_gestellt_heute_estes_mal_angesehen Bezeichner: ", self.get("heute_faellig_gestellt"));
    py::print("laenge heute_faellig_gestellt_heute_estes_mal_angesehen Bezeichner: ",
              groesse(self, "heute_faellig_gestellt"));
    py::print("anzahl_neue_karten_faellig_stellbar: ", self.get("anzahl_neue_karten_faellig_stellbar"));
    py::print("neue_karten_heute_faellig_gestellt_ausstehend: ",
              self.get("neue_karten_heute_faellig_gestellt_ausstehend"));
    py::print("anzahl_neue_karten_faellig_stellbar_echt: ", self.get("anzahl_neue_karten_faellig_stellbar_echt"));
    py::print(kTrennlinie);
    py::print("heute_faellige beste: ", self.get("heute_faellige"));
    // The identifiers are asked from the stored holder again instead of being read from
    // `faellig_aber_nicht_heute_bezeichner`.
    py::print("faellig_aber_nicht_heute bezeichner: ", self.get("faellig_aber_nicht_heute").call("get_bezeichner"));
    py::print(kTrennlinie);
    py::print("grenzwert_maximale_wiederholungen: ", self.get("grenzwert_maximale_wiederholungen"));
    py::print("anzahl_offene_heute_schon_angesehen_nicht_erfolgreich: ",
              self.get("anzahl_offene_heute_schon_angesehen_nicht_erfolgreich"));
}

void install_einfache_kategorien(py::Class& c) {
    // The lambda outlives this loop. Its reference stays valid because it refers to an element of
    // the constexpr table, which lives as long as the program; with a loop variable taken by value
    // it would dangle.
    for (const EinfacheKategorie& k : kEinfacheKategorien)
        c.method(k.getter, [&k](py::Object self) { self.set(k.attribut, sammlung_op(self, k.operation)()); });
}

}  // namespace

// The names registered here are the ones that `analyse` and `assert_karten_nur_aus_sammlung` call
// as text, so a renamed method must be changed in those places too; the compiler does not notice a
// mismatch.
void define_HaendesammlungVerteilungAnalyzer(py::Module& m) {
    py::Class c = m.new_class("HaendesammlungVerteilungAnalyzer");
    c.method("__init__", Analyzer_init, {"sammlung"})
        .method("set_grenzwert_neue_karten_heute", Analyzer_set_grenzwert_neue_karten_heute, {"anzahl"})
        .method("set_grenzwert_wiederholungen", Analyzer_set_grenzwert_wiederholungen, {"anzahl"})
        .method("do", Analyzer_do);
    // Adds the table's getters to the same class; `analyse` calls them exactly like those
    // registered one by one.
    install_einfache_kategorien(c);
    // Optional arguments arrive as None when omitted, and the getter decides what that means; only
    // `get_faellige` has a number as its default.
    c.method("get_faellig_wiederholt_nicht_mehr_faellig", Analyzer_get_faellig_wiederholt_nicht_mehr_faellig,
             {py::opt("faellige", py::None)})
        .method("get_wiederholte_karten", Analyzer_get_wiederholte_karten)
        .method("get_faellig_aber_nicht_heute", Analyzer_get_faellig_aber_nicht_heute)
        .method("get_faellig_aber_nicht_heute_heute_nicht_angesehen",
                Analyzer_get_faellig_aber_nicht_heute_heute_nicht_angesehen)
        .method("get_heute_faellig_schon_laenger_faellig_noch_nicht_angesehen",
                Analyzer_get_heute_faellig_schon_laenger_faellig_noch_nicht_angesehen,
                {py::opt("vor_heute_faellig", py::None), py::opt("heute_faellig_gestellt", py::None)})
        .method("get_faellig_aber_nicht_heute_heute_angesehen", Analyzer_get_faellig_aber_nicht_heute_heute_angesehen,
                {py::opt("faellig_aber_nicht_heute_bezeichner", py::None)})
        .method("get_anzahl_neue_karten_faellig_stellbar_und_ausstehend",
                Analyzer_get_anzahl_neue_karten_faellig_stellbar_und_ausstehend)
        .method("get_beste_heute_neue", Analyzer_get_beste_heute_neue)
        .method("get_faellige", Analyzer_get_faellige, {py::opt("voraus", kVorausSekunden)})
        .method("get_grenzwert_maximale_wiederholungen", Analyzer_get_grenzwert_maximale_wiederholungen)
        .method("get_heute_wiederholt_erfolgreich_noch_faellig", Analyzer_get_heute_wiederholt_erfolgreich_noch_faellig)
        .method("get_heute_wiederholt_nicht_erfolgreich", Analyzer_get_heute_wiederholt_nicht_erfolgreich)
        .method("assert_karten_nur_aus_sammlung", Analyzer_assert_karten_nur_aus_sammlung)
        .method("assert_neue_karten", Analyzer_assert_neue_karten)
        .method("assert_heute_faellig_gestellt", Analyzer_assert_heute_faellig_gestellt)
        .method("assert_heute_faellige", Analyzer_assert_heute_faellige)
        .method("assert_faellige_aber_nicht_heute", Analyzer_assert_faellige_aber_nicht_heute)
        .method("assert_faellig_heute_halter", Analyzer_assert_faellig_heute_halter)
        .method("assert_wiederholte_karten", Analyzer_assert_wiederholte_karten)
        .method("analyse", Analyzer_analyse)
        .method("show", Analyzer_show);
}

}  // namespace kx7::karteikarten
