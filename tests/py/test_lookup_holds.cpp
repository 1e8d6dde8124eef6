// The method look-ups that probe an instance dict hold what they found: a
// key of the method's hash whose __eq__ takes the method off the class (and
// lets its memory be reused) or replaces the instance dict must leave the
// answer Python's own look-up gives, and touch no freed memory.
#include <gtest/gtest.h>

#include <string>

#include "py/function.h"
#include "py/module.h"
#include "py/own_method.h"
#include "tests/py/interpreter.h"

namespace {

py::Object Eigen_m(py::Object) { return py::Object("eigen"); }
py::Object Eigen_cm(py::Object) { return py::Object("klasse"); }

const py::Name kM("m");

// A key with the hash of "m" whose first comparison runs `tat` (Python
// statements), then fills the freed blocks of the common sizes with other
// objects, as later allocations would.
class Lookup : public py_test::Interpreter {
protected:
    void with_key(const char* tat) {
        exec((std::string("class Boese(object):\n"
                          "    fertig = False\n"
                          "    def __hash__(self):\n"
                          "        return hash('m')\n"
                          "    def __eq__(self, other):\n"
                          "        if not Boese.fertig:\n"
                          "            Boese.fertig = True\n"
                          "            ") +
              tat +
              "\n"
              "            Boese.fuell = [lambda: 'fremd' for i in range(4)] + ['x' * n for n in range(12, 68)]\n"
              "        return False\n"
              "k.__dict__[Boese()] = 1\n")
                 .c_str());
    }
};

// Each case: what the key's __eq__ does, and the call's path (plain text
// name, or a py::Name with its remembered class look-up).
TEST_F(Lookup, ACallFromCppCallsTheMethodPythonFound) {
    struct Fall {
        const char* tat;
        bool mit_name;
    };
    const Fall faelle[] = {
        {"del K.m; K.m = lambda self: 'neu'", false},
        {"del K.m; K.m = lambda self: 'neu'", true},
        {"k.__dict__ = {}", false},
        {"k.__dict__ = {}", true},
    };
    for (const Fall& f : faelle) {
        exec("class K(object):\n    def m(self):\n        return 'alt'\nk = K()\n");
        with_key(f.tat);
        py::Object k = eval("k");
        py::Object r = f.mit_name ? k.call(kM) : k.call("m");
        EXPECT_EQ(r.as_string(), "alt") << f.tat;
        EXPECT_EQ(eval("k.m()").as_string(), f.tat[0] == 'd' ? "neu" : "alt") << "afterwards: " << f.tat;
    }
}

TEST_F(Lookup, IsOwnAnswersForTheMethodPythonFound) {
    for (bool mit_name : {false, true}) {
        exec("class K(object):\n    pass\nk = K()\n");
        py::Class(eval("K"), "test").method("m", Eigen_m);
        with_key("del K.m; K.m = lambda self: 'neu'");
        py::Object k = eval("k");
        // Python binds the function it found before the probe: the class's own.
        EXPECT_TRUE(mit_name ? py::is_own(k, kM, Eigen_m) : py::is_own(k, "m", Eigen_m));
        EXPECT_FALSE(py::is_own(k, "m", Eigen_m));  // now the lambda
    }
}

TEST_F(Lookup, IsOwnClassMethodAnswersForTheClassMethodPythonFound) {
    exec("class K(object):\n    pass\nk = K()\n");
    py::Class(eval("K"), "test").class_method("m", Eigen_cm);
    with_key("del K.m; K.m = 5");
    EXPECT_TRUE(py::is_own_class_method(eval("k"), "m", Eigen_cm));
    EXPECT_FALSE(py::is_own_class_method(eval("k"), "m", Eigen_cm));
}

}  // namespace
