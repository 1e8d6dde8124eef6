// Exact lists and tuples built at their final size, and reads from them and
// from dicts that run no Python code.
//
// Module code that turns one list into another (the identifiers of a card
// holder's entries, the triples of an identifier list) knows the result's
// length before it starts. Where every input element is an exact tuple (and
// every card data an exact dict with text keys only, whose lookups compare
// texts and run no Python code), the result is made as one list of its
// final size and filled directly, without appends. Anything else takes
// Python's own path, element by element, so subclasses and odd values behave
// as they do in Python.
//
//   py::Object namen = py::list_from_exact_tuples(daten, 2, py::FirstItem::Any,
//                                                 [](const py::Object& e) { return py::item_of_tuple(e, 1); });
//   if (!namen.valid()) ...  // Python's own path
#pragma once

#include "py/object.h"
#include "py/types.h"

namespace py {

// Whether looking a text key up in `d` runs no Python code: an exact dict
// whose keys are all str (Python then compares texts only).
bool is_text_keyed_dict(PyObject* d) noexcept;

// What list_from_exact_tuples asks of each tuple's first item besides.
enum class FirstItem { Any, TextKeyedDict };

// A new exact list of item(e) for each element e of the exact list `seq`,
// made at its final size in one pass, when every element is an exact tuple
// of at least `mindestens` items (and, if asked, with a text-keyed dict
// first); an empty handle as soon as one is not, and then the caller takes
// Python's own path. Each element is held while item() runs; an allocation
// in item() may start the cyclic collector, whose weak-reference callbacks
// may change `seq`, so its length is read anew for every element and a list
// that shrank also gives the empty handle.
template <class F>
Object list_from_exact_tuples(const Object& seq, Py_ssize_t mindestens, FirstItem erstes, F&& item) {
    if (!seq.valid() || !PyList_CheckExact(seq.ptr())) return Object();
    const Py_ssize_t n = PyList_GET_SIZE(seq.ptr());
    Object l = Object::steal(PyList_New(n));
    PyObject_GC_UnTrack(l.ptr());
    struct Wieder {
        PyObject* p;
        ~Wieder() { PyObject_GC_Track(p); }
    } wieder{l.ptr()};
    for (Py_ssize_t i = 0; i < n; ++i) {
        if (i >= PyList_GET_SIZE(seq.ptr())) return Object();
        PyObject* e = PyList_GET_ITEM(seq.ptr(), i);
        if (!PyTuple_CheckExact(e) || PyTuple_GET_SIZE(e) < mindestens) return Object();
        if (erstes == FirstItem::TextKeyedDict && !is_text_keyed_dict(PyTuple_GET_ITEM(e, 0))) return Object();
        Object tupel = Object::borrow(e);
        PyList_SET_ITEM(l.ptr(), i, item(tupel).release());
    }
    return l;
}

// [e[j] for e in seq] of an exact list of exact tuples of more than j items,
// in one pass that allocates nothing but the result (so no Python code can
// run meanwhile); an empty handle when an element is no such tuple.
Object items_of_exact_tuples(const Object& seq, Py_ssize_t j);

// [(e[0][key], e[0], e[1]) for e in seq] of an exact list of exact tuples of
// at least two items, each with a text-keyed dict first (see
// is_text_keyed_dict), made at its final size; KeyError(key) when a dict
// lacks the key. An empty handle, as soon as an element is not such a
// tuple, tells the caller to take Python's own path.
Object keyed_triples(const Object& seq, const Name& key);

// Item j of an exact tuple (as list_from_exact_tuples hands them over).
inline Object item_of_tuple(const Object& tupel, Py_ssize_t j) { return Object::borrow(PyTuple_GET_ITEM(tupel.ptr(), j)); }

// The length of an exact list, read directly (see is_exact_list in py/types.h).
inline Py_ssize_t exact_list_size(const Object& liste) { return PyList_GET_SIZE(liste.ptr()); }

// min(liste) of an exact list, as the built-in computes it: the first item
// that no later one is strictly less than (`<`), items taken as the list's
// iterator takes them (a comparison that changes the list is seen at once);
// ValueError "min() arg is an empty sequence" for an empty list.
Object min_of_list(const Object& liste);

// A new exact tuple of the given handles, none copied.
Object tuple_of(const Object& a, const Object& b);
Object tuple_of(const Object& a, const Object& b, const Object& c);
Object tuple_of(const Object& a, const Object& b, const Object& c, const Object& d);

}  // namespace py
