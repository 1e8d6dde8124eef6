// Wrapping German bridge texts into display lines of a fixed number of
// characters: the line state that carries the open line from piece to piece,
// the wrapping of one text into fragments, and the clean-up passes over a
// text list where its pieces meet.
//
// Line breaking itself is given from outside (`Umbrecher`): the Python
// runtime's textwrap with whitespace kept, so the lines joined give the text.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "kx7/common/text_utf8.h"

namespace kx7::text {

// Breaks a text into lines of at most `breite` characters, keeping every blank
// and line break (joined, the lines give the text again).
using Umbrecher = std::function<std::vector<Text>(const Text& text, long breite)>;

// The open display line of one wrapper, carried across pieces and calls.
struct Zeilenstand {
    long zeichen_pro_zeile = 70;
    Text letzter_text;   // the open line so far
    bool klammerstart = false;  // the text last added to the open line ended with "("
    Text merke_symbol;   // a suit symbol or bracket held back for the next text
    // The clean start of each fragment that wrap_text adds, when the caller
    // has one of its own; delete_leerzeichen_am_anfang below when empty.
    std::function<Text(Zeilenstand&, const Text&)> anfang_bereinigen;
};

// The marker that stands for a forced line break inside a text.
extern const Text kZeilenumbruch;

// The text without the line breaks at its very end.
Text ohne_leerzeilen_am_ende(Text text);

// One text wrapped into fragments; updates the line state.
std::vector<Text> wrap_text(Zeilenstand& stand, const Text& text, const Umbrecher& umbrechen);

// The steps of wrapping, each on the line state where it needs one.
// A suit-symbol group cut from the end of a line: (rest of the line, group);
// the group is also left in `merke_symbol`.
std::pair<Text, Text> get_merke_symbol(Zeilenstand& stand, const Text& element);
// Across the lines of one re-wrap, a group at a line end moves to the start of the next line.
std::vector<Text> diese_symbole_nicht_trennen(const std::vector<Text>& zeilen);
// Keeps `klammerstart` and drops a "(" that follows an open line ending in "(".
Text klammerstart_testen(Zeilenstand& stand, Text text);
// The uniform start of a fragment; collapses double blanks in the open line.
Text delete_leerzeichen_am_anfang(Zeilenstand& stand, Text text);

// One piece of a text list. `format` indexes the caller's own table of
// formats; `quelle` is the position of the caller's original piece when the
// piece is that piece unchanged (so the caller can hand back the same object),
// -1 for a piece built here.
struct Stueck {
    Text text;
    std::size_t format = 0;
    bool leer_ohne_format = false;  // the empty text without a format: counts as nothing
    long quelle = -1;
};
using Textliste = std::vector<Stueck>;

// The clean-up passes. An empty result of `klammer_verschieben` and
// `verhindere_start_leere_ende_klammer` means: the input itself, unchanged.
Textliste loesche_leeres_element(const Textliste& liste);
Textliste leere_elemente_loeschen(const Textliste& liste);
Textliste entferne_leerzeichen_element_uebergreifend(const Textliste& liste);
std::optional<Textliste> klammer_verschieben(const Textliste& liste);
std::optional<Textliste> verhindere_start_leere_ende_klammer(const Textliste& liste);
Textliste pruefe_fehlende_leerzeichen(const Textliste& liste);

// The seven clean-up runs of the pipeline, in their order.
Textliste bereinigen(Textliste liste);

// A text (each text with its format) wrapped and cleaned: the display pieces,
// and the fragments of the last text (empty for an empty list).
struct Umbruchergebnis {
    Textliste stuecke;
    std::vector<Text> letzte_fragmente;
};
// `format_ohne_wert[i]`: whether format i is None.
Umbruchergebnis zerkleinere_textliste(Zeilenstand& stand, const std::vector<std::pair<Text, std::size_t>>& textliste,
                                      const std::vector<bool>& format_ohne_wert, const Umbrecher& umbrechen);

}  // namespace kx7::text
