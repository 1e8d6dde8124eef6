// py::is_exact_str / py::is_unicode: the kind of a text.
#include <gtest/gtest.h>

#include "py/reizpult_textarten.h"

namespace {

class ReizpultTextarten : public ::testing::Test {
protected:
    // The interpreter is started once for the suite, and only if none is running yet; nothing in
    // this fixture shuts it down.
    static void SetUpTestSuite() {
        if (!Py_IsInitialized()) Py_Initialize();
    }
};

// Without the __builtins__ entry, names such as type and unicode would not resolve in the fresh
// dict. PyEval_GetBuiltins only lends its reference while PyRun_String hands over a new one, hence
// borrow and steal.
py::Object eval(const char* expr) {
    py::Object globals = py::dict();
    globals.setitem("__builtins__", py::Object::borrow(PyEval_GetBuiltins()));
    return py::Object::steal(PyRun_String(expr, Py_eval_input, globals.ptr(), globals.ptr()));
}

TEST_F(ReizpultTextarten, TellsTheKinds) {
    EXPECT_TRUE(py::is_exact_str(eval("'2Karo'")));
    EXPECT_FALSE(py::is_exact_str(eval("type('S', (str,), {})('x')")));
    EXPECT_FALSE(py::is_exact_str(eval("u'2Karo'")));
    EXPECT_FALSE(py::is_exact_str(eval("None")));
    EXPECT_TRUE(py::is_unicode(eval("u'\\u2665'")));
    // An instance of a subclass counts here, while is_exact_str turns one away.
    EXPECT_TRUE(py::is_unicode(eval("type('U', (unicode,), {})(u'x')")));
    EXPECT_FALSE(py::is_unicode(eval("'x'")));
    EXPECT_FALSE(py::is_unicode(eval("3")));
}

TEST_F(ReizpultTextarten, AnEmptyHandleIsNoText) {
    EXPECT_FALSE(py::is_exact_str(py::Object()));
    EXPECT_FALSE(py::is_unicode(py::Object()));
}

}  // namespace
