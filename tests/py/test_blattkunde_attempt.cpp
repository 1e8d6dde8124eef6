// py::attempt: ordinary Python errors are dropped, the others pass.
#include <gtest/gtest.h>

#include "py/blattkunde_attempt.h"
#include "py/object.h"

namespace {

class Attempt : public ::testing::Test {
protected:
    // Runs once before the first test. The check lets several suites of one binary share an
    // interpreter that is already running.
    static void SetUpTestSuite() {
        if (!Py_IsInitialized()) Py_Initialize();
    }
};

TEST_F(Attempt, CompletedBodyReportsTrue) {
    int runs = 0;
    EXPECT_TRUE(py::attempt([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST_F(Attempt, OrdinaryErrorsAreDroppedWhereTheyArise) {
    // PyExc_Exception itself is in the list, so the base class counts as ordinary too, not just
    // its subclasses.
    for (PyObject* type : {PyExc_KeyError, PyExc_TypeError, PyExc_ValueError, PyExc_Exception}) {
        bool after = false;
        EXPECT_FALSE(py::attempt([&] {
            py::raise(type, "x");
            after = true;
        }));
        // raise leaves the body as a C++ exception, so the assignment behind it is skipped.
        EXPECT_FALSE(after);
        EXPECT_FALSE(PyErr_Occurred());
    }
}

TEST_F(Attempt, ErrorsOutsideExceptionPass) {
    // These three derive from BaseException but not from Exception, which is where the line is
    // drawn.
    for (PyObject* type : {PyExc_KeyboardInterrupt, PyExc_SystemExit, PyExc_GeneratorExit}) {
        try {
            py::attempt([&] { py::raise(type, "stop"); });
            ADD_FAILURE() << "no exception";
        } catch (py::Error& e) {
            EXPECT_TRUE(e.matches(type));
            EXPECT_FALSE(py::is_ordinary(e));
        }
    }
}

TEST_F(Attempt, CppExceptionsPass) {
    EXPECT_THROW(py::attempt([] { throw std::logic_error("bug"); }), std::logic_error);
}

}  // namespace
