#include "py/own_method.h"

namespace py::detail {

bool finds_own(PyObject* obj, const char* method, const void* target) {
    // class_function answers what Python would bind for obj.<method> when
    // that is a function (of this layer or plain Python), NULL for anything
    // else, an instance attribute of that name included.
    return runs_target(class_function(obj, name(method)), target);
}

}  // namespace py::detail
