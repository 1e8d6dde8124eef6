// The binding layer, exercised from an embedded Python 2.7 interpreter: a small
// module "bindingtest" defined with the layer, driven by Python code.
#include <gtest/gtest.h>

#include "py/global.h"
#include "py/module.h"
#include "tests/py/interpreter.h"

namespace {

// --- the test module -----------------------------------------------------

void Counter_init(py::Object self, py::Object start, py::Object step) {
    self.set("value", start);
    self.set("step", step);
}

py::Object Counter_tick(py::Object self) {
    py::Object v = self.get("value") + self.get("step");
    self.set("value", v);
    return v;
}

py::Object Counter_label(py::Object self, py::Object prefix) {
    // Looked up when the method runs, so Python code can replace it.
    py::Object fmt = py::global("FORMAT");
    return fmt % py::tuple({prefix, self.get("value")});
}

void Counter_fail(py::Object, py::Object kind) {
    if (kind == "value") py::raise_value_error("Element sollte Laenge 2 oder 3 haben");
    if (kind == "key") py::dict()["missing"];
    if (kind == "assert") py::assert_(false);
    throw std::runtime_error("plain C++ failure");
}

py::Object Counter_double(py::Object self) { return self.get("value") * 2; }

py::Object Counter_shout(py::Object, py::Object text) {
    py::print(text, 42, py::None);
    return py::None;
}

py::Object Counter_first_or_last(py::Object, py::Object items) {
    try {
        return items[-2];
    } catch (py::Error&) {
        return items[-1];
    }
}

// Faults a module may make with empty handles: each one names the method and the operation.
void Counter_empty(py::Object self, py::Object kind) {
    py::Object leer;
    if (kind == "setattr") self.set("x", leer);
    if (kind == "setitem") py::dict().setitem("k", leer);
    if (kind == "getattr") leer.get("x");
    if (kind == "call") leer.call("f");
    if (kind == "compare") static_cast<void>(leer == self);
}
py::Object Counter_nothing(py::Object) { return py::Object(); }

py::Object Counter_add(py::Object a, py::Object b) { return a + b; }
bool Counter_same(py::Object, py::Object a, py::Object b) { return a == b; }
bool Counter_has(py::Object, py::Object obj, py::Object name) { return obj.has(name.as_string().c_str()); }
py::Object Counter_builtin_len(py::Object, py::Object x) { return py::global("len")(x); }
py::Object Counter_imports(py::Object) { return py::module().import_module("json"); }
void Counter_say(py::Object, py::Object text) { py::print(text); }
void Counter_say_inline(py::Object, py::Object text) { py::print_inline(text); }
py::Object Counter_deep(py::Object self) { return self.call("deep"); }
py::Object Counter_forward(py::Object self, py::Object x) { return self.call("target", x, py::kw("factor", 10)); }
py::Object Counter_target(py::Object, py::Object x, py::Object factor) { return x * factor; }

// Merges like a recursive dict update; each level goes through Python's guard.
void nest(const py::Object& d) {
    py::RecursionGuard depth(" while nesting");
    for (const py::Object& v : d.call("values"))
        if (v.is_dict()) nest(v);
}
void Counter_nest(py::Object, py::Object d) { nest(d); }

// Sets the first `count` of forty attributes, each to its number, and calls
// `between` with the instance half way (None: nothing).
const py::Name kFelder[] = {py::Name("a0"), py::Name("a1"), py::Name("a2"), py::Name("a3"), py::Name("a4"), py::Name("a5"), py::Name("a6"), py::Name("a7"), py::Name("a8"), py::Name("a9"), py::Name("a10"), py::Name("a11"), py::Name("a12"), py::Name("a13"), py::Name("a14"), py::Name("a15"), py::Name("a16"), py::Name("a17"), py::Name("a18"), py::Name("a19"), py::Name("a20"), py::Name("a21"), py::Name("a22"), py::Name("a23"), py::Name("a24"), py::Name("a25"), py::Name("a26"), py::Name("a27"), py::Name("a28"), py::Name("a29"), py::Name("a30"), py::Name("a31"), py::Name("a32"), py::Name("a33"), py::Name("a34"), py::Name("a35"), py::Name("a36"), py::Name("a37"), py::Name("a38"), py::Name("a39")};
void Filler_init(py::Object self, py::Object count, py::Object between) {
    const long n = count.as_long();
    for (long i = 0; i < n; ++i) {
        if (i == n / 2 && !between.is_none()) between(self);
        self.set(kFelder[i], py::Object(i));
    }
}

void Old_init(py::Object self, py::Object x) { self.set("x", x); }
py::Object Old_get(py::Object self) { return self.get("x"); }

KX7_MODULE(bindingtest, "test module doc") {
    m.set("FORMAT", "%s=%s");
    m.new_class("Counter", " counts ")
        .method("__init__", Counter_init, {"start", py::opt("step", 1)})
        .method("tick", Counter_tick, {}, "one step on")
        .method("label", Counter_label, {"prefix"})
        .method("fail", Counter_fail, {"kind"})
        .method("shout", Counter_shout, {"text"})
        .method("first_or_last", Counter_first_or_last, {"items"})
        .property("double", Counter_double)
        .method("empty", Counter_empty, {"kind"})
        .method("nothing", Counter_nothing)
        .static_method("add", Counter_add, {"a", py::opt("b", 2)}, "a + b")
        .method("same", Counter_same, {"a", "b"})
        .method("has", Counter_has, {"obj", "name"})
        .method("builtin_len", Counter_builtin_len, {"x"})
        .method("imports", Counter_imports)
        .method("say", Counter_say, {"text"})
        .method("say_inline", Counter_say_inline, {"text"})
        .method("deep", Counter_deep)
        .method("forward", Counter_forward, {"x"})
        .method("target", Counter_target, {"x", py::opt("factor", 1)})
        .method("nest", Counter_nest, {"d"});
    m.new_classic_class("Old").method("__init__", Old_init, {"x"}).method("get", Old_get);
    m.new_class("Filler").method("__init__", Filler_init, {"count", py::opt("between", py::None)});
    m.function("summe", [](py::Object a, py::Object b) { return a + b; }, {"a", py::opt("b", 1)}, "a + b");
    // A subclass made from a class of the same body, found by name before the body ends.
    m.new_classic_class("OldSub", nullptr, {m.get("Old")}).attr("kind", py::Object("sub"));
    // The namespace is complete when the metaclass of the base is called.
    m.new_class("Recorded", " recorded ", {m.get("RecordingBase")})
        .attr("__qualname__", py::Object("Recorded"))
        .method("get", Old_get);
    // Many methods of one class, each a function of its own.
    static std::vector<std::string> viele;
    viele.reserve(600);
    py::Class many = m.new_class("Many");
    for (int i = 0; i < 600; ++i) {
        viele.push_back("m" + std::to_string(i));
        many.method(viele.back().c_str(), [i](py::Object self) { return py::Object(i) + self.get("basis"); });
    }
    many.attr("basis", py::Object(1000));
}

// No raw pointer becomes a value by accident; bool literals still do.
static_assert(!std::is_convertible_v<PyObject*, py::Object>);
static_assert(!std::is_constructible_v<py::Object, PyObject*>);
static_assert(!std::is_constructible_v<py::Object, PyTypeObject*>);
static_assert(std::is_convertible_v<bool, py::Object>);
static_assert(std::is_convertible_v<const char*, py::Object>);

class Binding : public py_test::Interpreter {
protected:
    static void SetUpTestSuite() {
        Py_Initialize();
        // A base whose metaclass records the namespace it is called with.
        py::Object setup = py::dict();
        setup.setitem("__builtins__", py::Object::steal(PyImport_ImportModule("__builtin__")));
        py::Object::steal(PyRun_String(
            "import __builtin__\n"
            "class RecordingMeta(type):\n"
            "    seen = {}\n"
            "    def __new__(meta, name, bases, ns):\n"
            "        RecordingMeta.seen[name] = sorted(ns)\n"
            "        return type.__new__(meta, name, bases, ns)\n"
            "__builtin__.RecordingBase = RecordingMeta('RecordingBase', (object,), {})\n",
            Py_file_input, setup.ptr(), setup.ptr()));
        initbindingtest();
        ASSERT_FALSE(PyErr_Occurred());
    }
    void SetUp() override {
        Interpreter::SetUp();
        exec("import bindingtest, copy, cPickle, StringIO, sys\nfrom bindingtest import Counter, Old, OldSub, Recorded\n");
    }
};

TEST_F(Binding, ObjectFollowsPythonRules) {
    py::Object one(1), t = py::True, none = py::None;
    EXPECT_TRUE(one == t);  // 1 == True
    EXPECT_FALSE(none == py::False);
    EXPECT_FALSE(py::list().truthy());
    EXPECT_TRUE(py::Object("x").truthy());
    EXPECT_EQ((py::Object(7) / 2).as_long(), 3);  // classic division
    // Exact ints add at once; beyond the machine word the sum is a long, bools stay Python's.
    py::Object gross = eval("sys.maxint");
    EXPECT_TRUE(gross + py::Object(1) == eval("sys.maxint + 1"));
    EXPECT_TRUE(PyLong_CheckExact((gross + py::Object(1)).ptr()));
    py::Object summe = py::True;
    summe += py::True;
    EXPECT_TRUE(PyInt_CheckExact(summe.ptr()) && summe.as_long() == 2);
    EXPECT_DOUBLE_EQ(py::truediv(7, 2).as_double(), 3.5);
    py::Object l = py::list({1, 2});
    py::Object alias = l;
    l += py::list({3});  // in place, as Python's += on lists
    EXPECT_TRUE(alias.is(l));
    EXPECT_EQ(alias.len(), 3);
    EXPECT_TRUE(l.contains(3));
    long sum = 0;
    for (const py::Object& x : l) sum += x.as_long();
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(py::unicode("Pik \xe2\x99\xa0").len(), 5);
    EXPECT_EQ(py::unicode("\xe2\x99\xa0").as_string(), "\xe2\x99\xa0");
    EXPECT_TRUE(py::Object(3LL).is_int());
}

TEST_F(Binding, LoopsAndTextComparisonsSeeWhatPythonSees) {
    // A list changed while it is walked: the walk sees the change as Python's for loop does.
    exec("def walk(l):\n"
         "    seen = []\n"
         "    for x in l:\n"
         "        seen.append(x)\n"
         "        if x == 1: l.append(4)\n"
         "        if x == 2: l.remove(3)\n"
         "    return seen\n"
         "class Backwards(list):\n"
         "    def __iter__(self): return reversed(self)\n");
    auto walk = [](const py::Object& l) {
        py::Object seen = py::list();
        for (const py::Object& x : l) {
            seen.append(x);
            if (x == py::Object(1)) l.append(4);
            if (x == py::Object(2)) l.call("remove", 3);
        }
        return seen;
    };
    for (const char* liste : {"[1, 2, 3]", "[2, 3, 1]", "[]", "Backwards([1, 2, 3])"}) {
        py::Object expected = eval((std::string("walk(") + liste + ")").c_str());
        EXPECT_TRUE(walk(eval(liste)) == expected) << liste;
    }
    // A text against a literal: equal only when every byte and the length agree.
    struct Fall {
        const char* wert;
        const char* text;
        bool gleich;
    } faelle[] = {{"'ab'", "ab", true},  {"'ab'", "abc", false}, {"'abc'", "ab", false}, {"''", "", true},
                  {"'a\\0b'", "a", false}, {"u'ab'", "ab", true},  {"1", "1", false}};
    for (const Fall& f : faelle) EXPECT_EQ(eval(f.wert) == f.text, f.gleich) << f.wert << " == " << f.text;
    // A list at an int index: the item, counted from the end when negative, IndexError outside.
    py::Object l = eval("['a', 'b', 'c']");
    EXPECT_EQ(l[py::Object(1)].as_string(), "b");
    EXPECT_EQ(l[py::Object(-1)].as_string(), "c");
    EXPECT_EQ(l[eval("True")].as_string(), "b");
    for (long i : {3L, -4L}) {
        try {
            l[py::Object(i)];
            ADD_FAILURE() << i;
        } catch (const py::Error& e) {
            EXPECT_TRUE(e.matches(PyExc_IndexError));
            EXPECT_EQ(e.message(), "list index out of range");
        }
    }
    static const py::Name kTeil("teil");
    EXPECT_TRUE(py::text(kTeil).is(eval("intern('te' + 'il')")));
}

TEST_F(Binding, PrefetchingAttributesChangesNothing) {
    exec("class Slots(object):\n    __slots__ = ('a',)\n"
         "class Plain(object):\n    pass\n"
         "class Wide(object):\n    pass\n"
         "wide = Wide()\n"
         "for i in range(200): setattr(wide, 'x%d' % i, i)\n"
         "class SubDict(dict):\n    pass\n"
         "odd = Plain()\nodd.__dict__ = SubDict(a=1)\n");
    for (const char* ausdruck : {"None", "3", "Plain()", "Slots()", "wide", "odd", "Plain", "[1, 2]"}) {
        py::Object x = eval(ausdruck);
        py::Object vorher = eval((std::string("sorted(getattr(") + ausdruck + ", '__dict__', {}).items())").c_str());
        py::prefetch_attributes(x);
        EXPECT_TRUE(eval((std::string("sorted(getattr(") + ausdruck + ", '__dict__', {}).items())").c_str()) == vorher)
            << ausdruck;
    }
    py::prefetch_attributes(py::Object());  // an empty handle: nothing
}

TEST_F(Binding, FailuresBecomeErrorsAndStayCatchable) {
    py::Object d = py::dict();
    try {
        d["nope"];
        FAIL() << "no KeyError";
    } catch (py::Error& e) {
        EXPECT_TRUE(e.matches(PyExc_KeyError));
        EXPECT_EQ(e.message(), "'nope'");
    }
    EXPECT_FALSE(PyErr_Occurred());  // the interpreter is clean while C++ unwinds
    EXPECT_EQ(raised("Counter(0).fail('value')"), "ValueError: Element sollte Laenge 2 oder 3 haben");
    EXPECT_EQ(raised("Counter(0).fail('key')"), "KeyError: 'missing'");
    EXPECT_EQ(raised("Counter(0).fail('assert')"), "AssertionError: ");
    EXPECT_EQ(raised("Counter(0).fail('other')"), "SystemError: plain C++ failure");
    EXPECT_EQ(eval("Counter(0).first_or_last([7])").as_long(), 7);
    EXPECT_EQ(eval("Counter(0).first_or_last([1, 4, 10])").as_long(), 4);
}

TEST_F(Binding, CallsTakeKeywords) {
    py::Object sorted = py::builtin("sorted");
    py::Object r = sorted(py::list({3, 1, 2}), py::kw("reverse", true));
    EXPECT_EQ(r[0].as_long(), 3);
    py::Object c = eval("Counter");
    py::Object obj = c(py::kw("step", 5), py::kw("start", 10));
    EXPECT_EQ(obj.call("tick").as_long(), 15);
}

TEST_F(Binding, ArgumentsBindLikePython) {
    exec("c = Counter(1)\nc2 = Counter(start=1, step=2)\n");
    EXPECT_EQ(eval("(c.step, c2.step, c.tick(), c2.tick())").repr().as_string(), "(1, 2, 2, 3)");
    struct Case {
        const char* call;
        const char* error;
    } cases[] = {
        {"Counter()", "TypeError: __init__() takes at least 2 arguments (1 given)"},
        {"Counter(1, 2, 3)", "TypeError: __init__() takes at most 3 arguments (4 given)"},
        {"Counter(1, start=2)", "TypeError: __init__() got multiple values for keyword argument 'start'"},
        {"Counter(1, stride=2)", "TypeError: __init__() got an unexpected keyword argument 'stride'"},
        {"c.label()", "TypeError: label() takes exactly 2 arguments (1 given)"},
        {"c.tick(1)", "TypeError: tick() takes exactly 1 argument (2 given)"},
        {"Counter.tick(c, 1)", "TypeError: tick() takes exactly 1 argument (2 given)"},
        {"Counter.tick()", "TypeError: unbound method kx7.function object must be called with Counter instance "
                           "as first argument (got nothing instead)"},
        // Keyword names: unicode as Python 2.7 accepts it, a NUL byte is part of the name.
        {"Counter(**{u'start': 1, u'step': 2}).step", "no exception"},
        {"Counter(**{'start\\0junk': 1})", "TypeError: __init__() got an unexpected keyword argument 'start\\x00junk'"},
        {"Counter(**{u'st\\xe4rt': 1})", "TypeError: __init__() got an unexpected keyword argument 'st\xc3\xa4rt'"},
        {"Counter(**{1: 1})", "TypeError: __init__() keywords must be strings"},
    };
    for (const Case& k : cases) EXPECT_EQ(raised(k.call), k.error) << k.call;
}

TEST_F(Binding, ClassesBehaveLikePythonClasses) {
    EXPECT_EQ(eval("(Counter.__module__, Counter.__doc__, Counter.__bases__ == (object,))").repr().as_string(),
              "('bindingtest', ' counts ', True)");
    EXPECT_EQ(eval("Counter.tick.__doc__").as_string(), "one step on");
    exec(
        "class Sub(Counter):\n"
        "    def tick(self):\n"
        "        return Counter.tick(self) * 100\n"
        "s = Sub(1, 1)\n"
        "s.extra = 'x'\n"
        "d = copy.deepcopy(s)\n"
        "p = cPickle.loads(cPickle.dumps(Counter(3, 4), 2))\n");
    EXPECT_EQ(eval("(s.tick(), sorted(s.__dict__), d.value, d.extra, p.value, p.step, d.double)").repr().as_string(),
              "(200, ['extra', 'step', 'value'], 1, 'x', 3, 4, 2)");
    EXPECT_EQ(raised("s.double = 3"), "AttributeError: can't set attribute");
    // Classic classes: made as `class Old:` would, methods bind the same way.
    exec("import types\no = Old(5)\n");
    EXPECT_EQ(eval("(type(Old) is types.ClassType, type(o) is types.InstanceType, o.get())").repr().as_string(),
              "(True, True, 5)");
}

TEST_F(Binding, MethodsInstallOnOtherClassesAndGlobalsBindLate) {
    exec("class Foreign(object):\n    pass\n");
    py::Module& m = py::module();
    m.extend(eval("Foreign")).method("tick", Counter_tick);
    exec("f = Foreign()\nf.value, f.step = 1, 10\n");
    EXPECT_EQ(eval("f.tick()").as_long(), 11);
    EXPECT_EQ(eval("Counter(4).label('n')").as_string(), "n=4");
    exec("bindingtest.FORMAT = '%s:%s'");
    EXPECT_EQ(eval("Counter(4).label('n')").as_string(), "n:4");
    EXPECT_EQ(raised("del bindingtest.FORMAT; Counter(4).label('n')"),
              "NameError: global name 'FORMAT' is not defined");
    exec("bindingtest.FORMAT = '%s=%s'");
}

TEST_F(Binding, LambdasCarryTheirRowOfATable) {
    struct Row {
        const char* name;
        long factor;
    };
    static const Row rows[] = {{"twice", 2}, {"thrice", 3}};
    py::Class c = py::module().extend(eval("Counter"));
    for (const Row& row : rows)
        c.method(row.name, [&row](py::Object self, py::Object plus) { return self.get("value") * row.factor + plus; },
                 {py::opt("plus", 0)});
    EXPECT_EQ(eval("(Counter(5).twice(), Counter(5).thrice(plus=1))").repr().as_string(), "(10, 16)");
    EXPECT_EQ(raised("Counter(5).twice(1, 2)"), "TypeError: twice() takes at most 2 arguments (3 given)");
}

TEST_F(Binding, PrintGoesThroughSysStdout) {
    exec("old, sys.stdout = sys.stdout, StringIO.StringIO()\n"
         "Counter(0).shout('hallo')\n"
         "out, sys.stdout = sys.stdout.getvalue(), old\n");
    EXPECT_EQ(eval("out").as_string(), "hallo 42 None\n");
}

}  // namespace

namespace {

TEST_F(Binding, MethodsAreFunctionObjects) {
    exec("c = Counter(1)\nf = Counter.__dict__['label']\n");
    EXPECT_EQ(eval("(f.__name__, f.func_name, f.__module__, f.__defaults__, f.func_defaults)").repr().as_string(),
              "('label', 'label', 'bindingtest', None, None)");
    EXPECT_EQ(eval("Counter.__dict__['__init__'].__defaults__").repr().as_string(), "(1,)");
    // Read through the class: an unbound method whose attributes reach the function.
    EXPECT_EQ(eval("(type(Counter.tick).__name__, Counter.tick.__name__, Counter.tick.__doc__, "
                   "Counter.tick.im_func is Counter.__dict__['tick'], Counter.tick.func_doc)")
                  .repr()
                  .as_string(),
              "('instancemethod', 'tick', 'one step on', True, 'one step on')");
    // A descriptor: bound through an instance, also when put on another class.
    EXPECT_EQ(eval("(f.__get__(c, Counter)('n'), c.label.__self__ is c)").repr().as_string(), "('n=1', True)");
    exec("class Plain(object):\n    pass\nPlain.get = Old.__dict__['get']\np = Plain()\np.x = 9\n");
    EXPECT_EQ(eval("p.get()").as_long(), 9);
    // Attributes of its own, as Python functions have them.
    exec("f.marker = 5\n");
    EXPECT_EQ(eval("(Counter.label.marker, f.__dict__)").repr().as_string(), "(5, {'marker': 5})");
    // Static methods: no instance, read from the class or an instance.
    EXPECT_EQ(eval("(Counter.add(1), c.add(1, 5), Counter.add.__doc__, Counter.__dict__['add'].__func__.__defaults__)")
                  .repr()
                  .as_string(),
              "(3, 6, 'a + b', (2,))");
}

// Read through an instance, a method of the layer is a bound method as a
// Python function gives one; read through its class, an unbound method.
TEST_F(Binding, MethodsBindThroughInstancesAsPythonFunctionsDo) {
    exec("import inspect\nc = Counter(1)\nm = c.label\nf = Counter.__dict__['label']\no = Old(3)\n");
    struct Fall {
        const char* ausdruck;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"(type(m).__name__, inspect.ismethod(m), inspect.ismethod(o.get), inspect.ismethod(Counter.label))",
         "('instancemethod', True, True, True)"},
        {"(m.im_func is f, m.__func__ is f, m.im_self is c, m.__self__ is c, m.im_class is Counter)",
         "(True, True, True, True, True)"},
        {"(Counter.label.im_self, Counter.label.im_func is f, o.get.im_self is o)", "(None, True, True)"},
        {"(m.__name__, c.tick.__doc__, m('a'), m(prefix='b'))", "('label', 'one step on', 'a=1', 'b=1')"},
        {"(c.label == c.label, c.label == Counter(1).label, Counter(5).target(2, factor=3))", "(True, False, 6)"},
        {"(Counter.tick(c), Old.get(o))", "(2, 3)"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(eval(f.ausdruck).repr().as_string(), f.erwartet) << f.ausdruck;
    // Python's texts for a wrong call of a function; the instance counts as an argument.
    const Fall falsch[] = {
        {"c.tick(1)", "TypeError: tick() takes exactly 1 argument (2 given)"},
        {"c.tick(n=1)", "TypeError: tick() got an unexpected keyword argument 'n'"},
        {"c.label()", "TypeError: label() takes exactly 2 arguments (1 given)"},
        {"c.label('a', prefix='b')", "TypeError: label() got multiple values for keyword argument 'prefix'"},
        {"c.target(1, faktor=2)", "TypeError: target() got an unexpected keyword argument 'faktor'"},
        {"o.get(1)", "TypeError: get() takes exactly 1 argument (2 given)"},
    };
    for (const Fall& f : falsch) EXPECT_EQ(raised(f.ausdruck), f.erwartet) << f.ausdruck;
    // __name__ and __doc__ set on the function show on its bound methods.
    exec("f = Counter.__dict__['tick']\nf.__name__ = 'schritt'\nf.__doc__ = 'ein Schritt'\n");
    EXPECT_EQ(eval("(c.tick.__name__, c.tick.__doc__, c.tick())").repr().as_string(), "('schritt', 'ein Schritt', 3)");
    exec("f.__name__ = 'tick'\nf.__doc__ = 'one step on'\n");
    // A bound method outlives its class's attribute and the instance's other references.
    exec("b = Counter(7).tick\nalt = Counter.__dict__['tick']\nCounter.tick = lambda self: 'neu'\ndel alt\n");
    EXPECT_EQ(eval("(b(), b(), Counter(1).tick())").repr().as_string(), "(8, 9, 'neu')");
    exec("Counter.tick = b.im_func\n");
    // Subclasses, classic instances and super() bind the same way.
    exec("class Sub(Counter):\n    def label(self, prefix):\n        return '<' + super(Sub, self).label(prefix) + '>'\n");
    EXPECT_EQ(eval("(Sub(2).label('s'), Sub(2).tick(), Old(3).get())").repr().as_string(), "('<s=2>', 3, 3)");
    // Called from C++ as a callable, a bound method runs directly, keywords included.
    EXPECT_EQ(py::Object(eval("Counter(5).target"))(2, py::kw("factor", 4)).as_long(), 8);
}

// Installed on a class of the main program or of Tk (classic or new-style),
// a method binds there as a Python function does.
TEST_F(Binding, MethodsInstalledOnOtherClassesBindAsFunctions) {
    exec("import inspect, Tkinter\nclass Haupt:\n    pass\nclass HauptNeu(object):\n    pass\n");
    for (const char* cls : {"Haupt", "HauptNeu", "Tkinter.Misc"})
        py::Class(eval(cls), "test").method("selbst", [](py::Object self) { return self; });
    exec("h, n, t = Haupt(), HauptNeu(), Tkinter.Misc()\n");
    EXPECT_EQ(eval("[(inspect.ismethod(o.selbst), o.selbst.im_self is o, o.selbst.__func__ is o.__class__.__dict__['selbst'],"
                   "  o.selbst() is o, type(o.selbst).__name__) for o in (h, n, t)]")
                  .repr()
                  .as_string(),
              "[(True, True, True, True, 'instancemethod'), (True, True, True, True, 'instancemethod'), "
              "(True, True, True, True, 'instancemethod')]");
    EXPECT_EQ(eval("(Haupt.selbst.im_self, HauptNeu.selbst.im_self, Tkinter.Misc.selbst.im_self)").repr().as_string(),
              "(None, None, None)");
    exec("del Tkinter.Misc.selbst\n");
}

// An object that keeps its own bound method is copied and pickled as one
// holding a Python method would be: deepcopy binds the copy's method to the
// copy (instancemethod's own deepcopy rule: a copy of im_self), pickle refuses
// it with the text it gives for a Python method.
TEST_F(Binding, AnObjectHoldingItsOwnBoundMethodCopiesAsPythons) {
    exec("import copy, pickle\n"
         "class P(object):\n"
         "    def __init__(self, start, step): self.start, self.step = start, step\n"
         "    def tick(self): self.start += self.step; return self.start\n"
         "c = Counter(1)\nc.merke = c.tick\np = P(1, 1)\np.merke = p.tick\n"
         "dc, dp = copy.deepcopy(c), copy.deepcopy(p)\n");
    EXPECT_EQ(eval("(dc.merke.im_self is dc, dp.merke.im_self is dp, dc.merke(), c.value)").repr().as_string(),
              "(True, True, 2, 1)");
    EXPECT_EQ(raised("pickle.dumps(c.tick)"), raised("pickle.dumps(p.tick)"));
    EXPECT_EQ(raised("pickle.dumps(c.tick)"), "TypeError: can't pickle instancemethod objects");
}

TEST_F(Binding, EveryMethodBindsAsAPythonFunctionDoes) {
    exec("import bindingtest\nviele = bindingtest.Many()\nbound = [getattr(viele, 'm%d' % i) for i in range(600)]\n");
    EXPECT_EQ(eval("([b() for b in bound] == range(1000, 1600), "
                   "sorted(set(type(b).__name__ for b in bound)), bound[-1].im_self is viele)")
                  .repr()
                  .as_string(),
              "(True, ['instancemethod'], True)");
}

// A Python override that calls back into the method it overrides, without
// end: the depth guard stops it on the bound-method path too.
TEST_F(Binding, BoundMethodRecursionEndsInRuntimeError) {
    exec("class R(Counter):\n    def target(self, x, factor=1):\n        return self.forward(x)\n");
    EXPECT_EQ(raised("R(0).forward(1)").rfind("RuntimeError: maximum recursion depth exceeded", 0), 0u);
    exec("c = Counter(0)\nc.target = lambda x, factor: map(c.forward, [x])\n");
    EXPECT_EQ(raised("c.forward(1)").rfind("RuntimeError: maximum recursion depth exceeded", 0), 0u);
    EXPECT_EQ(eval("Counter(3).tick()").as_long(), 4);
}

// Instances filled by a C++ __init__ (their dicts made at the size the
// instances before them reached, filled further than a dict grows by itself)
// hold what the same Python __init__ gives them, for any number of
// attributes, while code run half way replaces their dict, empties it or
// fills another instance, and afterwards as attributes come and go.
TEST_F(Binding, InstancesFilledInCppHoldWhatPythonGives) {
    exec("from bindingtest import Filler\n"
         "class PyFiller(object):\n"
         "    def __init__(self, count, between=None):\n"
         "        for i in range(count):\n"
         "            if i == count // 2 and between is not None: between(self)\n"
         "            setattr(self, 'a%d' % i, i)\n"
         "andere = []\n"
         "schritte = [None, lambda s: setattr(s, '__dict__', {'alt': 1}), lambda s: s.__dict__.clear(),\n"
         "            lambda s: andere.append(Filler(30)), lambda s: s.__dict__.update(x=1, y=2),\n"
         "            lambda s: s.__dict__.pop('a0', None)]\n"
         "def gleich(count, between):\n"
         "    del andere[:]\n"
         "    a, b = Filler(count, between), PyFiller(count, between)\n"
         "    ok = a.__dict__ == b.__dict__ and all(a.__dict__[k] == getattr(a, k) for k in a.__dict__)\n"
         "    a.neu = 'n'; b.neu = 'n'\n"
         "    for k in list(a.__dict__)[:5]: delattr(a, k); delattr(b, k)\n"
         "    for i in range(50): setattr(a, 'z%d' % i, i); setattr(b, 'z%d' % i, i)\n"
         "    return ok and a.__dict__ == b.__dict__ and all(v.__dict__ == PyFiller(30).__dict__ for v in andere)\n");
    for (int runde = 0; runde < 3; ++runde)
        for (int count : {22, 22, 5, 30, 22, 40, 1, 0, 12, 13, 23, 24, 22})
            for (int schritt = 0; schritt < 6; ++schritt) {
                char ausdruck[80];
                std::snprintf(ausdruck, sizeof ausdruck, "gleich(%d, schritte[%d])", count, schritt);
                EXPECT_TRUE(eval(ausdruck).truthy()) << ausdruck << " round " << runde;
            }
}

TEST_F(Binding, ModuleFunctions) {
    EXPECT_EQ(eval("(bindingtest.summe(2), bindingtest.summe(b=3, a=1), bindingtest.summe.__defaults__, "
                   "bindingtest.summe.__module__, bindingtest.summe.__doc__)")
                  .repr()
                  .as_string(),
              "(3, 4, (1,), 'bindingtest', 'a + b')");
    // Called from C++, a function of the layer runs directly, keywords included.
    py::Object summe = py::module().get("summe");
    EXPECT_EQ(summe(40, py::kw("b", 2)).as_long(), 42);
    EXPECT_EQ(py::Object(py::module().get("Counter")(5)).call("target", 3, py::kw("factor", 2)).as_long(), 6);
}

TEST_F(Binding, ClassesAreMadeFromACompleteNamespace) {
    EXPECT_EQ(eval("type(Recorded).seen['Recorded']").repr().as_string(),
              "['__doc__', '__module__', '__qualname__', 'get']");
    EXPECT_EQ(eval("(type(Recorded).__name__, Recorded.__qualname__, Recorded.__doc__)").repr().as_string(),
              "('RecordingMeta', 'Recorded', ' recorded ')");
    // As the class statement: nothing beyond what it puts there besides the members.
    exec("class Same(object):\n    ' counts '\n");
    EXPECT_EQ(eval("sorted(set(Recorded.__dict__) - set(Same.__dict__))").repr().as_string(),
              "['__qualname__', 'get']");
    exec("import types\n");
    EXPECT_EQ(eval("(type(OldSub) is types.ClassType, OldSub.__bases__ == (Old,), OldSub(3).get(), OldSub.kind)")
                  .repr()
                  .as_string(),
              "(True, True, 3, 'sub')");
}

TEST_F(Binding, EmptyHandlesRaiseSystemError) {
    struct Case {
        const char* kind;
        const char* error;
    } cases[] = {
        {"setattr", "SystemError: Counter.empty: set attribute 'x': the value is an empty handle"},
        {"setitem", "SystemError: Counter.empty: set item 'k': the value is an empty handle"},
        {"getattr", "SystemError: Counter.empty: get attribute 'x': empty handle"},
        {"call", "SystemError: Counter.empty: call method 'f': empty handle"},
        {"compare", "SystemError: Counter.empty: compare: empty handle"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(raised((std::string("Counter(0).empty('") + k.kind + "')").c_str()), k.error) << k.kind;
    EXPECT_EQ(raised("Counter(0).nothing()"), "SystemError: Counter.nothing: return value: empty handle");
}

TEST_F(Binding, PythonTwoRules) {
    // hasattr: any Exception means no; an interrupt passes.
    exec("class Touchy(object):\n"
         "    broken = property(lambda self: 1 / 0)\n"
         "    stop = property(lambda self: (_ for _ in ()).throw(KeyboardInterrupt))\n"
         "t = Touchy()\n");
    EXPECT_EQ(eval("(Counter(0).has(t, 'broken'), Counter(0).has(t, '__class__'))").repr().as_string(),
              "(False, True)");
    exec("try:\n    Counter(0).has(t, 'stop')\n    r = 'swallowed'\nexcept KeyboardInterrupt:\n    r = 'passed'\n");
    EXPECT_EQ(eval("r").as_string(), "passed");
    // == is Python's ==, without the identity shortcut.
    exec("class Never(object):\n    __eq__ = lambda self, other: False\nn = Never()\n");
    EXPECT_EQ(eval("(Counter(0).same(n, n), Counter(0).same(1, True), Counter(0).same(u'a', 'a'))").repr().as_string(),
              "(False, True, True)");
    EXPECT_EQ(eval("Counter(0).builtin_len([1, 2, 3])").as_long(), 3);
    // Imports go through __builtin__.__import__.
    exec("import __builtin__\n"
         "seen, real = [], __builtin__.__import__\n"
         "def hook(name, *rest):\n    seen.append(name)\n    return real(name, *rest)\n"
         "__builtin__.__import__ = hook\n"
         "try:\n    Counter(0).imports()\nfinally:\n    __builtin__.__import__ = real\n");
    EXPECT_EQ(eval("seen[0]").as_string(), "json");
    // The print statement's softspace.
    exec("old, sys.stdout = sys.stdout, StringIO.StringIO()\n"
         "print 'x',\n"
         "Counter(0).say('a')\n"
         "print 'y'\n"
         "Counter(0).say_inline('b')\n"
         "print 'c'\n"
         "out, sys.stdout = sys.stdout.getvalue(), old\n");
    EXPECT_EQ(eval("out").as_string(), "x a\ny\nb c\n");
}

TEST_F(Binding, DirectCallsFollowWhatPythonWouldFind) {
    exec("class Over(Counter):\n    def target(self, x, factor=1):\n        return ('over', x, factor)\n"
         "shadow = Counter(0)\nshadow.target = lambda x, factor: ('instance', x, factor)\n");
    EXPECT_EQ(eval("(Counter(0).forward(2), Over(0).forward(2), shadow.forward(2))").repr().as_string(),
              "(20, ('over', 2, 10), ('instance', 2, 10))");
    // Making an instance runs the __init__ that Python would find.
    exec("class Mixin(object):\n    def __init__(self, *a):\n        self.value = 'mixin'\n"
         "class Both(Mixin, Counter):\n    pass\n"
         "class Own(Counter):\n    def __init__(self):\n        Counter.__init__(self, 7, step=3)\n");
    EXPECT_EQ(eval("(Both(1).value, Own().step, Counter(start=2).value)").repr().as_string(), "('mixin', 3, 2)");
    exec("saved = Counter.__dict__['__init__']\n"
         "Counter.__init__ = lambda self, start, step=1: setattr(self, 'value', 'replaced')\n"
         "replaced = Counter(1).value\n"
         "Counter.__init__ = saved\n");
    EXPECT_EQ(eval("(replaced, Counter(4).value)").repr().as_string(), "('replaced', 4)");
    EXPECT_EQ(raised("Counter()"), "TypeError: __init__() takes at least 2 arguments (1 given)");
}

TEST_F(Binding, RecursionEndsInRuntimeError) {
    // (At the limit, Python may report its ready-made instance without the place.)
    EXPECT_EQ(raised("Counter(0).deep()").rfind("RuntimeError: maximum recursion depth exceeded", 0), 0u);
    exec("d = {}\nd['a'] = d\n");
    EXPECT_EQ(raised("Counter(0).nest(d)").rfind("RuntimeError: maximum recursion depth exceeded", 0), 0u);
    EXPECT_EQ(eval("Counter(3).tick()").as_long(), 4);  // the depth is back where it was
}

}  // namespace

namespace {

// A handle in static storage, as module code may keep one: released by
// nobody once the interpreter has finished.
py::Object g_bleibt;

TEST(Lebensdauer, HandlesInStaticStorageOutliveTheInterpreter) {
    EXPECT_EXIT(
        {
            if (!Py_IsInitialized()) Py_Initialize();
            // An object whose release runs Python code: fatal after the interpreter.
            py::Object ns = py::dict();
            ns.setitem("__builtins__", py::Object::steal(PyImport_ImportModule("__builtin__")));
            py::Object::steal(PyRun_String("class D(object):\n    def __del__(self):\n        print 'weg'\n",
                                           Py_file_input, ns.ptr(), ns.ptr()));
            g_bleibt = ns["D"]();
            Py_Finalize();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace

namespace {

// The modules of kx7 share one layer: imported, finished with the
// interpreter and imported again into a new one, they work as the first
// time, with one function type between them.
// Runs `code` in a fresh namespace: the status it gives sys.exit, -1 for any other end.
int exit_status_of(const char* code) {
    py::Object ns = py::dict();
    ns.setitem("__builtins__", py::Object::steal(PyImport_ImportModule("__builtin__")));
    PyObject* r = PyRun_String(code, Py_file_input, ns.ptr(), ns.ptr());
    if (r || !PyErr_ExceptionMatches(PyExc_SystemExit)) {
        Py_XDECREF(r);
        PyErr_Print();
        return -1;
    }
    PyObject *t, *v, *b;
    PyErr_Fetch(&t, &v, &b);
    PyErr_NormalizeException(&t, &v, &b);
    py::Object type = py::Object::steal(t), value = py::Object::steal(v);
    Py_XDECREF(b);
    return static_cast<int>(value.get("code").as_long());
}

// Imports two modules of kx7 (ones that import no extension of the runtime
// that keeps memory across interpreters) and uses them: 0 when they answer
// as they should.
const char* kZweiModule =
    "import sys, kx7.Zeilenfalter as f, kx7.zustandswahl as z\n"
    "zf = f.Zeilenfalter()\n"
    "ok = zf.zeichen_pro_zeile == 70 and zf.wrap_text.im_self is zf\n"
    "ok = ok and type(vars(f.Zeilenfalter)['wrap_text']) is type(vars(z.normal_state_factory)['get_statekarte'])\n"
    "ok = ok and type(vars(f.Zeilenfalter)['wrap_text']).__module__ == 'kx7'\n"
    "sys.exit(0 if ok else 7)\n";

void twice_with_a_new_interpreter() {
    if (!Py_IsInitialized()) Py_Initialize();
    for (int runde = 0; runde < 2; ++runde) {
        if (exit_status_of(kZweiModule) != 0) std::exit(10 + runde);
        Py_Finalize();
        Py_Initialize();
    }
    std::exit(3);
}

TEST(Lebensdauer, ModulesOfKx7WorkAgainInANewInterpreter) {
    EXPECT_EXIT(twice_with_a_new_interpreter(), ::testing::ExitedWithCode(3), "");
}

}  // namespace
