# -*- coding: utf-8 -*-
"""The host tool that installs lesson modules, and the sample modules of the
demo's application-data directory that it wrote."""
import cPickle
import glob
import json
import os
import subprocess
import sys
import unittest

import getcwd
import ih
import modulschreiber
from hilfen import LadeTestCase

HIER = os.path.dirname(os.path.abspath(__file__))
HOST = os.path.join(HIER, "..", "..", "host")
BEISPIEL = os.path.join(HOST, "sample-appdata")
QUELLEN = sorted(glob.glob(os.path.join(HIER, "beispielmodule", "*.json")))
LESSON_KEYS = ["fragetext", "antworttext", "teiler", "spieler", "reizung", "nord", "ost", "sued", "west", "westvar1",
               "ausspiel", "loesung", "gethypstate"]
RANG = "AKDBT98765432"


def quelle(pfad):
    with open(pfad) as f:
        return json.load(f)


class Beispielmodule(LadeTestCase):

    def test_the_samples_are_what_the_tool_writes_from_their_sources(self):
        with open(os.path.join(BEISPIEL, "settings", "datenschluessel")) as f:
            modulschreiber.schluessel_schreiben(self.appdata, f.read().strip())
        self.assertTrue(QUELLEN)
        for pfad in QUELLEN:
            modulschreiber.aus_quelle(self.appdata, quelle(pfad))
        for datei in sorted(self.alle_dateien()):
            if datei.startswith("settings/"):
                continue
            neu, beispiel = self.lesen(os.path.join(self.appdata, datei)), self.lesen(os.path.join(BEISPIEL, datei))
            if datei.endswith("explanation.dat"):
                self.assertEqual(cPickle.loads(beispiel), cPickle.loads(neu), datei)
            else:
                self.assertEqual(beispiel, neu, datei + " ist veraltet: mit host/modulschreiber.py neu schreiben")

    def test_samples_load_as_plausible_deals(self):
        getcwd.set_app_data_dir(BEISPIEL + "/")
        for pfad in QUELLEN:
            q = quelle(pfad)
            modul = os.path.join(BEISPIEL, "modules", q["name"] + ".qlx")
            ergebnis = self.lade.lade(modul_name=q["name"], pfad=modul)
            self.assertEqual(ergebnis[6], 0)
            self.assertEqual(ergebnis[3], q["anzeigename"])
            self.assertEqual(ergebnis[0], ih.sitze_als_richtung(q["haende"]))
            self.assertEqual(self.lade.lade_explanation(modul_name=q["name"], pfad=modul), q.get("erklaerungen"))
            for hand in ergebnis[0]:
                for key in LESSON_KEYS:
                    self.assertIn(key, hand)
                # North, South and West as compact hand texts; East is what they leave.
                karten = []
                for sitz in ("nord", "sued", "westvar1"):
                    farben = hand[sitz].split(".")
                    self.assertEqual((len(farben), sum(len(f) for f in farben)), (4, 13), hand[sitz])
                    karten.extend((i, r) for i, f in enumerate(farben) for r in f if r in RANG)
                self.assertEqual(len(set(karten)), 39)
                self.assertEqual((hand["west"], hand["ost"]), ({}, ""))


class Werkzeug(LadeTestCase):

    def test_command_line_installs_with_a_new_key(self):
        leer = os.path.join(self.verzeichnis, "neu")
        umgebung = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
        p = subprocess.Popen([sys.executable, os.path.join(HOST, "modulschreiber.py"), "--appdata", leer,
                              "--schluessel-anlegen"] + QUELLEN, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             env=umgebung)
        ausgabe = p.communicate()[0]
        self.assertEqual(p.returncode, 0, ausgabe)
        with open(os.path.join(leer, "settings", "datenschluessel")) as f:
            schluessel = f.read().strip()
        self.assertEqual(len(schluessel), 16)
        self.assertNotIn(schluessel, ausgabe)
        getcwd.set_app_data_dir(leer + "/")
        q = quelle(QUELLEN[0])
        self.assertEqual(self.lade.lade(q["name"], os.path.join(leer, "modules", q["name"] + ".qlx"))[0],
                         ih.sitze_als_richtung(q["haende"]))

    def test_bad_input_is_refused_before_anything_is_written(self):
        vorher = self.alle_dateien()
        for name, haende in (("a/b", []), ("a\\b", []), ("", []), ("Kurs", ["kein Datensatz"])):
            with self.assertRaises(ValueError):
                modulschreiber.modul_schreiben(self.appdata, name, "Anzeige", haende)
        with self.assertRaises(ValueError):
            modulschreiber.schluessel_schreiben(self.appdata, "zu kurz")
        self.assertEqual(self.alle_dateien(), vorher)


if __name__ == "__main__":
    unittest.main()
