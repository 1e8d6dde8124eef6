# -*- coding: utf-8 -*-
"""Importing kx7.reizpult: its globals, the class with its methods and their
parameters, failed imports; and the state of a new bidding box."""
import copy
import logging
import os
import random
import shutil
import sys
import tempfile
import textwrap
import unittest

import Tkinter
import ScrolledText

import bidding
import call
import rot_faerben
import statequote_auslesen
import symbols
import pult_hilfen
from kx7test import run_python
from kx7 import reizpult

GLOBALS = ["random", "Zeilenfalter", "ScrolledText", "Tk", "Button", "Label", "LEFT", "Text", "END", "Frame",
           "FALSE", "TRUE", "FLAT", "NORMAL", "DISABLED", "BOTTOM", "TOP", "RIGHT", "Grid", "deepcopy",
           "Bidding", "Bid", "Pass", "Double", "Redouble", "Direction", "Level", "Strain", "RotFaerben",
           "statequote_formatierung_auslesen", "logging", "vlog", "Reizpult"]

METHODS = ["__init__", "unset_gebot", "construct", "make_bindings", "anmerkungen_anzeigen", "text_einfuegen",
           "gebot_vollstaendig", "get_system", "set_undo", "set_level", "set_color_level", "set_farbe",
           "set_color_farbe", "make_gebot", "make_gebot_text_aendern", "ihr_gebot_button_aendern",
           "gebot_uebersetzen", "gebot_str_uebersetzen", "gebot_dict_uebersetzen", "gebot_vereinheitlichen",
           "gebot_in_objekt", "reset_color_buttons", "reset_levels", "reset_strains", "color_active_buttons",
           "gebotsliste_abarbeiten", "nur_erklaerung_anzeigen_graphisch", "set_cursor_in_erklaerung_text_true",
           "set_cursor_in_erklaerung_text_false", "enable_weiter", "reizung_weiter_button_erstellen",
           "system_angaben_vorhanden", "system_vorgaben_einsetzen", "gebot_pruefen", "reizung_buttons_ausgrauen",
           "bereinige_text", "get_gratulationsmodus", "gebot_abgeben", "erklaerung_anzeigen_text_schoen_machen",
           "erklaerung_anzeigen", "feedback_text_randomisieren", "get_buttonliste", "disable_buttons",
           "enable_buttons", "valid_bids_graphisch_darstellen"]

HERE = os.path.dirname(os.path.abspath(__file__))


class Einrichtung(unittest.TestCase):

    def test_globals(self):
        eigene = sorted(k for k in vars(reizpult) if not (k.startswith("__") and k.endswith("__")))
        self.assertEqual(eigene, sorted(GLOBALS))
        self.assertIs(reizpult.vlog, logging.getLogger("verlauflogger"))
        self.assertEqual(reizpult.vlog.handlers, [])
        for name in ("Tk", "Button", "Label", "Text", "Frame", "Grid", "LEFT", "END", "NORMAL", "DISABLED"):
            self.assertIs(getattr(reizpult, name), getattr(Tkinter, name))
        self.assertIs(reizpult.ScrolledText, ScrolledText.ScrolledText)
        self.assertIs(reizpult.deepcopy, copy.deepcopy)
        self.assertIs(reizpult.random, random)
        self.assertIs(reizpult.Bidding, bidding.Bidding)
        self.assertIs(reizpult.Redouble, call.Redouble)
        self.assertIs(reizpult.Strain, symbols.Strain)
        self.assertIs(reizpult.RotFaerben, rot_faerben.RotFaerben)
        self.assertIs(reizpult.statequote_formatierung_auslesen,
                      statequote_auslesen.statequote_formatierung_auslesen)
        from kx7.Zeilenfalter import Zeilenfalter
        self.assertIs(reizpult.Zeilenfalter, Zeilenfalter)
        self.assertIsNone(reizpult.__doc__)

    def test_class(self):
        cls = reizpult.Reizpult
        self.assertEqual(cls.__bases__, (object,))
        self.assertEqual(cls.__module__, "kx7.reizpult")
        self.assertIsNone(cls.__doc__)
        eigene = [k for k in vars(cls) if k not in ("__module__", "__doc__", "__dict__", "__weakref__")]
        self.assertEqual(sorted(eigene), sorted(METHODS))
        self.assertEqual(len(METHODS), 45)
        for name in METHODS:
            self.assertTrue(callable(getattr(cls, name)), name)
        self.assertIsNone(cls.reset_levels.__doc__)
        self.assertTrue(cls.__init__.__doc__.startswith(" gebotsliste Liste von Strings [\"2Karo, \"2Coeur\"]"))
        self.assertTrue(cls.__init__.__doc__.endswith("siehe hierzu gebotsliste_abarbeiten\n        "))
        self.assertIn("\n\n        teiler als Direction[0]\n", cls.__init__.__doc__)

    def test_arguments(self):
        r = reizpult.Reizpult(None, None, None, None, False, None, None, None, None, False)
        self.assertRaises(TypeError, reizpult.Reizpult, *range(11))
        self.assertRaises(TypeError, reizpult.Reizpult, farbe="rot")
        self.assertRaises(TypeError, reizpult.Reizpult, None, gebotsliste=[])
        self.assertRaises(TypeError, r.unset_gebot, 1)
        self.assertRaises(TypeError, r.make_gebot_text_aendern, farbeneu="NT")
        self.assertRaises(TypeError, r.bereinige_text)
        # Defaults of the replay: no list to walk.
        self.assertRaises(TypeError, r.gebotsliste_abarbeiten)
        self.assertEqual(r.gebotsliste_abarbeiten(None, [], 0, 1), ([], []))

    def test_second_import_keeps_everything(self):
        vlog, cls = reizpult.vlog, reizpult.Reizpult
        import kx7.reizpult as wieder
        self.assertIs(wieder, sys.modules["kx7.reizpult"])
        self.assertIs(wieder.vlog, vlog)
        self.assertIs(wieder.Reizpult, cls)

    def test_failed_imports(self):
        pfade = [p for p in sys.path if p]
        code = """
            import sys
            try:
                import kx7.reizpult
            except ImportError as e:
                print "ImportError:", e
            print "kx7.reizpult" in sys.modules
        """
        # A main-program module that is missing.
        leer = tempfile.mkdtemp(prefix="kx7reiz_")
        self.addCleanup(shutil.rmtree, leer, True)
        with open(os.path.join(leer, "rot_faerben.py"), "w") as f:
            f.write("raise ImportError('No module named rot_faerben')\n")
        rc, out = run_python(code, [leer] + pfade)
        self.assertEqual(out.splitlines(), ["ImportError: No module named rot_faerben", "False"])
        # A bridge model module without one of the names.
        rc, out = run_python("import bidding, call\ndel call.Redouble\n" + textwrap.dedent(code), pfade)
        self.assertEqual(out.splitlines(), ["ImportError: cannot import name Redouble", "False"])


class Zustand(unittest.TestCase):

    def test_new_box_without_arguments(self):
        r = reizpult.Reizpult()
        self.assertEqual((r.font, r.buttonfarbe, r.hintergrundfarbe, r.hintergrundfarbe_loesungstext),
                         ("Purisa, 24", "#F0F0F0", "grey", "grey"))
        for name in ("gebotsliste", "erklaerung", "teiler", "player"):
            self.assertIsNone(getattr(r, name))
        self.assertIs(r.spieler_muss_gebot_abgeben, False)
        self.assertIs(r.nur_reizung, False)
        self.assertIs(r.cursor_in_erklaerung_text, False)
        self.assertEqual((r.counter, r.level, r.farbe, r.alter_text, r.zeichen_erklaerungstext), (0, "", "", "", 50))
        self.assertIsInstance(r.bidding, bidding.Bidding)
        self.assertEqual(r.bidding.calls, [])
        self.assertIsInstance(r.statequote_formatierung_auslesen,
                              statequote_auslesen.statequote_formatierung_auslesen)
        self.assertFalse(hasattr(r, "copy_erklaerung_text"))

    def test_given_values(self):
        liste, erklaerung = ["1NT"], [["1NT", {}, "", ""]]
        r = reizpult.Reizpult(gebotsliste=liste, erklaerung=erklaerung, teiler=pult_hilfen.OST,
                              player=pult_hilfen.WEST, spieler_muss_gebot_abgeben=None, font="",
                              buttonfarbe=0, hintergrundfarbe="blue", hintergrundfarbe_loesungstext="",
                              nur_reizung=None)
        self.assertIs(r.gebotsliste, liste)
        self.assertIs(r.erklaerung, erklaerung)
        self.assertIs(r.teiler, pult_hilfen.OST)
        self.assertEqual(r.bidding.whoseTurn(), pult_hilfen.OST)
        self.assertIsNone(r.spieler_muss_gebot_abgeben)
        self.assertIsNone(r.nur_reizung)
        self.assertEqual((r.font, r.buttonfarbe, r.hintergrundfarbe, r.hintergrundfarbe_loesungstext),
                         ("Purisa, 24", "#F0F0F0", "blue", "grey"))

    def test_every_auction_starts_empty(self):
        class Vorbelegt(bidding.Bidding):
            def __init__(self, teiler):
                bidding.Bidding.__init__(self, teiler)
                self.calls = [call.Pass()]
        alt = reizpult.Bidding
        reizpult.Bidding = Vorbelegt
        try:
            self.assertEqual(reizpult.Reizpult(teiler=pult_hilfen.NORD).bidding.calls, [])
        finally:
            reizpult.Bidding = alt

    def test_failures_of_the_outside_reach_the_caller(self):
        self.assertRaises(TypeError, reizpult.Reizpult, teiler="Nord")


if __name__ == "__main__":
    unittest.main()
