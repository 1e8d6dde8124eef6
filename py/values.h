// Python 2's own readings of values that C++ would read otherwise.
//
// Stored settings and card fields are used as they are stored: an index text
// is read by int() (ValueError for "12abc", not 12), min and max compare
// whatever kinds they get as Python 2 does (None, numbers and texts all
// order), and a logarithm of a number that is not positive is math.log's
// ValueError rather than -inf or NaN.
//
//   py::Object platz = py::int_of(teile[0]);                 // int(text)
//   py::Object intervall = py::min(neu, maximum_interval);   // min(neu, MAXIMUM_INTERVAL)
#pragma once

#include <string>

#include "py/object.h"

namespace py {

// int(x): for a text Python's reading (blanks around, a sign, base 10), its
// ValueError "invalid literal for int() with base 10: ..." otherwise; a long
// where the value needs one.
Object int_of(const Object& x);
Object int_of(const std::string& text);

// min(a, b) and max(a, b) as the built-ins compute them for two arguments:
// the second wins only when it is strictly less (greater) by Python's
// comparison, so of equal values the first is the result. Python 2 orders
// values of different kinds too (None before numbers before most others).
Object min(const Object& a, const Object& b);
Object max(const Object& a, const Object& b);

// math.log(x) of a double: ValueError "math domain error" for 0, negative
// numbers and -inf; NaN and +inf come back as they are.
double log(double x);

}  // namespace py
