// copy.deepcopy of a plain instance: the steps of copy._reconstruct for what
// object.__reduce_ex__(2) gives, (copy_reg.__newobj__, (cls,), x.__dict__).
#include "py/deep_copy.h"

#include <cstring>

namespace py {

namespace {

struct Standard {
    PyObject* copy_globals = nullptr;      // the copy module's namespace
    PyObject* name_dispatch = nullptr;     // "_deepcopy_dispatch", in that namespace
    PyObject* name_table = nullptr;        // "dispatch_table" (copy_reg's, as copy imports it)
    PyObject* name_deepcopy = nullptr;     // "deepcopy"
    PyObject* reduce_ex = nullptr;         // object.__reduce_ex__
    PyObject* reduce = nullptr;            // object.__reduce__
    PyObject* class_descr = nullptr;       // object.__class__
    PyObject* namen[6] = {};               // the hooks an instance or class may add
    PyObject* slotnames = nullptr;
    PyObject* klasse = nullptr;            // "__class__"
    bool ok = false;
};

// Where the standard copy lives, read once; kept for the life of the process,
// like the modules themselves. Which function copy.deepcopy is, and the
// tables it consults, are read at each copy (see standard_deepcopy): a
// program or a test may replace them before or after this is first read.
const Standard& standard() {
    static Standard standard_kopie = [] {
        Standard s;
        Object copy = Object::steal(PyImport_ImportModule("copy"));
        s.copy_globals = copy.get("__dict__").release();
        s.name_dispatch = PyString_InternFromString("_deepcopy_dispatch");
        s.name_table = PyString_InternFromString("dispatch_table");
        s.name_deepcopy = PyString_InternFromString("deepcopy");
        PyObject* object_dict = PyBaseObject_Type.tp_dict;
        s.reduce_ex = PyDict_GetItemString(object_dict, "__reduce_ex__");
        s.reduce = PyDict_GetItemString(object_dict, "__reduce__");
        s.class_descr = PyDict_GetItemString(object_dict, "__class__");
        const char* hooks[6] = {"__deepcopy__", "__getnewargs__", "__getstate__", "__setstate__", "__reduce_ex__",
                                "__reduce__"};
        for (int i = 0; i < 6; ++i) s.namen[i] = PyString_InternFromString(hooks[i]);
        s.slotnames = PyString_InternFromString("__slotnames__");
        s.klasse = PyString_InternFromString("__class__");
        s.ok = PyDict_Check(s.copy_globals) && s.reduce_ex && s.reduce && s.class_descr;
        return s;
    }();
    return standard_kopie;
}

// The tables of the copy module that deepcopy reads on its way, held for the
// copy (a key's comparison in them may run code that replaces them).
struct Tabellen {
    Object dispatch;        // copy._deepcopy_dispatch
    Object copy_reg_table;  // copy.dispatch_table
};

// Whether `f` is the copy module's own deepcopy: the function named so that
// runs in that module's namespace (not merely whatever copy.deepcopy was
// when first asked: a wrapper put there before kx7 was imported is no
// standard deepcopy). Then its tables are those of its namespace now.
bool standard_deepcopy(const Standard& s, PyObject* f, Tabellen& t) {
    if (!s.ok || !PyFunction_Check(f) || PyFunction_GET_GLOBALS(f) != s.copy_globals) return false;
    PyObject* name = reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(f))->co_name;
    if (!PyString_Check(name) || std::strcmp(PyString_AS_STRING(name), "deepcopy") != 0) return false;
    if (PyDict_GetItem(s.copy_globals, s.name_deepcopy) != f) return false;
    PyObject* dispatch = PyDict_GetItem(s.copy_globals, s.name_dispatch);
    PyObject* table = PyDict_GetItem(s.copy_globals, s.name_table);
    if (!dispatch || !PyDict_CheckExact(dispatch) || !table || !PyDict_Check(table)) return false;
    t.dispatch = Object::borrow(dispatch);
    t.copy_reg_table = Object::borrow(table);
    return true;
}

// Whether copy.deepcopy treats the value as its own copy (an atomic type
// of its dispatch table, by exact type).
bool eigene_kopie(PyObject* v) {
    PyTypeObject* t = Py_TYPE(v);
    return v == Py_None || t == &PyInt_Type || t == &PyLong_Type || t == &PyFloat_Type || t == &PyBool_Type ||
           t == &PyString_Type || t == &PyUnicode_Type || t == &PyComplex_Type || t == &PyType_Type;
}

// Whether deepcopy(x) goes the way of object.__reduce_ex__(2) with the
// instance dict as state and nothing that runs Python code of the class.
// Only a state of str keys is probed here (a look-up there runs no code);
// any other goes Python's way.
bool standard_weg(const Standard& s, const Tabellen& tabellen, PyObject* x, PyObject* dict) {
    PyObject* probe;
    if (!detail::str_keyed_lookup(dict, s.namen[0], probe)) return false;
    PyTypeObject* t = Py_TYPE(x);
    if (t->tp_getattro != PyObject_GenericGetAttr || !t->tp_new || PyType_IsSubtype(t, &PyType_Type) ||
        PyList_Check(x) || PyDict_Check(x) || PyInstance_Check(x))
        return false;
    PyObject* typ = reinterpret_cast<PyObject*>(t);
    if (PyDict_GetItem(tabellen.dispatch.ptr(), typ) || PyDict_GetItem(tabellen.copy_reg_table.ptr(), typ))
        return false;
    for (int i = 0; i < 4; ++i)
        if (_PyType_Lookup(t, s.namen[i]) || PyDict_GetItem(dict, s.namen[i])) return false;
    if (_PyType_Lookup(t, s.namen[4]) != s.reduce_ex || PyDict_GetItem(dict, s.namen[4])) return false;
    if (_PyType_Lookup(t, s.namen[5]) != s.reduce || PyDict_GetItem(dict, s.namen[5])) return false;
    if (_PyType_Lookup(t, s.klasse) != s.class_descr) return false;
    // copy_reg._slotnames(cls) as the class caches it: known to be empty.
    PyObject* namen = t->tp_dict ? PyDict_GetItem(t->tp_dict, s.slotnames) : nullptr;
    return namen && PyList_CheckExact(namen) && PyList_GET_SIZE(namen) == 0;
}

class Kopierer {
public:
    explicit Kopierer(PyObject* deepcopy) : deepcopy_(deepcopy), memo_(dict()), behalten_(list()) {
        memo_.setitem(id(memo_.ptr()), behalten_);
    }

    // memo[id(original)] = copy, and the original kept alive, as deepcopy does.
    void merken(PyObject* original, const Object& kopie) {
        memo_.setitem(id(original), kopie);
        behalten_.append(Object::borrow(original));
    }

    Object wert(PyObject* v) {
        if (eigene_kopie(v)) return Object::borrow(v);
        if (PyList_CheckExact(v)) return liste(v);
        return Object::borrow(deepcopy_)(Object::borrow(v), memo_);
    }

private:
    static Object id(PyObject* p) { return Object::steal(PyLong_FromVoidPtr(p)); }

    // copy._deepcopy_list: the copy is remembered before its items are copied.
    Object liste(PyObject* v) {
        PyObject* schon = PyDict_GetItem(memo_.ptr(), id(v).ptr());
        if (schon) return Object::borrow(schon);
        Object kopie = list();
        merken(v, kopie);
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(v); ++i) {
            Object element = Object::borrow(PyList_GET_ITEM(v, i));
            kopie.append(eigene_kopie(element.ptr()) ? element
                                                     : Object::borrow(deepcopy_)(element, memo_));
        }
        return kopie;
    }

    PyObject* deepcopy_;  // the copy module's deepcopy (held by the caller)
    Object memo_;
    Object behalten_;
};

}  // namespace

Object deep_copy(const Object& deepcopy, const Object& x) {
    const Standard& s = standard();
    Tabellen tabellen;
    PyObject** dict_ptr = standard_deepcopy(s, deepcopy.ptr(), tabellen) ? _PyObject_GetDictPtr(x.ptr()) : nullptr;
    PyObject* zustand = dict_ptr ? *dict_ptr : nullptr;
    if (!zustand || !PyDict_CheckExact(zustand)) return deepcopy(x);
    Object original = Object::borrow(zustand);  // held from here: the copies below run code
    if (!standard_weg(s, tabellen, x.ptr(), original.ptr())) return deepcopy(x);
    Object klasse = Object::borrow(reinterpret_cast<PyObject*>(Py_TYPE(x.ptr())));
    Object y = klasse.get("__new__")(klasse);  // copy_reg.__newobj__(cls)
    Kopierer kopierer(deepcopy.ptr());
    kopierer.merken(x.ptr(), y);
    // copy._deepcopy_dict of the state, item by item as iteritems() yields
    // them, with the error it raises when a copy changed the dict's size.
    Object kopie = dict();
    kopierer.merken(original.ptr(), kopie);
    const Py_ssize_t groesse = PyDict_Size(original.ptr());
    Py_ssize_t pos = 0;
    PyObject *k, *v;
    while (true) {
        if (PyDict_Size(original.ptr()) != groesse)
            raise(PyExc_RuntimeError, "dictionary changed size during iteration");
        if (!PyDict_Next(original.ptr(), &pos, &k, &v)) break;
        Object schluessel = Object::borrow(k), wert = Object::borrow(v);
        // y[deepcopy(key, memo)] = deepcopy(value, memo): the value first.
        Object neuer_wert = kopierer.wert(wert.ptr());
        kopie.setitem(kopierer.wert(schluessel.ptr()), neuer_wert);
    }
    // _reconstruct without __setstate__: y.__dict__.update(state) when there is state.
    if (kopie.truthy()) check(PyDict_Update(y.get("__dict__").ptr(), kopie.ptr()));
    return y;
}

}  // namespace py
