// The binding layer, exercised from an embedded Python 2.7 interpreter: a small
// module "bindingtest" defined with the layer, driven by Python code.
#include <gtest/gtest.h>

#include "py/module.h"

namespace {

py::Object g_globals;

// Runs Python statements in the test namespace; a failure becomes py::Error.
void exec(const char* code) {
    py::Object::steal(PyRun_String(code, Py_file_input, g_globals.ptr(), g_globals.ptr()));
}

py::Object eval(const char* expr) {
    return py::Object::steal(PyRun_String(expr, Py_eval_input, g_globals.ptr(), g_globals.ptr()));
}

// The text of the exception that `stmt` raises, as "TypeName: message".
std::string raised(const char* stmt) {
    std::string code = std::string("try:\n    ") + stmt +
                       "\n    _r = 'no exception'\nexcept Exception as e:\n    _r = '%s: %s' % (type(e).__name__, e)\n";
    exec(code.c_str());
    return eval("_r").as_string();
}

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
    py::Object fmt = py::module().get("FORMAT");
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
        .property("double", Counter_double);
    m.new_classic_class("Old").method("__init__", Old_init, {"x"}).method("get", Old_get);
}

class Binding : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Py_Initialize();
        initbindingtest();
        ASSERT_FALSE(PyErr_Occurred());
        g_globals = py::dict();
        g_globals.setitem("__builtins__", py::Object::steal(PyImport_ImportModule("__builtin__")));
        exec("import bindingtest, copy, cPickle, StringIO, sys\nfrom bindingtest import Counter, Old\n");
    }
};

TEST_F(Binding, ObjectFollowsPythonRules) {
    py::Object one(1), t = py::True, none = py::None;
    EXPECT_TRUE(one == t);  // 1 == True
    EXPECT_FALSE(none == py::False);
    EXPECT_FALSE(py::list().truthy());
    EXPECT_TRUE(py::Object("x").truthy());
    EXPECT_EQ((py::Object(7) / 2).as_long(), 3);  // classic division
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
        {"Counter.tick()", "TypeError: unbound method tick() must be called with Counter instance as first "
                           "argument (got nothing instead)"},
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
