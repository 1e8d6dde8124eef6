#include "py/own_method.h"

namespace py::detail {

bool finds_own(PyObject* obj, const char* method, const void* target) {
    // class_function answers what Python would bind for obj.<method> when
    // that is a function (of this layer or plain Python), NULL for anything
    // else, an instance attribute of that name included.
    return runs_target(class_function(obj, name(method)), target);
}

bool finds_own(PyObject* obj, PyObject* method, const void* target) {
    return runs_target(class_function(obj, method), target);
}

bool finds_own(PyObject* obj, const Name& method, const void* target) {
    return runs_target(class_function(obj, method.ptr(), method.method_cache()), target);
}

bool finds_own_class_method(PyObject* obj, const char* method, const void* target) {
    PyTypeObject* t = Py_TYPE(obj);
    if (t->tp_getattro != PyObject_GenericGetAttr) return false;
    PyObject* n = name(method);
    PyObject* d = _PyType_Lookup(t, n);
    if (!d || Py_TYPE(d) != &PyClassMethod_Type) return false;
    // Held while the instance dict is probed: a key's __eq__ may delete it from the class.
    Object found = Object::borrow(d);
    PyObject** dict = _PyObject_GetDictPtr(obj);
    if (dict && *dict) {
        Object held = Object::borrow(*dict);
        if (PyDict_GetItem(held.ptr(), n)) return false;
    }
    // Python 2.7 offers no C accessor for a class method's function: its __func__.
    PyObject* f = PyObject_GetAttrString(found.ptr(), "__func__");
    if (!f) {
        PyErr_Clear();
        return false;
    }
    return runs_target(Object::steal(f), target);
}

}  // namespace py::detail
