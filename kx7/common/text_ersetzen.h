// text.replace(alt, neu) as Python does it for a non-empty `alt`: every
// occurrence, from the left, without overlap; for std::string and
// std::u32string alike.
#pragma once

#include <cstddef>

namespace kx7::text {

// The type of `text` alone decides S; `alt` and `neu` may be literals.
template <class T>
struct Selbst {
    using Typ = T;
};

template <class S>
S ersetze(const S& text, const typename Selbst<S>::Typ& alt, const typename Selbst<S>::Typ& neu) {
    S ergebnis;
    std::size_t von = 0;
    for (std::size_t pos; (pos = text.find(alt, von)) != S::npos; von = pos + alt.size())
        ergebnis.append(text, von, pos - von).append(neu);
    return ergebnis.append(text, von, S::npos);
}

}  // namespace kx7::text
