# -*- coding: utf-8 -*-
"""kx7.Zeilenfalter: wrapping a text list, against a plain-Python twin of the wrapper."""
import random
import textwrap

from kx7.Zeilenfalter import Zeilenfalter

SYMBOLE = set(u"\u2660\u2663\u2665\u2666")
GRUPPENENDE = SYMBOLE | set(u"(")
MARKE = u"$Zeilenumbruch$"
SATZZEICHEN = set([u"!", u".", u",", u":", u";", u" !", u" .", u" ,", u" :", u" ;", u")", u" )"])
SATZANFANG = set(u".,:;!?")
ANFANGSZEICHEN = [(u" .", u"."), (u"...", u" ..."), (u" )", u")"), (u" ,", u","), (u" ;", u";"), (u" :", u":"),
                  (u" !", u"!"), (u" ?", u"?")]


def ziffer(c):
    return c != u"" and c.isdecimal()


def von_hinten(text, i):
    return text[-i] if i <= len(text) else u""


def satzanfang(text):
    return bool(text) and (text[:1] in SATZZEICHEN or text[:2] in SATZZEICHEN)


def zerlegen(liste, alt, neu, verschonen=lambda t: False):
    ergebnis = []
    for text in liste:
        if verschonen(text):
            ergebnis.append(text)
            continue
        teile = text.split(alt)
        ergebnis.append(teile[0])
        ergebnis.extend(neu + t for t in teile[1:])
    return ergebnis


def marken_ganz(zeilen):
    """A marker that the cut of a long word split over two lines, put whole
    at the start of the later line."""
    for i in range(len(zeilen) - 1):
        dollar = zeilen[i].rfind(u"$")
        if dollar < 0:
            continue
        anfang = zeilen[i][dollar:]
        if len(anfang) < len(MARKE) and MARKE.startswith(anfang) and zeilen[i + 1].startswith(MARKE[len(anfang):]):
            zeilen[i], zeilen[i + 1] = zeilen[i][:dollar], anfang + zeilen[i + 1]
    return zeilen


def ohne_blank_nach_umbruch(text):
    """After the line breaks that begin a text, its blanks go."""
    umbrueche = len(text) - len(text.lstrip(u"\n"))
    if umbrueche == 0:
        return text
    return text[:umbrueche] + text[umbrueche:].lstrip(u" ")


def nur_umbrueche_vorn(text):
    """The line breaks and blanks that begin a text, as line breaks alone."""
    rest = text.lstrip(u"\n ")
    return text[:len(text) - len(rest)].replace(u" ", u"") + rest


class ZeilenfalterPython(object):
    """The wrapper's behaviour in plain Python, line state included."""

    def __init__(self, laenge=70):
        self.zeichen_pro_zeile = 30 if 30 > laenge else laenge
        self.letzter_text = u""
        self.klammerstart = False
        self.merke_symbol = u""
        self.wrapper = {}

    def umbrechen(self, text, breite):
        # A text without tabs that fits the width is one line as it stands
        # (none when empty): textwrap's own answer with these options, the
        # shortcut the module takes too.
        if 0 < breite and len(text) <= breite and u"\t" not in text:
            return [text] if text else []
        if breite not in self.wrapper:
            self.wrapper[breite] = textwrap.TextWrapper(width=breite, replace_whitespace=False,
                                                        drop_whitespace=False)
        return marken_ganz(self.wrapper[breite].wrap(text))

    def get_merke_symbol(self, element):
        c = lambda i: von_hinten(element, i)
        if len(element) > 1 and c(2) in SYMBOLE and c(1) == u" ":
            weg = (4 if c(3) == u"+" else 2) if ziffer(c(4)) else (3 if ziffer(c(3)) else 2)
            gruppe = element[-weg:]
        elif c(1) in SYMBOLE and c(1):
            if ziffer(c(3)):
                weg = 3 if c(2) == u"+" else 1
                gruppe = element[-weg:]
            elif ziffer(c(2)):
                weg, gruppe = 2, element[-2:]
            else:
                weg, gruppe = 1, c(1) + u" "
        else:
            self.merke_symbol = u""
            return element, u""
        rest = element[:-weg]
        if rest and rest[-1] == u" ":
            rest = rest[:-1]
        self.merke_symbol = gruppe
        return rest, gruppe

    @staticmethod
    def diese_symbole_nicht_trennen(zeilen):
        if not zeilen:
            return zeilen
        ergebnis, merke_alt = [], u""
        for zeile in zeilen:
            c = lambda i: von_hinten(zeile, i)
            gruppe = 0
            if c(1) and c(1) in GRUPPENENDE:
                if ziffer(c(3)):
                    gruppe = 3 if c(2) == u"+" else 1
                else:
                    gruppe = 2 if c(1) in SYMBOLE and ziffer(c(2)) else 1
            elif c(1) == u" " and c(2) and c(2) in GRUPPENENDE:
                if ziffer(c(4)):
                    gruppe = 4 if c(3) == u"+" else 2
                else:
                    gruppe = 3 if c(2) in SYMBOLE and ziffer(c(3)) else 2
            ergebnis.append(merke_alt + zeile[:len(zeile) - gruppe])
            merke_alt = zeile[len(zeile) - gruppe:]
        if merke_alt:
            ergebnis.append(merke_alt)
        return ergebnis

    def klammerstart_testen(self, text):
        if not text:
            return text
        if self.klammerstart and text[0] == u"(":
            text = text[1:]
        self.klammerstart = bool(text) and text[-1] == u"("
        return text

    def delete_leerzeichen_am_anfang(self, text):
        while text:
            if text[0] == u" ":
                text = text[1:]
            elif text.startswith(u"\n "):
                text = u"\n" + text[2:]
            elif text.startswith(u"\n\n "):
                text = u"\n" + text[3:]
            else:
                break
        k = len(text) - len(text.lstrip(u"\n"))
        if k < len(text):
            text = text[:k] + u" " + text[k:]
        for alt, neu in ANFANGSZEICHEN:
            text = text.replace(alt, neu)
        self.letzter_text = self.letzter_text.replace(u"  ", u" ")
        l1, l2 = len(self.letzter_text), len(text)
        davor = u"" if l1 == l2 else self.letzter_text[:l1 - l2] if l1 > l2 else self.letzter_text[:-(l2 - l1)]
        if davor and davor[-1] == u" " and text and text[0] == u" ":
            text = text[1:]
        return text

    def bestimme_diese_zeile(self, element):
        if not self.letzter_text:
            return element
        if not element:
            return self.letzter_text
        if element[0] in SATZANFANG:
            return self.letzter_text + element
        return self.letzter_text + u" " + element

    def wrappe_erneut_mit_altem_text(self, text):
        breite = self.zeichen_pro_zeile + (1 if len(self.letzter_text) == self.zeichen_pro_zeile else 0)
        zeilen = self.diese_symbole_nicht_trennen(self.umbrechen(text, breite))
        if not zeilen:
            return zeilen
        offen, j = len(self.letzter_text), 0
        while j < len(zeilen) and offen > len(zeilen[j]):
            offen -= len(zeilen[j])
            j += 1
        if j == len(zeilen):
            return []
        if j == 0:
            return [zeilen[0][offen:]] + zeilen[1:]
        rest = zeilen[j][offen:]
        new_wrap = [u""] + ([rest] if rest else []) + zeilen[j + 1:]
        return new_wrap if len(new_wrap) > 1 else []

    def wrap_text(self, text):
        liste = zerlegen(self.umbrechen(text, self.zeichen_pro_zeile), u"\n", MARKE)
        neu = []
        for segment in liste:
            segment = segment.rstrip(u" ")
            if segment.startswith(MARKE) and self.merke_symbol:
                # A symbol held for the text after it stays on the line that
                # the line break ends.
                gruppe, self.merke_symbol = self.merke_symbol.rstrip(u" "), u""
                blank_davor = self.letzter_text[-1:] == u" "
                if self.letzter_text and not blank_davor and not self.klammerstart:
                    gruppe = u" " + gruppe
                gruppe = self.klammerstart_testen(gruppe)
                self.letzter_text += gruppe
                fragment = self.delete_leerzeichen_am_anfang(gruppe)
                if blank_davor and fragment[:1] == u" ":
                    fragment = fragment[1:]
                neu.append(fragment)
            if self.merke_symbol:
                self.merke_symbol = self.merke_symbol.rstrip(u" ")
                if self.merke_symbol and (not segment or segment[0] != u" "):
                    self.merke_symbol += u" "
            segment, self.merke_symbol = self.merke_symbol + segment, u""
            if segment.startswith(MARKE):
                segment = self.klammerstart_testen(segment.replace(MARKE, u"\n"))
                self.letzter_text = segment
                segment = self.get_merke_symbol(segment)[0]
                neu.append(ohne_blank_nach_umbruch(self.delete_leerzeichen_am_anfang(nur_umbrueche_vorn(segment))))
            elif len(segment) + len(self.letzter_text) > 0.7142857142857143 * self.zeichen_pro_zeile:
                new_wrap = self.wrappe_erneut_mit_altem_text(self.bestimme_diese_zeile(segment))
                if not new_wrap:
                    continue
                n = len(new_wrap)
                letzte = new_wrap[-1]
                laenge_wrap = n - 1 if letzte and letzte[-1] in GRUPPENENDE else n
                for k, zeile in enumerate(new_wrap, 1):
                    if len(self.merke_symbol) == 1:
                        zeile = self.merke_symbol + u" " + zeile
                    else:
                        zeile = self.merke_symbol + zeile
                    if zeile:
                        zeile = self.get_merke_symbol(zeile)[0]
                        if self.letzter_text:
                            if self.letzter_text[-1] != u" ":
                                zeile = u" " + zeile
                            elif zeile and zeile[0] == u" ":
                                zeile = zeile[1:]
                    zeile = self.klammerstart_testen(zeile.replace(u"  ", u" "))
                    if k != laenge_wrap and k != n:
                        zeile += u"\n"
                        self.letzter_text = u""
                    else:
                        self.letzter_text += zeile
                    neu.append(self.delete_leerzeichen_am_anfang(zeile))
            else:
                if self.letzter_text and not self.klammerstart:
                    segment = u" " + segment
                if segment and self.klammerstart and segment[0] == u" ":
                    segment = segment[1:]
                segment = self.klammerstart_testen(segment)
                self.letzter_text += segment
                neu.append(self.delete_leerzeichen_am_anfang(segment))

        return [ohne_blank_nach_umbruch(t) for t in zerlegen(neu, MARKE, u"\n")]

    # ---- the passes -------------------------------------------------------------
    @staticmethod
    def entferne_leerzeichen(liste):
        ergebnis, previous = [], u""
        for text, format_ in liste:
            if previous and previous[-1] in u" (-" and text and text[0] == u" ":
                text = text[1:]
            if ((previous and previous[-1] == u"\n") or previous.endswith(u"\n ")) and text and text[0] != u" ":
                text = u" " + text
            if not ergebnis and text and text[0] != u" ":
                text = u" " + text
            if text:
                previous = text
            ergebnis.append((text, format_))
        return ergebnis

    @staticmethod
    def klammer_verschieben(liste):
        if not liste:
            return liste
        ergebnis, wartet = [], None
        for text, format_ in liste:
            if wartet is not None:
                if text and text[0] == u"\n":
                    ergebnis.append((u"\n (", wartet[1]))
                    text = text[1:]
                else:
                    ergebnis.append(wartet)
            if text and text[-1] == u"(":
                text, wartet = text[:-1], (u" (", format_)
            elif text.endswith(u"(\n"):
                text, wartet = text[:-2] + u"\n", (u" (", format_)
            else:
                wartet = None
            ergebnis.append((text, format_))
        if wartet is not None:
            ergebnis.append(wartet)
        return ergebnis

    @staticmethod
    def verhindere_start(liste):
        while liste:
            enden = set(i for i, (t, _) in enumerate(liste) if t and t[-1] == u"\n")
            marken = set(i for i, (t, _) in enumerate(liste) if t and t[-1] != u"\n" and satzanfang(t))
            if not enden or not marken:
                return liste
            lauf, bewegt, merke = [], False, -2
            for i, (text, format_) in enumerate(liste):
                if i in enden and i + 1 in marken:
                    naechster, format_naechster = liste[i + 1]
                    marke = naechster[0] if naechster[:1] in SATZZEICHEN else naechster[1]
                    lauf.append((text[:-1], format_))
                    lauf.append((marke + u"\n", format_naechster))
                    merke, bewegt = i, True
                elif merke == i - 1:
                    lauf.append((text[1 if text[:1] in SATZZEICHEN else 2:], format_))
                    bewegt = True
                else:
                    lauf.append((text, format_))
            liste = lauf
            if not bewegt:
                return liste
        return liste

    @staticmethod
    def pruefe_fehlende_leerzeichen(liste):
        ergebnis, previous = [], u""
        for text, format_ in liste:
            if (not previous or previous[-1] not in u" \n(") and text and text[0] != u" " and not satzanfang(text):
                text = u" " + text
            if text:
                previous = text
            ergebnis.append((text, format_))
        return ergebnis

    def zerkleinere_textliste(self, textliste):
        gewickelt, fragmente = [], []
        for nummer, stueck in enumerate(textliste, 1):
            text, format_ = stueck[0], stueck[1]
            fragmente = self.wrap_text(text.rstrip(u"\n"))
            gewickelt.extend((f, format_) for f in fragmente)
            if nummer == len(textliste) and self.merke_symbol:
                gewickelt.append((self.merke_symbol, format_))
        liste = [s for s in gewickelt if s != (u"", None)]
        liste = self.entferne_leerzeichen(liste)
        liste = self.klammer_verschieben(liste)
        liste = [s for s in liste if s[0]]
        liste = self.entferne_leerzeichen(liste)
        liste = self.verhindere_start(liste)
        return self.pruefe_fehlende_leerzeichen(liste), fragmente


WOERTER = [u"Spielen", u"Sie", u"den", u"K\xf6nig", u"(siehe", u"oben)", u"5+\u2660", u"4\u2665", u"Karo",
           u"\u2666", u"Dame.", u"Partner,", u"hat", u"gereizt:", u"Ende!", u"und", u"10\u2663", u"Schnitt"]
FORMATE = [None, None, None, "(fett)", "(seq)"]


def textliste(n):
    zufall = random.Random(n)
    liste = []
    for i in range(n):
        woerter = [zufall.choice(WOERTER) for _ in range(zufall.randint(1, 6))]
        text = u" ".join(woerter) + (u"\n" if zufall.random() < 0.1 else u" " if zufall.random() < 0.5 else u"")
        liste.append((text, FORMATE[i % len(FORMATE)]))
    return liste


def cases(n):
    liste = textliste(n)
    for breite in (68, 30):
        yield ("zerkleinere_textliste, Breite %d" % breite,
               lambda b=breite: Zeilenfalter(laenge=b).zerkleinere_textliste(liste),
               lambda b=breite: ZeilenfalterPython(laenge=b).zerkleinere_textliste(liste))
