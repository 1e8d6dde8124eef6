// A random order of the whole numbers 1..n as Python's random module draws it.
//
//   py::Object rs = py::sample_of_range(py::module().get("random"), gesamt);
//
// is `random.sample(range(1, gesamt + 1), gesamt)` on whatever object stands
// for the random module: the same list, the same numbers drawn from the same
// generator, the same errors. When `sample` is the standard library's
// Random.sample bound to a generator and `gesamt` a plain whole number, the
// drawing runs here instead of in Python's loop: one call of the generator's
// `random` per number, as that loop makes them, and the same swaps in the
// pool, so the result and the generator's state afterwards are those of the
// Python code (for n numbers the loop always takes its pool branch).
#pragma once

#include "py/object.h"

namespace py {

Object sample_of_range(const Object& random_module, const Object& n);

}  // namespace py
