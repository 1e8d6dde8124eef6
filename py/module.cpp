#include "py/module.h"

#include <stdexcept>

namespace py {

namespace {

// What a built-in function of ours knows: its name, parameters and body.
struct FunctionSpec {
    std::string name;
    std::vector<Param> params;  // the instance first, as "self"
    detail::Impl impl;
};

const char* const kCapsuleName = "kx7.function";

std::string arguments(std::size_t n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); }

// Binds positional and keyword arguments to the declared parameters the way
// Python 2 binds them for a function with defaults, with Python 2's texts.
std::vector<Object> bind(const FunctionSpec& f, PyObject* args, PyObject* kwargs) {
    const std::size_t n = f.params.size();
    std::size_t defaults = 0;
    for (const Param& p : f.params) defaults += p.has_default ? 1 : 0;
    const std::size_t given_pos = static_cast<std::size_t>(PyTuple_GET_SIZE(args));
    const std::size_t given_kw = kwargs ? static_cast<std::size_t>(PyDict_Size(kwargs)) : 0;

    if (given_pos > n) {
        raise(PyExc_TypeError, f.name + "() takes " + (defaults ? "at most " : "exactly ") + arguments(n) + " (" +
                                   std::to_string(given_pos + given_kw) + " given)");
    }
    std::vector<Object> values(n);
    for (std::size_t i = 0; i < given_pos; ++i) values[i] = Object::borrow(PyTuple_GET_ITEM(args, i));

    if (kwargs) {
        PyObject* key;
        PyObject* value;
        Py_ssize_t pos = 0;
        while (PyDict_Next(kwargs, &pos, &key, &value)) {
            if (!PyString_Check(key)) raise(PyExc_TypeError, f.name + "() keywords must be strings");
            const char* k = PyString_AS_STRING(key);
            std::size_t i = 0;
            while (i < n && f.params[i].name != std::string(k)) ++i;
            if (i == n) raise(PyExc_TypeError, f.name + "() got an unexpected keyword argument '" + k + "'");
            if (values[i].valid())
                raise(PyExc_TypeError, f.name + "() got multiple values for keyword argument '" + k + "'");
            values[i] = Object::borrow(value);
        }
    }

    const std::size_t required = n - defaults;
    for (std::size_t i = 0; i < required; ++i) {
        if (!values[i].valid()) {
            std::size_t given = 0;
            for (const Object& v : values) given += v.valid() ? 1 : 0;
            raise(PyExc_TypeError, f.name + "() takes " + (defaults ? "at least " : "exactly ") +
                                       arguments(required) + " (" + std::to_string(given) + " given)");
        }
    }
    for (std::size_t i = required; i < n; ++i)
        if (!values[i].valid()) values[i] = f.params[i].dflt;
    return values;
}

PyObject* dispatch(PyObject* capsule, PyObject* args, PyObject* kwargs) {
    return guard(
        [&]() -> PyObject* {
            auto* f = static_cast<FunctionSpec*>(PyCapsule_GetPointer(capsule, kCapsuleName));
            if (!f) throw_pending();
            std::vector<Object> values = bind(*f, args, kwargs);
            Object self = values.front();
            values.erase(values.begin());
            return f->impl(self, values).release();
        },
        static_cast<PyObject*>(nullptr));
}

Object make_class(const Module& m, const char* name, const char* doc, std::initializer_list<Object> bases,
                  bool classic) {
    Object ns = dict();
    ns.setitem("__module__", Object(m.name()));
    if (doc) ns.setitem("__doc__", Object(doc));
    Object base_tuple = tuple(bases);
    Object cls;
    if (classic) {
        cls = Object::steal(PyClass_New(base_tuple.ptr(), ns.ptr(), Object(name).ptr()));
    } else {
        if (base_tuple.len() == 0) base_tuple = tuple({builtin("object")});
        cls = builtin("type")(name, base_tuple, ns);
    }
    m.set(name, cls);
    return cls;
}

}  // namespace

namespace detail {

Object make_function(const std::string& module_name, const char* name, std::vector<Param> params, Impl impl,
                     const char* doc) {
    bool seen_default = false;
    for (const Param& p : params) {
        if (seen_default && !p.has_default)
            throw std::logic_error(std::string(name) + ": a parameter without default follows one with a default");
        seen_default = seen_default || p.has_default;
    }
    // Both live as long as the process: the function object may outlive any module reference.
    auto* spec = new FunctionSpec{name, std::move(params), std::move(impl)};
    auto* def = new PyMethodDef{spec->name.c_str(), reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&dispatch)),
                                METH_VARARGS | METH_KEYWORDS, doc};
    Object capsule = Object::steal(PyCapsule_New(spec, kCapsuleName, nullptr));
    Object modname(module_name);
    return Object::steal(PyCFunction_NewEx(def, capsule.ptr(), modname.ptr()));
}

}  // namespace detail

void Class::install_method(const char* name, detail::Impl impl, std::size_t arity, std::initializer_list<Param> params,
                           const char* doc) {
    if (arity != params.size())
        throw std::logic_error(std::string(name) + ": the C++ function takes " + std::to_string(arity) +
                               " parameters, " + std::to_string(params.size()) + " are declared");
    std::vector<Param> all{Param("self")};
    all.insert(all.end(), params.begin(), params.end());
    Object fn = detail::make_function(module_name_, name, std::move(all), std::move(impl), doc);
    // An unbound method: instances of the class (or of a subclass) bind it on lookup,
    // on new-style and classic classes alike.
    Object m = Object::steal(PyMethod_New(fn.ptr(), nullptr, cls_.ptr()));
    cls_.set(name, m);
}

void Class::install_property(const char* name, detail::Impl impl, std::size_t arity, const char* doc) {
    if (arity != 0) throw std::logic_error(std::string(name) + ": a property getter takes the instance only");
    Object fn = detail::make_function(module_name_, name, {Param("self")}, std::move(impl), doc);
    cls_.set(name, builtin("property")(fn, None, None, doc ? Object(doc) : None));
}

Object Module::get(const char* name) const {
    PyObject* d = PyModule_GetDict(m_.ptr());  // borrowed
    if (PyObject* v = PyDict_GetItemString(d, name)) return Object::borrow(v);
    if (PyObject* b = PyDict_GetItemString(d, "__builtins__")) {
        Object builtins = Object::borrow(b);
        if (PyModule_Check(b)) builtins = Object::borrow(PyModule_GetDict(b));
        if (PyObject* v = PyDict_GetItemString(builtins.ptr(), name)) return Object::borrow(v);
    }
    raise(PyExc_NameError, std::string("global name '") + name + "' is not defined");
}

void Module::set(const char* name, const Object& value) const { check(PyModule_AddObject(m_.ptr(), name, Object(value).release())); }

Object Module::import_module(const char* name) const {
    PyObject* globals = PyModule_GetDict(m_.ptr());
    return Object::steal(PyImport_ImportModuleLevel(const_cast<char*>(name), globals, nullptr, nullptr, -1));
}

Object Module::import_from(const char* module, const char* name) const {
    PyObject* globals = PyModule_GetDict(m_.ptr());
    Object fromlist = tuple({Object(name)});
    Object mod = Object::steal(
        PyImport_ImportModuleLevel(const_cast<char*>(module), globals, nullptr, fromlist.ptr(), -1));
    PyObject* v = PyObject_GetAttrString(mod.ptr(), name);
    if (!v) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw_pending();
        PyErr_Clear();
        raise(PyExc_ImportError, std::string("cannot import name ") + name);
    }
    return Object::steal(v);
}

Class Module::new_class(const char* name, const char* doc, std::initializer_list<Object> bases) const {
    return Class(make_class(*this, name, doc, bases, false), this->name());
}

Class Module::new_classic_class(const char* name, const char* doc, std::initializer_list<Object> bases) const {
    return Class(make_class(*this, name, doc, bases, true), this->name());
}

Class Module::extend(const Object& cls) const { return Class(cls, name()); }

std::string Module::name() const {
    const char* n = PyModule_GetName(m_.ptr());
    if (!n) throw_pending();
    return n;
}

Module& module() {
    static Module m;
    return m;
}

namespace detail {

void run_module_init(const char* name, const char* doc, void (*body)(Module&)) {
    static PyMethodDef no_functions[] = {{nullptr, nullptr, 0, nullptr}};
    PyObject* m = Py_InitModule4(name, no_functions, doc, nullptr, PYTHON_API_VERSION);  // borrowed
    if (!m) return;
    std::string full = PyModule_GetName(m);
    guard(
        [&] {
            module() = Module(Object::borrow(m));
            body(module());
            return 0;
        },
        -1);
    if (PyErr_Occurred()) {
        // A failed import leaves no half-made module behind for the next import to find.
        PyObject *t, *v, *tb;
        PyErr_Fetch(&t, &v, &tb);
        PyObject* modules = PyImport_GetModuleDict();
        if (PyDict_GetItemString(modules, full.c_str())) PyDict_DelItemString(modules, full.c_str());
        PyErr_Clear();
        PyErr_Restore(t, v, tb);
    }
}

}  // namespace detail

}  // namespace py
