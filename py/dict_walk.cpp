#include "py/dict_walk.h"

#include "py/error.h"

namespace py {

namespace detail {
void raise_dict_changed_size() { raise(PyExc_RuntimeError, "dictionary changed size during iteration"); }
}  // namespace detail

bool text_equals(const Object& key, long hash, const Name& text) {
    PyObject* k = key.ptr();
    // Equal texts hash alike, a str and a unicode text of the same ASCII characters too.
    if (PyString_CheckExact(k) || PyUnicode_CheckExact(k)) {
        PyObject* t = text.ptr();
        long h = reinterpret_cast<PyStringObject*>(t)->ob_shash;
        if (h == -1) h = PyObject_Hash(t);
        if (h != hash) return false;
    }
    return key == Object::borrow(text.ptr());
}

}  // namespace py
