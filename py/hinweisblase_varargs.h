// A method that takes named parameters and then any number of further
// positional arguments, as `def name(self, a=None, b=None, *args)` does.
//
// The method is made as an unbound method of `cls`, so that instances of the
// class and of its subclasses bind it on lookup, on new-style and classic
// classes alike; the caller decides where it goes (e.g. `cls.set(name, m)`).
// Arguments are bound as Python binds them: by position, then the named
// parameters also by keyword; the rest arrives as a tuple. A keyword that
// names no parameter, or one given twice, is Python's TypeError.
//
//   py::Object m = py::varargs_method(text_class, "count_monkeypatch",
//       {py::opt("index1", py::None), py::opt("index2", py::None)},
//       [](const py::Object& self, std::vector<py::Object>& named, const py::Object& rest) { ... });
#pragma once

#include <functional>
#include <vector>

#include "py/module.h"

namespace py {

using VarargsBody = std::function<Object(const Object& self, std::vector<Object>& named, const Object& rest)>;

Object varargs_method(const Object& cls, const char* name, std::vector<Param> params, VarargsBody body);

}  // namespace py
