/*
 * Moves a Python exception between the interpreter's pending slot and a C++ object that owns its
 * three references. Code that raises first sets the exception in the interpreter, then throws an
 * Error, whose constructor takes it out again, so failures of the C API and raises made here
 * travel alike. At the entry from Python, guard catches what arrives and has it made pending
 * again.
 */
#include "py/error.h"

#include <new>

#include "py/object.h"

namespace py {

Error::Error() : type_(nullptr), value_(nullptr), traceback_(nullptr) {
    PyErr_Fetch(&type_, &value_, &traceback_);
    // The C API may leave a bare string or NULL as the value; normalizing makes it an instance,
    // and may replace all three pointers.
    if (type_) PyErr_NormalizeException(&type_, &value_, &traceback_);
    if (!type_) {
        type_ = PyExc_SystemError;
        Py_INCREF(type_);
        value_ = PyString_FromString("C API call failed without an exception");
    }
}

Error::Error(const Error& o) : type_(o.type_), value_(o.value_), traceback_(o.traceback_) {
    Py_XINCREF(type_);
    Py_XINCREF(value_);
    Py_XINCREF(traceback_);
}

Error::Error(Error&& o) noexcept : type_(o.type_), value_(o.value_), traceback_(o.traceback_) {
    o.type_ = o.value_ = o.traceback_ = nullptr;
}

Error::~Error() {
    if (detail::interpreter_finished) return;  // nothing is released after the interpreter
    Py_XDECREF(type_);
    Py_XDECREF(value_);
    Py_XDECREF(traceback_);
}

bool Error::matches(PyObject* type) const {
    return type_ && PyErr_GivenExceptionMatches(type_, type);
}

std::string Error::message() const {
    if (!value_) return {};
    PyObject* s = PyObject_Str(value_);
    if (!s) {
        // A failing __str__ leaves its own exception pending, which would surface in later,
        // unrelated calls.
        PyErr_Clear();
        return {};
    }
    std::string out = PyString_Check(s) ? PyString_AsString(s) : std::string();
    Py_DECREF(s);
    return out;
}

void Error::restore() noexcept {
    // PyErr_Restore takes over the references, so the members are nulled without a release;
    // otherwise the destructor would drop them again.
    PyErr_Restore(type_, value_, traceback_);
    type_ = value_ = traceback_ = nullptr;
}

void throw_pending() { throw Error(); }

void raise(PyObject* type, const std::string& message) {
    PyErr_SetString(type, message.c_str());
    throw Error();
}

void raise(PyObject* type) {
    PyErr_SetNone(type);
    throw Error();
}

namespace {
// Outside any method, raise_empty_value("put into a tuple") gives "module code: put into a tuple:
// the value is an empty handle".
[[noreturn]] void empty(const char* operation, const char* name, const char* what) {
    std::string where = running_function();
    std::string text = (where.empty() ? std::string("module code") : where) + ": " + operation;
    if (name) text += std::string(" '") + name + "'";
    raise(PyExc_SystemError, text + ": " + what);
}
}  // namespace

void raise_empty_handle(const char* operation, const char* name) { empty(operation, name, "empty handle"); }
void raise_empty_value(const char* operation, const char* name) {
    empty(operation, name, "the value is an empty handle");
}

bool asserts_enabled() { return Py_OptimizeFlag == 0; }

// Unlike Python's statement, the caller has already evaluated cond, even under -O.
void assert_(bool cond) {
    if (asserts_enabled() && !cond) raise(PyExc_AssertionError);
}

__attribute__((cold)) void restore_current_exception() noexcept {
    try {
        // Rethrows the exception being handled to sort it by type; with none active this would
        // terminate. Error and bad_alloc derive from std::exception, so their handlers must come
        // first.
        throw;
    } catch (Error& e) {
        e.restore();
    } catch (std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (std::exception& e) {
        PyErr_SetString(PyExc_SystemError, e.what());
    } catch (...) {
        PyErr_SetString(PyExc_SystemError, "unknown C++ exception");
    }
}

}  // namespace py
