// py::varargs_method: named parameters, then any further positional arguments.
#include <gtest/gtest.h>

#include "py/hinweisblase_varargs.h"

namespace {

// Installs a C++ lambda as a method taking named parameters and further positional ones, then
// calls it from Python 2. The fixture brings its own small interpreter access: exec and eval run
// source in globals_, and raised turns an error into text. The lambda returns its arguments as a
// tuple, so comparisons show how they were bound on classic, new-style and inherited classes.
class Varargs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A process has one main interpreter, so it is started only if nothing has done so yet.
        if (!Py_IsInitialized()) Py_Initialize();
    }
    void SetUp() override {
        globals_ = py::dict();
        // PyEval_GetBuiltins returns a borrowed reference, so the handle has to take its own.
        globals_.setitem("__builtins__", py::Object::borrow(PyEval_GetBuiltins()));
        exec("class Klassisch:\n    pass\nclass Neu(object):\n    pass\nclass Unter(Klassisch):\n    pass\n");
    }
    void exec(const char* code) {
        py::Object::steal(PyRun_String(code, Py_file_input, globals_.ptr(), globals_.ptr()));
    }
    py::Object eval(const char* expr) {
        return py::Object::steal(PyRun_String(expr, Py_eval_input, globals_.ptr(), globals_.ptr()));
    }
    std::string raised(const char* stmt) {
        // The statement is placed behind an indented `try:`, so it must fit on one line.
        exec((std::string("try:\n    ") + stmt +
              "\n    _r = 'no exception'\nexcept Exception as e:\n    _r = '%s: %s' % (type(e).__name__, e)\n")
                 .c_str());
        return eval("_r").as_string();
    }
    // Installs `f(self, a=None, b=None, *args)` returning (self, a, b, args) on `cls`.
    void install(const char* cls) {
        py::Object c = eval(cls);
        // named has one entry per listed parameter, in that order, with defaults filled in:
        // n.f(b=5) gives None and 5.
        c.set("f", py::varargs_method(c, "f", {py::opt("a", py::None), py::opt("b", py::None)},
                                      [](const py::Object& self, std::vector<py::Object>& named, const py::Object& rest) {
                                          return py::tuple({self, named[0], named[1], rest});
                                      }));
    }
    py::Object globals_;
};

TEST_F(Varargs, BindsOnClassicNewStyleAndSubclassInstances) {
    install("Klassisch");
    install("Neu");
    exec("k = Unter()\nn = Neu()\n");
    EXPECT_TRUE(eval("k.f(1, 2, 'x', 'y') == (k, 1, 2, ('x', 'y'))").truthy());
    EXPECT_TRUE(eval("n.f() == (n, None, None, ())").truthy());
    EXPECT_TRUE(eval("n.f(b=5) == (n, None, 5, ())").truthy());
    EXPECT_TRUE(eval("Neu.f(n, 1) == (n, 1, None, ())").truthy());
    EXPECT_EQ(eval("Neu.f.__name__").as_string(), "f");
}

TEST_F(Varargs, PythonsArgumentErrors) {
    install("Neu");
    exec("n = Neu()\n");
    EXPECT_EQ(raised("n.f(c=1)"), "TypeError: f() got an unexpected keyword argument 'c'");
    EXPECT_EQ(raised("n.f(1, a=2)"), "TypeError: f() got multiple values for keyword argument 'a'");
    EXPECT_EQ(raised("Neu.f(5)"),
              "TypeError: unbound method f() must be called with Neu instance as first argument (got int instance "
              "instead)");
}

}  // namespace
