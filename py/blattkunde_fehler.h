// The text of a caught Python exception, for a log record: attempt() that
// hands the ordinary error it drops to a handler first.
//
//   py::attempt_or([&] { lade(); }, [&](const py::Error& e) { log(py::error_text(e)); });
#pragma once

#include <string>
#include <utility>

#include "py/error.h"
#include "py/guard.h"

namespace py {

// "TypeName: message" of the exception, as `'%s: %s' % (type(e).__name__, e)`
// gives it; a message that cannot be made a text is left out. Call it where no
// other exception is pending (in a handler): the interpreter's error state is
// clear again afterwards.
std::string error_text(const Error& e);

// attempt(body), but an ordinary error is passed to on_error(const Error&)
// before it is dropped; an error raised by on_error itself reaches the caller.
template <class F, class G>
bool attempt_or(F&& body, G&& on_error) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (Error& e) {
        if (!is_ordinary(e)) throw;
        std::forward<G>(on_error)(static_cast<const Error&>(e));
        return false;
    }
}

}  // namespace py
