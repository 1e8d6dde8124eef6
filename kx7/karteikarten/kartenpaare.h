// Card pairs (card data, card identifier), as card holders and candidate
// lists hold them, turned into identifier triples (fudge number, card data,
// card identifier), and the lowest of those triples.
#pragma once

#include "py/object.h"

namespace kx7::karteikarten {

// The identifier triple of a card pair: (paar[0]["fudge"], paar[0], paar[1]),
// each item read once, in that order.
py::Object identifier_triple(const py::Object& paar);

// [identifier_triple(paar) for paar in paare], as a new list; a KeyError or
// any other error of an entry stops it as the comprehension stops.
py::Object identifier_triples(const py::Object& paare);

// min(identifier_triples(paare)) without the triples of the others, where
// nothing but the fudge numbers decides: over an exact list of exact tuples
// of at least two items with a dict of str keys first (whose look-up runs no
// code) and exact int fudge numbers, each comparison of two triples is
// decided by their fudge numbers while they differ, so only the winner's
// triple is made. An empty handle, when the list is empty, an entry is no
// such pair, a fudge number is no exact int or equals the lowest so far,
// tells the caller (nothing having run meanwhile) to make the triples and
// let Python compare them. KeyError("fudge") as identifier_triples raises it.
py::Object kleinstes_identifier_triple(const py::Object& paare);

}  // namespace kx7::karteikarten
