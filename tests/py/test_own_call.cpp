// py::call_own: the class's own C++ function with plain values while nothing
// replaced it, else the named method with the arguments as written.
#include <gtest/gtest.h>

#include <string>

#include "py/module.h"
#include "py/own_call.h"
#include "tests/py/interpreter.h"

namespace {

const py::Name kMethode("methode");
int direkt = 0;  // how often a C++ function below ran

py::Object Eigen_methode(py::Object, py::Object a, py::Object b, py::Object c) {
    ++direkt;
    return py::tuple({py::Object("c++"), a, b, c});
}
void Eigen_still(py::Object self, py::Object wert) {
    ++direkt;
    self.set("gesehen", wert);
}
bool Eigen_frage(py::Object, py::Object wert) {
    ++direkt;
    return wert.truthy();
}

// The callers, as module code spells them: one positional argument, one
// keyword, one parameter left to the method's default (None).
py::Object Eigen_ruf(py::Object self, py::Object a, py::Object b) {
    return py::call_own(self, kMethode, Eigen_methode, a, py::kw("b", b), py::by_default(py::None));
}
void Eigen_ruf_still(py::Object self, py::Object wert) { py::call_own(self, "still", Eigen_still, py::kw("wert", wert)); }
py::Object Eigen_ruf_frage(py::Object self, py::Object wert) { return py::call_own(self, "frage", Eigen_frage, wert); }

class OwnCall : public py_test::Interpreter {
protected:
    void SetUp() override {
        Interpreter::SetUp();
        direkt = 0;
        exec("class Neu(object):\n    pass\nclass Klassisch:\n    pass\n"
             "def zeige(self, *a, **k):\n    return ('python', a, sorted(k.items()))\n");
        for (const char* cls : {"Neu", "Klassisch"})
            py::Class(eval(cls), "test")
                .method("methode", Eigen_methode, {"a", "b", py::opt("c", py::None)})
                .method("ruf", Eigen_ruf, {"a", "b"})
                .method("still", Eigen_still, {"wert"})
                .method("ruf_still", Eigen_ruf_still, {"wert"})
                .method("frage", Eigen_frage, {"wert"})
                .method("ruf_frage", Eigen_ruf_frage, {"wert"});
    }
};

TEST_F(OwnCall, TheOwnFunctionGetsThePlainValuesAndTheDefault) {
    exec("class LeerNeu(Neu):\n    pass\nclass LeerKlassisch(Klassisch):\n    pass\n");
    for (std::string obj : {"Neu()", "Klassisch()", "LeerNeu()", "LeerKlassisch()"}) {
        direkt = 0;
        EXPECT_TRUE(eval((obj + ".ruf(1, 2) == ('c++', 1, 2, None)").c_str()).truthy()) << obj;
        EXPECT_EQ(direkt, 1) << obj;
    }
}

// Each kind of replacement Python would find runs, called with the
// arguments as written: positional as positional, keywords by name, the
// defaulted parameter left out.
TEST_F(OwnCall, EachReplacementIsCalledByNameWithTheKeywords) {
    const char* erwartet = "('python', (1,), [('b', 2)])";
    for (std::string cls : {"Neu", "Klassisch"}) {
        exec(("C = " + cls + "\n").c_str());
        exec("class Unter(C):\n    methode = zeige\n"
             "i = C()\ni.methode = lambda *a, **k: zeige(None, *a, **k)\n"
             "class Ersetzt(C):\n    pass\n");
        EXPECT_EQ(eval("Unter().ruf(1, 2)").repr().as_string(), erwartet) << cls;  // a subclass's method
        EXPECT_EQ(eval("i.ruf(1, 2)").repr().as_string(), erwartet) << cls;        // an instance attribute
        // Put on a class after its own ran: the remembered look-up sees it.
        EXPECT_TRUE(eval("Ersetzt().ruf(1, 2) == ('c++', 1, 2, None)").truthy()) << cls;
        exec("Ersetzt.methode = zeige\n");
        EXPECT_EQ(eval("Ersetzt().ruf(1, 2)").repr().as_string(), erwartet) << cls;
        exec("C.methode = zeige\n");
        EXPECT_EQ(eval("C().ruf(1, 2)").repr().as_string(), erwartet) << cls;  // the class's own replaced
    }
    EXPECT_EQ(direkt, 2);  // the C++ methode only where nothing replaced it yet
}

// A void function's replacement runs for its effect, its result dropped; a
// bool function's answer is the Python value, from either path.
TEST_F(OwnCall, ResultsAsTheMethodGivesThem) {
    exec("n = Neu()\nn.ruf_still(7)\n"
         "class Anders(Neu):\n    def still(self, wert):\n        self.gesehen = -wert\n        return 'verworfen'\n"
         "    def frage(self, wert):\n        return 'ja'\n"
         "a = Anders()\n");
    EXPECT_EQ(eval("n.gesehen").as_long(), 7);
    EXPECT_TRUE(eval("a.ruf_still(wert=7) is None and a.gesehen == -7").truthy());
    EXPECT_TRUE(eval("Neu().ruf_frage(3) is True and Neu().ruf_frage(0) is False").truthy());
    EXPECT_EQ(eval("a.ruf_frage(0)").as_string(), "ja");
    EXPECT_EQ(py_test::outcome([&] { exec("class Fehler(Neu):\n    def frage(self):\n        pass\nFehler().ruf_frage(1)\n"); }),
              "TypeError: frage() takes exactly 1 argument (2 given)");
}

}  // namespace
