// The steps of wrapping and the clean-up passes, without the line breaker.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kx7/common/text_zeilenfalter.h"

namespace kx7::text {
namespace {

std::string utf8(const Text& t) { return als_utf8(t); }

TEST(MerkeSymbol, GroupsCutFromTheLineEnd) {
    struct Fall {
        Text zeile, rest, gruppe;
    };
    const std::vector<Fall> faelle{
        {U"x 5+\u2660 ", U"x", U"5+\u2660 "},  {U"x 10\u2660 ", U"x 10", U"\u2660 "},
        {U"x x5\u2660 ", U"x x", U"5\u2660 "},  {U"x \u2660 ", U"x", U"\u2660 "},
        {U"x 5+\u2660", U"x", U"5+\u2660"},     {U"x 15\u2660", U"x 15", U"\u2660"},
        {U"x x5\u2660", U"x x", U"5\u2660"},    {U"x \u2660", U"x", U"\u2660 "},
        {U"\u2660 ", U"", U"\u2660 "},          {U"\u2660", U"", U"\u2660 "},
        {U"5\u2660", U"", U"5\u2660"},          {U"Mit 5+\u2660 ", U"Mit", U"5+\u2660 "},
        {U"Farbe \u2665", U"Farbe", U"\u2665 "}, {U"Text", U"Text", U""},
        {U"ab (", U"ab (", U""},                {U"x \u0663\u2666", U"x", U"\u0663\u2666"},
    };
    for (const Fall& f : faelle) {
        Zeilenstand stand;
        stand.merke_symbol = U"alt";
        const auto [rest, gruppe] = get_merke_symbol(stand, f.zeile);
        EXPECT_EQ(utf8(rest), utf8(f.rest)) << utf8(f.zeile);
        EXPECT_EQ(utf8(gruppe), utf8(f.gruppe)) << utf8(f.zeile);
        EXPECT_EQ(stand.merke_symbol, f.gruppe);
    }
}

TEST(MerkeSymbol, GroupsMoveToTheNextLineOfAReWrap) {
    using Zeilen = std::vector<Text>;
    const std::vector<std::pair<Zeilen, Zeilen>> faelle{
        {{}, {}},
        {{U"(a", U"b ("}, {U"(a", U"b ", U"("}},
        {{U"Ich habe 5+\u2660", U"und 4\u2665"}, {U"Ich habe ", U"5+\u2660und ", U"4\u2665"}},
        {{U"\u2666", U"x"}, {U"", U"\u2666x"}},
        {{U"mit 10\u2663 ", U"y"}, {U"mit 10", U"\u2663 y"}},
        {{U"a ( ", U"b"}, {U"a ", U"( b"}},
    };
    for (const auto& [ein, aus] : faelle) EXPECT_EQ(diese_symbole_nicht_trennen(ein), aus);
}

TEST(Klammerstart, FlagFollowsTheLastTextAndDropsTheRepeatedBracket) {
    Zeilenstand stand;
    stand.klammerstart = true;
    EXPECT_EQ(klammerstart_testen(stand, U""), U"");
    EXPECT_TRUE(stand.klammerstart);
    EXPECT_EQ(klammerstart_testen(stand, U"(x"), U"x");
    EXPECT_FALSE(stand.klammerstart);
    EXPECT_EQ(klammerstart_testen(stand, U"(x"), U"(x");
    EXPECT_EQ(klammerstart_testen(stand, U"text 1 bis hier("), U"text 1 bis hier(");
    EXPECT_TRUE(stand.klammerstart);
    EXPECT_EQ(klammerstart_testen(stand, U"\ntext 2 ist so"), U"\ntext 2 ist so");
    EXPECT_FALSE(stand.klammerstart);
    stand.klammerstart = true;
    EXPECT_EQ(klammerstart_testen(stand, U"("), U"");
    EXPECT_FALSE(stand.klammerstart);
}

TEST(FragmentAnfang, UniformStartAndNoDoubleBlank) {
    struct Fall {
        Text offen, fragment, ergebnis, offen_danach;
    };
    const std::vector<Fall> faelle{
        {U"", U"", U"", U""},
        {U"a  b", U"", U"", U"a b"},
        {U"Hallo", U"Hallo", U" Hallo", U"Hallo"},
        {U"und zeigt 5", U"und zeigt 5", U"und zeigt 5", U"und zeigt 5"},
        {U"Kurz (", U"Kurz (", U"Kurz (", U"Kurz ("},
        {U"", U"  Hallo", U" Hallo", U""},
        {U"", U"\n Hallo", U"\n Hallo", U""},
        {U"", U"\n\n Hallo", U"\n Hallo", U""},
        {U"", U"\n\nHallo", U"\n\n Hallo", U""},
        {U"", U"\n", U"\n", U""},
        {U"", U".", U".", U""},
        {U"", U"Satz .", U" Satz.", U""},
        {U"", U"...", U" ...", U""},
        {U"", U"a ) , ; : ! ?", U" a),;:!?", U""},
        {U"Hallo  Welt", U" Welt", U" Welt", U"Hallo Welt"},
        {U"Hallo   Welt ", U" Welt", U"Welt", U"Hallo  Welt "},
    };
    for (const Fall& f : faelle) {
        Zeilenstand stand;
        stand.letzter_text = f.offen;
        EXPECT_EQ(utf8(delete_leerzeichen_am_anfang(stand, f.fragment)), utf8(f.ergebnis)) << utf8(f.fragment);
        EXPECT_EQ(utf8(stand.letzter_text), utf8(f.offen_danach)) << utf8(f.fragment);
    }
}

// A text list from (text, format) pairs, and back to pairs for comparing.
using Paare = std::vector<std::pair<Text, std::size_t>>;

Textliste liste(const Paare& paare) {
    Textliste l;
    for (const auto& [text, format] : paare) {
        Stueck s;
        s.text = text;
        s.format = format;
        s.quelle = static_cast<long>(l.size());
        l.push_back(s);
    }
    return l;
}

Paare paare(const Textliste& l) {
    Paare p;
    for (const Stueck& s : l) p.emplace_back(s.text, s.format);
    return p;
}

TEST(Durchgaenge, EmptyPiecesGo) {
    Textliste l = liste({{U"", 0}, {U"", 1}, {U" ", 2}});
    l[0].leer_ohne_format = true;
    const Textliste ohne_leeres = loesche_leeres_element(l);
    EXPECT_EQ(paare(ohne_leeres), (Paare{{U"", 1}, {U" ", 2}}));
    EXPECT_EQ(ohne_leeres[0].quelle, 1);  // kept pieces are the caller's pieces
    const Textliste ohne_leere = leere_elemente_loeschen(l);
    EXPECT_EQ(paare(ohne_leere), (Paare{{U" ", 2}}));
    EXPECT_EQ(ohne_leere[0].quelle, 2);
}

TEST(Durchgaenge, BlanksAcrossPieceBorders) {
    const std::vector<std::pair<Paare, Paare>> faelle{
        {{{U"x(", 0}, {U" y", 1}}, {{U" x(", 0}, {U"y", 1}}},
        {{{U"a\n", 0}, {U"b", 1}}, {{U" a\n", 0}, {U" b", 1}}},
        {{{U"a\n ", 0}, {U"b", 1}}, {{U" a\n ", 0}, {U" b", 1}}},
        {{{U"a ", 0}, {U" ", 1}}, {{U" a ", 0}, {U"", 1}}},
        {{{U"Pik-", 0}, {U"", 0}, {U" Ass", 1}}, {{U" Pik-", 0}, {U"", 0}, {U"Ass", 1}}},
    };
    for (const auto& [ein, aus] : faelle) {
        const Textliste ergebnis = entferne_leerzeichen_element_uebergreifend(liste(ein));
        EXPECT_EQ(paare(ergebnis), aus);
        EXPECT_EQ(ergebnis[0].quelle, -1);  // new pieces
    }
}

TEST(Durchgaenge, OpeningBracketMovesToTheNextPiece) {
    EXPECT_FALSE(klammer_verschieben({}));
    const std::vector<std::pair<Paare, Paare>> faelle{
        {{{U"siehe (", 0}, {U"\nHand", 1}}, {{U"siehe ", 0}, {U"\n (", 0}, {U"Hand", 1}}},
        {{{U"siehe (", 0}, {U"Hand", 1}}, {{U"siehe ", 0}, {U" (", 0}, {U"Hand", 1}}},
        {{{U"x(\n", 0}, {U"y", 1}}, {{U"x\n", 0}, {U" (", 0}, {U"y", 1}}},
        {{{U"(", 0}, {U"y", 1}}, {{U"", 0}, {U" (", 0}, {U"y", 1}}},
        // a bracket that ends the last piece is kept
        {{{U"a", 1}, {U"b (", 0}}, {{U"a", 1}, {U"b ", 0}, {U" (", 0}}},
    };
    for (const auto& [ein, aus] : faelle) {
        auto ergebnis = klammer_verschieben(liste(ein));
        ASSERT_TRUE(ergebnis);
        EXPECT_EQ(paare(*ergebnis), aus);
    }
}

TEST(Durchgaenge, PunctuationThatWouldStartALineMovesUpOnce) {
    // nothing qualifies: the input itself
    for (const Paare& ein : std::vector<Paare>{{}, {{U"a\n", 0}, {U"?x", 1}}, {{U"a", 0}, {U". b", 1}}})
        EXPECT_FALSE(verhindere_start_leere_ende_klammer(liste(ein)));
    const std::vector<std::pair<Paare, Paare>> faelle{
        // a mark that follows no line end stays
        {{{U"a\n", 0}, {U"b", 1}, {U".", 1}}, {{U"a\n", 0}, {U"b", 1}, {U".", 1}}},
        {{{U"Text\n", 0}, {U". Dann", 1}}, {{U"Text", 0}, {U".\n", 1}, {U" Dann", 1}}},
        {{{U"Text\n", 0}, {U" . Dann", 1}}, {{U"Text", 0}, {U".\n", 1}, {U" Dann", 1}}},
        {{{U"Text\n", 0}, {U")x", 1}}, {{U"Text", 0}, {U")\n", 1}, {U"x", 1}}},
        // a piece that is a blank and a mark gives it up once
        {{{U"a\n", 0}, {U" .", 1}}, {{U"a", 0}, {U".\n", 1}, {U"", 1}}},
        // an ellipsis moves up mark by mark, each once
        {{{U"a\n", 0}, {U"...b", 1}}, {{U"a", 0}, {U".", 1}, {U".", 1}, {U".\n", 1}, {U"b", 1}}},
        // a letter after the mark stays
        {{{U"a\n", 0}, {U"!x", 1}, {U"y\n", 0}, {U",z", 1}},
         {{U"a", 0}, {U"!\n", 1}, {U"x", 1}, {U"y", 0}, {U",\n", 1}, {U"z", 1}}},
    };
    for (const auto& [ein, aus] : faelle) {
        auto ergebnis = verhindere_start_leere_ende_klammer(liste(ein));
        ASSERT_TRUE(ergebnis);
        EXPECT_EQ(paare(*ergebnis), aus);
    }
}

TEST(Durchgaenge, MissingBlankBetweenPiecesOfOneLine) {
    const std::vector<std::pair<Paare, Paare>> faelle{
        {{{U"a", 0}, {U"b", 1}}, {{U" a", 0}, {U" b", 1}}},
        {{{U"a", 0}, {U")", 1}, {U",b", 1}}, {{U" a", 0}, {U")", 1}, {U",b", 1}}},
        {{{U"a(", 0}, {U"b", 1}}, {{U" a(", 0}, {U"b", 1}}},
        {{{U"a\n", 0}, {U"b", 1}}, {{U" a\n", 0}, {U"b", 1}}},
        {{{U"a ", 0}, {U"b", 1}}, {{U" a ", 0}, {U"b", 1}}},
        {{{U"a(", 0}, {U"", 1}, {U"b", 1}}, {{U" a(", 0}, {U"", 1}, {U"b", 1}}},
        {{{U"?", 0}, {U"b", 1}}, {{U" ?", 0}, {U" b", 1}}},
    };
    for (const auto& [ein, aus] : faelle) EXPECT_EQ(paare(pruefe_fehlende_leerzeichen(liste(ein))), aus);
}

// A line breaker for the tests: words joined up to the width, blanks kept.
std::vector<Text> woerter_umbrechen(const Text& text, long breite) {
    std::vector<Text> zeilen;
    Text zeile;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t ende = text.find(U' ', i);
        ende = ende == Text::npos ? text.size() : ende + 1;
        Text wort = text.substr(i, ende - i);
        if (!zeile.empty() && static_cast<long>(zeile.size() + wort.size()) > breite + 1) {
            zeilen.push_back(zeile);
            zeile.clear();
        }
        zeile += wort;
        i = ende;
    }
    if (!zeile.empty()) zeilen.push_back(zeile);
    return zeilen;
}

// The open line's characters are taken off the re-wrap wherever they lie; what
// follows them starts a new line when the open line reaches past the first line.
TEST(WrapText, AReWrapShowsNothingOfTheOpenLineAgain) {
    const Text x29(29, U'x'), x30(30, U'x'), x12(12, U'x'), a20(20, U'a');
    struct Fall {
        Text offen, text;
        std::vector<Text> neu_gewickelt;  // the breaker's lines for the open line and the text together
        std::vector<Text> fragmente;
        Text offen_danach;
    };
    const std::vector<Fall> faelle = {
        // a symbol that ends the open line moved on to the next line
        {U"\u2663", x29, {U"\u2663 ", x29}, {U"\n", U" " + x29}, U" " + x29},
        // the wrap broke at a blank inside the open line
        {a20 + U" bbbb", U",cccccc", {a20 + U" ", U"bbbb,cccccc"}, {U"\n", U",cccccc"}, U",cccccc"},
        // an open line longer than the width fills the second line: the third is kept
        {U"\u2660 " + x30, x12, {U"\u2660 ", x30, U" " + x12}, {U"\n", U" " + x12}, U" " + x12},
        // nothing beyond an open line longer than the width: nothing is added
        {U"\u2660 " + x30, U"   ", {U"\u2660 ", x30}, {}, U"\u2660 " + x30},
        // the open line in the first line: the first line keeps what follows it
        {U"Der Partner hat", U"Herz gereizt und zeigt 5", {U"Der Partner hat Herz gereizt ", U"und zeigt 5"},
         {U" Herz gereizt \n", U"und zeigt 5"}, U"und zeigt 5"},
    };
    for (const Fall& f : faelle) {
        const Text gemeinsam = f.text == U"   " ? f.offen : f.offen + (f.text[0] == U',' ? U"" : U" ") + f.text;
        const Umbrecher umbrechen = [&](const Text& t, long) {
            return t == gemeinsam ? f.neu_gewickelt : std::vector<Text>{t};
        };
        Zeilenstand stand;
        stand.zeichen_pro_zeile = 30;
        stand.letzter_text = f.offen;
        EXPECT_EQ(wrap_text(stand, f.text, umbrechen), f.fragmente) << utf8(f.offen);
        EXPECT_EQ(stand.letzter_text, f.offen_danach) << utf8(f.offen);
    }
}

TEST(Zerkleinern, HeldSymbolEndsTheLastPieceAndEmptyListGivesNothing) {
    Zeilenstand stand;
    stand.zeichen_pro_zeile = 30;
    const auto leer = zerkleinere_textliste(stand, {}, {}, woerter_umbrechen);
    EXPECT_TRUE(leer.stuecke.empty());
    EXPECT_TRUE(leer.letzte_fragmente.empty());

    // an empty last piece wraps to nothing, and the symbol still held is emitted in its format
    stand.merke_symbol = U"5+\u2660";
    const auto ergebnis = zerkleinere_textliste(stand, {{U"", 1}}, {true, false}, woerter_umbrechen);
    EXPECT_TRUE(ergebnis.letzte_fragmente.empty());
    EXPECT_EQ(paare(ergebnis.stuecke), (Paare{{U" 5+\u2660", 1}}));
    EXPECT_EQ(stand.merke_symbol, U"5+\u2660");

    // a piece that wraps to an empty fragment and has no format leaves nothing
    Zeilenstand frisch;
    frisch.zeichen_pro_zeile = 30;
    const auto zwei = zerkleinere_textliste(frisch, {{U"Ich habe", 0}, {U"   ", 1}}, {false, true}, woerter_umbrechen);
    EXPECT_EQ(zwei.letzte_fragmente, std::vector<Text>{U""});
    EXPECT_EQ(paare(zwei.stuecke), (Paare{{U" Ich habe", 0}}));
}

}  // namespace
}  // namespace kx7::text
