// East's hand derived from the other three: for each West variant, the cards
// of the deck that South, West in that variant and North don't hold.
#include "kx7/blattkunde/blattkunde_intern.h"
#include "py/types.h"

namespace kx7::blattkunde {

namespace {

void handinfogetter_erstelle_ost(py::Object self) {
    py::Object ost = self.get("ost");
    if (py::is_exact_list(ost)) return;  // given by the lesson
    if (ost.is_exact_tuple() && ost.len() == 13) return;

    py::Object varianten = py::dict();
    self.set("ost", varianten);
    const Py_ssize_t n = self.get("west").len();
    for (Py_ssize_t j = 0; j < n; ++j) {
        py::Object karten = py::builtin("list")(global("allekarten"));
        varianten.setitem(j, karten);
        py::Object entferne = karten.get("remove");
        for (const py::Object& karte : self.get("sued")) entferne(karte);
        for (const py::Object& karte : self.get("west")[j]) entferne(karte);
        for (const py::Object& karte : self.get("nord")) entferne(karte);
        if (karten.len() != 13) logger().call("warning", "Ost hat keine 13 Karten!");
    }
}

}  // namespace

void define_handinfo_ost(py::Class& c) { c.method("erstelle_ost", handinfogetter_erstelle_ost); }

}  // namespace kx7::blattkunde
