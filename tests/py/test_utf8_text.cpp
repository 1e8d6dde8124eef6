// py::utf8_as_unicode: byte strings decoded as UTF-8 with replacement, anything else as it is.
#include <gtest/gtest.h>

#include "py/utf8_text.h"
#include "tests/py/interpreter.h"

namespace {

class Utf8AsUnicode : public py_test::Interpreter {};

TEST_F(Utf8AsUnicode, ByteStringsAreDecodedEverythingElseStays) {
    exec("class Bytes(str):\n    pass\n");
    struct Fall {
        const char* wert;
        const char* erwartet;  // repr of the result
    };
    const Fall faelle[] = {
        {"'K\\xc3\\xb6nig'", "u'K\\xf6nig'"},          // UTF-8
        {"'K\\xf6nig'", "u'K\\ufffdnig'"},             // not UTF-8: replaced, no error
        {"Bytes('\\xe2\\x99\\xa5')", "u'\\u2665'"},    // a subclass of str
        {"u'Pik \\u2660'", "u'Pik \\u2660'"},
        {"3", "3"},
        {"None", "None"},
    };
    for (const Fall& f : faelle) {
        py::Object wert = eval(f.wert);
        py::Object ergebnis = py::utf8_as_unicode(wert);
        EXPECT_EQ(ergebnis.repr().as_string(), f.erwartet) << f.wert;
        if (!wert.isinstance(py::builtin("str"))) {
            EXPECT_TRUE(ergebnis.is(wert)) << f.wert;
        }
    }
}

}  // namespace
