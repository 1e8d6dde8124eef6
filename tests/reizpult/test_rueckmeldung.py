# -*- coding: utf-8 -*-
"""Feedback lines: the congratulation mode of a right call and the random
choice of the praise or criticism line."""
import random
import unittest

import pult_hilfen
from kx7 import reizpult

GUT1 = ["Richtig.", "Korrekt."]
GUT2 = ["Genau. Hierzu gibt es keine sinnvollen Alternativen.",
        "Richtig. Andere Gebote sind keine ernsthafte Alternative."]
GUT3 = ["Gut gemacht!", "Nicht schlecht!", "Perfekt gereizt!"]
ANDERS = [u"Richtig! Am Tisch wurde damals allerdings anders gereizt.",
          u"Gut gemacht! Als die Hand gespielt wurde, wurde aber anders gereizt."]
SCHLECHT = ["Leider falsch!", "Ihr Vorschlag ist leider falsch!", "Ihr Vorschlag ist leider nicht richtig!",
            u"Das k\u00f6nnen Sie doch besser!", "Versuchen Sie es noch einmal!"]
SCHLECHT_EIGENTLICH = [u"Das Gebot h\u00e4tte ich auch gew\u00e4hlt!", "Eigentlich ist Ihr Gebot richtig!"]


class Auswahl(object):
    """Stands in for random.choice: records the list and picks one by index."""

    def __init__(self, index=0):
        self.index = index
        self.listen = []

    def choice(self, liste):
        self.listen.append(list(liste))
        return liste[self.index % len(liste)]


class FeedbackText(unittest.TestCase):

    def setUp(self):
        self.random = reizpult.random
        self.auswahl = Auswahl()
        reizpult.random = self.auswahl

    def tearDown(self):
        reizpult.random = self.random

    def liste_fuer(self, **argumente):
        zeile = reizpult.Reizpult().feedback_text_randomisieren(**argumente)
        liste = self.auswahl.listen[-1]
        self.assertEqual(zeile, liste[0] + "\n")
        self.assertIs(type(zeile), type(liste[0]))
        return liste

    def test_lists_by_verdict_mode_and_flags(self):
        faelle = [
            (dict(gewonnen=True), GUT3),
            (dict(gewonnen=True, modus=0), GUT3),
            (dict(gewonnen=True, modus=3), GUT3),
            (dict(gewonnen=True, modus="2"), GUT3),
            (dict(gewonnen=True, modus=True), GUT1),
            (dict(gewonnen=1, modus=1.0), GUT1),
            (dict(gewonnen=True, modus=2), GUT2),
            (dict(gewonnen=True, modus=1, eigentlich_richtig_existiert_und_ist_anders=True), ANDERS),
            (dict(gewonnen=True, modus=2, eigentlich_richtig_existiert_und_ist_anders=None), ANDERS),
            (dict(gewonnen=True, eigentlich_richtig_existiert_und_ist_anders=0), GUT3),
            (dict(), SCHLECHT),
            (dict(gewonnen="ja"), SCHLECHT),
            (dict(gewonnen=False, eigentlich_richtig=True), SCHLECHT_EIGENTLICH),
            (dict(gewonnen=None, eigentlich_richtig=1), SCHLECHT_EIGENTLICH),
            (dict(gewonnen=False, eigentlich_richtig=None), SCHLECHT),
        ]
        for argumente, erwartet in faelle:
            self.assertEqual(self.liste_fuer(**argumente), erwartet, argumente)

    def test_a_right_call_names_the_other_call_made_at_the_table(self):
        for am_tisch, name in [("3Coeur", u"3\u2665"), (u"4pik", u"4\u2660"), ("2NT", u"2SA"), ("1SA", u"1SA"),
                               ("pass", u"Pass"), ("X", u"Kontra"), (u"rekontra", u"Rekontra"), ("7Treff", u"7\u2663"),
                               (u"5Karo", u"5\u2666"), ("Unsinn", u"Unsinn")]:
            r = reizpult.Reizpult(erklaerung=[["2Coeur", {}, "Loesung", "", 2, am_tisch]])
            zeile = r.feedback_text_randomisieren(gewonnen=True, modus=2,
                                                  eigentlich_richtig_existiert_und_ist_anders=True)
            self.assertEqual(zeile, u"Richtig! Am Tisch wurde damals allerdings %s gereizt.\n" % name, am_tisch)
        # an entry without a readable call: the line stays true without naming one
        for eintrag in (["2Coeur", {}, "", ""], ["2Coeur", {}, "", "", 2, None]):
            r = reizpult.Reizpult(erklaerung=[eintrag])
            self.assertIn(r.feedback_text_randomisieren(gewonnen=True, eigentlich_richtig_existiert_und_ist_anders=True),
                          [z + "\n" for z in ANDERS])

    def test_every_text_turns_up_with_the_real_random(self):
        reizpult.random = self.random
        r = reizpult.Reizpult()
        random.seed(3)
        gesehen = set(r.feedback_text_randomisieren() for _ in range(200))
        self.assertEqual(gesehen, set(t + "\n" for t in SCHLECHT))


class Gratulationsmodus(unittest.TestCase):

    def modus(self, eintrag, richtig=True, counter=0):
        r = reizpult.Reizpult(erklaerung=[eintrag] if eintrag is not None else [])
        r.counter = counter
        return r.get_gratulationsmodus(richtig=richtig)

    def test_table(self):
        voll = ["1NT", {}, "Mit 15 Punkten 1NT.", ""]
        for eintrag, richtig, erwartet in [
            (voll + [2], False, 0), (voll, None, 0), (voll, True, 3),
            (["1NT", {}, "", ""], True, 1), (["1NT", {}, " \n \n", ""], True, 1),
            (["1NT", {}, "\t", ""], True, 3),
            (voll + [2], True, 2), (["1NT", {}, "", "", 2], True, 2), (voll + [7], True, 7),
            (voll + [0], True, 3), (voll + [None], True, 3), (["1NT", {}, "", "", ""], True, 1),
            (None, True, 1), (["1NT", {}], True, 1),
        ]:
            self.assertEqual(self.modus(eintrag, richtig), erwartet, (eintrag, richtig))
        self.assertEqual(reizpult.Reizpult().get_gratulationsmodus(), 0)
        self.assertEqual(reizpult.Reizpult(erklaerung=None).get_gratulationsmodus(richtig=1), 1)

    def test_a_solution_text_that_is_no_text_fails(self):
        self.assertRaises(AttributeError, self.modus, ["1NT", {}, None, ""])

    def test_doc(self):
        self.assertEqual(reizpult.Reizpult.get_gratulationsmodus.__doc__,
                         " modus 0 Ergebnis falsch,\n"
                         "        modus 1 Ergebnis trivial richtig: genau, richtig, korrekt\n"
                         "        modus 3 Ergebnis nicht ganz leicht richtig oder schwerer, "
                         "\xc3\xbcberschwengliches Lob\n"
                         "        modus 2 es gibt keine sinnvollen Alternativen, kann nur per Hand "
                         "eingestellt sein")


class BereinigeText(unittest.TestCase):

    def test_removes_blanks_and_line_feeds_only(self):
        r = reizpult.Reizpult()
        self.assertEqual(r.bereinige_text("1 NT\n ist\tgut \n"), "1NTist\tgut")
        self.assertEqual(r.bereinige_text(text="   "), "")
        self.assertEqual(r.bereinige_text(u"a \u2665\n"), u"a\u2665")
        self.assertRaises(AttributeError, r.bereinige_text, None)
        self.assertRaises(TypeError, r.bereinige_text)


if __name__ == "__main__":
    unittest.main()
