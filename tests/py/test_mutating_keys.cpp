// The layer's reads while Python code runs in the middle of them: a
// comparison that empties the list being read, a dict key whose
// __eq__ raises or replaces the dict being read. Each answer is Python's own
// for the same values (tools/asan-tests runs these with AddressSanitizer).
#include <functional>
#include <string>

#include "interpreter.h"
#include "py/deep_copy.h"
#include "py/exact.h"

namespace {

class MutatingKeys : public py_test::Interpreter {
protected:
    void SetUp() override {
        Interpreter::SetUp();
        py::detail::watch_interpreter();  // as a module's start does: the str-keyed lookup is known
        exec("class Fehler(Exception): pass\n"
             "class Schluessel(object):\n"
             "    '''A key of the hash of `name`; once armed, its comparison runs `tat`.'''\n"
             "    def __init__(self, name): self.name, self.tat = name, None\n"
             "    def __hash__(self): return hash(self.name)\n"
             "    def __eq__(self, other):\n"
             "        tat, self.tat = self.tat, None\n"
             "        if tat: tat()\n"
             "        return False\n"
             "def mit_schluessel(name, tat, **werte):\n"
             "    s, d = Schluessel(name), {}\n"
             "    d[s] = 0\n"
             "    d.update(werte)\n"
             "    s.tat = tat\n"
             "    return d\n");
    }
};

TEST_F(MutatingKeys, MinOfListKeepsTheWinnerItsComparisonDroppedFromTheList) {
    // The second item is less than the first; comparing them empties the
    // list, which alone held both (tuples of 100 items: the C allocator's).
    exec("class Leerer(object):\n"
         "    def __init__(self, liste, nummer): self.liste, self.nummer = liste, nummer\n"
         "    def __eq__(self, o): return False\n"
         "    def __lt__(self, o):\n"
         "        del self.liste[:]\n"
         "        return self.nummer < o.nummer\n"
         "def kandidaten():\n"
         "    l = []\n"
         "    for nummer in (2, 1): l.append((1, Leerer(l, nummer)) + (0,) * 100)\n"
         "    return l\n"
         "erwartet = min(kandidaten())[1].nummer\n");
    globals_.setitem("m", py::min_of_list(eval("kandidaten()")));
    EXPECT_EQ(eval("m[1].nummer").as_long(), eval("erwartet").as_long());
    EXPECT_EQ(eval("len(m)").as_long(), 102);
}

TEST_F(MutatingKeys, ReadsOfDictsWithOtherKeysAreDictsOwn) {
    // (what kx7 reads, what Python reads) on fresh fixtures each.
    struct Fall {
        const char* was;
        std::function<py::Object()> kx7;
        const char* python;
    };
    exec("def werfen(): raise Fehler('Vergleich')\n"
         "class A(object): pass\n"
         "def mit_dict(d):\n"
         "    a = A()\n"
         "    a.__dict__ = d\n"
         "    return a\n"
         "def ersetzend():\n"
         "    a = A()\n"
         "    def ersetzen():\n"
         "        a.__dict__ = {'daten': ['ersetzt']}\n"
         "        a.neu = [[n] for n in range(8)]\n"
         "    d = mit_schluessel('daten', None, daten=[1, 2, 3])\n"
         "    a.__dict__ = d\n"
         "    [k for k in d if isinstance(k, Schluessel)][0].tat = ersetzen\n"
         "    del d\n"
         "    return a\n");
    static const py::Name kDaten("daten");
    const Fall faelle[] = {
        {"a key's comparison raises (item by Name)",
         [&] { return eval("mit_schluessel('daten', werfen, daten=1)")[kDaten]; },
         "mit_schluessel('daten', werfen, daten=1)['daten']"},
        {"a key's comparison raises (item by text)",
         [&] { return eval("mit_schluessel('daten', werfen, daten=1)")["daten"]; },
         "mit_schluessel('daten', werfen, daten=1)['daten']"},
        {"a key's comparison raises (attribute)",
         [&] { return eval("mit_dict(mit_schluessel('daten', werfen, daten=1))").get(kDaten); },
         "mit_dict(mit_schluessel('daten', werfen, daten=1)).daten"},
        {"a key's comparison replaces the __dict__ (attribute by Name)", [&] { return eval("ersetzend()").get(kDaten); },
         "ersetzend().daten"},
        {"a key's comparison replaces the __dict__ (attribute by text)", [&] { return eval("ersetzend()").get("daten"); },
         "ersetzend().daten"},
    };
    for (const Fall& f : faelle) {
        std::string erwartet = raised((std::string("raise Fehler(repr(") + f.python + "))").c_str());
        py::Object wert;
        std::string bekommen = py_test::outcome([&] { wert = f.kx7(); });
        if (bekommen == "ok") bekommen = "Fehler: " + wert.repr().as_string();
        EXPECT_EQ(bekommen, erwartet) << f.was;
    }
}

TEST_F(MutatingKeys, DeepCopyOfAStateWhoseKeyReplacesIt) {
    // The state's key of the hash of "__deepcopy__" gives the instance a new
    // __dict__ while deepcopy looks for that hook: the copy is that of the new
    // state, as copy.deepcopy makes it.
    exec("import copy\n"
         "class A(object): pass\n"
         "def instanz():\n"
         "    a = A()\n"
         "    d = mit_schluessel('__deepcopy__', None, x=[1, 2])\n"
         "    a.__dict__ = d\n"
         "    def ersetzen():\n"
         "        a.__dict__ = {'x': ['neu']}\n"
         "        a.neu = [[n] for n in range(8)]\n"
         "    [k for k in d if isinstance(k, Schluessel)][0].tat = ersetzen\n"
         "    del d\n"
         "    return a\n"
         "erwartet = sorted(vars(copy.deepcopy(instanz())).items())\n");
    globals_.setitem("kopie", py::deep_copy(eval("copy.deepcopy"), eval("instanz()")));
    EXPECT_TRUE(eval("sorted(vars(kopie).items()) == erwartet").truthy()) << eval("repr(vars(kopie))").as_string();
}

}  // namespace
