// Preparing a stored tip for display: the storage wraps go, "$n$" becomes a
// line break, and the text is cut into pieces at every "$link".
#include <string>

#include "kx7/tagesrat/tipps.h"

namespace kx7::tagesrat {

namespace {

// Every `alt` replaced by `neu`, left to right, without rescanning: what
// str.replace does.
std::string ersetze(const std::string& text, const std::string& alt, const std::string& neu) {
    std::string ergebnis;
    ergebnis.reserve(text.size());
    std::size_t von = 0;
    for (std::size_t bei; (bei = text.find(alt, von)) != std::string::npos; von = bei + alt.size())
        ergebnis.append(text, von, bei - von).append(neu);
    return ergebnis.append(text, von, std::string::npos);
}

// The three replacements of the preparation, in their order. A plain byte
// string is worked on in C++; any other text through its own replace.
py::Object ersetzungen(const py::Object& text) {
    if (text.type().is(py::builtin("str")))
        return py::Object(ersetze(ersetze(ersetze(text.as_string(), "  ", " "), "\n", ""), "$n$", "\n"));
    py::Object t = text.call("replace", "  ", " ");
    t = t.call("replace", "\n", "");
    return t.call("replace", "$n$", "\n");
}

}  // namespace

py::Object Tipps_text_trennen(py::Object, py::Object text) { return text.call("split", "$link"); }

py::Object Tipps_beautify_tipp(py::Object self, py::Object textstring) {
    if (!textstring.truthy()) return py::Object("");
    // In this order: blanks collapse before the wraps go, and the stored
    // newlines go before "$n$" brings the displayed ones.
    return self.call("text_trennen", py::kw("text", ersetzungen(textstring)));
}

py::Object Tipps_make_new_tipp(py::Object self) {
    py::Object gespeichert = self.call("get_tip", py::kw("nr", self.get("tippnr")));
    return self.call("beautify_tipp", py::kw("textstring", gespeichert));
}

}  // namespace kx7::tagesrat
