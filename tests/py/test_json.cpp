// The JSON reader against json.loads, and the test of json.loads being the
// json package's own.
#include <gtest/gtest.h>

#include <string>

#include "py/json.h"
#include "tests/py/interpreter.h"

namespace {

// Compares py::plain_json_loads with Python's json.loads on the same texts and checks when
// json.loads still counts as the package's own. Both results are rendered by the Python function
// form, so types are compared along with values. The reader may give up on a text by returning an
// invalid handle, but a value it does return has to be json's. For well-formed texts giving up is
// a failure too.
class JsonTest : public py_test::Interpreter {
protected:
    void SetUp() override {
        Interpreter::SetUp();
        exec("import json, random\n"
             "def form(v):\n"
             "    # The value's repr with the type of every part, so 1 == 1.0 == True and str/unicode tell apart.\n"
             "    if isinstance(v, list):\n"
             "        return 'list[%s]' % ','.join(form(x) for x in v)\n"
             "    if isinstance(v, dict):\n"
             "        return 'dict{%s}' % ','.join(sorted(form(k) + ':' + form(x) for k, x in v.items()))\n"
             "    return '%s(%r)' % (type(v).__name__, v)\n");
    }
    // The reader's value of `text` in form(), or "" when it gives up.
    std::string gelesen(const py::Object& text) {
        // Giving up must leave no Python error pending. The empty string can stand for it, because
        // form always puts a type name in front of a value.
        py::Object wert = py::plain_json_loads(text);
        EXPECT_FALSE(PyErr_Occurred());
        if (!wert.valid()) return "";
        globals_.setitem("_w", wert);
        return eval("form(_w)").as_string();
    }
    std::string von_json(const py::Object& text) {
        globals_.setitem("_t", text);
        // An error becomes the word 'error', which form never returns. A value read from a text
        // that json rejects is therefore a mismatch.
        exec("try:\n    _r = form(json.loads(_t))\nexcept Exception:\n    _r = 'error'\n");
        return eval("_r").as_string();
    }
};

TEST_F(JsonTest, WellFormedTextsReadAsJsonReadsThem) {
    // Lesson-like values and random ones, written with ASCII escapes and as UTF-8, with and without indents.
    exec("hand = {'nord': 'KD5.ADB3', 'reizung': ['1SA', 'pass'], 'nummer': 3, 'loesung': {'1': [u'K\\xf6nig', 'x']}}\n"
         "werte = [hand, [json.dumps([hand] * 3)], u'\\u2665 \\U0001F0A1 \"q\" \\\\ / \\b\\f\\n\\r\\t \\x7f', [], {}, [[]],\n"
         "         0, -0, 1, -1, 2 ** 31, -2 ** 63, 2 ** 64, 10 ** 30, 1.5, -0.0, 1e-300, 1e300, 0.1, 12.5e3,\n"
         "         True, False, None, {'a': 1, 'b': [None, True]}, u'', '']\n"
         "rng = random.Random(7)\n"
         "def zufall(tiefe):\n"
         "    art = rng.randrange(8 if tiefe < 4 else 5)\n"
         "    if art == 0: return rng.randrange(-10 ** 6, 10 ** 6)\n"
         "    if art == 1: return rng.uniform(-1e6, 1e6)\n"
         "    if art == 2: return u''.join(unichr(rng.choice([32, 65, 92, 34, 0xe4, 0x2665, 0x1F0A1, 10, 1]))"
         " for _ in range(rng.randrange(6)))\n"
         "    if art == 3: return rng.choice([None, True, False])\n"
         "    if art == 4: return 'abc'\n"
         "    if art == 5: return [zufall(tiefe + 1) for _ in range(rng.randrange(4))]\n"
         "    return dict(('k%d' % rng.randrange(5), zufall(tiefe + 1)) for _ in range(rng.randrange(4)))\n"
         "werte += [zufall(0) for _ in range(200)]\n"
         "texte = []\n"
         "for w in werte:\n"
         "    for optionen in ({}, {'ensure_ascii': False}, {'indent': 2}, {'separators': (',', ':')}):\n"
         "        t = json.dumps(w, **optionen)\n"
         "        texte.append(t.encode('utf-8') if isinstance(t, unicode) else t)\n"
         "texte += ['  [1 , 2 ]\\n', '\\t{\"a\" :\\r\\n1}', '[1E5, 1e+2, 2E-2, 0.5e1]', '{\"a\": 1, \"a\": 2}',\n"
         "          '\"\\\\ud83d\\\\ude00\"', '\"\\\\u00E4\\\\u00e4\"', '\"\\xed\\xa0\\x80\"']\n");
    py::Object texte = eval("texte");
    for (Py_ssize_t i = 0; i < texte.len(); ++i) {
        py::Object text = texte[py::Object(static_cast<long>(i))];
        // The reader's "" for giving up never equals json's answer, so each of these texts must
        // really be read.
        EXPECT_EQ(gelesen(text), von_json(text)) << text.repr().as_string();
    }
}

TEST_F(JsonTest, EqualKeysShareOneObject) {
    // Asks for identity: the second object's key must be the same string object as the first
    // one's, not a second copy.
    globals_.setitem("_w", py::plain_json_loads(eval("'[{\"schluessel\": 1}, {\"schluessel\": 2}]'")));
    EXPECT_TRUE(eval("_w[0].keys()[0] is _w[1].keys()[0]").truthy());
}

// Texts the reader leaves to json: its errors and its extensions. Where the
// reader gives a value, it is json's.
TEST_F(JsonTest, AnythingElseIsLeftToJson) {
    // Each entry is Python source for a text, so backslashes are resolved twice, by C++ and then
    // by Python, before the reader sees them. Besides broken JSON there are json's extensions such
    // as NaN, unicode and bytearray input, and a number of 70 digits.
    const char* faelle[] = {"''", "' '", "'[1,]'", "'[1 2]'", "'{\"a\" 1}'", "'{\"a\": 1,}'", "'{1: 2}'",
                            "'[01]'", "'[1.]'", "'[1e]'", "'[1e+]'", "'[.5]'", "'[-]'", "'[+1]'", "'NaN'",
                            "'[Infinity]'", "'-Infinity'", "'[1] x'", "'[1]]'", "'\"a\\x01b\"'", "'\"a\\tb\"'",
                            "'\"\\\\x41\"'", "'\"\\\\u12\"'", "'\"\\\\u12g4\"'", "'\"\\\\ud83d\"'",
                            "'\"\\\\ud83d x\"'", "'\"\\\\ude00\"'", "'\"\\\\ud83d\\\\u0041\"'", "'\"\\xff\"'",
                            "'\"abc'", "'[\"abc'", "'nul'", "'[tru]'", "'[' * 300 + ']' * 300",
                            "'1' * 70", "u'[1]'", "bytearray('[1]')", "'[1, 2]\\x00'"};
    for (const char* fall : faelle) {
        py::Object text = eval(fall);
        const std::string wert = gelesen(text);
        // Giving up is allowed here for any text, so only a returned value is compared.
        if (!wert.empty()) {
            EXPECT_EQ(wert, von_json(text)) << fall;
        }
    }
    // Some cases are fixed exactly: a raw control character and 300 nested lists must be given up,
    // while 150 levels must still be read.
    EXPECT_EQ(gelesen(eval("'\"a\\x01b\"'")), "");
    EXPECT_EQ(gelesen(eval("'[' * 300 + ']' * 300")), "");
    EXPECT_EQ(gelesen(eval("'[' * 150 + ']' * 150")), von_json(eval("'[' * 150 + ']' * 150")));
}

TEST_F(JsonTest, LoadsIsTheDefaultUntilSomethingIsReplaced) {
    EXPECT_TRUE(py::json_loads_is_default(eval("json")));
    EXPECT_FALSE(py::json_loads_is_default(eval("random")));
    // The originals are kept inside the interpreter, so that each replacement below can be undone
    // from there.
    exec("import decimal\n"
         "alt_loads, alt_decoder = json.loads, json._default_decoder\n");
    // Each line changes one thing that affects what json.loads returns or how it works: the
    // function, the default decoder, its options or class, or a method or scanner set on the
    // decoder object itself.
    const char* ersetzungen[] = {
        "json.loads = lambda s, **k: alt_loads(s, **k)",
        "json._default_decoder = json.JSONDecoder(parse_float=decimal.Decimal)",
        "json._default_decoder = json.JSONDecoder(object_hook=dict)",
        "json._default_decoder = json.JSONDecoder(strict=False)",
        "json._default_decoder = json.JSONDecoder(encoding='latin-1')",
        "json._default_decoder = type('D', (json.JSONDecoder,), {})()",
        "json._default_decoder.decode = lambda s: 'eigen'",
        "json._default_decoder.scan_once = json.scanner.py_make_scanner(json._default_decoder)",
    };
    try {
        for (const char* ersetzung : ersetzungen) {
            exec(ersetzung);
            EXPECT_FALSE(py::json_loads_is_default(eval("json"))) << ersetzung;
            // Putting the two names back is not enough, because the last two replacements alter
            // alt_decoder itself. Its own decode is removed and its scanner rebuilt; the check
            // must accept this newly made scanner as the default.
            exec("json.loads, json._default_decoder = alt_loads, alt_decoder\n"
                 "alt_decoder.__dict__.pop('decode', None)\n"
                 "alt_decoder.scan_once = json.scanner.make_scanner(alt_decoder)\n");
            EXPECT_TRUE(py::json_loads_is_default(eval("json")));
        }
    } catch (...) {
        // The json module is shared by the whole process, so a replacement left behind by a
        // failing step would reach later tests. The exception is then passed on.
        exec("json.loads, json._default_decoder = alt_loads, alt_decoder\n");
        throw;
    }
}

}  // namespace
