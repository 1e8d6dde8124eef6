# -*- coding: utf-8 -*-
"""Width fitting with a recording font module, line counting on a real Text widget."""
import Tkinter as tk
import unittest

from kx7 import hinweisblase
from kx7.hinweisblase import Hinweisblase


class FakeFont(object):
    """10 pixels per character (8 for the family "Schmal"), 12 in bold; line breaks
    take no room. Remembers how each font was made."""
    gemacht = []

    def __init__(self, **optionen):
        FakeFont.gemacht.append(optionen)
        self.breite = 12 if optionen["weight"] == "bold" else 8 if optionen["family"] == "Schmal" else 10

    def measure(self, text):
        return self.breite * len(text.replace("\n", ""))


class FakeTkFont(object):
    Font = FakeFont


def rechnen(textliste, groesse_fenster=520, font="Purisa, 24", **kw):
    return Hinweisblase.max_zeichen_berechnen(textliste, font, groesse_fenster=groesse_fenster, **kw)


class BreiteTest(unittest.TestCase):

    def setUp(self):
        self.original = hinweisblase.tkFont
        hinweisblase.tkFont = FakeTkFont
        FakeFont.gemacht = []

    def tearDown(self):
        hinweisblase.tkFont = self.original

    def test_worked_example_and_correction(self):
        schmal = {"family": "Schmal", "size": 9}
        zeile = [("x" * 50, None)]  # 400 px, 50 characters
        self.assertEqual(rechnen(zeile, font=schmal), 54)
        self.assertEqual(rechnen(zeile, font=schmal, korrektur=3), 57)
        # below zero the result is cut towards zero: -1.75 gives -1
        self.assertEqual(rechnen(zeile, font=schmal, groesse_fenster=70), -1)
        # one line of a regular and a bold piece: 200 + 180 px, 35 characters
        self.assertEqual(rechnen([("x" * 20, None), ("y" * 15, "(fett)")]), int(500 / 380.0 * 35 - 8))
        self.assertEqual(FakeFont.gemacht[-2], {"family": "Purisa", "size": " 24", "weight": "normal"})
        self.assertEqual(FakeFont.gemacht[-1]["weight"], "bold")

    def test_the_widest_line_is_the_reference(self):
        faelle = [
            # 4 characters, then a line of "\n" + 20 + 1 characters
            ([(u"abcd\n" + u"e" * 20, None), (u"f", None)], 500 / 210.0 * 22 - 8),
            # the rest of the last piece is not compared
            ([(u"abcd\n" + u"e" * 20, None)], 500 / 40.0 * 4 - 8),
            # equal widths keep the first line's characters; a bold line is wider per character
            ([(u"a" * 12 + u"\n", None), (u"b" * 10, "(fett)"), (u"\n", None)], 500 / 120.0 * 12 - 8),
            # an empty piece adds nothing; suit symbols count as one character
            ([(u"\u2665" * 5, None), (u"", None), (u"\u2666" * 5, None)], 500 / 100.0 * 10 - 8),
            # UTF-8 bytes are counted in characters
            ([("K\xc3\xb6nig", None)], 500 / 50.0 * 5 - 8),
        ]
        for textliste, erwartet in faelle:
            self.assertEqual(rechnen(textliste), int(erwartet), repr(textliste))

    def test_bold_only_for_the_exact_format(self):
        for stueck in [("x", "(fett) "), ("x", "(FETT)"), ("x", None), ("x",), ("x", "(fett)(seq)")]:
            FakeFont.gemacht = []
            rechnen([stueck])
            self.assertEqual(FakeFont.gemacht[0]["weight"], "normal", repr(stueck))

    def test_font_descriptions(self):
        rechnen([("x", None)], font={"family": "DejaVu Sans", "size": 12})
        self.assertEqual(FakeFont.gemacht[-1], {"family": "DejaVu Sans", "size": 12, "weight": "normal"})
        for font, fehler in [("Purisa", ValueError), ("a,b,c", ValueError), (None, TypeError)]:
            with self.assertRaises(fehler):
                rechnen([("x", None)], font=font)
        with self.assertRaises(TypeError):
            rechnen([("x", None)], groesse_fenster=None)

    def test_nothing_measurable_keeps_the_tooltips_width(self):
        for textliste in ([(u"", None)], [(u"\nabc", None)]):
            self.assertIsNone(rechnen(textliste))
            objekt = Hinweisblase.__new__(Hinweisblase)
            objekt.zeichen_pro_zeile, objekt.max_width = 68, 500
            self.assertEqual(objekt.text_laenge_fitten(textliste, "Purisa, 24", 380), 68)


class TextLaengeFittenTest(unittest.TestCase):

    def objekt(self, max_width):
        o = Hinweisblase.__new__(Hinweisblase)
        o.zeichen_pro_zeile, o.max_width = 68, max_width
        o.aufrufe = []
        o.max_zeichen_berechnen = lambda **kw: o.aufrufe.append(kw) or 41
        return o

    def test_what_is_fitted(self):
        for textliste in (None, [], [""], [None], [()]):
            self.assertEqual(self.objekt(None).text_laenge_fitten(textliste), 68)
        for max_width in (None, 0):
            self.assertIsNone(self.objekt(max_width).text_laenge_fitten([("a", None)]))
        o = self.objekt(500)
        self.assertEqual(o.text_laenge_fitten(textliste=[("", "")], font="F, 9", groesse_fenster=380), 41)
        self.assertEqual(o.aufrufe, [{"textliste": [("", "")], "font": "F, 9", "groesse": 500,
                                      "root_winfo_width": 500, "groesse_fenster": 380}])


class ZeilenzaehlungTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.root = tk.Tk()
        cls.blase = Hinweisblase(tk.Button(cls.root))
        cls.blase.enter()  # installs the tooltip's count operation on Tk's Text class

    @classmethod
    def tearDownClass(cls):
        cls.root.destroy()

    def test_measurement_pairs(self):
        faelle = [(u"", (1, 0)), (u"abcde", (1, 5)), (u"abc\n", (2, 3)), (u"a" * 12 + u"\n" + u"b" * 40, (2, 40)),
                  (u"b" * 40 + u"\n" + u"a" * 12, (2, 40)), (u"c" * 70, (1, 70)), (u"c" * 71, (1, 70)),
                  (u"d" * 300 + u"\nx", (2, 70)), (u"\n".join([u"z"] * 150), (150, 1)), (u"\u2665\u2666", (1, 2))]
        for text, paar in faelle:
            label = tk.Text(self.root, wrap="none")
            label.insert("1.0", text)
            self.assertEqual(self.blase.berechne_anzahl_zeilen(label), paar, repr(text[:20]))
            self.assertEqual(self.blase.anzahl_angezeigte_zeilen(label=label), paar[0])
            label.destroy()

    def test_index_texts_are_read_as_int_reads_them(self):
        class Label(object):
            def __init__(self, ende, zeile):
                self.antworten = {"end": ende}
                self.zeile = zeile

            def index(self, was):
                return self.antworten.get(was, self.zeile)

            def count(self, *args):
                return 1
        faelle = [(("2.0", "1.12abc"), ValueError), (("12abc.0", "1.5"), ValueError), (("2.0", "1"), IndexError),
                  (("2.0", "1."), ValueError), (("x", "1.5"), ValueError), (("2.0", u"1. 7 "), (1, 7)),
                  (("3.0", "2.9.1"), (1, 9)),
                  # columns of 20 digits: int() gives a long, which the cap of 70 takes
                  (("2.0", "1.12345678901234567890"), (1, 70)), (("2.0", "1.00000000000000000005"), (1, 5)),
                  (("2.0", "1.-99999999999999999999"), (1, 0))]
        for (ende, zeile), erwartet in faelle:
            if isinstance(erwartet, tuple):
                self.assertEqual(self.blase.berechne_anzahl_zeilen(Label(ende, zeile)), erwartet, (ende, zeile))
            else:
                self.assertRaises(erwartet, self.blase.berechne_anzahl_zeilen, Label(ende, zeile))

    def test_count_serves_every_text_widget_and_stays(self):
        self.blase.close()
        self.blase.destroy()
        fremd = tk.Text(self.root)
        fremd.insert("1.0", "abc\nb\nc")
        self.assertEqual(fremd.count("1.0", "end", "lines"), 3)
        self.assertEqual(fremd.count(index1="1.0", index2="1.2"), 2)  # Tk's default counts characters
        self.assertEqual(vars(tk.Text)["count"].__name__, "count_monkeypatch")

    def test_words_of_the_count_command(self):
        class Interpreter(object):
            def __init__(self):
                self.befehle = []

            def call(self, woerter):
                self.befehle.append(woerter)
                return "roh"

        class Widget(object):
            _w = ".t"
            tk = Interpreter()

        count = tk.Text.count.im_func
        widget = Widget()
        self.assertEqual(count(widget, "1.0", "end", "lines", "-chars"), "roh")
        count(widget, "2.0", "3.0")
        self.assertEqual(widget.tk.befehle, [(".t", "count", "-lines", "--chars", "1.0", "end"),
                                             (".t", "count", "2.0", "3.0")])
        with self.assertRaises(TypeError):
            count(widget, "1.0", "end", lines=True)


if __name__ == "__main__":
    unittest.main()
