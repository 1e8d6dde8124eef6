// East's hand derived from the other three: for each West variant, the cards
// of the deck that South, West in that variant and North don't hold.
#include <string>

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
        auto abziehen = [&](const py::Object& hand, const std::string& sitz) {
            for (const py::Object& karte : hand) {
                try {
                    entferne(karte);
                } catch (py::Error& e) {
                    if (!e.matches(PyExc_ValueError)) throw;
                    // A card the deck does not know, or one another hand holds already.
                    py::raise_value_error("Karte " + py::builtin("repr")(karte).as_string() + " von " + sitz +
                                          " ist nicht unter den übrigen Karten des Blatts");
                }
            }
        };
        abziehen(self.get("sued"), "Süd");
        abziehen(self.get("west")[j], "West (Variante " + std::to_string(j + 1) + ")");
        abziehen(self.get("nord"), "Nord");
        if (karten.len() != 13) logger().call("warning", "Ost hat keine 13 Karten!");
    }
}

}  // namespace

void define_handinfo_ost(py::Class& c) { c.method("erstelle_ost", handinfogetter_erstelle_ost); }

}  // namespace kx7::blattkunde
