// A lesson's call as a call object of the bridge model library: pass,
// double, redouble or a bid made from a level and a strain word.
#include <array>
#include <string>
#include <string_view>

#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

// The module globals of the call classes and symbols, interned at module start.
const py::Name kBid("Bid"), kLevel("Level"), kStrain("Strain"), kPass("Pass"), kDouble("Double"),
    kRedouble("Redouble");

// The words of pass, double and redouble, lower case, with their call class.
struct Gebotsklasse {
    std::string_view wort;
    const py::Name& klasse;
};
const Gebotsklasse kGebotsklassen[] = {{"p", kPass},    {"pass", kPass},         {"x", kDouble},
                                       {"kontra", kDouble}, {"xx", kRedouble}, {"rekontra", kRedouble}};

// The strain words, lower case, with the strain's position (0 clubs ... 4 no
// trump). "couer" is a spelling that lessons use for hearts.
struct Farbwort {
    std::string_view wort;
    long position;
};
constexpr std::array<Farbwort, 7> kFarbworte{
    {{"treff", 0}, {"karo", 1}, {"herz", 2}, {"coeur", 2}, {"couer", 2}, {"pik", 3}, {"nt", 4}}};

// No call word is longer than this; a longer byte string is none.
constexpr std::size_t kLaengstesWort = 8;

// The lower-case form of the word: byte strings here (str.lower changes only
// A to Z), other texts by their own `lower` (None raises AttributeError). A
// byte string longer than any call word stays as it is: it matches none.
std::string klein_geschrieben(const py::Object& farbe) {
    if (!ist_bytetext(farbe)) return farbe.call("lower").as_string();
    std::string klein = farbe.as_string();
    if (klein.size() > kLaengstesWort) return klein;
    for (char& c : klein)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return klein;
}

// The level as int(level) reads it when it is a single digit text, which
// needs no int(): its value; -1 for anything else.
long ziffer_von(const py::Object& level) {
    if (!ist_bytetext(level)) return -1;
    const std::string text = level.as_string();
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : -1;
}

[[noreturn]] void stufe_ungueltig(const py::Object& level) {
    py::raise_value_error("Gebotsstufe " + textform(level).repr().as_string() + " liegt nicht zwischen 1 und 7");
}

}  // namespace

py::Object Reizpult_gebot_in_objekt(py::Object, py::Object level, py::Object farbe) {
    const std::string klein = klein_geschrieben(farbe);
    const py::Module& m = py::module();
    for (const Gebotsklasse& g : kGebotsklassen)
        if (klein == g.wort) return m.get(g.klasse)();
    for (const Farbwort& f : kFarbworte) {
        if (klein != f.wort) continue;
        // Bid(Level[n - 1], Strain[...]) in Python's order; a level outside
        // 1 to 7 is no bid (Level[-1] would be seven).
        const long ziffer = ziffer_von(level);
        if (ziffer >= 0) {
            if (ziffer < 1 || ziffer > 7) stufe_ungueltig(level);
            py::Object bid = m.get(kBid);
            py::Object stufen_objekt = m.get(kLevel)[py::Object(ziffer - 1)];
            return bid(stufen_objekt, m.get(kStrain)[py::Object(f.position)]);
        }
        py::Object stufe = py::builtin("int")(level);
        if (stufe < py::Object(1) || stufe > py::Object(7)) stufe_ungueltig(level);
        py::Object bid = m.get(kBid);
        py::Object stufen_objekt = m.get(kLevel)[stufe - py::Object(1)];
        return bid(stufen_objekt, m.get(kStrain)[py::Object(f.position)]);
    }
    py::raise_value_error("unbekanntes Gebotswort " + farbe.repr().as_string());
}

}  // namespace kx7::reizpult
