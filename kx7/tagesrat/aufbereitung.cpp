// Preparing a stored tip for display: the storage wraps go, "$n$" becomes a
// line break, and the text is cut into pieces at every "$link".
#include "kx7/tagesrat/tipps.h"

namespace kx7::tagesrat {

py::Object Tipps_text_trennen(py::Object, py::Object text) { return text.call("split", "$link"); }

py::Object Tipps_beautify_tipp(py::Object self, py::Object textstring) {
    if (!textstring.truthy()) return py::Object("");
    // In this order: blanks collapse before the wraps go, and the stored
    // newlines go before "$n$" brings the displayed ones.
    py::Object text = textstring.call("replace", "  ", " ");
    text = text.call("replace", "\n", "");
    text = text.call("replace", "$n$", "\n");
    return self.call("text_trennen", py::kw("text", text));
}

py::Object Tipps_make_new_tipp(py::Object self) {
    py::Object gespeichert = self.call("get_tip", py::kw("nr", self.get("tippnr")));
    return self.call("beautify_tipp", py::kw("textstring", gespeichert));
}

}  // namespace kx7::tagesrat
