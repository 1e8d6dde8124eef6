// Guards that take Python's ordinary errors only.
//
// `try: ... except Exception: ...` in C++: attempt(body) runs body and reports
// whether it completed. An exception of the class Exception (or derived from
// it) ends body and is dropped; KeyboardInterrupt, SystemExit and
// GeneratorExit, which derive from BaseException alone, pass to the caller, as
// does every C++ exception that is no Python exception.
//
//   if (!py::attempt([&] { self.set("teiler", hand["teiler"]); })) self.set("teiler", py::None);
#pragma once

#include <utility>

#include "py/error.h"

namespace py {

// Whether the Python exception is an ordinary error (an instance of Exception).
inline bool is_ordinary(const Error& e) { return e.matches(PyExc_Exception); }

template <class F>
bool attempt(F&& body) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (Error& e) {
        if (!is_ordinary(e)) throw;
        return false;
    }
}

}  // namespace py
