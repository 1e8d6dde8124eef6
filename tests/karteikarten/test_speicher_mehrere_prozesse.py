# -*- coding: utf-8 -*-
"""Two and three processes that book into one store at once (the trainer
started twice, two windows of a main program): no traceback, no booking
that a process confirmed is lost, and every store and backup opens with
Python's own shelve and reads whole afterwards."""
import glob
import os
import shelve
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

import kx7test

HIER = os.path.dirname(os.path.abspath(__file__))
HOST = os.path.join(os.path.dirname(os.path.dirname(HIER)), "host")

# A writer of its own: books `runden` repetitions into its own collection and
# into the shared one, and confirms each booking on stdout once it returned.
SCHREIBER = r"""
import sys
from kx7 import karteikarten
pfad, name, runden, marke = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
v = karteikarten.Karteikartenverwaltung.__new__(karteikarten.Karteikartenverwaltung)
v.get_shelve_main_directory = lambda zusatz: pfad
for i in range(runden):
    v.add_to_shelve(sammlungsname=name, key=(2026, 12, 26, 1), name="reps")
    v.add_to_shelve(sammlungsname="gemeinsam", key=(2026, 12, 26, 1), name="reps")
    v.add_to_shelve(sammlungsname="gemeinsam", key=(2026, 12, 26, [marke + name + str(i)]), name="gesehen")
    sys.stdout.write("ok\n")
    sys.stdout.flush()
"""


def umgebung():
    return dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path), PYTHONDONTWRITEBYTECODE="1")


def alle_stores_lesen(verzeichnis):
    """Every store and backup of the directory as Python's shelve reads it, whole."""
    inhalt = {}
    for dir_datei in sorted(glob.glob(os.path.join(verzeichnis, "*.dir"))):
        basis = dir_datei[:-len(".dir")]
        inhalt[os.path.basename(basis)] = kx7test.shelve_inhalt(basis)
    return inhalt


def reste(verzeichnis):
    return [n for n in os.listdir(verzeichnis) if n.endswith((".kopie", ".neu", ".unvollstaendig"))]


class ManagersInSeveralProcesses(unittest.TestCase):

    def test_two_and_three_writers_lose_nothing(self):
        verzeichnis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, verzeichnis, True)
        pfad = os.path.join(verzeichnis, "lzv_alle.dat")
        runden = 25
        bestaetigt = {}
        for runde in range(8):
            anzahl = 2 if runde % 2 == 0 else 3
            kinder = []
            for k in range(anzahl):
                name = "K%d" % k
                kinder.append((name, subprocess.Popen(
                    [sys.executable, "-c", textwrap.dedent(SCHREIBER), pfad, name, str(runden), str(runde)],
                    env=umgebung(), stdout=subprocess.PIPE, stderr=subprocess.PIPE)))
            for name, kind in kinder:
                ausgabe, fehler = kind.communicate()
                fall = (runde, name)
                self.assertEqual(kind.returncode, 0, (fall, fehler))
                self.assertNotIn("Traceback", fehler, fall)
                self.assertEqual(fehler, "", fall)          # no warning: the other writer was waited for
                bestaetigt[name] = bestaetigt.get(name, 0) + ausgabe.count("ok\n")
            inhalt = alle_stores_lesen(verzeichnis)
            verlauf = inhalt["lzv_alle.dat"]
            for name, anzahl_ok in bestaetigt.items():
                self.assertEqual(verlauf[name]["reps"][-1][1], anzahl_ok, (runde, name))
            self.assertEqual(verlauf["gemeinsam"]["reps"][-1][1], sum(bestaetigt.values()), runde)
            self.assertEqual(len(verlauf["gemeinsam"]["2026-12-26"]["gesehen"]), sum(bestaetigt.values()), runde)
            # The backup is a whole earlier state of the store.
            for name, satz in inhalt["lzv_alle.datold"].items():
                self.assertLessEqual(satz["reps"][-1][1], verlauf[name]["reps"][-1][1], (runde, name))
            self.assertEqual(reste(verzeichnis), [], runde)


# Holds the store's lock (as a writer of another process holds it) until killed.
HALTER = r"""
import fcntl, sys, time
f = open(sys.argv[1] + ".sperre", "a")
fcntl.flock(f, fcntl.LOCK_EX)
sys.stdout.write("gesperrt\n")
sys.stdout.flush()
time.sleep(600)
"""


def verwaltung_mit_verlauf(test):
    """A bare card manager whose history store lies in a folder of its own,
    with one booking in it: (manager, folder, store path)."""
    from kx7 import karteikarten
    verzeichnis = tempfile.mkdtemp()
    test.addCleanup(shutil.rmtree, verzeichnis, True)
    pfad = os.path.join(verzeichnis, "lzv_alle.dat")
    v = karteikarten.Karteikartenverwaltung.__new__(karteikarten.Karteikartenverwaltung)
    v.get_shelve_main_directory = lambda zusatz: pfad
    v.add_to_shelve(sammlungsname="A", key=(2026, 12, 26, 1), name="reps")
    return v, verzeichnis, pfad


class AWriterThatDoesNotLetGo(unittest.TestCase):

    def test_the_second_waits_a_bounded_time_then_says_so_and_changes_nothing(self):
        import logging
        import time
        from kx7 import karteikarten
        v, verzeichnis, pfad = verwaltung_mit_verlauf(self)
        v.add_to_shelve(sammlungsname="A", key=(2026, 12, 26, 1), name="reps")
        vorher = kx7test.dateiinhalte(verzeichnis)
        halter = subprocess.Popen([sys.executable, "-c", textwrap.dedent(HALTER), pfad], stdout=subprocess.PIPE)
        self.addCleanup(lambda: halter.poll() is None and (halter.kill(), halter.wait()))
        self.assertEqual(halter.stdout.readline(), "gesperrt\n")
        warnungen = kx7test.Warnungen()
        logging.getLogger().addHandler(warnungen)
        self.addCleanup(logging.getLogger().removeHandler, warnungen)
        beginn = time.time()
        v.add_to_shelve(sammlungsname="A", key=(2026, 12, 26, 1), name="reps")
        gedauert = time.time() - beginn
        self.assertGreater(gedauert, 4)
        self.assertLess(gedauert, 15)
        self.assertEqual(len(warnungen.meldungen), 1, warnungen.meldungen)
        self.assertIn(pfad, warnungen.meldungen[0])
        self.assertIn("anderen Programm", warnungen.meldungen[0])
        self.assertEqual(kx7test.dateiinhalte(verzeichnis), vorher)
        # Once it lets go, the next booking goes through and nothing was lost.
        halter.kill()
        halter.wait()
        v.add_to_shelve(sammlungsname="A", key=(2026, 12, 26, 1), name="reps")
        self.assertEqual(kx7test.shelve_inhalt(pfad)["A"]["reps"], [("2026-12-26", 3)])


class NestedInOneProcess(unittest.TestCase):

    def test_a_reader_called_while_the_writer_holds_the_lock_does_not_wait_for_it(self):
        """Python code that runs inside a write (a replaced copyfile) may open the same store."""
        import logging
        import time
        from kx7 import karteikarten
        v, verzeichnis, pfad = verwaltung_mit_verlauf(self)
        original = karteikarten.copyfile
        gelesen = []

        def copyfile(quelle, ziel):
            s = karteikarten.HaendesammlungContainer(None, 0, 3).add_shelve_file(pfad)
            gelesen.append(dict(s))
            s.close()
            original(quelle, ziel)
        karteikarten.copyfile = copyfile
        self.addCleanup(setattr, karteikarten, "copyfile", original)
        warnungen = kx7test.Warnungen()
        logging.getLogger().addHandler(warnungen)
        self.addCleanup(logging.getLogger().removeHandler, warnungen)
        beginn = time.time()
        v.add_to_shelve(sammlungsname="A", key=(2026, 12, 26, 1), name="reps")
        self.assertLess(time.time() - beginn, 2)
        self.assertTrue(gelesen)
        self.assertEqual(gelesen[0], {"A": {"reps": [("2026-12-26", 1)]}})
        self.assertEqual(warnungen.meldungen, [])
        self.assertEqual(kx7test.shelve_inhalt(pfad)["A"]["reps"], [("2026-12-26", 2)])


class DemoStartedTwice(unittest.TestCase):
    """host/demo.py --nur karteikarten on one application-data directory,
    two and three at once, on a fresh copy of the sample each round."""

    def test_every_confirmed_answer_reaches_the_history(self):
        basis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, basis, True)
        for runde in range(6):
            appdata = os.path.join(basis, "runde%d" % runde)
            shutil.copytree(os.path.join(HOST, "sample-appdata"), appdata)
            # The log directory that a first run makes: the demo's own start-up
            # (making it) is not what this test is about.
            os.mkdir(os.path.join(appdata, "logging"))
            kinder = [subprocess.Popen([sys.executable, os.path.join(HOST, "demo.py"), "--nur", "karteikarten",
                                        "--appdata", appdata], env=umgebung(), cwd=basis,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                      for _ in range(2 if runde % 2 == 0 else 3)]
            antworten = falsch = 0
            for kind in kinder:
                ausgabe, fehler = kind.communicate()
                self.assertEqual(kind.returncode, 0, (runde, fehler))
                self.assertNotIn("Traceback", fehler, runde)
                self.assertNotIn("Traceback", ausgabe, runde)
                antworten += ausgabe.count("n\xc3\xa4chstes Intervall")
                falsch += ausgabe.count("nochmal: n\xc3\xa4chstes Intervall")
            self.assertTrue(antworten, runde)
            settings = os.path.join(appdata, "settings")
            inhalt = alle_stores_lesen(settings)
            verlauf = inhalt["lzv_alle.dat"]
            self.assertEqual(sum(s["reps"][-1][1] for s in verlauf.values() if "reps" in s), antworten, runde)
            self.assertEqual(sum(s["heute_falsch_anzahl"][-1][1] for s in verlauf.values()
                                 if s.get("heute_falsch_anzahl")), falsch, runde)
            self.assertIn("lzv_alle.datold", inhalt)
            self.assertEqual(reste(settings), [], runde)


if __name__ == "__main__":
    unittest.main()
