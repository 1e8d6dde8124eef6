// Exact type tests and index_of.
#include <gtest/gtest.h>

#include "py/blattkunde_typen.h"

namespace {

class Typen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Py_IsInitialized()) Py_Initialize();
    }
    // Evaluates one expression in the namespace of __main__, so names set on that module are
    // visible to the code.
    static py::Object eval(const char* code) {
        // PyImport_AddModule returns a borrowed reference, while PyRun_String below returns a new
        // one; borrow and steal keep the counts right.
        py::Object main = py::Object::borrow(PyImport_AddModule("__main__"));
        py::Object globals = main.get("__dict__");
        return py::Object::steal(PyRun_String(code, Py_eval_input, globals.ptr(), globals.ptr()));
    }
};

TEST_F(Typen, ExactTypesOnly) {
    EXPECT_TRUE(py::is_exact_str(py::Object("a")));
    EXPECT_FALSE(py::is_exact_str(py::unicode("a")));
    EXPECT_FALSE(py::is_exact_str(eval("type('S', (str,), {})('a')")));
    EXPECT_TRUE(py::is_exact_dict(py::dict()));
    EXPECT_FALSE(py::is_exact_dict(eval("__import__('collections').OrderedDict()")));
    EXPECT_TRUE(py::is_exact_list(py::list()));
    EXPECT_FALSE(py::is_exact_list(py::tuple()));
    // An empty Object holds no Python value, and the test must answer false for it.
    EXPECT_FALSE(py::is_exact_str(py::Object()));
}

TEST_F(Typen, IndexOfIsTheFirstEqualPosition) {
    // Position 3 holds the float itself, but the search for 1.0 stops at position 1, because
    // equality decides and not type.
    py::Object liste = eval("['a', 1, 'a', 1.0]");
    EXPECT_EQ(py::index_of(liste, py::Object("a")).as_long(), 0);
    EXPECT_EQ(py::index_of(liste, py::Object(1.0)).as_long(), 1);  // 1 == 1.0
    EXPECT_EQ(py::index_of(eval("('x', 'y')"), py::Object("y")).as_long(), 1);
    EXPECT_EQ(py::index_of(eval("'abc'"), py::Object("c")).as_long(), 2);  // str.index
}

TEST_F(Typen, IndexOfFailuresAreThePythonErrors) {
    try {
        py::index_of(eval("['a']"), py::Object("b"));
        ADD_FAILURE() << "no exception";
    } catch (py::Error& e) {
        EXPECT_TRUE(e.matches(PyExc_ValueError));
    }
    try {
        // A set has no index method, so the error is an AttributeError and not a ValueError.
        py::index_of(eval("set(['a'])"), py::Object("a"));
        ADD_FAILURE() << "no exception";
    } catch (py::Error& e) {
        EXPECT_TRUE(e.matches(PyExc_AttributeError));
    }
}

// The search for "x" first compares element 0, whose __eq__ empties the list and returns False,
// since None or False is False. Position 1 no longer exists by then, so the search has to end with
// a ValueError and must not read the old element.
TEST_F(Typen, IndexOfSurvivesAComparisonThatEmptiesTheList) {
    py::Object liste = eval("[]");
    py::Object leerer = eval("type('L', (), {'__eq__': lambda s, o: liste.__delslice__(0, 99) or False})()");
    // The lambda looks up liste as a global when it is called, so the name has to be in __main__
    // before index_of runs.
    PyObject_SetAttrString(eval("__import__('__main__')").ptr(), "liste", liste.ptr());
    liste.append(leerer);
    liste.append(py::Object("x"));
    try {
        py::index_of(liste, py::Object("x"));
        ADD_FAILURE() << "no exception";
    } catch (py::Error& e) {
        EXPECT_TRUE(e.matches(PyExc_ValueError));
    }
}

}  // namespace
