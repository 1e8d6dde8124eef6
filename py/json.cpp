#include "py/json.h"

#include <cstring>
#include <vector>

#include "py/module.h"
#include "py/types.h"

namespace py {

namespace {

// Deeper nesting is left to json, which has its own recursion guard.
constexpr int kHoechsteTiefe = 200;

// The levels of Python's recursion count that a call of json.loads from here
// takes before its scanner reads the first bracket (the call itself, loads,
// decode, raw_decode, the scanner's call), with room to spare: nesting that
// would reach the recursion limit inside json is left to json, whose
// RuntimeError it then is.
constexpr int kJsonsEigeneTiefe = 50;

// How deep this reader may nest at the current recursion depth.
int erlaubte_tiefe() {
    const int frei = Py_GetRecursionLimit() - PyThreadState_GET()->recursion_depth - kJsonsEigeneTiefe;
    return frei < kHoechsteTiefe ? frei : kHoechsteTiefe;
}

// The longest number text read here; a longer one is left to json.
constexpr std::size_t kLaengsteZahl = 64;

bool leerzeichen(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool ziffer(char c) { return c >= '0' && c <= '9'; }

// Every PyObject* a reader function returns is a new reference or null (the
// reader gives up); the memo of object keys is the reader's.
class JsonLeser {
public:
    JsonLeser(const char* anfang, Py_ssize_t laenge)
        : p_(anfang), ende_(anfang + laenge), hoechste_tiefe_(erlaubte_tiefe()) {}
    ~JsonLeser() { Py_XDECREF(memo_); }
    JsonLeser(const JsonLeser&) = delete;
    JsonLeser& operator=(const JsonLeser&) = delete;

    // The whole text: one value between blanks.
    PyObject* dokument() {
        memo_ = PyDict_New();
        if (!memo_) return nullptr;
        ueberspringen();
        PyObject* w = wert();
        if (!w) return nullptr;
        ueberspringen();
        if (p_ != ende_) {
            Py_DECREF(w);
            return nullptr;
        }
        return w;
    }

private:
    void ueberspringen() {
        while (p_ < ende_ && leerzeichen(*p_)) ++p_;
    }
    bool wort(const char* w, std::size_t n) {
        if (static_cast<std::size_t>(ende_ - p_) < n || std::memcmp(p_, w, n) != 0) return false;
        p_ += n;
        return true;
    }
    PyObject* wert() {
        if (p_ >= ende_) return nullptr;
        switch (*p_) {
            case '"':
                ++p_;
                return text();
            case '[':
                ++p_;
                return liste();
            case '{':
                ++p_;
                return objekt();
            case 'n':
                if (!wort("null", 4)) return nullptr;
                Py_INCREF(Py_None);
                return Py_None;
            case 't':
                return wort("true", 4) ? PyBool_FromLong(1) : nullptr;
            case 'f':
                return wort("false", 5) ? PyBool_FromLong(0) : nullptr;
            default:
                return zahl();
        }
    }
    bool hex4(unsigned& c) {
        if (ende_ - p_ < 4) return false;
        c = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = *p_++;
            c <<= 4;
            if (ziffer(h))
                c |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                c |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                c |= static_cast<unsigned>(h - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    // A string after its opening quote, as json's strict decoder reads it.
    PyObject* text() {
        puffer_.clear();
        for (;;) {
            const char* anfang = p_;
            bool ascii = true;
            while (p_ < ende_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\') break;
                if (c < 0x20) return nullptr;  // a control character: json's error
                if (c >= 0x80) ascii = false;
                ++p_;
            }
            if (p_ >= ende_) return nullptr;
            if (p_ > anfang) {
                if (ascii) {
                    for (const char* q = anfang; q < p_; ++q) puffer_.push_back(static_cast<Py_UNICODE>(*q));
                } else {
                    // Undecodable bytes are json's UnicodeDecodeError.
                    PyObject* u = PyUnicode_DecodeUTF8(anfang, p_ - anfang, nullptr);
                    if (!u) return nullptr;
                    const Py_UNICODE* z = PyUnicode_AS_UNICODE(u);
                    puffer_.insert(puffer_.end(), z, z + PyUnicode_GET_SIZE(u));
                    Py_DECREF(u);
                }
            }
            if (*p_++ == '"') return PyUnicode_FromUnicode(puffer_.data(), static_cast<Py_ssize_t>(puffer_.size()));
            if (p_ >= ende_) return nullptr;
            unsigned c = 0;
            switch (*p_++) {
                case '"': c = '"'; break;
                case '\\': c = '\\'; break;
                case '/': c = '/'; break;
                case 'b': c = '\b'; break;
                case 'f': c = '\f'; break;
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 't': c = '\t'; break;
                case 'u':
                    if (!hex4(c)) return nullptr;
                    if ((c & 0xfc00) == 0xdc00) return nullptr;  // a lone low surrogate
                    if ((c & 0xfc00) == 0xd800) {
                        // A high surrogate joins the low one of the next escape (a wide build's
                        // code point); without one it is json's error.
                        unsigned c2 = 0;
                        if (ende_ - p_ < 6 || p_[0] != '\\' || p_[1] != 'u') return nullptr;
                        p_ += 2;
                        if (!hex4(c2) || (c2 & 0xfc00) != 0xdc00) return nullptr;
#ifdef Py_UNICODE_WIDE
                        c = 0x10000 + (((c - 0xd800) << 10) | (c2 - 0xdc00));
#else
                        puffer_.push_back(static_cast<Py_UNICODE>(c));
                        c = c2;
#endif
                    }
                    break;
                default:
                    return nullptr;
            }
            puffer_.push_back(static_cast<Py_UNICODE>(c));
        }
    }
    // A number in JSON's form: int() of its text, or float() with a
    // fraction or an exponent. Forms json reads by other rules (a leading
    // "-I", a dangling "e") make the reader give up.
    PyObject* zahl() {
        const char* anfang = p_;
        if (*p_ == '-') ++p_;
        if (p_ >= ende_) return nullptr;
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ < ende_ && ziffer(*p_)) ++p_;
        } else {
            return nullptr;
        }
        bool gleitzahl = false;
        if (ende_ - p_ >= 2 && *p_ == '.' && ziffer(p_[1])) {
            gleitzahl = true;
            p_ += 2;
            while (p_ < ende_ && ziffer(*p_)) ++p_;
        }
        if (ende_ - p_ >= 2 && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (ende_ - p_ >= 2 && (*p_ == '-' || *p_ == '+')) ++p_;
            const char* ziffern = p_;
            while (p_ < ende_ && ziffer(*p_)) ++p_;
            if (p_ == ziffern) return nullptr;
            gleitzahl = true;
        }
        const auto n = static_cast<std::size_t>(p_ - anfang);
        if (n > kLaengsteZahl) return nullptr;
        char puffer[kLaengsteZahl + 1];
        std::memcpy(puffer, anfang, n);
        puffer[n] = '\0';
        if (!gleitzahl) return PyInt_FromString(puffer, nullptr, 10);
        const double d = PyOS_string_to_double(puffer, nullptr, nullptr);
        if (d == -1.0 && PyErr_Occurred()) return nullptr;
        return PyFloat_FromDouble(d);
    }
    struct Tiefe {
        int& t;
        explicit Tiefe(int& tiefe) : t(++tiefe) {}
        ~Tiefe() { --t; }
    };
    PyObject* liste() {
        Tiefe tiefe(tiefe_);
        if (tiefe_ > hoechste_tiefe_) return nullptr;
        PyObject* l = PyList_New(0);
        if (!l) return nullptr;
        ueberspringen();
        if (p_ < ende_ && *p_ == ']') {
            ++p_;
            return l;
        }
        for (;;) {
            PyObject* w = wert();
            if (!w || PyList_Append(l, w) < 0) {
                Py_XDECREF(w);
                Py_DECREF(l);
                return nullptr;
            }
            Py_DECREF(w);
            ueberspringen();
            if (p_ < ende_ && *p_ == ']') {
                ++p_;
                return l;
            }
            if (p_ >= ende_ || *p_ != ',') {
                Py_DECREF(l);
                return nullptr;
            }
            ++p_;
            ueberspringen();
        }
    }
    PyObject* objekt() {
        Tiefe tiefe(tiefe_);
        if (tiefe_ > hoechste_tiefe_) return nullptr;
        PyObject* d = PyDict_New();
        if (!d) return nullptr;
        ueberspringen();
        if (p_ < ende_ && *p_ == '}') {
            ++p_;
            return d;
        }
        for (;;) {
            if (!eintrag(d)) {
                Py_DECREF(d);
                return nullptr;
            }
            ueberspringen();
            if (p_ < ende_ && *p_ == '}') {
                ++p_;
                return d;
            }
            if (p_ >= ende_ || *p_ != ',') {
                Py_DECREF(d);
                return nullptr;
            }
            ++p_;
            ueberspringen();
        }
    }
    // One "key": value pair into d; equal keys of the whole text share one object.
    bool eintrag(PyObject* d) {
        if (p_ >= ende_ || *p_ != '"') return false;
        ++p_;
        PyObject* key = text();
        if (!key) return false;
        if (PyObject* gemerkt = PyDict_GetItem(memo_, key)) {
            Py_INCREF(gemerkt);
            Py_DECREF(key);
            key = gemerkt;
        } else if (PyDict_SetItem(memo_, key, key) < 0) {
            Py_DECREF(key);
            return false;
        }
        ueberspringen();
        if (p_ >= ende_ || *p_ != ':') {
            Py_DECREF(key);
            return false;
        }
        ++p_;
        ueberspringen();
        PyObject* w = wert();
        const bool gut = w && PyDict_SetItem(d, key, w) == 0;
        Py_XDECREF(w);
        Py_DECREF(key);
        return gut;
    }

    const char* p_;
    const char* ende_;
    PyObject* memo_ = nullptr;
    std::vector<Py_UNICODE> puffer_;
    const int hoechste_tiefe_;
    int tiefe_ = 0;
};

}  // namespace

Object plain_json_loads(const Object& text) {
    if (!text.valid() || !PyString_CheckExact(text.ptr())) return Object();
    PyObject* wert;
    {
        JsonLeser leser(PyString_AS_STRING(text.ptr()), PyString_GET_SIZE(text.ptr()));
        wert = leser.dokument();
    }
    if (!wert) {
        // Whatever failed here, json reads the text again and reports it.
        PyErr_Clear();
        return Object();
    }
    return Object::steal(wert);
}

bool json_loads_is_default(const Object& json) {
    Object paket = loaded_module("json"), decoder = loaded_module("json.decoder"), scanner = loaded_module("_json");
    if (!paket.valid() || !decoder.valid() || !scanner.valid() || !json.is(paket)) return false;
    Object loads = json.get("loads");
    if (!PyFunction_Check(loads.ptr()) || !loads.get("func_globals").is(json.get("__dict__"))) return false;
    // loads(s) without options is _default_decoder.decode(s), which scans with
    // the scanner its decoder made: all of them as the json package made them.
    Object klasse = decoder.get("JSONDecoder");
    Object standard = json.get("_default_decoder");
    if (!standard.type().is(klasse) || !method_of_module(klasse, "decode", decoder) ||
        !method_of_module(klasse, "raw_decode", decoder))
        return false;
    Object eigene = standard.get("__dict__");
    if (eigene.contains("decode") || eigene.contains("raw_decode")) return false;
    Object scan = standard.get("scan_once");
    if (!scan.type().is(scanner.get("make_scanner"))) return false;
    return scan.get("strict").is(True) && scan.get("object_hook").is_none() &&
           scan.get("object_pairs_hook").is_none() && scan.get("parse_float").is(builtin("float")) &&
           scan.get("parse_int").is(builtin("int")) && scan.get("encoding") == Object("utf-8");
}

}  // namespace py
