// A text of either kind as unicode, for joining texts without the ASCII codec.
//
// Lesson data decoded from JSON arrives as unicode where byte strings were
// written, and the modules' own texts are UTF-8 byte strings; a join of the
// two in Python 2 would decode the byte string as ASCII and fail on the
// first umlaut.
#pragma once

#include "py/object.h"

namespace py {

// A byte string (isinstance(v, str)) decoded as UTF-8, a byte that does not
// decode replaced by U+FFFD: v.decode("utf-8", "replace"). Anything else (a
// unicode text, any other value) is returned as it is.
inline Object utf8_as_unicode(const Object& v) {
    if (v.isinstance(builtin("str"))) return v.call("decode", "utf-8", "replace");
    return v;
}

}  // namespace py
