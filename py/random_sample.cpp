// random.sample(range(1, n + 1), n), drawn in C++ while the sampler is the
// standard library's own.
#include "py/random_sample.h"

#include <cstring>
#include <vector>

namespace py {

namespace {

// The standard library's own pieces of a draw, read when first needed: the
// random module's namespace and the C function of the generator's random()
// (that of _random.Random, a float in [0, 1)). A sampler that is a bound
// method of the function Random.sample of that namespace, on a generator
// whose random() is that C function, runs the loop copied below; anything
// else is called as it is. Which function the sampler is, is asked at each
// draw (not remembered from the first): a wrapper put in place of
// Random.sample before kx7 first drew is no standard sampler. Any other
// random() (a C function of another kind may give a negative number, NaN or
// no float at all, which Python's loop reads by its own rules) goes to Python.
struct Standard {
    PyObject* globals = nullptr;  // the random module's namespace, kept for the process
    PyCFunction random = nullptr;
};

const Standard& standard() {
    static const Standard standard_teile = [] {
        Standard s;
        Object modul = Object::steal(PyImport_ImportModule("random"));
        // The C function that random() of a fresh generator of the base type runs.
        Object basis = Object::steal(PyImport_ImportModule("_random")).get("Random");
        Object zufall = basis().get("random");
        if (!PyCFunction_Check(zufall.ptr()) || !(PyCFunction_GET_FLAGS(zufall.ptr()) & METH_NOARGS)) return s;
        s.globals = modul.get("__dict__").release();
        s.random = PyCFunction_GET_FUNCTION(zufall.ptr());
        return s;
    }();
    return standard_teile;
}

// Whether `f` is the random module's own Random.sample: the function of that
// name that runs in the module's namespace.
bool standard_sample(const Standard& s, PyObject* f) {
    if (!s.globals || !PyFunction_Check(f) || PyFunction_GET_GLOBALS(f) != s.globals) return false;
    PyObject* name = reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(f))->co_name;
    return PyString_Check(name) && std::strcmp(PyString_AS_STRING(name), "sample") == 0;
}

// One number of the generator: its random(), a C method without arguments.
double ziehen(PyObject* zufall) {
    Object zahl = Object::steal(PyCFunction_GET_FUNCTION(zufall)(PyCFunction_GET_SELF(zufall), nullptr));
    if (!PyFloat_CheckExact(zahl.ptr())) raise_type_error("random() returned no float");
    return PyFloat_AS_DOUBLE(zahl.ptr());
}

}  // namespace

Object sample_of_range(const Object& random_module, const Object& n) {
    Object sample = random_module.get("sample");
    const Standard& s = standard();
    Object zufall;
    // The loop below for the standard sampler on a generator whose random()
    // is the standard generator's own C method.
    if (PyMethod_Check(sample.ptr()) && standard_sample(s, PyMethod_GET_FUNCTION(sample.ptr())) &&
        PyMethod_GET_SELF(sample.ptr()) && PyInt_CheckExact(n.ptr()) && PyInt_AS_LONG(n.ptr()) >= 0) {
        zufall = Object::borrow(PyMethod_GET_SELF(sample.ptr())).get("random");
        if (!(PyCFunction_Check(zufall.ptr()) && PyCFunction_GET_FUNCTION(zufall.ptr()) == s.random))
            zufall = Object();
    }
    if (!zufall.valid()) return sample(builtin("range")(1, n + Object(1)), n);

    // Random.sample(population, k) with population = range(1, n + 1) and
    // k = n, whose pool branch is: pool = list(population); for i in
    // xrange(k): j = int(random() * (n - i)); result[i] = pool[j];
    // pool[j] = pool[n - i - 1]. The pool keeps its length n throughout.
    const long anzahl = PyInt_AS_LONG(n.ptr());
    std::vector<long> pool(static_cast<std::size_t>(anzahl));
    for (long i = 0; i < anzahl; ++i) pool[static_cast<std::size_t>(i)] = i + 1;
    std::vector<long> gezogen(static_cast<std::size_t>(anzahl));
    for (long i = 0; i < anzahl; ++i) {
        const long rest = anzahl - i;
        // A product in [0, rest]: int() truncates it as the cast does.
        const long j = static_cast<long>(ziehen(zufall.ptr()) * static_cast<double>(rest));
        if (j >= anzahl) raise(PyExc_IndexError, "list index out of range");  // what pool[j] raises
        gezogen[static_cast<std::size_t>(i)] = pool[static_cast<std::size_t>(j)];
        pool[static_cast<std::size_t>(j)] = pool[static_cast<std::size_t>(rest - 1)];
    }
    Object ergebnis = Object::steal(PyList_New(anzahl));
    for (long i = 0; i < anzahl; ++i)
        PyList_SET_ITEM(ergebnis.ptr(), i, Object(gezogen[static_cast<std::size_t>(i)]).release());
    return ergebnis;
}

}  // namespace py
