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
//   if (py::all_exact_tuples(daten, 2))
//       return py::list_of_size(n, [&](Py_ssize_t i) { return py::tuple_item(daten, i, 1); });
#pragma once

#include "py/object.h"
#include "py/types.h"

namespace py {

// An exact list of n items, item(i) giving the i-th. While it is filled the
// list is hidden from the cyclic collector, so Python code that item() may
// run never sees a list with empty places.
template <class F>
Object list_of_size(Py_ssize_t n, F&& item) {
    Object l = Object::steal(PyList_New(n));
    PyObject_GC_UnTrack(l.ptr());
    struct Wieder {
        PyObject* p;
        ~Wieder() { PyObject_GC_Track(p); }
    } wieder{l.ptr()};
    for (Py_ssize_t i = 0; i < n; ++i) PyList_SET_ITEM(l.ptr(), i, item(i).release());
    return l;
}

// Whether looking a text key up in `d` runs no Python code: an exact dict
// whose keys are all str (Python then compares texts only).
bool is_text_keyed_dict(PyObject* d) noexcept;

// What all_exact_tuples asks of each tuple's first item besides.
enum class FirstItem { Any, TextKeyedDict };

// Whether `seq` is an exact list whose elements are all exact tuples of at
// least `mindestens` items (and, if asked, whose first items are all text-
// keyed dicts). A check that runs no Python code.
inline bool all_exact_tuples(const Object& seq, Py_ssize_t mindestens, FirstItem erstes = FirstItem::Any) {
    if (!seq.valid() || !PyList_CheckExact(seq.ptr())) return false;
    const Py_ssize_t n = PyList_GET_SIZE(seq.ptr());
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* e = PyList_GET_ITEM(seq.ptr(), i);
        if (!PyTuple_CheckExact(e) || PyTuple_GET_SIZE(e) < mindestens) return false;
        if (erstes == FirstItem::TextKeyedDict && !is_text_keyed_dict(PyTuple_GET_ITEM(e, 0))) return false;
    }
    return true;
}

// The length of an exact list, read directly (see is_exact_list in py/types.h).
inline Py_ssize_t exact_list_size(const Object& liste) { return PyList_GET_SIZE(liste.ptr()); }

// A copy of an exact list, for a fill that allocates: an allocation may start
// the cyclic collector, whose weak-reference callbacks may run Python code
// that changes the original list; the copy is the caller's alone.
inline Object list_copy(const Object& liste) {
    return Object::steal(PyList_GetSlice(liste.ptr(), 0, PY_SSIZE_T_MAX));
}

// Item j of the i-th element of an exact list of exact tuples (see all_exact_tuples).
inline Object tuple_item(const Object& liste, Py_ssize_t i, Py_ssize_t j) {
    return Object::borrow(PyTuple_GET_ITEM(PyList_GET_ITEM(liste.ptr(), i), j));
}

// d[key] of such a dict: KeyError when it is missing.
Object text_keyed_item(const Object& d, const Name& key);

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
