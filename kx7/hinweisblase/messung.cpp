// Measuring the tooltip's text: lines and longest line of the Text widget,
// and the characters per line that fit the window's width.
#include <string>

#include "kx7/hinweisblase/hinweisblase.h"
#include "py/function.h"
#include "py/guard.h"
#include "py/text.h"
#include "py/values.h"
#include "py/types.h"

namespace kx7::hinweisblase {

namespace {

// The longest line shown is capped at this many characters.
constexpr long kHoechsteWeite = 70;

// int() of the piece before (teil 0) or after (teil 1) the first "." of a Text
// index, as index.split(".")[teil] gives it: Python's ValueError for a piece
// that is no whole number ("12abc", ""), IndexError for an index without ".".
long index_zahl(const py::Object& index, int teil) {
    return py::int_of(index.call("split", ".")[teil]).as_long();
}

}  // namespace

py::Object count_monkeypatch() {
    return py::varargs_function(
        "count_monkeypatch",
        [](py::Object self, py::Object index1, py::Object index2, py::Object optionen) {
            py::Object woerter = py::list({self.get("_w"), py::Object("count")});
            for (const py::Object& option : optionen) woerter.append(py::Object("-") + option);
            woerter.append(index1);
            woerter.append(index2);
            return self.get("tk").call("call", py::builtin("tuple")(woerter));
        },
        {"self", py::opt("index1", py::None), py::opt("index2", py::None)});
}

// (number of lines, length of the longest line, at most 70).
py::Object Hinweisblase_berechne_anzahl_zeilen(py::Object self, py::Object label) {
    const long label_ende = index_zahl(label.call("index", "end"), 0);
    // A column is whatever int() makes of its digits, a long included, so a
    // column too long for a C long still meets the cap as Python's would.
    py::Object laengste_zeile(0);
    for (long zeile = 1; zeile < label_ende; ++zeile) {
        py::Object laenge = py::int_of(label.call("index", std::to_string(zeile) + ".0 lineend").call("split", ".")[1]);
        if (laenge > laengste_zeile) laengste_zeile = laenge;
    }
    if (laengste_zeile > py::Object(kHoechsteWeite)) laengste_zeile = py::Object(kHoechsteWeite);
    return py::tuple({self.call("anzahl_angezeigte_zeilen", label), laengste_zeile});
}

py::Object Hinweisblase_anzahl_angezeigte_zeilen(py::Object, py::Object label) {
    return label.call("count", "1.0", "end", "lines");
}

py::Object Hinweisblase_text_laenge_fitten(py::Object self, py::Object textliste, py::Object font,
                                           py::Object groesse_fenster) {
    if (!textliste.truthy()) return self.get("zeichen_pro_zeile");
    if (textliste.len() == 1 && !textliste[py::Object(0)].truthy()) return self.get("zeichen_pro_zeile");
    const py::Object max_width = self.get("max_width");
    if (!max_width.truthy()) return py::None;
    py::Object zeichen = self.call("max_zeichen_berechnen", py::kw("textliste", textliste), py::kw("font", font),
                                   py::kw("groesse", max_width), py::kw("root_winfo_width", max_width),
                                   py::kw("groesse_fenster", groesse_fenster));
    // Nothing measurable: the wrapper keeps the tooltip's own width.
    return zeichen.is_none() ? self.get("zeichen_pro_zeile") : zeichen;
}

// The widest line of the list, measured in the font of each piece, gives the
// width of one character; as many as fit the window less its margins.
// None when no line has any width.
py::Object Hinweisblase_max_zeichen_berechnen(py::Object textliste, py::Object font, py::Object, py::Object,
                                              py::Object groesse_fenster, py::Object korrektur) {
    const py::Object nutzbar = groesse_fenster - py::Object(20);
    py::Object familie, groesse;
    if (py::is_str(font)) {
        auto [f, g] = py::unpack<2>(font.call("split", ","));
        familie = f, groesse = g;
    } else {
        familie = font[py::Object("family")], groesse = font[py::Object("size")];
    }
    const py::Object tk_font = py::module().get("tkFont");

    double max_pixel = 0.0, max_anzahl_zeichen = 0.0;
    long pixel_laenge = 0, anzahl_zeichen = 0;
    for (const py::Object& stueck : textliste) {
        bool fett = false;
        py::attempt([&] { fett = stueck[py::Object(1)] == py::Object(kFett); });
        py::Object schrift = tk_font.call("Font", py::kw("family", familie), py::kw("size", groesse),
                                          py::kw("weight", fett ? "bold" : "normal"));
        const std::u32string text = py::as_u32(stueck[py::Object(0)]);
        const std::size_t umbruch = text.find(U'\n');
        const std::u32string vorn = text.substr(0, umbruch);
        pixel_laenge += schrift.call("measure", py::unicode_u32(vorn)).as_long();
        anzahl_zeichen += static_cast<long>(vorn.size());
        if (pixel_laenge > max_pixel) {
            max_pixel = static_cast<double>(pixel_laenge);
            max_anzahl_zeichen = static_cast<double>(anzahl_zeichen);
        }
        if (umbruch != std::u32string::npos) {  // the rest starts the next line
            const std::u32string rest = text.substr(umbruch);
            pixel_laenge = schrift.call("measure", py::unicode_u32(rest)).as_long();
            anzahl_zeichen = static_cast<long>(rest.size());
        }
    }
    if (max_pixel == 0.0) return py::None;
    const py::Object zeichen = py::Object(nutzbar.as_double() / max_pixel * max_anzahl_zeichen - 8.0) + korrektur;
    return py::builtin("int")(zeichen);
}

}  // namespace kx7::hinweisblase
