# -*- coding: utf-8 -*-
import Tkinter as tk
import unittest

import rot_faerben
from rot_faerben import RotFaerben


class FarbsymboleRotEinfaerbenTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.root = tk.Tk()

    @classmethod
    def tearDownClass(cls):
        cls.root.destroy()

    def setUp(self):
        self.text = tk.Text(self.root)

    def tearDown(self):
        self.text.destroy()

    def rote_zeichen(self):
        bereiche = self.text.tag_ranges(rot_faerben.TAG)
        return [(str(a), self.text.get(a, b)) for a, b in zip(bereiche[::2], bereiche[1::2])]

    def test_hearts_and_diamonds_turn_red_spades_and_clubs_do_not(self):
        self.text.insert("1.0", u"\u2660A \u2665K\u2665D\n\u2666 10 \u2663B \u2666")
        RotFaerben().farbsymbole_rot_einfaerben(self.text)
        # neighbouring hearts are one range in Tk
        self.assertEqual(self.rote_zeichen(),
                         [("1.3", u"\u2665"), ("1.5", u"\u2665"), ("2.0", u"\u2666"), ("2.8", u"\u2666")])
        self.assertEqual(self.text.tag_cget(rot_faerben.TAG, "foreground"), "red")

    def test_utf8_text_disabled_widget_and_red_above_other_tags(self):
        self.text.tag_configure("fett", foreground="blue")
        self.text.insert("1.0", "Herz \xe2\x99\xa5", "fett")
        self.text.configure(state="disabled")
        RotFaerben().farbsymbole_rot_einfaerben(self.text)
        self.assertEqual(self.rote_zeichen(), [("1.5", u"\u2665")])
        self.assertEqual(self.text.tag_names("1.5")[-1], rot_faerben.TAG)
        self.assertEqual(self.text.get("1.0", "end-1c"), u"Herz \u2665")

    def test_text_without_symbols_and_repeated_colouring(self):
        RotFaerben().farbsymbole_rot_einfaerben(self.text)
        self.assertEqual(self.rote_zeichen(), [])
        self.text.insert("1.0", u"\u2666")
        RotFaerben().farbsymbole_rot_einfaerben(self.text)
        RotFaerben().farbsymbole_rot_einfaerben(self.text)
        self.assertEqual(self.rote_zeichen(), [("1.0", u"\u2666")])


if __name__ == "__main__":
    unittest.main()
