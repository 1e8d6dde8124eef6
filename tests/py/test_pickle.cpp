// The plain-data pickle reader against cPickle.loads, and store[key] of
// shelve stores read through it.
#include <gtest/gtest.h>

#include <string>

#include "py/pickle.h"
#include "tests/py/interpreter.h"

namespace {

class PickleTest : public py_test::Interpreter {
protected:
    void SetUp() override {
        Interpreter::SetUp();
        exec("import cPickle, pickle\n"
             "def form(v):\n"
             "    # The value's repr with the type of every part, so 1 == 1.0 == True tell apart.\n"
             "    if isinstance(v, (list, tuple)):\n"
             "        return '%s[%s]' % (type(v).__name__, ','.join(form(x) for x in v))\n"
             "    if isinstance(v, dict):\n"
             "        return 'dict{%s}' % ','.join(sorted(form(k) + ':' + form(x) for k, x in v.items()))\n"
             "    return '%s(%r)' % (type(v).__name__, v)\n");
    }

    // The reader's value of `bytes` in form(), or "" when it gives up.
    std::string gelesen(const py::Object& bytes) {
        py::Object wert = py::plain_pickle_loads(bytes);
        EXPECT_FALSE(PyErr_Occurred());
        if (!wert.valid()) return "";
        globals_.setitem("_w", wert);
        return eval("form(_w)").as_string();
    }
    // cPickle's value of `bytes` in form(), or "error".
    std::string von_cpickle(const py::Object& bytes) {
        globals_.setitem("_b", bytes);
        exec("try:\n    _r = form(cPickle.loads(_b))\nexcept Exception:\n    _r = 'error'\n");
        return eval("_r").as_string();
    }
};

TEST_F(PickleTest, PlainDataReadsAsCPickleReadsItInEveryProtocol) {
    const char* werte[] = {
        "{'reps': [('2026-12-1', 0), ('2026-12-2', 10)], '2026-12-1': {'heute_falsch': ['S0-1', 'S0-2', 'S0-1']}}",
        "{'zeitdauer_heute': [('2026-12-1', 1, 2.5, 0, 3), ('2026-12-2', 2, 3.5, 1, 4)], 'x': None}",
        "[u'K\\xe4se', u'', 'quote\\'s', '\"', '']",
        "[0, 1, -1, True, False, 2 ** 31 - 1, -2 ** 31, 2 ** 40, -2 ** 62, 255, 256, 65535, 65536, 10, -10]",
        "[1.5, -0.0, 1e300, -1e-300, float('inf'), 0.1]",
        "((), (1,), (1, 2), (1, 2, 3), (1, 2, 3, 4), [[], {}, [()]])",
        "{(1, 'a'): 2, 3: {4: [5]}, None: True, 1.5: 'x'}",
        "dict(('k%d' % i, ['v%d' % j for j in range(i)]) for i in range(300))",
    };
    for (const char* wert : werte) {
        globals_.setitem("_v", eval(wert));
        for (int protokoll = 0; protokoll <= 2; ++protokoll) {
            for (const char* modul : {"cPickle", "pickle"}) {
                py::Object bytes = eval((std::string(modul) + ".dumps(_v, " + std::to_string(protokoll) + ")").c_str());
                EXPECT_EQ(gelesen(bytes), von_cpickle(bytes)) << wert << " protocol " << protokoll << " " << modul;
            }
        }
    }
}

TEST_F(PickleTest, SharedValuesStayShared) {
    exec("x = ['a']\ns = 'text'\nv = {'a': [x, x, (s, s)], 'b': x}\n");
    for (int protokoll = 0; protokoll <= 2; ++protokoll) {
        globals_.setitem("_r", py::plain_pickle_loads(eval(("cPickle.dumps(v, " + std::to_string(protokoll) + ")").c_str())));
        EXPECT_TRUE(eval("_r['a'][0] is _r['a'][1] is _r['b'] and _r['a'][2][0] is _r['a'][2][1]").truthy());
    }
}

// Pickles that the reader leaves to cPickle: other data, forms cPickle reads
// by rules of its own, and broken pickles. Where the reader does give a value
// it is cPickle's.
TEST_F(PickleTest, AnythingElseIsLeftToCPickle) {
    struct Fall {
        const char* bytes;  // a Python expression
        bool gelesen;       // whether the reader takes it
    };
    const Fall faelle[] = {
        {"cPickle.dumps(['a\\nb', 'c\\\\d'], 0)", false},  // escapes in a text
        {"cPickle.dumps([u'a\\\\u0041'], 0)", false},
        {"cPickle.dumps(u'\\u20ac', 0)", false},
        {"cPickle.dumps('a\"b\\'c', 0)", false},
        {"cPickle.dumps('\\xe4', 0)", false},
        {"cPickle.dumps([u'\\u20ac', 'a\"b\\'c', '\\xe4'], 2)", true},
        {"cPickle.dumps(2 ** 70, 2)", false},
        {"cPickle.dumps(2 ** 70, 0)", false},
        {"cPickle.dumps(set([1]), 2)", false},
        {"cPickle.dumps(__import__('datetime').date(2026, 12, 1), 0)", false},
        {"'I00\\n.'", true},
        {"'I01\\n.'", true},
        {"'I10\\n.'", true},
        {"'I-0\\n.'", false},    // False for cPickle
        {"'I010\\n.'", false},   // octal for cPickle
        {"'I+1\\n.'", false},
        {"'I0x1f\\n.'", false},
        {"'I99999999999999999999\\n.'", false},
        {"'I9223372036854775807\\n.'", true},
        {"'I9223372036854775808\\n.'", false},  // a long for cPickle
        {"'I-9223372036854775808\\n.'", true},
        {"'I-9223372036854775809\\n.'", false},
        {"\"S'abc'  \\n.\"", true},
        {"\"S'abc'\\xe4\\n.\"", true},  // cPickle strips high bytes at the line end too
        {"\"S'abc\\\"\\n.\"", false},
        {"\"S'\\n.\"", false},
        {"\"S'abc'\"", false},
        {"\"(lp0\\nS'a'\\np01\\nag01\\na.\"", false},  // a memo key of another form
        {"\"(lp0\\nS'a'\\np1\\nag1\\na.\"", true},
        {"\"(lp0\\nS'a'\\np1\\nag2\\na.\"", false},    // an unknown memo key
        {"\"(lp0\\nS'a'\\np1\\nah\\x01a.\"", false},   // memo kinds mixed
        {"'Finf\\n.'", true},
        {"'F1e999\\n.'", false},  // OverflowError for cPickle
        {"'F1.5x\\n.'", false},
        {"\"(dp0\\n(lp1\\nI1\\naI2\\ns.\"", false},  // a list as a key
        {"\"(dp0\\nS'a'\\n.\"", true},                // the dict is on top
        {"\"(lp0\\nI1\\na\"", false},                 // no STOP
        {"''", false},
        {"'.'", false},
        {"'t.'", false},
        {"'\\x80\\x03N.'", false},
        {"'\\x80\\x02K\\x05\\x85.'", true},
        {"'\\x80\\x02X\\x02\\x00\\x00\\x00\\xff\\xfe.'", false},  // no UTF-8
        {"'\\x80\\x02T\\xff\\xff\\xff\\xff.'", false},
        {"u'N.'", false},  // no str
    };
    for (const Fall& f : faelle) {
        py::Object bytes = eval(f.bytes);
        const std::string wert = gelesen(bytes);
        EXPECT_EQ(!wert.empty(), f.gelesen) << f.bytes;
        if (!wert.empty()) {
            EXPECT_EQ(wert, von_cpickle(bytes)) << f.bytes;
        }
    }
}

// store[key] of shelve stores: equal to Python's reading in every case, the
// shelf's cache used and filled as Shelf.__getitem__ does, a replaced
// __getitem__ used.
TEST_F(PickleTest, ShelfItemsReadAsShelveReadsThem) {
    exec("import shelve, tempfile, shutil, os, datetime\n"
         "d = tempfile.mkdtemp(prefix='kx7test_pickle_')\n"
         "s = shelve.open(os.path.join(d, 'verlauf.dat'))\n"
         "s['plain'] = {'reps': [('2026-12-1', 3)], '2026-12-1': {'heute_falsch': [u'a', 'b']}}\n"
         "s['datum'] = {'tag': datetime.date(2026, 12, 1)}\n"
         "s.close()\n"
         "s = shelve.open(os.path.join(d, 'verlauf.dat'))\n");
    auto item = [&](const char* key) { return py::shelf_getitem(eval("s"), py::Object(key)); };
    try {
        for (const char* key : {"plain", "datum"}) {
            globals_.setitem("_w", item(key));
            globals_.setitem("_k", py::Object(key));
            EXPECT_TRUE(eval("form(_w) == form(s[_k]) and not s.cache").truthy()) << key;
        }
        globals_.setitem("_fehler", py::Object("none"));
        try {
            item("fehlt");
        } catch (py::Error& e) {
            globals_.setitem("_fehler", py::Object(e.matches(PyExc_KeyError) ? "KeyError" : "other"));
        }
        EXPECT_EQ(eval("_fehler").as_string(), "KeyError");

        exec("s.close()\ns = shelve.open(os.path.join(d, 'verlauf.dat'), writeback=True)\n");
        globals_.setitem("_w", item("plain"));
        EXPECT_TRUE(eval("s.cache['plain'] is _w and s['plain'] is _w").truthy());
        exec("s.cache['plain'] = 'aus dem cache'\n");
        EXPECT_EQ(item("plain").as_string(), "aus dem cache");

        exec("s.__getitem__ = lambda key: 'eigen'\n");
        EXPECT_EQ(item("plain").as_string(), "eigen");
        exec("del s.__getitem__\n"
             "class Eigen(shelve.DbfilenameShelf):\n"
             "    def __getitem__(self, key):\n"
             "        return 'unterklasse'\n"
             "s.close()\ns = Eigen(os.path.join(d, 'verlauf.dat'))\n");
        EXPECT_EQ(item("plain").as_string(), "unterklasse");
        exec("s.close()\nshutil.rmtree(d)\n");
    } catch (...) {
        exec("shutil.rmtree(d, True)\n");
        throw;
    }
}

}  // namespace
