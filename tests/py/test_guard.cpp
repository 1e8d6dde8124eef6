// py::attempt: ordinary Python errors are dropped, the others pass.
#include <gtest/gtest.h>

#include "py/guard.h"
#include "tests/py/interpreter.h"

namespace {

using Attempt = py_test::Interpreter;

// Checks how Python errors raised inside a C++ callable are either swallowed or passed on. Errors
// derived from Exception end the body and turn into a false result, while interrupts, exits and
// foreign C++ exceptions travel on to the caller. item_or_empty follows the same rule for a single
// look-up, with an empty handle in place of false. attempt_or additionally hands the dropped error
// to a handler, which error_text describes as one line. After a dropped error no Python error may
// remain pending.
TEST_F(Attempt, CompletedBodyReportsTrue) {
    int runs = 0;
    EXPECT_TRUE(py::attempt([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST_F(Attempt, OrdinaryErrorsAreDroppedWhereTheyArise) {
    for (PyObject* type : {PyExc_KeyError, PyExc_TypeError, PyExc_ValueError, PyExc_Exception}) {
        bool after = false;
        // py::raise throws, so the line after it must not run. The pending error must be cleared
        // as well, or a later call into Python could seem to have failed.
        EXPECT_FALSE(py::attempt([&] {
            py::raise(type, "x");
            after = true;
        }));
        EXPECT_FALSE(after);
        EXPECT_FALSE(PyErr_Occurred());
    }
}

TEST_F(Attempt, ErrorsOutsideExceptionPass) {
    // These three derive from BaseException but not from Exception, so `except Exception` in
    // Python would let them through too.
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
    // A C++ exception that is no py::Error must keep its type on the way out.
    EXPECT_THROW(py::attempt([] { throw std::logic_error("bug"); }), std::logic_error);
}

class ItemOrEmpty : public py_test::Interpreter {
protected:
    py::Object run(const char* expr) const { return eval(expr); }
};

TEST_F(ItemOrEmpty, PresentItemsAsTheObjectsThemselves) {
    py::Object d = run("{'a': [1], 2: 'zwei'}");
    // Compared by identity: the handle refers to the stored list itself.
    EXPECT_TRUE(py::item_or_empty(d, "a").is(d["a"]));
    EXPECT_TRUE(py::item_or_empty(d, 2) == py::Object("zwei"));
    py::Object l = run("[10, 20, 30]");
    EXPECT_TRUE(py::item_or_empty(l, 2) == py::Object(30));
    // Negative indices count from the end as in Python, so -1 in a list of three is the item 30.
    EXPECT_TRUE(py::item_or_empty(l, -1) == py::Object(30));
    EXPECT_TRUE(py::item_or_empty(run("(1, 2)"), 0) == py::Object(1));
    EXPECT_TRUE(py::item_or_empty(run("'abc'"), 1) == py::Object("b"));
}

TEST_F(ItemOrEmpty, FailedLookupsGiveAnEmptyHandleAndLeaveNoError) {
    // Each pair is a container and a key. -3 is out of range for two items, since -3 + 2 is still
    // negative. In Python 2 keys() gives a list, here [1], so 5 is out of range as well.
    py::Object fehlende[][2] = {
        {run("{'a': 1}"), "b"},
        {run("{'a': 1}"), run("[]")},          // unhashable
        {run("[1, 2]"), 2},
        {run("[1, 2]"), -3},
        {run("(1,)"), "x"},                     // wrong key type
        {py::None, "a"},                        // cannot be indexed
        {run("{1: 2}.keys()"), 5},
    };
    for (auto& [c, k] : fehlende) {
        EXPECT_FALSE(py::item_or_empty(c, k).valid());
        EXPECT_FALSE(PyErr_Occurred());
    }
}

TEST_F(ItemOrEmpty, SubclassesOfDictKeepTheirOwnLookup) {
    // A direct dictionary look-up would report the key as missing; the subclass's __missing__ has
    // to be asked.
    exec("class D(dict):\n    def __missing__(self, k):\n        return 'fehlt'\n");
    EXPECT_TRUE(py::item_or_empty(run("D()"), "x") == py::Object("fehlt"));
}

TEST_F(ItemOrEmpty, InterruptsPass) {
    // The interrupt comes from within the look-up itself and must not be taken for a missing item.
    exec("class S(object):\n    def __getitem__(self, k):\n        raise KeyboardInterrupt\n");
    try {
        py::item_or_empty(run("S()"), 1);
        ADD_FAILURE() << "no exception";
    } catch (py::Error& e) {
        EXPECT_TRUE(e.matches(PyExc_KeyboardInterrupt));
    }
}

}  // namespace

// py::error_text and py::attempt_or: the caught error described for a log.
namespace {

using ErrorText = py_test::Interpreter;

TEST_F(ErrorText, NamesTypeAndMessage) {
    struct Case {
        const char* stmt;
        const char* text;
    };
    // An error without a message gives the bare type name with no colon. The umlaut becomes the
    // two bytes C3 A4; the literal is split after them because the following "de" would otherwise
    // be read as further hex digits.
    const Case cases[] = {
        {"raise ValueError('kaputt: 3')", "ValueError: kaputt: 3"},
        {"{}['fehlt']", "KeyError: 'fehlt'"},
        {"raise IOError(2, 'No such file', 'x.qlx')", "IOError: [Errno 2] No such file: 'x.qlx'"},
        {"raise ValueError(u'Sch\\xe4den')", "ValueError: Sch\xc3\xa4" "den"},  // unicode as UTF-8
        {"raise RuntimeError()", "RuntimeError"},
        {"class Eigen(Exception): pass\nraise Eigen('x')", "Eigen: x"},
    };
    for (const Case& c : cases) {
        // The preset text shows up in the comparison if the handler was never called.
        std::string text = "not handled";
        EXPECT_FALSE(py::attempt_or([&] { exec(c.stmt); }, [&](const py::Error& e) { text = py::error_text(e); }));
        EXPECT_EQ(text, c.text) << c.stmt;
        EXPECT_FALSE(PyErr_Occurred()) << c.stmt;
    }
}

TEST_F(ErrorText, AttemptOrPassesWhatIsNoOrdinaryError) {
    bool handled = false;
    // The handler must stay out of it when the error is passed on, so that an interrupt is not
    // logged as handled.
    EXPECT_THROW(py::attempt_or([&] { py::raise(PyExc_KeyboardInterrupt, "stop"); },
                                [&](const py::Error&) { handled = true; }),
                 py::Error);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(py::attempt_or([] {}, [&](const py::Error&) { handled = true; }));
    EXPECT_FALSE(handled);
}

}  // namespace
