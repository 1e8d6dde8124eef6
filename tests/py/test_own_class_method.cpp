// py::is_own_class_method: a class method of this layer recognised until it is replaced.
#include <gtest/gtest.h>

#include "py/module.h"
#include "py/own_method.h"
#include "tests/py/interpreter.h"

namespace {

py::Object Eigen_kurz(py::Object, py::Object x) { return x; }
py::Object Eigen_anders(py::Object, py::Object x) { return x; }
bool Eigen_ist(py::Object self) { return py::is_own_class_method(self, "kurz", Eigen_kurz); }

class OwnClassMethod : public py_test::Interpreter {
protected:
    void SetUp() override {
        Interpreter::SetUp();
        exec("class K(object):\n    pass\n");
        py::Class(eval("K"), "test").class_method("kurz", Eigen_kurz, {"x"}).class_method("anders", Eigen_anders, {"x"});
        globals_.setitem("ist_eigen", py::function("ist_eigen", Eigen_ist, {"obj"}));
    }
};

TEST_F(OwnClassMethod, RecognisedUntilReplaced) {
    EXPECT_TRUE(eval("ist_eigen(K())").truthy());
    exec("class U(K):\n    pass\nclass V(K):\n    @classmethod\n    def kurz(cls, x):\n        return x\n"
         "class W(K):\n    kurz = K.__dict__['anders']\n");
    EXPECT_TRUE(eval("ist_eigen(U())").truthy());
    EXPECT_FALSE(eval("ist_eigen(V())").truthy());    // a subclass's own class method
    EXPECT_FALSE(eval("ist_eigen(W())").truthy());    // another function of the layer
    exec("k = K()\nk.kurz = lambda x: x\n");
    EXPECT_FALSE(eval("ist_eigen(k)").truthy());      // an instance attribute hides it
    exec("class X(K):\n    def kurz(self, x):\n        return x\n");
    EXPECT_FALSE(eval("ist_eigen(X())").truthy());    // a plain method in its place
    EXPECT_FALSE(eval("ist_eigen(3)").truthy());
}

}  // namespace
