// The owning object handle of kx7's binding layer over the Python 2.7 C API.
//
// A py::Object owns one reference. Every operation follows Python's own
// rules (attribute lookup, item access, calls, truth, rich comparison,
// arithmetic) and turns a C API failure into a py::Error, so module code
// never touches reference counts, NULL checks or PyErr_* itself.
#pragma once

#include <Python.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "py/error.h"

namespace py {

class Object;

// The positional and keyword arguments of one call, collected before the call.
class CallArgs;

class Object {
public:
    Object() noexcept : p_(nullptr) {}
    Object(const Object& o) noexcept : p_(o.p_) { Py_XINCREF(p_); }
    Object(Object&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~Object() { Py_XDECREF(p_); }
    Object& operator=(Object o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // Plain values become the Python objects a Python literal would give.
    Object(bool v);
    Object(int v);
    Object(long v);
    Object(long long v);
    Object(unsigned long v);
    Object(unsigned long long v);
    Object(double v);
    Object(const char* s);            // a byte string (str)
    Object(const std::string& s);     // a byte string (str)

    // Takes over a new reference; throws py::Error when it is NULL.
    static Object steal(PyObject* p);
    // Adds a reference to a borrowed one; throws py::Error when it is NULL.
    static Object borrow(PyObject* p);

    PyObject* ptr() const noexcept { return p_; }
    PyObject* release() noexcept {
        PyObject* p = p_;
        p_ = nullptr;
        return p;
    }
    bool valid() const noexcept { return p_ != nullptr; }

    // Attributes.
    Object get(const char* name) const;
    Object get(const char* name, const Object& fallback) const;  // getattr(o, name, fallback)
    void set(const char* name, const Object& value) const;
    bool has(const char* name) const;
    void del(const char* name) const;

    // Items.
    Object operator[](const Object& key) const;
    void setitem(const Object& key, const Object& value) const;
    void delitem(const Object& key) const;
    bool contains(const Object& value) const;  // `value in self`

    // Calls: positional arguments, then py::kw(...) keyword arguments.
    template <class... A>
    Object operator()(A&&... a) const;
    template <class... A>
    Object call(const char* method, A&&... a) const;
    Object call_with(const CallArgs& args) const;

    // Truth, identity, types.
    bool truthy() const;
    bool is(const Object& o) const noexcept { return p_ == o.p_; }
    bool is_none() const noexcept { return p_ == Py_None; }
    bool isinstance(const Object& cls) const;
    Object type() const;
    bool is_exact_tuple() const noexcept { return p_ && PyTuple_CheckExact(p_); }
    bool is_int() const noexcept { return p_ && PyInt_Check(p_); }  // int and its subclasses (bool)
    bool is_text() const noexcept { return p_ && (PyString_Check(p_) || PyUnicode_Check(p_)); }
    bool is_list() const noexcept { return p_ && PyList_Check(p_); }
    bool is_dict() const noexcept { return p_ && PyDict_Check(p_); }

    // Sizes and iteration.
    Py_ssize_t len() const;
    class Iterator;
    Iterator begin() const;
    Iterator end() const;

    // Conversions to plain values.
    long as_long() const;
    double as_double() const;
    std::string as_string() const;  // str as is, unicode as UTF-8, anything else via str()
    Object str() const;             // str(self)
    Object repr() const;            // repr(self)

    // Convenience for lists and dicts, spelled as in Python.
    void append(const Object& item) const;

private:
    PyObject* p_;
};

// Python's None, True and False.
extern const Object None;
extern const Object True;
extern const Object False;

// A keyword argument at a call site: obj.call("f", py::kw("name", value)).
struct Kw {
    const char* name;
    Object value;
};
inline Kw kw(const char* name, Object value) { return Kw{name, std::move(value)}; }

// Python equality and ordering (rich comparison, as `==`, `!=`, `<` ... would).
bool operator==(const Object& a, const Object& b);
bool operator!=(const Object& a, const Object& b);
bool operator<(const Object& a, const Object& b);
bool operator<=(const Object& a, const Object& b);
bool operator>(const Object& a, const Object& b);
bool operator>=(const Object& a, const Object& b);

// Python arithmetic. `/` is Python 2's classic division.
Object operator+(const Object& a, const Object& b);
Object operator-(const Object& a, const Object& b);
Object operator*(const Object& a, const Object& b);
Object operator/(const Object& a, const Object& b);
Object operator%(const Object& a, const Object& b);
Object operator-(const Object& a);
Object floordiv(const Object& a, const Object& b);
Object truediv(const Object& a, const Object& b);
// `a += b` as Python does it: lists are extended in place.
Object& operator+=(Object& a, const Object& b);
Object& operator-=(Object& a, const Object& b);

// Building containers.
Object list(std::initializer_list<Object> items = {});
Object tuple(std::initializer_list<Object> items = {});
Object dict();
Object set();
Object unicode(const std::string& utf8);  // a unicode text from UTF-8

// `a, b, ... = value`: the items of an iterable of exactly n items, failing with
// Python 2's own ValueError texts for too few or too many.
void unpack_into(const Object& value, Object* items, std::size_t n);
template <std::size_t N>
std::array<Object, N> unpack(const Object& value) {
    std::array<Object, N> items;
    unpack_into(value, items.data(), N);
    return items;
}

// A built-in function or type by name (`len`, `set`, `sorted`, `isinstance`, ...).
Object builtin(const char* name);

// print(*items) to Python's sys.stdout, joined by blanks, with a line end.
template <class... A>
void print(A&&... items);
void print_objects(std::initializer_list<Object> items);

class Object::Iterator {
public:
    Iterator() = default;
    explicit Iterator(Object it);
    const Object& operator*() const { return current_; }
    const Object* operator->() const { return &current_; }
    Iterator& operator++();
    bool operator!=(const Iterator& o) const { return current_.ptr() != o.current_.ptr(); }
    bool operator==(const Iterator& o) const { return !(*this != o); }

private:
    Object it_;
    Object current_;
};

class CallArgs {
public:
    void add(const Object& positional) { positional_.push_back(positional); }
    void add(const Kw& k) { keywords_.emplace_back(k.name, k.value); }
    Object positional() const;
    Object keywords() const;  // NULL handle when there are none

private:
    std::vector<Object> positional_;
    std::vector<std::pair<const char*, Object>> keywords_;
};

namespace detail {
inline void add_args(CallArgs&) {}
template <class First, class... Rest>
void add_args(CallArgs& c, First&& first, Rest&&... rest) {
    if constexpr (std::is_same_v<std::decay_t<First>, Kw>)
        c.add(first);
    else
        c.add(Object(std::forward<First>(first)));
    add_args(c, std::forward<Rest>(rest)...);
}
}  // namespace detail

template <class... A>
Object Object::operator()(A&&... a) const {
    CallArgs c;
    detail::add_args(c, std::forward<A>(a)...);
    return call_with(c);
}

template <class... A>
Object Object::call(const char* method, A&&... a) const {
    return get(method)(std::forward<A>(a)...);
}

template <class... A>
void print(A&&... items) {
    print_objects({Object(std::forward<A>(items))...});
}

}  // namespace py
