#include "kx7/karteikarten/kartenpaare.h"

#include "py/exact.h"

namespace kx7::karteikarten {

namespace {
const py::Name kFudge("fudge");
}  // namespace

namespace {
// Hands the items of the identifier triple of a card pair to `weiter`, read in
// their order (the card, its fudge number, the identifier): in place from an
// exact tuple, by Python's item access from anything else.
template <class F>
void triple_items(const py::Object& paar, F&& weiter) {
    const bool tupel = py::exact_tuple_size(paar) >= 2;
    py::Object karte = tupel ? py::item_of_tuple(paar, 0) : paar[0];
    py::Object fudge = karte[kFudge];
    py::Object bezeichner = tupel ? py::item_of_tuple(paar, 1) : paar[1];
    weiter(fudge, karte, bezeichner);
}
}  // namespace

py::Object identifier_triple(const py::Object& paar) {
    py::Object t;
    triple_items(paar, [&](const py::Object& f, const py::Object& k, const py::Object& b) { t = py::tuple_of(f, k, b); });
    return t;
}

py::Object identifier_triples(const py::Object& paare) {
    py::Object triples = py::is_exact_list(paare) ? py::list_with_room(py::exact_list_size(paare)) : py::list();
    // A long list is walked with each pair, its card and the card's slot of
    // "fudge" asked for some entries ahead; each triple goes into the list
    // made at its final length.
    py::for_each_entry(paare, {2, &kFudge}, [&](const py::Object& paar) {
        triple_items(paar, [&](const py::Object& f, const py::Object& k, const py::Object& b) {
            py::append_tuple(triples, {&f, &k, &b});
        });
    });
    return triples;
}

py::Object kleinstes_identifier_triple(const py::Object& paare) {
    const Py_ssize_t stelle = py::position_of_lowest_int(paare, kFudge, 2);
    if (stelle < 0) return py::Object();
    return identifier_triple(paare[stelle]);
}

}  // namespace kx7::karteikarten
