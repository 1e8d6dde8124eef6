# -*- coding: utf-8 -*-
"""Path tricks in the lesson choice file and in installed module file names:
whatever the remembered line names, the loader loads an installed module or
ends with -1, takes no module from outside through "..", "/" or "\\" in a
name, and changes no file but the lesson choice file."""
import os
import shutil
import sys
import unittest

import getcwd

from hilfen import Umgebung, bestand, lesen, schreiben, SCHLUESSEL
import modulschreiber

WAHL = "settings/get_module_name.eps"


class Pfadtricks(Umgebung):

    def setUp(self):
        Umgebung.setUp(self)
        self.modul()
        # A complete module outside the application-data directory, under the
        # same data key, whose information file has no fall-back copy yet.
        modulschreiber.schluessel_schreiben(self.draussen, SCHLUESSEL)
        self.modul(name="Fremd", appdata=self.draussen, kopie=False)
        getcwd.set_app_data_dir(self.appdata)     # the tool points it at where it wrote

    # (remembered line, what loads: the data directory of the module, or None for -1)
    ZEILEN = [
        (lambda t: t.appdata + "modules\\Kurs1.qlx", "Kurs1dat"),
        (lambda t: t.appdata + "modules/../../draussen/modules/Fremd.qlx", "Kurs1dat"),
        (lambda t: t.appdata + "modules\\..\\..\\draussen\\modules\\Fremd.qlx", "Kurs1dat"),
        (lambda t: "../draussen/modules/Fremd.qlx", "Kurs1dat"),
        (lambda t: t.appdata + "modules\\..", "Kurs1dat"),
        (lambda t: t.appdata + "modules\\..qlx", "Kurs1dat"),
        (lambda t: t.appdata + "modules\\Kurs1.qlx/..", "Kurs1dat"),
        (lambda t: t.appdata + "modules\\Kurs1.qlx\x00.txt", "Kurs1dat"),
        (lambda t: t.appdata + "modules\\..\\settings\\datenschluessel", "Kurs1dat"),
        (lambda t: "/etc/passwd", "Kurs1dat"),
        # Paths that do not exist here (another machine's, an old profile's):
        # the installed module of the same file name loads.
        (lambda t: "\\\\server\\freigabe\\modules\\Kurs1.qlx", "Kurs1dat"),
        (lambda t: "C:\\modules\\Kurs1.qlx", "Kurs1dat"),
        (lambda t: "\n" + t.appdata + "modules\\Kurs1.qlx", "Kurs1dat"),
    ]

    def test_remembered_paths(self):
        for zeile_von, geladen in self.ZEILEN:
            zeile = zeile_von(self)
            self.wahl_schreiben(zeile)
            vorher, draussen = bestand(self.appdata), bestand(self.draussen)
            del self.boxen[:]
            lader = self.lader()
            ergebnis = lader.get_haendenrdictalt()
            if geladen is None:
                self.assertEqual(ergebnis, -1, repr(zeile))
                self.assertEqual([b[1] for b in self.boxen], ["Kein Modul erkannt"], repr(zeile))
            else:
                self.assertEqual(sorted(ergebnis), [1], repr(zeile))
            self.assertEqual(lader.geladenes_modul, geladen, repr(zeile))
            self.assertBestandGleich(vorher, ausser=[WAHL])
            self.assertEqual(bestand(self.draussen), draussen, repr(zeile))
            for eintrag in sys.path[len(self.pfad_vorher):]:
                self.assertNotIn("\x00", eintrag)
            sys.path[:] = self.pfad_vorher

    def test_lesson_directories_join_the_search_path_once_each(self):
        # A detour through ".." fails to load (-3) and restarts with the
        # installed module: one directory, spelt "modules/" and "modules//"
        # on the two loads, is one entry.
        normal = os.path.normpath
        for zeile_von, _ in self.ZEILEN:
            zeile = zeile_von(self)
            self.wahl_schreiben(zeile)
            self.lader().get_haendenrdictalt()
            self.lader().get_haendenrdictalt()
            neu = sys.path[len(self.pfad_vorher):]
            self.assertEqual(sys.path[:len(self.pfad_vorher)], self.pfad_vorher, repr(zeile))
            normalisiert = [normal(e) for e in neu]
            self.assertEqual(sorted(set(normalisiert)), sorted(normalisiert), repr(zeile))
            self.assertFalse(set(normalisiert) & set(normal(e) for e in self.pfad_vorher), repr(zeile))
            self.assertNotIn("", neu, repr(zeile))
            sys.path[:] = self.pfad_vorher
        self.assertIn(normal(self.appdata + "modules"), normalisiert)

    def test_a_remembered_module_outside_loads_as_the_chooser_named_it(self):
        # The chooser may name a module anywhere by its full path; it loads
        # from its own directories, but nothing is written outside the
        # application-data directory: it gets no fall-back copy there.
        self.wahl_schreiben(self.draussen + "modules/Fremd.qlx")
        vorher, draussen = bestand(self.appdata), bestand(self.draussen)
        lader = self.lader()
        self.assertEqual(sorted(lader.get_haendenrdictalt()), [1])
        self.assertEqual(lader.geladenes_modul, "Fremddat")
        self.assertBestandGleich(vorher)
        self.assertEqual(bestand(self.draussen), draussen)
        self.assertFalse(os.path.lexists(self.draussen + "moduldata/Fremddat/Fremd_info.datold"))
        # The lesson directories go to the end of the search path, never in front.
        self.assertEqual(sys.path[:len(self.pfad_vorher)], self.pfad_vorher)

    def test_installed_file_names_with_path_tricks_load_nothing_from_outside(self):
        shutil.rmtree(self.appdata + "moduldata/Kurs1dat")
        os.remove(self.appdata + "modules/Kurs1.qlx")
        for datei in ("..\\..\\draussen\\modules\\Fremd.qlx", "x\\..\\..\\..\\draussen\\modules\\Fremd.qlx",
                      "..qlx"):
            schreiben(self.appdata + "modules/" + datei, lesen(self.draussen + "modules/Fremd.qlx"))
            os.mkdir(self.appdata + "moduldata/" + datei.split(".qlx")[0] + "dat")
        self.wahl_schreiben(self.appdata + "modules\\Fehlt.qlx")
        vorher, draussen = bestand(self.appdata), bestand(self.draussen)
        lader = self.lader()
        self.assertEqual(lader.get_haendenrdictalt(), -1)
        self.assertEqual(self.boxen[-1][1], "Kein Modul erkannt")
        self.assertIsNone(lader.geladenes_modul)
        self.assertEqual(bestand(self.draussen), draussen)
        self.assertBestandGleich(vorher, ausser=[WAHL])


if __name__ == "__main__":
    unittest.main()
