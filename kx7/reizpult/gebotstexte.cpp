// Call texts: the normal form in which a submitted call is compared with the
// lesson, the split of a call text into level and word, whether the
// composed call is complete, and its display in the "Ihr Gebot" field.
#include <array>
#include <string>
#include <utility>

#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

// The call words, by the lower-case form of the whole text.
struct Gebotswort {
    const char* klein;
    const char* normal;
};
constexpr std::array<Gebotswort, 6> kGebotsworte{{{"p", "p"},
                                                 {"pass", "p"},
                                                 {"x", "x"},
                                                 {"kontra", "x"},
                                                 {"xx", "xx"},
                                                 {"rekontra", "xx"}}};

// The replacements for every other text, in order, exact in letter case.
// "Coeur" follows "coeur", so both spellings end as "Herz".
constexpr std::array<std::pair<const char*, const char*>, 7> kErsetzungen{{{" ", ""},
                                                                          {"coeur", "Coeur"},
                                                                          {"Coeur", "Herz"},
                                                                          {"karo", "Karo"},
                                                                          {"treff", "Treff"},
                                                                          {"herz", "Herz"},
                                                                          {"pik", "Pik"}}};

// The level digits that a call text may start with ("0" counts, "8" does not).
constexpr std::array kStufenziffern{"0", "1", "2", "3", "4", "5", "6", "7"};

// str.replace(alt, neu) on bytes: every occurrence, left to right, no overlap.
void ersetzen(std::string& text, const std::string& alt, const std::string& neu) {
    std::string::size_type pos = 0;
    while ((pos = text.find(alt, pos)) != std::string::npos) {
        text.replace(pos, alt.size(), neu);
        pos += neu.size();
    }
}

// The normal form of a byte string, as Python's str.lower and str.replace
// make it (str.lower changes only A to Z).
std::string normalform(std::string text) {
    std::string klein = text;
    for (char& c : klein)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const Gebotswort& wort : kGebotsworte)
        if (klein == wort.klein) return wort.normal;
    for (const auto& [alt, neu] : kErsetzungen) ersetzen(text, alt, neu);
    return text;
}

}  // namespace

py::Object Reizpult_gebot_vereinheitlichen(py::Object, py::Object gebot) {
    if (ist_bytetext(gebot)) return py::Object(normalform(gebot.as_string()));
    // Other texts (unicode from JSON) by their own operations, with the same
    // rules; a value without `lower` raises AttributeError.
    py::Object klein = gebot.call("lower");
    for (const Gebotswort& wort : kGebotsworte)
        if (klein == wort.klein) return py::Object(wort.normal);
    for (const auto& [alt, neu] : kErsetzungen) gebot = gebot.call("replace", alt, neu);
    return gebot;
}

py::Object Reizpult_gebot_str_uebersetzen(py::Object, py::Object gebot) {
    if (ist_bytetext(gebot) && gebot.len() > 0) {
        std::string text = gebot.as_string();
        if (text[0] >= '0' && text[0] <= '7') return py::tuple({py::Object(text.substr(0, 1)), py::Object(text.substr(1))});
        return py::tuple({py::None, gebot});
    }
    // An empty text raises IndexError here, None a TypeError.
    py::Object erstes = gebot[0];
    for (const char* ziffer : kStufenziffern)
        if (erstes == ziffer) return py::tuple({erstes, gebot[py::builtin("slice")(1, py::None)]});
    return py::tuple({py::None, gebot});
}

py::Object Reizpult_gebot_dict_uebersetzen(py::Object self, py::Object gebot) {
    return self.call("gebot_str_uebersetzen", py::kw("gebot", gebot[0]));
}

py::Object Reizpult_gebot_uebersetzen(py::Object self, py::Object gebot) {
    // Unicode call texts (lesson data decoded from JSON) count like byte strings.
    if (ist_bytetext(gebot) || gebot.type().is(py::builtin("unicode"))) return self.call("gebot_str_uebersetzen", gebot);
    if (gebot.is_exact_tuple()) return self.call("gebot_dict_uebersetzen", gebot);
    py::assert_(false);
    return py::None;  // assertions switched off
}

bool Reizpult_gebot_vollstaendig(py::Object self) {
    py::Object farbe = self.get("farbe");
    py::Object level = self.get("level");
    if (farbe == "pass" || farbe == "Kontra" || farbe == "Rekontra") return true;
    return farbe.truthy() && level.truthy();
}

void Reizpult_make_gebot_text_aendern(py::Object self, py::Object level, py::Object farbeneu) {
    py::Object text = ohne(verbinden(textform(level), farbeneu), {" "});
    self.call("ihr_gebot_button_aendern", py::kw("text", text));
}

}  // namespace kx7::reizpult
