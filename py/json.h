// Reading JSON texts without json's general machinery.
//
// A lesson module is one JSON array whose biggest item is the hand list,
// itself a JSON text stored as one long string full of escaped quotes; json's
// decoder builds that string chunk by chunk and joins the chunks. This reader
// reads well-formed JSON of a byte string (UTF-8) exactly as json.loads does
// with its default decoder: every text a unicode text (surrogate pairs of
// \u escapes joined), integers as int() reads them (a long where needed),
// other numbers as float() reads them, later keys of an object replacing
// earlier ones, equal keys of one text sharing one object. Anything else
// (NaN and Infinity, control characters in a string, undecodable bytes, a
// lone surrogate, nesting deeper than it reads or than json could read
// below the recursion limit, any syntax error) makes it give up with an
// empty handle and no error set: the caller then calls json.loads, which
// gives its own result or its own error.
//
//   py::Object wert = py::plain_json_loads(text);
//   if (!wert.valid()) wert = json.call("loads", text);
#pragma once

#include "py/object.h"

namespace py {

// json.loads(text) of an exact str; an empty handle when the reader gives up.
Object plain_json_loads(const Object& text);

// Whether json.loads(text) of this module `json` is the json package's own
// function with its default decoder unchanged, so that plain_json_loads may
// stand in for it.
bool json_loads_is_default(const Object& json);

}  // namespace py
