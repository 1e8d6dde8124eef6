// Modules and classes defined from C++ as a Python `class` statement would.
//
//   KX7_MODULE(karteikarten, "module doc") {
//       m.set("debug_status", false);
//       m.new_class("Heap_umwandler")
//           .method("__init__", Heap_umwandler_init, {"liste", py::opt("anzahl", 1)})
//           .method("do_from_list", Heap_umwandler_do_from_list);
//   }
//
// A method is a C++ function `R f(py::Object self, py::Object a, ...)` (or a
// lambda of that shape, e.g. one that captures a row of a table) with one
// py::Object per declared parameter. It becomes a function object of this
// layer (py/function.h), so it binds like a Python function on new-style and
// classic classes, carries __name__, __doc__, __module__ and __defaults__, and
// arguments arrive checked by name, position and default, with Python's own
// TypeError texts.
//
// A class is made as the `class` statement makes it: new_class() starts its
// namespace (__module__, then the doc text), .method(), .static_method(),
// .class_method(), .varargs_method(), .property() and .attr() enter the
// members in order, and then the metaclass
// of the bases (or a `__metaclass__` entered with .attr) is called with name,
// bases and namespace, and the class is bound in the module. That happens by
// itself when the last py::Class handle of the class goes away, when the
// module body ends, or earlier when .object() or Module::get asks for the
// class. Members added after that are set on the class object.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "py/function.h"
#include "py/object.h"

namespace py {

class Module;
namespace detail {
struct ClassDraft;
struct ModuleSlot;
void run_module_init(const char* name, const char* doc, void (*body)(Module&), ModuleSlot& slot);
Module& module_now(ModuleSlot& slot);
}  // namespace detail

// A class of the module, being defined or extended.
class Class {
public:
    // Members installed on an existing class (of this module, Tk or the main program).
    Class(Object cls, std::string module_name);
    explicit Class(std::shared_ptr<detail::ClassDraft> draft) : d_(std::move(draft)) {}
    Class(const Class&) = default;
    Class(Class&&) = default;
    Class& operator=(const Class&) = default;
    Class& operator=(Class&&) = default;
    ~Class();

    template <class F>
    Class& method(const char* name, F fn, std::initializer_list<Param> params = {}, const char* doc = nullptr) {
        return add(Kind::Method, name, std::move(fn), params, doc);
    }

    // A static method: `R f(py::Object...)` without instance, wrapped in staticmethod().
    template <class F>
    Class& static_method(const char* name, F fn, std::initializer_list<Param> params = {},
                         const char* doc = nullptr) {
        return add(Kind::Static, name, std::move(fn), params, doc);
    }

    // A class method: `R f(py::Object cls, ...)`, the class first, wrapped in classmethod().
    template <class F>
    Class& class_method(const char* name, F fn, std::initializer_list<Param> params = {},
                        const char* doc = nullptr) {
        return add(Kind::ClassMethod, name, std::move(fn), params, doc);
    }

    // A method with named parameters and then any number of further
    // positional arguments, as `def name(self, a=None, *args)`: `R f(py::Object
    // self, py::Object a, ..., py::Object rest)`, the rest as a tuple.
    template <class F>
    Class& varargs_method(const char* name, F fn, std::initializer_list<Param> params = {},
                          const char* doc = nullptr) {
        return add(Kind::VarargsMethod, name, std::move(fn), params, doc);
    }

    // A read-only property computed by `getter(self)`.
    template <class F>
    Class& property(const char* name, F getter, const char* doc = nullptr) {
        return add(Kind::Property, name, std::move(getter), {}, doc);
    }

    // A class attribute.
    Class& attr(const char* name, const Object& value);

    // The class object; a class still being defined is made now.
    const Object& object() const;

private:
    enum class Kind { Method, Static, ClassMethod, VarargsMethod, Property };
    template <class F>
    Class& add(Kind kind, const char* name, F fn, std::initializer_list<Param> params, const char* doc) {
        std::size_t arity = 0;
        auto body = detail::make_body(std::move(fn), arity);
        install_method(name, std::move(body), arity, params, doc, kind);
        return *this;
    }
    void install_method(const char* name, std::unique_ptr<detail::Body> body, std::size_t arity,
                        std::initializer_list<Param> params, const char* doc, Kind kind);
    void put(const char* name, const Object& value);

    std::shared_ptr<detail::ClassDraft> d_;
};

class Module {
public:
    Module() = default;
    explicit Module(Object m) : m_(std::move(m)) {}

    // A module global by name, looked up now: the module's own, else a
    // built-in (NameError when neither has it).
    Object get(const char* name) const;
    Object get(const Name& name) const;
    void set(const char* name, const Object& value) const;

    // `import name` from inside this module: package first, then top level,
    // through __builtin__.__import__ (so import hooks apply).
    Object import_module(const char* name) const;
    // `from module import name` from inside this module.
    Object import_from(const char* module, const char* name) const;

    // A new-style class with bases (default: object), bound in the module under its name.
    Class new_class(const char* name, const char* doc = nullptr, std::initializer_list<Object> bases = {}) const;
    // A classic class, as `class name:` or `class name(classic bases):` makes it.
    Class new_classic_class(const char* name, const char* doc = nullptr,
                            std::initializer_list<Object> bases = {}) const;
    // Members installed on an existing class (of this module, Tk or the main program).
    Class extend(const Object& cls) const;

    // A module function `R f(py::Object...)`, bound in the module under its name.
    template <class F>
    Object function(const char* name, F fn, std::initializer_list<Param> params = {}, const char* doc = nullptr) const {
        std::size_t arity = 0;
        auto body = detail::make_body(std::move(fn), arity);
        Object f = function_in(this->name(), name, std::move(body), arity, params, doc);
        set(name, f);
        return f;
    }

    const Object& object() const { return m_; }
    std::string name() const;

private:
    friend Module& detail::module_now(detail::ModuleSlot& slot);
    friend void detail::run_module_init(const char* name, const char* doc, void (*body)(Module&),
                                        detail::ModuleSlot& slot);
    Object m_;
};

namespace detail {
// What one extension module knows of itself: the module object it last saw
// under its full name, and that name (interned). Each extension has its own,
// made by KX7_MODULE; the layer it shares with the others keeps none.
struct ModuleSlot {
    Module current;
    PyObject* full_name = nullptr;
};
// The slot of the extension being compiled: py/per_module/this_module.cpp,
// built into each extension (hidden there), so that each has its own.
ModuleSlot& this_module();
// The name of the slot's module, "" before its module exists.
std::string module_name_of(ModuleSlot& slot);
}  // namespace detail

// The module that this extension defines: the module object that sys.modules
// holds under its full name now (after a re-import, the new one), as a Python
// function reads its globals. Never released, so nothing outlives the interpreter.
inline Module& module() { return detail::module_now(detail::this_module()); }

// The module of that name as sys.modules holds it now, or an empty handle
// when it is not imported (nothing is imported here).
Object loaded_module(const char* name);

// Whether the attribute `name` of `cls` is a method whose function runs in
// the namespace of `module`: the module's own, not one put in its place.
bool method_of_module(const Object& cls, const char* name, const Object& module);

}  // namespace py

#define KX7_MODULE(NAME, DOC)                                                               \
    static void kx7_module_body(py::Module& m);                                            \
    extern "C" __attribute__((visibility("default"))) void init##NAME() {                  \
        py::detail::run_module_init(#NAME, DOC, &kx7_module_body, py::detail::this_module()); \
    }                                                                                       \
    static void kx7_module_body([[maybe_unused]] py::Module& m)
