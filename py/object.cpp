#include "py/object.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <iterator>
#include <vector>

#include "py/function.h"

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
        PyObject* item = first->ptr();
        if (!item) raise_empty_value("put into a tuple");
        Py_INCREF(item);
        PyTuple_SET_ITEM(t.ptr(), i++, item);
    }
    return t;
}

// The interned names. Each distinct text has one entry, made when it is
// first asked for and kept for the process (as Python keeps the names it
// interns): its str, interned and immortal, and what attribute reads of that
// name have learned of classes (PlainClass). Entries are never moved or
// released, so one stays valid while Python code runs meanwhile (a
// comparison during a class lookup).
//
// The call sites ask by a text's address: a memo of addresses, each with the
// entry its text had, answers without hashing the text; a hit counts only
// while the text at that address still equals the entry's name (a buffer
// reused for another text misses). The memo is bounded: when it is full it is
// emptied, so texts built at run time at ever new addresses do not make it
// grow without end; the entries stay.
struct NameSlot {
    PyObject* str;
    detail::PlainClass plain;
};
struct Platz {
    const char* key;
    NameSlot* entry;
};
constexpr std::size_t kMemoAnfang = 4096;
constexpr std::size_t kMemoGrenze = 1 << 16;  // addresses remembered at most
struct NameTable {
    std::unordered_map<std::string, NameSlot*> by_text;  // never released
    std::vector<Platz> plaetze = std::vector<Platz>(kMemoAnfang, Platz{nullptr, nullptr});
    std::size_t used = 0;
};
NameTable& name_table() {
    static NameTable* t = new NameTable();  // never released: it may be asked during exit
    return *t;
}

std::size_t hash_of(const char* s) {
    auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(s)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 32);
}

// The place of the address `s`: its own, or the empty one where it goes.
Platz& platz_of(const char* s) {
    NameTable& t = name_table();
    const std::size_t mask = t.plaetze.size() - 1;
    for (std::size_t i = hash_of(s) & mask;; i = (i + 1) & mask)
        if (t.plaetze[i].key == s || !t.plaetze[i].key) return t.plaetze[i];
}

// Remembers that the text at `s` is the entry's name: the memo grown before
// it would be half full, and emptied instead when it would grow past its bound.
void remember(const char* s, NameSlot* e) {
    NameTable& t = name_table();
    Platz& alt = platz_of(s);
    if (alt.key == s) {
        alt.entry = e;
        return;
    }
    if (2 * (t.used + 1) > t.plaetze.size()) {
        const std::size_t groesse = t.plaetze.size() * 2;
        std::vector<Platz> vorher(groesse <= kMemoGrenze ? groesse : kMemoAnfang, Platz{nullptr, nullptr});
        vorher.swap(t.plaetze);
        t.used = 0;
        if (groesse <= kMemoGrenze)
            for (const Platz& p : vorher)
                if (p.key) {
                    platz_of(p.key) = p;
                    ++t.used;
                }
    }
    platz_of(s) = Platz{s, e};
    ++t.used;
}

PyObject* interned(const char* s) {
    PyObject* str = PyString_FromString(s);
    if (!str) throw_pending();
    PyString_InternImmortal(&str);
    return str;  // one reference kept for the process
}

const Object& immortal(PyObject* p) { return *new Object(Object::borrow(p)); }

void need(const Object& o, const char* operation, const char* name = nullptr) {
    if (!o.valid()) raise_empty_handle(operation, name);
}

[[noreturn]] void key_error(PyObject* key) {
    Object args = Object::steal(PyTuple_Pack(1, key));
    PyErr_SetObject(PyExc_KeyError, args.ptr());
    throw_pending();
}
}  // namespace

namespace detail {
bool interpreter_finished = false;

namespace {
void mark_finished() { interpreter_finished = true; }
// At load: Py_AtExit may be called before the interpreter starts.
const bool watching = (Py_AtExit(mark_finished), true);
}  // namespace

PyDictEntry* (*str_dict_lookup)(PyDictObject*, PyObject*, long) = nullptr;

void watch_interpreter() {
    static_cast<void>(watching);
    if (!str_dict_lookup) {
        // A new dict starts with the lookup for str keys.
        if (PyObject* d = PyDict_New()) {
            str_dict_lookup = reinterpret_cast<PyDictObject*>(d)->ma_lookup;
            Py_DECREF(d);
        } else {
            PyErr_Clear();
        }
    }
    if (!interpreter_finished) return;
    interpreter_finished = false;
    Py_AtExit(mark_finished);
}

namespace {
// The entry of a name, made now when its text has none.
NameSlot& entry(const char* s) {
    const Platz& p = platz_of(s);
    if (p.key == s && std::strcmp(PyString_AS_STRING(p.entry->str), s) == 0) return *p.entry;
    NameTable& t = name_table();
    NameSlot*& e = t.by_text[s];
    if (!e) e = new NameSlot{interned(s), {}};
    remember(s, e);
    return *e;
}
}  // namespace

PyObject* name(const char* s) { return entry(s).str; }
}  // namespace detail

// ---- names interned at module start ----------------------------------------

namespace {
// The Names of this library, in static storage: a list made while the
// library loads (constant-initialised, so every Name finds it).
const Name* g_names = nullptr;
}  // namespace

Name::Name(const char* text) noexcept : text_(text), next_(g_names) { g_names = this; }

void Name::intern_all() {
    for (const Name* n = g_names; n; n = n->next_) {
        n->str_ = interned(n->text_);
        n->plain_ = detail::PlainClass{};
        n->method_ = detail::MethodCache{};
    }
}

PyObject* Name::intern() const {
    str_ = interned(text_);
    return str_;
}

namespace detail {
PyObject** PlainClass::check(PyObject* obj, PyObject* name) {
    PyTypeObject* t = Py_TYPE(obj);
    // Only a type that looks attributes up as Python's generic protocol
    // does, with a __dict__ at a fixed place.
    if (t->tp_getattro != PyObject_GenericGetAttr || t->tp_setattro != PyObject_GenericSetAttr ||
        t->tp_dictoffset <= 0 || !PyType_HasFeature(t, Py_TPFLAGS_HAVE_VERSION_TAG))
        return nullptr;
    // The type's own lookup, which also gives the type a version when it has none.
    if (_PyType_Lookup(t, name)) return nullptr;
    if (!PyType_HasFeature(t, Py_TPFLAGS_VALID_VERSION_TAG)) return nullptr;
    type = t;
    version = t->tp_version_tag;
    return reinterpret_cast<PyObject**>(reinterpret_cast<char*>(obj) + t->tp_dictoffset);
}
}  // namespace detail

namespace detail {
PyObject* MethodCache::remember(PyTypeObject* t, PyObject* name) {
    // The type's own lookup, which also gives the type a version when it has none.
    PyObject* d = _PyType_Lookup(t, name);
    if (PyType_HasFeature(t, Py_TPFLAGS_HAVE_VERSION_TAG) && PyType_HasFeature(t, Py_TPFLAGS_VALID_VERSION_TAG)) {
        type = t;
        version = t->tp_version_tag;
        found = d;
    }
    return d;
}
}  // namespace detail

const Object& None = immortal(Py_None);
const Object& True = immortal(Py_True);
const Object& False = immortal(Py_False);

Object::Object(int v) : p_(checked(PyInt_FromLong(v))) {}
Object::Object(long v) : p_(checked(PyInt_FromLong(v))) {}
Object::Object(long long v)
    : p_(checked(v >= LONG_MIN && v <= LONG_MAX ? PyInt_FromLong(static_cast<long>(v)) : PyLong_FromLongLong(v))) {}
Object::Object(unsigned int v) : p_(checked(PyInt_FromSize_t(v))) {}
Object::Object(unsigned long v) : p_(checked(PyInt_FromSize_t(v))) {}
Object::Object(unsigned long long v) : p_(checked(PyInt_FromSize_t(static_cast<size_t>(v)))) {}
Object::Object(double v) : p_(checked(PyFloat_FromDouble(v))) {}
Object::Object(const char* s) : p_(nullptr) {
    if (!s) raise_empty_value("make a str from a null text");
    p_ = checked(PyString_FromString(s));
}
Object::Object(const std::string& s)
    : p_(checked(PyString_FromStringAndSize(s.data(), static_cast<Py_ssize_t>(s.size())))) {}

// ---- attributes -------------------------------------------------------------

namespace {
// An attribute read: straight from the instance's __dict__ when only it can
// hold the name, else Python's lookup with the name interned already.
// A __dict__ with other keys than str is left to Python's lookup, which
// holds it while a key's __eq__ runs (that code may replace the __dict__).
inline PyObject* get_attr(PyObject* o, PyObject* n, detail::PlainClass& plain) {
    if (PyObject** d = plain.dict_of(o, n)) {
        PyObject* v;
        if (*d && detail::str_keyed_lookup(*d, n, v) && v) {
            Py_INCREF(v);
            return v;
        }
    }
    if (Py_TYPE(o)->tp_getattro == PyObject_GenericGetAttr) return _PyObject_GenericGetAttrWithDict(o, n, nullptr);
    return PyObject_GetAttr(o, n);
}

// An attribute write: straight into the instance's __dict__ when no
// descriptor of the class can take it, else Python's protocol.
inline void set_attr(PyObject* o, PyObject* n, PyObject* v, detail::PlainClass& plain) {
    if (PyObject** d = plain.dict_of(o, n)) {
        if (!*d) *d = checked(PyDict_New());
        Object dict = Object::borrow(*d);  // held: a key's comparison may run Python code
        check(PyDict_SetItem(dict.ptr(), n, v));
        return;
    }
    if (Py_TYPE(o)->tp_setattro == PyObject_GenericSetAttr)
        check(_PyObject_GenericSetAttrWithDict(o, n, v, nullptr));
    else
        check(PyObject_SetAttr(o, n, v));
}
}  // namespace

void prefetch_attributes(const Object& obj) noexcept {
    PyObject* o = obj.ptr();
    if (!o) return;
    PyTypeObject* t = Py_TYPE(o);
    if (t->tp_dictoffset <= 0) return;
    PyObject* d = *reinterpret_cast<PyObject**>(reinterpret_cast<char*>(o) + t->tp_dictoffset);
    if (!d || !PyDict_CheckExact(d)) return;
    PyDictObject* mp = reinterpret_cast<PyDictObject*>(d);
    const char* table = reinterpret_cast<const char*>(mp->ma_table);
    // At most 2 KiB: a table of up to 64 slots, as an instance's attributes make it.
    const std::size_t bytes = std::min<std::size_t>(static_cast<std::size_t>(mp->ma_mask + 1) * sizeof(PyDictEntry), 2048);
    for (std::size_t off = 0; off < bytes; off += 64) __builtin_prefetch(table + off);
}

Object Object::get(const char* name) const {
    need("get attribute", name);
    NameSlot& e = detail::entry(name);
    return steal(get_attr(p_, e.str, e.plain));
}

Object Object::get_slow(const Name& name) const {
    need("get attribute", name.text());
    return steal(get_attr(p_, name.ptr(), name.plain()));
}

void Object::set_slow(const Name& name, const Object& value) const {
    need("set attribute", name.text());
    if (!value.valid()) raise_empty_value("set attribute", name.text());
    set_attr(p_, name.ptr(), value.p_, name.plain());
}

Object Object::get(const char* name, const Object& fallback) const {
    PyObject* r = PyObject_GetAttr(need("get attribute", name), detail::name(name));
    if (r) return steal(r);
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw_pending();
    PyErr_Clear();
    return fallback;
}

void Object::set(const char* name, const Object& value) const {
    need("set attribute", name);
    if (!value.valid()) raise_empty_value("set attribute", name);
    NameSlot& e = detail::entry(name);
    set_attr(p_, e.str, value.p_, e.plain);
}

bool Object::has(const char* name) const {
    // As Python 2's hasattr: any Exception means "no"; interrupts pass.
    PyObject* r = PyObject_GetAttr(need("hasattr", name), detail::name(name));
    if (r) {
        Py_DECREF(r);
        return true;
    }
    if (!PyErr_ExceptionMatches(PyExc_Exception)) throw_pending();
    PyErr_Clear();
    return false;
}

void Object::del(const char* name) const {
    check(PyObject_SetAttr(need("delete attribute", name), detail::name(name), nullptr));
}

// ---- items --------------------------------------------------------------------

Object Object::operator[](const Object& key) const {
    need("get item");
    if (!key.valid()) raise_empty_value("get item (key)");
    // An exact list at a plain int within its bounds: the item at once, as the
    // interpreter's own subscript takes it (a negative index counts from the end).
    if (PyList_CheckExact(p_) && PyInt_CheckExact(key.p_)) {
        Py_ssize_t i = PyInt_AS_LONG(key.p_);
        if (i < 0) i += PyList_GET_SIZE(p_);
        if (i >= 0 && i < PyList_GET_SIZE(p_)) return borrow(PyList_GET_ITEM(p_, i));
    }
    return steal(PyObject_GetItem(p_, key.p_));
}

Object Object::operator[](Py_ssize_t index) const {
    need("get item");
    if (PyList_CheckExact(p_) || PyTuple_CheckExact(p_)) {
        const bool is_list = PyList_CheckExact(p_);
        Py_ssize_t n = is_list ? PyList_GET_SIZE(p_) : PyTuple_GET_SIZE(p_);
        Py_ssize_t i = index < 0 ? index + n : index;
        if (i < 0 || i >= n) raise(PyExc_IndexError, is_list ? "list index out of range" : "tuple index out of range");
        return borrow(is_list ? PyList_GET_ITEM(p_, i) : PyTuple_GET_ITEM(p_, i));
    }
    Object key(static_cast<long>(index));
    return steal(PyObject_GetItem(p_, key.p_));
}

Object Object::item_interned(PyObject* k) const {
    // An exact dict of str keys only: the lookup cannot fail other than by
    // missing. Any other takes Python's d[k], which holds the dict while a
    // key's __eq__ runs and raises what it raises.
    PyObject* v;
    if (PyDict_CheckExact(p_) && detail::str_keyed_lookup(p_, k, v)) {
        if (v) return borrow(v);
        key_error(k);
    }
    return steal(PyObject_GetItem(p_, k));
}

Object Object::item_named(const char* key) const {
    need("get item", key);
    return item_interned(detail::name(key));
}

Object Object::item_slow(const Name& key) const {
    need("get item", key.text());
    return item_interned(key.ptr());
}

bool Object::contains_slow(const Name& key) const {
    need("test membership", key.text());
    int r = PyDict_CheckExact(p_) ? PyDict_Contains(p_, key.ptr()) : PySequence_Contains(p_, key.ptr());
    check(r);
    return r == 1;
}

void Object::setitem(const Object& key, const Object& value) const {
    need("set item");
    if (!key.valid()) raise_empty_value("set item (key)");
    if (!value.valid()) raise_empty_value("set item");
    check(PyObject_SetItem(p_, key.p_, value.p_));
}

void Object::setitem_named(const char* key, const Object& value) const {
    need("set item", key);
    if (!value.valid()) raise_empty_value("set item", key);
    PyObject* k = detail::name(key);
    if (PyDict_CheckExact(p_))
        check(PyDict_SetItem(p_, k, value.p_));
    else
        check(PyObject_SetItem(p_, k, value.p_));
}

void Object::delitem(const Object& key) const {
    need("delete item");
    if (!key.valid()) raise_empty_value("delete item (key)");
    check(PyObject_DelItem(p_, key.p_));
}

bool Object::contains(const Object& value) const {
    need("test membership");
    if (!value.valid()) raise_empty_value("test membership");
    int r = PySequence_Contains(p_, value.p_);
    check(r);
    return r == 1;
}

bool Object::contains_named(const char* key) const {
    need("test membership", key);
    PyObject* k = detail::name(key);
    int r = PyDict_CheckExact(p_) ? PyDict_Contains(p_, k) : PySequence_Contains(p_, k);
    check(r);
    return r == 1;
}

// ---- calls --------------------------------------------------------------------

Object Object::call_with(const CallArgs& args) const {
    std::vector<PyObject*> scratch;
    return call_view(args.view(scratch));
}

Object Object::call_view(const detail::ArgView& a) const {
    need("call");
    return detail::call(p_, a);
}

Object Object::call_method_view(const char* method, const detail::ArgView& a) const {
    need("call method", method);
    return detail::call_method(p_, detail::name(method), a);
}

// ---- truth, types -------------------------------------------------------------

bool Object::truthy_slow() const {
    int r = PyObject_IsTrue(need("test truth"));
    check(r);
    return r == 1;
}

bool Object::isinstance(const Object& cls) const {
    need("isinstance");
    if (!cls.valid()) raise_empty_value("isinstance (class)");
    int r = PyObject_IsInstance(p_, cls.p_);
    check(r);
    return r == 1;
}

Object Object::type() const { return borrow(reinterpret_cast<PyObject*>(Py_TYPE(need("type")))); }

Py_ssize_t Object::len() const {
    Py_ssize_t n = PyObject_Size(need("len"));
    if (n < 0) throw_pending();
    return n;
}

Object::Iterator Object::begin() const {
    if (PyList_CheckExact(need("iterate"))) return Iterator(*this);
    return Iterator(steal(PyObject_GetIter(p_)));
}
Object::Iterator Object::end() const { return Iterator(); }

Object::Iterator::Iterator(Object it) : it_(std::move(it)) {
    if (PyList_CheckExact(it_.ptr())) index_ = 0;
    ++*this;
}

Object::Iterator& Object::Iterator::operator++() {
    if (!it_.valid()) raise_empty_handle("advance a finished iterator");
    if (index_ >= 0) {
        if (index_ < PyList_GET_SIZE(it_.ptr())) {
            current_ = borrow(PyList_GET_ITEM(it_.ptr(), index_++));
            // The next item's header is fetched while this one is worked on:
            // in a list larger than the caches, each item's first touch is a
            // miss that the loop body would otherwise wait for in full (its
            // reference count is written at once, its type read right after).
            if (index_ < PyList_GET_SIZE(it_.ptr())) __builtin_prefetch(PyList_GET_ITEM(it_.ptr(), index_), 1);
        } else {
            current_ = Object();
            it_ = Object();
        }
        return *this;
    }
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
    long v = PyInt_AsLong(need("convert to long"));
    if (v == -1 && PyErr_Occurred()) throw_pending();
    return v;
}

double Object::as_double() const {
    double v = PyFloat_AsDouble(need("convert to double"));
    if (v == -1.0 && PyErr_Occurred()) throw_pending();
    return v;
}

std::string Object::as_string() const {
    need("convert to a text");
    if (PyString_Check(p_)) return std::string(PyString_AS_STRING(p_), PyString_GET_SIZE(p_));
    if (PyUnicode_Check(p_)) {
        Object b = steal(PyUnicode_AsUTF8String(p_));
        return b.as_string();
    }
    return str().as_string();
}

Object Object::str() const { return steal(PyObject_Str(need("str"))); }
Object Object::repr() const { return steal(PyObject_Repr(need("repr"))); }

void Object::append(const Object& item) const {
    need("append");
    if (!item.valid()) raise_empty_value("append");
    // Only an exact list: a subclass's own append is what Python would call.
    if (PyList_CheckExact(p_))
        check(PyList_Append(p_, item.p_));
    else
        call("append", item);
}

// ---- comparison and arithmetic ------------------------------------------------

namespace {
bool int_like(PyObject* p) { return PyInt_CheckExact(p) || PyBool_Check(p); }

bool compare(const Object& a, const Object& b, int op) {
    need(a, "compare");
    if (!b.valid()) raise_empty_value("compare");
    PyObject* x = a.ptr();
    PyObject* y = b.ptr();
    // Built-in types whose comparison is plain: answered here, as they would answer.
    if (int_like(x) && int_like(y)) {
        long l = PyInt_AS_LONG(x), r = PyInt_AS_LONG(y);
        switch (op) {
            case Py_EQ: return l == r;
            case Py_NE: return l != r;
            case Py_LT: return l < r;
            case Py_LE: return l <= r;
            case Py_GT: return l > r;
            case Py_GE: return l >= r;
        }
    }
    if ((op == Py_EQ || op == Py_NE) && PyString_CheckExact(x) && PyString_CheckExact(y)) {
        // An exact str equals itself (interned names meet as one object).
        bool eq = x == y || (PyString_GET_SIZE(x) == PyString_GET_SIZE(y) &&
                             std::memcmp(PyString_AS_STRING(x), PyString_AS_STRING(y), PyString_GET_SIZE(x)) == 0);
        return op == Py_EQ ? eq : !eq;
    }
    Object r = Object::steal(PyObject_RichCompare(x, y, op));
    return r.truthy();
}
}  // namespace

bool equals(const Object& a, const Object& b) { return compare(a, b, Py_EQ); }
bool operator!=(const Object& a, const Object& b) { return compare(a, b, Py_NE); }
bool operator<(const Object& a, const Object& b) { return compare(a, b, Py_LT); }
bool operator<=(const Object& a, const Object& b) { return compare(a, b, Py_LE); }
bool operator>(const Object& a, const Object& b) { return compare(a, b, Py_GT); }
bool operator>=(const Object& a, const Object& b) { return compare(a, b, Py_GE); }

bool equals_text(const Object& a, const char* s) {
    need(a, "compare");
    PyObject* x = a.ptr();
    if (PyString_CheckExact(x)) {
        // Byte by byte, up to the first difference: most texts compared
        // against a literal differ from it early.
        const char* d = PyString_AS_STRING(x);
        const Py_ssize_t n = PyString_GET_SIZE(x);
        for (Py_ssize_t i = 0; i < n; ++i)
            if (d[i] != s[i] || !s[i]) return false;
        return s[n] == '\0';
    }
    // A number or None of the runtime's own types is never equal to a str:
    // neither type compares with the other, and Python 2's fallback orders
    // objects of different types apart.
    if (PyInt_CheckExact(x) || PyFloat_CheckExact(x) || PyLong_CheckExact(x) || PyBool_Check(x) || x == Py_None)
        return false;
    return compare(a, Object(s), Py_EQ);
}

namespace {
Object arith(PyObject* (*op)(PyObject*, PyObject*), const Object& a, const Object& b) {
    need(a, "arithmetic");
    if (!b.valid()) raise_empty_value("arithmetic");
    return Object::steal(op(a.ptr(), b.ptr()));
}

// Two exact ints whose sum fits: added here, as the interpreter adds them.
inline bool int_sum(const Object& a, const Object& b, long& r) {
    return a.valid() && b.valid() && PyInt_CheckExact(a.ptr()) && PyInt_CheckExact(b.ptr()) &&
           !__builtin_add_overflow(PyInt_AS_LONG(a.ptr()), PyInt_AS_LONG(b.ptr()), &r);
}
}  // namespace

Object operator+(const Object& a, const Object& b) {
    long r;
    if (int_sum(a, b, r)) return Object(r);
    return arith(PyNumber_Add, a, b);
}
Object operator-(const Object& a, const Object& b) { return arith(PyNumber_Subtract, a, b); }
Object operator*(const Object& a, const Object& b) { return arith(PyNumber_Multiply, a, b); }
Object operator/(const Object& a, const Object& b) { return arith(PyNumber_Divide, a, b); }
Object operator%(const Object& a, const Object& b) { return arith(PyNumber_Remainder, a, b); }
Object operator-(const Object& a) {
    need(a, "negate");
    return Object::steal(PyNumber_Negative(a.ptr()));
}
Object floordiv(const Object& a, const Object& b) { return arith(PyNumber_FloorDivide, a, b); }
Object truediv(const Object& a, const Object& b) { return arith(PyNumber_TrueDivide, a, b); }

Object& operator+=(Object& a, const Object& b) {
    long r;
    a = int_sum(a, b, r) ? Object(r) : arith(PyNumber_InPlaceAdd, a, b);
    return a;
}

Object& operator-=(Object& a, const Object& b) {
    a = arith(PyNumber_InPlaceSubtract, a, b);
    return a;
}

// ---- containers ---------------------------------------------------------------

Object list(std::initializer_list<Object> items) {
    Object l = Object::steal(PyList_New(static_cast<Py_ssize_t>(items.size())));
    Py_ssize_t i = 0;
    for (const Object& item : items) {
        if (!item.valid()) raise_empty_value("put into a list");
        Py_INCREF(item.ptr());
        PyList_SET_ITEM(l.ptr(), i++, item.ptr());
    }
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
    PyObject* builtins = PyThreadState_GET()->interp->builtins;  // the dict of __builtin__
    if (PyObject* r = builtins ? PyDict_GetItem(builtins, detail::name(name)) : nullptr) return Object::borrow(r);
    raise(PyExc_NameError, std::string("name '") + name + "' is not defined");
}

// ---- printing -----------------------------------------------------------------

namespace {
// One item of the print statement: a blank first when the file's softspace
// is set; afterwards softspace is set unless the item is a text ending in
// white space other than a blank.
void print_item(PyObject* f, const Object& item) {
    if (!item.valid()) raise_empty_value("print");
    if (PyFile_SoftSpace(f, 0)) check(PyFile_WriteString(" ", f));
    check(PyFile_WriteObject(item.ptr(), f, Py_PRINT_RAW));
    PyObject* v = item.ptr();
    bool ends_in_space = false;
    if (PyString_Check(v) && PyString_GET_SIZE(v) > 0) {
        char c = PyString_AS_STRING(v)[PyString_GET_SIZE(v) - 1];
        ends_in_space = std::isspace(Py_CHARMASK(c)) && c != ' ';
    } else if (PyUnicode_Check(v) && PyUnicode_GET_SIZE(v) > 0) {
        Py_UNICODE c = PyUnicode_AS_UNICODE(v)[PyUnicode_GET_SIZE(v) - 1];
        ends_in_space = Py_UNICODE_ISSPACE(c) && c != ' ';
    }
    if (!ends_in_space) PyFile_SoftSpace(f, 1);
}

Object stdout_file() {
    PyObject* out = PySys_GetObject(const_cast<char*>("stdout"));  // borrowed
    if (!out || out == Py_None) raise_runtime_error("lost sys.stdout");
    return Object::borrow(out);
}
}  // namespace

void print_objects(std::initializer_list<Object> items) {
    Object f = stdout_file();
    for (const Object& i : items) print_item(f.ptr(), i);
    check(PyFile_WriteString("\n", f.ptr()));
    PyFile_SoftSpace(f.ptr(), 0);
}

void print_objects_inline(std::initializer_list<Object> items) {
    Object f = stdout_file();
    for (const Object& i : items) print_item(f.ptr(), i);
}

// ---- collected call arguments -------------------------------------------------

Object CallArgs::positional() const { return tuple_of(positional_.begin(), positional_.end()); }

Object CallArgs::keywords() const {
    if (keywords_.empty()) return Object();
    Object d = dict();
    for (const auto& [name, value] : keywords_) {
        if (!value.valid()) raise_empty_value("pass a keyword argument", name);
        check(PyDict_SetItem(d.ptr(), detail::name(name), value.ptr()));
    }
    return d;
}

detail::ArgView CallArgs::view(std::vector<PyObject*>& scratch) const {
    scratch.clear();
    scratch.reserve(positional_.size() + 2 * keywords_.size());
    for (const Object& p : positional_) scratch.push_back(p.ptr());
    for (const auto& k : keywords_) scratch.push_back(detail::name(k.first));
    for (const auto& k : keywords_) scratch.push_back(k.second.ptr());
    const std::size_t np = positional_.size(), nk = keywords_.size();
    return detail::ArgView{scratch.data(), np, scratch.data() + np, scratch.data() + np + nk, nk};
}

}  // namespace py
