// Sorting as Python sorts: the runtime's own list sort.
//
// A C++ sort (std::sort, std::stable_sort) over Python's `<` is undefined
// when the comparison does not always give the same answer, and a key whose
// __lt__ is random, or one that changes between calls, then reads and writes
// outside the range being sorted. Python's list sort never does: it is
// stable, compares with `<` only, and raises what a comparison raises. So
// every sort of Python values goes through list.sort on a real list.
//
//   py::sort(liste, py::kw("key", schluessel_funktion));
//   for (std::size_t i : py::sorted_order(schluessel)) ...   // keys computed in C++ first
#pragma once

#include <cstddef>
#include <vector>

#include "py/object.h"

namespace py {

// liste.sort(key=..., reverse=...): keyword arguments as list.sort takes them.
template <class... K>
void sort(const Object& liste, K&&... keywords) {
    liste.call("sort", std::forward<K>(keywords)...);
}

// The positions of `keys` in ascending order as list.sort gives it for items
// with these keys (computed first, in order, as list.sort computes them):
// stable, by Python's `<` between keys, with the error a comparison raises.
std::vector<std::size_t> sorted_order(const std::vector<Object>& keys);

}  // namespace py
