// Guards that take Python's ordinary errors only, and look-ups that report a
// missing item without raising.
//
// `try: ... except Exception: ...` in C++: attempt(body) runs body and reports
// whether it completed. An exception of the class Exception (or derived from
// it) ends body and is dropped; KeyboardInterrupt, SystemExit and
// GeneratorExit, which derive from BaseException alone, pass to the caller, as
// does every C++ exception that is no Python exception.
//
//   if (!py::attempt([&] { self.set("teiler", hand["teiler"]); })) self.set("teiler", py::None);
//
// item_or_empty(container, key) is `container[key]`, or an empty handle where
// that look-up fails with an ordinary error: the form for optional keys, which
// are missing more often than not. A missing key of an exact dict and an index
// beyond an exact list or tuple cost no exception at all.
//
//   if (py::Object v = py::item_or_empty(hand, "spiel_tip"); v.valid()) self.set("spiel_tip", v);
#pragma once

#include <string>
#include <utility>

#include "py/object.h"

namespace py {

// Whether the Python exception is an ordinary error (an instance of Exception).
inline bool is_ordinary(const Error& e) { return e.matches(PyExc_Exception); }

template <class F>
bool attempt(F&& body) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (Error& e) {
        if (!is_ordinary(e)) throw;
        return false;
    }
}

inline Object item_or_empty(const Object& container, const Object& key) {
    PyObject* c = container.ptr();
    PyObject* k = key.ptr();
    if (!c || !k) return Object();
    if (PyDict_CheckExact(c)) {
        // An exact dict has no __missing__; a key that cannot be hashed fails as
        // d[k] would fail, with an ordinary error.
        PyObject* v = PyDict_GetItem(c, k);  // borrowed, no exception set
        return v ? Object::borrow(v) : Object();
    }
    if ((PyList_CheckExact(c) || PyTuple_CheckExact(c)) && PyInt_CheckExact(k)) {
        Py_ssize_t n = PyList_CheckExact(c) ? PyList_GET_SIZE(c) : PyTuple_GET_SIZE(c);
        Py_ssize_t i = PyInt_AS_LONG(k);
        if (i < 0) i += n;
        if (i < 0 || i >= n) return Object();
        return Object::borrow(PyList_CheckExact(c) ? PyList_GET_ITEM(c, i) : PyTuple_GET_ITEM(c, i));
    }
    PyObject* v = PyObject_GetItem(c, k);
    if (v) return Object::steal(v);
    if (!PyErr_ExceptionMatches(PyExc_Exception)) throw_pending();
    PyErr_Clear();
    return Object();
}

// Describing a dropped error, for a log record:
//
//   py::attempt_or([&] { lade(); }, [&](const py::Error& e) { log(py::error_text(e)); });


// "TypeName: message" of the exception, as `'%s: %s' % (type(e).__name__, e)`
// gives it; a message that cannot be made a text is left out. Call it where no
// other exception is pending (in a handler): the interpreter's error state is
// clear again afterwards.
std::string error_text(const Error& e);

// attempt(body), but an ordinary error is passed to on_error(const Error&)
// before it is dropped; an error raised by on_error itself reaches the caller.
template <class F, class G>
bool attempt_or(F&& body, G&& on_error) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (Error& e) {
        if (!is_ordinary(e)) throw;
        std::forward<G>(on_error)(static_cast<const Error&>(e));
        return false;
    }
}

}  // namespace py
