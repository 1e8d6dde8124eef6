# -*- coding: utf-8 -*-
"""A disk that cannot take the history store's write: immutable files, a
full file system, a file size limit that cuts a write part-way. The answer
goes on, a warning names the store, and the store and its backup read as
before; nothing booked before is lost."""
import errno
import logging
import os
import subprocess
import sys
import textwrap
import time
import unittest

import kx7test

os.environ["TZ"] = "Europe/Berlin"
time.tzset()

import common_functions  # noqa: E402
from hilfen import Lernumgebung, Umgebung, platte_fuellen  # noqa: E402
from kx7 import karteikarten, lernpult  # noqa: E402

JETZT = time.mktime((2026, 12, 26, 14, 20, 5, 0, 0, -1))
THEMA = dict((n, {"fragetext": "Frage %d" % n, "antworttext": "Antwort %d" % n}) for n in (1, 2, 3))


def verlaufsdateien(settings):
    """The history store's and its backup's files with their bytes."""
    return dict((n, open(os.path.join(settings, n), "rb").read()) for n in os.listdir(settings)
                if n.startswith("lzv_alle.dat") and not n.endswith(".sperre"))


class Platte(Lernumgebung):

    JETZT = JETZT

    def sitzung(self):
        gui = lernpult.KarteikartenGui()
        gui.erstelle_neue_karteikartenverwaltung()
        gui.lzv.add_haendesammlung(modul=dict(THEMA), name="Kurs1")
        return gui

    def beantworten(self, *antworten, **sitzung):
        """Answers cards as the main program does, the last one without saving; returns its interval."""
        gui = sitzung.get("gui") or self.sitzung()
        v = gui.lzv
        for i, antwort in enumerate(antworten):
            karte = gui.make_karteikarte()
            intervall = v.schedule(card=karte, response=antwort)
            if i + 1 < len(antworten):
                karte.change_due(intervall)
                karte.set_letzte_antwort(response=antwort, test=False)
                v.hc.aendere_karteikarte_in_dictionary_richtige_sammlung(name=v.sammlungsort_name,
                                                                         karteikarte=karte)
                v.hc.dictionary_speichern_richtige_sammlung(name=v.sammlungsort_name, modus=True)
        return intervall

    def reps(self):
        return kx7test.shelve_inhalt(self.verlauf)["Kurs1"]["reps"][-1][1]

    def verlauf_gemeldet(self):
        meldungen = [m for m in self.warnungen.meldungen if self.verlauf in m]
        self.assertTrue(meldungen, self.warnungen.meldungen)
        return meldungen

    def test_immutable_files_a_warning_and_the_answer_goes_on(self):
        self.beantworten("good", "good")             # the store and its backup
        dateien = verlaufsdateien(self.settings)
        namen = [os.path.join(self.settings, n) for n in dateien]
        if subprocess.call(["chattr", "+i"] + namen, stderr=open(os.devnull, "w")) != 0:
            self.skipTest("chattr +i geht hier nicht")
        self.addCleanup(subprocess.call, ["chattr", "-i"] + namen)
        del self.warnungen.meldungen[:]
        self.assertIsNotNone(self.beantworten("again"))
        meldungen = self.verlauf_gemeldet()
        self.assertEqual(len(meldungen), 1, meldungen)
        self.assertIn("schreibgesch\xc3\xbctzt", meldungen[0])
        self.assertEqual(verlaufsdateien(self.settings), dateien)
        self.assertEqual(self.reps(), 2)

    def test_a_full_disk_loses_nothing_and_the_next_write_after_it_goes_through(self):
        if os.getuid() != 0:
            self.skipTest("ein tmpfs braucht root")
        if subprocess.call(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", self.settings]) != 0:
            self.skipTest("kein tmpfs")
        self.addCleanup(subprocess.call, ["umount", "-l", self.settings])
        modulschluessel = os.path.join(self.settings, "datenschluessel")
        import modulschreiber
        from hilfen import SCHLUESSEL
        modulschreiber.schluessel_schreiben(self.appdata, SCHLUESSEL)
        self.assertTrue(os.path.exists(modulschluessel))
        self.beantworten("good", "good")
        gui = self.sitzung()
        vorher = kx7test.shelve_inhalt(self.verlauf)
        fueller = open(os.path.join(self.settings, "fueller"), "wb")

        def fuellen():
            """Fills the disk to the last byte (again, after a write freed some)."""
            for block in (4096, 1):
                try:
                    while True:
                        fueller.write("\0" * block)
                        fueller.flush()
                except IOError as fehler:
                    self.assertEqual(fehler.errno, errno.ENOSPC)
        del self.warnungen.meldungen[:]
        # Answers whose small records still find room (the writer frees
        # x.bak's old blocks before it needs new ones), then a record that
        # finds none.
        for antwort in ("again", "good"):
            fuellen()
            self.assertIsNotNone(self.beantworten(antwort, gui=gui))
            for name, serie in vorher["Kurs1"].items():
                self.assertGreaterEqual(kx7test.shelve_inhalt(self.verlauf)["Kurs1"][name][-1][1:], serie[-1][1:])
        fuellen()
        vorher = kx7test.shelve_inhalt(self.verlauf)
        dateien = verlaufsdateien(self.settings)
        gui.lzv.add_to_shelve(sammlungsname="Kurs1", key=(2026, 12, 26, ["x" * 40000]), name="gesehen")
        self.assertIn("kann nicht geschrieben werden", " ".join(self.verlauf_gemeldet()))
        self.assertEqual(kx7test.shelve_inhalt(self.verlauf), vorher)
        kx7test.shelve_inhalt(self.verlauf + "old")
        nachher = verlaufsdateien(self.settings)
        self.assertIn(nachher.pop("lzv_alle.dat.bak"), (dateien.pop("lzv_alle.dat.bak"), dateien["lzv_alle.dat.dir"]))
        # Blocks that no index names may hold a part of the value; the file keeps its size.
        self.assertEqual(len(nachher.pop("lzv_alle.dat.dat")), len(dateien.pop("lzv_alle.dat.dat")))
        self.assertEqual(nachher, dateien)
        self.assertFalse([n for n in os.listdir(self.settings) if n.endswith((".kopie", ".neu"))])
        fueller.close()
        os.remove(fueller.name)
        bisher = self.reps()
        self.beantworten("good", gui=gui)
        self.assertEqual(self.reps(), bisher + 1)


class DemoOnAFullDisk(unittest.TestCase):
    """The flash-card road of the demo (host/demo_karteikarten.py) on a full disk."""

    def test_the_demo_says_it_in_one_sentence(self):
        import shutil
        import tempfile
        if os.getuid() != 0:
            self.skipTest("ein tmpfs braucht root")
        basis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, basis, True)
        if subprocess.call(["mount", "-t", "tmpfs", "-o", "size=400k", "tmpfs", basis]) != 0:
            self.skipTest("kein tmpfs")
        self.addCleanup(subprocess.call, ["umount", "-l", basis])
        host = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "host")
        appdata = os.path.join(basis, "P")
        shutil.copytree(os.path.join(host, "sample-appdata"), appdata)
        platte_fuellen(basis)
        status, ausgabe, fehler, _ = kx7test.mit_frist(
            [sys.executable, os.path.join(host, "demo_karteikarten.py"), appdata],
            frist=120, env=dict(os.environ, PYTHONPATH=os.pathsep.join([host] + sys.path)))
        self.assertNotIn("Traceback", fehler)
        zeilen = [z for z in ausgabe.splitlines() if "nicht gespeichert werden" in z]
        self.assertEqual(len(zeilen), 1, ausgabe)
        self.assertEqual(zeilen[0].count(". "), 0, zeilen[0])
        self.assertIn("Lernstand", zeilen[0])


# A write that the file size limit cuts part-way: a record far larger than
# what the data file may still grow by.
BEGRENZT = r"""
import logging, os, resource, sys
logging.basicConfig()
from kx7 import karteikarten
pfad = sys.argv[1]
resource.setrlimit(resource.RLIMIT_FSIZE, (os.path.getsize(pfad + ".dat") + 700,) * 2)
v = karteikarten.Karteikartenverwaltung.__new__(karteikarten.Karteikartenverwaltung)
v.get_shelve_main_directory = lambda zusatz: pfad
v.add_to_shelve(sammlungsname="gross", key=(2026, 12, 26, ["x" * 60000]), name="gesehen")
print "weiter"
"""


class FileSizeLimit(unittest.TestCase):

    def test_a_write_cut_part_way_leaves_the_store_as_it_was(self):
        import shutil
        import tempfile
        verzeichnis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, verzeichnis, True)
        pfad = os.path.join(verzeichnis, "lzv_alle.dat")
        v = karteikarten.Karteikartenverwaltung.__new__(karteikarten.Karteikartenverwaltung)
        v.get_shelve_main_directory = lambda zusatz: pfad
        for i in range(3):
            v.add_to_shelve(sammlungsname="A%d" % i, key=(2026, 12, 26, 3), name="reps")
        karteikarten.HaendesammlungContainer(None, 0, 3).add_shelve_file(pfad, copy=True).close()
        vorher = verlaufsdateien(verzeichnis)
        inhalt = kx7test.shelve_inhalt(pfad)
        status, ausgabe, fehler, _ = kx7test.mit_frist(
            [sys.executable, "-c", textwrap.dedent(BEGRENZT), pfad], frist=60,
            env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))
        self.assertEqual(status, 0, fehler)
        self.assertEqual(ausgabe, "weiter\n")
        self.assertNotIn("Traceback", fehler)
        self.assertIn("kann nicht geschrieben werden", fehler)
        self.assertIn(pfad, fehler)
        nachher = verlaufsdateien(verzeichnis)
        # x.bak, dumbdbm's previous index, may have become the present one.
        self.assertIn(nachher.pop("lzv_alle.dat.bak"), (vorher.pop("lzv_alle.dat.bak"), vorher["lzv_alle.dat.dir"]))
        self.assertEqual(nachher, vorher)
        self.assertEqual(kx7test.shelve_inhalt(pfad), inhalt)


if __name__ == "__main__":
    unittest.main()
