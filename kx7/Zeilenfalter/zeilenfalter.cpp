// `Zeilenfalter` wraps a text list (pieces of German text, each with a format)
// into display pieces for lines of a fixed number of characters. The work is
// kx7::text's; this file moves texts, formats and the line state between the
// Python objects and it. Texts are measured in characters: byte texts are
// read as UTF-8, and every text that comes out is unicode.
#include "kx7/Zeilenfalter/zeilenfalter.h"

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "kx7/common/text_zeilenfalter.h"
#include "py/own_method.h"
#include "py/text.h"
#include "py/types.h"

namespace kx7::zeilenfalter {

namespace {

using text::Text;
using text::Textliste;
using text::Zeilenstand;

// Line breaking is the runtime's textwrap (the module global, read when a
// wrapping starts), keeping every blank and line break; one wrapper per width.
text::Umbrecher textwrap_umbrecher() {
    auto wrapper = std::make_shared<std::map<long, py::Object>>();
    py::Object textwrap = py::module().get("textwrap");
    return [wrapper, textwrap](const Text& t, long breite) {
        // A text without tabs that fits the width is one line as it stands (none
        // when empty): textwrap's own answer with these options, without the call.
        if (breite > 0 && t.size() <= static_cast<std::size_t>(breite) && t.find(U'\t') == Text::npos)
            return t.empty() ? std::vector<Text>() : std::vector<Text>{t};
        py::Object& w = (*wrapper)[breite];
        if (!w.valid())
            w = textwrap.call("TextWrapper", py::kw("width", py::Object(breite)),
                              py::kw("replace_whitespace", py::False), py::kw("drop_whitespace", py::False));
        std::vector<Text> zeilen;
        for (const py::Object& zeile : w.call("wrap", py::unicode_u32(t))) zeilen.push_back(py::as_u32(zeile));
        return zeilen;
    };
}

Zeilenstand stand_lesen(const py::Object& self) {
    Zeilenstand stand;
    stand.zeichen_pro_zeile = self.get("zeichen_pro_zeile").as_long();
    stand.letzter_text = py::as_u32(self.get("letzter_text"));
    stand.klammerstart = self.get("klammerstart") == py::True;
    stand.merke_symbol = py::as_u32(self.get("merke_symbol"));
    return stand;
}

void stand_schreiben(const py::Object& self, const Zeilenstand& stand) {
    self.set("letzter_text", py::unicode_u32(stand.letzter_text));
    self.set("klammerstart", py::Object(stand.klammerstart));
    self.set("merke_symbol", py::unicode_u32(stand.merke_symbol));
}

// Runs `arbeit` on the instance's line state and stores the state again, also
// when the work fails half-way.
template <class F>
auto mit_stand(const py::Object& self, F arbeit) {
    Zeilenstand stand = stand_lesen(self);
    try {
        auto ergebnis = arbeit(stand);
        stand_schreiben(self, stand);
        return ergebnis;
    } catch (py::Error&) {
        stand_schreiben(self, stand);
        throw;
    }
}

py::Object textliste_von(const std::vector<Text>& texte) {
    py::Object liste = py::list();
    for (const Text& t : texte) liste.append(py::unicode_u32(t));
    return liste;
}

// A text list as the passes see it: the texts and, by position, the formats
// and the pieces themselves (so a piece passed through unchanged is handed
// back as the same object).
struct Eingabe {
    Textliste liste;
    std::vector<py::Object> stuecke;
    std::vector<py::Object> formate;
};

Eingabe eingabe_lesen(const py::Object& textliste) {
    Eingabe e;
    const py::Object leeres_stueck = py::tuple({py::Object(""), py::None});
    for (const py::Object& stueck : textliste) {
        text::Stueck s;
        s.text = py::as_u32(stueck[py::Object(0)]);
        s.format = e.formate.size();
        s.leer_ohne_format = stueck == leeres_stueck;
        s.quelle = static_cast<long>(e.stuecke.size());
        e.formate.push_back(stueck[py::Object(1)]);
        e.stuecke.push_back(stueck);
        e.liste.push_back(std::move(s));
    }
    return e;
}

py::Object ausgabe(const Textliste& liste, const Eingabe& e) {
    py::Object ergebnis = py::list();
    for (const text::Stueck& s : liste)
        ergebnis.append(s.quelle >= 0 ? e.stuecke[static_cast<std::size_t>(s.quelle)]
                                      : py::tuple({py::unicode_u32(s.text), e.formate[s.format]}));
    return ergebnis;
}

// ---- the methods ------------------------------------------------------------------

void Zeilenfalter_init(py::Object self, py::Object laenge) {
    self.set("zeichen_pro_zeile", py::Object(30) > laenge ? py::Object(30) : laenge);
    self.set("letzter_text", py::Object(""));
    self.set("klammerstart", py::False);
    self.set("merke_symbol", py::Object(""));
}

// The pipeline in C++, while the instance has the class's own steps.
py::Object zerkleinere_direkt(const py::Object& self, const py::Object& textliste) {
    std::vector<std::pair<Text, std::size_t>> paare;
    std::vector<py::Object> formate;
    std::vector<bool> ohne_wert;
    for (const py::Object& stueck : textliste) {
        paare.emplace_back(py::as_u32(stueck[py::Object(0)]), formate.size());
        formate.push_back(stueck[py::Object(1)]);
        ohne_wert.push_back(formate.back() == py::None);
    }
    const text::Umbruchergebnis ergebnis = mit_stand(self, [&](Zeilenstand& stand) {
        return text::zerkleinere_textliste(stand, paare, ohne_wert, textwrap_umbrecher());
    });
    py::Object stuecke = py::list();
    for (const text::Stueck& s : ergebnis.stuecke)
        stuecke.append(py::tuple({py::unicode_u32(s.text), formate[s.format]}));
    return py::tuple({stuecke, textliste_von(ergebnis.letzte_fragmente)});
}

// The text without the line breaks at its very end; a false text gives "".
py::Object Zeilenfalter_delete_leerzeilen_am_ende(py::Object, py::Object statequote) {
    if (!statequote.truthy()) return py::Object("");
    if (py::is_str(statequote)) {  // bytes stay bytes: a line break is one byte in UTF-8
        std::string t = statequote.as_string();
        t.erase(t.find_last_not_of('\n') + 1);
        return py::Object(t);
    }
    return py::unicode_u32(text::ohne_leerzeilen_am_ende(py::as_u32(statequote)));
}

// All piece texts joined; unicode as soon as one text is unicode.
py::Object Zeilenfalter_bestimme_ganzen_text(py::Object, py::Object textliste) {
    if (!textliste.truthy()) return py::Object("");
    std::vector<py::Object> texte;
    bool unicode = false;
    for (const py::Object& stueck : textliste) {
        texte.push_back(stueck[py::Object(0)]);
        unicode = unicode || py::is_unicode(texte.back());
    }
    if (!unicode) {
        std::string ganz;
        for (const py::Object& t : texte) ganz += py::Object(t).as_string();
        return py::Object(ganz);
    }
    Text ganz;
    for (const py::Object& t : texte) ganz += py::as_u32(t);
    return py::unicode_u32(ganz);
}

py::Object Zeilenfalter_delete_leerzeichen_am_anfang(py::Object self, py::Object text);

// The instance's delete_leerzeichen_am_anfang, called by its name (it was
// replaced): the line state goes to the instance before and comes back after.
Text anfang_wie_ersetzt(const py::Object& self, Zeilenstand& stand, const Text& text) {
    stand_schreiben(self, stand);
    py::Object ergebnis = self.call("delete_leerzeichen_am_anfang", py::unicode_u32(text));
    const Zeilenstand neu = stand_lesen(self);
    stand.letzter_text = neu.letzter_text;
    stand.klammerstart = neu.klammerstart;
    stand.merke_symbol = neu.merke_symbol;
    return py::as_u32(ergebnis);
}

py::Object Zeilenfalter_wrap_text(py::Object self, py::Object text) {
    if (!text.is_text()) {
        // What the runtime's line breaker says about a text that is none.
        py::module().get("textwrap").call("wrap", text, self.get("zeichen_pro_zeile"));
        py::raise_type_error("wrap_text() needs a text");
    }
    const Text t = py::as_u32(text);
    const bool eigener_anfang = py::is_own(self, "delete_leerzeichen_am_anfang", Zeilenfalter_delete_leerzeichen_am_anfang);
    return textliste_von(mit_stand(self, [&](Zeilenstand& stand) {
        if (!eigener_anfang)
            stand.anfang_bereinigen = [&self](Zeilenstand& s, const Text& f) { return anfang_wie_ersetzt(self, s, f); };
        return text::wrap_text(stand, t, textwrap_umbrecher());
    }));
}

py::Object Zeilenfalter_delete_leerzeichen_am_anfang(py::Object self, py::Object text) {
    const Text t = py::as_u32(text);
    return py::unicode_u32(
        mit_stand(self, [&](Zeilenstand& stand) { return text::delete_leerzeichen_am_anfang(stand, t); }));
}

// A pass over a text list given from outside.
template <Textliste (*Durchgang)(const Textliste&)>
py::Object durchgang(py::Object, py::Object textliste) {
    const Eingabe e = eingabe_lesen(textliste);
    return ausgabe(Durchgang(e.liste), e);
}

// A pass that hands back its input itself when it has nothing to do.
template <std::optional<Textliste> (*Durchgang)(const Textliste&)>
py::Object durchgang_oder_eingabe(py::Object, py::Object textliste) {
    const Eingabe e = eingabe_lesen(textliste);
    std::optional<Textliste> ergebnis = Durchgang(e.liste);
    return ergebnis ? ausgabe(*ergebnis, e) : textliste;
}

// The clean-up passes in their order, by name and as this class defines them.
struct Durchgang {
    const char* name;
    py::Object (*eigen)(py::Object, py::Object);
};
const std::array<Durchgang, 7> kDurchgaenge{{
    {"loesche_leeres_element", durchgang<text::loesche_leeres_element>},
    {"entferne_leerzeichen_element_uebergreifend", durchgang<text::entferne_leerzeichen_element_uebergreifend>},
    {"klammer_verschieben", durchgang_oder_eingabe<text::klammer_verschieben>},
    {"leere_elemente_loeschen", durchgang<text::leere_elemente_loeschen>},
    {"entferne_leerzeichen_element_uebergreifend", durchgang<text::entferne_leerzeichen_element_uebergreifend>},
    {"verhindere_start_leere_ende_klammer", durchgang_oder_eingabe<text::verhindere_start_leere_ende_klammer>},
    {"pruefe_fehlende_leerzeichen", durchgang<text::pruefe_fehlende_leerzeichen>},
}};

// (the wrapped and cleaned text list, the fragments of the last piece).
// The steps it names (delete_leerzeilen_am_ende, wrap_text with the
// delete_leerzeichen_am_anfang that it calls, the passes) are the instance's:
// while none is replaced (on the instance, on the class or in a subclass) the
// pipeline runs in C++; else each step is called by its name, as the
// pipeline reads in Python.
py::Object Zeilenfalter_zerkleinere_textliste(py::Object self, py::Object textliste) {
    bool eigen = py::is_own(self, "wrap_text", Zeilenfalter_wrap_text) &&
                 py::is_own(self, "delete_leerzeichen_am_anfang", Zeilenfalter_delete_leerzeichen_am_anfang) &&
                 py::is_own_class_method(self, "delete_leerzeilen_am_ende", Zeilenfalter_delete_leerzeilen_am_ende);
    for (const Durchgang& d : kDurchgaenge) eigen = eigen && py::is_own(self, d.name, d.eigen);
    if (eigen) return zerkleinere_direkt(self, textliste);

    py::Object gewickelt = py::list();
    py::Object fragmente = py::list();
    const Py_ssize_t anzahl = textliste.len();
    Py_ssize_t zaehler = 1;
    for (const py::Object& stueck : textliste) {
        py::Object text = self.call("delete_leerzeilen_am_ende", stueck[py::Object(0)]);
        fragmente = self.call("wrap_text", text);
        py::Object format = stueck[py::Object(1)];
        if (fragmente.truthy())
            for (const py::Object& fragment : fragmente) gewickelt.append(py::tuple({fragment, format}));
        py::Object merke = self.get("merke_symbol");
        if (zaehler == anzahl && merke.truthy()) gewickelt.append(py::tuple({merke, format}));
        ++zaehler;
    }
    for (const Durchgang& d : kDurchgaenge) gewickelt = self.call(d.name, gewickelt);
    return py::tuple({gewickelt, fragmente});
}

}  // namespace

void define_Zeilenfalter(py::Module& m) {
    py::Class c = m.new_class("Zeilenfalter", "Docstring for Zeilenfalter. ");
    c.attr("ganzer_text", py::Object(""))
        .method("__init__", Zeilenfalter_init, {py::opt("laenge", 70)})
        .method("zerkleinere_textliste", Zeilenfalter_zerkleinere_textliste, {"textliste"})
        .class_method("delete_leerzeilen_am_ende", Zeilenfalter_delete_leerzeilen_am_ende,
                      {py::opt("statequote", py::Object(""))})
        .class_method("bestimme_ganzen_text", Zeilenfalter_bestimme_ganzen_text, {"textliste"})
        .method("wrap_text", Zeilenfalter_wrap_text, {py::opt("text", py::None)})
        .method("delete_leerzeichen_am_anfang", Zeilenfalter_delete_leerzeichen_am_anfang,
                {py::opt("text", py::None)})
        .method("loesche_leeres_element", durchgang<text::loesche_leeres_element>, {"textliste"})
        .method("entferne_leerzeichen_element_uebergreifend",
                durchgang<text::entferne_leerzeichen_element_uebergreifend>, {"textliste"})
        .method("klammer_verschieben", durchgang_oder_eingabe<text::klammer_verschieben>, {"textliste"})
        .method("leere_elemente_loeschen", durchgang<text::leere_elemente_loeschen>, {"textliste"})
        .method("verhindere_start_leere_ende_klammer",
                durchgang_oder_eingabe<text::verhindere_start_leere_ende_klammer>, {"textliste"})
        .method("pruefe_fehlende_leerzeichen", durchgang<text::pruefe_fehlende_leerzeichen>, {"textliste"});
}

}  // namespace kx7::zeilenfalter
