# -*- coding: utf-8 -*-
"""Composing a call: the level and strain handlers, the composed call in its
display form and in the "Ihr Gebot" field."""
import unittest

from pult_hilfen import PultTestCase, NORD, SUED


class GebotAnzeige(PultTestCase):

    def test_make_gebot_worked_examples(self):
        r = self.neues_pult()
        for level, farbe, teile, feld in [
                ("3", "Herz", ("3 ", u"\u2665"), u"3\u2665"), ("2", "pik", ("2 ", u"\u2660"), u"2\u2660"),
                ("1", "NT", ("1 ", "NT"), "1SA"), ("1", "nt", ("1 ", "nt"), "1nt"), ("4", "", ("4 ", ""), "4"),
                ("", "", ("", ""), ""), (None, "pass", ("", "pass"), "pass"), (0, "Karo", ("", u"\u2666"), u"\u2666"),
                ("", "Kontra", ("", "Kontra"), "Kontra"), ("", "Rekontra", ("", "Rekontra"), "Rekontra")]:
            r.level, r.farbe = level, farbe
            self.assertEqual(r.make_gebot(), teile, (level, farbe))
            r.make_gebot_text_aendern(*r.make_gebot())
            self.assertEqual(self.inhalt(r.ihr_gebot_button), feld)
            self.assertEqual(self.zustand(r.ihr_gebot_button), "disabled")

    def test_double_becomes_redouble_while_one_is_legal(self):
        r = self.neues_pult()
        self.auktion(r, "1Coeur", "X")
        for farbe in ("Kontra", "kontra"):
            r.level, r.farbe = "", farbe
            self.assertEqual(r.make_gebot(), ("", "Rekontra"))
        self.auktion(r, "pass")
        r.farbe = "Kontra"
        self.assertEqual(r.make_gebot(), ("", "Kontra"))

    def test_field_shows_sa_and_red_symbols(self):
        r = self.neues_pult()
        r.ihr_gebot_button.config(state="normal")
        r.make_gebot_text_aendern(level=3, farbeneu="NT")
        self.assertEqual(self.inhalt(r.ihr_gebot_button), "3SA")
        r.make_gebot_text_aendern(level="4 ", farbeneu=u"\u2665")
        self.assertEqual(self.inhalt(r.ihr_gebot_button), u"4\u2665")
        self.assertEqual(self.rote_zeichen(r.ihr_gebot_button), u"\u2665")
        self.assertEqual(self.zustand(r.ihr_gebot_button), "disabled")
        self.assertRaises(TypeError, r.make_gebot_text_aendern, level="2")
        self.assertEqual(self.inhalt(r.ihr_gebot_button), u"4\u2665")
        self.assertRaises(TypeError, r.make_gebot_text_aendern)


class Handler(PultTestCase):

    def zustand_des_pults(self, r):
        gelb = [n for n in ["btnlevel%d" % i for i in range(1, 8)] +
                ["btnpass", "btndouble", "btnclub", "btndiamond", "btnheart", "btnspade", "btnnt"]
                if self.hintergrund(getattr(r, n)) == "yellow"]
        return r.level, r.farbe, self.inhalt(r.ihr_gebot_button), gelb

    def test_set_farbe_outcomes(self):
        # Auction at West's turn after 1H by North and a pass: double is legal for West.
        r = self.neues_pult(teiler=NORD, player=SUED)
        self.auktion(r, "1Coeur", "pass", "pass")
        for farbe, mit_level, erwartet in [
                ("pass", False, ("", "pass", "pass", ["btnpass"])),
                ("Pass", True, ("4", "Pass", "4Pass", ["btnpass"])),
                ("Kontra", True, ("", "Kontra", "Kontra", ["btndouble"])),
                ("kontra", True, ("4", "kontra", "4kontra", ["btndouble"])),
                ("Rekontra", False, ("", "Rekontra", "Rekontra", [])),
                ("Herz", True, ("4", "Herz", u"4\u2665", ["btnlevel4", "btnheart"])),
                ("Herz", False, None),
                ("SA", True, ("4", "NT", "4SA", ["btnlevel4", "btnnt"])),
                ("sa", True, ("4", "sa", "4sa", ["btnlevel4"])),
                ("sa", False, None)]:
            r.unset_gebot()
            r.reset_color_buttons()
            r.ihr_gebot_button_aendern("")
            if mit_level:
                r.set_level(None, "4", r.btnlevel4)
            vorher = self.zustand_des_pults(r)
            r.set_farbe(None, farbe, r.btnheart if farbe == "Herz" else r.btnnt)
            self.assertEqual(self.zustand_des_pults(r), erwartet or vorher, (farbe, mit_level))

    def test_level_then_strain_then_new_level(self):
        r = self.neues_pult()
        r.set_level(event=None, level="3", button=r.btnlevel3)
        self.assertEqual(self.zustand_des_pults(r), ("3", "", "3", ["btnlevel3"]))
        r.set_farbe(None, "Herz", r.btnheart)
        self.assertEqual(self.zustand_des_pults(r), ("3", "Herz", u"3\u2665", ["btnlevel3", "btnheart"]))
        # the new level discards the strain, and its mark with it
        r.set_level(None, "5", r.btnlevel5)
        self.assertEqual(self.zustand_des_pults(r), ("5", "", "5", ["btnlevel5"]))
        r.set_farbe(None, "pass", r.btnpass)
        self.assertEqual(self.zustand_des_pults(r), ("", "pass", "pass", ["btnpass"]))

    def test_disabled_buttons_change_nothing(self):
        r = self.neues_pult()
        r.set_level(None, "2", r.btnlevel2)
        r.set_farbe(None, "Karo", r.btndiamond)
        vorher = self.zustand_des_pults(r)
        r.btnlevel3.config(state="disabled")
        r.btnspade.config(state="disabled")
        r.set_level(None, "3", r.btnlevel3)
        r.set_farbe(None, "Pik", r.btnspade)
        self.assertEqual(self.zustand_des_pults(r), vorher)
        self.assertRaises(TypeError, r.set_level)
        self.assertRaises(TypeError, r.set_farbe, None, "pass")
        self.assertEqual(self.zustand_des_pults(r), vorher)

    def test_handler_doc(self):
        self.assertEqual(type(self.neues_pult(bauen=False)).set_farbe.__doc__,
                         "Farben sind Kontra oder pass oder Treff, Karo, Herz, Pik, NT\n"
                         "        Rekontra gibt es nicht")


if __name__ == "__main__":
    unittest.main()
