# -*- coding: utf-8 -*-
"""The demo wiring of the bidding box for a sample lesson hand."""
import unittest

import demo_reizpult
from pult_hilfen import PultTestCase


class Demo(PultTestCase):

    def test_sample_hand_through_undo_and_restart(self):
        pult = demo_reizpult.zeige(self.container, demo_reizpult.BEISPIEL)
        self.assertEqual([str(c) for c in pult.bidding.calls], ["1H", "Double"])
        self.assertEqual(pult.zum_spielverlauf_button.cget("text"), "Hand\nansehen")
        pult.btndouble.invoke()
        pult.reizung_weiter_button.invoke()
        self.assertEqual((pult.counter, len(pult.bidding.calls)), (1, 6))
        # Undo rebuilds the box at the user's first turn.
        pult.undo_button.invoke()
        neu = pult.demo_lektion.pult
        self.assertIsNot(neu, pult)
        self.assertEqual((neu.counter, [str(c) for c in neu.bidding.calls]), (0, ["1H", "Double"]))
        # The solution button answers with the expected call.
        neu.reizung_loesung_anzeigen_button.invoke()
        self.assertEqual(self.inhalt(neu.ihr_gebot_button), "XX")
        neu.reizung_weiter_button.invoke()
        neu.btnlevel2.invoke()
        neu.btnheart.invoke()
        neu.reizung_weiter_button.invoke()
        neu.btnpass.invoke()
        neu.reizung_weiter_button.invoke()
        self.assertEqual(neu.counter, 3)
        self.assertTrue(neu.bidding.isComplete())
        self.assertEqual(self.zustand(neu.btnlevel7), "disabled")

    def test_playing_the_lesson_through(self):
        pult = demo_reizpult.zeige(self.container, demo_reizpult.BEISPIEL)
        zeilen = demo_reizpult.durchspielen(pult)
        self.assertEqual([z.split(":")[0] for z in zeilen], ["XX", "2Coeur", "pass"])
        self.assertTrue(pult.bidding.isComplete())
        self.assertEqual(self.log.count("Gebot ist richtig!"), 3)


if __name__ == "__main__":
    unittest.main()
