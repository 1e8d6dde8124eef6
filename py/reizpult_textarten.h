// The kind of a text: a byte string of exactly the type str, or a unicode
// text (of the type unicode or a subclass). Module code that works on the
// bytes of a str directly, and takes Python's own text operations for
// everything else, tells the two apart with these.
#pragma once

#include "py/object.h"

namespace py {

// Whether the value's type is exactly str (a subclass may change its operations).
inline bool is_exact_str(const Object& v) noexcept { return v.valid() && PyString_CheckExact(v.ptr()); }

// Whether the value is a unicode text.
inline bool is_unicode(const Object& v) noexcept { return v.valid() && PyUnicode_Check(v.ptr()); }

}  // namespace py
