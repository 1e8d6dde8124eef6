# -*- coding: utf-8 -*-
"""The tools as a newcomer types them, with their mistakes: each wrong call
ends with one German line that names the command as typed, exit status 2,
no traceback, and nothing run or written; --help explains in German."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import kx7test

WURZEL = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PYTHON = os.environ.get("KX7_PYTHON", sys.executable)
ENGLISCH = ("Traceback", "Usage", "usage:", "error:", "Error", "takes", "does not")


def build_verzeichnis():
    import kx7
    return os.path.dirname(os.path.dirname(os.path.abspath(kx7.__file__)))


def aufrufen(argv, frist=120, **umgebung):
    env = dict(os.environ, KX7_BUILD_DIR=build_verzeichnis(), PYTHONDONTWRITEBYTECODE="1", **umgebung)
    status, aus, fehler, dauer = kx7test.mit_frist(argv, frist, cwd=WURZEL, env=env)
    return status, aus.decode("utf-8"), fehler.decode("utf-8"), dauer


class FalscheAufrufe(unittest.TestCase):

    def setUp(self):
        self.basis = tempfile.mkdtemp(prefix="kx7werkzeuge-test-")
        self.addCleanup(shutil.rmtree, self.basis, True)

    def test_each_wrong_call_gives_one_german_line_and_status_2(self):
        kaputt = os.path.join(self.basis, "kaputt.json")
        with open(kaputt, "w") as f:
            f.write('{"name": "Kurs", "haende": [')
        with open(os.path.join(self.basis, "ok.json"), "w") as f:       # a good source before a bad one
            json.dump({"name": "Gut", "anzeigename": "Gut", "haende": []}, f)
        liste = os.path.join(self.basis, "liste.json")
        with open(liste, "w") as f:
            json.dump([1, 2], f)
        ohne_haende = os.path.join(self.basis, "ohne_haende.json")
        with open(ohne_haende, "w") as f:
            json.dump({"name": "Kurs", "anzeigename": "Kurs", "haende": {"1": {}}}, f)
        ziel = os.path.join(self.basis, "appdata")
        schreiber = [PYTHON, "host/modulschreiber.py"]
        strasse = [PYTHON, "tools/bench/bench_strasse.py"]
        pfad = {"PYTHONPATH": os.pathsep.join(["host", build_verzeichnis(), "tools/bench"])}
        for argv, worte, umgebung in (
                (["tools/killschleife", "abc"], [u"tools/killschleife: Fehler:", u"RUNDEN", u"abc"], {}),
                (["tools/killschleife", "-5"], [u"tools/killschleife: Fehler:", u"-5"], {}),
                (["tools/killschleife", "0"], [u"RUNDEN ist eine positive ganze Zahl"], {}),
                (["tools/killschleife", "3", "1", "x"], [u"unerwartetes Argument: x"], {}),
                (["tools/killschleife", "--bla"], [u"unbekannte Option: --bla"], {}),
                (["tools/benchmark", "extra"], [u"tools/benchmark: Fehler: unerwartetes Argument: extra"], {}),
                (["tools/benchmark", "--sizes", "x"], [u"--sizes verlangt ganze Zahlen"], {}),
                (["tools/screenshots", "x"], [u"tools/screenshots: Fehler:"], {}),
                (["tools/setup", "--bla"], [u"tools/setup: Fehler: nimmt keine Argumente"], {}),
                (schreiber + ["--appdata", ziel], [u"mindestens eine Modulquelle"], pfad),
                (schreiber + ["--appdata", ziel, os.path.join(self.basis, "fehlt.json")],
                 [u"fehlt.json l\xe4sst sich nicht lesen (es gibt sie nicht)"], pfad),
                (schreiber + ["--appdata", ziel, kaputt], [u"kaputt.json ist kein JSON", u"Zeile 1"], pfad),
                (schreiber + ["--appdata", ziel, liste], [u"liste.json ist kein JSON-Objekt"], pfad),
                (schreiber + ["--appdata", ziel, kaputt.replace("kaputt", "ok"), ohne_haende],
                 [u"\u201ehaende\u201c keine Liste von Datens\xe4tzen"], pfad),
                (strasse + ["--sizes", "x"], [u"--sizes verlangt positive ganze Zahlen", u"nicht x"], pfad),
                (strasse + ["--sizes", "100,-1"], [u"--sizes verlangt positive ganze Zahlen"], pfad)):
            status, aus, fehler, _ = aufrufen(argv, **umgebung)
            self.assertEqual(status, 2, (argv, aus, fehler))
            self.assertEqual(aus, u"", argv)
            self.assertEqual(len(fehler.strip().splitlines()), 1, (argv, fehler))
            for wort in worte:
                self.assertIn(wort, fehler, argv)
            for englisch in ENGLISCH:
                self.assertNotIn(englisch, fehler, argv)
            self.assertFalse(os.path.exists(ziel), argv)          # nothing written

    def test_help_explains_each_option_in_german(self):
        pfad = {"PYTHONPATH": os.pathsep.join(["host", build_verzeichnis(), "tools/bench"])}
        for argv, worte, umgebung in (
                (["tools/killschleife", "--help"], [u"Aufruf: tools/killschleife", u"--demo", u"RUNDEN",
                                                    u"STARTWERT"], {}),
                (["tools/benchmark", "--help"], [u"Aufruf: tools/benchmark", u"--sizes=N,N,...  die Gr\xf6\xdfen",
                                                 u"--only=MODUL     nur die Operationen", u"--jobs=N         bis zu"],
                 {}),
                (["tools/screenshots", "--help"], [u"Aufruf: tools/screenshots", u"Bildschirmfotos"], {}),
                (["tools/run-tests", "--help"], [u"Aufruf: tools/run-tests", u"-R py_lade"], {}),
                (["tools/setup", "--help"], [u"Aufruf: tools/setup", u"Debian-Pakete"], {}),
                ([PYTHON, "host/modulschreiber.py", "--help"], [u"Aufruf:", u"--appdata=DIR", u"Optionen:"], pfad),
                ([PYTHON, "tools/bench/bench_strasse.py", "--help"], [u"Aufruf:", u"--sizes"], pfad)):
            status, aus, fehler, _ = aufrufen(argv, **umgebung)
            self.assertEqual(status, 0, (argv, fehler))
            for wort in worte:
                self.assertIn(wort, aus, argv)
            for englisch in ("Usage", "show this help", "Options:"):
                self.assertNotIn(englisch, aus, argv)

    def test_the_benchmark_runs_under_xvfb_when_the_display_does_not_answer(self):
        status, aus, fehler, dauer = aufrufen(["tools/benchmark", "--only", "tagesrat", "--sizes", "10"],
                                              DISPLAY=":4711")
        self.assertEqual(status, 0, fehler)
        self.assertIn(u"Der Bildschirm :4711 antwortet nicht, der Benchmark l\xe4uft unter Xvfb.", fehler)
        self.assertNotIn(u"TclError", fehler)
        self.assertIn(u"tagesrat", aus)


if __name__ == "__main__":
    unittest.main()
