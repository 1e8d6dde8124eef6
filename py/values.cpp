/*
 * Applies Python 2's int(), min() and max() to runtime objects, and math.log's domain rule to a
 * double.
 */
#include "py/values.h"

#include <cmath>

namespace py {

Object int_of(const Object& x) {
    if (!x.valid()) raise_empty_value("convert to int");
    // A bool or an int subclass is not exact and goes on to PyNumber_Int: True becomes 1.
    if (PyInt_CheckExact(x.ptr())) return x;
    return Object::steal(PyNumber_Int(x.ptr()));  // int(x) with one argument
}

Object int_of(const std::string& text) { return int_of(Object(text)); }

namespace {
// The built-ins' step: `candidate` replaces `best` when `candidate op best`.
Object pick(const Object& a, const Object& b, int op) {
    if (!a.valid() || !b.valid()) raise_empty_value(op == Py_LT ? "take min()" : "take max()");
    // The second value is the left operand: for min(1, 1.0), 1.0 < 1 is false and 1 stays.
    const int replaces = PyObject_RichCompareBool(b.ptr(), a.ptr(), op);
    if (replaces < 0) throw_pending();
    return replaces ? b : a;
}
}  // namespace

Object min(const Object& a, const Object& b) { return pick(a, b, Py_LT); }
Object max(const Object& a, const Object& b) { return pick(a, b, Py_GT); }

double log(double x) {
    // NaN needs its own test, as NaN > 0.0 is false.
    if (std::isnan(x) || x > 0.0) return std::log(x);
    raise(PyExc_ValueError, "math domain error");
}

}  // namespace py
