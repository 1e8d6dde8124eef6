// Hand: one lesson hand in memory. Its constructor turns a lesson hand record
// into attributes in eleven fixed steps; afterwards the main program steps
// through the hand's solution. Hand derives from handinfogetter (a classic
// class) and never runs that constructor; it calls the inherited methods on
// itself.
#include <string>

#include "kx7/blattkunde/classes.h"
#include "kx7/blattkunde/hand.h"
#include "py/types.h"

namespace kx7::blattkunde {

using namespace hand;

namespace {

// An optional key of the record and its attribute: the look-up is guarded, and
// a failure leaves the default (made anew for each hand).
struct OptionalKey {
    const char* key;
    const char* attribute;
    py::Object (*fallback)();
};

py::Object empty_text() { return ""; }
py::Object yes() { return "ja"; }
py::Object no() { return "nein"; }
py::Object false_() { return py::False; }
py::Object none() { return py::None; }
py::Object new_dict() { return py::dict(); }

// Tips and options (step 9).
constexpr OptionalKey kTips[] = {
    {"spiel_tip", "spiel_tip", empty_text},
    {"ausspiel_tip", "ausspiel_tip", empty_text},
    {"ausspiele", "ausspieledict", new_dict},
    {"minibridgejanein", "minibridge", no},
    {"minibridge", "minitext", empty_text},
    {"ausspiel_vorgegeben", "ausspiel_vorgegeben", false_},
    {"double_angleichen", "double_angleichen", none},
};

// The last options (step 11).
constexpr OptionalKey kLastOptions[] = {
    {"gefahrenlage", "gefahrenlage", none},
    {"reizung_erklaerung", "reizung_erklaerung", none},
    {"nur_eine_hand", "nur_eine_hand", false_},
};

void read_optional(const py::Object& self, const py::Object& record, const OptionalKey& k) {
    py::Object value = py::item_or_empty(record, k.key);
    self.set(k.attribute, value.valid() ? value : k.fallback());
}

template <class Table>
void read_optional(const py::Object& self, const py::Object& record, const Table& table) {
    for (const OptionalKey& k : table) read_optional(self, record, k);
}

// The hand number in a hand name: the text from its first digit to the end of
// that line, converted as int() converts (blanks around it allowed).
py::Object number_of_hand_name(const py::Object& name) {
    std::string text = name.as_string();
    std::size_t from = text.find_first_of("0123456789");
    if (from == std::string::npos) py::raise(PyExc_IndexError, "list index out of range");
    std::size_t to = text.find('\n', from);
    return py::builtin("int")(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
}

void Hand_init(py::Object self, py::Object zahl, py::Object objekt, py::Object version,
               py::Object /*zq_modus*/, py::Object /*erster_start*/, py::Object record) {
    // Step 1: arguments, the card-object form, the initial state.
    self.set("version", version == py::None ? py::Object(1.0) : version);
    self.set("fehler", false);
    // Texts of either kind: hand names and hands decoded from JSON are unicode.
    if (py::is_exact_text(objekt)) {  // a hand name such as "hand4": the form kept by the loader
        zahl = number_of_hand_name(objekt);
        objekt = self.get("haendenrdictalt")[zahl];
    }
    // A form whose North hand holds texts is the record form, not the card-object form.
    if (objekt.truthy() && py::is_exact_text(objekt["nord"][0])) objekt = py::None;
    self.set("handnr", zahl);
    self.set("hypstate", "off");
    self.set("statenr", 0);
    self.set("mode", 1);
    self.set("state", "kein Ende");
    self.set("statekarten", py::list());
    self.set("statequote", "");
    self.set("zahl", zahl);
    for (const char* a : {"suedabwuerfe", "nordabwuerfe", "ostabwuerfe", "westabwuerfe", "varianten"})
        self.set(a, py::list());

    read_hands(self, record, zahl);     // step 2
    read_variants(self, objekt);        // step 3
    read_discards(self, record, objekt);  // step 4
    read_optional(self, record, OptionalKey{"akzeptiere_ausspiel", "akzeptiere_ausspiel", yes});
    read_leads(self, record, objekt);   // step 5
    self.set("teiler", record["teiler"]);
    self.set("reizung", record["reizung"]);
    build_value_tables(self, record);   // step 6
    read_solution(self, record);        // step 7
    read_conditions(self, record);      // step 8
    read_optional(self, record, kTips);  // step 9
    read_signals(self, record);         // step 10
    read_optional(self, record, kLastOptions);  // step 11
}

py::Object Hand_haende(py::Object, py::Object zahl) { return py::Object("hand") + zahl.str(); }

void Hand_nichts(py::Object) {}

void Hand_lade_loesung(py::Object, py::Object) {}

}  // namespace

void define_Hand(py::Module& m) {
    m.new_classic_class("Hand", "One lesson hand: the record's keys as attributes, and its solution states.",
                        {m.get("handinfogetter")})
        .method("__init__", Hand_init,
                {py::opt("zahl", py::None), py::opt("objekt", py::None), py::opt("version", py::None),
                 py::opt("zq_modus", false), py::opt("erster_start", false), py::opt("hand", py::None)})
        .method("make_lead", hand::make_lead, {py::opt("hand", py::None), py::opt("zahl", py::None)},
                "The four lead preferences from the record, normalised (West, East, South, North).")
        .method("erstelle_abwuerfe", hand::erstelle_abwuerfe, {py::opt("abwurfsobjekt", py::None)},
                "Discard or lead preferences given as card objects, as card names.")
        .method("lade_loesung", Hand_lade_loesung, {py::opt("handnr", py::None)})
        .method("haende", Hand_haende, {py::opt("zahl", py::None)}, "The hand name: \"hand\" and the number.")
        .method("check_cardliste", hand::check_cardliste, {py::opt("liste", py::None)},
                "Whether the value is a list that starts with a card object.")
        .method("getstate", hand::getstate, {py::opt("statenr", py::None)},
                "Moves to a state of the solution: (cards, quote, instruction), None beyond the end.")
        .method("card_to_str", hand::card_to_str, {py::opt("liste", py::None)},
                "The card names of a list of card objects.")
        .method("gethypstate", hand::gethypstate, {py::opt("statenr", py::None), py::opt("hypstatenr", py::None)},
                "Moves to a state of the hypothetical line at a solution state.")
        .method("spieledoch", Hand_nichts)
        .method("spielenicht", Hand_nichts);
}

}  // namespace kx7::blattkunde
