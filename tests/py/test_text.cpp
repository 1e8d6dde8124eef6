// py::as_u32 / py::unicode_u32: str and unicode as code points and back;
// py::bytes_of / py::str_filled: a str's bytes without copies.
#include <gtest/gtest.h>

#include <cstring>

#include "py/text.h"
#include "tests/py/interpreter.h"

namespace {

using CodePoints = py_test::Interpreter;

TEST_F(CodePoints, ByteAndUnicodeTextsGiveTheirCharacters) {
    // The doubled backslashes leave the escapes to Python, so the str holds UTF-8: e2 99 a0 are
    // three bytes but one code point, U+2660.
    EXPECT_EQ(py::as_u32(eval("'5+\\xe2\\x99\\xa0 K\\xc3\\xb6nig'")), U"5+\u2660 K\u00f6nig");
    // U+1F0A1 must come out as one char32_t, even where Python's unicode stores it as a surrogate
    // pair.
    EXPECT_EQ(py::as_u32(eval("u'\\u2665\\U0001F0A1x'")), U"\u2665\U0001F0A1x");
    EXPECT_EQ(py::as_u32(eval("''")), U"");
}

TEST_F(CodePoints, BackToUnicodeRoundTrips) {
    py::Object u = py::unicode_u32(U"Pik \u2660\nHerz \u2665 \U0001F0A1");
    EXPECT_TRUE(PyUnicode_CheckExact(u.ptr()));
    EXPECT_TRUE(u == eval("u'Pik \\u2660\\nHerz \\u2665 \\U0001F0A1'"));
    EXPECT_EQ(py::as_u32(u), U"Pik \u2660\nHerz \u2665 \U0001F0A1");
    EXPECT_TRUE(py::unicode_u32(U"") == eval("u''"));
}

TEST_F(CodePoints, BadInputRaisesThePythonError) {
    try {
        // The byte ff occurs in no UTF-8 sequence, so decoding must fail.
        py::as_u32(eval("'\\xff'"));
        FAIL() << "no error";
    } catch (py::Error& e) {
        EXPECT_TRUE(e.matches(PyExc_UnicodeDecodeError));
    }
    try {
        py::as_u32(py::None);
        FAIL() << "no error";
    } catch (py::Error& e) {
        EXPECT_TRUE(e.matches(PyExc_TypeError));
        EXPECT_NE(e.message().find("NoneType"), std::string::npos);
    }
}

TEST_F(CodePoints, BytesOfAStrAndAStrFilledInPlace) {
    // The explicit length keeps the NUL and the b in the expected view, which would otherwise end
    // after a. The result views the str's own bytes, so the temporary from eval has to outlive the
    // comparison, as it does within one expression.
    EXPECT_EQ(py::bytes_of(eval("'a\\x00b'")), std::string_view("a\0b", 3));
    EXPECT_EQ(py::bytes_of(eval("type('S', (str,), {})('unter')")), "unter");
    EXPECT_EQ(py::bytes_of(eval("''")).size(), 0u);
    for (const char* kein_str : {"u'a'", "None", "bytearray('a')"}) {
        try {
            py::bytes_of(eval(kein_str));
            ADD_FAILURE() << kein_str;
        } catch (py::Error& e) {
            EXPECT_TRUE(e.matches(PyExc_TypeError)) << kein_str;
        }
    }
    // The callback writes exactly the three bytes asked for; memcpy carries the NUL at which a
    // string copy would stop.
    py::Object s = py::str_filled(3, [](char* out) { std::memcpy(out, "x\0y", 3); });
    EXPECT_TRUE(PyString_CheckExact(s.ptr()) && s == eval("'x\\x00y'"));
    EXPECT_TRUE(py::str_filled(0, [](char*) {}) == eval("''"));
}

}  // namespace
