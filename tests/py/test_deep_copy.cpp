// py::deep_copy against copy.deepcopy: the same copy of a plain instance
// (new objects where deepcopy makes them, shared and cyclic values as it
// shares them, the same error when a copy changes the dict being copied),
// and deepcopy itself for every class that copies its own way.
#include <gtest/gtest.h>

#include <string>

#include "py/deep_copy.h"
#include "tests/py/interpreter.h"

namespace {

class DeepCopy : public py_test::Interpreter {
protected:
    // The base class goes first, since exec needs the interpreter and the globals it prepares.
    // beschreibung turns a copy into a string that can be compared across separate originals:
    // items are sorted, and the original and the copy appear as fixed words, which also ends the
    // recursion in cyclic values and keeps object addresses out of the text. gleich marks values
    // that are the original's own objects, geteilt lists pairs of attributes holding one object;
    // numbers, strings and None are left out there, as they may be shared anyway.
    void SetUp() override {
        Interpreter::SetUp();
        exec("import copy, copy_reg, datetime\n"
             "class Karte(object):\n"
             "    pass\n"
             "def beschreibung(a, k):\n"
             "    # the copy's values, with the original and the copy named, and which values it shares\n"
             "    def d(w):\n"
             "        if w is k: return 'KOPIE'\n"
             "        if w is a: return 'ORIGINAL'\n"
             "        if isinstance(w, (list, tuple)): return (type(w).__name__, [d(x) for x in w])\n"
             "        if isinstance(w, dict): return sorted((d(x), d(y)) for x, y in w.items())\n"
             "        return repr(w)\n"
             "    werte = sorted(k.__dict__.items())\n"
             "    gleich = [(n, w is getattr(a, n, None)) for n, w in werte]\n"
             "    geteilt = [(n, m) for n, w in werte for m, v in werte if n < m and w is v and not isinstance(w, (int, long, float, str, type(None)))]\n"
             "    return repr((type(k), [(n, d(w)) for n, w in werte], gleich, geteilt, k is a))\n"
             "def vergleich(a):\n"
             "    copy.deepcopy(a)  # the class's slot names cached, as after a first copy\n"
             "    return beschreibung(a, copy.deepcopy(a))\n");
    }
    // Copies the value of the expression with py::deep_copy and describes the result. The original
    // and the copy stay behind as the globals a and k, which later checks read.
    std::string hier(const char* ausdruck) {
        globals_.setitem("a", eval(ausdruck));
        // Makes the same first copy as vergleich does, so both sides start with the class's slot
        // names cached.
        exec("copy.deepcopy(a)");
        globals_.setitem("k", py::deep_copy(eval("copy.deepcopy"), globals_["a"]));
        return eval("beschreibung(a, k)").as_string();
    }
};

TEST_F(DeepCopy, APlainInstanceIsCopiedAsDeepcopyCopiesIt) {
    // The attributes cover values that are kept as they are, nested containers, one list under two
    // names, and cycles both direct and through a list. For geteilt and auch, the description has
    // the pair ('auch', 'geteilt').
    exec("def karte():\n"
         "    a = Karte()\n"
         "    a.name, a.due, a.reps, a.neu, a.ease = 'K-1', 1798291205.0, 3L, True, None\n"
         "    a.text = u'Fr\\xe4ge'\n"
         "    a.leer, a.zahlen = [], [1, 2.5, 'x']\n"
         "    a.verschachtelt = [[1], {'a': [2]}, (3, [4])]\n"
         "    a.geteilt = a.auch = [7]\n"
         "    a.selbst = a\n"
         "    a.zeit = datetime.datetime(2026, 12, 26, 14, 20, 5)\n"
         "    a.reizung = {'hand': ['AK', 'Q'], 'nur_reizung': True}\n"
         "    a.liste_mit_sich = [a]\n"
         "    return a\n");
    // karte() runs once for each side, so two equal but separate originals are compared. vergleich
    // works with local names and leaves the globals a and k from hier untouched for the next
    // check.
    EXPECT_EQ(hier("karte()"), eval("vergleich(karte())").as_string());
    // The copy's lists are new lists; its own values are the copy's.
    EXPECT_TRUE(eval("k.zahlen == a.zahlen and k.zahlen is not a.zahlen and k.geteilt is k.auch and k.selbst is k"
                     " and k.liste_mit_sich[0] is k and k.verschachtelt[1]['a'] is not a.verschachtelt[1]['a']")
                    .truthy());
    // An instance with an empty __dict__ must work too.
    EXPECT_EQ(hier("Karte()"), eval("vergleich(Karte())").as_string());
}

TEST_F(DeepCopy, ClassesThatCopyTheirOwnWayAreLeftToDeepcopy) {
    // Each class hooks into copying at a different place. With Zustand, for example, the copy has
    // only nur and loses x and l; with Reduziert it is an empty Karte.
    exec("class Eigen(Karte):\n"
         "    def __deepcopy__(self, memo):\n"
         "        return 'eigen'\n"
         "class Zustand(Karte):\n"
         "    def __getstate__(self):\n"
         "        return {'nur': 1}\n"
         "class Setzt(Karte):\n"
         "    def __setstate__(self, s):\n"
         "        self.gesetzt = sorted(s)\n"
         "class Reduziert(Karte):\n"
         "    def __reduce_ex__(self, p):\n"
         "        return (Karte, ())\n"
         "class Nachgefragt(Karte):\n"
         "    def __getattr__(self, name):\n"
         "        raise AttributeError(name)\n"
         "class Schlitze(Karte):\n"
         "    __slots__ = ('s',)\n"
         "class Registriert(Karte):\n"
         "    pass\n"
         "copy_reg.pickle(Registriert, lambda r: (Karte, ()))\n"
         "def mit(cls):\n"
         "    a = cls()\n"
         "    a.x, a.l = 1, [1]\n"
         "    return a\n"
         "instanz = mit(Karte)\n"
         "instanz.__deepcopy__ = lambda memo: 'instanz'\n"
         "s = mit(Schlitze)\n"
         "s.s = [2]\n");
    for (const char* fall : {"mit(Zustand)", "mit(Setzt)", "mit(Reduziert)", "mit(Nachgefragt)", "s",
                             "mit(Registriert)"})
        EXPECT_EQ(hier(fall), eval((std::string("vergleich(") + fall + ")").c_str()).as_string()) << fall;
    // These two copies are strings without a __dict__, so beschreibung cannot describe them and
    // the result is compared directly. In instanz the hook sits on the instance, not on the class,
    // and so takes memo alone, without self.
    EXPECT_EQ(py::deep_copy(eval("copy.deepcopy"), eval("mit(Eigen)")).as_string(), "eigen");
    EXPECT_EQ(py::deep_copy(eval("copy.deepcopy"), eval("instanz")).as_string(), "instanz");
    // Another deepcopy is called as it is; a class copied for the first time gives deepcopy's copy.
    EXPECT_EQ(py::deep_copy(eval("lambda x: 'ersetzt'"), eval("mit(Karte)")).as_string(), "ersetzt");
    // hier is avoided here, because it would make a first copy with deepcopy beforehand.
    exec("class Neu(object):\n    pass\nn = Neu()\nn.l = [1]\n");
    EXPECT_TRUE(eval("type(n)").ptr() == py::deep_copy(eval("copy.deepcopy"), eval("n")).type().ptr());
}

TEST_F(DeepCopy, ACopyThatChangesTheDictRaisesAsIteritemsDoes) {
    // Copying a.x adds the attribute neu to a while a's dict is being iterated, so the next step
    // of the iteration finds a changed size. The copy of an empty Karte caches the slot names
    // without setting this off.
    exec("class Wachsend(object):\n"
         "    def __deepcopy__(self, memo):\n"
         "        a.neu = 1\n"
         "        return self\n"
         "a = Karte()\n"
         "a.x = Wachsend()\n"
         "copy.deepcopy(Karte())\n");
    EXPECT_EQ(raised("copy.deepcopy(a)"), "RuntimeError: dictionary changed size during iteration");
    // The failed copy has left neu behind. If it stayed, the second copy would merely overwrite
    // it, the size would not change and no error would come.
    exec("del a.neu");
    try {
        py::deep_copy(eval("copy.deepcopy"), globals_["a"]);
        ADD_FAILURE() << "no error";
    } catch (py::Error& e) {
        // PyErr_ExceptionMatches looks at the interpreter's error indicator, so the caught error
        // is put back there first and cleared afterwards, so that it does not reach later Python
        // calls.
        e.restore();
        EXPECT_TRUE(PyErr_ExceptionMatches(PyExc_RuntimeError));
        PyErr_Clear();
    }
}

}  // namespace
