# -*- coding: utf-8 -*-
"""Call texts: the normal form, the split into level and word, completeness,
and call texts as call objects of the bridge model library."""
import random
import unittest

from call import Bid, Pass, Double, Redouble
from symbols import Level, Strain

import pult_hilfen
from kx7 import reizpult


def pult():
    return reizpult.Reizpult()


def normalform_python(gebot):
    """The rules written plainly, to compare the byte-string path against."""
    klein = gebot.lower()
    if klein in ("p", "pass"):
        return "p"
    if klein in ("x", "kontra"):
        return "x"
    if klein in ("xx", "rekontra"):
        return "xx"
    for alt, neu in ((" ", ""), ("coeur", "Coeur"), ("Coeur", "Herz"), ("karo", "Karo"),
                     ("treff", "Treff"), ("herz", "Herz"), ("pik", "Pik")):
        gebot = gebot.replace(alt, neu)
    return gebot


class Normalform(unittest.TestCase):

    FAELLE = [
        ("P", "p"), ("Pass", "p"), ("PASS", "p"), ("p", "p"),
        ("X", "x"), ("Kontra", "x"), ("KONTRA", "x"),
        ("XX", "xx"), ("Rekontra", "xx"), ("reKontra", "xx"),
        ("2 Coeur", "2Herz"), ("2coeur", "2Herz"), ("2herz", "2Herz"), ("3 karo", "3Karo"),
        ("4pik", "4Pik"), ("1 NT", "1NT"), ("1nt", "1nt"), ("1SA", "1SA"), ("2HERZ", "2HERZ"),
        ("7 treff", "7Treff"),
        # a call word with a blank around it is no call word
        (" pass", "pass"), ("Pass ", "Pass"),
        ("", ""),
    ]

    def test_table(self):
        r = pult()
        for gebot, erwartet in self.FAELLE:
            for text in (gebot, unicode(gebot)):
                ergebnis = r.gebot_vereinheitlichen(text)
                self.assertEqual(ergebnis, erwartet, (text, ergebnis))
                self.assertEqual(type(ergebnis), type(text) if ergebnis not in ("p", "x", "xx") else str)
        self.assertEqual(r.gebot_vereinheitlichen(gebot=u"2 C\u00f6ur"), u"2C\u00f6ur")

    def test_byte_strings_follow_the_plain_rules(self):
        # Random texts from the letters of the rules, blanks and bytes beyond ASCII.
        rng = random.Random(7)
        zeichen = "pPxXkKoOnNtTrRaAeEcCuUhHzZiI 1237\xc4\xe4\xff"
        r = pult()
        for _ in range(3000):
            text = "".join(rng.choice(zeichen) for _ in range(rng.randint(0, 9)))
            self.assertEqual(r.gebot_vereinheitlichen(text), normalform_python(text), repr(text))

    def test_no_text(self):
        for wert in (None, 3, ["p"]):
            self.assertRaises(AttributeError, pult().gebot_vereinheitlichen, wert)


class Uebersetzen(unittest.TestCase):

    FAELLE = [("7SA", ("7", "SA")), ("1NT", ("1", "NT")), ("P", (None, "P")), ("XX", (None, "XX")),
              ("pass", (None, "pass")), ("0Karo", ("0", "Karo")), ("8Karo", (None, "8Karo")),
              ("7", ("7", "")), ("2Coeur", ("2", "Coeur"))]

    def test_texts_and_tuples(self):
        r = pult()
        for gebot, erwartet in self.FAELLE:
            self.assertEqual(r.gebot_str_uebersetzen(gebot), erwartet)
            self.assertEqual(r.gebot_uebersetzen(gebot), erwartet)
            self.assertEqual(r.gebot_uebersetzen((gebot, "Kommentar", 3)), erwartet)
            self.assertEqual(r.gebot_dict_uebersetzen(gebot=[gebot]), erwartet)

    def test_unicode_call_texts_count_like_byte_strings(self):
        r = pult()
        self.assertEqual(r.gebot_uebersetzen(u"2Karo"), (u"2", u"Karo"))
        self.assertEqual(r.gebot_uebersetzen((u"pass",)), (None, u"pass"))

    def test_failures(self):
        r = pult()
        self.assertRaises(IndexError, r.gebot_str_uebersetzen, "")
        self.assertRaises(TypeError, r.gebot_str_uebersetzen, None)
        self.assertRaises(IndexError, r.gebot_dict_uebersetzen, ())
        for kein_gebot in (["2Karo"], None, 3):
            with self.assertRaises(AssertionError) as fehler:
                r.gebot_uebersetzen(kein_gebot)
            self.assertEqual(str(fehler.exception), "")


class Vollstaendig(unittest.TestCase):

    def test_table(self):
        r = pult()
        for farbe, level, erwartet in [("pass", "", True), ("Kontra", None, True), ("Rekontra", "4", True),
                                       ("Pik", "3", True), ("Pik", "", False), ("Pik", None, False),
                                       ("", "3", False), ("Pass", "", False), ("kontra", "", False)]:
            r.farbe, r.level = farbe, level
            self.assertIs(r.gebot_vollstaendig(), erwartet, (farbe, level))

    def test_unset_gebot_empties_both(self):
        r = pult()
        r.level, r.farbe = "3", "Pik"
        self.assertIsNone(r.unset_gebot())
        self.assertEqual((r.level, r.farbe), ("", ""))


class GebotInObjekt(unittest.TestCase):

    def test_calls(self):
        r = pult()
        for level in (None, "", "3"):
            for wort in ("P", "Pass", "pass", "p"):
                self.assertEqual(r.gebot_in_objekt(level=level, farbe=wort), Pass())
            for wort in ("X", "Kontra", "x", "kontra"):
                self.assertEqual(r.gebot_in_objekt(level=level, farbe=wort), Double())
            for wort in ("XX", "Rekontra", "xx", "rekontra"):
                self.assertEqual(r.gebot_in_objekt(level=level, farbe=wort), Redouble())

    def test_bids(self):
        r = pult()
        for level, wort, stufe, farbe in [("3", "Karo", 2, 1), (3, "Karo", 2, 1), ("1", "Treff", 0, 0),
                                          ("7", "NT", 6, 4), ("2", "Herz", 1, 2), ("2", "Coeur", 1, 2),
                                          ("2", "couer", 1, 2), (u"4", u"PIK", 3, 3)]:
            gebot = r.gebot_in_objekt(level, wort)
            self.assertIsInstance(gebot, Bid)
            self.assertEqual(gebot, Bid(Level[stufe], Strain[farbe]), (level, wort))

    def test_refused(self):
        r = pult()
        for level, wort in [("1", "SA"), ("1", " pik"), ("1", ""), ("1", u"\u2665"), ("1", "2Karo")]:
            self.assertRaises(ValueError, r.gebot_in_objekt, level, wort)
        # A level outside 1 to 7 is no bid, not a seven-level bid.
        for level in ("0", "8", 0, -1):
            with self.assertRaises(ValueError) as fehler:
                r.gebot_in_objekt(level, "Karo")
            self.assertIn("zwischen 1 und 7", str(fehler.exception))
        self.assertRaises(TypeError, r.gebot_in_objekt, None, "Karo")
        self.assertRaises(ValueError, r.gebot_in_objekt, "", "Karo")
        self.assertRaises(AttributeError, r.gebot_in_objekt, "1")

    def test_replaced_globals_are_used_in_pythons_order(self):
        # The bid's parts are looked up as Python evaluates Bid(Level[n - 1], Strain[...]).
        r = pult()
        schritte = []

        class Aufzeichnung(object):
            def __init__(self, name):
                self.name = name

            def __getitem__(self, i):
                schritte.append((self.name, i))
                return i

        def bid(stufe, farbe):
            schritte.append(("Bid", stufe, farbe))
            return "Gebot"

        alt = reizpult.Bid, reizpult.Level, reizpult.Strain
        reizpult.Bid, reizpult.Level, reizpult.Strain = bid, Aufzeichnung("Level"), Aufzeichnung("Strain")
        try:
            self.assertEqual(r.gebot_in_objekt("3", "Karo"), "Gebot")
            self.assertEqual(r.gebot_in_objekt(True, "nt"), "Gebot")
        finally:
            reizpult.Bid, reizpult.Level, reizpult.Strain = alt
        self.assertEqual(schritte, [("Level", 2), ("Strain", 1), ("Bid", 2, 1),
                                    ("Level", 0), ("Strain", 4), ("Bid", 0, 4)])


if __name__ == "__main__":
    unittest.main()
