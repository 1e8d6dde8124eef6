// py::sample_of_range against random.sample(range(1, n + 1), n): the same
// list and the same generator state afterwards, with the standard sampler
// drawn in C++, and every other sampler or count left to Python.
#include <gtest/gtest.h>

#include <string>

#include "py/random_sample.h"
#include "tests/py/interpreter.h"

namespace {

class RandomSample : public py_test::Interpreter {
protected:
    // The result for `modul` and `n`, and the generator's next number after
    // it, as "list | next" or "TypeName: message".
    std::string ergebnis(const char* modul, const char* n) {
        exec("import random");
        try {
            py::Object rs = py::sample_of_range(eval(modul), eval(n));
            globals_.setitem("rs", rs);
            return eval("repr(rs) + ' | ' + repr(random.random())").as_string();
        } catch (py::Error& e) {
            e.restore();
            PyErr_Clear();
            return "error";
        }
    }
    std::string python(const char* modul, const char* n) {
        exec((std::string("import random\n_m = ") + modul + "\n_n = " + n +
              "\ntry:\n    _r = repr(_m.sample(range(1, _n + 1), _n)) + ' | ' + repr(random.random())\n"
              "except Exception:\n    _r = 'error'\n")
                 .c_str());
        return eval("_r").as_string();
    }
    void vergleichen(const char* modul, const char* n, int seed) {
        exec(("import random\nrandom.seed(" + std::to_string(seed) + ")").c_str());
        std::string erhalten = ergebnis(modul, n);
        exec(("random.seed(" + std::to_string(seed) + ")").c_str());
        EXPECT_EQ(erhalten, python(modul, n)) << modul << " " << n;
    }
};

TEST_F(RandomSample, TheStandardSamplerGivesPythonsOrderAndState) {
    for (const char* n : {"0", "1", "2", "5", "6", "7", "64", "1000", "4097"})
        for (int seed : {1, 7, 12345}) vergleichen("random", n, seed);
    // A generator of its own, bound to the same function.
    exec("import random\ng = random.Random(3)\n");
    py::Object eigene = py::sample_of_range(eval("type('M', (), {'sample': g.sample})()"), eval("50"));
    exec("h = random.Random(3)\n");
    EXPECT_EQ(eigene.repr().as_string(), eval("repr(h.sample(range(1, 51), 50))").as_string());
    EXPECT_EQ(eval("g.random() == h.random()").truthy(), true);
}

TEST_F(RandomSample, OtherSamplersAndCountsAreLeftToPython) {
    exec("import random\n"
         "class Eigen(random.Random):\n"
         "    def random(self):\n"
         "        return 0.5\n"
         "eigen = type('M', (), {'sample': Eigen(1).sample})()\n"
         "ersetzt = type('M', (), {'sample': staticmethod(lambda p, k: list(reversed(p)))})()\n");
    for (const char* modul : {"eigen", "ersetzt"}) vergleichen(modul, "9", 5);
    // Counts that are no plain whole number, or negative: Python's errors.
    EXPECT_EQ(ergebnis("random", "2.5"), "error");
    EXPECT_EQ(raised("random.sample(range(1, 3.5), 2.5)"), "TypeError: range() integer end argument expected, got float.");
    EXPECT_EQ(ergebnis("random", "-1"), "error");
    vergleichen("random", "True", 2);
    vergleichen("random", "3L", 2);
}

}  // namespace
