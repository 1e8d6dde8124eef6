#include "py/module.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace py {

namespace detail {

// A class while its namespace is filled; `cls` is set once it is made.
struct ClassDraft {
    std::string name;
    std::string module_name;
    Object module;  // where the class is bound
    Object bases;
    Object ns;
    bool classic = false;
    Object cls;
};

}  // namespace detail

namespace {

using detail::ClassDraft;

// What the module body is defining now.
struct InitState {
    std::vector<std::weak_ptr<ClassDraft>> drafts;
    std::optional<Error> failure;  // a class that could not be made while its last handle went away
};
// The module body running now has its own; outside any, one that is never
// destroyed (it may hold Python objects).
InitState*& current_init_state() {
    static InitState* s = new InitState();
    return s;
}
InitState& init_state() { return *current_init_state(); }

Object module_dict(const Object& m) { return Object::borrow(PyModule_GetDict(m.ptr())); }

// Calls the metaclass as Python 2's class statement does: `__metaclass__` of
// the namespace, else the class of the first base, else a classic class.
void make_class(ClassDraft& d) {
    if (d.cls.valid()) return;
    Object metaclass;
    if (PyObject* meta = PyDict_GetItem(d.ns.ptr(), detail::name("__metaclass__"))) {
        metaclass = Object::borrow(meta);
    } else if (PyTuple_GET_SIZE(d.bases.ptr()) > 0) {
        Object first = Object::borrow(PyTuple_GET_ITEM(d.bases.ptr(), 0));
        metaclass = first.get("__class__", first.type());
    } else {
        metaclass = Object::borrow(reinterpret_cast<PyObject*>(&PyClass_Type));
    }
    Object cls = metaclass(Object(d.name), d.bases, d.ns);
    check(PyDict_SetItem(PyModule_GetDict(d.module.ptr()), detail::name(d.name.c_str()), cls.ptr()));
    d.cls = cls;
    d.ns = Object();
}

void finish_drafts() {
    InitState& s = init_state();
    for (const auto& weak : s.drafts)
        if (auto d = weak.lock()) make_class(*d);
    s.drafts.clear();
}

std::shared_ptr<ClassDraft> start_class(const Module& m, const char* name, const char* doc,
                                        std::initializer_list<Object> bases, bool classic) {
    auto d = std::make_shared<ClassDraft>();
    d->name = name;
    d->module_name = m.name();
    d->module = m.object();
    d->classic = classic;
    d->bases = tuple(bases);
    if (!classic && PyTuple_GET_SIZE(d->bases.ptr()) == 0) d->bases = tuple({builtin("object")});
    d->ns = dict();
    d->ns.setitem("__module__", Object(d->module_name));
    if (doc) d->ns.setitem("__doc__", Object(doc));
    init_state().drafts.push_back(d);
    return d;
}

}  // namespace

// ---- classes --------------------------------------------------------------------

Class::Class(Object cls, std::string module_name) : d_(std::make_shared<ClassDraft>()) {
    d_->module_name = std::move(module_name);
    d_->name = cls.get("__name__").as_string();
    d_->cls = std::move(cls);
}

Class::~Class() {
    // The last handle of a class being defined: the class is made now. A
    // failure is kept for the module body to report; during unwinding the
    // class is given up with the import.
    if (!d_ || d_.use_count() != 1 || d_->cls.valid() || std::uncaught_exceptions() > 0) return;
    try {
        make_class(*d_);
    } catch (Error& e) {
        if (!init_state().failure) init_state().failure.emplace(std::move(e));
    } catch (std::exception& e) {
        PyErr_SetString(PyExc_SystemError, e.what());
        if (!init_state().failure) init_state().failure.emplace();
    }
}

void Class::put(const char* name, const Object& value) {
    if (d_->cls.valid())
        d_->cls.set(name, value);
    else
        d_->ns.setitem(name, value);
}

Class& Class::attr(const char* name, const Object& value) {
    put(name, value);
    return *this;
}

const Object& Class::object() const {
    make_class(*d_);
    return d_->cls;
}

void Class::install_method(const char* name, std::unique_ptr<detail::Body> body, std::size_t arity,
                           std::initializer_list<Param> params, const char* doc, Kind kind) {
    if (kind == Kind::Property && arity != 1)
        throw std::logic_error(std::string(name) + ": a property getter takes the instance only");
    const bool varargs = kind == Kind::VarargsMethod;
    const std::size_t first = kind == Kind::Static ? 0 : 1;  // the instance or the class
    const std::size_t declared = params.size() + first + (varargs ? 1 : 0);
    if (arity != declared)
        throw std::logic_error(std::string(name) + ": the C++ function takes " + std::to_string(arity - first) +
                               " parameters, " + std::to_string(declared - first) + " are declared");
    std::vector<Param> all;
    if (kind == Kind::ClassMethod)
        all.emplace_back("cls");
    else if (first)
        all.emplace_back("self");
    all.insert(all.end(), params.begin(), params.end());
    Object fn = detail::new_function(d_->module_name, d_->name + "." + name, name, std::move(all), std::move(body),
                                     doc, varargs);
    switch (kind) {
        case Kind::Method:
        case Kind::VarargsMethod:
            put(name, fn);
            break;
        case Kind::Static: put(name, builtin("staticmethod")(fn)); break;
        case Kind::ClassMethod: put(name, builtin("classmethod")(fn)); break;
        case Kind::Property: put(name, builtin("property")(fn, None, None, doc ? Object(doc) : None)); break;
    }
}

// ---- modules --------------------------------------------------------------------

Object Module::get(const Name& name) const {
    if (m_.valid())
        if (PyObject* v = detail::str_keyed_value(PyModule_GetDict(m_.ptr()), name.ptr())) return Object::borrow(v);
    return get(name.text());
}

Object Module::get(const char* name) const {
    if (!m_.valid()) raise_empty_handle("module global", name);
    PyObject* key = detail::name(name);
    if (PyObject* v = PyDict_GetItem(PyModule_GetDict(m_.ptr()), key)) return Object::borrow(v);
    // A class of this module still being defined is made when it is asked for.
    for (const auto& weak : init_state().drafts) {
        auto d = weak.lock();
        if (d && !d->cls.valid() && d->name == name && d->module.is(m_)) {
            make_class(*d);
            return d->cls;
        }
    }
    if (init_state().failure) {
        Error e = *init_state().failure;
        init_state().failure.reset();
        throw e;
    }
    PyObject* builtins = PyThreadState_GET()->interp->builtins;
    if (PyObject* v = builtins ? PyDict_GetItem(builtins, key) : nullptr) return Object::borrow(v);
    raise(PyExc_NameError, std::string("global name '") + name + "' is not defined");
}

void Module::set(const char* name, const Object& value) const {
    if (!m_.valid()) raise_empty_handle("set module global", name);
    if (!value.valid()) raise_empty_value("set module global", name);
    check(PyDict_SetItem(PyModule_GetDict(m_.ptr()), detail::name(name), value.ptr()));
}

Object Module::import_module(const char* name) const {
    Object import = builtin("__import__");
    return import(name, module_dict(m_), None, None, -1);
}

Object Module::import_from(const char* module, const char* name) const {
    Object import = builtin("__import__");
    Object mod = import(module, module_dict(m_), None, tuple({Object(name)}), -1);
    PyObject* v = PyObject_GetAttr(mod.ptr(), detail::name(name));
    if (!v) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw_pending();
        PyErr_Clear();
        raise(PyExc_ImportError, std::string("cannot import name ") + name);
    }
    return Object::steal(v);
}

Class Module::new_class(const char* name, const char* doc, std::initializer_list<Object> bases) const {
    return Class(start_class(*this, name, doc, bases, false));
}

Class Module::new_classic_class(const char* name, const char* doc, std::initializer_list<Object> bases) const {
    return Class(start_class(*this, name, doc, bases, true));
}

Class Module::extend(const Object& cls) const { return Class(cls, name()); }

std::string Module::name() const {
    if (!m_.valid()) raise_empty_handle("module name");
    const char* n = PyModule_GetName(m_.ptr());
    if (!n) throw_pending();
    return n;
}

namespace detail {
Module& module_now(ModuleSlot& s) {
    if (s.full_name) {
        PyObject* modules = PyImport_GetModuleDict();
        PyObject* m = !modules                    ? nullptr
                      : PyDict_CheckExact(modules) ? detail::str_keyed_value(modules, s.full_name)
                                                   : PyDict_GetItem(modules, s.full_name);
        if (m && m != s.current.m_.ptr() && PyModule_Check(m)) s.current.m_ = Object::borrow(m);
    }
    return s.current;
}

std::string module_name_of(ModuleSlot& slot) {
    Module& m = module_now(slot);
    return m.object().valid() ? m.name() : std::string();
}
}  // namespace detail

Object loaded_module(const char* name) {
    PyObject* m = PyDict_GetItemString(PyImport_GetModuleDict(), name);
    return m ? Object::borrow(m) : Object();
}

bool method_of_module(const Object& cls, const char* name, const Object& module) {
    Object methode = cls.get(name);
    return PyMethod_Check(methode.ptr()) && methode.get("im_func").get("func_globals").is(module.get("__dict__"));
}

namespace detail {

void run_module_init(const char* name, const char* doc, void (*body)(Module&), ModuleSlot& slot) {
    static PyMethodDef no_functions[] = {{nullptr, nullptr, 0, nullptr}};
    watch_interpreter();
    Name::intern_all();  // the hot call sites' names, interned before any of them runs
    PyObject* m = Py_InitModule4(name, no_functions, doc, nullptr, PYTHON_API_VERSION);  // borrowed
    if (!m) return;
    std::string full = PyModule_GetName(m);
    // A module whose body imports another module of kx7 keeps its own
    // classes in the making apart from those of the other.
    InitState own;
    InitState* outer = std::exchange(current_init_state(), &own);
    guard(
        [&] {
            slot.full_name = detail::name(PyModule_GetName(m));
            slot.current.m_ = Object::borrow(m);
            body(slot.current);
            finish_drafts();
            if (init_state().failure) {
                Error e = *init_state().failure;
                init_state().failure.reset();
                throw e;
            }
            return 0;
        },
        -1);
    current_init_state() = outer;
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
