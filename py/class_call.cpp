// PositionalCall (py/class_call.h).
#include "py/class_call.h"

#include <cstring>

#include "py/error.h"

namespace py {

namespace {

// The parameter names of an __init__: a plain function's from its code, a
// function of this layer's (of any module of kx7) from __parameters__; an
// empty handle for anything else.
Object parameter_names(PyObject* init) {
    if (PyFunction_Check(init)) {
        PyCodeObject* code = reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(init));
        PyObject* namen = PyTuple_GetSlice(code->co_varnames, 0, code->co_argcount);
        if (namen) return Object::steal(namen);
        PyErr_Clear();
        return Object();
    }
    if (std::strcmp(Py_TYPE(init)->tp_name, "kx7.function") == 0) {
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
    PyObject* init = _PyType_Lookup(t, detail::name("__init__"));
    if (!neu || neu != _PyType_Lookup(&PyBaseObject_Type, detail::name("__new__")) || !init) return;
    Object namen = parameter_names(init);
    if (!namen.valid() || PyTuple_GET_SIZE(namen.ptr()) < static_cast<Py_ssize_t>(names.size()) + 1) return;
    Py_ssize_t i = 1;  // after the instance
    for (const char* name : names) {
        PyObject* n = PyTuple_GET_ITEM(namen.ptr(), i++);
        if (!PyString_CheckExact(n) || std::strcmp(PyString_AS_STRING(n), name) != 0) return;
    }
    if (!PyType_HasFeature(t, Py_TPFLAGS_VALID_VERSION_TAG)) return;
    cls_ = cls;
    version_ = t->tp_version_tag;
    init_ = Object::borrow(init);
    if (PyFunction_Check(init)) code_ = Object::borrow(PyFunction_GET_CODE(init));
}

}  // namespace py
