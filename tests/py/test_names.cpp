// Interned names and the direct path into an instance's __dict__.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "py/object.h"
#include "tests/py/interpreter.h"

namespace {

using py_test::outcome;

using Names = py_test::Interpreter;


const py::Name kWert("wert");

TEST_F(Names, ManyTextsKeepTheirOwnNames) {
    // Far more spellings than the table starts with, each at its own address:
    // every one stays its own interned name, however the addresses hash.
    std::vector<std::string> texte;
    for (int i = 0; i < 20000; ++i) texte.push_back("n" + std::to_string(i));
    std::vector<PyObject*> erste;
    for (const std::string& t : texte) erste.push_back(py::detail::name(t.c_str()));
    for (std::size_t i = 0; i < texte.size(); ++i) {
        PyObject* n = py::detail::name(texte[i].c_str());
        ASSERT_EQ(n, erste[i]) << texte[i];
        ASSERT_EQ(std::string(PyString_AS_STRING(n)), texte[i]);
    }
    // A buffer whose text changes is a new name.
    char puffer[8] = "alpha";
    EXPECT_EQ(std::string(PyString_AS_STRING(py::detail::name(puffer))), "alpha");
    std::strcpy(puffer, "beta");
    EXPECT_EQ(std::string(PyString_AS_STRING(py::detail::name(puffer))), "beta");
}

TEST_F(Names, ANameIsTheInternedText) {
    EXPECT_EQ(kWert.ptr(), py::detail::name("wert"));
    exec("class K(object):\n    pass\nk = K()\n");
    py::Object k = eval("k");
    k.set(kWert, 7);
    EXPECT_EQ(eval("k.wert").as_long(), 7);
    EXPECT_EQ(k.get(kWert).as_long(), 7);
    EXPECT_EQ(eval("{'wert': 3}")[kWert].as_long(), 3);
    EXPECT_TRUE(eval("{'wert': 3}").contains(kWert));
    EXPECT_EQ(eval("k.__dict__").len(), 1);
}

// The direct path must never bypass what Python's protocol would do: a
// property that a class (or a base) gains later, a __setattr__ or a
// __getattr__ of its own, a subclass with a slot, an instance whose class
// is swapped.
TEST_F(Names, DescriptorsAddedLaterAreHonoured) {
    exec("class B(object):\n    pass\n"
         "class K(B):\n    pass\n"
         "k = K()\n");
    py::Object k = eval("k");
    for (int i = 0; i < 3; ++i) k.set(kWert, i);  // the class is known to be plain now
    EXPECT_EQ(k.get(kWert).as_long(), 2);
    exec("log = []\n"
         "B.wert = property(lambda s: 'prop', lambda s, v: log.append(v))\n");
    k.set(kWert, 5);
    EXPECT_EQ(eval("log").len(), 1);
    EXPECT_EQ(k.get(kWert).as_string(), "prop");
    EXPECT_EQ(eval("k.__dict__['wert']").as_long(), 2);  // untouched

    exec("del B.wert\n");
    EXPECT_EQ(k.get(kWert).as_long(), 2);
    k.set("wert", 9);  // a literal takes the same path
    EXPECT_EQ(eval("k.__dict__['wert']").as_long(), 9);

    exec("class S(object):\n"
         "    def __setattr__(self, n, v):\n        object.__setattr__(self, n, v * 10)\n"
         "    def __getattr__(self, n):\n        return 'fehlt'\n"
         "s = S()\n");
    py::Object s = eval("s");
    s.set(kWert, 4);
    EXPECT_EQ(s.get(kWert).as_long(), 40);
    EXPECT_EQ(s.get("anderes").as_string(), "fehlt");

    exec("class L(object):\n    __slots__ = ('wert',)\nl = L()\n");
    eval("l").set(kWert, 1);
    EXPECT_EQ(eval("l.wert").as_long(), 1);

    exec("class M(object):\n    wert = property(lambda s: 'von M')\n");
    k.set(kWert, 3);
    exec("k.__class__ = M\n");
    EXPECT_EQ(k.get(kWert).as_string(), "von M");
    EXPECT_EQ(raised("k.wert = 1"), "AttributeError: can't set attribute");
    py::Object leer = eval("K()");
    EXPECT_EQ(raised("K().wert"), "AttributeError: 'K' object has no attribute 'wert'");
    EXPECT_THROW(leer.get(kWert), py::Error);
}

// The direct read of a str-keyed dict takes the first probe itself: keys
// met at their first slot, behind other keys, behind deleted ones, and
// missing keys whose first slot is empty or taken, over tables small and
// grown, each as PyDict_GetItem answers.
TEST_F(Names, StrKeyedReadsAnswerAsTheDictDoes) {
    py::detail::watch_interpreter();  // as a module's start does: the str-keyed lookup is known
    ASSERT_TRUE(py::detail::str_dict_lookup);
    exec("import random\n"
         "r = random.Random(7)\n"
         "namen = ['n%d' % i for i in range(300)]\n"
         "dicts = []\n"
         "for groesse in (1, 3, 5, 9, 40, 300):\n"
         "    d = dict((n, i) for i, n in enumerate(namen[:groesse]))\n"
         "    for n in r.sample(namen[:groesse], groesse // 3): del d[n]\n"
         "    dicts.append(d)\n");
    py::Object dicts = eval("dicts");
    py::Object namen = eval("namen");
    for (const py::Object& d : dicts) {
        for (const py::Object& n : namen) {
            PyObject* key = n.ptr();
            Py_INCREF(key);  // interning may hand back another object for this reference
            PyString_InternInPlace(&key);
            py::Object gehalten = py::Object::steal(key);
            PyObject* erwartet = PyDict_GetItem(d.ptr(), key);
            EXPECT_EQ(py::detail::str_keyed_value(d.ptr(), key), erwartet) << n.as_string();
        }
    }
}

// The direct paths into a __dict__ and out of a stored record give what
// Python gives: a replaced value whose release swaps the instance's __dict__
// (the insert finishes in the dict it began in, as setattr's does), a missing
// key (KeyError naming it, or a dict subclass's __missing__), a key stored as
// unicode (lesson data as JSON gives it), the truth of records and values.
TEST_F(Names, DirectPathsGiveWhatPythonGives) {
    exec("class K(object):\n    pass\n"
         "k = K()\n"
         "class Weg(object):\n"
         "    def __del__(self):\n        k.__dict__ = {'neu': 1}\n");
    py::Object k = eval("k");
    for (int i = 0; i < 3; ++i) k.set(kWert, i);  // the class is known to be plain now
    exec("k.wert = Weg()\n");
    k.set(kWert, 5);
    EXPECT_EQ(eval("k.__dict__").repr().as_string(), "{'neu': 1}");
    exec("k.wert = Weg()\nv = K()\nv.__dict__ = k.__dict__\n");
    k.set(kWert, 6);
    EXPECT_EQ(eval("v.wert").as_long(), 6);

    const py::Name fehlt("fehlt");
    EXPECT_EQ(outcome([&] { eval("{'wert': 1}")[fehlt]; }), "KeyError: 'fehlt'");
    EXPECT_EQ(eval("type('D', (dict,), {'__missing__': lambda s, key: key * 2})()")[fehlt].as_string(),
              "fehltfehlt");
    EXPECT_EQ(eval("{u'wert': u'\\xe4'}")[kWert].repr().as_string(), "u'\\xe4'");
    EXPECT_TRUE(eval("{u'wert': 1}").contains(kWert));
    EXPECT_FALSE(eval("{u'andere': 1}").contains(kWert));
    EXPECT_TRUE(eval("type('D', (dict,), {'__contains__': lambda s, key: True})()").contains(kWert));

    // Comparisons with a name and with the flags, as `==` compares.
    const py::Name done("done");
    EXPECT_TRUE(eval("'done'") == done);
    EXPECT_TRUE(eval("u'done'") == done);
    EXPECT_TRUE(eval("'do' + 'ne'") == done);  // equal, not the interned str
    EXPECT_FALSE(eval("type('S', (str,), {'__eq__': lambda s, o: False})('done')") == done);
    EXPECT_FALSE(eval("5") == done);
    EXPECT_EQ(py::Object(done).ptr(), done.ptr());
    EXPECT_TRUE(eval("True") == py::True);
    EXPECT_FALSE(eval("False") == py::True);
    EXPECT_TRUE(eval("1") == py::True);
    EXPECT_TRUE(eval("0.0") == py::False);
    EXPECT_FALSE(eval("'x'") == py::False);
    EXPECT_TRUE(eval("type('B', (object,), {'__eq__': lambda s, o: True})()") == py::False);

    for (const char* wert : {"{}", "{'a': 1}", "None", "True", "False", "0", "0.0", "''", "u'x'", "[]", "[0]",
                             "type('D', (dict,), {'__len__': lambda s: 0})({'a': 1})"}) {
        globals_.setitem("w", eval(wert));
        EXPECT_EQ(eval("w").truthy(), eval("bool(w)").truthy()) << wert;
    }
}

}  // namespace
