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
// py::Object per declared parameter. It is installed as a Python unbound method
// around a built-in function, so it binds like a Python function on new-style
// and classic classes; arguments arrive checked by name, position and default,
// with Python's own TypeError texts.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "py/object.h"

namespace py {

// One declared parameter: a name, optionally a default value.
struct Param {
    Param(const char* n) : name(n) {}  // NOLINT: a bare name is a required parameter
    Param(const char* n, Object d) : name(n), dflt(std::move(d)), has_default(true) {}
    const char* name;
    Object dflt;
    bool has_default = false;
};

// A parameter with a default: {"liste", py::opt("anzahl", 1)}.
inline Param opt(const char* name, Object dflt) { return Param(name, std::move(dflt)); }

namespace detail {

using Impl = std::function<Object(const Object& self, std::vector<Object>& args)>;

template <class F, class R, class... A, std::size_t... I>
Object invoke(F& f, const Object& self, std::vector<Object>& a, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        f(self, a[I]...);
        return None;
    } else {
        return Object(f(self, a[I]...));
    }
}

// The call signature R(S, A...) of a function pointer or of a lambda.
template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class S, class... A>
struct Signature<R (*)(S, A...)> {
    using Result = R;
    using Self = S;
    using Params = std::tuple<A...>;
};
template <class C, class R, class S, class... A>
struct Signature<R (C::*)(S, A...) const> : Signature<R (*)(S, A...)> {};

template <class F, class R, class S, class... A>
Impl adapt_with(F f, std::size_t& arity, std::tuple<A...>*) {
    static_assert(std::is_same_v<std::decay_t<S>, Object>, "the first parameter is the instance, a py::Object");
    static_assert((std::is_same_v<std::decay_t<A>, Object> && ...), "method parameters are py::Object");
    arity = sizeof...(A);
    return [f](const Object& self, std::vector<Object>& a) mutable {
        return invoke<F, R, A...>(f, self, a, std::index_sequence_for<A...>{});
    };
}

// A C++ function `R f(py::Object self, py::Object...)`, or a lambda of that
// shape, as the body of a method.
template <class F>
Impl adapt(F f, std::size_t& arity) {
    using Sig = Signature<std::decay_t<F>>;
    return adapt_with<std::decay_t<F>, typename Sig::Result, typename Sig::Self>(
        std::move(f), arity, static_cast<typename Sig::Params*>(nullptr));
}

// Makes the built-in function object that checks the arguments and calls impl.
Object make_function(const std::string& module_name, const char* name, std::vector<Param> params,
                     Impl impl, const char* doc);

}  // namespace detail

// A class of the module: created first, then its members are installed in order.
class Class {
public:
    Class(Object cls, std::string module_name) : cls_(std::move(cls)), module_name_(std::move(module_name)) {}

    template <class F>
    Class& method(const char* name, F fn, std::initializer_list<Param> params = {}, const char* doc = nullptr) {
        std::size_t arity = 0;
        detail::Impl impl = detail::adapt(fn, arity);
        install_method(name, std::move(impl), arity, params, doc);
        return *this;
    }

    // A read-only property computed by `getter(self)`.
    template <class F>
    Class& property(const char* name, F getter, const char* doc = nullptr) {
        std::size_t arity = 0;
        detail::Impl impl = detail::adapt(getter, arity);
        install_property(name, std::move(impl), arity, doc);
        return *this;
    }

    // A class attribute.
    Class& attr(const char* name, const Object& value) {
        cls_.set(name, value);
        return *this;
    }

    const Object& object() const { return cls_; }

private:
    void install_method(const char* name, detail::Impl impl, std::size_t arity,
                        std::initializer_list<Param> params, const char* doc);
    void install_property(const char* name, detail::Impl impl, std::size_t arity, const char* doc);

    Object cls_;
    std::string module_name_;
};

class Module {
public:
    Module() = default;
    explicit Module(Object m) : m_(std::move(m)) {}

    // A module global by name, looked up now (NameError when it is missing).
    Object get(const char* name) const;
    void set(const char* name, const Object& value) const;

    // `import name` from inside this module: package first, then top level.
    Object import_module(const char* name) const;
    // `from module import name` from inside this module.
    Object import_from(const char* module, const char* name) const;

    // A new-style class: type(name, bases or (object,), {"__module__", "__doc__"}),
    // bound in the module under its name.
    Class new_class(const char* name, const char* doc = nullptr, std::initializer_list<Object> bases = {}) const;
    // A classic class, as `class name:` or `class name(classic bases):` makes it.
    Class new_classic_class(const char* name, const char* doc = nullptr,
                            std::initializer_list<Object> bases = {}) const;
    // Members installed on an existing class (of this module, Tk or the main program).
    Class extend(const Object& cls) const;

    const Object& object() const { return m_; }
    std::string name() const;

private:
    Object m_;
};

// The module that this extension defines.
Module& module();

namespace detail {
void run_module_init(const char* name, const char* doc, void (*body)(Module&));
}

}  // namespace py

#define KX7_MODULE(NAME, DOC)                                                               \
    static void kx7_module_body(py::Module& m);                                            \
    extern "C" __attribute__((visibility("default"))) void init##NAME() {                  \
        py::detail::run_module_init(#NAME, DOC, &kx7_module_body);                          \
    }                                                                                       \
    static void kx7_module_body([[maybe_unused]] py::Module& m)
