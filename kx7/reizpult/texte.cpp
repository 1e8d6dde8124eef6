// Texts of either kind: lesson data decoded from JSON arrives as unicode,
// the box's own texts are byte strings. These helpers join and convert them
// without ever handing non-ASCII bytes to the ASCII codec.
#include "kx7/reizpult/reizpult.h"
#include "py/types.h"
#include "py/utf8_text.h"

namespace kx7::reizpult {

bool ist_bytetext(const py::Object& v) { return py::is_exact_str(v); }

bool ist_unicode(const py::Object& v) { return py::is_unicode(v); }

py::Object textform(const py::Object& v) { return ist_unicode(v) ? v : v.str(); }

py::Object verbinden(const py::Object& a, const py::Object& b) {
    if (ist_unicode(a) || ist_unicode(b)) {
        py::Object links = py::utf8_as_unicode(a);  // the left text first
        return links + py::utf8_as_unicode(b);
    }
    return a + b;
}

py::Object ohne(py::Object text, std::initializer_list<const char*> alt) {
    for (const char* zeichen : alt) text = text.call("replace", zeichen, "");
    return text;
}

bool ist_zustand(const py::Object& wert, const char* zustand) { return textform(wert) == zustand; }

}  // namespace kx7::reizpult
