// Reading pickles of plain data without cPickle's general machinery.
//
// The history store keeps each collection's record as a pickle of plain
// data: dicts, lists and tuples of texts and numbers. cPickle reads such a
// pickle opcode by opcode through a file object and keeps its memo in a dict
// keyed by texts that it resizes as it grows; for a record of a few thousand
// texts that costs several times what building the values costs. This reader
// takes only the opcodes of plain data, in their exact meaning for
// cPickle.loads, and builds the same values (shared values stay shared).
// Anything else (another opcode, an escape in a text, a number written in a
// form cPickle would read by other rules, a malformed pickle) makes it give
// up with an empty handle and no error set: the caller then reads the bytes
// with cPickle, which gives its own result or its own error.
//
//   py::Object wert = py::plain_pickle_loads(bytes);
//   if (!wert.valid()) wert = py::module().import_module("cPickle").call("loads", bytes);
#pragma once

#include "py/object.h"

namespace py {

// cPickle.loads(bytes) of an exact str that holds a pickle of plain data
// (protocols 0 to 2); an empty handle when the bytes are no such pickle or
// are no exact str.
Object plain_pickle_loads(const Object& bytes);

// store[key] as shelve's Shelf.__getitem__ computes it. For a store that
// shelve.open made and that still reads with shelve's own __getitem__ and
// cPickle's Unpickler, its steps are taken here (the cache first, then
// store.dict[key] unpickled, cached when the store writes back), with the
// plain-data reader; a pickle of other data, a text key of another kind and
// any other store take Python's own path.
Object shelf_getitem(const Object& store, const Object& key);

}  // namespace py
