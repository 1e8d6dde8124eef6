// The composed call in its display form and in the "Ihr Gebot" field: suit
// words become suit symbols, and the double button's "Kontra" is a redouble
// while the player whose turn it is may redouble.
#include <array>

#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

struct Farbsymbol {
    const char* wort;
    const char* symbol;  // UTF-8
};
// Keys are lower case because make_gebot lowers the stored strain before it compares. NT has no
// entry, so it passes through unchanged here.
constexpr std::array<Farbsymbol, 4> kFarben{
    {{"treff", "\u2663"}, {"karo", "\u2666"}, {"herz", "\u2665"}, {"pik", "\u2660"}}};

// The call words of the normal form, as the box names them.
struct Gebotsname {
    const char* normal;
    const char* name;
};
constexpr std::array<Gebotsname, 3> kGebotsnamen{{{"p", "Pass"}, {"x", "Kontra"}, {"xx", "Rekontra"}}};
// Keys carry the capitals that gebot_vereinheitlichen produces, and the match is exact. Both
// no-trump spellings end as SA.
constexpr std::array<Farbsymbol, 6> kStrains{{{"Treff", "\u2663"},
                                              {"Karo", "\u2666"},
                                              {"Herz", "\u2665"},
                                              {"Pik", "\u2660"},
                                              {"NT", "SA"},
                                              {"SA", "SA"}}};

}  // namespace

// Normalises first, so different spellings share one display: "1coeur" becomes "1Herz", is split
// into "1" and "Herz", and returns "1♥".
py::Object gebot_benennen(const py::Object& self, const py::Object& gebot) {
    py::Object normal = self.call("gebot_vereinheitlichen", py::kw("gebot", gebot));
    for (const Gebotsname& g : kGebotsnamen)
        if (normal == g.normal) return py::unicode(g.name);
    // A single character would leave no strain word after the level digit.
    if (normal.is_text() && normal.len() > 1) {
        py::Object stufe = normal[py::builtin("slice")(py::None, 1)];
        py::Object wort = normal[py::builtin("slice")(1, py::None)];
        for (const Farbsymbol& f : kStrains)
            if (wort == f.wort) return verbinden(py::unicode(stufe.as_string()), py::unicode(f.symbol));
    }
    // Anything unmatched is shown as it was given, not in its normal form.
    return textform(gebot);
}

py::Object Reizpult_make_gebot(py::Object self) {
    py::Object level = self.get("level");
    // The blank only separates level and strain; make_gebot_text_aendern strips it again. Without
    // a level the part is empty, which callers test for truth.
    py::Object stufe_teil = level.truthy() ? verbinden(textform(level), py::Object(" ")) : py::Object("");

    py::Object farbe = self.get("farbe");
    py::Object farbeneu;
    // farbeneu stays invalid when no suit word matches, so pass, Kontra and NT, like a failed
    // conversion, fall back to the plain text.
    if (!py::attempt([&] {
            py::Object wort = textform(farbe).call("lower");
            for (const Farbsymbol& f : kFarben)
                if (wort == f.wort) farbeneu = py::unicode(f.symbol);
        }) ||
        !farbeneu.valid())
        farbeneu = textform(farbe);

    py::Object bidding = self.get("bidding");
    py::Object werdran = bidding.call("whoseTurn");
    py::Object rekontra_valid = bidding.call("isValidCall", py::kw("call", global("Redouble")()),
                                             py::kw("player", werdran));
    // Only the returned word changes; the stored farbe remains "Kontra". gebot_auswahl relies on
    // this returned word to submit a redouble.
    if (textform(farbe).call("lower") == "kontra" && rekontra_valid == py::True)
        farbeneu = py::Object("Rekontra");
    return py::tuple({stufe_teil, farbeneu});
}

void Reizpult_ihr_gebot_button_aendern(py::Object self, py::Object text) {
    py::Object feld = self.get("ihr_gebot_button");
    // A disabled Tk text widget ignores insert and delete, so the field is unlocked first and
    // locked again at the end.
    feld.call("configure", py::kw("state", global("NORMAL")));
    text = text.call("replace", "NT", "SA");
    feld.call("delete", "1.0", global("END"));
    feld.call("insert", "1.0", text);
    global("RotFaerben")().call("farbsymbole_rot_einfaerben", feld);
    feld.call("configure", py::kw("state", global("DISABLED")));
}

}  // namespace kx7::reizpult
