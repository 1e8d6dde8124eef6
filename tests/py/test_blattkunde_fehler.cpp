// py::error_text and py::attempt_or: the caught error described for a log.
#include <gtest/gtest.h>

#include "py/blattkunde_fehler.h"
#include "tests/py/interpreter.h"

namespace {

using ErrorText = py_test::Interpreter;

// Each statement runs through attempt_or, whose handler turns the caught error into text.
TEST_F(ErrorText, NamesTypeAndMessage) {
    struct Case {
        const char* stmt;
        const char* text;
    };
    // KeyError's message is the repr of the key, hence the quotes, and an empty message leaves off
    // the colon. The doubled backslash leaves the escape to Python. The UTF-8 literal is split
    // because C++ would otherwise read the d and e of "den" as further hex digits.
    const Case cases[] = {
        {"raise ValueError('kaputt: 3')", "ValueError: kaputt: 3"},
        {"{}['fehlt']", "KeyError: 'fehlt'"},
        {"raise IOError(2, 'No such file', 'x.qlx')", "IOError: [Errno 2] No such file: 'x.qlx'"},
        {"raise ValueError(u'Sch\\xe4den')", "ValueError: Sch\xc3\xa4" "den"},  // unicode as UTF-8
        {"raise RuntimeError()", "RuntimeError"},
        {"class Eigen(Exception): pass\nraise Eigen('x')", "Eigen: x"},
    };
    for (const Case& c : cases) {
        // Stays in place if the handler is never called, so the comparison below then fails.
        std::string text = "not handled";
        EXPECT_FALSE(py::attempt_or([&] { exec(c.stmt); }, [&](const py::Error& e) { text = py::error_text(e); }));
        EXPECT_EQ(text, c.text) << c.stmt;
        EXPECT_FALSE(PyErr_Occurred()) << c.stmt;
    }
}

TEST_F(ErrorText, AttemptOrPassesWhatIsNoOrdinaryError) {
    bool handled = false;
    EXPECT_THROW(py::attempt_or([&] { py::raise(PyExc_KeyboardInterrupt, "stop"); },
                                [&](const py::Error&) { handled = true; }),
                 py::Error);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(py::attempt_or([] {}, [&](const py::Error&) { handled = true; }));
    EXPECT_FALSE(handled);
}

}  // namespace
