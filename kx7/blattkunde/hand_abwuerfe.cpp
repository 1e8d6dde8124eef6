// Hand, steps 4 to 6: the discard and lead preferences of each seat, in
// the forms the value tables rank (an enumeration of card names, a list of
// card names, or a dict of alternative lists), and the value tables built
// from them. Each seat keeps its own rule on when its block runs and which
// failures it absorbs.
#include "kx7/blattkunde/hand.h"

namespace kx7::blattkunde::hand {

py::Object enumeration(const py::Object& vorgabe) {
    py::Object enum_ = global("Enum");
    py::CallArgs args;
    for (const py::Object& element : vorgabe) args.add(element);
    args.add(py::kw("value_type", global("WeakEnumValue")));
    return enum_.call_with(args);
}

namespace {

constexpr const char* kDiscards[] = {"westabwuerfe", "ostabwuerfe", "nordabwuerfe", "suedabwuerfe"};

// attribute <- objekt[key], then attribute <- erstelle_abwuerfe(attribute): the
// raw value stays when the normalisation fails.
void normalised_from(const py::Object& self, const py::Object& objekt, const char* key) {
    self.set(key, objekt[key]);
    self.set(key, self.call("erstelle_abwuerfe", self.get(key)));
}

// A lead of West or East: the record's raw value (without card-object form),
// card objects as names, then the enumeration.
// The record's raw value of a preference where there is no card-object
// form; false when the record lacks it, which leaves the attribute as it is.
bool raw_from_record(const py::Object& self, const py::Object& record, const py::Object& objekt, const char* key) {
    if (!(objekt == py::None)) return true;
    py::Object raw = py::item_or_empty(record, key);
    if (!raw.valid()) return false;
    self.set(key, raw);
    return true;
}

void lead_with_names(const py::Object& self, const py::Object& record, const py::Object& objekt, const char* key) {
    if (!raw_from_record(self, record, objekt, key)) return;
    py::attempt([&] {
        py::Object lead = self.get(key);
        if (lead.truthy() && lead[0].type().is(global("Card"))) self.set(key, self.call("erstelle_str_aus_obj", lead));
        self.set(key, enumeration(self.get(key)));
    });
}

// A lead of South or North: the enumeration of the value as it stands.
void lead_as_given(const py::Object& self, const py::Object& record, const py::Object& objekt, const char* key) {
    if (!raw_from_record(self, record, objekt, key)) return;
    py::attempt([&] { self.set(key, enumeration(self.get(key))); });
}

// A lead of West, South or North from the card-object form: None when it fails.
void lead_from_objekt(const py::Object& self, const py::Object& objekt, const char* key) {
    if (objekt == py::None) return;
    if (!py::attempt([&] { normalised_from(self, objekt, key); })) self.set(key, py::None);
}

void empty_tables(const py::Object& self, const char* const (&names)[4]) {
    for (const char* name : names) self.set(name, py::dict());
}

constexpr const char* kLeadTables[] = {"valuedictleadwest", "valuedictleadost", "valuedictleadnord",
                                       "valuedictleadsued"};
constexpr const char* kDiscardTables[] = {"valuedictwestabwuerfe", "valuedictostabwuerfe",
                                          "valuedictnordabwuerfe", "valuedictsuedabwuerfe"};

void lead_then_discard_tables(const py::Object& self) {
    self.call("erstelle_valuedict_fuer_lead");
    empty_tables(self, kDiscardTables);
    self.call("erstelle_valuedict_fuer_abwuerfe");
}

}  // namespace

void read_discards(py::Object self, const py::Object& record, const py::Object& objekt) {
    if (objekt != py::None) {
        normalised_from(self, objekt, "westabwuerfe");
        normalised_from(self, objekt, "ostabwuerfe");
        py::attempt([&] { normalised_from(self, objekt, "nordabwuerfe"); });
        py::attempt([&] { normalised_from(self, objekt, "suedabwuerfe"); });
        for (const char* seat : {"west", "ost", "nord", "sued"}) {
            py::Object hand = self.get(seat);
            if (self.call("check_cardliste", hand).truthy()) self.set(seat, self.call("erstelle_str_aus_obj", hand));
        }
    }
    for (const char* key : kDiscards) {
        if (!raw_from_record(self, record, objekt, key)) continue;
        py::attempt([&] { self.set(key, enumeration(self.get(key))); });
    }
}

void read_leads(py::Object self, const py::Object& record, const py::Object& objekt) {
    if (objekt != py::None) py::attempt([&] { self.set("zutauschendekarte", objekt["zutauschendekarte"]); });

    // East always, and its reading from the card-object form is required.
    if (objekt != py::None) normalised_from(self, objekt, "leadost");
    lead_with_names(self, record, objekt, "leadost");

    if (self.get("entpickelt") == py::False) {
        lead_from_objekt(self, objekt, "leadwest");
        lead_with_names(self, record, objekt, "leadwest");
    }
    for (const char* key : {"leadsued", "leadnord"}) {
        if (self.get("entpickelt") == py::False) {
            lead_from_objekt(self, objekt, key);
            lead_as_given(self, record, objekt, key);
        }
    }
}

void build_value_tables(py::Object self, const py::Object& record) {
    empty_tables(self, kLeadTables);
    // The record's flag is read again here; without it no builder has run yet.
    py::Object entpickelt = py::item_or_empty(record, "entpickelt");
    bool built = entpickelt.valid() && py::attempt([&] {
        if (entpickelt == py::True) {
            self.call("erstelle_valuedict_fuer_lead");
            self.call("erstelle_valuedict_fuer_abwuerfe");
        } else {
            lead_then_discard_tables(self);
        }
    });
    if (!built) lead_then_discard_tables(self);  // again, unguarded: every table exists afterwards
}

// --- methods -----------------------------------------------------------------

py::Object make_lead(py::Object self, py::Object record, py::Object /*zahl*/) {
    for (const char* key : {"leadwest", "leadost", "leadsued", "leadnord"}) normalised_from(self, record, key);
    return py::None;
}

py::Object erstelle_abwuerfe(py::Object self, py::Object abwurfsobjekt) {
    if (!exact(abwurfsobjekt, "dict")) return self.call("erstelle_str_aus_obj", abwurfsobjekt);
    py::Object result = py::dict();
    result.setitem(1, py::list());
    for (const py::Object& key : abwurfsobjekt) {
        py::Object alternative = abwurfsobjekt[key];
        result.setitem(key, alternative.truthy() ? self.call("erstelle_str_aus_obj", alternative) : py::list());
    }
    return result;
}

py::Object check_cardliste(py::Object, py::Object liste) {
    if (!exact(liste, "list")) return py::False;
    return py::Object(liste[0].isinstance(global("Card")));
}

py::Object card_to_str(py::Object, py::Object liste) {
    py::Object table = global("kartdict_str_obj_inv");
    py::Object names = py::list();
    for (const py::Object& karte : liste) names.append(table[karte]);
    return names;
}

}  // namespace kx7::blattkunde::hand
