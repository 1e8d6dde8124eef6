// Walking a large dict of dicts as `for key in d: d[key][inner] ...` does.
//
// In Python's loop every entry costs a look-up of the key just iterated, and
// each of the dicts it touches is a wait for memory once the dict is large.
// walk_dict goes through the entries in the iterator's order and hands out
// each entry's value without the look-up where a look-up can only find that
// entry (a str or unicode key still in its place), and it asks the memory
// for the values a few entries ahead, and for the slot of `inner` in them,
// while the current one is worked on. Between entries the dict is checked as
// Python's iterator checks it: a change of its size raises RuntimeError
// "dictionary changed size during iteration". Each key is held while f runs.
//
//   py::walk_dict(d, kDue, [&](const py::Object& key, long hash, auto&& wert) {
//       if (py::text_equals(key, hash, kMetadata)) return;   // key == "metadata"
//       py::Object due = wert()[due_key];                    // d[key][due_key]
//   });
#pragma once

#include "py/object.h"

namespace py {

namespace detail {
[[noreturn]] void raise_dict_changed_size();

// Asks the memory for the slot where a look-up of `inner` in the dict `v` begins.
inline void prefetch_slot(PyObject* v, PyObject* inner) {
    if (!PyDict_CheckExact(v)) return;
    const long h = reinterpret_cast<PyStringObject*>(inner)->ob_shash;
    PyDictObject* d = reinterpret_cast<PyDictObject*>(v);
    __builtin_prefetch(&d->ma_table[static_cast<std::size_t>(h) & static_cast<std::size_t>(d->ma_mask)]);
}
}  // namespace detail

// key == text for a key of a dict whose hash the dict keeps: a str or unicode
// key of another hash is no such text, without reading the key; any other
// key is compared as Python compares it.
bool text_equals(const Object& key, long hash, const Name& text);

// For each entry of the exact dict `d`, in the order of `for key in d`:
// f(key, hash, wert), where wert() is d[key] (read when f asks for it).
// `inner` (a str) is the key f looks up in the entry's value.
template <class F>
void walk_dict(const Object& d, const Name& inner, F&& f) {
    constexpr int kNah = 4, kFern = 8;  // entries ahead: the slot of `inner`, the value itself
    PyObject* const dp = d.ptr();
    PyDictObject* const dict = reinterpret_cast<PyDictObject*>(dp);
    PyObject* const innen = inner.ptr();
    if (reinterpret_cast<PyStringObject*>(innen)->ob_shash == -1) PyObject_Hash(innen);
    const Py_ssize_t groesse = dict->ma_used;
    Py_ssize_t pos = 0, nah = 0, fern = 0;
    PyObject *k, *v, *k2, *v2;
    long h, h2;
    for (int i = 0; i < kFern && _PyDict_Next(dp, &fern, &k2, &v2, &h2); ++i) __builtin_prefetch(v2);
    for (int i = 0; i < kNah && _PyDict_Next(dp, &nah, &k2, &v2, &h2); ++i) detail::prefetch_slot(v2, innen);
    for (;;) {
        if (dict->ma_used != groesse) detail::raise_dict_changed_size();
        if (!_PyDict_Next(dp, &pos, &k, &v, &h)) return;
        // The entries ahead, read while nothing has run since the step: their values are alive.
        if (_PyDict_Next(dp, &fern, &k2, &v2, &h2)) __builtin_prefetch(v2);
        if (_PyDict_Next(dp, &nah, &k2, &v2, &h2)) detail::prefetch_slot(v2, innen);
        const Py_ssize_t platz = pos - 1;
        const bool text = PyString_CheckExact(k) || PyUnicode_CheckExact(k);
        Object key = Object::borrow(k);
        auto wert = [&]() -> Object {
            // A text key finds exactly its own entry: its value, while the entry still holds the key.
            if (text && platz <= dict->ma_mask && dict->ma_table[platz].me_key == k && dict->ma_table[platz].me_value)
                return Object::borrow(dict->ma_table[platz].me_value);
            return d[key];
        };
        f(key, h, wert);
    }
}

}  // namespace py
