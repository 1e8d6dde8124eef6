// Type tests and index_of.
#include <gtest/gtest.h>

#include "py/module.h"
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

// Reads by an interned str key: a dict of str keys is searched by its own
// lookup directly, any other dict as PyDict_GetItem searches it; both give
// the same answers, and attribute reads through an instance's __dict__ too.
TEST_F(Types, StrKeyedReadsAnswerAsTheDictDoes) {
    py::detail::watch_interpreter();  // as a module's start does: the str lookup is known
    static const py::Name kA("a"), kC("c");
    struct Fall {
        const char* dict;
        const char* a;  // repr of d["a"], or the error of reading it
    } faelle[] = {
        {"{'a': 1, 'b': 2}", "1"},
        {"{'b': 2}", "KeyError: 'a'"},
        {"{'a': 'x', 1: 2, (3,): 4}", "'x'"},
        {"{u'a': 5}", "5"},  // equal unicode key
        {"dict.fromkeys(range(100), 0)", "KeyError: 'a'"},
    };
    for (const Fall& f : faelle) {
        py::Object d = eval(f.dict);
        std::string got;
        try {
            got = d[kA].repr().as_string();
        } catch (py::Error& e) {
            got = (e.matches(PyExc_KeyError) ? "KeyError: " : "other: ") + e.message();
        }
        EXPECT_EQ(got, f.a) << f.dict;
    }
    // Attributes: an instance dict of str keys, and one that also holds another key.
    exec("class C(object):\n    pass\nc = C()\nc.a = 7\nd = C()\nd.a = 8\nd.__dict__[1] = 2\n");
    EXPECT_EQ(eval("c").get(kA).as_long(), 7);
    EXPECT_EQ(eval("d").get(kA).as_long(), 8);
    EXPECT_FALSE(eval("c").has(kC.text()));
}

// append on a list subclass calls its own append, as Python does.
TEST_F(Types, AppendCallsAListSubclasssOwnAppend) {
    exec("class Protokoll(list):\n    def append(self, x):\n        list.append(self, ('gesehen', x))\n"
         "p = Protokoll()\nl = []\n");
    eval("p").append(py::Object(1));
    eval("l").append(py::Object(2));
    EXPECT_EQ(eval("(p, l)").repr().as_string(), "([('gesehen', 1)], [2])");
}

// A module as sys.modules holds it, and a class's method told by the
// namespace its function runs in.
TEST_F(Types, LoadedModulesAndTheirOwnMethods) {
    exec("import json.decoder, sys\nsys.modules.pop('kx7_nie_importiert', None)\n");
    EXPECT_TRUE(py::loaded_module("json.decoder").is(eval("sys.modules['json.decoder']")));
    EXPECT_FALSE(py::loaded_module("kx7_nie_importiert").valid());
    py::Object decoder = eval("json.decoder"), klasse = eval("json.decoder.JSONDecoder");
    EXPECT_TRUE(py::method_of_module(klasse, "decode", decoder));
    EXPECT_FALSE(py::method_of_module(klasse, "decode", eval("sys")));
    exec("class Eigen(json.decoder.JSONDecoder):\n    def decode(self, s):\n        return s\n");
    EXPECT_FALSE(py::method_of_module(eval("Eigen"), "decode", decoder));
    EXPECT_TRUE(py::method_of_module(eval("Eigen"), "raw_decode", decoder));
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
