#include "py/function.h"

#include <frameobject.h>
#include <structmember.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#define KX7_COLD __attribute__((noinline, cold))

namespace py {

namespace {

struct FunctionInfo {
    std::string label;              // "Class.method", for messages
    std::string name;               // the name in Python's TypeError texts
    std::vector<PyObject*> params;  // interned parameter names (immortal)
    std::unique_ptr<detail::Body> body;
    const void* target = nullptr;   // body->target(), kept: is_own asks for it at every call
    bool init = false;              // an __init__: it fills a new instance's __dict__
    bool varargs = false;           // the body gets the further positional arguments as a tuple
    Py_ssize_t dict_size = 0;       // the attributes the last fresh instance's __init__ left
};

struct FunctionObject {
    PyObject_HEAD
    FunctionInfo* info;
    PyObject* name;      // __name__
    PyObject* doc;       // __doc__
    PyObject* module;    // __module__
    PyObject* defaults;  // tuple of the defaults of the last parameters
    PyObject* dict;      // __dict__, made on first use
    PyObject* weakrefs;
};

PyTypeObject function_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

// The C++ exception being handled, as the pending Python exception; NULL.
KX7_COLD PyObject* translate_exception() noexcept {
    restore_current_exception();
    return nullptr;
}

// The running function of this layer, for messages; restored on every exit.
const FunctionInfo* g_running = nullptr;

class Running {
public:
    explicit Running(const FunctionInfo* f) : previous_(g_running) { g_running = f; }
    ~Running() { g_running = previous_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    const FunctionInfo* previous_;
};

FunctionObject* as_function(PyObject* p) { return reinterpret_cast<FunctionObject*>(p); }

std::string arguments(std::size_t n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); }

// A keyword's name as a text, for messages (a NUL byte shown as \x00).
std::string keyword_text(PyObject* key) {
    Object bytes = PyString_Check(key) ? Object::borrow(key) : Object::steal(PyUnicode_AsUTF8String(key));
    std::string out;
    for (char c : bytes.as_string()) out += c ? std::string(1, c) : std::string("\\x00");
    return out;
}

// The failures of binding, kept out of the calling path's stack frames.
[[noreturn]] KX7_COLD void too_many(const FunctionInfo& f, std::size_t ndefaults, std::size_t given) {
    raise(PyExc_TypeError, f.name + "() takes " + (ndefaults ? "at most " : "exactly ") +
                               arguments(f.params.size()) + " (" + std::to_string(given) + " given)");
}

[[noreturn]] KX7_COLD void too_few(const FunctionInfo& f, std::size_t ndefaults, PyObject* const* slots) {
    const std::size_t n = f.params.size();
    std::size_t filled = static_cast<std::size_t>(std::count_if(slots, slots + n, [](PyObject* s) { return s; }));
    raise(PyExc_TypeError, f.name + "() takes " + (ndefaults || f.varargs ? "at least " : "exactly ") +
                               arguments(n - ndefaults) + " (" + std::to_string(filled) + " given)");
}

[[noreturn]] KX7_COLD void multiple_values(const FunctionInfo& f, PyObject* key) {
    raise(PyExc_TypeError, f.name + "() got multiple values for keyword argument '" + keyword_text(key) + "'");
}

[[noreturn]] KX7_COLD void empty_argument(const FunctionInfo& f) {
    raise_empty_value("pass an argument to", f.name.c_str());
}

// The parameter a keyword names when it is not the interned name itself: a
// str or unicode equal to a name as a whole (a NUL byte is part of the name).
KX7_COLD std::size_t parameter_index_slow(const FunctionInfo& f, PyObject* key) {
    const std::size_t n = f.params.size();
    Object bytes;
    if (PyString_Check(key)) {
        bytes = Object::borrow(key);
    } else if (PyUnicode_Check(key)) {
        bytes = Object::steal(PyUnicode_AsUTF8String(key));
    } else {
        raise(PyExc_TypeError, f.name + "() keywords must be strings");
    }
    const char* s = PyString_AS_STRING(bytes.ptr());
    const Py_ssize_t len = PyString_GET_SIZE(bytes.ptr());
    for (std::size_t i = 0; i < n; ++i) {
        PyObject* p = f.params[i];
        if (PyString_GET_SIZE(p) == len && std::memcmp(PyString_AS_STRING(p), s, static_cast<std::size_t>(len)) == 0)
            return i;
    }
    raise(PyExc_TypeError, f.name + "() got an unexpected keyword argument '" + keyword_text(key) + "'");
}

inline std::size_t parameter_index(const FunctionInfo& f, PyObject* key) {
    const std::size_t n = f.params.size();
    for (std::size_t i = 0; i < n; ++i)
        if (f.params[i] == key) return i;
    return parameter_index_slow(f, key);
}

inline void place_keyword(const FunctionInfo& f, PyObject* key, PyObject* value, PyObject** slots) {
    std::size_t i = parameter_index(f, key);
    if (slots[i]) multiple_values(f, key);
    if (!value) empty_argument(f);
    slots[i] = value;
}

// Where the keyword arguments of one call are: a dict, or two arrays.
struct Keywords {
    PyObject* dict;
    PyObject* const* names;
    PyObject* const* values;
    std::size_t n;
};

// Binds the arguments to the parameters as Python 2 binds them for a
// function with defaults, with Python 2's texts.
__attribute__((always_inline)) inline void bind(const FunctionObject* f, PyObject* self, PyObject* const* pos, std::size_t npos, const Keywords& kw,
          PyObject** slots) {
    const FunctionInfo& info = *f->info;
    const std::size_t n = info.params.size();
    const std::size_t ndefaults = static_cast<std::size_t>(PyTuple_GET_SIZE(f->defaults));
    const std::size_t given = npos + (self ? 1 : 0);
    if (given > n) too_many(info, ndefaults, given + kw.n);
    std::size_t k = 0;
    if (self) slots[k++] = self;
    for (std::size_t i = 0; i < npos; ++i) {
        if (!pos[i]) empty_argument(info);
        slots[k++] = pos[i];
    }
    if (kw.dict) {
        PyObject *key, *value;
        Py_ssize_t i = 0;
        while (PyDict_Next(kw.dict, &i, &key, &value)) place_keyword(info, key, value, slots);
    } else {
        for (std::size_t i = 0; i < kw.n; ++i) place_keyword(info, kw.names[i], kw.values[i], slots);
    }
    const std::size_t required = n - ndefaults;
    for (std::size_t i = given; i < n; ++i) {
        if (slots[i]) continue;
        if (i < required) too_few(info, ndefaults, slots);
        slots[i] = PyTuple_GET_ITEM(f->defaults, i - required);
    }
}

[[noreturn]] KX7_COLD void empty_result() { raise_empty_handle("return value"); }

// The __dict__ of a new instance that an __init__ is about to fill, made at
// once with room for what the earlier instances received, so that it need
// not grow attribute by attribute. NULL when there is none to make. Measured:
// building a card takes 5.15 us with dicts that grow by themselves, 2.8 to
// 3.1 us with these; it relies on _PyDict_NewPresized and on a table of 2^k
// slots being kept at most two thirds full.
PyObject** dict_to_fill(FunctionInfo* info, PyObject* self) {
    if (Py_TYPE(self)->tp_setattro != PyObject_GenericSetAttr) return nullptr;
    PyObject** dict = _PyObject_GetDictPtr(self);
    if (!dict) return nullptr;
    // The smallest table that holds them at most half full: the interpreter
    // looks every method name up in the instance dict before it takes the
    // class's, and in a fuller table such a miss probes several slots, each
    // in a cache line of its own (22 attributes in 32 slots made every call of
    // a card's method from Python touch a fifth more memory than a Python
    // card's 128 slots do); 64 slots keep those misses at one or two probes.
    if (!*dict && info->dict_size > 0) {
        Py_ssize_t size = 8;
        while (size < info->dict_size * 2) size *= 2;
        *dict = _PyDict_NewPresized(size - 1);
        if (!*dict) throw_pending();
    }
    return dict;
}

// The size to make the next instance's dict at is learned from instances
// that had no dict before the __init__, and from the last of them alone: an
// instance that other code gave attributes first (a subclass's __init__, or
// a card annotated and then initialised again), or one unusually large card,
// would otherwise make every later instance's table as large.
__attribute__((noinline)) Object run_init_body(FunctionInfo* info, PyObject* const* slots) {
    PyObject** vorher = _PyObject_GetDictPtr(slots[0]);
    const bool frisch = vorher && !*vorher;
    PyObject** dict = dict_to_fill(info, slots[0]);
    Running running(info);
    Object result = info->body->run(slots);
    if (!result.valid()) empty_result();
    if (frisch && dict && *dict) info->dict_size = PyDict_Size(*dict);
    return result;
}

__attribute__((always_inline)) inline Object run_body(FunctionObject* f, PyObject* const* slots) {
    FunctionInfo* info = f->info;
    if (info->init) return run_init_body(info, slots);
    Running running(info);
    Object result = info->body->run(slots);
    if (!result.valid()) empty_result();
    return result;
}

// Many parameters, or further positional arguments collected into a tuple
// after the parameters.
KX7_COLD Object invoke_large(FunctionObject* f, PyObject* self, PyObject* const* pos, std::size_t npos,
                             const Keywords& kw) {
    const std::size_t n = f->info->params.size();
    std::vector<PyObject*> slots(n + (f->info->varargs ? 1 : 0), nullptr);
    Object rest;
    if (f->info->varargs) {
        const std::size_t own = std::min(npos, n - (self ? 1 : 0));
        rest = Object::steal(PyTuple_New(static_cast<Py_ssize_t>(npos - own)));
        for (std::size_t i = own; i < npos; ++i) {
            if (!pos[i]) empty_argument(*f->info);
            Py_INCREF(pos[i]);
            PyTuple_SET_ITEM(rest.ptr(), static_cast<Py_ssize_t>(i - own), pos[i]);
        }
        npos = own;
        slots[n] = rest.ptr();
    }
    bind(f, self, pos, npos, kw, slots.data());
    return run_body(f, slots.data());
}

constexpr std::size_t kSlotsOnStack = 4;

__attribute__((always_inline)) inline Object invoke(FunctionObject* f, PyObject* self, PyObject* const* pos, std::size_t npos, const Keywords& kw) {
    if (f->info->params.size() > kSlotsOnStack || f->info->varargs) return invoke_large(f, self, pos, npos, kw);
    PyObject* slots[kSlotsOnStack] = {};
    bind(f, self, pos, npos, kw, slots);
    return run_body(f, slots);
}

// ---- the type -----------------------------------------------------------------

// A call from Python with keywords, or with fewer arguments than parameters.
__attribute__((noinline)) Object function_call_binding(FunctionObject* f, PyObject* args, PyObject* kwargs) {
    Keywords kw{kwargs, nullptr, nullptr, kwargs ? static_cast<std::size_t>(PyDict_Size(kwargs)) : 0};
    return invoke(f, nullptr, &PyTuple_GET_ITEM(args, 0), static_cast<std::size_t>(PyTuple_GET_SIZE(args)), kw);
}

PyObject* function_call(PyObject* fn, PyObject* args, PyObject* kwargs) {
    FunctionObject* f = as_function(fn);
    try {
        // Every parameter given by position: the tuple's items are the arguments.
        if ((!kwargs || PyDict_Size(kwargs) == 0) && !f->info->varargs &&
            static_cast<std::size_t>(PyTuple_GET_SIZE(args)) == f->info->params.size()) {
            PyObject* const* items = &PyTuple_GET_ITEM(args, 0);
            for (std::size_t i = 0, n = f->info->params.size(); i < n; ++i)
                if (!items[i]) empty_argument(*f->info);
            return run_body(f, items).release();
        }
        return function_call_binding(f, args, kwargs).release();
    } catch (...) {
        return translate_exception();
    }
}

// As a Python function: bound through an instance, unbound through a class.
PyObject* function_descr_get(PyObject* fn, PyObject* obj, PyObject* type) {
    if (obj == Py_None) obj = nullptr;
    return PyMethod_New(fn, obj, type);
}

PyObject* function_repr(PyObject* fn) {
    return PyString_FromFormat("<function %s at %p>", PyString_AsString(as_function(fn)->name),
                               static_cast<void*>(fn));
}

int function_traverse(PyObject* fn, visitproc visit, void* arg) {
    FunctionObject* f = as_function(fn);
    Py_VISIT(f->name);
    Py_VISIT(f->doc);
    Py_VISIT(f->module);
    Py_VISIT(f->defaults);
    Py_VISIT(f->dict);
    return 0;
}

int function_clear(PyObject* fn) {
    FunctionObject* f = as_function(fn);
    Py_CLEAR(f->doc);
    Py_CLEAR(f->module);
    Py_CLEAR(f->dict);
    return 0;
}

void function_dealloc(PyObject* fn) {
    FunctionObject* f = as_function(fn);
    PyObject_GC_UnTrack(fn);
    if (f->weakrefs) PyObject_ClearWeakRefs(fn);
    Py_CLEAR(f->name);
    Py_CLEAR(f->doc);
    Py_CLEAR(f->module);
    Py_CLEAR(f->defaults);
    Py_CLEAR(f->dict);
    delete f->info;
    PyObject_GC_Del(fn);
}

PyObject* get_name(PyObject* fn, void*) {
    Py_INCREF(as_function(fn)->name);
    return as_function(fn)->name;
}

int set_name(PyObject* fn, PyObject* value, void*) {
    if (!value || !PyString_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "__name__ must be set to a string object");
        return -1;
    }
    Py_INCREF(value);
    Py_SETREF(as_function(fn)->name, value);
    return 0;
}

PyObject* get_doc(PyObject* fn, void*) {
    PyObject* d = as_function(fn)->doc ? as_function(fn)->doc : Py_None;
    Py_INCREF(d);
    return d;
}

int set_doc(PyObject* fn, PyObject* value, void*) {
    Py_XINCREF(value);
    Py_XSETREF(as_function(fn)->doc, value);
    return 0;
}

PyObject* get_defaults(PyObject* fn, void*) {
    PyObject* d = as_function(fn)->defaults;
    if (PyTuple_GET_SIZE(d) == 0) d = Py_None;
    Py_INCREF(d);
    return d;
}

int set_defaults(PyObject* fn, PyObject* value, void*) {
    FunctionObject* f = as_function(fn);
    if (!value || value == Py_None) {
        value = PyTuple_New(0);
        if (!value) return -1;
    } else if (!PyTuple_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "__defaults__ must be set to a tuple object");
        return -1;
    } else if (static_cast<std::size_t>(PyTuple_GET_SIZE(value)) > f->info->params.size()) {
        PyErr_SetString(PyExc_ValueError, "more defaults than parameters");
        return -1;
    } else {
        Py_INCREF(value);
    }
    Py_SETREF(f->defaults, value);
    return 0;
}

// The names of the parameters in declared order (the instance's first for a
// method), as a plain function's code gives them: so that code elsewhere can
// tell which call by keywords binds as the same call by position.
PyObject* get_parameters(PyObject* fn, void*) {
    const std::vector<PyObject*>& namen = as_function(fn)->info->params;
    PyObject* t = PyTuple_New(static_cast<Py_ssize_t>(namen.size()));
    if (!t) return nullptr;
    for (std::size_t i = 0; i < namen.size(); ++i) {
        Py_INCREF(namen[i]);
        PyTuple_SET_ITEM(t, static_cast<Py_ssize_t>(i), namen[i]);
    }
    return t;
}

PyObject* get_dict(PyObject* fn, void*) {
    FunctionObject* f = as_function(fn);
    if (!f->dict && !(f->dict = PyDict_New())) return nullptr;
    Py_INCREF(f->dict);
    return f->dict;
}

int set_dict(PyObject* fn, PyObject* value, void*) {
    if (!value || !PyDict_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "setting function's dictionary to a non-dict");
        return -1;
    }
    Py_INCREF(value);
    Py_XSETREF(as_function(fn)->dict, value);
    return 0;
}

PyGetSetDef function_getset[] = {
    {const_cast<char*>("__name__"), get_name, set_name, nullptr, nullptr},
    {const_cast<char*>("func_name"), get_name, set_name, nullptr, nullptr},
    {const_cast<char*>("__doc__"), get_doc, set_doc, nullptr, nullptr},
    {const_cast<char*>("func_doc"), get_doc, set_doc, nullptr, nullptr},
    {const_cast<char*>("__defaults__"), get_defaults, set_defaults, nullptr, nullptr},
    {const_cast<char*>("func_defaults"), get_defaults, set_defaults, nullptr, nullptr},
    {const_cast<char*>("__dict__"), get_dict, set_dict, nullptr, nullptr},
    {const_cast<char*>("func_dict"), get_dict, set_dict, nullptr, nullptr},
    {const_cast<char*>("__parameters__"), get_parameters, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMemberDef function_members[] = {
    {const_cast<char*>("__module__"), T_OBJECT, offsetof(FunctionObject, module), 0, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

PyTypeObject* ready_type() {
    static bool ready = false;
    if (!ready) {
        PyTypeObject& t = function_type;
        t.tp_name = "kx7.function";
        t.tp_basicsize = sizeof(FunctionObject);
        t.tp_dealloc = function_dealloc;
        t.tp_repr = function_repr;
        t.tp_call = function_call;
        t.tp_getattro = PyObject_GenericGetAttr;
        t.tp_setattro = PyObject_GenericSetAttr;
        t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC;
        t.tp_doc = "a function of kx7 with a C++ body";
        t.tp_traverse = function_traverse;
        t.tp_clear = function_clear;
        t.tp_weaklistoffset = offsetof(FunctionObject, weakrefs);
        t.tp_getset = function_getset;
        t.tp_members = function_members;
        t.tp_descr_get = function_descr_get;
        t.tp_dictoffset = offsetof(FunctionObject, dict);
        check(PyType_Ready(&t));
        ready = true;
    }
    return &function_type;
}

}  // namespace

const char* running_function() { return g_running ? g_running->label.c_str() : ""; }

namespace detail {

bool is_function(PyObject* p) noexcept { return Py_TYPE(p) == &function_type; }

Object new_function(const std::string& module_name, const std::string& label, const char* name,
                    std::vector<Param> params, std::unique_ptr<Body> body, const char* doc, bool varargs) {
    bool seen_default = false;
    std::vector<Object> defaults;
    auto info = std::make_unique<FunctionInfo>();
    for (const Param& p : params) {
        if (seen_default && !p.has_default)
            throw std::logic_error(std::string(name) + ": a parameter without default follows one with a default");
        seen_default = seen_default || p.has_default;
        if (p.has_default) {
            if (!p.dflt.valid()) throw std::logic_error(std::string(name) + ": the default of " + p.name + " is empty");
            defaults.push_back(p.dflt);
        }
        info->params.push_back(detail::name(p.name));
    }
    info->label = label;
    info->name = name;
    info->init = std::strcmp(name, "__init__") == 0 && !params.empty();
    info->varargs = varargs;
    info->body = std::move(body);
    info->target = info->body->target();

    PyTypeObject* type = ready_type();
    Object names = Object::borrow(detail::name(name));
    Object docs = doc ? Object(doc) : None;
    Object module = Object(module_name);
    Object defaults_tuple = Object::steal(PyTuple_New(static_cast<Py_ssize_t>(defaults.size())));
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        Object d = defaults[i];
        PyTuple_SET_ITEM(defaults_tuple.ptr(), static_cast<Py_ssize_t>(i), d.release());
    }

    FunctionObject* f = PyObject_GC_New(FunctionObject, type);
    if (!f) throw_pending();
    f->info = info.release();
    f->name = names.release();
    f->doc = docs.release();
    f->module = module.release();
    f->defaults = defaults_tuple.release();
    f->dict = nullptr;
    f->weakrefs = nullptr;
    PyObject_GC_Track(reinterpret_cast<PyObject*>(f));
    return Object::steal(reinterpret_cast<PyObject*>(f));
}

namespace {
inline bool binds_as_function(PyObject* d) { return Py_TYPE(d) == &function_type || PyFunction_Check(d); }
}  // namespace

namespace {
// The probe of the instance dict for the name can run Python code (a key of
// the same hash whose __eq__ is Python's): the class's function and the dict
// are held through it, as Python's own attribute lookup holds them, so that
// code which deletes the method or replaces the dict frees neither.
template <class Lookup>
__attribute__((always_inline)) inline Object class_function_with(PyObject* obj, PyObject* name,
                                                                 Lookup lookup) noexcept {
    PyTypeObject* t = Py_TYPE(obj);
    if (t->tp_getattro == PyObject_GenericGetAttr) {
        PyObject* d = lookup(t);
        if (!d || !binds_as_function(d)) return Object();
        Object found = Object::borrow(d);
        // An instance attribute of that name hides the method, as in Python.
        // The names are interned (their hash cached): an exact dict is probed
        // with its own lookup.
        PyObject** dict = t->tp_dictoffset > 0 ? reinterpret_cast<PyObject**>(reinterpret_cast<char*>(obj) + t->tp_dictoffset)
                                               : _PyObject_GetDictPtr(obj);
        if (dict && *dict) {
            Object held = Object::borrow(*dict);
            PyObject* hidden = PyDict_CheckExact(held.ptr()) && PyString_CheckExact(name) &&
                                       reinterpret_cast<PyStringObject*>(name)->ob_shash != -1
                                   ? str_keyed_value(held.ptr(), name)
                                   : PyDict_GetItem(held.ptr(), name);
            if (hidden) return Object();
        }
        return found;
    }
    if (PyInstance_Check(obj)) {
        Object held = Object::borrow(reinterpret_cast<PyInstanceObject*>(obj)->in_dict);
        if (PyDict_GetItem(held.ptr(), name)) return Object();
        PyObject* v = _PyInstance_Lookup(obj, name);
        if (v && binds_as_function(v)) return Object::borrow(v);
        if (PyErr_Occurred()) PyErr_Clear();
    }
    return Object();
}
}  // namespace

Object class_function(PyObject* obj, PyObject* name) noexcept {
    return class_function_with(obj, name, [name](PyTypeObject* t) { return _PyType_Lookup(t, name); });
}

Object class_function(PyObject* obj, PyObject* name, MethodCache& cache) noexcept {
    return class_function_with(obj, name, [name, &cache](PyTypeObject* t) { return cache.lookup(t, name); });
}

bool runs_target(const Object& fn, const void* target) noexcept {
    return fn.valid() && target && Py_TYPE(fn.ptr()) == &function_type && as_function(fn.ptr())->info->target == target;
}

Object call_function(PyObject* fn, PyObject* self, const ArgView& a) {
    // Held through the call: the body may drop the class that holds it.
    Object keep_fn = Object::borrow(fn);
    Object keep_self = self ? Object::borrow(self) : Object();
    RecursionGuard depth(" while calling a Python object");
    return invoke(as_function(fn), self, a.pos, a.npos, Keywords{nullptr, a.kwnames, a.kwvalues, a.nkw});
}

namespace {
// A plain Python function (no *args, **kwargs, cells or generator) runs in a
// new frame at once, as the interpreter's own calls of such functions do: no
// argument tuple, no keyword dict, no bound method, and no more stack than a
// call from Python code takes. Keywords are placed by identity with the
// parameter names (the call sites' names are interned, as the code's are) and
// missing trailing parameters take their defaults. Anything else (a keyword
// that matches by equality only, a duplicate, a missing argument) makes no
// frame here: the interpreter then binds the call itself, with its own
// TypeError texts. The frame is made apart, so that the caller's stack frame
// stays small.
//
// Measured against PyEval_EvalCodeEx alone (evaluate_code below): a recursion
// C++ -> Python -> C++ (a subclass's override calling back) goes 6,200 levels
// deep in a 4 MB stack with this frame and 3,500 without: with it, a
// recursion limit of 10,000 ends in Python's RuntimeError before the stack
// runs out, without it the process dies (SIGSEGV). Without it the collection
// store's "heute neue" row takes 5.4 % more instructions (10 % more time),
// "schedule answers" 1.7 %. It relies on
// CPython 2.7's frame layout: PyFrame_New, f_localsplus holding the
// arguments first, co_flags and co_argcount as the interpreter's own
// fast_function reads them.
__attribute__((noinline)) PyFrameObject* simple_frame(PyObject* func, PyObject* self, const ArgView& a) {
    constexpr std::size_t kMaxParams = 16;
    PyCodeObject* co = reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(func));
    const std::size_t n = a.npos + (self ? 1 : 0);
    const std::size_t argcount = static_cast<std::size_t>(co->co_argcount);
    if (co->co_flags != (CO_OPTIMIZED | CO_NEWLOCALS | CO_NOFREE) || n > argcount || argcount > kMaxParams)
        return nullptr;
    PyObject* argdefs = PyFunction_GET_DEFAULTS(func);
    const std::size_t ndefaults = argdefs ? static_cast<std::size_t>(PyTuple_GET_SIZE(argdefs)) : 0;
    if (n + a.nkw + ndefaults < argcount || ndefaults > argcount) return nullptr;
    // The keyword of each parameter after the positional ones, found before the frame exists.
    PyObject* given[kMaxParams];
    for (std::size_t j = n; j < argcount; ++j) given[j] = nullptr;
    PyObject* const* varnames = &PyTuple_GET_ITEM(co->co_varnames, 0);
    for (std::size_t i = 0; i < a.nkw; ++i) {
        std::size_t j = n;
        while (j < argcount && varnames[j] != a.kwnames[i]) ++j;
        if (j == argcount || given[j]) return nullptr;
        if (!a.kwvalues[i]) raise_empty_value("pass a keyword argument", PyString_AS_STRING(a.kwnames[i]));
        given[j] = a.kwvalues[i];
    }
    const std::size_t first_default = argcount - ndefaults;
    for (std::size_t j = n; j < first_default; ++j)
        if (!given[j]) return nullptr;
    for (std::size_t i = 0; i < a.npos; ++i)
        if (!a.pos[i]) raise_empty_value("pass an argument to a call");
    PyFrameObject* frame = PyFrame_New(PyThreadState_GET(), co, PyFunction_GET_GLOBALS(func), nullptr);
    if (!frame) throw_pending();
    PyObject** locals = frame->f_localsplus;
    std::size_t k = 0;
    if (self) locals[k++] = self;
    for (std::size_t i = 0; i < a.npos; ++i) locals[k++] = a.pos[i];
    for (std::size_t j = n; j < argcount; ++j)
        locals[j] = given[j] ? given[j] : PyTuple_GET_ITEM(argdefs, static_cast<Py_ssize_t>(j - first_default));
    for (std::size_t j = 0; j < argcount; ++j) Py_INCREF(locals[j]);
    return frame;
}

__attribute__((noinline)) void release_frame(PyFrameObject* frame) {
    PyThreadState* tstate = PyThreadState_GET();
    ++tstate->recursion_depth;  // the frame's own release may run code
    Py_DECREF(frame);
    --tstate->recursion_depth;
}

// A plain Python function with keywords, defaults, *args, **kwargs or free
// variables: the interpreter binds the arguments to the code's parameters
// itself, as for a call from Python (its TypeError texts, its recursion
// limit), with the arguments straight from the call site: no argument tuple,
// no keyword dict, no bound method.
__attribute__((noinline)) PyObject* evaluate_code(PyObject* func, PyObject* self, const ArgView& a) {
    constexpr std::size_t kOnStack = 8;
    const std::size_t npos = a.npos + (self ? 1 : 0);
    PyObject* pos_stack[kOnStack];
    PyObject* kw_stack[2 * kOnStack];
    std::vector<PyObject*> pos_heap, kw_heap;
    PyObject** pos = pos_stack;
    PyObject** kws = kw_stack;
    if (npos > kOnStack) {
        pos_heap.resize(npos);
        pos = pos_heap.data();
    }
    if (a.nkw > kOnStack) {
        kw_heap.resize(2 * a.nkw);
        kws = kw_heap.data();
    }
    std::size_t k = 0;
    if (self) pos[k++] = self;
    for (std::size_t i = 0; i < a.npos; ++i) {
        if (!a.pos[i]) raise_empty_value("pass an argument to a call");
        pos[k++] = a.pos[i];
    }
    for (std::size_t i = 0; i < a.nkw; ++i) {
        if (!a.kwvalues[i]) raise_empty_value("pass a keyword argument", PyString_AS_STRING(a.kwnames[i]));
        kws[2 * i] = a.kwnames[i];
        kws[2 * i + 1] = a.kwvalues[i];
    }
    PyObject* argdefs = PyFunction_GET_DEFAULTS(func);
    PyObject* result = PyEval_EvalCodeEx(
        reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(func)), PyFunction_GET_GLOBALS(func), nullptr, pos,
        static_cast<int>(npos), kws, static_cast<int>(a.nkw), argdefs ? &PyTuple_GET_ITEM(argdefs, 0) : nullptr,
        argdefs ? static_cast<int>(PyTuple_GET_SIZE(argdefs)) : 0, PyFunction_GET_CLOSURE(func));
    if (!result) throw_pending();
    return result;
}

__attribute__((always_inline)) inline PyObject* python_call(PyObject* func, PyObject* self, const ArgView& a) {
    PyFrameObject* frame = simple_frame(func, self, a);
    if (!frame) return evaluate_code(func, self, a);
    PyObject* result = PyEval_EvalFrameEx(frame, 0);
    release_frame(frame);
    if (!result) throw_pending();
    return result;
}
}  // namespace

namespace {
// Any callable, through Python's call protocol.
__attribute__((noinline)) Object call_generic(PyObject* c, const ArgView& a) {
    Object args = Object::steal(PyTuple_New(static_cast<Py_ssize_t>(a.npos)));
    for (std::size_t i = 0; i < a.npos; ++i) {
        if (!a.pos[i]) raise_empty_value("pass an argument to a call");
        Py_INCREF(a.pos[i]);
        PyTuple_SET_ITEM(args.ptr(), static_cast<Py_ssize_t>(i), a.pos[i]);
    }
    Object kwargs;
    if (a.nkw) {
        kwargs = dict();
        for (std::size_t i = 0; i < a.nkw; ++i) {
            if (!a.kwvalues[i]) raise_empty_value("pass a keyword argument", PyString_AS_STRING(a.kwnames[i]));
            check(PyDict_SetItem(kwargs.ptr(), a.kwnames[i], a.kwvalues[i]));
        }
    }
    return Object::steal(PyObject_Call(c, args.ptr(), kwargs.ptr()));
}

__attribute__((always_inline)) inline Object call_inline(PyObject* c, const ArgView& a) {
    if (Py_TYPE(c) == &function_type) return call_function(c, nullptr, a);
    if (PyMethod_Check(c) && PyMethod_GET_SELF(c)) {
        PyObject* func = PyMethod_GET_FUNCTION(c);
        if (Py_TYPE(func) == &function_type) return call_function(func, PyMethod_GET_SELF(c), a);
        if (PyFunction_Check(func)) return Object::steal(python_call(func, PyMethod_GET_SELF(c), a));
    } else if (PyFunction_Check(c)) {
        return Object::steal(python_call(c, nullptr, a));
    }
    return call_generic(c, a);
}
}  // namespace

Object call(PyObject* c, const ArgView& a) { return call_inline(c, a); }

namespace {
// What Python would bind is called with the object first: no bound method in between.
__attribute__((always_inline)) inline Object call_found(const Object& fn, PyObject* obj, PyObject* name,
                                                        const ArgView& a) {
    if (fn.valid()) {
        // `fn` is held through the call: the call may drop the class that holds it.
        if (Py_TYPE(fn.ptr()) == &function_type) return call_function(fn.ptr(), obj, a);
        return Object::steal(python_call(fn.ptr(), obj, a));
    }
    Object bound = Object::steal(PyObject_GetAttr(obj, name));
    return call_inline(bound.ptr(), a);
}
}  // namespace

Object call_method(PyObject* obj, PyObject* name, const ArgView& a) {
    return call_found(class_function(obj, name), obj, name, a);
}

Object call_method(PyObject* obj, PyObject* name, MethodCache& cache, const ArgView& a) {
    return call_found(class_function(obj, name, cache), obj, name, a);
}

}  // namespace detail

Object function_in(const std::string& module_name, const char* name, std::unique_ptr<detail::Body> body,
                   std::size_t arity, std::initializer_list<Param> params, const char* doc, bool varargs) {
    const std::size_t declared = params.size() + (varargs ? 1 : 0);
    if (arity != declared)
        throw std::logic_error(std::string(name) + ": the C++ function takes " + std::to_string(arity) +
                               " parameters, " + std::to_string(declared) + " are declared");
    return detail::new_function(module_name, name, name, std::vector<Param>(params), std::move(body), doc, varargs);
}

}  // namespace py
