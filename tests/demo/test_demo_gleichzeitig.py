# -*- coding: utf-8 -*-
"""Two and three demos started at once on one application-data directory
that is not set up yet (missing, empty, a copy of the sample without
logging/): each makes what is missing or finds it made by another, all end
on one whole copy of the sample, none with a traceback, and the stores open
with Python's own shelve afterwards."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import kx7test

HOST = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "host")
DEMO = os.path.join(HOST, "demo.py")
BEISPIEL = os.path.join(HOST, "sample-appdata")
FRIST = 90  # seconds after which a demo counts as hanging
RUNDEN = 10


def vorbereiten(art, appdata):
    """The application-data directory before the start: missing, empty, or
    a copy of the sample that no demo has run on yet (no logging/)."""
    if art == "leer":
        os.mkdir(appdata)
    elif art == "beispiel":
        shutil.copytree(BEISPIEL, appdata)


def pfade(wurzel):
    """Every path below `wurzel` (relative) with the bytes of its file, but
    in logging/ and settings/ (the demos write there) only the names of what
    the sample holds."""
    gefunden = {}
    for ordner, unterordner, dateien in os.walk(wurzel):
        for name in unterordner + dateien:
            pfad = os.path.join(ordner, name)
            relativ = os.path.relpath(pfad, wurzel)
            if relativ.split(os.sep)[0] in ("logging", "settings"):
                if relativ == "logging" or not os.path.lexists(os.path.join(BEISPIEL, relativ)):
                    continue
                gefunden[relativ] = None
            else:
                gefunden[relativ] = open(pfad, "rb").read() if os.path.isfile(pfad) else None
    return gefunden


class DemosStartedAtOnce(unittest.TestCase):

    def test_all_end_on_one_whole_copy(self):
        basis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, basis, True)
        env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path), PYTHONDONTWRITEBYTECODE="1")
        env.pop("KX7_APPDATA", None)
        arten = ["fehlt", "leer", "beispiel"]
        for runde in range(RUNDEN):
            art, anzahl = arten[runde % len(arten)], 2 + runde % 2
            fall = (runde, art, anzahl)
            appdata = os.path.join(basis, "P%d" % runde)
            vorbereiten(art, appdata)
            kinder = [subprocess.Popen([sys.executable, DEMO, "--nur", "karteikarten", "--appdata", appdata],
                                       env=env, cwd=basis, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                      for _ in range(anzahl)]
            ausgaben = [kind.communicate() for kind in kinder]
            angelegt = 0
            for kind, (aus, fehler) in zip(kinder, ausgaben):
                self.assertNotIn("Traceback", aus + fehler, fall)
                self.assertEqual(kind.returncode, 0, (fall, fehler))
                self.assertEqual(fehler, "", fall)
                self.assertIn("Lernfortschritt", aus, fall)
                angelegt += aus.count("als Kopie der Beispieldaten angelegt")
            self.assertEqual(angelegt, 0 if art == "beispiel" else 1, fall)
            self.assertEqual(pfade(appdata), pfade(BEISPIEL), fall)
            self.assertTrue(os.path.isdir(os.path.join(appdata, "logging")), fall)
            self.assertEqual([n for n in os.listdir(basis) + os.listdir(appdata) if n.startswith(".kx7-neu-")], [],
                             fall)
            settings = os.path.join(appdata, "settings")
            stores = sorted(glob.glob(os.path.join(settings, "*.dir")))
            self.assertTrue(stores, fall)
            for dir_datei in stores:
                kx7test.shelve_inhalt(dir_datei[:-len(".dir")])
            verlauf = kx7test.shelve_inhalt(os.path.join(settings, "lzv_alle.dat"))
            antworten = sum(aus.count("n\xc3\xa4chstes Intervall") for aus, _ in ausgaben)
            self.assertEqual(sum(s["reps"][-1][1] for s in verlauf.values() if "reps" in s), antworten, fall)


# Holds the set-up lock of the directories in argv[1] (as a start of the
# demo copying the sample there holds it) until killed.
HALTER = r"""
import fcntl, os, sys, time
fcntl.flock(os.open(sys.argv[1], os.O_RDONLY), fcntl.LOCK_EX)
sys.stdout.write("gesperrt\n")
sys.stdout.flush()
time.sleep(600)
"""

# The demo with a short wait for the set-up lock.
KURZ = r"""
import sys
import demo
demo.WARTEZEIT_EINRICHTEN = 1.0
sys.exit(demo.main(sys.argv[1:]))
"""


class ASetUpThatDoesNotEnd(unittest.TestCase):

    def test_the_next_start_waits_a_bounded_time_then_says_so_and_makes_nothing(self):
        basis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, basis, True)
        appdata = os.path.join(basis, "P")
        env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path), PYTHONDONTWRITEBYTECODE="1")
        halter = subprocess.Popen([sys.executable, "-c", HALTER, basis], stdout=subprocess.PIPE)
        self.addCleanup(lambda: halter.poll() is None and (halter.kill(), halter.wait()))
        self.assertEqual(halter.stdout.readline(), "gesperrt\n")
        status, aus, fehler, dauer = kx7test.mit_frist(
            [sys.executable, "-c", KURZ, "--nur", "karteikarten", "--appdata", appdata], FRIST, env=env)
        self.assertEqual(status, 1, fehler)
        self.assertEqual(aus, "")
        self.assertEqual(fehler, "demo: Ein anderes Programm richtet das Anwendungsdatenverzeichnis %s seit 1 "
                                 "Sekunden ein, die Demo wartet nicht l\xc3\xa4nger.\n" % appdata)
        self.assertGreaterEqual(dauer, 1)
        self.assertEqual(os.listdir(basis), [])
        # Once the lock is let go, the next start sets the directory up.
        halter.kill()
        halter.wait()
        status, aus, fehler, _ = kx7test.mit_frist(
            [sys.executable, "-c", KURZ, "--nur", "karteikarten", "--appdata", appdata], FRIST, env=env)
        self.assertEqual((status, fehler), (0, ""))
        self.assertIn("als Kopie der Beispieldaten angelegt", aus)


if __name__ == "__main__":
    unittest.main()
