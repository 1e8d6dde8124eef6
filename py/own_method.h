// A class's own method, called in C++ while nothing replaced it.
//
// Where a method of a class calls another of the class's own methods by
// name (self._tage_verspaetet(card), self.update_um_1(key)), a replacement
// of that method on the instance, on the class or in a subclass is what
// must run, as in Python. While nothing replaced it, module code may call
// its C++ function directly, with C++ arguments and results and without the
// call protocol. is_own tells the two apart at the cost of Python's own
// attribute lookup (the type's method cache and one look into the instance's
// __dict__), without binding a method:
//
//   py::Object tage = py::is_own(self, "_tage_verspaetet", Verwaltung_tage_verspaetet)
//                         ? tage_verspaetet(card)
//                         : self.call("_tage_verspaetet", card);
//
// `f` is the plain C++ function that the class's method was defined with
// (.method("_tage_verspaetet", Verwaltung_tage_verspaetet, ...)); a method
// defined with a lambda is never recognised, so it is always called by name.
#pragma once

#include "py/function.h"

namespace py {

namespace detail {
bool finds_own(PyObject* obj, const char* name, const void* target);
bool finds_own(PyObject* obj, PyObject* name, const void* target);  // an interned name
bool finds_own(PyObject* obj, const Name& name, const void* target);  // its class's lookup remembered
bool finds_own_class_method(PyObject* obj, const char* name, const void* target);
}  // namespace detail

// Whether obj.<name> would find the function of this layer that runs `f`:
// not hidden by an instance attribute, not replaced on the class, not
// overridden by a subclass, and the object's type looks attributes up as
// Python's generic lookup does (no __getattr__ or __getattribute__ of its own).
template <class R, class... A>
bool is_own(const Object& obj, const char* name, R (*f)(A...)) {
    return obj.valid() && detail::finds_own(obj.ptr(), name, reinterpret_cast<const void*>(f));
}

// The same with a name interned once (py::Name): no look-up of the name's text.
template <class R, class... A>
bool is_own(const Object& obj, const Name& name, R (*f)(A...)) {
    return obj.valid() && detail::finds_own(obj.ptr(), name, reinterpret_cast<const void*>(f));
}

// The same for a class method (.class_method(name, f, ...)): obj.<name> finds
// the class method that runs `f`, not an instance attribute, not a function
// or class method of a subclass or one put on the class in its place.
template <class R, class... A>
bool is_own_class_method(const Object& obj, const char* name, R (*f)(A...)) {
    return obj.valid() && detail::finds_own_class_method(obj.ptr(), name, reinterpret_cast<const void*>(f));
}

}  // namespace py
