// Python's readings of values in C++: local time of a time stamp, the list
// sort, int(), min/max and math.log, and a class's own methods recognised
// until something replaces them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "py/local_time.h"
#include "py/module.h"
#include "py/own_method.h"
#include "py/sort.h"
#include "py/values.h"
#include "py/wall_clock.h"
#include "tests/py/interpreter.h"

namespace {

using py_test::outcome;


class LocalTimeTest : public py_test::Interpreter {
protected:
    void SetUp() override {
        Interpreter::SetUp();
        // A zone with daylight saving, so that the C library's local time matters.
        exec("import os, time, datetime\nos.environ['TZ'] = 'Europe/Berlin'\ntime.tzset()\n");
    }
    void TearDown() override { exec("del os.environ['TZ']\ntime.tzset()\n"); }
};

TEST_F(LocalTimeTest, FieldsAndErrorsAreThoseOfFromtimestamp) {
    const char* werte[] = {"0", "1.5", "-1.5", "0.9999996", "-0.0000004", "1e9 + 0.0000005", "1798761599.25",
                           "1774746000", "1774742399", "1792889999", "True", "2 ** 40", "-62135596800",
                           "253402297199", "253402300800", "1e12", "-1e12", "float('nan')", "float('inf')",
                           "-float('inf')", "1e20", "-1e20", "2 ** 70", "10 ** 400", "'5'", "None", "[1]",
                           "type('F', (object,), {'__float__': lambda s: 86400.0})()",
                           "type('F', (object,), {'__float__': lambda s: 'x'})()"};
    for (const char* wert : werte) {
        globals_.setitem("wert", eval(wert));
        exec("try:\n"
             "    d = datetime.datetime.fromtimestamp(wert)\n"
             "    r = '%d %d %d %d %d %d %d wd%d yd%d ord%d' % (d.year, d.month, d.day, d.hour, d.minute,"
             " d.second, d.microsecond, d.weekday(), d.timetuple().tm_yday, d.toordinal())\n"
             "except Exception as e:\n"
             "    r = '%s: %s' % (type(e).__name__, e)\n");
        const std::string erwartet = eval("r").as_string();
        std::string erhalten;
        const std::string fehler = outcome([&] {
            py::LocalTime t = py::local_time(globals_["wert"]);
            char text[160];
            std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d wd%d yd%d ord%lld", t.year, t.month, t.day,
                          t.hour, t.minute, t.second, t.microsecond, t.weekday, t.yearday, t.ordinal());
            erhalten = text;
        });
        EXPECT_EQ(fehler == "ok" ? erhalten : fehler, erwartet) << wert;
    }
}

TEST_F(LocalTimeTest, TheDaylightSavingFlagAndWholeSecondsFollowTheZone) {
    py::LocalTime sommer = py::local_time(1782000000.75);
    py::LocalTime winter = py::local_time(1798761599.25);
    EXPECT_EQ(sommer.isdst, 1);
    EXPECT_EQ(winter.isdst, 0);
    EXPECT_EQ(sommer.seconds, 1782000000);
    EXPECT_EQ(py::local_time(-0.25).seconds, -1);  // a negative fraction borrows a second
    // A zone set afterwards is read at the next call, as the runtime reads it.
    exec("os.environ['TZ'] = 'UTC'\ntime.tzset()\n");
    EXPECT_EQ(py::local_time(0.0).hour, 0);
    exec("os.environ['TZ'] = 'Asia/Tokyo'\n");  // without tzset: localtime reads it all the same
    EXPECT_EQ(py::local_time(0.0).hour, eval("datetime.datetime.fromtimestamp(0).hour").as_long());
}

// Conversions asked again and again (the way a list of cards asks for the
// same start of day and due day) answer as the runtime answers at that very
// moment: in every zone, across the changes of season, after TZ is switched
// with time.tzset() or without it, and with no TZ at all.
TEST_F(LocalTimeTest, RepeatedConversionsFollowEveryChangeOfZone) {
    // Fields around both changes of season in Berlin (the skipped hour, the
    // hour that occurs twice), Lord Howe's half-hour change, ordinary days.
    const int felder[][6] = {{2027, 3, 28, 1, 59, 59}, {2027, 3, 28, 2, 30, 0},  {2027, 3, 28, 3, 0, 0},
                             {2027, 10, 31, 2, 0, 0},  {2027, 10, 31, 2, 30, 0}, {2027, 10, 31, 3, 0, 0},
                             {2027, 4, 4, 1, 45, 0},   {2027, 4, 4, 2, 15, 0},   {2027, 10, 3, 2, 15, 0},
                             {2026, 6, 10, 3, 0, 0},   {2026, 12, 27, 3, 0, 0},  {1970, 1, 1, 0, 0, 0}};
    const double stempel[] = {1806195600.0, 1824944400.5, 1798761599.25, 1782000000.0, 0.0, -1.0};
    auto vergleichen = [&](const std::string& zone) {
        for (int runde = 0; runde < 3; ++runde) {
            for (const auto& f : felder) {
                char ausdruck[120];
                std::snprintf(ausdruck, sizeof ausdruck, "time.mktime((%d, %d, %d, %d, %d, %d, 0, 0, -1))", f[0],
                              f[1], f[2], f[3], f[4], f[5]);
                const double erwartet = eval(ausdruck).as_double();
                EXPECT_EQ(py::mktime_local(f[0], f[1], f[2], f[3], f[4], f[5]), erwartet)
                    << zone << " " << ausdruck << " round " << runde;
            }
            for (double s : stempel) {
                globals_.setitem("s", py::Object(s));
                const long long erwartet =
                    eval("(lambda d: ((d.toordinal() * 24 + d.hour) * 60 + d.minute) * 60 + d.second)"
                         "(datetime.datetime.fromtimestamp(s))")
                        .as_long();
                const py::LocalTime t = py::local_time(s);
                EXPECT_EQ(((t.ordinal() * 24 + t.hour) * 60 + t.minute) * 60 + t.second, erwartet)
                    << zone << " " << s << " round " << runde;
            }
        }
    };
    vergleichen("Europe/Berlin");
    for (const char* zone : {"Australia/Lord_Howe", "America/New_York", "UTC", "Europe/Berlin", "Asia/Tokyo",
                             "CET-1CEST,M3.5.0,M10.5.0/3", "", ":Europe/Berlin"}) {
        exec((std::string("os.environ['TZ'] = '") + zone + "'\ntime.tzset()\n").c_str());
        vergleichen(zone);
    }
    // A TZ set without time.tzset(): the C library reads it at the next conversion, and so does this.
    exec("os.environ['TZ'] = 'America/New_York'\n");
    vergleichen("America/New_York without tzset");
    exec("os.environ['TZ'] = 'Europe/Berlin'\n");
    vergleichen("Europe/Berlin without tzset");
    // No TZ at all: the system's zone file.
    exec("del os.environ['TZ']\ntime.tzset()\n");
    vergleichen("no TZ");
    exec("os.environ['TZ'] = 'Europe/Berlin'\ntime.tzset()\n");
}

// The C library's mktime answers a local time that occurs twice (the hour the
// clocks go back) by the offset it found the call before; asked again, such a
// time is never answered from memory, so it follows that history as the
// runtime's own time.mktime does.
TEST_F(LocalTimeTest, ALocalTimeThatOccursTwiceFollowsTheLibrarysHistory) {
    for (int runde = 0; runde < 4; ++runde) {
        for (const char* vorher : {"(2027, 7, 1, 12, 0, 0, 0, 0, -1)", "(2027, 12, 1, 12, 0, 0, 0, 0, -1)"}) {
            exec((std::string("time.mktime(") + vorher + ")\nr = time.mktime((2027, 10, 31, 2, 30, 0, 0, 0, -1))\n"
                                                          "time.mktime(" + vorher + ")\n")
                     .c_str());
            EXPECT_EQ(py::mktime_local(2027, 10, 31, 2, 30, 0), eval("r").as_double()) << vorher << " " << runde;
        }
    }
    // Years before 1900 and fields beyond their range stay the runtime's.
    EXPECT_EQ(py::mktime_local(2027, 13, 40, 25, 61, 61),
              eval("time.mktime((2027, 13, 40, 25, 61, 61, 0, 0, -1))").as_double());
    EXPECT_EQ(py::mktime_local(2027, 13, 40, 25, 61, 61),
              eval("time.mktime((2027, 13, 40, 25, 61, 61, 0, 0, -1))").as_double());
    EXPECT_EQ(outcome([&] { py::mktime_local(1850, 1, 1, 0, 0, 0); }),
              outcome([&] { eval("time.mktime((1850, 1, 1, 0, 0, 0, 0, 0, -1))"); }));
}

TEST_F(LocalTimeTest, FieldsOfADateAndTimeDirectlyOrByItsAttributes) {
    exec("class Frei(object):\n"
         "    def __init__(self, d): self.d, self.hour, self.minute, self.second, self.microsecond = "
         "d, d.hour, d.minute, d.second, d.microsecond\n"
         "    def toordinal(self): return self.d.toordinal()\n");
    for (const char* wert : {"datetime.datetime(2026, 12, 26, 14, 20, 5, 7)", "datetime.datetime(1, 1, 1)",
                             "datetime.datetime(9999, 12, 31, 23, 59, 59, 999999)", "datetime.datetime(2024, 2, 29, 1)",
                             "datetime.datetime(1969, 12, 31, 23)", "datetime.datetime(2000, 3, 1)"}) {
        for (std::string form : {std::string(wert), "Frei(" + std::string(wert) + ")"}) {
            py::Object d = eval(form.c_str());
            py::LocalTime t = py::fields_of(d);
            py::Object echt = eval(wert);
            EXPECT_EQ(t.ordinal(), echt.call("toordinal").as_long()) << form;
            EXPECT_EQ(t.year, echt.get("year").as_long()) << form;
            EXPECT_EQ(t.month, echt.get("month").as_long()) << form;
            EXPECT_EQ(t.day, echt.get("day").as_long()) << form;
            EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second,
                      echt.get("hour").as_long() * 3600 + echt.get("minute").as_long() * 60 + echt.get("second").as_long())
                << form;
            EXPECT_EQ(t.microsecond, echt.get("microsecond").as_long()) << form;
        }
    }
    EXPECT_EQ(outcome([&] { py::fields_of(py::Object(5)); }), "AttributeError: 'int' object has no attribute 'toordinal'");
}

using Sort = py_test::Interpreter;

TEST_F(Sort, SortedOrderIsPythonsStableSortOfTheKeys) {
    // Python 2 orders mixed kinds; equal keys (1, 1.0, True) keep their order.
    py::Object keys = eval("[3, None, 'b', 1, 1.0, (2,), True, -5, u'a', 2.5, 'b', None]");
    std::vector<py::Object> schluessel;
    for (const py::Object& k : keys) schluessel.push_back(k);
    std::vector<std::size_t> order = py::sorted_order(schluessel);
    globals_.setitem("keys", keys);
    py::Object python = eval("sorted(range(len(keys)), key=keys.__getitem__)");
    ASSERT_EQ(order.size(), static_cast<std::size_t>(python.len()));
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(static_cast<long>(order[i]), python[i].as_long()) << i;
    EXPECT_TRUE(py::sorted_order({}).empty());
    EXPECT_EQ(py::sorted_order({py::Object(7)}), std::vector<std::size_t>{0});
}

TEST_F(Sort, AComparisonThatChangesItsMindNeverCorruptsMemory) {
    exec("import random\nrandom.seed(7)\n"
         "class Launisch(object):\n"
         "    def __lt__(self, other):\n"
         "        return random.random() < 0.5\n");
    py::Object cls = eval("Launisch");
    for (int runde = 0; runde < 50; ++runde) {
        std::vector<py::Object> schluessel;
        for (int i = 0; i < 300; ++i) schluessel.push_back(cls());
        std::vector<std::size_t> order = py::sorted_order(schluessel);
        std::vector<bool> gesehen(order.size());
        for (std::size_t i : order) {
            ASSERT_LT(i, gesehen.size());
            EXPECT_FALSE(gesehen[i]);
            gesehen[i] = true;
        }
    }
}

TEST_F(Sort, AComparisonsErrorReachesTheCaller) {
    exec("class Boese(object):\n"
         "    def __lt__(self, other):\n"
         "        raise ZeroDivisionError('vergleich')\n");
    EXPECT_EQ(outcome([&] { py::sorted_order({eval("Boese()"), eval("Boese()")}); }), "ZeroDivisionError: vergleich");
    py::Object liste = eval("[3, 1, 2]");
    py::sort(liste, py::kw("reverse", true));
    EXPECT_TRUE(liste == eval("[3, 2, 1]"));
    py::sort(liste, py::kw("key", eval("lambda x: -x")), py::kw("reverse", true));
    EXPECT_TRUE(liste == eval("[1, 2, 3]"));
}

using Values = py_test::Interpreter;

TEST_F(Values, IntOfIsPythonsInt) {
    const char* werte[] = {"'12'", "' -7 '", "'12abc'", "''", "'1.5'", "u'42'", "'9' * 30", "'1\\x002'", "3.9",
                           "-3.9", "None", "[1]", "float('nan')", "1e300", "5L", "True"};
    for (const char* wert : werte) {
        globals_.setitem("wert", eval(wert));
        exec("try:\n    r = repr(int(wert))\nexcept Exception as e:\n    r = '%s: %s' % (type(e).__name__, e)\n");
        std::string erhalten;
        std::string fehler = outcome([&] { erhalten = py::int_of(globals_["wert"]).repr().as_string(); });
        EXPECT_EQ(fehler == "ok" ? erhalten : fehler, eval("r").as_string()) << wert;
    }
    EXPECT_EQ(outcome([] { py::int_of(std::string("12abc")); }),
              "ValueError: invalid literal for int() with base 10: '12abc'");
}

TEST_F(Values, MinAndMaxArePython2s) {
    const char* paare[][2] = {{"36500", "None"}, {"None", "36500"}, {"25.0", "'36500'"}, {"'36500'", "25.0"},
                              {"1", "1.0"},      {"1.0", "1"},      {"u'a'", "'a'"},     {"[1]", "(1,)"},
                              {"float('nan')", "3"}, {"3", "float('nan')"}};
    for (auto& paar : paare) {
        py::Object a = eval(paar[0]), b = eval(paar[1]);
        globals_.setitem("a", a);
        globals_.setitem("b", b);
        EXPECT_TRUE(py::min(a, b).is(eval("min(a, b)"))) << paar[0] << ", " << paar[1];
        EXPECT_TRUE(py::max(a, b).is(eval("max(a, b)"))) << paar[0] << ", " << paar[1];
    }
    exec("class Boese(object):\n    def __lt__(self, o):\n        raise KeyError('lt')\n");
    EXPECT_EQ(outcome([&] { py::min(py::Object(1), eval("Boese()")); }), "KeyError: 'lt'");
}

TEST_F(Values, LogRefusesWhatMathLogRefuses) {
    EXPECT_DOUBLE_EQ(py::log(21.0), eval("__import__('math').log(21)").as_double());
    EXPECT_TRUE(std::isinf(py::log(HUGE_VAL)));
    EXPECT_TRUE(std::isnan(py::log(NAN)));
    for (double x : {0.0, -0.0, -50.0, -HUGE_VAL})
        EXPECT_EQ(outcome([&] { py::log(x); }), "ValueError: math domain error") << x;
}

// A class whose method `wert` calls `tage` by name: in C++ while it is the
// class's own, by name once replaced. The name as a text and as an interned
// py::Name must give the same answer.
py::Object Eigen_tage(py::Object, py::Object x) { return x + py::Object(1); }
py::Object Eigen_andere(py::Object, py::Object x) { return x; }
const py::Name kTage("tage");
py::Object Eigen_wert(py::Object self, py::Object x) {
    const bool eigen = py::is_own(self, "tage", Eigen_tage);
    if (eigen != py::is_own(self, kTage, Eigen_tage)) return py::Object("uneinig");
    if (eigen) return py::tuple({py::Object("c++"), Eigen_tage(self, x)});
    return py::tuple({py::Object("python"), self.call("tage", x)});
}

class OwnMethod : public py_test::Interpreter {
protected:
    void SetUp() override {
        Interpreter::SetUp();
        exec("class Neu(object):\n    pass\nclass Klassisch:\n    pass\n");
        for (const char* cls : {"Neu", "Klassisch"})
            py::Class(eval(cls), "test")
                .method("tage", Eigen_tage, {"x"})
                .method("andere", Eigen_andere, {"x"})
                .method("wert", Eigen_wert, {"x"});
    }
};

TEST_F(OwnMethod, AReplacementOnInstanceClassOrSubclassIsCalled) {
    exec("class Haken(Neu):\n    def __getattr__(self, n):\n        raise AttributeError(n)\n");
    // A type with its own attribute hook is asked as Python asks it; its answer is the own method.
    EXPECT_TRUE(eval("Haken().wert(4) == ('python', 5)").truthy());
    for (std::string cls : {"Neu", "Klassisch"}) {
        exec(("C = " + cls + "\n").c_str());
        exec("class Unter(C):\n    def tage(self, x):\n        return x * 10\n"
             "class Leer(C):\n    pass\n");
        EXPECT_TRUE(eval("C().wert(4) == ('c++', 5)").truthy()) << cls;
        EXPECT_TRUE(eval("Leer().wert(4) == ('c++', 5)").truthy()) << cls;
        EXPECT_TRUE(eval("Unter().wert(4) == ('python', 40)").truthy()) << cls;
        exec("c = C()\nc.tage = lambda x: 'instanz'\n");
        EXPECT_TRUE(eval("c.wert(4) == ('python', 'instanz')").truthy()) << cls;
        exec("del c.tage\n");
        EXPECT_TRUE(eval("c.wert(4) == ('c++', 5)").truthy()) << cls;
        // Another of the layer's functions under the name is not the own one.
        exec("C.tage = C.__dict__['andere']\n");
        EXPECT_TRUE(eval("c.wert(4) == ('python', 4)").truthy()) << cls;
        exec("C.tage = lambda self, x: 'klasse'\n");
        EXPECT_TRUE(eval("c.wert(4) == ('python', 'klasse')").truthy()) << cls;
        EXPECT_TRUE(eval("Leer().wert(4) == ('python', 'klasse')").truthy()) << cls;
    }
}

}  // namespace
