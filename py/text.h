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

}  // namespace py
