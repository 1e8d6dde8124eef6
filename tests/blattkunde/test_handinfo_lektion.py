# -*- coding: utf-8 -*-
"""The hand information on a real lesson hand: construction, seat hands,
card numbering, bid translation, auction text and card values together."""
import unittest

from handinfo_hilfen import blattkunde, karte, N, S
from symbols import Strain


def lektion():
    return {"spieler": S, "ausspiel": "Herz 8", "teiler": N, "reizung": ["1SA", "p", "3SA", "p", "p", "p"],
            "nord": "AKQJ.AKQ.AKQ.AKQ", "sued": "T98.JT9.JT9.JT98", "west": {}, "westvar1": "765.876.8765.765",
            "ost": "", "loesung": {"ende": 1, 1: [["Herz 8"], "q", "i"]}, "gethypstate": {},
            "leadwest": ["Herz 8", "Pik 7"], "westabwuerfe": ["Treff 5"]}


class Lektionshand(unittest.TestCase):

    def test_one_lesson_hand_through_the_hand_information(self):
        h = blattkunde.handinfogetter(3, hand=lektion())
        self.assertIsInstance(h.hand, blattkunde.Hand)
        self.assertEqual((h.fehler, h.mode), (False, 1))
        h.getinfo()
        self.assertEqual(len(h.west[0]), 13)
        self.assertEqual(h.ost[0][:3], ["Pik 4", "Pik 3", "Pik 2"])     # derived from the other three
        self.assertEqual(h.ausspiel, "Herz 8")

        h.erstelle_edict()
        self.assertEqual(sorted(h.edict.values()), range(1, 53))
        self.assertEqual(h.edict["Pik 10"], 1)                          # South's first card

        h.uebersetze_reizung(h.hand.reizung)
        self.assertIs(h.hand.trumps, Strain[4])
        h.erstelle_reizungstext(h.hand.reizung)
        self.assertEqual((h.nordreizungy, h.laengereizung), (u"Nord\n1SA\npass\n", 2))

        self.assertEqual([h.minvaluedictwest(karte(n)) for n in ("Herz 8", "Pik 7", "Pik 6")], [0, 1, 9999])
        self.assertEqual(h.minvaluedictabwuerfewest(karte("Treff 5")), 0)
        self.assertIs(h.hand.minvaluedictwest, h.hand.valuedictleadwest)   # the table hides the method there


if __name__ == "__main__":
    unittest.main()
