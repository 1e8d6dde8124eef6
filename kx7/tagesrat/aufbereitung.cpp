// Preparing a stored tip for display: the storage wraps go, "$n$" becomes a
// line break, and the text is cut into pieces at every "$link".
#include <cstring>
#include <string>
#include <string_view>

#include "kx7/tagesrat/tipps.h"
#include "py/types.h"

namespace kx7::tagesrat {

namespace {

// Every `alt` in `text` replaced by `neu`, left to right, without rescanning
// what was put in: what str.replace does. A text without `alt` stays as it
// is. Returns whether anything was replaced.
bool ersetze(std::string& text, std::string_view alt, std::string_view neu) {
    const char* anfang = text.data();
    const char* ende = anfang + text.size();
    auto suche = [&](const char* von) {
        return static_cast<const char*>(memmem(von, static_cast<std::size_t>(ende - von), alt.data(), alt.size()));
    };
    const char* bei = suche(anfang);
    if (!bei) return false;
    std::string ergebnis;
    ergebnis.reserve(text.size());
    const char* von = anfang;
    for (; bei; bei = suche(von)) {
        ergebnis.append(von, static_cast<std::size_t>(bei - von)).append(neu);
        von = bei + alt.size();
    }
    ergebnis.append(von, static_cast<std::size_t>(ende - von));
    text.swap(ergebnis);
    return true;
}

// The three replacements of the preparation on a byte string, in their
// order. Returns whether any of them changed the text.
bool ersetzungen_in(std::string& t) {
    bool geaendert = ersetze(t, "  ", " ");
    geaendert = ersetze(t, "\n", "") || geaendert;
    return ersetze(t, "$n$", "\n") || geaendert;
}

// A plain byte string is worked on in C++ (and, as str.replace does, comes
// back as itself when nothing was replaced); any other text through its own replace.
py::Object ersetzungen(const py::Object& text) {
    if (py::is_exact_str(text)) {
        std::string t = text.as_string();
        return ersetzungen_in(t) ? py::Object(t) : text;
    }
    py::Object t = text.call("replace", "  ", " ");
    t = t.call("replace", "\n", "");
    return t.call("replace", "$n$", "\n");
}

}  // namespace

// text.split("$link"): a plain byte string is cut here, any other object
// through its own split.
py::Object Tipps_text_trennen(py::Object, py::Object text) {
    if (!py::is_exact_str(text)) return text.call("split", "$link");
    const std::string t = text.as_string();
    constexpr std::string_view kTrenner = "$link";
    if (t.find(kTrenner.data(), 0, kTrenner.size()) == std::string::npos)
        return py::list({text});  // as str.split: the text itself when it has no separator
    py::Object stuecke = py::list();
    std::size_t von = 0;
    for (std::size_t bei; (bei = t.find(kTrenner.data(), von, kTrenner.size())) != std::string::npos;
         von = bei + kTrenner.size())
        stuecke.append(py::Object(t.substr(von, bei - von)));
    stuecke.append(py::Object(t.substr(von)));
    return stuecke;
}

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
