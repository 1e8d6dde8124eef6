// Functions with further positional arguments, class methods, and calls from
// C++ into plain Python functions with keywords and defaults.
#include <gtest/gtest.h>

#include "py/module.h"
#include "tests/py/interpreter.h"

namespace {

// Covers both directions of calls between C++ and Python 2: C++ lambdas installed as functions and
// methods that Python calls, and Python functions called from C++ by name with positional and
// py::kw arguments. Each fixture first defines small classes in the interpreter; the tests then
// compare returned tuples, which show where each argument landed, or the exact text of the error.
// Methods are looked up on classic and new-style classes, on subclasses and on instances. The last
// fixture also checks defaults and reference counts over repeated calls.
class Varargs : public py_test::Interpreter {
protected:
    void SetUp() override {
        Interpreter::SetUp();
        exec("class Klassisch:\n    pass\nclass Neu(object):\n    pass\nclass Unter(Klassisch):\n    pass\n");
    }
    // Installs `f(self, a=None, b=None, *args)` returning (self, a, b, args) on `cls`.
    void install(const char* cls) {
        // The lambda takes self first, then one parameter for each name in the list, and last the
        // tuple of remaining positional arguments. The names and the parameters between self and
        // rest must agree in number and order.
        py::Class(eval(cls), "test").varargs_method(
            "f", [](py::Object self, py::Object a, py::Object b, py::Object rest) { return py::tuple({self, a, b, rest}); },
            {py::opt("a", py::None), py::opt("b", py::None)});
    }
};

TEST_F(Varargs, BindsOnClassicNewStyleAndSubclassInstances) {
    install("Klassisch");
    install("Neu");
    exec("k = Unter()\nn = Neu()\n");
    // f sits on Klassisch and k is an Unter, so the method is found by inheritance. 1 and 2 fill a
    // and b, and the rest becomes ('x', 'y').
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
    // The text of every method of the layer read through its class.
    EXPECT_EQ(raised("Neu.f(5)"),
              "TypeError: unbound method kx7.function object must be called with Neu instance as first argument (got "
              "int instance instead)");
}

TEST_F(Varargs, AFreeFunctionSetOnAClassBindsThereAndIsCalledFromCpp) {
    // Here self is listed among the names, because a free function knows nothing of a class. Bound
    // to k, the call with 1, 2, 3 gives self = k, a = 1 and rest = (2, 3).
    py::Object f = py::varargs_function(
        "zaehle", [](py::Object self, py::Object a, py::Object rest) { return py::tuple({self, a, rest}); },
        {"self", "a"});
    eval("Klassisch").set("zaehle", f);
    exec("k = Klassisch()\n");
    EXPECT_TRUE(eval("k.zaehle(1, 2, 3) == (k, 1, (2, 3))").truthy());
    EXPECT_TRUE(eval("k").call("zaehle", 1) == eval("(k, 1, ())"));
    // The class wraps the function in a method on access; im_func must still be the very object
    // that was set.
    EXPECT_TRUE(eval("Klassisch.zaehle.im_func").is(f));
    // The counts include self, so a call without arguments already has 1 given. Passing self by
    // keyword collides with the bound instance.
    EXPECT_EQ(raised("k.zaehle()"), "TypeError: zaehle() takes at least 2 arguments (1 given)");
    EXPECT_EQ(raised("k.zaehle(self=1)"), "TypeError: zaehle() got multiple values for keyword argument 'self'");
}

TEST_F(Varargs, ClassMethodsGetTheClassFromClassAndInstance) {
    py::Class(eval("Neu"), "test").class_method(
        "art", [](py::Object cls, py::Object x) { return py::tuple({cls, x}); }, {py::opt("x", 0)});
    exec("class Sub(Neu):\n    pass\n");
    // The class passed in is the one the call went through: Sub() gives Sub, although the method
    // was installed on Neu.
    EXPECT_TRUE(eval("Neu.art(1) == (Neu, 1) and Sub().art() == (Sub, 0)").truthy());
    EXPECT_TRUE(eval("Sub").call("art", py::kw("x", 2)) == eval("(Sub, 2)"));
}

// obj.call("name", py::kw(...)) to a plain Python function: the interpreter
// binds the keywords and defaults itself.
// The message of the error that `call` raises, or "no exception".
template <class F>
std::string fehlertext(F call) {
    // Only py::Error is turned into text, without the type name. Any other C++ exception leaves
    // the helper and fails the test.
    try {
        call();
    } catch (py::Error& e) {
        return e.message();
    }
    return "no exception";
}

class PythonCalls : public py_test::Interpreter {
protected:
    void SetUp() override {
        Interpreter::SetUp();
        // f takes surplus arguments in rest and mehr, so a test can see where they went, while g
        // accepts exactly one. tief calls itself without end for the recursion test, and frei
        // returns a closure over a and b.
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
             "def frei(a, b=2):\n"
             "    return lambda c=3: (a, b, c)\n"
             "n = Neu()\nk = Klassisch()\n");
    }
    template <class F>
    static std::string fehler(F call) { return fehlertext(call); }
};

TEST_F(PythonCalls, BindsKeywordsAndDefaultsAsPythonDoes) {
    py::Object n = eval("n"), k = eval("k");
    EXPECT_TRUE((n.call("f", py::kw("key", 1)) == eval("(n, 1, 7, (), {})")));
    // Keywords may come in any order. x matches no parameter and lands in mehr, while rest stays
    // empty.
    EXPECT_TRUE((n.call("f", py::kw("wert", 2), py::kw("key", 1), py::kw("x", 3)) == eval("(n, 1, 2, (), {'x': 3})")));
    // 1 goes to key, 2 replaces the default 7 of wert, and 3 is left for rest.
    EXPECT_TRUE((n.call("f", 1, 2, 3) == eval("(n, 1, 2, (3,), {})")));
    EXPECT_TRUE((k.call("f", py::kw("key", "a")) == eval("(k, 'a', 7)")));
    // A static method gets no self, so key is its sole argument.
    EXPECT_TRUE((n.call("aufrufbar", py::kw("key", 5)) == eval("('statisch', 5)")));
    // Free functions and closures, called directly.
    EXPECT_TRUE((eval("frei")(1)() == eval("(1, 2, 3)")));
    EXPECT_TRUE((eval("frei")(1, py::kw("b", 5))(py::kw("c", 4)) == eval("(1, 5, 4)")));
}

TEST_F(PythonCalls, PythonsErrors) {
    py::Object n = eval("n");
    EXPECT_EQ(fehler([&] { n.call("g", py::kw("wert", 1)); }), "g() got an unexpected keyword argument 'wert'");
    EXPECT_EQ(fehler([&] { n.call("g"); }), "g() takes exactly 2 arguments (1 given)");
    EXPECT_EQ(fehler([&] { n.call("g", 1, py::kw("key", 2)); }), "g() got multiple values for keyword argument 'key'");
    EXPECT_EQ(fehler([&] { n.call("fehlt"); }), "'Neu' object has no attribute 'fehlt'");
    // Set on the class after n was created, so h must be found through the class at the time of
    // the call. The text of a KeyError is the repr of its key, hence the quotes around x.
    exec("def f_mit_fehler(self, key):\n    raise KeyError(key)\nNeu.h = f_mit_fehler\n");
    EXPECT_EQ(fehler([&] { n.call("h", py::kw("key", "x")); }), "'x'");
    try {
        // An empty handle as a keyword's value must end in Python's SystemError instead of
        // reaching the function as an argument.
        n.call("f", py::kw("key", py::Object()));
        ADD_FAILURE() << "no exception";
    } catch (py::Error& e) {
        EXPECT_TRUE(e.matches(PyExc_SystemError));
    }
}

TEST_F(PythonCalls, MethodsAreFoundAsPythonFindsThem) {
    // Four places a method can come from: an override in a subclass, a function stored on the
    // instance and therefore called without self, a __getattribute__ that answers for every name,
    // and a classic class extended after its instance k was made.
    exec("class Unter(Neu):\n    def g(self, key):\n        return ('unter', key)\n"
         "u = Unter()\nv = Neu()\nv.g = lambda key: ('eigen', key)\n"
         "class Haken(Neu):\n    def __getattribute__(self, name):\n        return lambda key: ('haken', key)\n"
         "Klassisch.g = lambda self, key: ('klassisch', key)\n");
    EXPECT_TRUE(eval("u").call("g", py::kw("key", 1)) == eval("('unter', 1)"));
    EXPECT_TRUE(eval("v").call("g", py::kw("key", 2)) == eval("('eigen', 2)"));  // the instance's own first
    EXPECT_TRUE(eval("Haken()").call("g", 3) == eval("('haken', 3)"));
    EXPECT_TRUE(eval("k").call("g", py::kw("key", 4)) == eval("('klassisch', 4)"));
    EXPECT_TRUE(eval("n").call("f", 5) == eval("(n, 5, 7, (), {})"));
}

TEST_F(PythonCalls, TheRecursionLimitHolds) {
    // The lambda enters tief, which never returns. The limit must hold for frames entered from C++
    // too and arrive as an ordinary py::Error.
    exec("Neu.t = lambda self, key: tief(key)\n");
    EXPECT_EQ(fehler([&] { eval("n").call("t", py::kw("key", 0)); }), "maximum recursion depth exceeded");
}

}  // namespace

namespace {
// A plain function without *args, **kwargs or cells is entered straight into
// its frame, keywords placed by name and missing parameters from its defaults;
// every call it cannot bind so is left to the interpreter, with its errors.
class DirectFrames : public py_test::Interpreter {
protected:
    void SetUp() override {
        Interpreter::SetUp();
        // marke is a fresh object, so finding it in a result proves that the default itself was
        // passed. The list default is changed by each call, and its length counts the calls that
        // shared it.
        exec("marke = object()\n"
             "class Tag(object):\n"
             "    def get_metadata_heute(self, key, standard=marke, liste=[]):\n"
             "        liste.append(key)\n"
             "        return (key, standard, len(liste))\n"
             "    def zwei(self, a, b):\n"
             "        return (a, b)\n"
             "t = Tag()\n"
             "import sys\n");
    }
    template <class F>
    static std::string fehler(F call) { return fehlertext(call); }
};

TEST_F(DirectFrames, BindsAsPythonDoes) {
    py::Object t = eval("t");
    struct Fall {
        py::Object result;
        const char* expected;
    };
    // Braces evaluate their elements from left to right, so the four calls to get_metadata_heute
    // run in the written order and the shared list grows from 1 to 4. Reordering the cases would
    // change the expected lengths.
    const Fall faelle[] = {
        {t.call("get_metadata_heute", py::kw("key", "neu")), "('neu', marke, 1)"},
        {t.call("get_metadata_heute", "alt", py::kw("standard", 0)), "('alt', 0, 2)"},
        {t.call("get_metadata_heute", py::kw("standard", 5), py::kw("key", "x")), "('x', 5, 3)"},
        {t.call("get_metadata_heute", "y", 1), "('y', 1, 4)"},
        {t.call("zwei", py::kw("b", 2), py::kw("a", 1)), "(1, 2)"},
    };
    for (const Fall& f : faelle) EXPECT_TRUE(f.result == eval(f.expected)) << f.expected;
    // The default list is the function's own, shared between calls; defaults
    // replaced later are the ones taken.
    EXPECT_TRUE(eval("Tag.get_metadata_heute.func_defaults[1] == ['neu', 'alt', 'x', 'y']").truthy());
    // The new defaults bring a new empty list, so the count starts again at 1.
    exec("Tag.get_metadata_heute.im_func.func_defaults = ('anders', [])\n");
    EXPECT_TRUE(t.call("get_metadata_heute", py::kw("key", "z")) == eval("('z', 'anders', 1)"));
    // marke has to be a default again, or the calls counted below would not touch its references.
    exec("Tag.get_metadata_heute.im_func.func_defaults = (marke, [])\n");
    // No reference taken or lost by a call.
    const long refs = eval("sys.getrefcount(marke)").as_long();
    // Each result holds marke and is dropped at once. One reference lost per call would raise the
    // count by 100, one too many released would lower it.
    for (int i = 0; i < 100; ++i) t.call("get_metadata_heute", py::kw("key", "neu"));
    EXPECT_EQ(eval("sys.getrefcount(marke)").as_long(), refs);
}

TEST_F(DirectFrames, CallsItCannotBindGetPythonsErrors) {
    py::Object t = eval("t");
    // self is counted as in Python: it and a make 2 given, while b is missing. With three
    // positional arguments it becomes 4 given.
    EXPECT_EQ(fehler([&] { t.call("zwei", py::kw("a", 1)); }), "zwei() takes exactly 3 arguments (2 given)");
    EXPECT_EQ(fehler([&] { t.call("zwei", 1, py::kw("a", 2)); }),
              "zwei() got multiple values for keyword argument 'a'");
    EXPECT_EQ(fehler([&] { t.call("zwei", py::kw("a", 1), py::kw("c", 2)); }),
              "zwei() got an unexpected keyword argument 'c'");
    EXPECT_EQ(fehler([&] { t.call("zwei", 1, 2, 3); }), "zwei() takes exactly 3 arguments (4 given)");
    EXPECT_EQ(fehler([&] { t.call("get_metadata_heute"); }),
              "get_metadata_heute() takes at least 2 arguments (1 given)");
    // Replaced by a C function or a lambda on the instance: that one is called.
    exec("t.get_metadata_heute = {'key': 1}.get\n");
    EXPECT_TRUE(t.call("get_metadata_heute", "key") == eval("1"));
}
}  // namespace
