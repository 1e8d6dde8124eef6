#include "py/exact.h"

namespace py {

namespace {
using Lookup = PyDictEntry* (*)(PyDictObject*, PyObject*, long);

// The lookup of a dict that has held only str keys: that of a new dict.
Lookup text_lookup() noexcept {
    static const Lookup l = [] {
        PyObject* d = PyDict_New();
        Lookup r = d ? reinterpret_cast<PyDictObject*>(d)->ma_lookup : nullptr;
        Py_XDECREF(d);
        PyErr_Clear();
        return r;
    }();
    return l;
}

template <std::size_t N>
Object tuple_from(const Object* (&items)[N]) {
    Object t = Object::steal(PyTuple_New(N));
    for (std::size_t i = 0; i < N; ++i) {
        PyObject* p = items[i]->ptr();
        if (!p) raise_empty_value("put into a tuple");
        Py_INCREF(p);
        PyTuple_SET_ITEM(t.ptr(), static_cast<Py_ssize_t>(i), p);
    }
    return t;
}
}  // namespace

bool is_text_keyed_dict(PyObject* d) noexcept {
    return d && PyDict_CheckExact(d) && reinterpret_cast<PyDictObject*>(d)->ma_lookup == text_lookup();
}

Object text_keyed_item(const Object& d, const Name& key) {
    if (PyObject* v = PyDict_GetItem(d.ptr(), key.ptr())) return Object::borrow(v);
    Object args = Object::steal(PyTuple_Pack(1, key.ptr()));
    PyErr_SetObject(PyExc_KeyError, args.ptr());
    throw_pending();
}

Object items_of_exact_tuples(const Object& seq, Py_ssize_t j) {
    if (!seq.valid() || !PyList_CheckExact(seq.ptr())) return Object();
    const Py_ssize_t n = PyList_GET_SIZE(seq.ptr());
    PyObject** elemente = &PyList_GET_ITEM(seq.ptr(), 0);
    Object l = Object::steal(PyList_New(n));
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* e = elemente[i];
        if (!PyTuple_CheckExact(e) || PyTuple_GET_SIZE(e) <= j) return Object();
        PyObject* v = PyTuple_GET_ITEM(e, j);
        Py_INCREF(v);
        PyList_SET_ITEM(l.ptr(), i, v);
    }
    return l;
}

Object min_of_list(const Object& liste) {
    Object best;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(liste.ptr()); ++i) {
        Object item = Object::borrow(PyList_GET_ITEM(liste.ptr(), i));  // held while comparisons run code
        if (!best.valid()) {
            best = item;
            continue;
        }
        const int kleiner = PyObject_RichCompareBool(item.ptr(), best.ptr(), Py_LT);
        if (kleiner < 0) throw_pending();
        if (kleiner) best = item;
    }
    if (!best.valid()) raise(PyExc_ValueError, "min() arg is an empty sequence");
    return best;
}

Object tuple_of(const Object& a, const Object& b) {
    const Object* items[] = {&a, &b};
    return tuple_from(items);
}
Object tuple_of(const Object& a, const Object& b, const Object& c) {
    const Object* items[] = {&a, &b, &c};
    return tuple_from(items);
}
Object tuple_of(const Object& a, const Object& b, const Object& c, const Object& d) {
    const Object* items[] = {&a, &b, &c, &d};
    return tuple_from(items);
}

}  // namespace py
