// self.<name>(...) from another method of the same class: the class's own
// C++ function while nothing replaced it, else whatever Python finds.
//
// A method that calls one of its class's own methods by name must run a
// replacement of it (on the instance, on the class, in a subclass) as Python
// would. While nothing replaced it, the C++ function the class's method was
// defined with is called directly, with plain values and without the call
// protocol. One argument list serves both: the direct call gets each value
// (a keyword argument's value in its place), the named call the arguments as
// written, keywords as keywords:
//
//   return py::call_own(self, kGetFloat, Lade_get_float, py::kw("zahl", zahl));
//
// is  `return self.get_float(zahl=zahl)`, with Lade_get_float(self, zahl)
// as long as self.get_float is the class's own. A parameter the named call
// leaves to the method's default is written py::by_default(value): the direct
// call passes that value, the named call nothing.
//
// The result is the method's: nothing for a function returning void (a
// replacement's result is dropped), a py::Object otherwise, a plain C++
// result (bool, long, ...) as the Python value the method would return.
//
// The arguments are evaluated before the look-up, as for Object::call.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "py/object.h"
#include "py/own_method.h"

namespace py {

// A parameter the named call leaves out, so that the method's own default
// applies; `value` is that default, for the direct call.
template <class T>
struct ByDefault {
    T value;
};
template <class T>
ByDefault<std::decay_t<T>> by_default(T&& value) {
    return {std::forward<T>(value)};
}

namespace detail {

template <class T>
inline constexpr bool is_by_default = false;
template <class T>
inline constexpr bool is_by_default<ByDefault<T>> = true;

// What the direct call gets for one argument: a keyword's value, a left-out
// parameter's default, anything else as it is. The arguments are the call
// site's temporaries or its own handles; only temporaries are moved from.
template <class A>
decltype(auto) direct_value(A&& a) {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, Kw>) {
        if constexpr (std::is_rvalue_reference_v<A&&>) return std::move(a.value);
        else return static_cast<const Object&>(a.value);
    } else if constexpr (is_by_default<T>) {
        if constexpr (std::is_rvalue_reference_v<A&&>) return std::move(a.value);
        else return static_cast<const decltype(a.value)&>(a.value);
    } else {
        return std::forward<A>(a);
    }
}

// The arguments the named call passes: all but the left-out ones.
template <class A>
auto named_argument(A&& a) {
    if constexpr (is_by_default<std::decay_t<A>>) return std::tuple<>();
    else return std::forward_as_tuple(std::forward<A>(a));
}

}  // namespace detail

template <class N, class R, class... P, class... A>
auto call_own(const Object& self, const N& name, R (*f)(P...), A&&... args) {
    static_assert(sizeof...(P) == sizeof...(A) + 1,
                  "call_own: the direct call passes self and one value for each further parameter");
    if (is_own(self, name, f)) {
        if constexpr (std::is_void_v<R>) {
            f(self, detail::direct_value(std::forward<A>(args))...);
            return;
        } else if constexpr (std::is_same_v<R, Object>) {
            return f(self, detail::direct_value(std::forward<A>(args))...);
        } else {
            return Object(f(self, detail::direct_value(std::forward<A>(args))...));
        }
    }
    auto named = [&](auto&&... a) { return self.call(name, std::forward<decltype(a)>(a)...); };
    if constexpr (std::is_void_v<R>) {
        std::apply(named, std::tuple_cat(detail::named_argument(std::forward<A>(args))...));
    } else {
        return std::apply(named, std::tuple_cat(detail::named_argument(std::forward<A>(args))...));
    }
}

}  // namespace py
