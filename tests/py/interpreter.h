// The fixture of the binding layer's tests: an embedded interpreter, started
// once, and a namespace of its own for every test in which Python code runs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "py/error.h"
#include "py/object.h"

namespace py_test {

class Interpreter : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Py_IsInitialized()) Py_Initialize();
    }
    void SetUp() override {
        globals_ = py::dict();
        globals_.setitem("__builtins__", py::Object::borrow(PyEval_GetBuiltins()));
    }

    // Runs Python statements in the test's namespace; a failure becomes py::Error.
    void exec(const char* code) const {
        py::Object::steal(PyRun_String(code, Py_file_input, globals_.ptr(), globals_.ptr()));
    }
    py::Object eval(const char* expr) const {
        return py::Object::steal(PyRun_String(expr, Py_eval_input, globals_.ptr(), globals_.ptr()));
    }
    // The text of the exception that `stmt` raises, as "TypeName: message".
    std::string raised(const char* stmt) const {
        exec((std::string("try:\n    ") + stmt +
              "\n    _r = 'no exception'\nexcept Exception as e:\n    _r = '%s: %s' % (type(e).__name__, e)\n")
                 .c_str());
        return eval("_r").as_string();
    }

    py::Object globals_;
};

// The outcome of a C++ step as "TypeName: message", or "ok".
template <class F>
std::string outcome(F step) {
    try {
        step();
        return "ok";
    } catch (py::Error& e) {
        e.restore();
        PyObject *t, *v, *b;
        PyErr_Fetch(&t, &v, &b);
        PyErr_NormalizeException(&t, &v, &b);
        py::Object type = py::Object::steal(t), value = py::Object::steal(v);
        Py_XDECREF(b);
        return type.get("__name__").as_string() + ": " + value.str().as_string();
    }
}

}  // namespace py_test
