// A lesson's auction, written as bid texts, turned into calls of the bridge
// model library on the lesson hand: all calls in `calls`, the bids alone in
// `gebote`, and the strain of the last bid in `trumps`.
#include <array>

#include "kx7/blattkunde/blattkunde_intern.h"

namespace kx7::blattkunde {

namespace {

constexpr std::array<const char*, 2> kPass{"pass", "p"};
constexpr std::array<const char*, 6> kKontra{"x", "X", "double", "Double", "kontra", "Kontra"};
constexpr std::array<const char*, 6> kRekontra{"xx", "XX", "redouble", "Redouble", "rekontra", "Rekontra"};

template <std::size_t N>
bool eines_von(const py::Object& text, const std::array<const char*, N>& worte) {
    for (const char* wort : worte)
        if (text == py::Object(wort)) return true;
    return false;
}

// A bid text: the level digit, then the strain word.
py::Object gebot(const py::Object& text) {
    py::Object level = global("leveldict")[py::builtin("int")(text[0])];
    py::Object wort = py::builtin("str")(text[py::builtin("slice")(1, py::None)]);
    return global("Bid")(level, global("straindict")[wort]);
}

void handinfogetter_uebersetze_reizung(py::Object self, py::Object liste) {
    py::Object calls = py::list(), gebote = py::list();
    self.get("hand").set("calls", calls);
    self.get("hand").set("gebote", gebote);
    for (const py::Object& element : liste) {
        py::Object text = element.is_exact_tuple() ? element[0] : element;
        if (eines_von(text, kPass)) {
            calls.append(global("Pass")());
        } else if (eines_von(text, kKontra)) {
            calls.append(global("Double")());
        } else if (eines_von(text, kRekontra)) {
            calls.append(global("Redouble")());
        } else {
            py::Object bid = gebot(text);
            calls.append(bid);
            gebote.append(bid);
        }
    }
    py::Object log = logger();
    log.call("debug", formatiert("fertige Reizung: {}", calls));
    log.call("debug", formatiert("die Gebote: {}", gebote));
    // A passed-out auction has no trump strain: the earlier one stays.
    if (gebote.len() == 0) return;
    py::Object hand = self.get("hand");
    hand.set("trumps", gebote[-1].get("strain"));
    log.call("debug", formatiert("trumps: {}", hand.get("trumps")));
}

}  // namespace

void define_handinfo_reizung(py::Class& c) {
    c.method("uebersetze_reizung", handinfogetter_uebersetze_reizung, {py::opt("liste", py::None)});
}

}  // namespace kx7::blattkunde
