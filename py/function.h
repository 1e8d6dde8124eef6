// Python function objects whose body is a C++ function.
//
// A function object of this layer behaves as a Python 2 function does: it is
// a descriptor (read through an instance it is a bound method, through a
// class an unbound method, and staticmethod() takes that away), and it
// carries __name__, __doc__, __module__, __defaults__ (the defaults in
// parameter order, None when there are none), their func_* aliases and a
// __dict__ of its own. Arguments are bound as Python binds them for a
// function with defaults, by position or keyword (str or unicode names,
// compared whole), with Python 2's TypeError texts.
//
// Called from C++ through the layer (obj.call("name", ...), fn(...)), such a
// function runs directly, without tuples, dicts or bound methods, under
// Python's recursion guard. So does a plain Python function (def or lambda):
// the interpreter binds the positional and keyword arguments to its code
// itself, with its own TypeError texts and recursion limit.
//
//   py::Object f = py::function("summe", [](py::Object a, py::Object b) { return a + b; },
//                               {"a", py::opt("b", 1)});
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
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

// The C++ side of a function: gets every parameter in declared order (the
// instance first for a method), as borrowed, non-null pointers.
class Body {
public:
    virtual ~Body() = default;
    virtual Object run(PyObject* const* args) = 0;
    // The C++ function the body runs, when it is a plain function (not a
    // lambda): how py::is_own (py/own_method.h) recognises a class's own method.
    virtual const void* target() const noexcept { return nullptr; }
};

// The call signature of a function pointer or of a lambda.
template <class F>
struct Traits : Traits<decltype(&F::operator())> {};
template <class R, class... A>
struct Traits<R (*)(A...)> {
    using Result = R;
    using Params = std::tuple<A...>;
    static constexpr std::size_t arity = sizeof...(A);
};
template <class C, class R, class... A>
struct Traits<R (C::*)(A...) const> : Traits<R (*)(A...)> {};
template <class C, class R, class... A>
struct Traits<R (C::*)(A...)> : Traits<R (*)(A...)> {};

template <class F, class R, class... A>
class BodyOf final : public Body {
public:
    explicit BodyOf(F f) : f_(std::move(f)) {}
    Object run(PyObject* const* args) override { return run_(args, std::index_sequence_for<A...>{}); }
    const void* target() const noexcept override {
        if constexpr (std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>)
            return reinterpret_cast<const void*>(f_);
        else
            return nullptr;
    }

private:
    template <std::size_t... I>
    Object run_([[maybe_unused]] PyObject* const* a, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            f_(Object::borrow(a[I])...);
            return None;
        } else {
            return Object(f_(Object::borrow(a[I])...));
        }
    }
    F f_;
};

template <class F, class R, class... A>
std::unique_ptr<Body> body_with(F f, std::tuple<A...>*) {
    static_assert((std::is_same_v<std::decay_t<A>, Object> && ...), "parameters are py::Object");
    return std::make_unique<BodyOf<F, R, A...>>(std::move(f));
}

// The body for a C++ function `R f(py::Object...)` or a lambda of that shape.
template <class F>
std::unique_ptr<Body> make_body(F f, std::size_t& arity) {
    using T = Traits<std::decay_t<F>>;
    arity = T::arity;
    return body_with<std::decay_t<F>, typename T::Result>(std::move(f), static_cast<typename T::Params*>(nullptr));
}

// A new function object. `label` names it in messages ("Class.method");
// `params` are all parameters, the instance first for a method. With
// `varargs`, the body gets one more argument: the tuple of the positional
// arguments beyond the parameters, as `*args` does.
Object new_function(const std::string& module_name, const std::string& label, const char* name,
                    std::vector<Param> params, std::unique_ptr<Body> body, const char* doc, bool varargs = false);

// Whether `p` is a function object of this layer.
bool is_function(PyObject* p) noexcept;
// The function that `obj.<name>` would find on the object's class and bind
// to it, a function of this layer or a plain Python function, or an empty
// handle when Python would find something else.
Object class_function(PyObject* obj, PyObject* name) noexcept;
// The same with the class's lookup remembered at the call site (a py::Name's).
Object class_function(PyObject* obj, PyObject* name, MethodCache& cache) noexcept;
// Whether `fn` is a function object of this layer whose body runs the C++
// function `target` (see Body::target).
bool runs_target(const Object& fn, const void* target) noexcept;
// Calls a function of this layer directly, `self` (when not NULL) first.
Object call_function(PyObject* fn, PyObject* self, const ArgView& args);
// Calls any callable: directly when it is (a bound method of) ours.
Object call(PyObject* callable, const ArgView& args);
// obj.name(*args): directly when Python would find a function of ours.
Object call_method(PyObject* obj, PyObject* name, const ArgView& args);
Object call_method(PyObject* obj, PyObject* name, MethodCache& cache, const ArgView& args);

}  // namespace detail

// A free function object (no instance), e.g. for a module function or a
// static method; its __module__ is the module being defined. With `varargs`
// the C++ function takes one py::Object more than `params` declare: the rest.
Object function_in(const std::string& module_name, const char* name, std::unique_ptr<detail::Body> body,
                   std::size_t arity, std::initializer_list<Param> params, const char* doc, bool varargs = false);
std::string current_module_name();

template <class F>
Object function(const char* name, F fn, std::initializer_list<Param> params = {}, const char* doc = nullptr) {
    std::size_t arity = 0;
    auto body = detail::make_body(std::move(fn), arity);
    return function_in(current_module_name(), name, std::move(body), arity, params, doc);
}

// A function with named parameters and then any number of further positional
// arguments, as `def name(self, a=None, *args)`: the C++ function takes one
// py::Object per declared parameter and last the tuple of the rest. A method
// declares its instance as the first parameter; set on a class (new-style or
// classic), the function binds there as a Python function does.
//
//   py::Object f = py::varargs_function("count", [](py::Object self, py::Object a, py::Object rest) { ... },
//                                       {"self", py::opt("a", py::None)});
template <class F>
Object varargs_function(const char* name, F fn, std::initializer_list<Param> params, const char* doc = nullptr) {
    std::size_t arity = 0;
    auto body = detail::make_body(std::move(fn), arity);
    return function_in(current_module_name(), name, std::move(body), arity, params, doc, true);
}

}  // namespace py
