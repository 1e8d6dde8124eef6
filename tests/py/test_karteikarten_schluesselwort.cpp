// py::call_method_kw: keyword calls of methods, straight to Python functions.
#include <gtest/gtest.h>

#include "py/karteikarten_schluesselwort.h"

namespace {

// Each test gets its own namespace, so a method added to Neu in one test is gone in the next.
class KeywordCall : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Another suite in the same process may have started the interpreter already, and nothing
        // here shuts it down.
        if (!Py_IsInitialized()) Py_Initialize();
    }
    void SetUp() override {
        globals_ = py::dict();
        // Code run in a dict without this key would get almost no builtins, so even `object` below
        // would be unknown. PyEval_GetBuiltins returns a borrowed reference, hence borrow.
        globals_.setitem("__builtins__", py::Object::borrow(PyEval_GetBuiltins()));
        exec("class Neu(object):\n"
             "    def f(self, key, wert=7, *rest, **mehr):\n"
             "        return (self, key, wert, rest, mehr)\n"
             "    def g(self, key):\n"
             "        return key\n"
             "    aufrufbar = staticmethod(lambda key=None: ('statisch', key))\n"
             "class Klassisch:\n"
             "    def f(self, key, wert=7):\n"
             "        return (self, key, wert)\n"
             "def tief(n):\n"
             "    return tief(n + 1)\n"
             "n = Neu()\nk = Klassisch()\n");
    }
    void exec(const char* code) {
        // The dict serves as globals and locals, so definitions stay visible to later exec and
        // eval calls.
        py::Object::steal(PyRun_String(code, Py_file_input, globals_.ptr(), globals_.ptr()));
    }
    py::Object eval(const char* expr) {
        return py::Object::steal(PyRun_String(expr, Py_eval_input, globals_.ptr(), globals_.ptr()));
    }
    std::string fehler(const py::Object& obj, const char* method, std::initializer_list<py::Kw> kws) {
        try {
            py::call_method_kw(obj, method, kws);
        } catch (py::Error& e) {
            return e.message();
        }
        // Matches no expected message, so a call that wrongly succeeds fails its test readably.
        return "no exception";
    }
    py::Object globals_;
};

TEST_F(KeywordCall, BindsKeywordsAndDefaultsAsPythonDoes) {
    py::Object n = eval("n"), k = eval("k");
    EXPECT_TRUE((py::call_method_kw(n, "f", {py::kw("key", 1)}) == eval("(n, 1, 7, (), {})")));
    // Keywords bind by name, not order; x has no parameter and lands in `mehr`.
    EXPECT_TRUE((py::call_method_kw(n, "f", {py::kw("wert", 2), py::kw("key", 1), py::kw("x", 3)}) ==
                 eval("(n, 1, 2, (), {'x': 3})")));
    EXPECT_TRUE((py::call_method_kw(k, "f", {py::kw("key", "a")}) == eval("(k, 'a', 7)")));
    EXPECT_TRUE((py::call_method_kw(n, "aufrufbar", {py::kw("key", 5)}) == eval("('statisch', 5)")));
}

TEST_F(KeywordCall, PythonsErrors) {
    py::Object n = eval("n");
    EXPECT_EQ(fehler(n, "g", {py::kw("wert", 1)}), "g() got an unexpected keyword argument 'wert'");
    // The one argument given is self.
    EXPECT_EQ(fehler(n, "g", {}), "g() takes exactly 2 arguments (1 given)");
    EXPECT_EQ(fehler(n, "fehlt", {}), "'Neu' object has no attribute 'fehlt'");
    // Added to the class after n was made; the look-up through the class still finds it.
    exec("def f_mit_fehler(self, key):\n    raise KeyError(key)\nNeu.h = f_mit_fehler\n");
    // The text of a KeyError is its key's repr, quotes included.
    EXPECT_EQ(fehler(n, "h", {py::kw("key", "x")}), "'x'");
}

TEST_F(KeywordCall, TheRecursionLimitHolds) {
    exec("Neu.t = lambda self, key: tief(key)\n");
    EXPECT_EQ(fehler(eval("n"), "t", {py::kw("key", 0)}), "maximum recursion depth exceeded");
}

}  // namespace
