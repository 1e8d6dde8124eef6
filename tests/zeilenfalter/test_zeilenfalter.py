# -*- coding: utf-8 -*-
"""The text-list wrapper: construction, wrapping one text, the pipeline and its passes."""
import random
import time
import unittest

from kx7 import Zeilenfalter as modul
from kx7.Zeilenfalter import Zeilenfalter


def falter(breite=70, offen=u""):
    z = Zeilenfalter(laenge=breite)
    z.letzter_text = offen
    return z


class KlasseTest(unittest.TestCase):

    def test_class_and_fresh_instance(self):
        self.assertEqual(Zeilenfalter.__doc__, "Docstring for Zeilenfalter. ")
        self.assertEqual(Zeilenfalter.ganzer_text, "")
        self.assertEqual(Zeilenfalter.__bases__, (object,))
        self.assertEqual((modul.re.__name__, modul.textwrap.__name__), ("re", "textwrap"))
        z = Zeilenfalter()
        self.assertEqual((z.zeichen_pro_zeile, z.letzter_text, z.klammerstart, z.merke_symbol), (70, "", False, ""))
        for laenge, breite in [(29, 30), (30, 30), (31, 31), (45, 45), (12, 30), (200, 200)]:
            self.assertEqual(Zeilenfalter(laenge).zeichen_pro_zeile, breite)

    def test_delete_leerzeilen_am_ende(self):
        faelle = [("Text\n\n", "Text"), ("\n\nText", "\n\nText"), ("a\nb\n ", "a\nb\n "),
                  ("\n\n", ""), ("", ""), (None, ""), (u"\u2665\n", u"\u2665")]
        for text, erwartet in faelle:
            for aufruf in (Zeilenfalter.delete_leerzeilen_am_ende, Zeilenfalter().delete_leerzeilen_am_ende):
                ergebnis = aufruf(text)
                self.assertEqual(ergebnis, erwartet)
                self.assertIs(type(ergebnis), type(erwartet))
        self.assertEqual(Zeilenfalter.delete_leerzeilen_am_ende(statequote="x\n"), "x")
        self.assertEqual(Zeilenfalter.delete_leerzeilen_am_ende(), "")

    def test_bestimme_ganzen_text(self):
        self.assertEqual(Zeilenfalter.bestimme_ganzen_text([("a", 1), ["b", None, "x"]]), "ab")
        self.assertEqual(Zeilenfalter.bestimme_ganzen_text([]), "")
        self.assertEqual(Zeilenfalter().bestimme_ganzen_text(None), "")
        # a unicode piece makes the whole unicode; bytes are read as UTF-8
        ganz = Zeilenfalter.bestimme_ganzen_text([("K\xc3\xb6nig ", None), (u"\u2665", None)])
        self.assertEqual(ganz, u"K\xf6nig \u2665")


class WrapTextTest(unittest.TestCase):

    def test_worked_examples(self):
        # (width, open line, text) -> (fragments, open line afterwards, held symbol)
        faelle = [
            (70, u"", u"Hallo", [u" Hallo"], u"Hallo", u""),
            (70, u"Hallo", u"Welt", [u" Welt"], u"Hallo Welt", u""),
            (30, u"", u"Mit dieser Hand zeigt man 5+♠ und 4♥ an.",
             [u" Mit dieser Hand zeigt man ", u"", u"\n", u" 5+♠ und 4♥ an."], u"5+♠ und 4♥ an.", u""),
            (30, u"Der Partner hat", u"Herz gereizt und zeigt 5 Karten",
             [u" Herz gereizt \n", u"und zeigt 5", u" Karten"], u"und zeigt 5 Karten", u""),
            (30, u"", u"Ich habe eine starke Hand mit 5+♠",
             [u" Ich habe eine starke Hand mit", u"\n", u"", u""], u"", u"5+♠"),
            (30, u"Text mit Abstand", u". Dann weiter mit einem langen Satz",
             [u". Dann weiter \n", u" mit einem langen", u" Satz"], u"mit einem langen Satz", u""),
            (30, u"", u"♠", [u" ♠"], u"♠", u""),
            # after a forced line break a fragment goes on with its first character
            (70, u"", u"a\nb", [u" a", u"\nb"], u"\nb", u""),
            (70, u"", u"Eins\n\nZwei", [u" Eins", u"\n", u"\nZwei"], u"\nZwei", u""),
            # the marker in a text counts its characters in the line and
            # becomes a line break in the fragments; the open line keeps it
            (30, u"", u"Eins $Zeilenumbruch$Zwei", [u" Eins ", u"\nZwei"], u"Eins $Zeilenumbruch$Zwei", u""),
            (70, u"", u"", [], u"", u""),
            (70, u"", u"   ", [u""], u"", u""),
            # an open line of exactly the width: the re-wrap takes one column more
            (30, u"a" * 30, u"b", [u"\n", u" b"], u"b", u""),
            # the split mark of the list operations is plain text
            (70, u"", u"x $xx$ y", [u"x $xx$ y"], u"x $xx$ y", u""),
        ]
        for breite, offen, text, fragmente, offen_danach, gehalten in faelle:
            z = falter(breite, offen)
            self.assertEqual(z.wrap_text(text), fragmente, repr(text))
            self.assertEqual((z.letzter_text, z.merke_symbol), (offen_danach, gehalten), repr(text))

    def test_held_symbol_goes_in_front_of_the_next_text(self):
        z = falter(30)
        z.wrap_text(u"Ich habe eine starke Hand mit 5+♠")
        self.assertEqual(z.wrap_text(text=u"und mehr Text hier"), [u" 5+♠ und mehr Text hier"])
        self.assertEqual(z.merke_symbol, u"")

    def test_long_segments_are_wrapped_with_the_open_line(self):
        # a symbol at the end is held back only when the segment counts as long
        for breite, zusammen, lang in [(70, 50, False), (70, 51, True), (68, 48, False), (68, 49, True),
                                       (30, 21, False), (30, 22, True)]:
            z = falter(breite, u"a" * 10)
            z.wrap_text(u"b" * (zusammen - 12) + u" ♠")
            self.assertEqual(z.merke_symbol != u"", lang, (breite, zusammen))

    def test_utf8_bytes_are_measured_in_characters(self):
        text = u"Wählen Sie König ♥ über Dame ♦ größer"
        z_bytes, z_unicode = falter(30), falter(30)
        self.assertEqual(z_bytes.wrap_text(text.encode("utf-8")), z_unicode.wrap_text(text))
        self.assertEqual(z_bytes.letzter_text, z_unicode.letzter_text)

    def test_start_cleaning(self):
        z = falter(offen=u"Hallo   Welt ")
        self.assertEqual(z.delete_leerzeichen_am_anfang(u" Welt"), u"Welt")
        self.assertEqual(z.letzter_text, u"Hallo  Welt ")
        self.assertEqual(falter().delete_leerzeichen_am_anfang(text="Satz ."), u" Satz.")

    def test_bad_texts(self):
        with self.assertRaises(AttributeError):  # the runtime's textwrap on None
            falter().wrap_text()
        with self.assertRaises(UnicodeDecodeError):
            falter().wrap_text("\xff")


class ZerkleinereTextlisteTest(unittest.TestCase):

    def test_pieces_share_lines_and_keep_their_formats(self):
        liste = [(u"Spielen Sie ", None), (u"Pik As", "(fett)"),
                 (u" und dann (siehe oben) die ♥-Farbe, bis der Gegner 5+♥ zeigt. Danach", None)]
        stuecke, letzte = Zeilenfalter(laenge=40).zerkleinere_textliste(liste)
        self.assertEqual(stuecke, [
            (u" Spielen Sie", None), (u" Pik As", "(fett)"), (u" und dann (siehe \n", None),
            (u" oben) die ♥-Farbe, bis", None), (u" der Gegner \n", None), (u" 5+♥ zeigt. Danach", None)])
        self.assertEqual(letzte, [u" und dann (siehe \n", u" oben) die ♥-Farbe, bis", u" der Gegner \n",
                                  u" 5+♥ zeigt. Danach"])
        self.assertTrue(all(type(t) is unicode and type(s) is tuple for s in stuecke for t in s[:1]))

    def test_held_symbol_is_emitted_last_in_the_last_format(self):
        z = Zeilenfalter(laenge=30)
        stuecke, letzte = z.zerkleinere_textliste([(u"Ich habe eine starke Hand mit 5+♠", "(fett)"), (u"", 7)])
        self.assertEqual(stuecke, [(u" Ich habe eine starke Hand mit", "(fett)"), (u" \n", "(fett)"), (u" 5+♠", 7)])
        self.assertEqual(letzte, [])
        self.assertEqual(z.merke_symbol, u"5+♠")

    def test_moved_bracket_and_punctuation(self):
        stuecke, _ = Zeilenfalter(laenge=30).zerkleinere_textliste(
            [(u"Das ist ein sehr langer Text mit (", None), (u"Klammer", "(fett)"), (u") und Ende.", None)])
        self.assertEqual(u"".join(t for t, _ in stuecke), u" Das ist ein sehr langer Text \n mit (Klammer) und Ende.")
        self.assertIn((u"Klammer", "(fett)"), stuecke)

    def test_an_open_line_that_the_re_wrap_does_not_hold_in_its_first_line(self):
        # The wrap of the open line and a piece that does not fit it may put the
        # open line's end into a later line: a symbol that ends it moved on, a
        # break at a blank inside it, an open line longer than the width. Each
        # character still shows once, in order, and the rest starts a new line.
        faelle = [
            ([(u"♣", None), (u"x" * 29, None)], [(u" ♣", None), (u" \n", None), (u" " + u"x" * 29, None)]),
            ([(u"a" * 20 + u" bbbb", None), (u",cccccc", None)],
             [(u" " + u"a" * 20 + u" bbbb", None), (u"", None), (u",\n", None), (u"cccccc", None)]),
            ([(u"♠", None), (u"x" * 42, None)],
             [(u" ♠", None), (u" \n", None), (u" " + u"x" * 30, None), (u" \n", None), (u" " + u"x" * 12, None)]),
            # the held group of a wrapped line follows the open line it does not repeat
            ([(u"Wir zeigen hier 5♠", None), (u"Abcdefghijklmnopq rs", "(fett)")],
             [(u" Wir zeigen hier 5♠", None), (u" \n", "(fett)"), (u" Abcdefghijklmnopq rs", "(fett)")]),
        ]
        for textliste, erwartet in faelle:
            stuecke = Zeilenfalter(laenge=30).zerkleinere_textliste(textliste)[0]
            self.assertEqual(stuecke, erwartet, repr(textliste))
            gezeigt = u"".join(t for t, _ in stuecke)
            self.assertEqual(gezeigt.replace(u" ", u"").replace(u"\n", u""),
                             u"".join(t for t, _ in textliste).replace(u" ", u""))
            self.assertTrue(all(len(zeile.rstrip()) <= 31 for zeile in gezeigt.split(u"\n")), gezeigt)  # indent + width

    def test_empty_list_and_repeated_calls(self):
        self.assertEqual(Zeilenfalter().zerkleinere_textliste([]), ([], []))
        z = Zeilenfalter()
        z.zerkleinere_textliste([("Hallo", None)])
        stuecke, _ = z.zerkleinere_textliste([("Welt", None)])
        self.assertEqual(z.letzter_text, u"Hallo Welt")  # the second call continues the open line
        self.assertEqual(stuecke, [(u" Welt", None)])

    def test_bad_pieces(self):
        for liste, fehler in [([("nur Text",)], IndexError), ([(None, None)], TypeError), ([5], TypeError),
                              ([("\xff", None)], UnicodeDecodeError)]:
            with self.assertRaises(fehler, msg=repr(liste)):
                Zeilenfalter().zerkleinere_textliste(liste)


class DurchgaengeTest(unittest.TestCase):

    def test_kept_pieces_are_the_same_objects(self):
        leer, fett, als_liste, blank = ("", None), ("", "(fett)"), ["", None], (" ", 1)
        z = Zeilenfalter()
        ergebnis = z.loesche_leeres_element([leer, fett, als_liste, blank])
        self.assertEqual(ergebnis, [fett, als_liste, blank])
        self.assertTrue(all(a is b for a, b in zip(ergebnis, [fett, als_liste, blank])))
        ergebnis = z.leere_elemente_loeschen(textliste=[leer, fett, blank])
        self.assertEqual(len(ergebnis), 1)
        self.assertIs(ergebnis[0], blank)

    def test_passes_with_nothing_to_do_return_their_input(self):
        z = Zeilenfalter()
        for liste in ([], [("a\n", 1), ("?b", 2)]):
            self.assertIs(z.verhindere_start_leere_ende_klammer(liste), liste)
        leer = []
        self.assertIs(z.klammer_verschieben(leer), leer)

    def test_passes_build_new_pieces(self):
        z = Zeilenfalter()
        self.assertEqual(z.klammer_verschieben([["a (", 1, "x"], ("\nb", 2)]), [(u"a ", 1), (u"\n (", 1), (u"b", 2)])
        self.assertEqual(z.verhindere_start_leere_ende_klammer([("a\n", 1), (". b", 2)]),
                         [(u"a", 1), (u".\n", 2), (u" b", 2)])
        self.assertEqual(z.entferne_leerzeichen_element_uebergreifend([("a(", 1), (" b", 2)]),
                         [(u" a(", 1), (u"b", 2)])
        self.assertEqual(z.pruefe_fehlende_leerzeichen([("a", 1), ("b", 2), (",c", 3)]),
                         [(u" a", 1), (u" b", 2), (u",c", 3)])


# Realistic pieces of a lesson text: words, counts with suit symbols, a
# bracketed word, punctuation after words, forced line breaks (as "\n" or as
# the marker) inside pieces.
WORTE = (u"Nord Sued Ost West hat zeigt Karten Punkte und mit vier fuenf Herz Pik Treff Karo Partner "
         u"Gegenspielerverteidigung Sicherheitsspiel Alleinspieler Ausspiel Reizung eroeffnet "
         u"Hebung Transfer Stayman").split()
SYMBOLE = (u"\u2660", u"\u2665", u"\u2666", u"\u2663")


def zufallsstueck(zufall):
    teile = []
    for _ in range(zufall.randint(1, 9)):
        art = zufall.random()
        if art < 0.55:
            wort = zufall.choice(WORTE)
        elif art < 0.8:
            wort = zufall.choice([u"", u"5", u"4+", u"10", u"2"]) + zufall.choice(SYMBOLE)
        elif art < 0.87:
            wort = u"(" + zufall.choice(WORTE) + u")"
        else:
            wort = zufall.choice((u"\n", u"$Zeilenumbruch$", u"\n\n"))
        if wort[0] not in u"\n$" and zufall.random() < 0.15:
            wort += zufall.choice(u",.:")
        teile.append(wort)
    text = u""
    for wort in teile:
        zwischen = u"" if not text or text.endswith(u"\n") or wort[0] in u"\n$" else u" "
        text += zwischen + wort
    # half the texts write their forced breaks as the marker
    return text.replace(u"$Zeilenumbruch$", u"\n") if zufall.random() < 0.5 else text


def zeilen_ohne_leerraum(text):
    return [u"".join(zeile.split()) for zeile in text.split(u"\n")]


class ZeilenumbruchTest(unittest.TestCase):
    """A forced line break always ends its line and the marker never shows."""

    def pruefen(self, breite, stuecke):
        ergebnis = Zeilenfalter(laenge=breite).zerkleinere_textliste(stuecke)[0]
        gezeigt = u"".join(t for t, _ in ergebnis)
        fall = (breite, stuecke, gezeigt)
        self.assertNotIn(u"$", gezeigt, fall)
        # What the input's line breaks separate never shares a line: the shown
        # lines, without blanks, follow the input's lines one after the other.
        eingabe = u"".join(Zeilenfalter.delete_leerzeilen_am_ende(t.replace(u"$Zeilenumbruch$", u"\n"))
                           for t, _ in stuecke)
        offen = [z for z in zeilen_ohne_leerraum(eingabe)]
        i = 0
        for zeile in zeilen_ohne_leerraum(gezeigt):
            if not zeile:
                continue
            while i < len(offen) and not offen[i]:
                i += 1
            self.assertTrue(i < len(offen) and offen[i].startswith(zeile), fall)
            offen[i] = offen[i][len(zeile):]
        self.assertEqual([z for z in offen if z], [], fall)

    def test_the_reported_lists(self):
        self.pruefen(30, [(u"Nord hat Herz", ""), (u"5 Karten \u2663\nSicherheitsspiel", "")])
        self.pruefen(35, [("Nord hat Pik und Treff", ""), (u"mit vier \u2663\nGegenspielerverteidigung", "(fett)")])
        ergebnis = Zeilenfalter(35).zerkleinere_textliste(
            [("Nord hat Pik und Treff", ""), (u"mit vier \u2663\nGegenspielerverteidigung", "(fett)")])[0]
        zeilen = u"".join(t for t, _ in ergebnis).split(u"\n")
        self.assertEqual([z.strip() for z in zeilen], [u"Nord hat Pik und Treff mit vier \u2663",
                                                       u"Gegenspielerverteidigung"])

    def test_generated_lists(self):
        zufall = random.Random(20261227)
        ende = time.time() + 10                # bounded in CI: as many lists as fit
        for anzahl in range(20000):
            if time.time() > ende:
                break
            stuecke = [(zufallsstueck(zufall), zufall.choice(["", "(fett)", None]))
                       for _ in range(zufall.randint(1, 4))]
            self.pruefen(zufall.choice((30, 35, 40, 45, 60)), stuecke)
        self.assertGreater(anzahl, 100)        # the time bound left room for a real sample


class ErsetzteSchritteTest(unittest.TestCase):
    """The pipeline calls the instance's wrap_text and passes: a subclass's,
    one replaced on the class, or one set on the instance."""

    STUECKE = [(u"Nord hat Herz und zeigt mit 5+\u2660 eine starke Hand", "(fett)"), (u"(siehe unten).", None)]

    def test_replacements_are_called(self):
        aufrufe = []

        class Eigen(Zeilenfalter):
            def wrap_text(cls, text=None):
                aufrufe.append(text)
                return [f.upper() for f in Zeilenfalter.wrap_text(cls, text)]

        ergebnis, letzte = Eigen(30).zerkleinere_textliste(self.STUECKE)
        self.assertEqual(aufrufe, [t for t, _ in self.STUECKE])
        self.assertIn(u"NORD", u"".join(t for t, _ in ergebnis))
        self.assertTrue(letzte and all(f == f.upper() for f in letzte), letzte)   # what it gave for the last piece
        z = Zeilenfalter(30)
        z.pruefe_fehlende_leerzeichen = lambda textliste: textliste + [(u"!", "(neu)")]
        self.assertEqual(z.zerkleinere_textliste(self.STUECKE)[0][-1], (u"!", "(neu)"))
        alt = Zeilenfalter.__dict__["loesche_leeres_element"]
        Zeilenfalter.loesche_leeres_element = lambda self, textliste: [(u"ERSTES", 0)] + textliste
        try:
            self.assertEqual(Zeilenfalter(30).zerkleinere_textliste(self.STUECKE)[0][0], (u" ERSTES", 0))
        finally:
            Zeilenfalter.loesche_leeres_element = alt

    def test_the_cleaning_steps_are_called_by_name_once_replaced(self):
        anfaenge, enden = [], []

        class Eigen(Zeilenfalter):
            def delete_leerzeichen_am_anfang(self, text=None):
                anfaenge.append((text, self.letzter_text))
                return u"<" + Zeilenfalter.delete_leerzeichen_am_anfang(self, text)

            @classmethod
            def delete_leerzeilen_am_ende(cls, statequote=""):
                enden.append(statequote)
                return statequote.rstrip(u"\n") + u"."

        ergebnis, letzte = Eigen(30).zerkleinere_textliste([(u"Nord hat Herz\n", 1), (u"und Pik", 2)])
        self.assertEqual(enden, [u"Nord hat Herz\n", u"und Pik"])
        self.assertEqual(anfaenge[0], (u"Nord hat Herz.", u"Nord hat Herz."))   # the open line as it stands
        self.assertEqual(letzte, [u"< und Pik."])
        self.assertEqual(ergebnis, [(u" < Nord hat Herz.", 1), (u" < und Pik.", 2)])
        z = Zeilenfalter(30)
        z.delete_leerzeichen_am_anfang = lambda text=None: u"[%s]" % text
        self.assertEqual(z.wrap_text(u"Hallo"), [u"[Hallo]"])

    def test_calling_the_steps_by_name_gives_what_the_direct_pipeline_gives(self):
        class Durchgereicht(Zeilenfalter):
            def wrap_text(cls, text=None):
                return Zeilenfalter.wrap_text(cls, text)

        class AnfangDurchgereicht(Zeilenfalter):
            def delete_leerzeichen_am_anfang(self, text=None):
                return Zeilenfalter.delete_leerzeichen_am_anfang(self, text)

        zufall = random.Random(7)
        for _ in range(300):
            stuecke = [(zufallsstueck(zufall), zufall.choice(["", "(fett)", None])) for _ in range(3)]
            breite = zufall.choice((30, 40))
            direkt = Zeilenfalter(breite)
            erwartet = direkt.zerkleinere_textliste(stuecke)
            for langsam in (Durchgereicht(breite), AnfangDurchgereicht(breite)):
                self.assertEqual(langsam.zerkleinere_textliste(stuecke), erwartet, stuecke)
                self.assertEqual((direkt.letzter_text, direkt.merke_symbol, direkt.klammerstart),
                                 (langsam.letzter_text, langsam.merke_symbol, langsam.klammerstart))


if __name__ == "__main__":
    unittest.main()
