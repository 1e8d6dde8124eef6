// A method call with keyword arguments that reaches a plain Python function
// as Python's own call does: the keywords go straight to the function's code,
// without a dict of keywords or a bound method in between.
//
//   py::call_method_kw(sammlung, "set_metadata", {py::kw("key", key), py::kw("wert", wert)});
//
// Same result and same errors as obj.call(method, kw...): the method is looked
// up on the object as Python looks it up; when it is a bound method of a
// Python function (def), the keywords are bound by the interpreter itself
// (Python's TypeError texts for a keyword too many or given twice); any other
// callable is called through Python's call protocol.
#pragma once

#include <initializer_list>

#include "py/object.h"

namespace py {

Object call_method_kw(const Object& obj, const char* method, std::initializer_list<Kw> keywords);

}  // namespace py
