# -*- coding: utf-8 -*-
"""Lesson hands whose cards do not add up to one deck: East's hand, derived
from the other three, stops with a ValueError that names the card and the
seat it came from."""
import unittest

from hilfen import Umgebung
from kx7 import blattkunde


class OstAusDenAnderen(Umgebung):

    def setUp(self):
        Umgebung.setUp(self)
        self.modul()
        self.wahl_schreiben(self.appdata + "modules\\Kurs1.qlx")
        self.record = self.lader().get_haendenrdictalt()[1]

    # (seat of the record, its hand, the card and seat the error names)
    FAELLE = [
        ("sued", "AKQJ.AKQ.AKQ.AKQ", "'Pik As' von Nord"),
        ("westvar1", "T98.876.8765.765", "'Pik 10' von West (Variante 1)"),
        ("westvar1", "765.876.8765.76A", "'Treff As' von Nord"),
    ]

    def test_a_card_twice_names_the_card_and_the_seat(self):
        for sitz, hand, genannt in self.FAELLE:
            record = dict(self.record)
            record[sitz] = hand
            fehler = self.wirft(ValueError, lambda: blattkunde.handinfogetter(1, hand=record), (sitz, hand))
            self.assertIn("Karte " + genannt, str(fehler), (sitz, hand))
            self.assertNotIn("list.remove", str(fehler))

    def test_a_sound_hand_still_leaves_east_thirteen_cards(self):
        h = blattkunde.handinfogetter(1, hand=dict(self.record))
        self.assertEqual([len(karten) for karten in h.hand.ost.values()], [13])


if __name__ == "__main__":
    unittest.main()
