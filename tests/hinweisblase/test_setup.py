# -*- coding: utf-8 -*-
"""Importing kx7.hinweisblase: its globals, the class and its operations."""
import os
import subprocess
import sys
import textwrap
import unittest

import copy
import re
import tkFont
import Tkinter

import rot_faerben
import statequote_auslesen
from kx7 import hinweisblase
from kx7 import Zeilenfalter
from kx7.hinweisblase import Hinweisblase

OPERATIONEN = ["__init__", "change_inn_seq", "tausche_innere_seq", "tausche_seq", "change_seq", "enter",
               "textliste_richtige_markierung", "close", "destroy", "berechne_anzahl_zeilen",
               "anzahl_angezeigte_zeilen", "text_laenge_fitten", "max_zeichen_berechnen"]
STATISCH = ["change_inn_seq", "tausche_innere_seq", "tausche_seq", "change_seq", "max_zeichen_berechnen"]


def importieren(vorher):
    """Imports kx7.hinweisblase in a fresh interpreter after `vorher`; prints what it finds."""
    code = textwrap.dedent(vorher) + textwrap.dedent("""
        try:
            from kx7 import hinweisblase
        except ImportError as e:
            import sys
            m = sys.modules.get("kx7.hinweisblase")
            print "ImportError: %s" % e
        else:
            print "tk=%s" % hinweisblase.tk.__name__
            print "auslesen=%s" % hinweisblase.statequote_formatierung_auslesen.__module__
        """)
    python = os.environ.get("KX7_PYTHON", sys.executable)
    return subprocess.check_output([python, "-c", code], stderr=subprocess.STDOUT, cwd="/")


class ModulTest(unittest.TestCase):

    def test_globals_are_the_imported_objects(self):
        self.assertIs(hinweisblase.statequote_formatierung_auslesen,
                      statequote_auslesen.statequote_formatierung_auslesen)
        self.assertIs(hinweisblase.deepcopy, copy.deepcopy)
        self.assertIs(hinweisblase.re, re)
        self.assertIs(hinweisblase.RotFaerben, rot_faerben.RotFaerben)
        self.assertIs(hinweisblase.Zeilenfalter, Zeilenfalter.Zeilenfalter)
        self.assertIs(hinweisblase.tkFont, tkFont)
        self.assertIs(hinweisblase.tk, Tkinter)
        self.assertIsNone(hinweisblase.__doc__)
        self.assertIsNone(Tkinter._default_root)  # importing made no Tk root

    def test_class_shape(self):
        self.assertEqual(Hinweisblase.__bases__, (object,))
        self.assertIs(type(Hinweisblase), type)
        self.assertEqual(Hinweisblase.__doc__, "\n    create a tooltip for a given widget\n    ")
        self.assertEqual((Hinweisblase.__module__, Hinweisblase.__qualname__), ("kx7.hinweisblase", "Hinweisblase"))
        eigene = [n for n in vars(Hinweisblase) if n not in ("__module__", "__qualname__", "__doc__", "__dict__",
                                                             "__weakref__")]
        self.assertEqual(sorted(eigene), sorted(OPERATIONEN))
        for name in STATISCH:
            self.assertIsInstance(vars(Hinweisblase)[name], staticmethod, name)

    def test_defaults(self):
        n = None
        erwartet = {"__init__": (n, "widget info", 1, n, n, n, n, n, n), "max_zeichen_berechnen": (n, n, n, n, n, 0),
                    "text_laenge_fitten": (n, n, n)}
        for name in OPERATIONEN:
            funktion = getattr(Hinweisblase, name)
            funktion = getattr(funktion, "im_func", funktion)
            standard = erwartet.get(name, (n, n) if name in STATISCH else (n,))
            self.assertEqual(funktion.__defaults__, standard, name)
        self.assertEqual(Hinweisblase.__init__.__doc__, " option nr gibt an, wo der Text angezeigt werden soll, "
                                                        "bestimmt indirekt self.relx und self.rely ")

    def test_static_methods_take_no_instance(self):
        self.assertEqual(Hinweisblase.tausche_seq("a//b", markierung_seq=1), " b")
        objekt = Hinweisblase.__new__(Hinweisblase)
        self.assertEqual(objekt.change_seq("A", markierung_seq=1), "K")
        self.assertEqual(objekt.tausche_innere_seq(text="a//b"), "a")


class ImportregelTest(unittest.TestCase):

    def test_tkinter_is_the_fall_back_of_Tkinter(self):
        ausgabe = importieren("""
            import sys, types
            import tkFont
            sys.modules["Tkinter"] = None
            sys.modules["tkinter"] = types.ModuleType("tkinter")
            """)
        self.assertIn("tk=tkinter", ausgabe)
        ausgabe = importieren("""
            import sys
            import tkFont
            sys.modules["Tkinter"] = None
            """)
        self.assertIn("ImportError: No module named tkinter", ausgabe)

    def test_a_missing_name_or_module_stops_the_import(self):
        ausgabe = importieren("""
            import sys, types
            sys.modules["statequote_auslesen"] = types.ModuleType("statequote_auslesen")
            """)
        self.assertIn("ImportError: cannot import name statequote_formatierung_auslesen", ausgabe)
        ausgabe = importieren("""
            import sys
            sys.modules["rot_faerben"] = None
            """)
        self.assertIn("ImportError: No module named rot_faerben", ausgabe)

    def test_a_module_of_the_package_comes_first(self):
        ausgabe = importieren("""
            import sys, types
            import kx7
            eigen = types.ModuleType("kx7.statequote_auslesen")
            eigen.statequote_formatierung_auslesen = type("S", (object,), {"__module__": "eigen"})
            sys.modules["kx7.statequote_auslesen"] = eigen
            """)
        self.assertIn("auslesen=eigen", ausgabe)


if __name__ == "__main__":
    unittest.main()
