#include "py/pickle.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "py/module.h"
#include "py/types.h"

namespace py {

namespace {

// A memo index beyond this is no pickle of a record: the reader gives up
// rather than grow its table that far.
constexpr std::size_t kMemoGrenze = std::size_t(1) << 22;

// Holds the values read so far. Every PyObject* here is a reference the
// reader owns: the stack's entries, the memo's entries (null: not set).
class Leser {
public:
    Leser(const char* anfang, Py_ssize_t laenge) : p_(anfang), ende_(anfang + laenge) {}
    ~Leser() {
        for (PyObject* o : stapel_) Py_DECREF(o);
        for (PyObject* o : memo_) Py_XDECREF(o);
    }
    Leser(const Leser&) = delete;
    Leser& operator=(const Leser&) = delete;

    // The value of the pickle (a new reference), or null when the reader gives up.
    PyObject* lesen();

private:
    bool legen(PyObject* o) {
        if (!o) return false;
        stapel_.push_back(o);
        return true;
    }
    // The bytes up to the next line end (without it); false when none follows.
    bool zeile(const char*& a, Py_ssize_t& n) {
        const void* nl = std::memchr(p_, '\n', static_cast<std::size_t>(ende_ - p_));
        if (!nl) return false;
        a = p_;
        n = static_cast<const char*>(nl) - p_;
        p_ = static_cast<const char*>(nl) + 1;
        return true;
    }
    bool bytes(Py_ssize_t n, const char*& a) {
        if (n < 0 || ende_ - p_ < n) return false;
        a = p_;
        p_ += n;
        return true;
    }
    // A little-endian number of `n` bytes as cPickle's calc_binint reads it:
    // four bytes are signed.
    bool binint(int n, long& wert) {
        const char* a;
        if (!bytes(n, a)) return false;
        std::uint32_t x = 0;
        for (int i = 0; i < n; ++i) x |= static_cast<std::uint32_t>(static_cast<unsigned char>(a[i])) << (8 * i);
        wert = n == 4 ? static_cast<long>(static_cast<std::int32_t>(x)) : static_cast<long>(x);
        return true;
    }
    // A decimal text without sign or leading zeros (as pickle writes memo
    // indices); any other form is a different memo key for cPickle.
    static bool index_text(const char* a, Py_ssize_t n, std::size_t& i) {
        if (n < 1 || n > 9 || (a[0] == '0' && n > 1)) return false;
        i = 0;
        for (Py_ssize_t k = 0; k < n; ++k) {
            if (a[k] < '0' || a[k] > '9') return false;
            i = i * 10 + static_cast<std::size_t>(a[k] - '0');
        }
        return true;
    }
    bool merken(std::size_t i, bool text) {
        if (!memo_art_gewaehlt_) {
            memo_text_ = text;
            memo_art_gewaehlt_ = true;
        }
        // Text keys and number keys are different memos for cPickle.
        if (memo_text_ != text || stapel_.size() <= marken_basis() || i >= kMemoGrenze) return false;
        if (i >= memo_.size()) memo_.resize(i + 1, nullptr);
        PyObject* o = stapel_.back();
        Py_INCREF(o);
        Py_XDECREF(memo_[i]);
        memo_[i] = o;
        return true;
    }
    bool holen(std::size_t i, bool text) {
        if (!memo_art_gewaehlt_ || memo_text_ != text || i >= memo_.size() || !memo_[i]) return false;
        Py_INCREF(memo_[i]);
        stapel_.push_back(memo_[i]);
        return true;
    }
    // The stack position of the last mark (0 without one): cPickle's stack
    // reads below a mark too, but a plain pickle never does.
    std::size_t marken_basis() const { return marken_.empty() ? 0 : marken_.back(); }
    bool marke_nehmen(std::size_t& m) {
        if (marken_.empty()) return false;
        m = marken_.back();
        marken_.pop_back();
        return true;
    }
    // A tuple of the stack's entries from `von` on, which leave the stack.
    bool tupel_aus(std::size_t von) {
        const std::size_t n = stapel_.size() - von;
        PyObject* t = PyTuple_New(static_cast<Py_ssize_t>(n));
        if (!t) return false;
        for (std::size_t k = 0; k < n; ++k) PyTuple_SET_ITEM(t, static_cast<Py_ssize_t>(k), stapel_[von + k]);
        stapel_.resize(von);
        stapel_.push_back(t);
        return true;
    }
    bool liste_aus(std::size_t von) {
        const std::size_t n = stapel_.size() - von;
        PyObject* l = PyList_New(static_cast<Py_ssize_t>(n));
        if (!l) return false;
        for (std::size_t k = 0; k < n; ++k) PyList_SET_ITEM(l, static_cast<Py_ssize_t>(k), stapel_[von + k]);
        stapel_.resize(von);
        stapel_.push_back(l);
        return true;
    }
    // Adds the entries from `von` on to the exact list just below them.
    bool anhaengen(std::size_t von) {
        if (von == 0 || von < marken_basis() + 1 || !PyList_CheckExact(stapel_[von - 1])) return false;
        PyObject* l = stapel_[von - 1];
        for (std::size_t k = von; k < stapel_.size(); ++k)
            if (PyList_Append(l, stapel_[k]) < 0) return false;
        abbauen(von);
        return true;
    }
    // Sets the key/value pairs from `von` on in the exact dict just below them.
    bool eintragen(PyObject* d, std::size_t von) {
        if (((stapel_.size() - von) & 1) != 0) return false;
        for (std::size_t k = von; k < stapel_.size(); k += 2)
            if (PyDict_SetItem(d, stapel_[k], stapel_[k + 1]) < 0) return false;
        abbauen(von);
        return true;
    }
    void abbauen(std::size_t von) {
        for (std::size_t k = von; k < stapel_.size(); ++k) Py_DECREF(stapel_[k]);
        stapel_.resize(von);
    }
    bool text_zeile();
    bool zahl_zeile();
    bool gleitzahl_zeile();

    const char* p_;
    const char* ende_;
    std::vector<PyObject*> stapel_;
    std::vector<std::size_t> marken_;
    std::vector<PyObject*> memo_;
    bool memo_art_gewaehlt_ = false;
    bool memo_text_ = false;
};

// STRING: a quoted text on its line. cPickle strips the line's end (bytes up
// to a blank, the high bytes too, as its char is signed), needs the same
// quote at both ends and undoes escapes; a text with a backslash is left to it.
bool Leser::text_zeile() {
    const char* a;
    Py_ssize_t n;
    if (!zeile(a, n)) return false;
    while (n > 0 && static_cast<signed char>(a[n - 1]) <= ' ') --n;
    if (n < 2 || (a[0] != '"' && a[0] != '\'') || a[n - 1] != a[0]) return false;
    if (std::memchr(a + 1, '\\', static_cast<std::size_t>(n - 2))) return false;
    return legen(PyString_FromStringAndSize(a + 1, n - 2));
}

// INT: cPickle reads the line with strtol in base 0, so only the plain
// decimal form is read here: "00" and "01" are False and True, "-0" (also
// False there) and every other form are left to it.
bool Leser::zahl_zeile() {
    const char* a;
    Py_ssize_t n;
    if (!zeile(a, n)) return false;
    if (n == 2 && a[0] == '0' && (a[1] == '0' || a[1] == '1')) return legen(PyBool_FromLong(a[1] == '1'));
    const bool minus = n > 0 && a[0] == '-';
    const Py_ssize_t ziffern = n - (minus ? 1 : 0);
    const char* z = a + (minus ? 1 : 0);
    if (ziffern < 1 || ziffern > 19 || (z[0] == '0' && (ziffern > 1 || minus))) return false;
    unsigned long long wert = 0;
    for (Py_ssize_t k = 0; k < ziffern; ++k) {
        if (z[k] < '0' || z[k] > '9') return false;
        wert = wert * 10 + static_cast<unsigned long long>(z[k] - '0');
    }
    // Beyond a long, cPickle reads a long: left to it.
    const unsigned long long grenze = static_cast<unsigned long long>(LONG_MAX) + (minus ? 1 : 0);
    if (wert > grenze) return false;
    return legen(PyInt_FromLong(minus ? static_cast<long>(0 - wert) : static_cast<long>(wert)));
}

// FLOAT: the line read as cPickle reads it, by PyOS_string_to_double up to
// the line end, with its OverflowError (left to cPickle) for too large a value.
bool Leser::gleitzahl_zeile() {
    const char* a;
    Py_ssize_t n;
    if (!zeile(a, n)) return false;
    char puffer[64];
    if (n < 1 || n >= static_cast<Py_ssize_t>(sizeof puffer)) return false;
    std::memcpy(puffer, a, static_cast<std::size_t>(n));
    puffer[n] = '\0';
    char* rest = nullptr;
    const double d = PyOS_string_to_double(puffer, &rest, PyExc_OverflowError);
    if (PyErr_Occurred() || rest != puffer + n) return false;
    return legen(PyFloat_FromDouble(d));
}

PyObject* Leser::lesen() {
    while (p_ < ende_) {
        const char op = *p_++;
        long zahl = 0;
        std::size_t m = 0;
        const char* a = nullptr;
        Py_ssize_t n = 0;
        bool gut = false;
        switch (op) {
            case '(':  // MARK
                marken_.push_back(stapel_.size());
                gut = true;
                break;
            case '.':  // STOP
                if (stapel_.size() <= marken_basis()) return nullptr;
                {
                    PyObject* wert = stapel_.back();
                    stapel_.pop_back();
                    return wert;
                }
            case 'N':
                Py_INCREF(Py_None);
                gut = legen(Py_None);
                break;
            case '\x88':  // NEWTRUE
            case '\x89':  // NEWFALSE
                gut = legen(PyBool_FromLong(op == '\x88'));
                break;
            case '\x80':  // PROTO
                gut = bytes(1, a) && static_cast<unsigned char>(a[0]) <= 2;
                break;
            case 'S':
                gut = text_zeile();
                break;
            case 'U':  // SHORT_BINSTRING
                gut = binint(1, zahl) && bytes(zahl, a) && legen(PyString_FromStringAndSize(a, zahl));
                break;
            case 'T':  // BINSTRING
                gut = binint(4, zahl) && bytes(zahl, a) && legen(PyString_FromStringAndSize(a, zahl));
                break;
            case 'V':  // UNICODE, raw-unicode-escape: without a backslash each byte is its code point
                gut = zeile(a, n) && !std::memchr(a, '\\', static_cast<std::size_t>(n)) &&
                      legen(PyUnicode_DecodeLatin1(a, n, nullptr));
                break;
            case 'X':  // BINUNICODE
                gut = binint(4, zahl) && bytes(zahl, a) && legen(PyUnicode_DecodeUTF8(a, zahl, nullptr));
                break;
            case 'I':
                gut = zahl_zeile();
                break;
            case 'K':  // BININT1
                gut = binint(1, zahl) && legen(PyInt_FromLong(zahl));
                break;
            case 'M':  // BININT2
                gut = binint(2, zahl) && legen(PyInt_FromLong(zahl));
                break;
            case 'J':  // BININT
                gut = binint(4, zahl) && legen(PyInt_FromLong(zahl));
                break;
            case 'F':
                gut = gleitzahl_zeile();
                break;
            case 'G':  // BINFLOAT, big-endian
                gut = bytes(8, a);
                if (gut) {
                    const double d = _PyFloat_Unpack8(reinterpret_cast<const unsigned char*>(a), 0);
                    gut = !(d == -1.0 && PyErr_Occurred()) && legen(PyFloat_FromDouble(d));
                }
                break;
            case ')':
                gut = legen(PyTuple_New(0));
                break;
            case ']':
                gut = legen(PyList_New(0));
                break;
            case '}':
                gut = legen(PyDict_New());
                break;
            case 't':
                gut = marke_nehmen(m) && tupel_aus(m);
                break;
            case '\x85':  // TUPLE1 .. TUPLE3
            case '\x86':
            case '\x87': {
                const std::size_t k = static_cast<std::size_t>(op - '\x85') + 1;
                gut = stapel_.size() >= marken_basis() + k && tupel_aus(stapel_.size() - k);
                break;
            }
            case 'l':
                gut = marke_nehmen(m) && liste_aus(m);
                break;
            case 'd':
                gut = marke_nehmen(m);
                if (gut) {
                    PyObject* d = PyDict_New();
                    gut = d != nullptr;
                    if (gut) {
                        // The dict goes below its pairs, which then go into it.
                        stapel_.insert(stapel_.begin() + static_cast<std::ptrdiff_t>(m), d);
                        gut = eintragen(d, m + 1);
                    }
                }
                break;
            case 's':  // SETITEM
                gut = stapel_.size() >= marken_basis() + 3 && PyDict_CheckExact(stapel_[stapel_.size() - 3]) &&
                      eintragen(stapel_[stapel_.size() - 3], stapel_.size() - 2);
                break;
            case 'u':  // SETITEMS
                gut = marke_nehmen(m) && m > marken_basis() && PyDict_CheckExact(stapel_[m - 1]) &&
                      eintragen(stapel_[m - 1], m);
                break;
            case 'a':  // APPEND
                gut = stapel_.size() >= marken_basis() + 2 && anhaengen(stapel_.size() - 1);
                break;
            case 'e':  // APPENDS
                gut = marke_nehmen(m) && anhaengen(m);
                break;
            case 'p':  // PUT
                gut = zeile(a, n) && index_text(a, n, m) && merken(m, true);
                break;
            case 'g':  // GET
                gut = zeile(a, n) && index_text(a, n, m) && holen(m, true);
                break;
            case 'q':  // BINPUT
                gut = binint(1, zahl) && merken(static_cast<std::size_t>(zahl), false);
                break;
            case 'r':  // LONG_BINPUT
                gut = binint(4, zahl) && zahl >= 0 && merken(static_cast<std::size_t>(zahl), false);
                break;
            case 'h':  // BINGET
                gut = binint(1, zahl) && holen(static_cast<std::size_t>(zahl), false);
                break;
            case 'j':  // LONG_BINGET
                gut = binint(4, zahl) && zahl >= 0 && holen(static_cast<std::size_t>(zahl), false);
                break;
            default:
                return nullptr;
        }
        if (!gut) return nullptr;
    }
    return nullptr;
}

// Whether `store[key]` of this store runs shelve's own Shelf.__getitem__: an
// instance of exactly the class shelve.open makes, with no __getitem__ of
// its own, whose class finds the function the shelve module defines, and
// that module still unpickles with cPickle's Unpickler.
bool liest_selbst(const Object& store, const Object& shelve, const Object& cpickle) {
    Object klasse = shelve.get("DbfilenameShelf");
    if (!PyInstance_Check(store.ptr()) || !store.get("__class__").is(klasse)) return false;
    if (store.get("__dict__").contains("__getitem__")) return false;
    return method_of_module(klasse, "__getitem__", shelve) && shelve.get("Unpickler").is(cpickle.get("Unpickler"));
}

}  // namespace

Object plain_pickle_loads(const Object& bytes) {
    if (!bytes.valid() || !PyString_CheckExact(bytes.ptr())) return Object();
    PyObject* wert;
    {
        Leser leser(PyString_AS_STRING(bytes.ptr()), PyString_GET_SIZE(bytes.ptr()));
        wert = leser.lesen();
    }
    if (!wert) {
        // Whatever failed here, cPickle reads the bytes again and reports it.
        PyErr_Clear();
        return Object();
    }
    return Object::steal(wert);
}

// store[key]. For a store that reads with shelve's own Shelf.__getitem__,
// its steps are done here: the cached value if there is one, else the pickle
// store.dict[key] read by the plain-data reader (and cached when the store
// writes back); a pickle of other data takes Python's own path, as does any
// other store.
Object shelf_getitem(const Object& store, const Object& key) {
    // A shelve instance exists only once shelve is imported; its module is
    // taken from sys.modules, as Python code that names it would find it.
    Object shelve_modul = loaded_module("shelve"), cpickle_modul = loaded_module("cPickle");
    if (shelve_modul.valid() && cpickle_modul.valid() && is_exact_str(key) &&
        liest_selbst(store, shelve_modul, cpickle_modul)) {
        Object cache = store.get("cache");
        if (is_exact_dict(cache)) {
            if (cache.contains(key)) return cache[key];
            Object wert = plain_pickle_loads(store.get("dict")[key]);
            if (wert.valid()) {
                if (store.get("writeback").truthy()) cache.setitem(key, wert);
                return wert;
            }
        }
    }
    return store[key];
}


}  // namespace py
