#include "py/exact.h"

namespace py {

namespace {
}  // namespace

// Filled in place (see put) or by appends, it holds only the items put so
// far, so it is never seen with empty slots; and its storage is not zeroed
// first, the pass over the memory that PyList_New makes and the filling
// would make again.
Object list_with_room(Py_ssize_t n) {
    Object l = Object::steal(PyList_New(0));
    if (n > 0) {
        PyObject** items = static_cast<size_t>(n) > PY_SSIZE_T_MAX / sizeof(PyObject*)
                               ? nullptr
                               : static_cast<PyObject**>(PyMem_MALLOC(static_cast<size_t>(n) * sizeof(PyObject*)));
        if (!items) {
            PyErr_NoMemory();
            throw_pending();
        }
        PyListObject* lo = reinterpret_cast<PyListObject*>(l.ptr());
        lo->ob_item = items;  // what list_dealloc and list_resize expect: PyMem storage of `allocated` slots
        lo->allocated = n;
    }
    return l;
}

namespace {
// Puts `v` (a new reference) after the items of an exact list with room left
// (one made by list_with_room, or any whose storage has a free slot).
inline void put(const Object& l, PyObject* v) noexcept {
    PyListObject* lo = reinterpret_cast<PyListObject*>(l.ptr());
    lo->ob_item[Py_SIZE(lo)] = v;
    ++Py_SIZE(lo);
}

template <std::size_t N>
Object tuple_from(const Object* (&items)[N]) {
    Object t = Object::steal(PyTuple_New(N));
    for (std::size_t i = 0; i < N; ++i) {
        PyObject* p = items[i]->ptr();
        if (!p) raise_empty_value("put into a tuple");
        Py_INCREF(p);
        PyTuple_SET_ITEM(t.ptr(), static_cast<Py_ssize_t>(i), p);
    }
    return t;
}
}  // namespace

Object items_of_exact_tuples(const Object& seq, Py_ssize_t j) {
    if (!seq.valid() || !PyList_CheckExact(seq.ptr())) return Object();
    const Py_ssize_t n = PyList_GET_SIZE(seq.ptr());
    Object l = list_with_room(n);
    // Making the list may start the collector, whose callbacks may change
    // `seq`: its storage is read only now, and a changed list goes Python's way.
    if (PyList_GET_SIZE(seq.ptr()) != n) return Object();
    PyObject** elemente = reinterpret_cast<PyListObject*>(seq.ptr())->ob_item;
    // Over many entries the time goes to fetching the tuples and the items
    // whose reference counts are written, not to the work: the tuples are
    // asked for far ahead, each item as soon as its tuple has arrived, so
    // that the memory works on many of them at once.
    constexpr Py_ssize_t kVoraus = 64;
    const bool voraus = n >= detail::kAheadFrom;
    for (Py_ssize_t i = 0; i < n; ++i) {
        if (voraus && i + 2 * kVoraus < n) __builtin_prefetch(elemente[i + 2 * kVoraus]);
        if (voraus && i + kVoraus < n) {
            PyObject* vorn = elemente[i + kVoraus];
            if (PyTuple_CheckExact(vorn) && PyTuple_GET_SIZE(vorn) > j)
                __builtin_prefetch(PyTuple_GET_ITEM(vorn, j), 1);
        }
        PyObject* e = elemente[i];
        if (!PyTuple_CheckExact(e) || PyTuple_GET_SIZE(e) <= j) return Object();
        PyObject* v = PyTuple_GET_ITEM(e, j);
        Py_INCREF(v);
        put(l, v);
    }
    return l;
}

namespace {
// A new list is kept from the cyclic collector while it is filled, so that
// no callback of a collection sees it half-filled; tracked again on every exit.
class UntrackedWhileFilled {
public:
    explicit UntrackedWhileFilled(const Object& l) : p_(l.ptr()) { PyObject_GC_UnTrack(p_); }
    ~UntrackedWhileFilled() { PyObject_GC_Track(p_); }
    UntrackedWhileFilled(const UntrackedWhileFilled&) = delete;
    UntrackedWhileFilled& operator=(const UntrackedWhileFilled&) = delete;

private:
    PyObject* p_;
};
}  // namespace

namespace {
// KeyError(key), as a dict's lookup raises it.
[[noreturn]] __attribute__((noinline, cold)) void raise_key_error(PyObject* key) {
    Object args = Object::steal(PyTuple_Pack(1, key));
    PyErr_SetObject(PyExc_KeyError, args.ptr());
    throw_pending();
}
}  // namespace

Py_ssize_t position_of_lowest_int(const Object& seq, const Name& key, Py_ssize_t items) {
    if (!seq.valid() || !PyList_CheckExact(seq.ptr())) return -1;
    PyObject* const s = seq.ptr();
    PyObject* const k = key.ptr();
    const Py_ssize_t n = PyList_GET_SIZE(s);
    const bool voraus = n >= detail::kAheadFrom;
    Py_ssize_t beste = -1;
    long bester_wert = 0;
    for (Py_ssize_t i = 0; i < n; ++i) {
        if (voraus) detail::prefetch_ahead(s, i, Ahead{1, &key}, k);
        PyObject* e = PyList_GET_ITEM(s, i);
        if (!PyTuple_CheckExact(e) || PyTuple_GET_SIZE(e) < items || items < 1) return -1;
        PyObject* d = PyTuple_GET_ITEM(e, 0);
        PyObject* wert;
        if (!PyDict_CheckExact(d) || !detail::str_keyed_lookup(d, k, wert)) return -1;
        if (!wert) raise_key_error(k);
        if (!PyInt_CheckExact(wert)) return -1;
        const long w = PyInt_AS_LONG(wert);
        if (beste >= 0 && w == bester_wert) return -1;
        if (beste < 0 || w < bester_wert) {
            beste = i;
            bester_wert = w;
        }
    }
    return beste;
}

namespace {
__attribute__((noinline, cold)) Object attribute_as_python_reads_it(const Object& obj, const Name& name) {
    return obj.get(name);
}
}  // namespace

Object plain_attribute(const Object& obj, const Name& name) {
    if (obj.valid()) {
        if (PyObject** d = name.plain_dict(obj.ptr())) {
            PyObject* v;
            if (*d && PyDict_CheckExact(*d) && detail::str_keyed_lookup(*d, name.ptr(), v) && v) {
                Py_INCREF(v);
                return Object::steal(v);
            }
        }
    }
    return attribute_as_python_reads_it(obj, name);
}

void append_tuple(const Object& liste, std::initializer_list<const Object*> items) {
    const Py_ssize_t n = static_cast<Py_ssize_t>(items.size());
    PyObject* t = PyTuple_New(n);
    if (!t) throw_pending();
    Py_ssize_t i = 0;
    for (const Object* item : items) {
        PyObject* p = item->ptr();
        if (!p) {
            Py_DECREF(t);
            raise_empty_value("put into a tuple");
        }
        Py_INCREF(p);
        PyTuple_SET_ITEM(t, i++, p);
    }
    Object tupel = Object::steal(t);
    if (liste.valid() && PyList_CheckExact(liste.ptr())) {
        // With room left in its storage, an exact list takes the tuple as its
        // own append would (no resize needed, the reference handed over);
        // only a full one goes through PyList_Append, which grows it.
        PyListObject* lo = reinterpret_cast<PyListObject*>(liste.ptr());
        if (Py_SIZE(lo) < lo->allocated) {
            put(liste, tupel.release());
        } else {
            check(PyList_Append(liste.ptr(), t));
        }
    } else {
        liste.call("append", tupel);
    }
}

Object prefixes_of_exact_tuples(const Object& seq, Py_ssize_t m) {
    if (!seq.valid() || !PyList_CheckExact(seq.ptr()) || m < 0 || m > 8) return Object();
    PyObject* const s = seq.ptr();
    const Py_ssize_t n = PyList_GET_SIZE(s);
    Object l = list_with_room(n);
    UntrackedWhileFilled ungesehen(l);
    const bool voraus = n >= detail::kAheadFrom;
    for (Py_ssize_t i = 0; i < n; ++i) {
        if (voraus) detail::prefetch_ahead(s, i, Ahead{m}, nullptr);
        if (i >= PyList_GET_SIZE(s)) return Object();  // the collector's callbacks shortened it
        PyObject* e = PyList_GET_ITEM(s, i);
        if (!PyTuple_CheckExact(e) || PyTuple_GET_SIZE(e) < m) return Object();
        // The items are held before the allocation, which may start the collector.
        PyObject* items[8];
        for (Py_ssize_t j = 0; j < m; ++j) {
            items[j] = PyTuple_GET_ITEM(e, j);
            Py_INCREF(items[j]);
        }
        PyObject* t = PyTuple_New(m);
        if (!t) {
            for (Py_ssize_t j = 0; j < m; ++j) Py_DECREF(items[j]);
            throw_pending();
        }
        for (Py_ssize_t j = 0; j < m; ++j) PyTuple_SET_ITEM(t, j, items[j]);
        put(l, t);
    }
    return l;
}

namespace {
// a < b when the first items alone decide it and can be read without
// running code: 1 or 0; -1 when Python's comparison must run. Two exact
// tuples compare their items pairwise for equality and then the first
// unequal pair with the operator; first items that are exact ints of
// different values are that pair, and they compare as C longs do.
inline int first_ints_less(PyObject* a, PyObject* b) noexcept {
    if (!PyTuple_CheckExact(a) || !PyTuple_CheckExact(b) || PyTuple_GET_SIZE(a) < 1 || PyTuple_GET_SIZE(b) < 1)
        return -1;
    PyObject* x = PyTuple_GET_ITEM(a, 0);
    PyObject* y = PyTuple_GET_ITEM(b, 0);
    if (!PyInt_CheckExact(x) || !PyInt_CheckExact(y)) return -1;
    const long u = PyInt_AS_LONG(x), v = PyInt_AS_LONG(y);
    if (u == v) return -1;
    return u < v;
}
}  // namespace

Object min_of_list(const Object& liste) {
    PyObject* const s = liste.ptr();
    if (PyList_GET_SIZE(s) == 0) raise(PyExc_ValueError, "min() arg is an empty sequence");
    Object best = Object::borrow(PyList_GET_ITEM(s, 0));
    const bool voraus = PyList_GET_SIZE(s) >= detail::kAheadFrom;
    for (Py_ssize_t i = 1; i < PyList_GET_SIZE(s); ++i) {
        if (voraus) detail::prefetch_ahead(s, i, Ahead{1}, nullptr);
        PyObject* item = PyList_GET_ITEM(s, i);
        int kleiner = first_ints_less(item, best.ptr());
        if (kleiner < 0) {
            // Held while the comparison runs code, and kept if it wins: that
            // code may take it out of the list (as min() holds what it
            // compares, as the list's iterator handed it over).
            Object gehalten = Object::borrow(item);
            kleiner = PyObject_RichCompareBool(item, best.ptr(), Py_LT);
            if (kleiner < 0) throw_pending();
            if (kleiner) best = std::move(gehalten);
        } else if (kleiner) {
            best = Object::borrow(item);
        }
    }
    return best;
}

Object tuple_of(const Object& a, const Object& b) {
    const Object* items[] = {&a, &b};
    return tuple_from(items);
}
Object tuple_of(const Object& a, const Object& b, const Object& c) {
    const Object* items[] = {&a, &b, &c};
    return tuple_from(items);
}
Object tuple_of(const Object& a, const Object& b, const Object& c, const Object& d) {
    const Object* items[] = {&a, &b, &c, &d};
    return tuple_from(items);
}

}  // namespace py
