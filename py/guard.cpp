/*
 * Turns a caught Python exception into one line of text. error_text puts the error back into the
 * interpreter, fetches its parts and sends the type's name and the value through as_text, which
 * drops the errors of its own conversions.
 */
#include "py/guard.h"

#include "py/object.h"

namespace py {

namespace {

// str(o), or unicode(o) encoded as UTF-8; empty where both fail.
std::string as_text(PyObject* o) {
    if (!o) return {};
    PyObject* s = PyUnicode_Check(o) ? PyUnicode_AsUTF8String(o) : PyObject_Str(o);
    if (!s) {  // an exception with a unicode message str() cannot encode
        PyErr_Clear();
        s = PyObject_Unicode(o);
    }
    if (s && PyUnicode_Check(s)) {
        PyObject* b = PyUnicode_AsUTF8String(s);
        Py_DECREF(s);
        s = b;
    }
    std::string out;
    if (s && PyString_Check(s)) out.assign(PyString_AS_STRING(s), PyString_GET_SIZE(s));
    Py_XDECREF(s);
    PyErr_Clear();
    return out;
}

}  // namespace

std::string error_text(const Error& e) {
    Error kopie(e);
    kopie.restore();
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    // The three references are owned from here on. The value is fetched as it stands, not
    // normalized, so it may be null; the result is then the name alone, without a colon.
    PyErr_Fetch(&type, &value, &traceback);
    std::string name;
    if (type) {
        PyObject* n = PyObject_GetAttrString(type, "__name__");
        name = n ? as_text(n) : std::string("?");
        Py_XDECREF(n);
        PyErr_Clear();
    }
    std::string message = as_text(value);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    PyErr_Clear();
    return message.empty() ? name : name + ": " + message;
}

}  // namespace py
