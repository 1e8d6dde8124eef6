// py::walk_dict against Python's `for key in d: d[key]`, and py::text_equals.
#include <gtest/gtest.h>

#include "py/dict_walk.h"
#include "tests/py/interpreter.h"

namespace {

using DictWalk = py_test::Interpreter;

// Runs py::walk_dict over dictionaries of an embedded Python 2 interpreter and collects what the
// callback receives into Python lists. Those lists go into globals_, where expressions compare
// them with Python's own loop over the same dictionary. The second test changes the dictionary
// from inside the callback, once by value and once by size.
const py::Name kInnen("due"), kMetadata("metadata");

TEST_F(DictWalk, EntriesComeAsPythonsLoopGivesThem) {
    // K('metadata') equals the text but hashes one higher, so it and u'metadata' stay two entries.
    // text_equals must recognise both, hence len(d) - 2 below.
    exec("class K(object):\n"
         "    def __init__(self, t): self.t = t\n"
         "    def __eq__(self, o): return self.t == o\n"
         "    def __hash__(self): return hash(self.t) + 1\n"
         "d = dict(('k%d' % i, {'due': i}) for i in range(100))\n"
         "d.update({u'u': {'due': 'u'}, 7: [7], (1, 2): None, K('metadata'): 'k', u'metadata': 'm'})\n"
         "for i in range(0, 100, 3): del d['k%d' % i]\n");
    py::Object d = eval("d");
    py::Object paare = py::list();
    py::Object ohne_metadata = py::list();
    py::walk_dict(d, kInnen, [&](const py::Object& key, long hash, auto&& wert) {
        paare.append(py::tuple({key, wert()}));
        if (!py::text_equals(key, hash, kMetadata)) ohne_metadata.append(key);
    });
    globals_.setitem("paare", paare);
    globals_.setitem("ohne", ohne_metadata);
    EXPECT_TRUE(eval("paare == [(k, d[k]) for k in d]").truthy());
    EXPECT_TRUE(eval("ohne == [k for k in d if not k == 'metadata'] and len(ohne) == len(d) - 2").truthy());
}

TEST_F(DictWalk, ASizeChangeIsPythonsRuntimeErrorAndAReplacedValueIsRead) {
    exec("d = dict(('k%d' % i, i) for i in range(10))\nnamen = list(d)\n");
    py::Object d = eval("d");
    py::Object gelesen = py::list();
    py::walk_dict(d, kInnen, [&](const py::Object&, long, auto&& wert) {
        gelesen.append(wert());
        // Storing under an existing key leaves the size at 10, so the walk goes on.
        exec("d[namen[-1]] = 'neu'\n");  // the last entry's value, replaced before it is read
    });
    globals_.setitem("gelesen", gelesen);
    EXPECT_TRUE(eval("gelesen[-1] == 'neu' and len(gelesen) == 10").truthy());
    int schritte = 0;
    try {
        py::walk_dict(d, kInnen, [&](const py::Object&, long, auto&&) {
            ++schritte;
            // The first step adds 'mehr10', and the error must come before a second step.
            exec("d['mehr%d' % len(d)] = 0\n");
        });
        FAIL() << "no error";
    } catch (py::Error& e) {
        EXPECT_TRUE(e.matches(PyExc_RuntimeError));
        EXPECT_EQ(schritte, 1);
    }
}

}  // namespace
