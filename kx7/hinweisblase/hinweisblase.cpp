// The tooltip object and its window: construction with placement, the window
// that `enter` opens with a plain text or a text list, closing and detaching.
#include <algorithm>
#include <string>

#include "kx7/hinweisblase/hinweisblase.h"
#include "py/guard.h"
#include "py/text.h"
#include "py/types.h"
#include "py/values.h"

namespace kx7::hinweisblase {

namespace {

// Where the window opens: (relx, rely) of placement options 1 to 4; (x, y) of
// option 5; the place of option 1 for any other option.
std::pair<py::Object, py::Object> fensterort(const py::Object& self) {
    if (self.has("relx") && self.has("rely")) return {self.get("relx"), self.get("rely")};
    if (self.has("x") && self.has("y")) return {self.get("x"), self.get("y")};
    return {py::Object(100), py::Object(100)};
}

// A text list wrapped by the tooltip's current wrapper.
py::Object gewickelt(const py::Object& self, const py::Object& textliste) {
    return py::unpack<2>(self.get("wrapper").call("zerkleinere_textliste", textliste))[0];
}

// A new wrapper of `zeichen` characters per line wraps the marked list again.
py::Object gewickelt_zu(const py::Object& self, const py::Object& markiert, const py::Object& zeichen) {
    self.set("wrapper", py::module().get("Zeilenfalter")(py::kw("laenge", zeichen)));
    return gewickelt(self, markiert);
}

// A new wrapper at the fitted width wraps the marked list again; `zeichen`
// becomes that width.
py::Object neu_gewickelt(const py::Object& self, const py::Object& gemessen, const py::Object& markiert,
                         const py::Object& breite, py::Object& zeichen) {
    zeichen = self.call("text_laenge_fitten", py::kw("textliste", gemessen), py::kw("font", kSchrift),
                        py::kw("groesse_fenster", breite));
    return gewickelt_zu(self, markiert, zeichen);
}

long ganzzahl(const py::Object& wert) { return py::int_of(wert).as_long(); }

// The pixels of a line that the Text widget and the window take besides the
// line itself: the widget's border, highlight ring and padding, the window's
// inner padding, and the character to spare that the widget is given.
long rand_der_zeile(const py::Object& label) {
    const long null = py::module().get("tkFont").call("Font", py::kw("font", label.call("cget", "font")))
                          .call("measure", "0").as_long();
    const long innen = ganzzahl(label.call("cget", "borderwidth")) + ganzzahl(label.call("cget", "highlightthickness")) +
                       ganzzahl(label.call("cget", "padx"));
    return 2 * innen + 2 + 2 * null;
}

// The width in pixels of the widest line that the wrapped pieces make, each
// piece measured in the font that its tag will give it.
long breiteste_zeile(const py::Object& textliste) {
    const py::Object tk_font = py::module().get("tkFont");
    const py::Object normal = tk_font.call("Font", py::kw("font", kSchrift));
    const py::Object fett = tk_font.call("Font", py::kw("font", kSchriftFett));
    py::Object schrift = normal;
    long zeile = 0, breiteste = 0;
    for (const py::Object& stueck : textliste) {
        const py::Object format = stueck[py::Object(1)];
        if (format == py::Object(kFett)) {
            schrift = fett;
        } else if (!(format == py::Object(kInnereFolge) || format == py::Object(kFolge) ||
                     format == py::Object(kInnereWahl) || format == py::Object(kWahl))) {
            schrift = normal;
        }
        const std::u32string text = py::as_u32(stueck[py::Object(0)]);
        std::size_t anfang = 0;
        for (;;) {
            const std::size_t umbruch = text.find(U'\n', anfang);
            const std::u32string teil = text.substr(anfang, umbruch == std::u32string::npos ? umbruch : umbruch - anfang);
            zeile += schrift.call("measure", py::unicode_u32(teil)).as_long();
            breiteste = std::max(breiteste, zeile);
            if (umbruch == std::u32string::npos) break;
            zeile = 0, anfang = umbruch + 1;
        }
    }
    return breiteste;
}

// The fitting reckons with the average character of the widest line, so a
// line of wider characters can still come out longer than the window: the
// list is wrapped again, narrower each time, until every line fits (or the
// wrapper's narrowest width is reached; the window then grows to the lines).
py::Object passend_gewickelt(const py::Object& self, const py::Object& label, py::Object textliste,
                             const py::Object& markiert, const py::Object& breite, py::Object zeichen) {
    constexpr long kSchmalsteZeile = 30;  // the wrapper wraps no narrower
    const long platz = ganzzahl(breite) - rand_der_zeile(label);
    long laenge = 0;
    if (!py::attempt([&] { laenge = ganzzahl(zeichen); })) return textliste;
    for (int runde = 0; runde < 16 && laenge > kSchmalsteZeile; ++runde) {
        const long breiteste = breiteste_zeile(textliste);
        if (breiteste <= platz) break;
        laenge = std::max(kSchmalsteZeile, std::min(laenge - 1, laenge * std::max(platz, 1L) / breiteste));
        textliste = gewickelt_zu(self, markiert, py::Object(laenge));
    }
    return textliste;
}

// Whether a wrapped piece would start a line with punctuation or a closing bracket.
bool beginnt_mit_satzzeichen(const py::Object& stueck) {
    py::Object text = stueck[py::Object(0)];
    if (!text.truthy()) return false;
    const py::Object erstes = text[py::Object(0)];
    for (const char* zeichen : {"!", ".", ",", ":", ";", ")"})
        if (erstes == py::Object(zeichen)) return true;
    return false;
}

// The wrapped pieces go in one by one, each under a tag of its own with its font;
// a marker piece keeps the font of the piece before it and goes in as wrapped.
void textliste_einfuegen(const py::Object& label, const py::Object& textliste) {
    const char* schrift = kSchrift;
    int counter = 0;
    for (const py::Object& stueck : textliste) {
        const py::Object tag(std::to_string(counter));
        const py::Object format = stueck[py::Object(1)];
        if (format == py::Object(kFett)) {
            schrift = kSchriftFett;
        } else if (!(format == py::Object(kInnereFolge) || format == py::Object(kFolge) ||
                     format == py::Object(kInnereWahl) || format == py::Object(kWahl))) {
            schrift = kSchrift;
        }
        label.call("tag_configure", tag, py::kw("font", schrift), py::kw("wrap", "none"));
        label.call("insert", "insert", stueck[py::Object(0)], tag);
        ++counter;
    }
}

// The width in pixels of the widest line the widget shows, its lines unbroken.
long breiteste_gezeigte_zeile(const py::Object& label) {
    const py::Object tk = label.get("tk");
    const py::Object pfad = label.get("_w");
    const long zeilen = py::int_of(label.call("index", "end").call("split", ".")[0]).as_long() - 1;
    long breiteste = 0;
    for (long zeile = 1; zeile <= zeilen; ++zeile) {
        const std::string z = std::to_string(zeile);
        const long pixel = tk.call("call", pfad, "count", "-xpixels", z + ".0", z + ".end").as_long();
        if (pixel > breiteste) breiteste = pixel;
    }
    return breiteste;
}

// Whether the widget breaks its lines itself (a line wider than the screen).
bool bricht_selbst_um(const py::Object& label) { return !(label.call("cget", "wrap").str() == py::Object("none")); }

// The width in characters counts the normal font's "0" and stops at 70, so
// a longer line, or one with bold runs, would be cut off at the window's
// edge: the widget is widened to its widest line in pixels.
void nie_abgeschnitten(const py::Object& label) {
    const long breiteste = breiteste_gezeigte_zeile(label);
    const long null = py::module().get("tkFont").call("Font", py::kw("font", label.call("cget", "font")))
                          .call("measure", "0").as_long();
    if (null <= 0) return;
    const long noetig = (breiteste + null - 1) / null + 1;  // whole characters, one to spare
    if (noetig > label.call("cget", "width").as_long()) label.call("configure", py::kw("width", noetig));
}

// Red symbols, read-only, packed, and sized to its lines.
void fertigstellen(const py::Object& self, const py::Object& label) {
    self.get("rot_faerben").call("farbsymbole_rot_einfaerben", label);
    label.call("configure", py::kw("state", "disabled"));
    label.call("pack", py::kw("ipadx", 1), py::kw("fill", "both"), py::kw("expand", "YES"));
    auto [hoehe, weite] = py::unpack<2>(self.call("berechne_anzahl_zeilen", label));
    label.call("configure", py::kw("height", hoehe));
    label.call("configure", py::kw("width", weite));
    nie_abgeschnitten(label);
}

// The window's maximum size never cuts its text off: where the lines need
// more (a plain text, which is never wrapped, or lines that the wrapper cannot
// make narrower), the window may grow to them, up to the screen's width. A
// line wider than the screen itself is broken between words by the widget.
void ganz_zeigen(const py::Object& widget, const py::Object& tw, const py::Object& label, bool begrenzt) {
    tw.call("update_idletasks");
    const long bildschirm = widget.call("winfo_screenwidth").as_long();
    long noetig = tw.call("winfo_reqwidth").as_long();
    if (noetig > bildschirm) {
        const long null = py::module().get("tkFont").call("Font", py::kw("font", label.call("cget", "font")))
                              .call("measure", "0").as_long();
        const long zeichen = std::max(1L, (bildschirm - rand_der_zeile(label)) / std::max(null, 1L));
        label.call("configure", py::kw("wrap", "word"), py::kw("width", zeichen));
        for (const py::Object& tag : label.call("tag_names")) label.call("tag_configure", tag, py::kw("wrap", "word"));
        tw.call("update_idletasks");
        const py::Object zeilen =
            label.get("tk").call("call", label.get("_w"), "count", "-displaylines", "1.0", "end");
        label.call("configure", py::kw("height", zeilen));
        tw.call("update_idletasks");
        noetig = tw.call("winfo_reqwidth").as_long();
    }
    if (!begrenzt) return;
    auto [max_breite, max_hoehe] = py::unpack<2>(tw.call("wm_maxsize"));
    if (noetig <= max_breite.as_long()) return;
    // The widget asks for its width in "0" characters, which is more than
    // lines of narrower characters take: the window grows only as far as its
    // widest line needs.
    if (!bricht_selbst_um(label))
        noetig = std::min(noetig, breiteste_gezeigte_zeile(label) + rand_der_zeile(label));
    if (noetig > max_breite.as_long())
        tw.call("maxsize", py::kw("width", std::min(noetig, bildschirm)), py::kw("height", max_hoehe));
}

// The finished window appears at its place (whole pixels, cut toward zero).
void zeigen(const py::Object& self, const py::Object& tw, const py::Object& label, const py::Object& x,
            const py::Object& y) {
    const py::Object ganz = py::builtin("int");
    const py::Object widget = self.get("widget");  // then int(x), then int(y), as Python reads them
    const long links = ganz(x).as_long();
    const long oben = ganz(y).as_long();
    const bool begrenzt = self.get("max_width").truthy();  // a maximum size was set
    ganz_zeigen(widget, tw, label, begrenzt);
    fenster_platzieren(widget, tw, links, oben, begrenzt);
}

}  // namespace

void Hinweisblase_init(py::Object self, py::Object widget, py::Object text, py::Object option, py::Object x,
                       py::Object y, py::Object markierung_innere_seq, py::Object markierung_seq,
                       py::Object max_width, py::Object max_height) {
    self.set("widget", widget);
    self.set("zeichen_pro_zeile", py::Object(68));
    self.set("max_width", max_width);
    self.set("max_height", max_height);
    self.set("markierung_seq", markierung_seq);
    self.set("markierung_innere_seq", markierung_innere_seq);
    self.set("statequote_auslesen", py::module().get("statequote_formatierung_auslesen")());
    self.set("text", text);
    self.set("rot_faerben", py::module().get("RotFaerben")());

    // The place of option 5 is worked out before anything is bound, so a bad
    // offset leaves the widget without bindings to a tooltip nobody received.
    const bool nah = option == py::Object(1) || option == py::Object(2) || option == py::Object(3) ||
                     option == py::Object(4);
    const bool frei = !nah && option == py::Object(5);
    py::Object ort_x, ort_y;
    if (frei) {
        ort_x = x + widget.call("winfo_rootx") + py::Object(525);
        ort_y = y + widget.call("winfo_rooty") + py::Object(620);
    }
    widget.call("bind", "<Enter>", self.get("enter"));
    widget.call("bind", "<Leave>", self.get("close"));
    if (nah) {
        self.set("relx", py::Object(100));
        self.set("rely", py::Object(100));
    } else if (frei) {
        self.set("x", ort_x);
        self.set("y", ort_y);
    }
}

void Hinweisblase_enter(py::Object self, py::Object) {
    if (self.get("widget")[py::Object("state")] == py::Object("disabled")) return;
    // One tooltip window at a time: the last one goes before a new one opens.
    if (self.has("tw")) self.get("tw").call("destroy");
    auto [relx, rely] = fensterort(self);
    py::Object textliste = self.get("text");
    const py::Object tk = py::module().get("tk");

    py::Object tw = tk.call("Toplevel", self.get("widget"));
    self.set("tw", tw);
    tw.call("withdraw");
    tw.call("wm_overrideredirect", 1);
    tw.call("wm_geometry", py::Object("+%d+%d") % py::tuple({relx, rely}));
    py::Object breite;
    if (self.get("max_width").truthy()) {
        // The window may reach to `max_width`, less its distance from the top
        // of the screen (the rule takes `rely` for both) and a margin.
        breite = py::builtin("int")(self.get("max_width") - rely - py::Object(20));
        tw.call("maxsize", py::kw("width", breite), py::kw("height", 1600));
    }
    py::Object text_klasse = tk.get("Text");
    text_klasse.set("count", count_monkeypatch());
    py::Object label = tk.call("Text", tw, py::kw("background", "yellow"), py::kw("width", 10),
                               py::kw("relief", "solid"), py::kw("borderwidth", 1), py::kw("wrap", "none"),
                               py::kw("font", py::tuple({py::Object("Purisa"), py::Object("24"), py::Object("normal")})));
    self.set("wrapper", py::module().get("Zeilenfalter")(py::kw("laenge", self.get("zeichen_pro_zeile"))));

    if (py::is_exact_text(textliste)) textliste = self.get("statequote_auslesen").call("text_umwandeln", textliste);
    if (py::is_exact_text(textliste)) {
        label.call("insert", "insert", self.get("wrapper").call("delete_leerzeilen_am_ende", textliste));
        fertigstellen(self, label);
        zeigen(self, tw, label, relx, rely);
        return;
    }

    const py::Object markiert = self.call("textliste_richtige_markierung", textliste);
    const py::Object kopie = py::module().get("deepcopy")(markiert);
    textliste = gewickelt(self, markiert);
    if (self.get("max_width").truthy()) {
        py::Object zeichen;
        textliste = neu_gewickelt(self, textliste, kopie, breite, zeichen);
        // A line that would start with punctuation gets one more fitting.
        for (const py::Object& stueck : textliste) {
            if (beginnt_mit_satzzeichen(stueck)) {
                textliste = neu_gewickelt(self, textliste, kopie, breite, zeichen);
                break;
            }
        }
        textliste = passend_gewickelt(self, label, textliste, kopie, breite, zeichen);
    }
    textliste_einfuegen(label, textliste);
    fertigstellen(self, label);
    zeigen(self, tw, label, relx, rely);
}

// The window closes whatever the widget's state: a widget that disabled itself
// under the pointer would otherwise leave a window that nothing closes.
void Hinweisblase_close(py::Object self, py::Object) {
    if (self.has("tw")) self.get("tw").call("destroy");
}

void Hinweisblase_destroy(py::Object self, py::Object) {
    self.get("widget").call("unbind", "<Enter>");
    self.get("widget").call("unbind", "<Leave>");
}

void define_Hinweisblase(py::Module& m) {
    const py::Object n = py::None;
    m.new_class("Hinweisblase", "\n    create a tooltip for a given widget\n    ")
        .attr("__qualname__", py::Object("Hinweisblase"))
        .method("__init__", Hinweisblase_init,
                {py::opt("widget", n), py::opt("text", py::Object("widget info")), py::opt("option", 1),
                 py::opt("x", n), py::opt("y", n), py::opt("markierung_innere_seq", n), py::opt("markierung_seq", n),
                 py::opt("max_width", n), py::opt("max_height", n)},
                " option nr gibt an, wo der Text angezeigt werden soll, bestimmt indirekt self.relx und self.rely ")
        .static_method("change_inn_seq", Hinweisblase_change_inn_seq,
                       {py::opt("text", n), py::opt("markierung_innere_seq", n)})
        .static_method("tausche_innere_seq", Hinweisblase_tausche_innere_seq,
                       {py::opt("text", n), py::opt("markierung_innere_seq", n)})
        .static_method("tausche_seq", Hinweisblase_tausche_seq, {py::opt("text", n), py::opt("markierung_seq", n)})
        .static_method("change_seq", Hinweisblase_change_seq, {py::opt("text", n), py::opt("markierung_seq", n)})
        .method("enter", Hinweisblase_enter, {py::opt("event", n)})
        .method("textliste_richtige_markierung", Hinweisblase_textliste_richtige_markierung,
                {py::opt("textliste", n)})
        .method("close", Hinweisblase_close, {py::opt("event", n)})
        .method("destroy", Hinweisblase_destroy, {py::opt("event", n)})
        .method("berechne_anzahl_zeilen", Hinweisblase_berechne_anzahl_zeilen, {py::opt("label", n)})
        .method("anzahl_angezeigte_zeilen", Hinweisblase_anzahl_angezeigte_zeilen, {py::opt("label", n)})
        .method("text_laenge_fitten", Hinweisblase_text_laenge_fitten,
                {py::opt("textliste", n), py::opt("font", n), py::opt("groesse_fenster", n)})
        .static_method("max_zeichen_berechnen", Hinweisblase_max_zeichen_berechnen,
                       {py::opt("textliste", n), py::opt("font", n), py::opt("groesse", n),
                        py::opt("root_winfo_width", n), py::opt("groesse_fenster", n), py::opt("korrektur", 0)});
}

}  // namespace kx7::hinweisblase
