// py::PositionalCall: which classes a call by keywords may be made by
// position for, and for how long; the parameter names of the layer's functions.
#include <gtest/gtest.h>

#include "py/class_call.h"
#include "py/function.h"
#include "tests/py/interpreter.h"

namespace {

using ClassCall = py_test::Interpreter;

// take examines a class for a given order of keywords, and holds tells whether that result still
// applies to the class passed in. Ja qualifies: hand, name and startzeit_tag are its first three
// parameters after self, and the fourth has a default.
TEST_F(ClassCall, TakesOnlyClassesThatBindTheKeywordsAsPositions) {
    exec("class Meta(type):\n"
         "    pass\n"
         "class Basis(object):\n"
         "    pass\n"
         "class Ja(Basis):\n"
         "    def __init__(self, hand, name, startzeit_tag=3, mehr=None): pass\n"
         "class Umgekehrt(object):\n"
         "    def __init__(self, name, hand, startzeit_tag): pass\n"
         "class Neu(object):\n"
         "    def __new__(cls, *a, **k): return object.__new__(cls)\n"
         "    def __init__(self, hand, name, startzeit_tag): pass\n"
         "class MitMeta(object):\n"
         "    __metaclass__ = Meta\n"
         "    def __init__(self, hand, name, startzeit_tag): pass\n"
         "class Sternchen(object):\n"
         "    def __init__(self, *args): pass\n"
         "class OhneInit(object):\n"
         "    pass\n"
         "class Alt:\n"
         "    def __init__(self, hand, name, startzeit_tag): pass\n"
         "class Unter(Ja):\n"
         "    pass\n");
    // Each entry fails for its own reason: another parameter order, an own __new__, a metaclass
    // other than type, no named parameters, no own __init__, an old-style class, and a value that
    // is no class at all. In Umgekehrt, a call by position would put hand into name.
    const char* abgelehnt[] = {"Umgekehrt", "Neu", "MitMeta", "Sternchen", "OhneInit", "Alt", "42"};
    for (const char* name : abgelehnt) {
        // A fresh object for each case, so no result carries over from the class before.
        py::PositionalCall p;
        py::Object cls = eval(name);
        p.take(cls, {"hand", "name", "startzeit_tag"});
        EXPECT_FALSE(p.holds(cls)) << name;
    }
    py::PositionalCall p;
    py::Object ja = eval("Ja");
    p.take(ja, {"hand", "name", "startzeit_tag"});
    EXPECT_TRUE(p.holds(ja));
    EXPECT_FALSE(p.holds(eval("Unter")));  // a subclass may differ
    eval("Ja(1, 2)");                       // calls change nothing
    EXPECT_TRUE(p.holds(ja));
    // The attribute has nothing to do with the call, yet the result lapses; it takes a new take to
    // get it back.
    exec("Basis.irgendwas = 1\n");           // a change of a base is a change of the class
    EXPECT_FALSE(p.holds(ja));
    p.take(ja, {"hand", "name", "startzeit_tag"});
    EXPECT_TRUE(p.holds(ja));
    // The new __init__ has the same three names, but name and hand have changed places.
    exec("Ja.__init__ = lambda self, name, hand, startzeit_tag: None\n");
    EXPECT_FALSE(p.holds(ja));
    p.take(ja, {"hand", "name", "startzeit_tag"});
    EXPECT_FALSE(p.holds(ja));  // the new __init__ binds otherwise
}

// Watching the class alone is not enough here, so holds must also notice that the function's code
// is a different one.
TEST_F(ClassCall, InitWhoseCodeIsReplacedInPlaceIsNoLongerTaken) {
    // A reloader puts new code into the function object; the class's version stays.
    exec("class Karte(object):\n"
         "    def __init__(self, hand, name, startzeit_tag): pass\n"
         "def neu(self, startzeit_tag, name, hand): pass\n"
         "def gleich(self, hand, name, startzeit_tag): return None\n");
    py::PositionalCall p;
    py::Object karte = eval("Karte");
    p.take(karte, {"hand", "name", "startzeit_tag"});
    ASSERT_TRUE(p.holds(karte));
    // im_func reaches the plain function behind the unbound method, whose func_code can be
    // assigned.
    exec("Karte.__init__.im_func.func_code = neu.func_code\n");
    EXPECT_FALSE(p.holds(karte));
    p.take(karte, {"hand", "name", "startzeit_tag"});
    EXPECT_FALSE(p.holds(karte));  // the new code binds otherwise
    // gleich has the parameter order asked for, so a new take accepts the class again, although
    // this is not the code it started with.
    exec("Karte.__init__.im_func.func_code = gleich.func_code\n");
    p.take(karte, {"hand", "name", "startzeit_tag"});
    EXPECT_TRUE(p.holds(karte));
}

TEST_F(ClassCall, FunctionsOfTheLayerNameTheirParameters) {
    // Only the parameter names matter in this test. K is never instantiated, and an __init__ that
    // returns a tuple would raise a TypeError.
    py::Object f = py::function("f", [](py::Object self, py::Object hand, py::Object name, py::Object zeit) {
        return py::tuple({self, hand, name, zeit});
    }, {"self", "hand", "name", py::opt("startzeit_tag", 3)});
    globals_.setitem("f", f);
    // self is listed as well, and the optional parameter appears under its bare name, without its
    // default.
    EXPECT_TRUE(eval("f.__parameters__ == ('self', 'hand', 'name', 'startzeit_tag')").truthy());
    exec("class K(object):\n"
         "    __init__ = f\n");
    py::PositionalCall p;
    py::Object k = eval("K");
    p.take(k, {"hand", "name", "startzeit_tag"});
    EXPECT_TRUE(p.holds(k));
    // The same names in another order are refused, and the refusal also ends the result held for k
    // until now.
    p.take(k, {"name", "hand"});
    EXPECT_FALSE(p.holds(k));
}

}  // namespace
