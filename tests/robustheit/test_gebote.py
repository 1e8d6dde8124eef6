# -*- coding: utf-8 -*-
"""Bad call texts in a lesson: the bidding box's replay and the hand
information's bid translation stop at the first bad call with a clear
Python exception, keep what came before it and the caller's lists, keep no
reference to what they were given, and leave the box usable."""
import unittest

import Tkinter

from hilfen import Umgebung, referenzen_bleiben
from kx7 import blattkunde, reizpult
from symbols import Direction, Strain

NORD, SUED = Direction[0], Direction[2]

# The lesson's auction with one bad entry where South, the user, makes the
# third call (North deals): the replay converts that entry before it stops.
SCHLECHT = [
    ("", IndexError), (None, AssertionError), (5, AssertionError), (["1Pik"], AssertionError),
    (("",), IndexError), ((), IndexError), ("8Pik", ValueError), ("0Pik", ValueError), ("1SA", ValueError),
    ("1Pik ", ValueError), (" pass", ValueError), ("1Pik\x00", ValueError), (u"1\u2660", ValueError),
    ("\xff\xfe", ValueError), (u"\u0661Pik", ValueError), ("Pass\n", ValueError), ("XXX", ValueError),
]
# Well-written calls that the auction refuses, before the user's turn:
# (the lesson's auction, the calls entered before the refused one).
UNZULAESSIG = [(["1Herz", "1Treff", "pass"], ["1H"]), (["1Herz", "XX", "pass"], ["1H"]),
               (["X", "pass", "pass"], []), (["pass", "X", "pass"], ["Pass"])]

ERKLAERUNG = [["2Herz", {"3Herz": "Zu hoch."}, "Zeigen Sie Ihre Unterstuetzung.", ""]]


class Reizpult(Umgebung):

    def setUp(self):
        Umgebung.setUp(self)
        if not hasattr(Reizpult, "wurzel"):
            Reizpult.wurzel = Tkinter.Tk()
        self.rahmen = Tkinter.Frame(Reizpult.wurzel)
        self.rahmen.pack()
        self.addCleanup(self.rahmen.destroy)

    def pult(self, gebote):
        pult = reizpult.Reizpult(list(gebote), ERKLAERUNG, NORD, SUED, spieler_muss_gebot_abgeben=True)
        pult.construct(self.rahmen)
        pult.system_text = Tkinter.Text(self.rahmen, height=1)
        return pult

    def weiter(self, pult):
        """What the main program does to replay the calls before the user's turn."""
        pult.gebotsliste = pult.gebotsliste_abarbeiten(gebotsliste=pult.gebotsliste)[1]

    def test_a_bad_call_stops_the_replay_and_keeps_the_lesson(self):
        faelle = [(["pass", "1Herz", gebot, "pass", "2Herz", "pass"], fehler, ["Pass", "1H"])
                  for gebot, fehler in SCHLECHT] + [(l, Exception, v) for l, v in UNZULAESSIG]
        for lektion, fehler, davor in faelle:
            gebot = repr(lektion)
            pult = self.pult(lektion)
            self.wirft(fehler, lambda: self.weiter(pult), gebot)
            self.assertEqual(pult.gebotsliste, lektion, gebot)
            self.assertEqual([str(c) for c in pult.bidding.calls], davor, gebot)
            # The box itself still works: the user's own call goes in.
            pult.set_level(None, "2", pult.btnlevel2)
            pult.set_farbe(None, "Herz", pult.btnheart)
            self.assertTrue(pult.gebot_vollstaendig(), repr(gebot))

    def test_a_sound_lesson_replays_after_a_bad_one(self):
        self.assertRaises(ValueError, self.weiter, self.pult(["pass", "1Herz", "1SA"]))
        pult = self.pult(["pass", "1Herz", "pass", "2Herz"])
        self.weiter(pult)
        self.assertEqual([str(c) for c in pult.bidding.calls], ["Pass", "1H"])
        self.assertEqual(pult.gebotsliste, ["pass", "2Herz"])

    def test_failing_replays_keep_no_reference_to_the_lesson(self):
        text = "".join(["1", "SA"])
        pult = self.pult(["pass", "1Herz", text])
        liste = pult.gebotsliste
        referenzen_bleiben(self, lambda: pult.gebotsliste_abarbeiten(gebotsliste=liste), liste, text)
        referenzen_bleiben(self, lambda: pult.gebot_in_objekt(level=text, farbe="Pik"), text)


class Gebotsuebersetzung(Umgebung):
    """The bid translation on a lesson hand loaded from an installed module."""

    def setUp(self):
        Umgebung.setUp(self)
        self.modul()
        self.wahl_schreiben(self.appdata + "modules\\Kurs1.qlx")
        self.record = self.lader().get_haendenrdictalt()[1]

    FEHLER = [("", IndexError), ((), IndexError), ("P", ValueError), ("Pass", ValueError), (["1SA"], ValueError),
              ("0SA", KeyError), ("8SA", KeyError), ("9SA", KeyError), ("11SA", KeyError), ("1 SA", KeyError),
              ("1SA ", KeyError), ("1Pik\x00", KeyError), (u"1\u2660", UnicodeError), (None, TypeError),
              (5, TypeError)]

    def test_a_bad_call_stops_the_translation_and_keeps_the_trumps(self):
        h = blattkunde.handinfogetter(1, hand=self.record)
        h.uebersetze_reizung(h.hand.reizung)
        self.assertIs(h.hand.trumps, Strain[4])
        for gebot, fehler in self.FEHLER:
            auktion = ["1Herz", "pass", "2Pik", gebot, "3SA"]
            self.wirft(fehler, lambda: h.uebersetze_reizung(auktion), repr(gebot))
            self.assertEqual([str(c) for c in h.hand.calls], ["1H", "Pass", "2S"], repr(gebot))
            self.assertEqual([str(c) for c in h.hand.gebote], ["1H", "2S"], repr(gebot))
            self.assertIs(h.hand.trumps, Strain[4], repr(gebot))
            self.assertEqual(auktion, ["1Herz", "pass", "2Pik", gebot, "3SA"])
        self.assertRaises(TypeError, h.uebersetze_reizung, None)
        self.assertEqual((h.hand.calls, h.hand.gebote), ([], []))

    def test_failing_translations_keep_no_reference_to_the_auction(self):
        h = blattkunde.handinfogetter(1, hand=self.record)
        text = "".join(["1", "SA "])
        auktion = ["1Herz", text]
        referenzen_bleiben(self, lambda: h.uebersetze_reizung(auktion), auktion, text)


if __name__ == "__main__":
    unittest.main()
