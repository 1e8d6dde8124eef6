// Names whose texts are built at run time, at ever new addresses: each text
// is one interned name however many addresses it is asked at, and asking
// costs no memory that grows with the number of addresses.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "py/object.h"
#include "tests/py/interpreter.h"

namespace {

using NamesAtRunTime = py_test::Interpreter;

// The bytes the process holds from malloc (also under valgrind, whose
// allocator answers the same question).
long heap_bytes() { return static_cast<long>(mallinfo2().uordblks + mallinfo2().hblkhd); }

TEST_F(NamesAtRunTime, OneNamePerTextAndNoGrowthPerAddress) {
    // A million texts, eight names among them, each at an address of its own.
    constexpr std::size_t kTexte = 1000000, kBreite = 16;
    std::vector<char> arena(kTexte * kBreite);
    for (std::size_t i = 0; i < kTexte; ++i) std::snprintf(&arena[i * kBreite], kBreite, "feld_%zu", i % 8);
    std::vector<PyObject*> erste(8, nullptr);
    for (std::size_t i = 0; i < 8; ++i) erste[i] = py::detail::name(&arena[i * kBreite]);
    const long vorher = heap_bytes();
    for (std::size_t i = 0; i < kTexte; ++i) {
        PyObject* n = py::detail::name(&arena[i * kBreite]);
        ASSERT_EQ(n, erste[i % 8]) << &arena[i * kBreite];
    }
    // 64 bytes per address remembered for good would be 64 MB here.
    EXPECT_LT(heap_bytes() - vorher, 8L << 20);
    // The same text as a literal and as a handle's attribute name: the same str.
    EXPECT_EQ(py::detail::name("feld_3"), erste[3]);
    exec("class K(object):\n    pass\nk = K()\n");
    py::Object k = eval("k");
    k.set(&arena[3 * kBreite], 5);
    EXPECT_EQ(eval("k.feld_3").as_long(), 5);
    EXPECT_EQ(k.get("feld_3").as_long(), 5);
}

}  // namespace
