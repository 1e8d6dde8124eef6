// Type tests and the position of an element in a sequence, as Python code
// spells them: `type(o) is str`, `type(o) is dict`, `isinstance(o, unicode)`,
// `seq.index(x)`. Module code that works on the bytes of a str directly, and
// takes Python's own operations for everything else, tells them apart with
// these. An empty handle is none of them.
//
//   if (py::is_exact_str(element)) ...         // a plain byte string, no subclass, no unicode
//   py::Object i = py::index_of(folge, element);  // seq.index(element)
#pragma once

#include "py/object.h"

namespace py {

inline bool is_exact_str(const Object& o) noexcept { return o.valid() && PyString_CheckExact(o.ptr()); }
inline bool is_exact_dict(const Object& o) noexcept { return o.valid() && PyDict_CheckExact(o.ptr()); }
inline bool is_exact_list(const Object& o) noexcept { return o.valid() && PyList_CheckExact(o.ptr()); }
inline bool is_exact_int(const Object& o) noexcept { return o.valid() && PyInt_CheckExact(o.ptr()); }
inline bool is_exact_float(const Object& o) noexcept { return o.valid() && PyFloat_CheckExact(o.ptr()); }
// A module object itself (its attributes are read from its dict, running no code).
inline bool is_exact_module(const Object& o) noexcept { return o.valid() && PyModule_CheckExact(o.ptr()); }
// A plain text of either kind: exactly str or exactly unicode (no subclass).
// Lesson data decoded from JSON is unicode where byte strings were written,
// so a test for a plain text accepts both kinds.
inline bool is_exact_text(const Object& o) noexcept {
    return o.valid() && (PyString_CheckExact(o.ptr()) || PyUnicode_CheckExact(o.ptr()));
}
// A unicode text, of the type unicode or a subclass.
inline bool is_unicode(const Object& o) noexcept { return o.valid() && PyUnicode_Check(o.ptr()); }
// A byte string, of the type str or a subclass.
inline bool is_str(const Object& o) noexcept { return o.valid() && PyString_Check(o.ptr()); }
// A long, of the type long or a subclass.
inline bool is_long(const Object& o) noexcept { return o.valid() && PyLong_Check(o.ptr()); }
// True or False.
inline bool is_bool(const Object& o) noexcept { return o.valid() && PyBool_Check(o.ptr()); }

// `seq.index(x)`: the position of the first element equal to x. An exact
// list or tuple is searched directly (with list.index's comparison, identity
// first); any other object has its own `index` called, so an object without
// one raises AttributeError as Python does. Not found: ValueError.
inline Object index_of(const Object& seq, const Object& x) {
    if (seq.valid() && (PyList_CheckExact(seq.ptr()) || PyTuple_CheckExact(seq.ptr()))) {
        const Py_ssize_t n = PySequence_Fast_GET_SIZE(seq.ptr());
        PyObject** items = PySequence_Fast_ITEMS(seq.ptr());
        for (Py_ssize_t i = 0; i < n && i < PySequence_Fast_GET_SIZE(seq.ptr()); ++i) {
            Object item = Object::borrow(items[i]);  // held while a comparison may run Python code
            const int gleich = PyObject_RichCompareBool(item.ptr(), x.ptr(), Py_EQ);
            if (gleich < 0) throw_pending();
            if (gleich) return Object(static_cast<long>(i));
            items = PySequence_Fast_ITEMS(seq.ptr());  // a comparison may have resized a list
        }
        raise(PyExc_ValueError, PyList_CheckExact(seq.ptr()) ? "list.index(x): x not in list"
                                                             : "tuple.index(x): x not in tuple");
    }
    return seq.call("index", x);
}

}  // namespace py
