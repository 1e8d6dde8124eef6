// The card, level and strain tables of the module and the suit symbols.
//
// Card number n (1 to 52) has suit position s = (n - 1) / 13 in the order
// Pik, Herz, Karo, Treff and rank position r = (n - 1) % 13 from the ace down
// to the two; its name is suit word, blank, rank word, and its card object is
// Card(Rank[12 - r], Suit[3 - s]) of the bridge model library, which counts
// ranks from the two and suits from clubs.
#include <array>
#include <string>

#include "kx7/blattkunde/blattkunde_intern.h"

namespace kx7::blattkunde {

namespace {

constexpr std::array<const char*, 4> kFarbworte{"Pik", "Herz", "Karo", "Treff"};
constexpr std::array<const char*, 4> kFarblisten{"pikkarten", "herzkarten", "karokarten", "treffkarten"};
constexpr std::array<const char*, 13> kRangworte{"As", "Koenig", "Dame", "Bube", "10", "9", "8",
                                                 "7",  "6",      "5",    "4",    "3",  "2"};

struct Strainwort {
    const char* wort;
    int strain;  // position in Strain
};
constexpr std::array<Strainwort, 17> kStrainworte{{{"NT", 4},    {"SA", 4},   {"Ohne", 4}, {"nt", 4},
                                                   {"nT", 4},    {"Nt", 4},   {"Treff", 0}, {"T", 0},
                                                   {"Cl", 0},    {"Karo", 1}, {"K", 1},     {"Herz", 2},
                                                   {"H", 2},     {"Coeur", 2}, {"C", 2},    {"Pik", 3},
                                                   {"P", 3}}};

// Inverse of a table: value -> key for every entry.
py::Object umgekehrt(const py::Object& tabelle) {
    py::Object inv = py::dict();
    for (const py::Object& key : tabelle) inv.setitem(tabelle[key], key);
    return inv;
}

}  // namespace

void tabellen_bauen(py::Module& m) {
    py::Object kartdict = py::dict();
    for (int n = 1; n <= 52; ++n) {
        std::string name = std::string(kFarbworte[(n - 1) / 13]) + " " + kRangworte[(n - 1) % 13];
        kartdict.setitem(n, name);
    }
    m.set("kartdict", kartdict);

    py::Object kartdict_obj = py::dict();
    py::Object Card = m.get("Card"), Rank = m.get("Rank"), Suit = m.get("Suit");
    for (int n = 1; n <= 52; ++n) {
        py::Object rang = Rank[12 - (n - 1) % 13];  // Card(Rank[...], Suit[...]), the rank first
        kartdict_obj.setitem(n, Card(rang, Suit[3 - (n - 1) / 13]));
    }
    m.set("kartdict_obj", kartdict_obj);
    m.set("kartdict_obj_inv", umgekehrt(kartdict_obj));

    py::Object str_obj = py::dict(), str_obj_inv = py::dict();
    for (int n = 1; n <= 52; ++n) {
        str_obj.setitem(kartdict[n], kartdict_obj[n]);
        str_obj_inv.setitem(kartdict_obj[n], kartdict[n]);
    }
    m.set("kartdict_str_obj", str_obj);
    m.set("kartdict_str_obj_inv", str_obj_inv);

    py::Object allekarten = py::list();
    for (int s = 0; s < 4; ++s) {
        py::Object farbe = py::list();
        for (int r = 0; r < 13; ++r) farbe.append(kartdict[13 * s + r + 1]);
        m.set(kFarblisten[s], farbe);
        allekarten += farbe;
    }
    m.set("allekarten", allekarten);

    py::Object leveldict_inv = py::dict();
    py::Object Level = m.get("Level");
    for (int i = 0; i < 7; ++i) leveldict_inv.setitem(Level[i], i + 1);
    m.set("leveldict_inv", leveldict_inv);
    m.set("leveldict", umgekehrt(leveldict_inv));

    py::Object straindict = py::dict();
    py::Object Strain = m.get("Strain");
    for (const Strainwort& s : kStrainworte) straindict.setitem(s.wort, Strain[s.strain]);
    m.set("straindict", straindict);

    m.set("piksym", py::unicode("\u2660"));
    m.set("herzsym", py::unicode("\u2665"));
    m.set("karosym", py::unicode("\u2666"));
    m.set("treffsym", py::unicode("\u2663"));
}

}  // namespace kx7::blattkunde
