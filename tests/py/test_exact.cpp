// Lists built directly from exact lists of exact tuples, and their way out
// to Python's own path for anything else.
#include <gtest/gtest.h>

#include "py/exact.h"
#include "tests/py/interpreter.h"

namespace {

using Exact = py_test::Interpreter;

// Checks the list and tuple helpers of py/exact.h against what plain Python gives for the same
// data. Inputs are built as Python source in the interpreter, handed to a helper, and the result
// is put back into globals_ or compared directly. Besides the right values, the tests pin down the
// signal for input a helper does not take: -1 for an undecided position, an invalid handle for a
// list that could not be built. Identity checks with "is" make sure that the items themselves are
// passed on and not equal copies.
const py::Name kFudge("fudge");

TEST_F(Exact, ListWithRoomIsAnEmptyListAppendsFill) {
    py::Object l = py::list_with_room(3);
    EXPECT_TRUE(py::is_exact_list(l));
    EXPECT_EQ(l.len(), 0);
    // Five appends go past the requested room of three, so the room is a starting size and no
    // limit.
    for (long i = 0; i < 5; ++i) l.append(py::Object(i));
    EXPECT_TRUE(l == eval("[0, 1, 2, 3, 4]"));
}

TEST_F(Exact, PositionOfLowestIntOrUndecided) {
    py::detail::watch_interpreter();
    // The last argument of the call below is 2, and the one-item tuple counts as too short. In the
    // long list 10000 * i % 40009 is 0 for i = 0 alone, because 10000 and 40009 share no factor
    // and i stays below 40009, so position 0 is the single lowest. The case ending in [:1] * 2
    // cuts the list to its first entry and doubles it, which makes a tie.
    const std::pair<const char*, Py_ssize_t> faelle[] = {
        {"[({'fudge': 3}, 'a'), ({'fudge': 1, 'x': 0}, 'b'), ({'fudge': 2}, 'c')]", 1},
        {"[({'fudge': -5}, 'a')]", 0},
        {"[({'fudge': 10000 * i % 40009}, 'K-%d' % i) for i in range(40000)]", 0},
        {"[]", -1},
        {"[({'fudge': 2}, 'a'), ({'fudge': 2}, 'b')]", -1},        // a tie: the rest of the tuples decides
        {"[({'fudge': 2}, 'a'), ({'fudge': 1L}, 'b')]", -1},       // no exact int
        {"[({'fudge': 2}, 'a'), ({'fudge': 1},)]", -1},            // too short
        {"[({'fudge': 2}, 'a'), [{'fudge': 1}, 'b']]", -1},        // no tuple
        {"[({u'fudge': 2}, 'a')]", -1},                            // a look-up that compares by Python
        {"[({'fudge': 2}, 'a'), ({'due': 1}, 'b'), ({'fudge': 1}, 'c')][:1] * 2", -1},
        {"type('L', (list,), {})([({'fudge': 1}, 'a')])", -1},
    };
    for (const auto& [fall, erwartet] : faelle)
        EXPECT_EQ(py::position_of_lowest_int(eval(fall), kFudge, 2), erwartet) << fall;
    // The missing key in the second entry raises before the 7 behind it could make the answer
    // undecided.
    EXPECT_EQ(py_test::outcome([&] { py::position_of_lowest_int(eval("[({'fudge': 1}, 'a'), ({'due': 1}, 'b'), 7]"), kFudge, 2); }),
              "KeyError: 'fudge'");
}

TEST_F(Exact, ItemsOfExactTuples) {
    exec("paare = [({'n': i}, 'K-%d' % i, i) for i in range(40000)]");
    for (Py_ssize_t j : {0, 1, 2}) {
        globals_.setitem("j", py::Object(static_cast<long>(j)));
        // An invalid handle means the list was not suitable, so it is checked before the result is
        // used. The comparison with "is" would fail for items that are merely equal.
        py::Object feld = py::items_of_exact_tuples(eval("paare"), j);
        ASSERT_TRUE(feld.valid());
        globals_.setitem("feld", feld);
        EXPECT_TRUE(eval("len(feld) == len(paare) and all(f is e[j] for f, e in zip(feld, paare))").truthy());
    }
    // The tuples have three items, so index 3 is out of range. The next two cases hide a list
    // among the tuples and pass a subclass of list.
    EXPECT_FALSE(py::items_of_exact_tuples(eval("paare"), 3).valid());
    EXPECT_FALSE(py::items_of_exact_tuples(eval("paare[:5] + [[1, 2, 3]] + paare[5:]"), 1).valid());
    EXPECT_FALSE(py::items_of_exact_tuples(eval("type('L', (list,), {})(paare[:3])"), 1).valid());
    // An empty list gives a valid empty list, which callers can tell from the invalid handle of a
    // refusal.
    EXPECT_TRUE(py::items_of_exact_tuples(eval("[]"), 1) == eval("[]"));
}

TEST_F(Exact, PrefixesOfExactTuples) {
    exec("lang = [(i, {'n': i}, 'K-%d' % i, 'M') for i in range(40000)]");
    py::Object drei = py::prefixes_of_exact_tuples(eval("lang"), 3);
    ASSERT_TRUE(drei.valid());
    globals_.setitem("drei", drei);
    EXPECT_TRUE(eval("drei == [e[:3] for e in lang] and all(type(t) is tuple for t in drei)").truthy());
    EXPECT_TRUE(eval("all(d[1] is e[1] for d, e in zip(drei, lang))").truthy());
    EXPECT_TRUE(py::prefixes_of_exact_tuples(eval("[]"), 3) == eval("[]"));
    // One tuple shorter than the prefix refuses the whole list, where Python's slice e[:3] would
    // just give the shorter tuple.
    EXPECT_FALSE(py::prefixes_of_exact_tuples(eval("[(1, 2, 3), (1, 2)]"), 3).valid());
    EXPECT_FALSE(py::prefixes_of_exact_tuples(eval("[(1, 2, 3), [1, 2, 3]]"), 3).valid());
}

TEST_F(Exact, MinOfListIsTheBuiltinsMin) {
    // In the first case 1 == True, so three tuples tie on their first item and Z.__lt__ decides:
    // Z(0) wins, giving (True, Z(0)). The second mixes int, long and float, with 0.5 the lowest.
    // In the long list (i * 7919) % 40013 is 0 for i = 0 alone, so (0, 0) is the minimum.
    exec("class Z(object):\n"
         "    def __init__(self, w): self.w = w\n"
         "    def __eq__(self, o): return self.w == o.w\n"
         "    def __lt__(self, o): return self.w < o.w\n"
         "faelle = [[(2, Z(1)), (1, Z(3)), (1, Z(2)), (True, Z(0))],\n"
         "          [(1, 'b'), (1L, 'a'), (0.5, 'z')],\n"
         "          [3, 1, 2], [(1,), ()], [(5, 'x')]]\n"
         "faelle.append([((i * 7919) % 40013, i) for i in range(40000)])\n");
    const long n = eval("len(faelle)").as_long();
    for (long i = 0; i < n; ++i) {
        globals_.setitem("i", py::Object(i));
        globals_.setitem("m", py::min_of_list(eval("faelle[i]")));
        // Compared by identity, since an equal tuple from another position would also pass an ==
        // test.
        EXPECT_TRUE(eval("m is min(faelle[i])").truthy()) << i;
    }
}

TEST_F(Exact, ForEachEntryWalksAsPythonsForDoes) {
    // Entries appended meanwhile are seen, a removal shortens the walk, a
    // false answer stops it, and anything iterable is walked as Python does.
    exec("l = [(i, 'x') for i in range(20000)]");
    py::Object l = eval("l");
    long gesehen = 0;
    EXPECT_TRUE(py::for_each_entry(l, {2}, [&](const py::Object& e) {
        // The append makes 20001 entries, then the tenth call cuts the list to 15000. The walk
        // must therefore look at the current length at each step and end after 15000. A callback
        // without a return value counts as "go on".
        if (gesehen++ == 0) l.append(py::Object("neu"));
        if (gesehen == 10) exec("del l[15000:]");
        static_cast<void>(e);
    }));
    EXPECT_EQ(gesehen, 15000);
    gesehen = 0;
    // The third call returns false, so the walk stops there and reports false itself.
    EXPECT_FALSE(py::for_each_entry(l, {}, [&](const py::Object&) { return ++gesehen < 3; }));
    EXPECT_EQ(gesehen, 3);
    std::string text;
    EXPECT_TRUE(py::for_each_entry(eval("iter('abc')"), {}, [&](const py::Object& e) { text += e.as_string(); }));
    EXPECT_EQ(text, "abc");
}

TEST_F(Exact, PlainAttributeAndAppendTupleAsPythonDoes) {
    // The property on P must win through the class, while A keeps its list in the instance. The
    // key 1 puts a non-string into the instance's dictionary, which the look-up of "liste" has to
    // cope with.
    exec("class A(object): pass\n"
         "class P(object):\n"
         "    liste = property(lambda self: 'aus der Klasse')\n"
         "class L(list):\n"
         "    def append(self, x): list.append(self, ('eigen',) + x)\n"
         "a, p = A(), P()\n"
         "a.liste = []\n"
         "a.__dict__[1] = 'kein Text'\n");
    const py::Name kListe("liste");
    EXPECT_TRUE(py::plain_attribute(eval("p"), kListe) == py::Object("aus der Klasse"));
    py::Object liste = py::plain_attribute(eval("a"), kListe);
    EXPECT_TRUE(liste.is(eval("a.liste")));
    EXPECT_EQ(raised("a.fehlt"), "AttributeError: 'A' object has no attribute 'fehlt'");
    py::append_tuple(liste, py::Object(1), py::Object("x"));
    py::Object eigene = eval("L()");
    // L overrides append, so the tuple has to go through that method. The leading 'eigen' in the
    // result shows that it did.
    py::append_tuple(eigene, py::Object(1), py::Object("x"));
    EXPECT_TRUE(liste == eval("[(1, 'x')]"));
    EXPECT_TRUE(eigene == eval("[('eigen', 1, 'x')]"));
}

// A list with room left takes the tuples in place, a full one grows: both
// give what list.append gives, each tuple held by the list alone.
TEST_F(Exact, AppendTupleFillsRoomThenGrows) {
    exec("l = [0] * 10\n"
         "del l[5:]\n");  // five items, storage for ten
    py::Object liste = eval("l");
    // The first five tuples fit the spare storage and the sixth makes the list grow, so both ways
    // are taken in one loop.
    for (long i = 0; i < 200; ++i) py::append_tuple(liste, py::Object(i), py::Object("x"));
    EXPECT_TRUE(liste == eval("[0] * 5 + [(i, 'x') for i in range(200)]"));
    // The walk starts at 5 because the items before it are the shared integer 0. A count above 1
    // would mean a reference that was never given back.
    for (Py_ssize_t i = 5; i < 205; ++i) EXPECT_EQ(Py_REFCNT(PyList_GET_ITEM(liste.ptr(), i)), 1) << i;
}

TEST_F(Exact, ItemByNameAndItemIsInt) {
    exec("class D(dict):\n"
         "    def __missing__(self, k): return 'fehlt'\n");
    EXPECT_TRUE(eval("{'fudge': 4}")[kFudge] == py::Object(4));
    EXPECT_TRUE(eval("D()")[kFudge] == py::Object("fehlt"));
    // In Python 2 u'fudge' and 'fudge' are equal and have the same hash, so the byte-string name
    // finds the unicode key.
    EXPECT_TRUE(eval("{u'fudge': 5}")[kFudge] == py::Object(5));
    try {
        eval("{'due': 1}")[kFudge];
        FAIL() << "no KeyError";
    } catch (const py::Error& e) {
        EXPECT_TRUE(e.matches(PyExc_KeyError));
    }
    // Three answers: 1 for an int, including bool as its subclass, 0 for another type such as
    // long, and -1 when there is no such item or the object is no tuple.
    EXPECT_EQ(py::item_is_int(eval("(1, 'a')"), 0), 1);
    EXPECT_EQ(py::item_is_int(eval("(True,)"), 0), 1);
    EXPECT_EQ(py::item_is_int(eval("(1L,)"), 0), 0);
    EXPECT_EQ(py::item_is_int(eval("()"), 0), -1);
    EXPECT_EQ(py::item_is_int(eval("[1]"), 0), -1);
}

}  // namespace
