#include "py/object.h"

#include <climits>
#include <iterator>

namespace py {

namespace {
PyObject* checked(PyObject* p) {
    if (!p) throw_pending();
    return p;
}

// A new tuple of the objects in [first, last).
template <class It>
Object tuple_of(It first, It last) {
    Object t = Object::steal(PyTuple_New(static_cast<Py_ssize_t>(std::distance(first, last))));
    Py_ssize_t i = 0;
    for (; first != last; ++first) {
        Object copy = *first;
        PyTuple_SET_ITEM(t.ptr(), i++, copy.release());
    }
    return t;
}
}  // namespace

const Object None = Object::borrow(Py_None);
const Object True = Object::borrow(Py_True);
const Object False = Object::borrow(Py_False);

Object Object::steal(PyObject* p) {
    Object o;
    o.p_ = checked(p);
    return o;
}

Object Object::borrow(PyObject* p) {
    Object o;
    o.p_ = checked(p);
    Py_INCREF(p);
    return o;
}

Object::Object(bool v) : p_(checked(PyBool_FromLong(v))) {}
Object::Object(int v) : p_(checked(PyInt_FromLong(v))) {}
Object::Object(long v) : p_(checked(PyInt_FromLong(v))) {}
Object::Object(long long v)
    : p_(checked(v >= LONG_MIN && v <= LONG_MAX ? PyInt_FromLong(static_cast<long>(v)) : PyLong_FromLongLong(v))) {}
Object::Object(unsigned long v) : p_(checked(PyInt_FromSize_t(v))) {}
Object::Object(unsigned long long v) : p_(checked(PyInt_FromSize_t(static_cast<size_t>(v)))) {}
Object::Object(double v) : p_(checked(PyFloat_FromDouble(v))) {}
Object::Object(const char* s) : p_(checked(PyString_FromString(s))) {}
Object::Object(const std::string& s)
    : p_(checked(PyString_FromStringAndSize(s.data(), static_cast<Py_ssize_t>(s.size())))) {}

Object Object::get(const char* name) const { return steal(PyObject_GetAttrString(p_, name)); }

Object Object::get(const char* name, const Object& fallback) const {
    PyObject* r = PyObject_GetAttrString(p_, name);
    if (r) return steal(r);
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw_pending();
    PyErr_Clear();
    return fallback;
}

void Object::set(const char* name, const Object& value) const {
    check(PyObject_SetAttrString(p_, name, value.p_));
}

bool Object::has(const char* name) const {
    PyObject* r = PyObject_GetAttrString(p_, name);
    if (r) {
        Py_DECREF(r);
        return true;
    }
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw_pending();
    PyErr_Clear();
    return false;
}

void Object::del(const char* name) const { check(PyObject_DelAttrString(p_, name)); }

Object Object::operator[](const Object& key) const { return steal(PyObject_GetItem(p_, key.p_)); }

void Object::setitem(const Object& key, const Object& value) const {
    check(PyObject_SetItem(p_, key.p_, value.p_));
}

void Object::delitem(const Object& key) const { check(PyObject_DelItem(p_, key.p_)); }

bool Object::contains(const Object& value) const {
    int r = PySequence_Contains(p_, value.p_);
    check(r);
    return r == 1;
}

Object Object::call_with(const CallArgs& args) const {
    Object pos = args.positional();
    Object kws = args.keywords();
    return steal(PyObject_Call(p_, pos.p_, kws.p_));
}

bool Object::truthy() const {
    int r = PyObject_IsTrue(p_);
    check(r);
    return r == 1;
}

bool Object::isinstance(const Object& cls) const {
    int r = PyObject_IsInstance(p_, cls.p_);
    check(r);
    return r == 1;
}

Object Object::type() const { return borrow(reinterpret_cast<PyObject*>(Py_TYPE(p_))); }

Py_ssize_t Object::len() const {
    Py_ssize_t n = PyObject_Size(p_);
    if (n < 0) throw_pending();
    return n;
}

Object::Iterator Object::begin() const { return Iterator(steal(PyObject_GetIter(p_))); }
Object::Iterator Object::end() const { return Iterator(); }

Object::Iterator::Iterator(Object it) : it_(std::move(it)) { ++*this; }

Object::Iterator& Object::Iterator::operator++() {
    PyObject* next = PyIter_Next(it_.ptr());
    if (!next) {
        if (PyErr_Occurred()) throw_pending();
        current_ = Object();
        it_ = Object();
    } else {
        current_ = steal(next);
    }
    return *this;
}

long Object::as_long() const {
    long v = PyInt_AsLong(p_);
    if (v == -1 && PyErr_Occurred()) throw_pending();
    return v;
}

double Object::as_double() const {
    double v = PyFloat_AsDouble(p_);
    if (v == -1.0 && PyErr_Occurred()) throw_pending();
    return v;
}

std::string Object::as_string() const {
    if (PyString_Check(p_)) return std::string(PyString_AS_STRING(p_), PyString_GET_SIZE(p_));
    if (PyUnicode_Check(p_)) {
        Object b = steal(PyUnicode_AsUTF8String(p_));
        return b.as_string();
    }
    return str().as_string();
}

Object Object::str() const { return steal(PyObject_Str(p_)); }
Object Object::repr() const { return steal(PyObject_Repr(p_)); }

void Object::append(const Object& item) const {
    if (PyList_Check(p_))
        check(PyList_Append(p_, item.p_));
    else
        call("append", item);
}

namespace {
bool compare(const Object& a, const Object& b, int op) {
    int r = PyObject_RichCompareBool(a.ptr(), b.ptr(), op);
    check(r);
    return r == 1;
}
}  // namespace

bool operator==(const Object& a, const Object& b) { return compare(a, b, Py_EQ); }
bool operator!=(const Object& a, const Object& b) { return compare(a, b, Py_NE); }
bool operator<(const Object& a, const Object& b) { return compare(a, b, Py_LT); }
bool operator<=(const Object& a, const Object& b) { return compare(a, b, Py_LE); }
bool operator>(const Object& a, const Object& b) { return compare(a, b, Py_GT); }
bool operator>=(const Object& a, const Object& b) { return compare(a, b, Py_GE); }

Object operator+(const Object& a, const Object& b) { return Object::steal(PyNumber_Add(a.ptr(), b.ptr())); }
Object operator-(const Object& a, const Object& b) { return Object::steal(PyNumber_Subtract(a.ptr(), b.ptr())); }
Object operator*(const Object& a, const Object& b) { return Object::steal(PyNumber_Multiply(a.ptr(), b.ptr())); }
Object operator/(const Object& a, const Object& b) { return Object::steal(PyNumber_Divide(a.ptr(), b.ptr())); }
Object operator%(const Object& a, const Object& b) { return Object::steal(PyNumber_Remainder(a.ptr(), b.ptr())); }
Object operator-(const Object& a) { return Object::steal(PyNumber_Negative(a.ptr())); }
Object floordiv(const Object& a, const Object& b) { return Object::steal(PyNumber_FloorDivide(a.ptr(), b.ptr())); }
Object truediv(const Object& a, const Object& b) { return Object::steal(PyNumber_TrueDivide(a.ptr(), b.ptr())); }

Object& operator+=(Object& a, const Object& b) {
    a = Object::steal(PyNumber_InPlaceAdd(a.ptr(), b.ptr()));
    return a;
}

Object& operator-=(Object& a, const Object& b) {
    a = Object::steal(PyNumber_InPlaceSubtract(a.ptr(), b.ptr()));
    return a;
}

Object list(std::initializer_list<Object> items) {
    Object l = Object::steal(PyList_New(0));
    for (const Object& i : items) l.append(i);
    return l;
}

Object tuple(std::initializer_list<Object> items) { return tuple_of(items.begin(), items.end()); }

Object dict() { return Object::steal(PyDict_New()); }
Object set() { return Object::steal(PySet_New(nullptr)); }

Object unicode(const std::string& utf8) {
    return Object::steal(PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "strict"));
}

void unpack_into(const Object& value, Object* items, std::size_t n) {
    std::size_t got = 0;
    for (const Object& item : value) {
        if (got == n) raise(PyExc_ValueError, "too many values to unpack");
        items[got++] = item;
    }
    if (got < n)
        raise(PyExc_ValueError,
              "need more than " + std::to_string(got) + (got == 1 ? " value" : " values") + " to unpack");
}

Object builtin(const char* name) {
    PyObject* builtins = PyEval_GetBuiltins();  // borrowed; the current frame's or the interpreter's
    if (!builtins) {
        Object mod = Object::steal(PyImport_ImportModule("__builtin__"));
        return mod.get(name);
    }
    PyObject* r = PyDict_GetItemString(builtins, name);
    if (!r) raise(PyExc_NameError, std::string("name '") + name + "' is not defined");
    return Object::borrow(r);
}

void print_objects(std::initializer_list<Object> items) {
    PyObject* out = PySys_GetObject(const_cast<char*>("stdout"));  // borrowed
    if (!out) raise_runtime_error("lost sys.stdout");
    Object f = Object::borrow(out);
    bool first = true;
    for (const Object& i : items) {
        if (!first) check(PyFile_WriteString(" ", f.ptr()));
        check(PyFile_WriteObject(i.ptr(), f.ptr(), Py_PRINT_RAW));
        first = false;
    }
    check(PyFile_WriteString("\n", f.ptr()));
}

Object CallArgs::positional() const { return tuple_of(positional_.begin(), positional_.end()); }

Object CallArgs::keywords() const {
    if (keywords_.empty()) return Object();
    Object d = dict();
    for (const auto& [name, value] : keywords_) check(PyDict_SetItemString(d.ptr(), name, value.ptr()));
    return d;
}

}  // namespace py
