// A class called with keyword arguments, called by position instead.
//
// `Karteikarte(hand=h, name="test", startzeit_tag=s)` builds a dict of the
// keywords for every call, and the class's __init__ matches them against
// its parameters by name. Where the class is an ordinary one (its metaclass
// `type`, its __new__ object's) and its __init__'s parameters after the
// instance begin with those names in that order, Python binds the same call
// by position alike. PositionalCall checks that once for a class and
// remembers the class's version: Python gives a class a new version whenever
// it or one of its bases changes (an __init__ or __new__ put on it included),
// so while the version stays, the call by position is the same call. An
// __init__ that is a Python function can also have its code replaced in place
// (a reloader does that) without a new version, so its code is remembered and
// compared as well.
//
//   static py::PositionalCall karte;            // karte.take(cls, {"hand", "name", "startzeit_tag"}) once
//   py::Object k = karte.holds(cls) ? cls(h, name, s)
//                                   : cls(py::kw("hand", h), py::kw("name", name), py::kw("startzeit_tag", s));
#pragma once

#include <initializer_list>

#include "py/object.h"

namespace py {

class PositionalCall {
public:
    // Remembers `cls` when a call of it with the keywords `names`, in that
    // order and nothing more, binds as the call by position; otherwise
    // remembers nothing (holds is false for every class).
    void take(const Object& cls, std::initializer_list<const char*> names);
    // Whether `cls` is the class taken, unchanged since.
    bool holds(const Object& cls) const noexcept {
        if (!cls_.valid() || cls.ptr() != cls_.ptr()) return false;
        const PyTypeObject* t = reinterpret_cast<const PyTypeObject*>(cls.ptr());
        return t->tp_version_tag == version_ && PyType_HasFeature(t, Py_TPFLAGS_VALID_VERSION_TAG) &&
               (!code_.valid() || PyFunction_GET_CODE(init_.ptr()) == code_.ptr());
    }

private:
    Object cls_;
    unsigned int version_ = 0;
    // The __init__ found and, for a Python function, its code at the check.
    Object init_;
    Object code_;
};

}  // namespace py
