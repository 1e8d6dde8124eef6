# -*- coding: utf-8 -*-
"""Importing kx7.karteikarten: its imports, globals and classes."""
import datetime
import os
import shutil
import sys
import tempfile
import unittest

import common_functions
import pickle_dump
from kx7test import run_python
from kx7 import karteikarten

MODULE_DOC = (" info ueber kk_info vs. lzv_alle\n\n"
              "kk_info: soll Infos beinhalten, die nur fuer ein Modul relevant sind\n\n"
              "Daten werden in haendesammlung geladen ueber Funktion add_haendesammlung\n\n"
              "gespeichert uber Funktion set_metadaten_richtige_sammlung\n"
              "und ueber add_cardid_to_schon_gelernt\n"
              "dictionary_speichern\n\n"
              "lzv_alle\n"
              "speichern ueber Karteikartenverwaltung.set_metadaten\n"
              "laden ueber Karteikartenverwaltung.get_metadaten\n\n")

CLASSES = ["Heap_umwandler", "Karten_Identifier", "Statistik_erfolgreich_prozent_berechnen",
           "Kartenhalter", "Karteikarte", "Reihenfolge_anzeigen",
           "HaendesammlungVerteilungAnalyzer", "HaendesammlungContainer", "Karteikartenverwaltung"]


class ModuleSetUp(unittest.TestCase):

    def test_globals_and_bound_names(self):
        k = karteikarten
        self.assertIs(k.set_date, False)
        self.assertIs(k.debug_status, False)
        self.assertIsInstance(k.pd, pickle_dump.PickleDump)
        self.assertIsInstance(k.cf, common_functions.Common_functions)
        self.assertIsInstance(k.start_date, datetime.datetime)
        self.assertIs(k.Zeitberechnungen, common_functions.Zeitberechnungen)
        import copy, shutil as sh, heapq, ih, haendesammlung, getcwd
        self.assertIs(k.deepcopy, copy.deepcopy)
        self.assertIs(k.copyfile, sh.copyfile)
        self.assertIs(k.timedelta, datetime.timedelta)
        self.assertIs(k.heapq, heapq)
        self.assertIs(k.ih, ih.importiere_haende)
        self.assertIs(k.Haendesammlung, haendesammlung.Haendesammlung)
        self.assertIs(k.Haendesammlung_vergessen, haendesammlung.Haendesammlung_vergessen)
        self.assertIs(k.GetCwd, getcwd.GetCwd)

    def test_classes_are_new_style_classes_of_the_module(self):
        self.assertEqual(karteikarten.__doc__, MODULE_DOC)
        for name in CLASSES:
            cls = getattr(karteikarten, name)
            self.assertEqual(cls.__bases__, (object,), name)
            self.assertEqual(cls.__module__, "kx7.karteikarten", name)
            self.assertIs(type(cls), type, name)
        self.assertEqual(karteikarten.Kartenhalter.__doc__,
                         " haelt Karteikarten mit ihrem jeweiligen Namen, hier Bezeichner genannt ")

    def test_reihenfolge_anzeigen(self):
        a, b = karteikarten.Reihenfolge_anzeigen(), karteikarten.Reihenfolge_anzeigen()
        self.assertEqual(a.reihenfolge, {})
        self.assertIsNot(a.reihenfolge, b.reihenfolge)
        self.assertRaises(TypeError, karteikarten.Reihenfolge_anzeigen, 1)

    def test_second_import_runs_nothing_again(self):
        code = """
            import pickle_dump, common_functions
            calls = []
            Dump, Cf = pickle_dump.PickleDump, common_functions.Common_functions
            class CountingDump(Dump):
                def __init__(self):
                    calls.append("PickleDump")
                    Dump.__init__(self)
            class CountingCf(Cf):
                def get_datetime_now(self):
                    calls.append("get_datetime_now")
                    return Cf.get_datetime_now(self)
            pickle_dump.PickleDump = CountingDump
            common_functions.Common_functions = CountingCf
            import kx7.karteikarten as first
            start = first.start_date
            import kx7.karteikarten as second
            import importlib
            third = importlib.import_module("kx7.karteikarten")
            assert first is second is third
            assert second.start_date is start
            assert calls == ["PickleDump", "get_datetime_now"], calls
            print "ok"
        """
        rc, out = run_python(code, sys.path)
        self.assertEqual((rc, out.strip()), (0, "ok"), out)

    def test_imports_look_in_the_package_first(self):
        package = os.path.dirname(os.path.abspath(karteikarten.__file__))
        tmp = tempfile.mkdtemp()
        try:
            kopie = os.path.join(tmp, "kx7")
            shutil.copytree(package, kopie)
            with open(os.path.join(kopie, "getcwd.py"), "w") as f:
                f.write("class GetCwd(object):\n    im_paket = True\n")
            code = """
                import kx7.karteikarten as k
                import getcwd
                print k.GetCwd.__module__, getattr(k.GetCwd, "im_paket", False), k.Haendesammlung.__module__
            """
            rc, out = run_python(code, [tmp] + sys.path)
            self.assertEqual((rc, out.split()), (0, ["kx7.getcwd", "True", "haendesammlung"]), out)
        finally:
            shutil.rmtree(tmp)

    def test_missing_host_module_fails_the_import(self):
        host = os.path.dirname(os.path.abspath(common_functions.__file__))
        build = os.path.dirname(os.path.dirname(os.path.abspath(karteikarten.__file__)))
        tmp = tempfile.mkdtemp()
        try:
            for name in os.listdir(host):
                if name.endswith(".py") and name != "haendesammlung.py":
                    shutil.copy(os.path.join(host, name), tmp)
            code = """
                import sys
                try:
                    import kx7.karteikarten
                except ImportError as e:
                    assert "kx7.karteikarten" not in sys.modules
                    print "ImportError", e
            """
            rc, out = run_python(code, [tmp, build])
            self.assertEqual(rc, 0, out)
            self.assertIn("ImportError", out)
            self.assertIn("haendesammlung", out)
        finally:
            shutil.rmtree(tmp)


if __name__ == "__main__":
    unittest.main()
