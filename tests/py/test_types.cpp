// Type tests and index_of.
#include <gtest/gtest.h>

#include "py/types.h"
#include "tests/py/interpreter.h"

namespace {

using Types = py_test::Interpreter;

TEST_F(Types, ExactTypesOnly) {
    EXPECT_TRUE(py::is_exact_str(py::Object("a")));
    EXPECT_FALSE(py::is_exact_str(py::unicode("a")));
    EXPECT_FALSE(py::is_exact_str(eval("type('S', (str,), {})('a')")));
    EXPECT_TRUE(py::is_exact_dict(py::dict()));
    EXPECT_FALSE(py::is_exact_dict(eval("__import__('collections').OrderedDict()")));
    EXPECT_TRUE(py::is_exact_list(py::list()));
    EXPECT_FALSE(py::is_exact_list(py::tuple()));
    EXPECT_FALSE(py::is_exact_str(py::Object()));
}

TEST_F(Types, TellsTheKindsOfText) {
    EXPECT_TRUE(py::is_exact_str(eval("'2Karo'")));
    EXPECT_FALSE(py::is_exact_str(eval("type('S', (str,), {})('x')")));
    EXPECT_FALSE(py::is_exact_str(eval("u'2Karo'")));
    EXPECT_FALSE(py::is_exact_str(eval("None")));
    EXPECT_TRUE(py::is_unicode(eval("u'\\u2665'")));
    EXPECT_TRUE(py::is_unicode(eval("type('U', (unicode,), {})(u'x')")));
    EXPECT_FALSE(py::is_unicode(eval("'x'")));
    EXPECT_FALSE(py::is_unicode(eval("3")));
    EXPECT_FALSE(py::is_unicode(py::Object()));
    EXPECT_TRUE(py::is_exact_text(eval("'x'")));
    EXPECT_TRUE(py::is_exact_text(eval("u'\\u2663'")));
    EXPECT_FALSE(py::is_exact_text(eval("type('U', (unicode,), {})(u'x')")));
    EXPECT_FALSE(py::is_exact_text(eval("type('S', (str,), {})('x')")));
    EXPECT_FALSE(py::is_exact_text(eval("('x',)")));
    EXPECT_FALSE(py::is_exact_text(py::Object()));
}

TEST_F(Types, IndexOfIsTheFirstEqualPosition) {
    py::Object liste = eval("['a', 1, 'a', 1.0]");
    EXPECT_EQ(py::index_of(liste, py::Object("a")).as_long(), 0);
    EXPECT_EQ(py::index_of(liste, py::Object(1.0)).as_long(), 1);  // 1 == 1.0
    EXPECT_EQ(py::index_of(eval("('x', 'y')"), py::Object("y")).as_long(), 1);
    EXPECT_EQ(py::index_of(eval("'abc'"), py::Object("c")).as_long(), 2);  // str.index
}

TEST_F(Types, IndexOfFailuresAreThePythonErrors) {
    try {
        py::index_of(eval("['a']"), py::Object("b"));
        ADD_FAILURE() << "no exception";
    } catch (py::Error& e) {
        EXPECT_TRUE(e.matches(PyExc_ValueError));
    }
    try {
        py::index_of(eval("set(['a'])"), py::Object("a"));
        ADD_FAILURE() << "no exception";
    } catch (py::Error& e) {
        EXPECT_TRUE(e.matches(PyExc_AttributeError));
    }
}

TEST_F(Types, IndexOfSurvivesAComparisonThatEmptiesTheList) {
    py::Object liste = eval("[]");
    globals_.setitem("liste", liste);
    py::Object leerer = eval("type('L', (), {'__eq__': lambda s, o: liste.__delslice__(0, 99) or False})()");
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
