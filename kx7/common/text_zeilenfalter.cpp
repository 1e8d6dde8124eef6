#include "kx7/common/text_zeilenfalter.h"

#include <algorithm>
#include <array>
#include <set>

#include "kx7/common/text_ersetzen.h"

namespace kx7::text {

const Text kZeilenumbruch = U"$Zeilenumbruch$";

namespace {

// A segment and the open line longer than this share of the width are wrapped together.
constexpr double kLangerAnteil = 0.7142857142857143;

// The i-th character from the end (1 = the last); 0 before the start of the text.
char32_t von_hinten(const Text& t, std::size_t i) { return i <= t.size() ? t[t.size() - i] : 0; }

bool beginnt_mit(const Text& t, const Text& anfang) { return t.compare(0, anfang.size(), anfang) == 0; }
bool endet_mit(const Text& t, const Text& ende) {
    return t.size() >= ende.size() && t.compare(t.size() - ende.size(), ende.size(), ende) == 0;
}

Text ohne_leerzeichen_am_ende(Text t) {
    while (!t.empty() && t.back() == U' ') t.pop_back();
    return t;
}

// text[:n] with Python's rule for negative n.
Text kopf(const Text& t, long n) {
    const long laenge = static_cast<long>(t.size());
    if (n < 0) n = std::max(0L, laenge + n);
    return t.substr(0, static_cast<std::size_t>(std::min(n, laenge)));
}

// Each text split at `alt`, with `neu` in front of every part after the first.
// A text that `verschonen` names goes in unchanged.
template <class Verschonen>
std::vector<Text> zerlege(const std::vector<Text>& liste, const Text& alt, const Text& neu, Verschonen verschonen) {
    std::vector<Text> ergebnis;
    for (const Text& t : liste) {
        if (verschonen(t)) {
            ergebnis.push_back(t);
            continue;
        }
        std::size_t von = 0, pos;
        bool erster = true;
        while (true) {
            pos = t.find(alt, von);
            Text teil = t.substr(von, pos == Text::npos ? Text::npos : pos - von);
            ergebnis.push_back(erster ? teil : neu + teil);
            erster = false;
            if (pos == Text::npos) break;
            von = pos + alt.size();
        }
    }
    return ergebnis;
}

std::vector<Text> replace_in_liste(const std::vector<Text>& liste, const Text& alt, const Text& neu) {
    return zerlege(liste, alt, neu, [](const Text&) { return false; });
}

bool ist_satzanfangszeichen(char32_t c) {
    return c == U'.' || c == U',' || c == U':' || c == U';' || c == U'!' || c == U'?';
}

// The open line joined with a new segment.
Text bestimme_diese_zeile(const Zeilenstand& stand, const Text& element) {
    if (stand.letzter_text.empty()) return element;
    if (element.empty()) return stand.letzter_text;
    if (ist_satzanfangszeichen(element[0])) return stand.letzter_text + element;
    return stand.letzter_text + U' ' + element;
}

// The open line and a new segment wrapped together, reduced to what follows
// the open line. The lines joined begin with the open line, which is shown
// already: its characters are taken off the start, whatever lines they fall
// in. When it lies in the first line, the first line keeps what follows it and
// continues the open line. When it reaches past the first line (the wrap
// broke inside it, or moved a symbol group that ends it on to the next line,
// or it is longer than the width), the first line becomes empty and so closes
// the open line; the lines it fills wholly go, and what follows it in the line
// where it ends begins the next line. Nothing (no line at all) when nothing
// follows an open line that reaches past the first line.
std::vector<Text> wrappe_erneut_mit_altem_text(const Zeilenstand& stand, const Text& text_mit_letztem_text,
                                               const Umbrecher& umbrechen) {
    const long breite = static_cast<long>(stand.letzter_text.size()) == stand.zeichen_pro_zeile
                            ? stand.zeichen_pro_zeile + 1
                            : stand.zeichen_pro_zeile;
    std::vector<Text> zeilen = diese_symbole_nicht_trennen(umbrechen(text_mit_letztem_text, breite));
    if (zeilen.empty()) return zeilen;
    std::size_t offen = stand.letzter_text.size();  // characters of the open line still to take off
    std::size_t j = 0;                              // the line in which the open line ends
    while (j < zeilen.size() && offen > zeilen[j].size()) offen -= zeilen[j++].size();
    if (j == zeilen.size()) return {};
    if (j == 0) {
        zeilen[0].erase(0, offen);
        return zeilen;
    }
    std::vector<Text> new_wrap{Text()};
    Text rest = zeilen[j].substr(offen);
    if (!rest.empty()) new_wrap.push_back(std::move(rest));
    new_wrap.insert(new_wrap.end(), zeilen.begin() + static_cast<long>(j) + 1, zeilen.end());
    if (new_wrap.size() == 1) return {};
    return new_wrap;
}

bool schliesst_gruppe(char32_t c) { return ist_farbsymbol(c) || c == U'('; }

// A fragment that begins with a forced line break goes on with its first
// character: the blanks right after the leading line breaks go.
Text ohne_blank_nach_umbruch(Text fragment) {
    const std::size_t erstes = fragment.find_first_not_of(U'\n');
    if (erstes == 0 || erstes == Text::npos) return fragment;
    const std::size_t danach = fragment.find_first_not_of(U' ', erstes);
    fragment.erase(erstes, (danach == Text::npos ? fragment.size() : danach) - erstes);
    return fragment;
}

// A text that begins with line breaks and blanks between them keeps the line
// breaks alone: each forced line break breaks, none is taken for a blank line's indent.
Text nur_umbrueche_vorn(Text text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == U'\n' || text[i] == U' ')) ++i;
    Text vorn;
    for (std::size_t j = 0; j < i; ++j)
        if (text[j] == U'\n') vorn += U'\n';
    return vorn + text.substr(i);
}

// The lines of a wrap with every marker whole: where the cut of a long word
// split a marker over two lines, its first part moves to the start of the
// later line. The lines joined still give the text.
std::vector<Text> marken_ganz(std::vector<Text> zeilen) {
    for (std::size_t i = 0; i + 1 < zeilen.size(); ++i) {
        // The first part of a cut marker begins at the line's last "$".
        const std::size_t dollar = zeilen[i].rfind(U'$');
        if (dollar == Text::npos) continue;
        const std::size_t n = zeilen[i].size() - dollar;
        if (n >= kZeilenumbruch.size() || zeilen[i].compare(dollar, n, kZeilenumbruch, 0, n) != 0 ||
            !beginnt_mit(zeilen[i + 1], kZeilenumbruch.substr(n)))
            continue;
        zeilen[i + 1].insert(0, zeilen[i], dollar, n);
        zeilen[i].erase(dollar);
    }
    return zeilen;
}

}  // namespace

Text ohne_leerzeilen_am_ende(Text text) {
    while (!text.empty() && text.back() == U'\n') text.pop_back();
    return text;
}

std::pair<Text, Text> get_merke_symbol(Zeilenstand& stand, const Text& element) {
    const auto c = [&](std::size_t i) { return von_hinten(element, i); };
    std::size_t weg = 0;  // characters the line loses
    Text gruppe;
    if (element.size() > 1 && ist_farbsymbol(c(2)) && c(1) == U' ') {
        if (ist_ziffer(c(4)))
            weg = c(3) == U'+' ? 4 : 2;
        else
            weg = ist_ziffer(c(3)) ? 3 : 2;
        gruppe = element.substr(element.size() - weg);
    } else if (ist_farbsymbol(c(1))) {
        bool mit_blank = false;  // a symbol without a count before it is held with a blank
        if (ist_ziffer(c(3)))
            weg = c(2) == U'+' ? 3 : 1;
        else if (ist_ziffer(c(2)))
            weg = 2;
        else
            weg = 1, mit_blank = true;
        gruppe = element.substr(element.size() - weg);
        if (mit_blank) gruppe += U' ';
    } else {
        stand.merke_symbol.clear();
        return {element, Text()};
    }
    Text rest = element.substr(0, element.size() - weg);
    if (!rest.empty() && rest.back() == U' ') rest.pop_back();
    stand.merke_symbol = gruppe;
    return {rest, gruppe};
}

std::vector<Text> diese_symbole_nicht_trennen(const std::vector<Text>& zeilen) {
    if (zeilen.empty()) return zeilen;
    std::vector<Text> ergebnis;
    Text merke_alt;
    for (const Text& zeile : zeilen) {
        const auto c = [&](std::size_t i) { return von_hinten(zeile, i); };
        std::size_t gruppe = 0;
        if (schliesst_gruppe(c(1))) {
            if (ist_ziffer(c(3)))
                gruppe = c(2) == U'+' ? 3 : 1;
            else
                gruppe = ist_farbsymbol(c(1)) && ist_ziffer(c(2)) ? 2 : 1;
        } else if (c(1) == U' ' && schliesst_gruppe(c(2))) {
            if (ist_ziffer(c(4)))
                gruppe = c(3) == U'+' ? 4 : 2;
            else
                gruppe = ist_farbsymbol(c(2)) && ist_ziffer(c(3)) ? 3 : 2;
        }
        ergebnis.push_back(merke_alt + zeile.substr(0, zeile.size() - gruppe));
        merke_alt = zeile.substr(zeile.size() - gruppe);
    }
    if (!merke_alt.empty()) ergebnis.push_back(merke_alt);
    return ergebnis;
}

Text klammerstart_testen(Zeilenstand& stand, Text text) {
    if (text.empty()) return text;
    if (stand.klammerstart && text[0] == U'(') text.erase(0, 1);
    stand.klammerstart = !text.empty() && text.back() == U'(';
    return text;
}

Text delete_leerzeichen_am_anfang(Zeilenstand& stand, Text text) {
    while (!text.empty()) {
        if (text[0] == U' ')
            text.erase(0, 1);
        else if (beginnt_mit(text, U"\n "))
            text.erase(1, 1);
        else if (beginnt_mit(text, U"\n\n "))
            text.erase(1, 2);
        else
            break;
    }
    const std::size_t erstes = text.find_first_not_of(U'\n');
    if (erstes != Text::npos) text.insert(erstes, 1, U' ');
    static const std::array<std::pair<Text, Text>, 8> kSatzzeichen{{{U" .", U"."},
                                                                    {U"...", U" ..."},
                                                                    {U" )", U")"},
                                                                    {U" ,", U","},
                                                                    {U" ;", U";"},
                                                                    {U" :", U":"},
                                                                    {U" !", U"!"},
                                                                    {U" ?", U"?"}}};
    for (const auto& [alt, neu] : kSatzzeichen) text = ersetze(text, alt, neu);
    stand.letzter_text = ersetze(stand.letzter_text, U"  ", U" ");

    // The open line up to this fragment, which the open line already ends with.
    const long l1 = static_cast<long>(stand.letzter_text.size());
    const long l2 = static_cast<long>(text.size());
    Text davor;
    if (l1 > l2) davor = kopf(stand.letzter_text, l1 - l2);
    else if (l1 < l2) davor = kopf(stand.letzter_text, -(l2 - l1));
    if (!davor.empty() && davor.back() == U' ' && !text.empty() && text[0] == U' ') text.erase(0, 1);
    return text;
}

namespace {

// The clean start of a fragment: the caller's, or this file's own.
Text anfang(Zeilenstand& stand, const Text& text) {
    return stand.anfang_bereinigen ? stand.anfang_bereinigen(stand, text) : delete_leerzeichen_am_anfang(stand, text);
}

}  // namespace

std::vector<Text> wrap_text(Zeilenstand& stand, const Text& text, const Umbrecher& umbrechen_mit_marken) {
    // A marker in the input counts its characters while lines are fitted,
    // and becomes a line break in the fragments. A wrap that cuts a long word
    // inside a marker puts the marker whole at the start of the later line.
    const Umbrecher umbrechen = [&](const Text& t, long breite) {
        return marken_ganz(umbrechen_mit_marken(t, breite));
    };
    std::vector<Text> liste = replace_in_liste(umbrechen(text, stand.zeichen_pro_zeile), U"\n", kZeilenumbruch);
    std::vector<Text> listeneu;
    for (Text segment : liste) {
        segment = ohne_leerzeichen_am_ende(segment);
        if (beginnt_mit(segment, kZeilenumbruch) && !stand.merke_symbol.empty()) {
            // A symbol held for the text after it stays on the line that the
            // line break ends: the break always breaks.
            Text gruppe = ohne_leerzeichen_am_ende(stand.merke_symbol);
            stand.merke_symbol.clear();
            const bool blank_davor = !stand.letzter_text.empty() && stand.letzter_text.back() == U' ';
            if (!stand.letzter_text.empty() && !blank_davor && !stand.klammerstart) gruppe.insert(0, 1, U' ');
            gruppe = klammerstart_testen(stand, gruppe);
            stand.letzter_text += gruppe;
            Text fragment = anfang(stand, gruppe);
            if (blank_davor && !fragment.empty() && fragment[0] == U' ') fragment.erase(0, 1);
            listeneu.push_back(std::move(fragment));
        }
        if (!stand.merke_symbol.empty()) {
            stand.merke_symbol = ohne_leerzeichen_am_ende(stand.merke_symbol);
            if (!stand.merke_symbol.empty() && (segment.empty() || segment[0] != U' ')) stand.merke_symbol += U' ';
        }
        segment = stand.merke_symbol + segment;
        stand.merke_symbol.clear();

        if (beginnt_mit(segment, kZeilenumbruch)) {  // a forced line break starts a new open line
            segment = klammerstart_testen(stand, ersetze(segment, kZeilenumbruch, U"\n"));
            stand.letzter_text = segment;
            segment = get_merke_symbol(stand, segment).first;
            listeneu.push_back(ohne_blank_nach_umbruch(anfang(stand, nur_umbrueche_vorn(segment))));
        } else if (static_cast<double>(segment.size() + stand.letzter_text.size()) >
                   kLangerAnteil * static_cast<double>(stand.zeichen_pro_zeile)) {
            // A long segment: wrapped together with the open line.
            const std::vector<Text> new_wrap =
                wrappe_erneut_mit_altem_text(stand, bestimme_diese_zeile(stand, segment), umbrechen);
            if (new_wrap.empty()) continue;  // nothing beyond the open line
            const std::size_t n = new_wrap.size();
            // When the last line ends with a symbol or bracket, the line before it stays open too.
            const Text& letzte = new_wrap.back();
            const std::size_t laenge_wrap = !letzte.empty() && schliesst_gruppe(letzte.back()) ? n - 1 : n;
            for (std::size_t k = 1; k <= n; ++k) {
                Text zeile = stand.merke_symbol.size() == 1 ? stand.merke_symbol + U' ' + new_wrap[k - 1]
                                                            : stand.merke_symbol + new_wrap[k - 1];
                if (!zeile.empty()) {
                    zeile = get_merke_symbol(stand, zeile).first;
                    if (!stand.letzter_text.empty()) {
                        if (stand.letzter_text.back() != U' ')
                            zeile.insert(0, 1, U' ');
                        else if (!zeile.empty() && zeile[0] == U' ')
                            zeile.erase(0, 1);
                    }
                }
                zeile = klammerstart_testen(stand, ersetze(zeile, U"  ", U" "));
                if (k != laenge_wrap && k != n) {
                    zeile += U'\n';
                    stand.letzter_text.clear();
                } else {
                    stand.letzter_text += zeile;
                }
                listeneu.push_back(anfang(stand, zeile));
            }
        } else {
            // A short segment continues the open line.
            if (!stand.letzter_text.empty() && !stand.klammerstart) segment.insert(0, 1, U' ');
            if (!segment.empty() && stand.klammerstart && segment[0] == U' ') segment.erase(0, 1);
            segment = klammerstart_testen(stand, segment);
            stand.letzter_text += segment;
            listeneu.push_back(anfang(stand, segment));
        }
    }
    // Every marker left in a fragment becomes a line break that begins the
    // next fragment, in long fragments too: the marker never shows.
    std::vector<Text> fragmente = replace_in_liste(listeneu, kZeilenumbruch, U"\n");
    for (Text& fragment : fragmente) fragment = ohne_blank_nach_umbruch(std::move(fragment));
    return fragmente;
}

// ---- the clean-up passes -------------------------------------------------------

namespace {

// The marks that must not start a line: punctuation, with or without a blank
// before it, and the closing bracket (the question mark is not among them).
bool ist_satzzeichen(const Text& t) {
    static const std::set<Text> kSatzzeichen{U"!", U".", U",", U":", U";", U" !", U" .",
                                             U" ,", U" :", U" ;", U")", U" )"};
    return kSatzzeichen.count(t) > 0;
}

bool beginnt_mit_satzzeichen(const Text& t) {
    return !t.empty() && (ist_satzzeichen(t.substr(0, 1)) || ist_satzzeichen(t.substr(0, 2)));
}

Stueck neu(Text text, const Stueck& vorbild) {
    Stueck s;
    s.text = std::move(text);
    s.format = vorbild.format;
    return s;
}

}  // namespace

Textliste loesche_leeres_element(const Textliste& liste) {
    Textliste ergebnis;
    for (const Stueck& s : liste)
        if (!s.leer_ohne_format) ergebnis.push_back(s);
    return ergebnis;
}

Textliste leere_elemente_loeschen(const Textliste& liste) {
    Textliste ergebnis;
    for (const Stueck& s : liste)
        if (!s.text.empty()) ergebnis.push_back(s);
    return ergebnis;
}

Textliste entferne_leerzeichen_element_uebergreifend(const Textliste& liste) {
    Textliste ergebnis;
    Text previous;
    for (const Stueck& s : liste) {
        Text text = s.text;
        if (!previous.empty() && (previous.back() == U' ' || previous.back() == U'(' || previous.back() == U'-') &&
            !text.empty() && text[0] == U' ')
            text.erase(0, 1);
        if (((!previous.empty() && previous.back() == U'\n') || endet_mit(previous, U"\n ")) && !text.empty() &&
            text[0] != U' ')
            text.insert(0, 1, U' ');
        if (ergebnis.empty() && !text.empty() && text[0] != U' ') text.insert(0, 1, U' ');
        if (!text.empty()) previous = text;
        ergebnis.push_back(neu(std::move(text), s));
    }
    return ergebnis;
}

std::optional<Textliste> klammer_verschieben(const Textliste& liste) {
    if (liste.empty()) return std::nullopt;
    Textliste ergebnis;
    std::optional<Stueck> wartet;  // the bracket piece " (" waiting for the next piece
    for (const Stueck& s : liste) {
        Text text = s.text;
        if (wartet) {
            if (!text.empty() && text[0] == U'\n') {
                ergebnis.push_back(neu(U"\n (", *wartet));
                text.erase(0, 1);
            } else {
                ergebnis.push_back(*wartet);
            }
        }
        if (!text.empty() && text.back() == U'(') {
            text.pop_back();
            wartet = neu(U" (", s);
        } else if (endet_mit(text, U"(\n")) {
            text.erase(text.size() - 2);
            text += U'\n';
            wartet = neu(U" (", s);
        } else {
            wartet.reset();
        }
        ergebnis.push_back(neu(std::move(text), s));
    }
    // A bracket that ends the last piece stays, at the end.
    if (wartet) ergebnis.push_back(*wartet);
    return ergebnis;
}

std::optional<Textliste> verhindere_start_leere_ende_klammer(const Textliste& eingabe) {
    std::optional<Textliste> ergebnis;
    // Each run moves one mark up per line start; runs repeat until nothing moves.
    while (true) {
        const Textliste& liste = ergebnis ? *ergebnis : eingabe;
        if (liste.empty()) return ergebnis;
        std::set<std::size_t> zeilenenden, markenanfaenge;
        for (std::size_t i = 0; i < liste.size(); ++i) {
            const Text& t = liste[i].text;
            if (t.empty()) continue;
            if (t.back() == U'\n')
                zeilenenden.insert(i);
            else if (beginnt_mit_satzzeichen(t))
                markenanfaenge.insert(i);
        }
        if (zeilenenden.empty() || markenanfaenge.empty()) return ergebnis;

        Textliste lauf;
        bool bewegt = false;
        long merke = -2;
        for (std::size_t i = 0; i < liste.size(); ++i) {
            const Stueck& s = liste[i];
            if (zeilenenden.count(i) && markenanfaenge.count(i + 1)) {
                const Text& naechster = liste[i + 1].text;
                const char32_t marke = ist_satzzeichen(naechster.substr(0, 1)) ? naechster[0] : naechster[1];
                lauf.push_back(neu(s.text.substr(0, s.text.size() - 1), s));
                lauf.push_back(neu(Text(1, marke) + U'\n', liste[i + 1]));
                merke = static_cast<long>(i);
                bewegt = true;
            } else if (merke == static_cast<long>(i) - 1) {
                // The piece gives up exactly the mark, or the blank and the mark.
                const std::size_t weg = ist_satzzeichen(s.text.substr(0, 1)) ? 1 : 2;
                lauf.push_back(neu(s.text.substr(std::min(weg, s.text.size())), s));
                bewegt = true;
            } else {
                lauf.push_back(s);
            }
        }
        ergebnis = std::move(lauf);
        if (!bewegt) return ergebnis;
    }
}

Textliste pruefe_fehlende_leerzeichen(const Textliste& liste) {
    Textliste ergebnis;
    Text previous;
    for (const Stueck& s : liste) {
        Text text = s.text;
        const bool zeile_offen =
            previous.empty() || (previous.back() != U' ' && previous.back() != U'\n' && previous.back() != U'(');
        if (zeile_offen && !text.empty() && text[0] != U' ' && !beginnt_mit_satzzeichen(text)) text.insert(0, 1, U' ');
        if (!text.empty()) previous = text;
        ergebnis.push_back(neu(std::move(text), s));
    }
    return ergebnis;
}

Textliste bereinigen(Textliste liste) {
    liste = loesche_leeres_element(liste);
    liste = entferne_leerzeichen_element_uebergreifend(liste);
    if (auto verschoben = klammer_verschieben(liste)) liste = std::move(*verschoben);
    liste = leere_elemente_loeschen(liste);
    liste = entferne_leerzeichen_element_uebergreifend(liste);
    if (auto verschoben = verhindere_start_leere_ende_klammer(liste)) liste = std::move(*verschoben);
    return pruefe_fehlende_leerzeichen(liste);
}

Umbruchergebnis zerkleinere_textliste(Zeilenstand& stand, const std::vector<std::pair<Text, std::size_t>>& textliste,
                                      const std::vector<bool>& format_ohne_wert, const Umbrecher& umbrechen) {
    Umbruchergebnis ergebnis;
    Textliste gewickelt;
    for (std::size_t i = 0; i < textliste.size(); ++i) {
        const auto& [text, format] = textliste[i];
        ergebnis.letzte_fragmente = wrap_text(stand, ohne_leerzeilen_am_ende(text), umbrechen);
        for (const Text& fragment : ergebnis.letzte_fragmente) {
            Stueck s;
            s.text = fragment;
            s.format = format;
            s.leer_ohne_format = fragment.empty() && format_ohne_wert[format];
            gewickelt.push_back(std::move(s));
        }
        // Characters held back at the very end would otherwise be lost.
        if (i + 1 == textliste.size() && !stand.merke_symbol.empty()) {
            Stueck s;
            s.text = stand.merke_symbol;
            s.format = format;
            gewickelt.push_back(std::move(s));
        }
    }
    ergebnis.stuecke = bereinigen(std::move(gewickelt));
    return ergebnis;
}

}  // namespace kx7::text
