/*
 * Calls a method with keyword arguments alone, without building an argument tuple or dict where it
 * can. A bound method written in Python has its code object run directly by the interpreter; any
 * other callable takes the general route through CallArgs.
 */
#include "py/karteikarten_schluesselwort.h"

#include <string>
#include <vector>

#include "py/error.h"

namespace py {

namespace {

constexpr std::size_t kWenige = 8;  // keywords passed without a heap array

}  // namespace

Object call_method_kw(const Object& obj, const char* method, std::initializer_list<Kw> keywords) {
    // This handle must outlive the call, since func and self below are borrowed from the method
    // object.
    Object bound = obj.get(method);
    PyObject* b = bound.ptr();
    if (!(PyMethod_Check(b) && PyMethod_GET_SELF(b) && PyFunction_Check(PyMethod_GET_FUNCTION(b)))) {
        CallArgs args;
        for (const Kw& k : keywords) args.add(k);
        return bound.call_with(args);
    }
    PyObject* func = PyMethod_GET_FUNCTION(b);
    PyObject* self = PyMethod_GET_SELF(b);
    PyObject* stapel[2 * kWenige];
    std::vector<PyObject*> gross;
    PyObject** kws = stapel;
    // Eight keywords fill the 16 stack slots; nine need 18 and go to the vector.
    if (keywords.size() > kWenige) {
        gross.resize(2 * keywords.size());
        kws = gross.data();
    }
    std::size_t i = 0;
    for (const Kw& k : keywords) {
        if (!k.value.valid())
            raise(PyExc_SystemError, std::string("pass a keyword argument '") + k.name + "': empty handle");
        // Names and values alternate, as PyEval_EvalCodeEx reads them: the second keyword takes
        // slots 2 and 3.
        kws[2 * i] = detail::name(k.name);
        kws[2 * i + 1] = k.value.ptr();
        ++i;
    }
    PyObject* argdefs = PyFunction_GET_DEFAULTS(func);
    PyObject** defaults = argdefs ? &PyTuple_GET_ITEM(argdefs, 0) : nullptr;
    int anzahl_defaults = argdefs ? static_cast<int>(PyTuple_GET_SIZE(argdefs)) : 0;
    PyObject* args[1] = {self};
    // The interpreter binds self and the keywords to the code's parameters,
    // fills the defaults and checks the recursion limit, as for a call from Python.
    return Object::steal(PyEval_EvalCodeEx(reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(func)),
                                           PyFunction_GET_GLOBALS(func), nullptr, args, 1, kws,
                                           static_cast<int>(keywords.size()), defaults, anzahl_defaults,
                                           PyFunction_GET_CLOSURE(func)));
}

}  // namespace py
