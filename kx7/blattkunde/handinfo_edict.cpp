// Deal numbers of the 52 cards by seat: South 1 to 13, West 14 to 26, North
// 27 to 39, East 40 to 52, each seat's cards in the order of its hand; and
// card objects turned into card names.
#include <array>

#include "kx7/blattkunde/blattkunde_intern.h"
#include "py/types.h"

namespace kx7::blattkunde {

namespace {

struct Block {
    const char* seat;
    long erste_nummer;
    bool varianten;  // a per-variant dict is numbered from its variant 0
};
// In the order in which the seats are read.
constexpr std::array<Block, 4> kLesefolge{{{"west", 14, true}, {"nord", 27, false}, {"ost", 40, true},
                                           {"sued", 1, true}}};
// In the order in which the numberings are joined: a later seat wins a card held twice.
constexpr std::array<int, 4> kVerbundfolge{3, 0, 1, 2};  // South, West, North, East

// Both dicts are built apart and stored together, so a failure leaves the
// earlier numbering whole.
void handinfogetter_erstelle_edict(py::Object self) {
    std::array<py::Object, 4> haende;
    for (std::size_t i = 0; i < kLesefolge.size(); ++i) {
        py::Object hand = self.get(kLesefolge[i].seat);
        haende[i] = kLesefolge[i].varianten && py::is_exact_dict(hand) ? hand[0] : hand;
    }
    py::Object edict = py::dict();
    for (int i : kVerbundfolge) {
        long nummer = kLesefolge[i].erste_nummer;
        long letzte = nummer + 12;
        for (const py::Object& name : haende[i]) {
            edict.setitem(name, nummer);
            if (++nummer > letzte) break;
        }
    }
    py::Object tabelle = global("kartdict_str_obj");
    py::Object edict_obj = py::dict();
    for (const py::Object& name : edict) {
        py::Object wert = edict[name];  // the value before the key, as Python assigns
        edict_obj.setitem(tabelle[name], wert);
    }
    self.set("edict", edict);
    self.set("edict_obj", edict_obj);
}

py::Object handinfogetter_erstelle_str_aus_obj(py::Object, py::Object liste) {
    py::Object Card = global("Card");
    py::Object namen_von = global("kartdict_str_obj_inv");
    py::Object namen = py::list();
    for (const py::Object& element : liste)
        if (element.isinstance(Card)) namen.append(namen_von[element]);
    return namen;
}

}  // namespace

void define_handinfo_edict(py::Class& c) {
    c.method("erstelle_edict", handinfogetter_erstelle_edict)
        .method("erstelle_str_aus_obj", handinfogetter_erstelle_str_aus_obj, {py::opt("liste", py::None)});
}

}  // namespace kx7::blattkunde
