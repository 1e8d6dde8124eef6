#include "kx7/karteikarten/kartenpaare.h"

#include "py/exact.h"

namespace kx7::karteikarten {

namespace {
const py::Name kFudge("fudge");
}  // namespace

py::Object identifier_triple(const py::Object& paar) {
    const bool tupel = py::exact_tuple_size(paar) >= 2;  // an exact tuple: its items are read in place
    py::Object karte = tupel ? py::item_of_tuple(paar, 0) : paar[0];
    py::Object fudge = karte[kFudge];
    return py::tuple_of(fudge, karte, tupel ? py::item_of_tuple(paar, 1) : paar[1]);
}

py::Object identifier_triples(const py::Object& paare) {
    py::Object triples = py::is_exact_list(paare) ? py::list_with_room(py::exact_list_size(paare)) : py::list();
    // A long list is walked with each pair, its card and the card's slot of
    // "fudge" asked for some entries ahead.
    py::for_each_entry(paare, {2, &kFudge}, [&](const py::Object& paar) { triples.append(identifier_triple(paar)); });
    return triples;
}

py::Object kleinstes_identifier_triple(const py::Object& paare) {
    const Py_ssize_t stelle = py::position_of_lowest_int(paare, kFudge, 2);
    if (stelle < 0) return py::Object();
    return identifier_triple(paare[stelle]);
}

}  // namespace kx7::karteikarten
