// copy.deepcopy of a plain instance, made in C++.
//
//   py::Object kopie = py::deep_copy(py::module().get("deepcopy"), card);
//
// is `deepcopy(card)`. When `deepcopy` is the standard library's
// copy.deepcopy and the object's class copies the standard way (no
// __deepcopy__, __reduce_ex__, __reduce__, __getnewargs__, __getstate__ or
// __setstate__ of its own, no registered copier, no slots, plain attribute
// lookup), the copy is made here with the same steps: cls.__new__(cls), a
// new dict of the instance dict's entries, and that dict merged into the new
// instance's dict. Texts and numbers are their own copies, lists are copied
// with their texts and numbers here, and every other value goes to
// copy.deepcopy with the same memo, so shared and cyclic values come out as
// copy.deepcopy gives them.
#pragma once

#include "py/object.h"

namespace py {

Object deep_copy(const Object& deepcopy, const Object& x);

}  // namespace py
