// Preparing a stored tip for display: the storage wraps go, "$n$" becomes a
// line break, and the text is cut into pieces at every "$link".
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <string>
#include <string_view>

#include "kx7/tagesrat/tipps.h"
#include "py/own_call.h"
#include "py/text.h"
#include "py/types.h"

namespace kx7::tagesrat {

namespace {

// The first place at or after `von` where the one to three bytes of `alt`
// begin, before `ende`; null if none. A single byte is found by memchr; a
// longer pattern by its first two bytes, sixteen places at a time where the
// processor has SSE2, and then checked whole.
const char* finde(const char* von, const char* ende, std::string_view alt) {
    if (alt.size() == 1)
        return static_cast<const char*>(std::memchr(von, alt[0], static_cast<std::size_t>(ende - von)));
    const char a = alt[0], b = alt[1];
    auto passt = [&](const char* bei) {
        return static_cast<std::size_t>(ende - bei) >= alt.size() && std::memcmp(bei, alt.data(), alt.size()) == 0;
    };
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    while (ende - von >= 17) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(von));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(von + 1));
        unsigned maske = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(y, vb))));
        for (; maske != 0; maske &= maske - 1) {
            const char* bei = von + __builtin_ctz(maske);
            if (passt(bei)) return bei;
        }
        von += 16;
    }
#endif
    for (; ende - von >= 2; ++von)
        if (von[0] == a && von[1] == b && passt(von)) return von;
    return nullptr;
}

// Every `alt` (one to three bytes) in `text` replaced by `neu`, left to
// right, without rescanning what was put in: what str.replace does. A text
// without `alt` stays as it is. Returns whether anything was replaced.
bool ersetze(std::string& text, std::string_view alt, std::string_view neu) {
    const char* anfang = text.data();
    const char* ende = anfang + text.size();
    const char* bei = finde(anfang, ende, alt);
    if (!bei) return false;
    std::string ergebnis;
    ergebnis.reserve(text.size());
    const char* von = anfang;
    for (; bei; bei = finde(von, ende, alt)) {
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
        std::string t(py::bytes_of(text));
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
    const std::string_view t = py::bytes_of(text);
    constexpr std::string_view kTrenner = "$link";
    const char* ende = t.data() + t.size();
    const char* bei = finde(t.data(), ende, kTrenner);
    if (!bei) return py::list({text});  // as str.split: the text itself when it has no separator
    auto stueck = [](const char* von, const char* bis) {
        const auto n = static_cast<std::size_t>(bis - von);
        return py::str_filled(n, [&](char* out) { std::memcpy(out, von, n); });
    };
    py::Object stuecke = py::list();
    const char* von = t.data();
    for (; bei; von = bei + kTrenner.size(), bei = finde(von, ende, kTrenner)) stuecke.append(stueck(von, bei));
    stuecke.append(stueck(von, ende));
    return stuecke;
}

namespace {
const py::Name kTextTrennen("text_trennen");
}  // namespace

py::Object Tipps_beautify_tipp(py::Object self, py::Object textstring) {
    if (!textstring.truthy()) return py::Object("");
    // In this order: blanks collapse before the wraps go, and the stored
    // newlines go before "$n$" brings the displayed ones. Then
    // self.text_trennen: the C++ function directly while nothing replaced it.
    py::Object text = ersetzungen(textstring);
    return py::call_own(self, kTextTrennen, Tipps_text_trennen, py::kw("text", text));
}

py::Object Tipps_make_new_tipp(py::Object self) {
    py::Object gespeichert = self.call("get_tip", py::kw("nr", self.get("tippnr")));
    return self.call("beautify_tipp", py::kw("textstring", gespeichert));
}

}  // namespace kx7::tagesrat
