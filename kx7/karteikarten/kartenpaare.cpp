#include "kx7/karteikarten/kartenpaare.h"

#include "py/exact.h"
#include "py/types.h"

namespace kx7::karteikarten {

namespace {
const py::Name kFudge("fudge");

// The card data of an entry that is a card pair whose reads run no code: an
// exact tuple of at least two items with a dict of str keys first; an empty
// handle for any other entry.
py::Object karte_ohne_code(const py::Object& eintrag) {
    if (py::exact_tuple_size(eintrag) < 2) return py::Object();
    py::Object karte = py::item_of_tuple(eintrag, 0);
    return py::is_str_keyed_dict(karte) ? karte : py::Object();
}
}  // namespace

py::Object identifier_triple(const py::Object& paar) {
    py::Object karte = paar[0];
    py::Object fudge = karte[kFudge];
    return py::tuple_of(fudge, karte, paar[1]);
}

py::Object identifier_triples(const py::Object& paare) {
    py::Object triples = py::is_exact_list(paare) ? py::list_with_room(py::exact_list_size(paare)) : py::list();
    // A long list is walked with each pair, its card and the card's slot of
    // "fudge" asked for some entries ahead.
    py::for_each_entry(paare, {2, &kFudge}, [&](const py::Object& paar) { triples.append(identifier_triple(paar)); });
    return triples;
}

py::Object kleinstes_identifier_triple(const py::Object& paare) {
    if (!py::is_exact_list(paare)) return py::Object();
    py::Object bestes_paar;
    long bester_fudge = 0;
    const bool entschieden = py::for_each_entry(paare, {1, &kFudge}, [&](const py::Object& paar) {
        py::Object karte = karte_ohne_code(paar);
        if (!karte.valid()) return false;
        py::Object fudge = karte[kFudge];
        if (!py::is_exact_int(fudge)) return false;
        const long wert = fudge.as_long();
        if (bestes_paar.valid() && wert == bester_fudge) return false;  // the rest of the triples decides
        if (!bestes_paar.valid() || wert < bester_fudge) {
            bestes_paar = paar;
            bester_fudge = wert;
        }
        return true;
    });
    if (!entschieden || !bestes_paar.valid()) return py::Object();
    return identifier_triple(bestes_paar);
}

}  // namespace kx7::karteikarten
