// A lesson's call as a call object of the bridge model library: pass,
// double, redouble or a bid made from a level and a strain word.
#include <array>
#include <string>

#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

// The words of pass, double and redouble, lower case, with their call class.
struct Gebotsklasse {
    const char* wort;
    const char* klasse;
};
constexpr std::array<Gebotsklasse, 6> kGebotsklassen{{{"p", "Pass"},
                                                     {"pass", "Pass"},
                                                     {"x", "Double"},
                                                     {"kontra", "Double"},
                                                     {"xx", "Redouble"},
                                                     {"rekontra", "Redouble"}}};

// The strain words, lower case, with the strain's position (0 clubs ... 4 no
// trump). "couer" is a spelling that lessons use for hearts.
struct Farbwort {
    const char* wort;
    long position;
};
constexpr std::array<Farbwort, 7> kFarbworte{
    {{"treff", 0}, {"karo", 1}, {"herz", 2}, {"coeur", 2}, {"couer", 2}, {"pik", 3}, {"nt", 4}}};

}  // namespace

namespace {

// The lower-case form of the word: byte strings here (str.lower changes only
// A to Z), other texts by their own `lower` (None raises AttributeError).
std::string klein_geschrieben(const py::Object& farbe) {
    if (!ist_bytetext(farbe)) return farbe.call("lower").as_string();
    std::string klein = farbe.as_string();
    for (char& c : klein)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return klein;
}

// The level as a whole number, as int(level) reads it: a single digit text
// directly, anything else through int() with its errors.
py::Object stufe_von(const py::Object& level) {
    if (ist_bytetext(level)) {
        std::string text = level.as_string();
        if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return py::Object(static_cast<long>(text[0] - '0'));
    }
    return py::builtin("int")(level);
}

}  // namespace

py::Object Reizpult_gebot_in_objekt(py::Object, py::Object level, py::Object farbe) {
    const std::string klein = klein_geschrieben(farbe);
    for (const Gebotsklasse& g : kGebotsklassen)
        if (klein == g.wort) return global(g.klasse)();
    for (const Farbwort& f : kFarbworte) {
        if (klein != f.wort) continue;
        py::Object stufe = stufe_von(level);
        // A level outside 1 to 7 is no bid (Level[-1] would be seven).
        if (stufe < py::Object(1) || stufe > py::Object(7))
            py::raise_value_error("Gebotsstufe " + textform(level).repr().as_string() + " liegt nicht zwischen 1 und 7");
        py::Object bid = global("Bid");  // Bid(Level[...], Strain[...]) in Python's order
        py::Object stufen_objekt = global("Level")[stufe - py::Object(1)];
        return bid(stufen_objekt, global("Strain")[py::Object(f.position)]);
    }
    py::raise_value_error("unbekanntes Gebotswort " + farbe.repr().as_string());
}

}  // namespace kx7::reizpult
