// The lead and discard value tables of the lesson hand: per seat, a dict from
// card object to the card's position in the lesson's list of preferred leads
// or discards; a discard of the trump suit named in a per-variant list ranks
// 100 higher. A preference that cannot be read gives an empty table.
#include <array>
#include <string>

#include "kx7/blattkunde/blattkunde_intern.h"
#include "py/guard.h"
#include "py/types.h"

namespace kx7::blattkunde {

namespace {

constexpr long kTrumpfzuschlag = 100;

// Lead preference: a per-variant dict (its entry `dict_nr`), an `Enum` of
// card names, or a sequence of card names and card objects; elements of
// other kinds are skipped but keep their place.
// The module globals the builders read, looked up once per table method.
struct Bibliothek {
    py::Object karten = global("kartdict_str_obj");
    py::Object Card = global("Card");
    py::Object Enum = global("Enum");
};

py::Object ausspieltabelle(const Bibliothek& bib, const py::Object& spec, const py::Object& dict_nr) {
    py::Object tabelle = py::dict();
    const py::Object& karten = bib.karten;
    auto eintragen = [&](const py::Object& folge) {
        for (const py::Object& element : folge) {
            if (py::is_exact_text(element)) {  // a card name, also as unicode from JSON
                py::Object stelle = py::index_of(folge, element);  // the value before the key, as Python assigns
                tabelle.setitem(karten[element], stelle);
            }
            else if (element.type().is(bib.Card))
                tabelle.setitem(element, py::index_of(folge, element));
        }
    };
    bool gelesen = py::attempt([&] {
        if (!spec.truthy()) return;
        if (py::is_exact_dict(spec)) {
            eintragen(spec[dict_nr]);
        } else if (spec.type().is(bib.Enum)) {
            const Py_ssize_t n = spec.len();
            for (Py_ssize_t i = 0; i < n; ++i)
                tabelle.setitem(karten[spec[static_cast<long>(i)].get("_EnumValue__key")], static_cast<long>(i));
        } else {
            eintragen(spec);
        }
    });
    return gelesen ? tabelle : py::dict();
}

// 100 when the card named by `element` has the suit of the hand's trump strain.
long trumpfzuschlag(const Bibliothek& bib, const py::Object& hand, const py::Object& element) {
    long zuschlag = 0;
    py::attempt([&] {
        py::Object farbe = bib.karten[element.str()].get("suit").str();
        if (farbe == hand.get("trumps").get("key")) zuschlag = kTrumpfzuschlag;
    });
    return zuschlag;
}

// Discard preference: as a lead preference, but a card is any instance
// of `Card` and other elements are card names by their text; a per-variant
// entry that is a list or an `Enum` gives its card names the trump bonus.
py::Object abwurftabelle(const Bibliothek& bib, const py::Object& hand, const py::Object& spec,
                         const py::Object& dict_nr) {
    py::Object tabelle = py::dict();
    const py::Object& karten = bib.karten;
    const py::Object& Card = bib.Card;
    bool gelesen = py::attempt([&] {
        if (!spec.truthy()) return;
        if (py::is_exact_dict(spec)) {
            py::Object eintrag = spec[dict_nr];
            const bool liste = py::is_exact_list(eintrag);
            const bool aufzaehlung = eintrag.type().is(bib.Enum);
            for (const py::Object& element : eintrag) {
                const long zuschlag = trumpfzuschlag(bib, hand, element);
                if (element.isinstance(Card))
                    tabelle.setitem(element, py::index_of(eintrag, element));
                else if (liste) {
                    py::Object wert = py::index_of(eintrag, element) + py::Object(zuschlag);  // value, then key
                    tabelle.setitem(karten[element.str()], wert);
                } else if (aufzaehlung) {
                    py::Object wert = element.get("index") + py::Object(zuschlag);
                    tabelle.setitem(karten[element.str()], wert);
                }
            }
        } else if (spec.type().is(bib.Enum)) {
            const Py_ssize_t n = spec.len();
            for (Py_ssize_t i = 0; i < n; ++i)
                tabelle.setitem(karten[spec[static_cast<long>(i)].get("_EnumValue__key")], static_cast<long>(i));
        } else {
            for (const py::Object& element : spec) {
                py::Object karte = element.isinstance(Card) ? element : karten[element.str()];
                tabelle.setitem(karte, py::index_of(spec, element));
            }
        }
    });
    return gelesen ? tabelle : py::dict();
}

// The attributes of one seat that the two table methods read and write,
// spelled out so that each is a name of its own.
struct Sitz {
    const char* lead;            // "lead<seat>": the lead preference
    const char* valuedictlead;   // "valuedictlead<seat>"
    const char* minvaluedict;    // "minvaluedict<seat>"
    const char* abwuerfe;        // "<seat>abwuerfe": the discard preference
    const char* valuedictabwuerfe;     // "valuedict<seat>abwuerfe"
    const char* minvaluedictabwuerfe;  // "minvaluedictabwuerfe<seat>"
};
constexpr std::array<Sitz, 4> kSitze{{
    {"leadnord", "valuedictleadnord", "minvaluedictnord", "nordabwuerfe", "valuedictnordabwuerfe",
     "minvaluedictabwuerfenord"},
    {"leadost", "valuedictleadost", "minvaluedictost", "ostabwuerfe", "valuedictostabwuerfe",
     "minvaluedictabwuerfeost"},
    {"leadsued", "valuedictleadsued", "minvaluedictsued", "suedabwuerfe", "valuedictsuedabwuerfe",
     "minvaluedictabwuerfesued"},
    {"leadwest", "valuedictleadwest", "minvaluedictwest", "westabwuerfe", "valuedictwestabwuerfe",
     "minvaluedictabwuerfewest"},
}};
constexpr std::array<int, 4> kAbwurffolge{3, 0, 1, 2};  // West, North, East, South

void handinfogetter_erstelle_valuedict_fuer_lead(py::Object self, py::Object nord, py::Object ost, py::Object sued,
                                                 py::Object west) {
    const std::array<py::Object, 4> dict_nr{nord, ost, sued, west};
    const Bibliothek bib;
    for (std::size_t i = 0; i < kSitze.size(); ++i) {
        const Sitz& sitz = kSitze[i];
        py::Object spec = self.get(sitz.lead);
        self.get(sitz.valuedictlead);  // must exist; its content plays no part
        py::Object tabelle = ausspieltabelle(bib, spec, dict_nr[i]);
        self.set(sitz.lead, spec);
        self.set(sitz.minvaluedict, tabelle);
        self.set(sitz.valuedictlead, tabelle);
    }
}

void handinfogetter_erstelle_valuedict_fuer_abwuerfe(py::Object self, py::Object nord, py::Object ost,
                                                     py::Object sued, py::Object west) {
    const std::array<py::Object, 4> dict_nr{nord, ost, sued, west};
    for (const Sitz& sitz : kSitze) self.set(sitz.valuedictabwuerfe, py::dict());
    const Bibliothek bib;
    for (int i : kAbwurffolge) {
        const Sitz& sitz = kSitze[i];
        py::Object spec = self.get(sitz.abwuerfe);
        self.get(sitz.valuedictabwuerfe);
        py::Object tabelle = abwurftabelle(bib, self, spec, dict_nr[i]);
        self.set(sitz.abwuerfe, spec);
        self.set(sitz.minvaluedictabwuerfe, spec);
        self.set(sitz.valuedictabwuerfe, tabelle);
    }
}

}  // namespace

void define_handinfo_valuedicts(py::Class& c) {
    const std::initializer_list<py::Param> varianten{py::opt("dict_nr_nord", 1), py::opt("dict_nr_ost", 1),
                                                     py::opt("dict_nr_sued", 1), py::opt("dict_nr_west", 1)};
    c.method("erstelle_valuedict_fuer_lead", handinfogetter_erstelle_valuedict_fuer_lead, varianten)
        .method("erstelle_valuedict_fuer_abwuerfe", handinfogetter_erstelle_valuedict_fuer_abwuerfe, varianten);
}

}  // namespace kx7::blattkunde
