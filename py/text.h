// Texts as code points: a Python str or unicode as a std::u32string and back.
//
// A byte string is taken as UTF-8 (invalid bytes raise the runtime's own
// UnicodeDecodeError); a unicode text is taken as it is. Anything else is a
// TypeError naming what was given. Back, a u32string becomes a unicode text.
//
//   std::u32string t = py::as_u32(piece[0]);
//   return py::unicode_u32(t);
#pragma once

#include <string>
#include <string_view>

#include "py/object.h"

namespace py {

std::u32string as_u32(const Object& text);
Object unicode_u32(std::u32string_view text);

// The bytes of a str (or of a subclass), without a copy: valid while `text`
// is held, as a str never changes. TypeError for anything else.
std::string_view bytes_of(const Object& text);

// A new str of `size` bytes, which fill(char* out) writes: a large result is
// built in place, with no copy from a buffer of its own.
template <class F>
Object str_filled(std::size_t size, F&& fill) {
    Object s = Object::steal(PyString_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(size)));
    fill(PyString_AS_STRING(s.ptr()));
    return s;
}

}  // namespace py
