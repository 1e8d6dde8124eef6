// Hand, steps 8 and 10: the three sets of play conditions, with their option
// defaults written into the record's own condition entries, and the 48
// signal tables of the defenders. Both stay for the main program, which reads
// them by name.
#include <string>
#include <vector>

#include "kx7/blattkunde/hand.h"

namespace kx7::blattkunde::hand {

namespace {

struct ConditionSet {
    const char* attribute;
    const char* list_key;
};

constexpr ConditionSet kConditionSets[] = {
    {"spieledochdict", "spieledochbedingungen"},
    {"spielenichtdict", "spielenichtbedingungen"},
    {"spielegenugdict", "spielegenugbedingungen"},
};

// The options of a condition entry; all but the first default to False.
constexpr const char* kOptions[] = {"eingetauschte_karte", "override", "laenge_override", "genauer_spielverlauf"};

py::Object gather(const py::Object& record, const char* list_key) {
    py::Object set = py::dict();
    py::Object names = py::item_or_empty(record, list_key);
    if (!names.valid()) return py::Object();
    set.setitem("bedingungen", names);
    for (const py::Object& name : set["bedingungen"]) {
        set.setitem(name, record[name]);
        for (const char* option : kOptions) {
            py::Object entry = py::item_or_empty(record, name);
            py::Object value = entry.valid() ? py::item_or_empty(entry, option) : py::Object();
            bool present = value.valid();
            if (present) set[name].setitem(option, value);
            // A missing option gets False in the entry, which is the record's own dict.
            if (!present && std::string(option) != "eingetauschte_karte") set[name].setitem(option, false);
        }
    }
    return set;
}

py::Object empty_condition_set() {
    py::Object set = py::dict();
    set.setitem("bedingungen", py::list());
    return set;
}

// The signal families in the order they are read, each for East, then West,
// and within a seat for clubs, diamonds, hearts, spades.
constexpr const char* kSignalFamilies[] = {"markierung", "abw", "lavzugabe", "lavdirzugabe", "lav", "lavabw"};
constexpr const char* kSignalSeats[] = {"ost", "west"};
constexpr const char* kSignalSuits[] = {"treff", "karo", "herz", "pik"};

}  // namespace

void read_conditions(py::Object self, const py::Object& record) {
    for (const ConditionSet& c : kConditionSets) {
        py::Object set;
        if (!py::attempt([&] { set = gather(record, c.list_key); }) || !set.valid()) set = empty_condition_set();
        self.set(c.attribute, set);
    }
}

void read_signals(py::Object self, const py::Object& record) {
    // The 48 keys, built once: family, suit and seat.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const char* family : kSignalFamilies)
            for (const char* seat : kSignalSeats)
                for (const char* suit : kSignalSuits) k.push_back(std::string(family) + suit + seat);
        return k;
    }();
    for (const std::string& key : keys) {
        py::Object value = py::item_or_empty(record, key);
        self.set(key.c_str(), value.valid() ? value : py::None);
    }
}

}  // namespace kx7::blattkunde::hand
