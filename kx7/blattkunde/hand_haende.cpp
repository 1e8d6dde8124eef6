// Hand, steps 2 and 3: the declarer, the opening lead, the four hands with
// their fall-back keys, the West variants of the text form, and the defender
// variants that turn the hands the user does not see into per-variant hands.
#include <utility>

#include "kx7/blattkunde/hand.h"

namespace kx7::blattkunde::hand {

namespace {

// One West variant of the text form ("westvar1" or "westhaupt"): its card
// names join `varianten`. The conversion leaves them in `unbekanntehand` only
// when the text equals none of the four hands; the attribute is cleared first,
// so that a variant never takes the cards that an earlier variant left there.
void read_west_variant(const py::Object& self, const py::Object& record, const char* key) {
    py::Object raw = py::item_or_empty(record, key);
    if (!raw.valid()) return;
    py::attempt([&] {
        self.set(key, raw);
        if (self.has("unbekanntehand")) self.del("unbekanntehand");
        self.call("erstelle_strings_haende", self.get(key));
        self.set(key, self.get("unbekanntehand"));
        self.get("varianten").append(self.get(key));
    });
}

// A hand given as card objects (a list or tuple starting with one) as a deep
// copy of its card names.
void card_objects_to_names(const py::Object& self, const char* seat) {
    py::Object hand = self.get(seat);
    if (!(exact(hand, "list") || exact(hand, "tuple"))) return;
    if (!hand[0].isinstance(global("Card"))) return;
    py::Object table = global("kartdict_str_obj_inv");
    py::Object names = py::list();
    for (const py::Object& karte : hand) names.append(table[karte]);
    self.set(seat, global("deepcopy")(names));
}

// The key of a seat's hand in one variant: the seat word and the identifier's text.
py::Object variant_key(const char* seat, const py::Object& id) { return py::Object(seat) + id.str(); }

py::Object converted(const py::Object& self, const py::Object& objekt, const py::Object& key) {
    return self.call("erstelle_str_aus_obj", objekt[key]);
}

py::Object direction(int index) { return global("Direction")[index]; }

}  // namespace

void read_hands(py::Object self, const py::Object& record, const py::Object& zahl) {
    for (const char* key : {"zu_schuetzende_verteilung", "zutauschendessingle", "zutauschendekarte"})
        if (py::Object value = py::item_or_empty(record, key); value.valid()) self.set(key, value);
    self.set("spieler", record["spieler"]);
    self.set("ausspiel", record["ausspiel"]);
    self.set("lead", self.get("ausspiel"));
    py::Object entpickelt = py::item_or_empty(record, "entpickelt");
    self.set("entpickelt", entpickelt.valid() ? entpickelt : py::False);

    for (const char* seat : kSeats) {
        py::Object hand = py::item_or_empty(record, seat);
        self.set(seat, hand.valid() ? hand : record[py::Object(seat) + py::Object("var1")]);
    }
    for (const char* lead : {"leadnord", "leadsued", "leadost", "leadwest"}) self.set(lead, py::list());

    read_west_variant(self, record, "westvar1");
    read_west_variant(self, record, "westhaupt");

    if (self.get("entpickelt") == py::True) {
        card_objects_to_names(self, "west");
        card_objects_to_names(self, "ost");
        self.call("make_lead", py::kw("hand", record), py::kw("zahl", zahl));
    }
}

void read_variants(py::Object self, const py::Object& objekt) {
    if (objekt == py::None) {
        // Text form: West takes the variants, unless West declares; East is
        // what the other three hands leave, for each entry of West.
        py::Object varianten = self.get("varianten");
        Py_ssize_t n = varianten.len();
        for (Py_ssize_t i = 0; i < n; ++i) {
            py::Object spieler = self.get("spieler");
            if (spieler != direction(3)) {
                py::Object variante = varianten[py::Object(static_cast<long>(i))];  // the value before the target
                self.get("west").setitem(py::Object(static_cast<long>(i)), variante);
            }
        }
        self.call("erstelle_strings_haende", self.get("nord"));
        self.call("erstelle_strings_haende", self.get("sued"));
        self.call("erstelle_ost");
        return;
    }

    // Object form: only when the card-object form has variants at all.
    int missing = 0;
    for (const char* key : {"westvar1", "ostvar1", "suedvar1"})
        if (!py::item_or_empty(objekt, key).valid()) ++missing;
    if (missing == 3) return;

    py::Object spieler = self.get("spieler");
    if (spieler == direction(2)) {  // South declares: West and East vary
        py::Object west = py::dict(), ost = py::dict();
        self.set("west", west);
        self.set("ost", ost);
        long k = 0;
        for (const py::Object& v : objekt["varianten"]) {
            west.setitem(k, converted(self, objekt, variant_key("west", v)));
            ost.setitem(k, converted(self, objekt, variant_key("ost", v)));
            ++k;
        }
    } else if (spieler == direction(3)) {  // West declares: South and East vary
        py::Object sued = py::dict(), ost = py::dict();
        self.set("sued", sued);
        self.set("ost", ost);
        long k = 0;
        for (const py::Object& v : objekt["varianten"]) {
            for (const auto& [seat, hand] : {std::pair{"sued", sued}, std::pair{"ost", ost}}) {
                if (!py::attempt([&] { hand.setitem(k, converted(self, objekt, variant_key(seat, v))); }))
                    py::attempt([&] { hand.setitem(k, py::list()); });
            }
            ++k;
        }
    } else if (spieler == direction(1)) {  // East declares: South and West vary
        py::Object sued = py::dict(), west = py::dict();
        self.set("sued", sued);
        self.set("west", west);
        py::Object ids = objekt["varianten"];
        // Every identifier that the list holds now is visited, also after a removal.
        py::Object visited = py::builtin("list")(ids);
        long k = 0;
        for (const py::Object& v : visited) {
            py::Object sued_key = variant_key("sued", v), west_key = variant_key("west", v);
            bool complete = py::attempt([&] {
                sued.setitem(k, converted(self, objekt, sued_key));
                west.setitem(k, converted(self, objekt, west_key));
            });
            // A variant without both hands leaves the record's list; a South
            // hand read before the failure keeps its entry, and the numbers
            // of the later variants stay as they were counted.
            if (!complete) objekt["varianten"].call("remove", v);
            ++k;
        }
    } else {
        py::raise_value_error("self.spieler in handinfo nicht deklariert!");
    }
}

}  // namespace kx7::blattkunde::hand
