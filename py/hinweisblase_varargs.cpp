/*
 * Builds Python methods whose surplus positional arguments arrive as a tuple, which a plain C++
 * callable then receives. varargs_method stores the name, parameters and body in a heap record,
 * gives that record to a capsule and makes the capsule the self of a C function. Each call enters
 * varargs_dispatch, which gets the record back from the capsule, binds the arguments and runs the
 * body.
 */
#include "py/hinweisblase_varargs.h"

#include <memory>
#include <string>

namespace py {

namespace {

// Must stay at one address while the function exists: def points into name, and the function
// object keeps a pointer to def.
struct VarargsFunction {
    std::string name;
    std::vector<Param> params;  // after the instance
    VarargsBody body;
    PyMethodDef def;
};

const char* const kCapsuleName = "kx7.varargs_method";

void free_function_data(PyObject* capsule) {
    delete static_cast<VarargsFunction*>(PyCapsule_GetPointer(capsule, kCapsuleName));
}

PyObject* varargs_dispatch(PyObject* capsule, PyObject* args, PyObject* kwargs) {
    return guard(
        [&]() -> PyObject* {
            auto* f = static_cast<VarargsFunction*>(PyCapsule_GetPointer(capsule, kCapsuleName));
            if (!f) throw_pending();
            const Py_ssize_t given = PyTuple_GET_SIZE(args);
            if (given == 0)
                raise(PyExc_TypeError, f->name + "() takes at least 1 argument (0 given)");
            Object self = Object::borrow(PyTuple_GET_ITEM(args, 0));
            const std::size_t n = f->params.size();
            std::vector<Object> named(n);
            Py_ssize_t pos = 1;
            // With two parameters and the call (self, 1, 2, 3), given is 4, the loop stops at pos
            // 3, and the slice from 3 to 4 leaves (3,) as the rest. With fewer arguments the rest
            // is an empty tuple.
            for (std::size_t i = 0; i < n && pos < given; ++i, ++pos) named[i] = Object::borrow(PyTuple_GET_ITEM(args, pos));
            Object rest = Object::steal(PyTuple_GetSlice(args, pos, given));
            if (kwargs) {
                PyObject* key;
                PyObject* value;
                Py_ssize_t k = 0;
                while (PyDict_Next(kwargs, &k, &key, &value)) {
                    if (!PyString_Check(key)) raise(PyExc_TypeError, f->name + "() keywords must be strings");
                    const std::string word = PyString_AS_STRING(key);
                    std::size_t i = 0;
                    while (i < n && word != f->params[i].name) ++i;
                    if (i == n || word == "self") {
                        if (word == "self")
                            raise(PyExc_TypeError, f->name + "() got multiple values for keyword argument 'self'");
                        raise(PyExc_TypeError, f->name + "() got an unexpected keyword argument '" + word + "'");
                    }
                    // Keys of a dict are unique, so a filled slot here was filled by position.
                    if (named[i].valid())
                        raise(PyExc_TypeError, f->name + "() got multiple values for keyword argument '" + word + "'");
                    named[i] = Object::borrow(value);
                }
            }
            for (std::size_t i = 0; i < n; ++i) {
                // An empty handle means not given; an explicit None fills the slot and keeps the
                // default out.
                if (named[i].valid()) continue;
                if (!f->params[i].has_default)
                    raise(PyExc_TypeError, f->name + "() takes at least " + std::to_string(n + 1) + " arguments (" +
                                               std::to_string(given) + " given)");
                named[i] = f->params[i].dflt;
            }
            // Calls through here count against Python's recursion limit, as Python calls do.
            if (Py_EnterRecursiveCall(const_cast<char*>(" in a varargs method"))) throw_pending();
            // Set up only after the recursion count was raised, so a refused entry is not counted
            // down; the destructor also runs when the body throws.
            struct Leave {
                ~Leave() { Py_LeaveRecursiveCall(); }
            } leave;
            return f->body(self, named, rest).release();
        },
        static_cast<PyObject*>(nullptr));
}

}  // namespace

Object varargs_method(const Object& cls, const char* name, std::vector<Param> params, VarargsBody body) {
    auto fn_data = std::make_unique<VarargsFunction>();
    fn_data->name = name;
    fn_data->params = std::move(params);
    fn_data->body = std::move(body);
    fn_data->def = PyMethodDef{fn_data->name.c_str(),
                            reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&varargs_dispatch)),
                            METH_VARARGS | METH_KEYWORDS, nullptr};
    Object capsule = Object::steal(PyCapsule_New(fn_data.get(), kCapsuleName, &free_function_data));
    VarargsFunction* s = fn_data.release();  // the capsule owns it now
    // The function holds a reference to the capsule, so the record lives as long as the function
    // does.
    Object fn = Object::steal(PyCFunction_NewEx(&s->def, capsule.ptr(), nullptr));
    // The null self leaves the method unbound; binding on lookup puts the instance first in args,
    // where varargs_dispatch expects it.
    return Object::steal(PyMethod_New(fn.ptr(), nullptr, cls.ptr()));
}

}  // namespace py
