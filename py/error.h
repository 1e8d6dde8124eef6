// C API failure as a C++ exception, and back.
//
// A py::Error carries a Python exception (type, value, traceback) that it took
// out of the interpreter when it was made, so the interpreter stays clean
// while the C++ exception unwinds; the entry point of every method and module
// puts it back with restore().
#pragma once

#include <Python.h>

#include <exception>
#include <string>

namespace py {

class Error : public std::exception {
public:
    // Takes the pending Python exception (there must be one).
    Error();
    Error(const Error& o);
    Error(Error&& o) noexcept;
    Error& operator=(const Error&) = delete;
    ~Error() override;

    const char* what() const noexcept override { return "Python exception"; }

    // Whether the exception is an instance of `type` (a class or a tuple of classes).
    bool matches(PyObject* type) const;
    // The exception's value as a text, for messages.
    std::string message() const;
    // Puts the exception back into the interpreter; the Error is empty then.
    void restore() noexcept;

private:
    PyObject* type_;
    PyObject* value_;
    PyObject* traceback_;
};

// Throws py::Error when the C API reported a failure.
[[noreturn]] void throw_pending();
inline void check(int rc) {
    if (rc == -1) throw_pending();
}

// Raises `type` with `message`, as `raise type(message)` would.
[[noreturn]] void raise(PyObject* type, const std::string& message);
// Raises `type` with no argument, as a bare `raise type` / a failed `assert` would.
[[noreturn]] void raise(PyObject* type);

[[noreturn]] inline void raise_value_error(const std::string& m) { raise(PyExc_ValueError, m); }
[[noreturn]] inline void raise_type_error(const std::string& m) { raise(PyExc_TypeError, m); }
[[noreturn]] inline void raise_key_error(const std::string& m) { raise(PyExc_KeyError, m); }
[[noreturn]] inline void raise_runtime_error(const std::string& m) { raise(PyExc_RuntimeError, m); }

// Whether `assert` statements run (python -O switches them off).
bool asserts_enabled();
// `assert cond`: a bare AssertionError when asserts run and cond is false.
void assert_(bool cond);

// Python's recursion guard around one level of a C++ recursion: raises
// RuntimeError ("maximum recursion depth exceeded<where>") as Python would
// when the interpreter's recursion limit is reached.
//
//   py::Object merge(const py::Object& d, const py::Object& u) {
//       py::RecursionGuard tiefe(" while merging");
//       ...
class RecursionGuard {
public:
    explicit RecursionGuard(const char* where = "") {
        if (Py_EnterRecursiveCall(const_cast<char*>(where))) throw_pending();
    }
    ~RecursionGuard() { Py_LeaveRecursiveCall(); }
    RecursionGuard(const RecursionGuard&) = delete;
    RecursionGuard& operator=(const RecursionGuard&) = delete;
};

// An operation on an empty handle (or with one): a SystemError that names the
// running method and the operation.
[[noreturn]] void raise_empty_handle(const char* operation, const char* name = nullptr);
// A value handed to an operation is an empty handle.
[[noreturn]] void raise_empty_value(const char* operation, const char* name = nullptr);

// The running method of the layer, "Class.method", for messages ("" outside any).
const char* running_function();

// Inside a catch block: the C++ exception being handled becomes the pending
// Python exception (a py::Error its own, bad_alloc MemoryError, any other
// SystemError).
void restore_current_exception() noexcept;

// Runs `body` at an entry point from Python: a C++ exception becomes the
// pending Python exception and `on_error` is returned.
template <class F, class R>
R guard(F&& body, R on_error) noexcept {
    try {
        return body();
    } catch (...) {
        restore_current_exception();
    }
    return on_error;
}

}  // namespace py
