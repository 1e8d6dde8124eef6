# -*- coding: utf-8 -*-
import unittest

from handinfo_hilfen import blattkunde, karte
from symbols import Rank, Suit, Level, Strain


class KartentabellenTest(unittest.TestCase):

    def test_card_numbers_names_and_objects(self):
        faelle = [(1, "Pik As", 12, 3), (13, "Pik 2", 0, 3), (14, "Herz As", 12, 2),
                  (31, "Karo 10", 8, 1), (40, "Treff As", 12, 0), (44, "Treff 10", 8, 0),
                  (52, "Treff 2", 0, 0)]
        for nummer, name, rang, farbe in faelle:
            self.assertEqual(blattkunde.kartdict[nummer], name)
            self.assertEqual(blattkunde.kartdict_obj[nummer], blattkunde.Card(Rank[rang], Suit[farbe]))
        self.assertEqual(sorted(blattkunde.kartdict), range(1, 53))
        self.assertIs(type(blattkunde.kartdict[1]), str)

    def test_tables_share_one_object_per_card(self):
        b = blattkunde
        for tabelle in (b.kartdict, b.kartdict_obj, b.kartdict_obj_inv, b.kartdict_str_obj, b.kartdict_str_obj_inv):
            self.assertEqual(len(tabelle), 52)
        for n in range(1, 53):
            self.assertEqual(b.kartdict_obj_inv[b.kartdict_obj[n]], n)
            self.assertIs(b.kartdict_str_obj[b.kartdict[n]], b.kartdict_obj[n])
            self.assertEqual(b.kartdict_str_obj_inv[b.kartdict_obj[n]], b.kartdict[n])
        # a card made elsewhere finds its entries
        self.assertEqual(b.kartdict_str_obj_inv[karte("Karo 10")], "Karo 10")
        self.assertEqual(b.kartdict_obj_inv[b.Card(Rank[8], Suit[1])], 31)
        with self.assertRaises(KeyError):
            b.kartdict_str_obj["Pik Ass"]

    def test_name_lists(self):
        b = blattkunde
        self.assertEqual(len(b.allekarten), 52)
        self.assertEqual((b.allekarten[0], b.allekarten[13], b.allekarten[51]), ("Pik As", "Herz As", "Treff 2"))
        self.assertEqual(b.pikkarten, b.allekarten[:13])
        self.assertEqual(b.treffkarten, b.allekarten[39:])
        self.assertIsNot(b.allekarten, b.pikkarten)

    def test_levels(self):
        b = blattkunde
        self.assertIs(b.leveldict[1], Level[0])
        self.assertIs(b.leveldict[7], Level[6])
        self.assertEqual(b.leveldict_inv[Level[3]], 4)
        self.assertEqual(sorted(b.leveldict), range(1, 8))

    def test_strain_words(self):
        erwartet = {"NT": 4, "SA": 4, "Ohne": 4, "nt": 4, "nT": 4, "Nt": 4, "Treff": 0, "T": 0, "Cl": 0,
                    "Karo": 1, "K": 1, "Herz": 2, "H": 2, "Coeur": 2, "C": 2, "Pik": 3, "P": 3}
        self.assertEqual(dict((w, s.index) for w, s in blattkunde.straindict.items()), erwartet)
        for wort, strain in erwartet.items():
            self.assertIs(blattkunde.straindict[wort], Strain[strain])

    def test_suit_symbols(self):
        b = blattkunde
        self.assertEqual((b.piksym, b.herzsym, b.karosym, b.treffsym), (u"\u2660", u"\u2665", u"\u2666", u"\u2663"))
        self.assertIs(type(b.herzsym), unicode)


if __name__ == "__main__":
    unittest.main()
