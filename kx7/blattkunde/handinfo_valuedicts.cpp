// The lead and discard value tables of the lesson hand: per seat, a dict from
// card object to the card's position in the lesson's list of preferred leads
// or discards; a discard of the trump suit named in a per-variant list ranks
// 100 higher. A specification that cannot be read gives an empty table.
#include <array>
#include <string>

#include "kx7/blattkunde/blattkunde_intern.h"
#include "py/blattkunde_attempt.h"

namespace kx7::blattkunde {

namespace {

constexpr long kTrumpfzuschlag = 100;

// Lead specification: a per-variant dict (its entry `dict_nr`), an `Enum` of
// card names, or a sequence of card names and card objects; elements of
// other kinds are skipped but keep their place.
py::Object ausspieltabelle(const py::Object& spec, const py::Object& dict_nr) {
    py::Object tabelle = py::dict();
    auto eintragen = [&](const py::Object& folge) {
        py::Object karten = global("kartdict_str_obj");
        for (const py::Object& element : folge) {
            if (ist_genau(element, "str"))
                tabelle.setitem(karten[element], folge.call("index", element));
            else if (ist_genau_global(element, "Card"))
                tabelle.setitem(element, folge.call("index", element));
        }
    };
    bool gelesen = py::attempt([&] {
        if (!spec.truthy()) return;
        if (ist_genau(spec, "dict")) {
            eintragen(spec[dict_nr]);
        } else if (ist_genau_global(spec, "Enum")) {
            py::Object karten = global("kartdict_str_obj");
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
long trumpfzuschlag(const py::Object& hand, const py::Object& element) {
    long zuschlag = 0;
    py::attempt([&] {
        py::Object farbe = global("kartdict_str_obj")[element.str()].get("suit").str();
        if (farbe == hand.get("trumps").get("key")) zuschlag = kTrumpfzuschlag;
    });
    return zuschlag;
}

// Discard specification: as a lead specification, but a card is any instance
// of `Card` and other elements are card names by their text; a per-variant
// entry that is a list or an `Enum` gives its card names the trump bonus.
py::Object abwurftabelle(const py::Object& hand, const py::Object& spec, const py::Object& dict_nr) {
    py::Object tabelle = py::dict();
    bool gelesen = py::attempt([&] {
        if (!spec.truthy()) return;
        py::Object Card = global("Card");
        py::Object karten = global("kartdict_str_obj");
        if (ist_genau(spec, "dict")) {
            py::Object eintrag = spec[dict_nr];
            const bool liste = ist_genau(eintrag, "list");
            const bool aufzaehlung = ist_genau_global(eintrag, "Enum");
            for (const py::Object& element : eintrag) {
                const long zuschlag = trumpfzuschlag(hand, element);
                if (element.isinstance(Card))
                    tabelle.setitem(element, eintrag.call("index", element));
                else if (liste)
                    tabelle.setitem(karten[element.str()], eintrag.call("index", element) + py::Object(zuschlag));
                else if (aufzaehlung)
                    tabelle.setitem(karten[element.str()], element.get("index") + py::Object(zuschlag));
            }
        } else if (ist_genau_global(spec, "Enum")) {
            const Py_ssize_t n = spec.len();
            for (Py_ssize_t i = 0; i < n; ++i)
                tabelle.setitem(karten[spec[static_cast<long>(i)].get("_EnumValue__key")], static_cast<long>(i));
        } else {
            for (const py::Object& element : spec) {
                py::Object karte = element.isinstance(Card) ? element : karten[element.str()];
                tabelle.setitem(karte, spec.call("index", element));
            }
        }
    });
    return gelesen ? tabelle : py::dict();
}

struct Sitz {
    const char* wort;
    const char* dict_nr;
};
constexpr std::array<Sitz, 4> kAusspielfolge{{{"nord", "dict_nr_nord"}, {"ost", "dict_nr_ost"},
                                              {"sued", "dict_nr_sued"}, {"west", "dict_nr_west"}}};
constexpr std::array<int, 4> kAbwurffolge{3, 0, 1, 2};  // West, North, East, South

void handinfogetter_erstelle_valuedict_fuer_lead(py::Object self, py::Object nord, py::Object ost, py::Object sued,
                                                 py::Object west) {
    const std::array<py::Object, 4> dict_nr{nord, ost, sued, west};
    for (std::size_t i = 0; i < kAusspielfolge.size(); ++i) {
        const std::string seat = kAusspielfolge[i].wort;
        py::Object spec = self.get(("lead" + seat).c_str());
        self.get(("valuedictlead" + seat).c_str());  // must exist; its content plays no part
        py::Object tabelle = ausspieltabelle(spec, dict_nr[i]);
        self.set(("lead" + seat).c_str(), spec);
        self.set(("minvaluedict" + seat).c_str(), tabelle);
        self.set(("valuedictlead" + seat).c_str(), tabelle);
    }
}

void handinfogetter_erstelle_valuedict_fuer_abwuerfe(py::Object self, py::Object nord, py::Object ost,
                                                     py::Object sued, py::Object west) {
    const std::array<py::Object, 4> dict_nr{nord, ost, sued, west};
    for (const char* name : {"valuedictnordabwuerfe", "valuedictostabwuerfe", "valuedictsuedabwuerfe",
                             "valuedictwestabwuerfe"})
        self.set(name, py::dict());
    for (int i : kAbwurffolge) {
        const std::string seat = kAusspielfolge[i].wort;
        py::Object spec = self.get((seat + "abwuerfe").c_str());
        self.get(("valuedict" + seat + "abwuerfe").c_str());
        py::Object tabelle = abwurftabelle(self, spec, dict_nr[i]);
        self.set((seat + "abwuerfe").c_str(), spec);
        self.set(("minvaluedictabwuerfe" + seat).c_str(), spec);
        self.set(("valuedict" + seat + "abwuerfe").c_str(), tabelle);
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
