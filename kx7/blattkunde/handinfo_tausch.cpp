// The honour swap: it accepts a card name and a seat's hand written as text,
// refuses other arguments, and exchanges nothing.
#include "kx7/blattkunde/blattkunde_intern.h"

namespace kx7::blattkunde {

namespace {

void handinfogetter_tausche_figur_gegen_kleine_karte(py::Object, py::Object karte, py::Object liste) {
    liste.get("find");                   // the hand must be text
    global("kartdict_str_obj")[karte];   // the card must be one of the 52 names
}

}  // namespace

void define_handinfo_tausch(py::Class& c) {
    c.method("tausche_figur_gegen_kleine_karte", handinfogetter_tausche_figur_gegen_kleine_karte,
             {py::opt("karte", py::None), py::opt("liste", py::None)});
}

}  // namespace kx7::blattkunde
