// Exact lists and tuples built at their final size, reads from them and from
// dicts that run no Python code, and walks over long lists.
//
// Module code that turns one list into another (one field of every entry,
// the first items of every entry) knows the result's length before it
// starts. Where every input element is an exact tuple, whose items are read
// without running Python code, the result is made as one list of its final
// size and filled directly, without appends. Anything else takes Python's
// own path, element by element, so subclasses and odd values behave as they
// do in Python.
//
//   py::Object namen = py::items_of_exact_tuples(daten, 1);
//   if (!namen.valid()) ...  // Python's own path
#pragma once

#include <initializer_list>
#include <type_traits>

#include "py/object.h"
#include "py/types.h"

namespace py {

// What a walk over a long exact list asks the memory for ahead of the entry
// it is at (see for_each_entry): of an entry that is an exact tuple, its
// first `items` items; with `key`, of a first item that is an exact dict,
// the slot where that key is looked up first and the value found there.
struct Ahead {
    Py_ssize_t items = 0;
    const Name* key = nullptr;
};

namespace detail {
// From this many entries on, a walk asks ahead (below, the lists fit the
// core's own caches and the requests cost more than they save).
constexpr Py_ssize_t kAheadFrom = 1 << 14;
// How many entries lie between the steps of asking ahead.
constexpr Py_ssize_t kAheadStep = 4;

// Over a long list, the time of a walk goes to waiting for memory: the
// entry, then its items, then the dict's table, then the value, each known
// only once the one before has arrived. Each step is asked for some entries
// ahead, from what the step before brought in, so that the memory fetches
// for many entries at once. Only objects that the list holds now are read
// (its items and length are read anew at every position), and a prefetch
// of any address is harmless, so a list changed meanwhile costs nothing
// but the wasted requests.
inline void prefetch_ahead(PyObject* seq, Py_ssize_t i, const Ahead& a, PyObject* key) noexcept {
    const Py_ssize_t n = PyList_GET_SIZE(seq);
    auto tuple_at = [&](Py_ssize_t k) -> PyObject* {
        if (k >= n) return nullptr;
        PyObject* e = PyList_GET_ITEM(seq, k);
        return PyTuple_CheckExact(e) ? e : nullptr;
    };
    auto dict_of = [&](Py_ssize_t k) -> PyDictObject* {
        PyObject* e = tuple_at(k);
        if (!e || PyTuple_GET_SIZE(e) < 1) return nullptr;
        PyObject* d = PyTuple_GET_ITEM(e, 0);
        return PyDict_CheckExact(d) ? reinterpret_cast<PyDictObject*>(d) : nullptr;
    };
    auto slot_of = [&](PyDictObject* d) {
        return &d->ma_table[static_cast<std::size_t>(reinterpret_cast<PyStringObject*>(key)->ob_shash) &
                            static_cast<std::size_t>(d->ma_mask)];
    };
    const Py_ssize_t s = kAheadStep;
    if (i + 4 * s < n) __builtin_prefetch(PyList_GET_ITEM(seq, i + 4 * s));
    if (PyObject* e = tuple_at(i + 3 * s)) {
        const Py_ssize_t m = PyTuple_GET_SIZE(e) < a.items ? PyTuple_GET_SIZE(e) : a.items;
        for (Py_ssize_t j = 0; j < m; ++j) __builtin_prefetch(PyTuple_GET_ITEM(e, j), 1);
    }
    if (!key) return;
    if (PyDictObject* d = dict_of(i + 2 * s)) __builtin_prefetch(slot_of(d));
    if (PyDictObject* d = dict_of(i + s)) {
        PyDictEntry* slot = slot_of(d);
        if (slot->me_key == key) __builtin_prefetch(slot->me_value, 1);
    }
}
}  // namespace detail

// `for eintrag in liste: f(eintrag)`: an exact list by position, its length
// read anew at each step (as its own iterator does, so that changes made
// meanwhile show as they would); anything else through Python's iteration.
// A long exact list is walked with its entries asked for ahead (see Ahead).
// An `f` that returns bool ends the walk with false (as `break`), and the
// walk then returns false; true when it went through.
template <class F>
bool for_each_entry(const Object& liste, const Ahead& ahead, F&& f) {
    auto schritt = [&f](const Object& eintrag) {
        if constexpr (std::is_same_v<decltype(f(eintrag)), bool>)
            return f(eintrag);
        else
            return f(eintrag), true;
    };
    if (!liste.valid() || !PyList_CheckExact(liste.ptr())) {
        for (const Object& eintrag : liste)
            if (!schritt(eintrag)) return false;
        return true;
    }
    PyObject* const seq = liste.ptr();
    PyObject* const key = ahead.key ? ahead.key->ptr() : nullptr;
    const bool voraus = PyList_GET_SIZE(seq) >= detail::kAheadFrom;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(seq); ++i) {
        if (voraus) detail::prefetch_ahead(seq, i, ahead, key);
        const Object eintrag = Object::borrow(PyList_GET_ITEM(seq, i));  // held while f runs code
        if (!schritt(eintrag)) return false;
    }
    return true;
}

// [e[j] for e in seq] of an exact list of exact tuples of more than j items,
// in one pass that allocates nothing but the result (so no Python code can
// run meanwhile); an empty handle when an element is no such tuple.
Object items_of_exact_tuples(const Object& seq, Py_ssize_t j);

// An empty exact list with room for n items: up to n appends fill it
// without growing it (a list whose final length is known).
Object list_with_room(Py_ssize_t n);

// The position of the entry whose e[0][key] is the lowest, in an exact list
// of exact tuples of at least `items` items that each hold an exact dict of
// str keys first (whose look-up runs no code), where those values are exact
// ints and the lowest is met once. The walk runs no code and only reads (no
// reference count is written), so over a long list it costs the memory
// reads alone. -1, when the list is empty, an entry is no such tuple, a
// value is no exact int or equals the lowest so far, tells the caller to
// decide its own way (nothing has run meanwhile); KeyError(key) at the first
// such dict without the key.
Py_ssize_t position_of_lowest_int(const Object& seq, const Name& key, Py_ssize_t items);

// The length of an exact tuple; -1 for anything else.
inline Py_ssize_t exact_tuple_size(const Object& o) noexcept {
    return o.valid() && PyTuple_CheckExact(o.ptr()) ? PyTuple_GET_SIZE(o.ptr()) : -1;
}

// Whether item j of an exact tuple is an int (bool included, long not), as
// isinstance(t[j], int) answers; -1 when `t` is no exact tuple of more than j
// items (then Python's item access must answer).
inline int item_is_int(const Object& t, Py_ssize_t j) noexcept {
    if (!t.valid() || !PyTuple_CheckExact(t.ptr()) || PyTuple_GET_SIZE(t.ptr()) <= j) return -1;
    return PyInt_Check(PyTuple_GET_ITEM(t.ptr(), j)) ? 1 : 0;
}

// [e[:m] for e in seq] of an exact list of exact tuples of at least m (at
// most 8) items, made at its final size; an empty handle, as soon as an
// element is not such a tuple, tells the caller to take Python's own path.
Object prefixes_of_exact_tuples(const Object& seq, Py_ssize_t m);

// Item j of an exact tuple (as list_from_exact_tuples hands them over).
inline Object item_of_tuple(const Object& tupel, Py_ssize_t j) { return Object::borrow(PyTuple_GET_ITEM(tupel.ptr(), j)); }

// The length of an exact list, read directly (see is_exact_list in py/types.h).
inline Py_ssize_t exact_list_size(const Object& liste) { return PyList_GET_SIZE(liste.ptr()); }

// min(liste) of an exact list, as the built-in computes it: the first item
// that no later one is strictly less than (`<`), items taken as the list's
// iterator takes them (a comparison that changes the list is seen at once);
// ValueError "min() arg is an empty sequence" for an empty list.
Object min_of_list(const Object& liste);

// obj.<name> as Object::get reads it. Where only the instance's __dict__
// can hold the name (see Name::plain_dict) and that dict has only str keys,
// the value is read in place: no look-up in the class, no call.
Object plain_attribute(const Object& obj, const Name& name);

// liste.append(tuple(items)): an exact list takes the new tuple directly;
// any other object's own append is called, as Python calls it (a list
// subclass may have its own).
void append_tuple(const Object& liste, std::initializer_list<const Object*> items);
inline void append_tuple(const Object& liste, const Object& a, const Object& b) { append_tuple(liste, {&a, &b}); }
inline void append_tuple(const Object& liste, const Object& a, const Object& b, const Object& c, const Object& d) {
    append_tuple(liste, {&a, &b, &c, &d});
}

// A new exact tuple of the given handles, none copied.
Object tuple_of(const Object& a, const Object& b);
Object tuple_of(const Object& a, const Object& b, const Object& c);
Object tuple_of(const Object& a, const Object& b, const Object& c, const Object& d);

}  // namespace py
