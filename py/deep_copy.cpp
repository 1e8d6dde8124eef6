// copy.deepcopy of a plain instance: the steps of copy._reconstruct for what
// object.__reduce_ex__(2) gives, (copy_reg.__newobj__, (cls,), x.__dict__).
#include "py/deep_copy.h"

namespace py {

namespace {

struct Standard {
    PyObject* deepcopy = nullptr;          // copy.deepcopy
    PyObject* dispatch = nullptr;          // copy._deepcopy_dispatch
    PyObject* copy_reg_table = nullptr;    // copy_reg.dispatch_table
    PyObject* reduce_ex = nullptr;         // object.__reduce_ex__
    PyObject* reduce = nullptr;            // object.__reduce__
    PyObject* class_descr = nullptr;       // object.__class__
    PyObject* namen[6] = {};               // the hooks an instance or class may add
    PyObject* slotnames = nullptr;
    PyObject* klasse = nullptr;            // "__class__"
    bool ok = false;
};

// What the standard copy is, read once; kept for the life of the process,
// like the modules themselves.
const Standard& standard() {
    static Standard standard_kopie = [] {
        Standard s;
        Object copy = Object::steal(PyImport_ImportModule("copy"));
        Object copy_reg = Object::steal(PyImport_ImportModule("copy_reg"));
        s.deepcopy = copy.get("deepcopy").release();
        s.dispatch = copy.get("_deepcopy_dispatch").release();
        s.copy_reg_table = copy_reg.get("dispatch_table").release();
        PyObject* object_dict = PyBaseObject_Type.tp_dict;
        s.reduce_ex = PyDict_GetItemString(object_dict, "__reduce_ex__");
        s.reduce = PyDict_GetItemString(object_dict, "__reduce__");
        s.class_descr = PyDict_GetItemString(object_dict, "__class__");
        const char* hooks[6] = {"__deepcopy__", "__getnewargs__", "__getstate__", "__setstate__", "__reduce_ex__",
                                "__reduce__"};
        for (int i = 0; i < 6; ++i) s.namen[i] = PyString_InternFromString(hooks[i]);
        s.slotnames = PyString_InternFromString("__slotnames__");
        s.klasse = PyString_InternFromString("__class__");
        s.ok = s.deepcopy && s.reduce_ex && s.reduce && s.class_descr && PyDict_Check(s.dispatch) &&
               PyDict_Check(s.copy_reg_table);
        return s;
    }();
    return standard_kopie;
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
bool standard_weg(const Standard& s, PyObject* x, PyObject* dict) {
    PyTypeObject* t = Py_TYPE(x);
    if (t->tp_getattro != PyObject_GenericGetAttr || !t->tp_new || PyType_IsSubtype(t, &PyType_Type) ||
        PyList_Check(x) || PyDict_Check(x) || PyInstance_Check(x))
        return false;
    PyObject* typ = reinterpret_cast<PyObject*>(t);
    if (PyDict_GetItem(s.dispatch, typ) || PyDict_GetItem(s.copy_reg_table, typ)) return false;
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
    explicit Kopierer(const Standard& s) : s_(s), memo_(dict()), behalten_(list()) {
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
        return Object::borrow(s_.deepcopy)(Object::borrow(v), memo_);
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
                                                     : Object::borrow(s_.deepcopy)(element, memo_));
        }
        return kopie;
    }

    const Standard& s_;
    Object memo_;
    Object behalten_;
};

}  // namespace

Object deep_copy(const Object& deepcopy, const Object& x) {
    const Standard& s = standard();
    PyObject** dict_ptr = s.ok && deepcopy.ptr() == s.deepcopy ? _PyObject_GetDictPtr(x.ptr()) : nullptr;
    PyObject* zustand = dict_ptr ? *dict_ptr : nullptr;
    if (!zustand || !PyDict_CheckExact(zustand) || !standard_weg(s, x.ptr(), zustand)) return deepcopy(x);

    Object original = Object::borrow(zustand);
    Object klasse = Object::borrow(reinterpret_cast<PyObject*>(Py_TYPE(x.ptr())));
    Object y = klasse.get("__new__")(klasse);  // copy_reg.__newobj__(cls)
    Kopierer kopierer(s);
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
