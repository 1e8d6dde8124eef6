// Pieces whose shown text depends on the tooltip's marker values: one of two
// alternatives "erste//zweite", or a card sequence shown one rank lower.
#include "kx7/common/text_kartenfolge.h"
#include "kx7/hinweisblase/hinweisblase.h"
#include "py/text.h"
#include "py/types.h"

namespace kx7::hinweisblase {

namespace {

// A rewrite of the text in its own kind: bytes stay bytes, unicode stays unicode.
template <class Bytes, class Zeichen>
py::Object umschreiben(const py::Object& text, Bytes bytes, Zeichen zeichen) {
    if (py::is_unicode(text)) return py::unicode_u32(zeichen(py::as_u32(text)));
    if (py::is_str(text)) return py::Object(bytes(text.as_string()));
    text.get("replace");  // what the runtime says of a text that is none
    py::raise_type_error("a card sequence must be a text");
}

// The second alternative (after a blank) when the marker selects, else the first.
py::Object waehlen(const py::Object& text, bool zweite) {
    py::Object teile = text.call("split", "//");
    if (teile.len() == 1) return text;
    return zweite ? py::Object(" ") + teile[py::Object(1)] : teile[py::Object(0)];
}

}  // namespace

py::Object Hinweisblase_change_seq(py::Object text, py::Object markierung_seq) {
    if (!(markierung_seq == py::Object(1))) return text;
    return umschreiben(
        text, [](std::string t) { return text::folge_tiefer(std::move(t)); },
        [](std::u32string t) { return text::folge_tiefer(std::move(t)); });
}

py::Object Hinweisblase_change_inn_seq(py::Object text, py::Object markierung_innere_seq) {
    if (!(markierung_innere_seq == py::Object(3))) return text;
    return umschreiben(
        text, [](std::string t) { return text::innere_folge_tiefer(std::move(t)); },
        [](std::u32string t) { return text::innere_folge_tiefer(std::move(t)); });
}

py::Object Hinweisblase_tausche_seq(py::Object text, py::Object markierung_seq) {
    return waehlen(text, markierung_seq == py::Object(1));
}

py::Object Hinweisblase_tausche_innere_seq(py::Object text, py::Object markierung_innere_seq) {
    return waehlen(text, markierung_innere_seq == py::Object(3));
}

// Every piece as a new [text, format] list of deep copies, its text chosen or
// rewritten as its format asks, with the tooltip's marker value of that kind.
py::Object Hinweisblase_textliste_richtige_markierung(py::Object self, py::Object textliste) {
    struct Regel {
        const char* format;
        const char* operation;
        const char* marker;
    };
    static const Regel kRegeln[] = {{kInnereWahl, "tausche_innere_seq", "markierung_innere_seq"},
                                    {kWahl, "tausche_seq", "markierung_seq"},
                                    {kInnereFolge, "change_inn_seq", "markierung_innere_seq"},
                                    {kFolge, "change_seq", "markierung_seq"}};
    const py::Object deepcopy = py::module().get("deepcopy");
    py::Object ergebnis = py::list();
    for (const py::Object& stueck : textliste) {
        py::Object text = stueck[py::Object(0)];
        const py::Object format = stueck[py::Object(1)];
        for (const Regel& r : kRegeln) {
            if (format == py::Object(r.format)) {
                text = self.call(r.operation, text, py::kw(r.marker, self.get(r.marker)));
                break;
            }
        }
        ergebnis.append(py::list({deepcopy(text), deepcopy(format)}));
    }
    return ergebnis;
}

}  // namespace kx7::hinweisblase
