// PositionalCall (py/class_call.h).
#include "py/class_call.h"

#include <cstring>

#include "py/error.h"
#include "py/function.h"

namespace py {

namespace {

// The parameter names of an __init__: a plain function's from its code, a
// function of this layer's (one type serves every module of kx7) from
// __parameters__; an empty handle for anything else.
Object parameter_names(PyObject* init) {
    if (PyFunction_Check(init)) {
        PyCodeObject* code = reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(init));
        PyObject* namen = PyTuple_GetSlice(code->co_varnames, 0, code->co_argcount);
        if (namen) return Object::steal(namen);
        PyErr_Clear();
        return Object();
    }
    if (detail::is_function(init)) {
        PyObject* namen = PyObject_GetAttrString(init, "__parameters__");
        if (namen && PyTuple_CheckExact(namen)) return Object::steal(namen);
        Py_XDECREF(namen);
        PyErr_Clear();
    }
    return Object();
}

}  // namespace

void PositionalCall::take(const Object& cls, std::initializer_list<const char*> names) {
    cls_ = init_ = code_ = Object();
    if (!cls.valid() || !PyType_CheckExact(cls.ptr())) return;  // a metaclass may call otherwise
    PyTypeObject* t = reinterpret_cast<PyTypeObject*>(cls.ptr());
    // The lookups give the class a valid version, the one remembered.
    PyObject* neu = _PyType_Lookup(t, detail::name("__new__"));
    if (!neu || neu != _PyType_Lookup(&PyBaseObject_Type, detail::name("__new__"))) return;
    PyObject* found = _PyType_Lookup(t, detail::name("__init__"));
    if (!found) return;
    // Held from here: reading __parameters__ may run Python code (a key of the
    // function's own __dict__) that takes __init__ off the class.
    Object init = Object::borrow(found);
    Object namen = parameter_names(init.ptr());
    if (!namen.valid() || PyTuple_GET_SIZE(namen.ptr()) < static_cast<Py_ssize_t>(names.size()) + 1) return;
    Py_ssize_t i = 1;  // after the instance
    for (const char* name : names) {
        PyObject* n = PyTuple_GET_ITEM(namen.ptr(), i++);
        if (!PyString_CheckExact(n) || std::strcmp(PyString_AS_STRING(n), name) != 0) return;
    }
    if (!PyType_HasFeature(t, Py_TPFLAGS_VALID_VERSION_TAG)) return;
    cls_ = cls;
    version_ = t->tp_version_tag;
    init_ = init;
    if (PyFunction_Check(init.ptr())) code_ = Object::borrow(PyFunction_GET_CODE(init.ptr()));
}

}  // namespace py
