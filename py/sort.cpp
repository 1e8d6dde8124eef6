// The order of keys under Python's own list sort.
//
// The positions 0..n-1 are a real list, sorted by list.sort with the key
// keys.__getitem__: the runtime compares the keys with `<` exactly as for a
// sort of the items themselves with a key function, and the positions come
// back as the permutation. The key function is a built-in method, so no
// Python code runs except what the keys' own comparisons run.
#include "py/sort.h"

namespace py {

std::vector<std::size_t> sorted_order(const std::vector<Object>& keys) {
    const Py_ssize_t n = static_cast<Py_ssize_t>(keys.size());
    Object key_list = Object::steal(PyList_New(n));
    Object positions = Object::steal(PyList_New(n));
    for (Py_ssize_t i = 0; i < n; ++i) {
        if (!keys[static_cast<std::size_t>(i)].valid()) raise_empty_value("sort by a key");
        Object k = keys[static_cast<std::size_t>(i)];
        PyList_SET_ITEM(key_list.ptr(), i, k.release());
        PyList_SET_ITEM(positions.ptr(), i, Object(static_cast<long>(i)).release());
    }
    if (n > 1) positions.call("sort", kw("key", key_list.get("__getitem__")));
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    // The list is ours alone: nothing the comparisons run can reach it.
    for (Py_ssize_t i = 0; i < n; ++i)
        order.push_back(static_cast<std::size_t>(PyInt_AS_LONG(PyList_GET_ITEM(positions.ptr(), i))));
    return order;
}

}  // namespace py
