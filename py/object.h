// The owning object handle of kx7's binding layer over the Python 2.7 C API.
//
// A py::Object owns one reference. Every operation follows Python's own
// rules (attribute lookup, item access, calls, truth, rich comparison,
// arithmetic) and turns a C API failure into a py::Error, so module code
// never touches reference counts, NULL checks or PyErr_* itself.
//
// Names of attributes, globals, keywords and text keys are interned once per
// spelling and reused, so a lookup costs what it costs in Python's own
// bytecode. A method called on an object through call() runs directly,
// without Python's call protocol or a bound method, when Python would find a
// function of this layer or a plain Python function on the object's class
// (see py/function.h).
//
// An empty handle (made by Object(), moved from, released) is no value: any
// operation on it or with it raises SystemError naming the running method and
// the operation.
#pragma once

#include <Python.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "py/error.h"

namespace py {

class Object;
struct Kw;

// The positional and keyword arguments of one call, collected before the call.
class CallArgs;

namespace detail {
// The interned str of a name: made once per spelling, kept for the process
// (borrowed; never released).
PyObject* name(const char* s);

template <class S>
inline constexpr bool is_c_text = std::is_same_v<std::decay_t<S>, const char*> || std::is_same_v<std::decay_t<S>, char*>;

// Borrowed arguments of one call made from C++: positional first, then keywords.
struct ArgView {
    PyObject* const* pos;
    std::size_t npos;
    PyObject* const* kwnames;  // interned str
    PyObject* const* kwvalues;
    std::size_t nkw;
};
// What the class of an object finds for a name (_PyType_Lookup), remembered
// for one class at its version: Python gives a class a new version whenever
// it or one of its bases changes, so the remembered answer is the lookup's
// own while the version stays, and the object it names (borrowed) is held by
// the class meanwhile.
struct MethodCache {
    PyTypeObject* type = nullptr;
    unsigned int version = 0;
    PyObject* found = nullptr;
    PyObject* lookup(PyTypeObject* t, PyObject* name) {
        if (t == type && t->tp_version_tag == version && PyType_HasFeature(t, Py_TPFLAGS_VALID_VERSION_TAG))
            return found;
        return remember(t, name);
    }
    PyObject* remember(PyTypeObject* t, PyObject* name);
};
// obj.name(*args), directly when Python would find a function of this layer (py/function.h).
Object call_method(PyObject* obj, PyObject* name, const ArgView& args);
// The same with the class's lookup remembered at the call site's name.
Object call_method(PyObject* obj, PyObject* name, MethodCache& cache, const ArgView& args);
}  // namespace detail

namespace detail {
// Set when the interpreter has finished (Py_Finalize): from then on a handle
// releases nothing, so one in static storage may outlive the interpreter.
extern bool interpreter_finished;
// Registers the mark again for an interpreter that starts anew.
void watch_interpreter();

// CPython's lookup function of a dict whose keys are all str (lookdict_string),
// read off a new dict when a module of this layer starts; NULL before.
extern PyDictEntry* (*str_dict_lookup)(PyDictObject*, PyObject*, long);

// d[key] of an exact dict whose keys are all str, for an interned str key
// (its hash is cached): that dict's own lookup compares str with str only,
// runs no Python code and cannot fail, so it is called at once, without
// PyDict_GetItem's checks and its saving of a pending exception. `value` is
// the value (borrowed) or NULL when the key is missing. Its first step is
// taken here: the slot it probes first either holds this very key (then its
// value is the answer) or is empty (then the key is missing), as that lookup
// itself decides, so only a slot holding another key calls it. That step
// relies on CPython 2.7's dict layout (ma_table, ma_mask, the first slot at
// hash & mask, an interned key met by identity); measured against calling
// the lookup at once (tools/bench/ab.py, n=1000): 13.5 % fewer instructions
// and 18 % less time on Heap_umwandler.do_from_list over card pairs, 10.6 %
// fewer instructions on Karten_Identifier.add_two_tuple_list. False, with
// nothing looked up, for any other dict: there a key's __eq__ may run, change
// or free the dict and raise, so the caller takes Python's own path, which
// holds the dict meanwhile and passes the error on.
inline bool str_keyed_lookup(PyObject* d, PyObject* key, PyObject*& value) noexcept {
    PyDictObject* mp = reinterpret_cast<PyDictObject*>(d);
    const long hash = reinterpret_cast<PyStringObject*>(key)->ob_shash;
    if (mp->ma_lookup != str_dict_lookup || hash == -1) return false;
    PyDictEntry* ep = &mp->ma_table[static_cast<std::size_t>(hash) & static_cast<std::size_t>(mp->ma_mask)];
    value = ep->me_key == key || !ep->me_key ? ep->me_value : mp->ma_lookup(mp, key, hash)->me_value;
    return true;
}

// The same, or PyDict_GetItem for any other dict (borrowed; NULL when missing).
inline PyObject* str_keyed_value(PyObject* d, PyObject* key) noexcept {
    PyObject* v;
    return str_keyed_lookup(d, key, v) ? v : PyDict_GetItem(d, key);
}
}  // namespace detail

namespace detail {
// The class, at its version, of which a name is known to be no attribute at
// all (no method, no property, no slot, in none of its bases), so that the
// instance's __dict__ alone holds attributes of that name: a read looks
// there and a write goes there, with no look-up in the class. The class is
// checked once and then trusted while its version stays; Python gives a
// class a new version whenever it or one of its bases changes, so a class
// that gains a property of that name later is seen at once.
struct PlainClass {
    PyTypeObject* type = nullptr;
    unsigned int version = 0;
    PyObject** dict_of(PyObject* obj, PyObject* name) {
        if (PyObject** d = known_dict_of(obj)) return d;
        return check(obj, name);
    }
    // The same, by the class already checked only (NULL for any other).
    PyObject** known_dict_of(PyObject* obj) const {
        PyTypeObject* t = Py_TYPE(obj);
        if (t == type && t->tp_version_tag == version && PyType_HasFeature(t, Py_TPFLAGS_VALID_VERSION_TAG))
            return reinterpret_cast<PyObject**>(reinterpret_cast<char*>(obj) + t->tp_dictoffset);
        return nullptr;
    }
    PyObject** check(PyObject* obj, PyObject* name);
};
}  // namespace detail

// A name interned once, for a hot call site: defined in static storage
// (`const py::Name kDaten("daten");` at namespace scope), it is interned when
// the module starts, so that using it is one pointer read, with no look-up.
// A Name made later (a function-local static) is interned at its first use.
// Every operation of a handle that takes a name as a text takes a Name too.
class Name {
public:
    explicit Name(const char* text) noexcept;
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;
    PyObject* ptr() const { return str_ ? str_ : intern(); }
    PyObject* interned_str() const noexcept { return str_; }  // NULL until interned
    const char* text() const noexcept { return text_; }
    // Interns every Name of this library: at the start of its module.
    static void intern_all();

    // The __dict__ slot of `obj` when it alone can hold an attribute of this
    // name (see detail::PlainClass); NULL otherwise.
    PyObject** plain_dict(PyObject* obj) const { return plain_.dict_of(obj, ptr()); }
    detail::PlainClass& plain() const noexcept { return plain_; }
    // What the class of an object last asked finds under this name.
    detail::MethodCache& method_cache() const noexcept { return method_; }

private:
    PyObject* intern() const;
    const char* text_;
    mutable PyObject* str_ = nullptr;  // interned, kept for the process
    mutable detail::PlainClass plain_;
    mutable detail::MethodCache method_;
    const Name* next_;
};

class Object {
public:
    Object() noexcept : p_(nullptr) {}
    Object(const Object& o) noexcept : p_(o.p_) { Py_XINCREF(p_); }
    Object(Object&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~Object() {
        if (p_ && !detail::interpreter_finished) Py_DECREF(p_);
    }
    Object& operator=(Object o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // Plain values become the Python objects a Python literal would give.
    // `bool` only as itself: a pointer never turns into True.
    template <class B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
    Object(B v) : p_(v ? Py_True : Py_False) {  // NOLINT: implicit, like the other plain values
        Py_INCREF(p_);
    }
    Object(int v);
    Object(long v);
    Object(long long v);
    Object(unsigned int v);
    Object(unsigned long v);
    Object(unsigned long long v);
    Object(double v);
    Object(const char* s);  // a byte string (str)
    Object(char* s) : Object(static_cast<const char*>(s)) {}
    Object(const std::string& s);  // a byte string (str)
    // A name's interned str, as a value (a text the code compares and stores often).
    explicit Object(const Name& name) : p_(name.ptr()) { Py_INCREF(p_); }
    // A raw pointer is no value: use Object::steal or Object::borrow.
    Object(PyObject*) = delete;
    template <class T>
    Object(T*) = delete;
    Object(std::nullptr_t) = delete;

    // Takes over a new reference; throws py::Error when it is NULL.
    static Object steal(PyObject* p) {
        if (!p) throw_pending();
        return adopt(p);
    }
    // Adds a reference to a borrowed one; throws py::Error when it is NULL.
    static Object borrow(PyObject* p) {
        if (!p) throw_pending();
        Py_INCREF(p);
        return adopt(p);
    }

    PyObject* ptr() const noexcept { return p_; }
    PyObject* release() noexcept {
        PyObject* p = p_;
        p_ = nullptr;
        return p;
    }
    bool valid() const noexcept { return p_ != nullptr; }

    // Attributes.
    Object get(const char* name) const;
    inline Object get(const Name& name) const;
    inline void set(const Name& name, const Object& value) const;
    Object get(const char* name, const Object& fallback) const;  // getattr(o, name, fallback)
    void set(const char* name, const Object& value) const;
    bool has(const char* name) const;  // hasattr(o, name): any Exception counts as "no"
    void del(const char* name) const;

    // Items. Text keys are interned; dicts are read directly.
    Object operator[](const Object& key) const;
    Object operator[](Py_ssize_t index) const;
    template <class S, std::enable_if_t<detail::is_c_text<S>, int> = 0>
    Object operator[](S key) const {
        return item_named(key);
    }
    inline Object operator[](const Name& key) const;  // a text key; dicts are read directly
    void setitem(const Object& key, const Object& value) const;
    template <class S, std::enable_if_t<detail::is_c_text<S>, int> = 0>
    void setitem(S key, const Object& value) const {
        setitem_named(key, value);
    }
    void delitem(const Object& key) const;
    bool contains(const Object& value) const;  // `value in self`
    template <class S, std::enable_if_t<detail::is_c_text<S>, int> = 0>
    bool contains(S key) const {
        return contains_named(key);
    }
    inline bool contains(const Name& key) const;

    // Calls: positional arguments, then py::kw(...) keyword arguments.
    template <class... A>
    Object operator()(A&&... a) const;
    template <class... A>
    Object call(const char* method, A&&... a) const;
    template <class... A>
    Object call(const Name& method, A&&... a) const;
    Object call_with(const CallArgs& args) const;
    Object call_view(const detail::ArgView& args) const;                       // self(*args)
    Object call_method_view(const char* method, const detail::ArgView& args) const;  // self.method(*args)

    // Truth, identity, types.
    bool truthy() const {
        // The singletons and an exact dict (a stored record) answered here.
        if (p_ == Py_True) return true;
        if (p_ == Py_False || p_ == Py_None) return false;
        if (p_ && PyDict_CheckExact(p_)) return reinterpret_cast<PyDictObject*>(p_)->ma_used != 0;
        return truthy_slow();
    }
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
    // A new reference taken over as it is (never NULL): the inline paths' own steal.
    static Object adopt(PyObject* p) noexcept {
        Object o;
        o.p_ = p;
        return o;
    }
    bool truthy_slow() const;
    Object get_slow(const Name& name) const;
    void set_slow(const Name& name, const Object& value) const;
    Object item_slow(const Name& key) const;
    bool contains_slow(const Name& key) const;
    Object item_interned(PyObject* key) const;
    Object item_named(const char* key) const;
    void setitem_named(const char* key, const Object& value) const;
    bool contains_named(const char* key) const;
    // The handle itself, or SystemError naming `operation` when it is empty.
    PyObject* need(const char* operation, const char* name = nullptr) const {
        if (!p_) raise_empty_handle(operation, name);
        return p_;
    }

    PyObject* p_;
};

// The hot attribute and item accesses by an interned name, inline: an
// attribute of an instance whose class is known to have nothing of that name
// is read from and written to its __dict__ at once, a text key of an exact
// dict is read at once; everything else (the first access, a class that
// changed, an empty handle, a missing key) takes the full path out of line.
inline Object Object::get(const Name& name) const {
    if (PyObject* o = p_) {
        PyObject* n = name.interned_str();
        PyObject** d = n ? name.plain().known_dict_of(o) : nullptr;
        PyObject* v;
        if (d && *d && detail::str_keyed_lookup(*d, n, v) && v) {
            Py_INCREF(v);
            return adopt(v);
        }
    }
    return get_slow(name);
}

inline void Object::set(const Name& name, const Object& value) const {
    PyObject* o = p_;
    PyObject* v = value.p_;
    PyObject* n = name.interned_str();
    if (o && v && n) {
        PyObject** d = name.plain().known_dict_of(o);
        if (d && *d) {
            // The dict is held through the insert: a replaced value's release
            // may run code that replaces the instance's __dict__.
            PyObject* dict = *d;
            Py_INCREF(dict);
            const int r = PyDict_SetItem(dict, n, v);
            Py_DECREF(dict);
            if (r != 0) throw_pending();
            return;
        }
    }
    set_slow(name, value);
}

inline Object Object::operator[](const Name& key) const {
    PyObject* o = p_;
    PyObject* k = key.interned_str();
    PyObject* v;
    if (o && k && PyDict_CheckExact(o) && detail::str_keyed_lookup(o, k, v) && v) {
        Py_INCREF(v);
        return adopt(v);
    }
    return item_slow(key);
}

inline bool Object::contains(const Name& key) const {
    PyObject* o = p_;
    PyObject* k = key.interned_str();
    if (o && k && PyDict_CheckExact(o)) {
        const int r = PyDict_Contains(o, k);
        if (r >= 0) return r == 1;
        throw_pending();
    }
    return contains_slow(key);
}

// Python's None, True and False (never released: they outlive the interpreter).
extern const Object& None;
extern const Object& True;
extern const Object& False;

// A keyword argument at a call site: obj.call("f", py::kw("name", value)).
struct Kw {
    const char* name;
    Object value;
    PyObject* interned = nullptr;  // the name's str, when the call site has it already
};
inline Kw kw(const char* name, Object value) { return Kw{name, std::move(value)}; }
inline Kw kw(const Name& name, Object value) { return Kw{name.text(), std::move(value), name.ptr()}; }

// Python equality and ordering, as `==`, `!=`, `<` ... would (no identity
// shortcut: an object that is not equal to itself equals nothing).
bool equals(const Object& a, const Object& b);
// Two bools (a flag tested against True or False) are equal when they are the same.
inline bool operator==(const Object& a, const Object& b) {
    PyObject* x = a.ptr();
    PyObject* y = b.ptr();
    if (x && y && PyBool_Check(x) && PyBool_Check(y)) return x == y;
    return equals(a, b);
}
bool operator!=(const Object& a, const Object& b);
bool operator<(const Object& a, const Object& b);
bool operator<=(const Object& a, const Object& b);
bool operator>(const Object& a, const Object& b);
bool operator>=(const Object& a, const Object& b);
// Comparison with a text, without making a str for it when `a` is one.
bool equals_text(const Object& a, const char* s);
// Comparison with a name's text: the interned str itself (a constant of
// Python code, a key the layer made) is equal at once.
inline bool operator==(const Object& a, const Name& n) {
    if (a.ptr() && a.ptr() == n.interned_str()) return true;
    return equals_text(a, n.text());
}
template <class S, std::enable_if_t<detail::is_c_text<S>, int> = 0>
bool operator==(const Object& a, S s) {
    return equals_text(a, s);
}
template <class S, std::enable_if_t<detail::is_c_text<S>, int> = 0>
bool operator!=(const Object& a, S s) {
    return !equals_text(a, s);
}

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

// The interned str of a Name, as a value to pass or store (a dict key, an
// argument): no look-up of its text.
inline Object text(const Name& name) { return Object::borrow(name.ptr()); }

// Starts fetching the table of an object's instance __dict__ into the
// cache, for code that is about to read many of its attributes one after the
// other: each read would otherwise wait for its own line of a table that
// lies outside the caches. What is read does not change, only when the
// memory arrives; anything without a plain __dict__ is left alone.
void prefetch_attributes(const Object& obj) noexcept;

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

// A built-in function or type by name (`len`, `set`, `sorted`, `isinstance`, ...),
// from the interpreter's __builtin__ module.
Object builtin(const char* name);

// The print statement `print a, b, ...` to Python's sys.stdout: items joined
// by blanks, a line end, and the file's softspace honoured as Python does
// (after `print "x",` the next print starts with a blank).
template <class... A>
void print(A&&... items);
void print_objects(std::initializer_list<Object> items);
// `print a, b,` (trailing comma): no line end; the next print starts with a blank.
void print_objects_inline(std::initializer_list<Object> items);
template <class... A>
void print_inline(A&&... items) {
    print_objects_inline({Object(std::forward<A>(items))...});
}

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
    // An exact list is walked by position, as its own iterator walks it (the
    // length read anew at each step, so changes made meanwhile show as they
    // would): no iterator object. Anything else goes through PyIter_Next.
    Object it_;
    Object current_;
    Py_ssize_t index_ = -1;  // the next position in the list it_; -1 for a Python iterator
};

class CallArgs {
public:
    void add(const Object& positional) { positional_.push_back(positional); }
    void add(const Kw& k) { keywords_.emplace_back(k.name, k.value); }
    Object positional() const;
    Object keywords() const;  // NULL handle when there are none
    detail::ArgView view(std::vector<PyObject*>& scratch) const;

private:
    std::vector<Object> positional_;
    std::vector<std::pair<const char*, Object>> keywords_;
};

namespace detail {

template <class T>
inline constexpr bool is_kw = std::is_same_v<std::decay_t<T>, Kw>;

// The arguments of one call site, held for the call: no heap allocation.
template <std::size_t NP, std::size_t NK>
struct ArgPack {
    std::array<Object, NP> pos_objects;
    std::array<PyObject*, NP> pos;
    std::array<PyObject*, NK> kwnames;
    std::array<PyObject*, NK> kwvalues;

    template <std::size_t IP, std::size_t IK, class First, class... Rest>
    void fill(First&& first, Rest&&... rest) {
        if constexpr (is_kw<First>) {
            kwnames[IK] = first.interned ? first.interned : name(first.name);
            kwvalues[IK] = first.value.ptr();
            if constexpr (sizeof...(Rest) > 0) fill<IP, IK + 1>(std::forward<Rest>(rest)...);
        } else {
            if constexpr (std::is_same_v<std::decay_t<First>, Object>) {
                pos[IP] = first.ptr();  // the caller's handle lives through the call
            } else {
                pos_objects[IP] = Object(std::forward<First>(first));
                pos[IP] = pos_objects[IP].ptr();
            }
            if constexpr (sizeof...(Rest) > 0) fill<IP + 1, IK>(std::forward<Rest>(rest)...);
        }
    }
    ArgView view() const { return ArgView{pos.data(), NP, kwnames.data(), kwvalues.data(), NK}; }
};

template <class... A>
constexpr std::size_t count_kw() {
    return (std::size_t{0} + ... + (is_kw<A> ? 1 : 0));
}

}  // namespace detail

template <class... A>
__attribute__((always_inline)) inline Object Object::operator()(A&&... a) const {
    constexpr std::size_t nk = detail::count_kw<A...>();
    detail::ArgPack<sizeof...(A) - nk, nk> pack;
    if constexpr (sizeof...(A) > 0) pack.template fill<0, 0>(std::forward<A>(a)...);
    return call_view(pack.view());
}

template <class... A>
__attribute__((always_inline)) inline Object Object::call(const char* method, A&&... a) const {
    constexpr std::size_t nk = detail::count_kw<A...>();
    detail::ArgPack<sizeof...(A) - nk, nk> pack;
    if constexpr (sizeof...(A) > 0) pack.template fill<0, 0>(std::forward<A>(a)...);
    return detail::call_method(need("call method", method), detail::name(method), pack.view());
}

template <class... A>
__attribute__((always_inline)) inline Object Object::call(const Name& method, A&&... a) const {
    constexpr std::size_t nk = detail::count_kw<A...>();
    detail::ArgPack<sizeof...(A) - nk, nk> pack;
    if constexpr (sizeof...(A) > 0) pack.template fill<0, 0>(std::forward<A>(a)...);
    return detail::call_method(need("call method", method.text()), method.ptr(), method.method_cache(), pack.view());
}

template <class... A>
void print(A&&... items) {
    print_objects({Object(std::forward<A>(items))...});
}

}  // namespace py
