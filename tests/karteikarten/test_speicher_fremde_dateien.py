# -*- coding: utf-8 -*-
"""Odd files where the history store, its backup and their temporaries live:
a named pipe, a character device, a directory or a symbolic link at each
name. Nothing waits or reads without end, what is no regular file counts as
missing, the readers give the store's content or their empty results, no
link is written through; and a stray mark file is acted on only when it
names whole temporaries. Each case runs in a process of its own with a
time limit, so a hang fails the case instead of the run."""
import json
import logging
import os
import shelve
import shutil
import stat
import subprocess
import sys
import tempfile
import textwrap
import unittest

import kx7test
from kx7 import karteikarten

STORE = "lzv_alle.dat"
NAMEN = [STORE + e for e in (".dat", ".dir", ".bak", ".dir.neu", ".bak.neu", ".dat.kopie", ".unvollstaendig")] + \
        [STORE + "old" + e for e in (".dat", ".dir", ".bak", ".dat.kopie", ".unvollstaendig")]
FREMD = "fremd, nicht anfassen\n"

# Every reader, then one booking, then the readers again; the results as JSON.
KIND = r"""
import json, logging, sys
from kx7 import karteikarten
meldungen = []
class Sammler(logging.Handler):
    def emit(self, satz):
        meldungen.append(satz.getMessage())
logging.getLogger().addHandler(Sammler())
pfad = sys.argv[1]
v = karteikarten.Karteikartenverwaltung.__new__(karteikarten.Karteikartenverwaltung)
v.get_shelve_main_directory = lambda zusatz: pfad
v.hc = karteikarten.HaendesammlungContainer(None, 0, 3)
def lesen():
    s = v.add_shelve_file(pfad)
    schluessel = sorted(s.keys())
    if hasattr(s, "close"):
        s.close()
    return {"keys": schluessel, "reps": v.iterate_key_shelve("reps")["anzahl"],
            "tage": v.anzahl_lerntage_gesamt(), "A": v.get_data_from_shelve("A"),
            "liste": sorted(v.get_liste_alle_from_alte_daten())}
ergebnis = {"vorher": lesen()}
v.add_to_shelve(sammlungsname="A", key=(2026, 12, 26, 1), name="reps")
ergebnis["nachher"] = lesen()
ergebnis["meldungen"] = meldungen
print json.dumps(ergebnis)
"""

VOLL = {"keys": ["A", "B"], "reps": 4, "tage": 1, "A": {"reps": [["2026-12-25", 3]]}, "liste": ["A", "B"]}
LEER = {"keys": [], "reps": 0, "tage": 0, "A": None, "liste": []}


def fifo(pfad, draussen):
    os.mkfifo(pfad)


def geraet(pfad, draussen):
    try:
        os.mknod(pfad, stat.S_IFCHR | 0o666, os.makedev(1, 5))     # what /dev/zero is
    except OSError:
        os.symlink("/dev/zero", pfad)


def verzeichnis(pfad, draussen):
    os.mkdir(pfad)
    with open(os.path.join(pfad, "drin"), "w") as f:
        f.write("x")


def link(pfad, draussen):
    """The file moved out of the directory and a link in its place; a link
    to a file of no store where there was none."""
    ziel = os.path.join(draussen, os.path.basename(pfad))
    if os.path.exists(pfad):
        os.rename(pfad, ziel)
    else:
        with open(ziel, "w") as f:
            f.write(FREMD)
    os.symlink(ziel, pfad)


ARTEN = [fifo, geraet, verzeichnis, link]


def anlegen(verzeichnis_):
    """A history store of two collections with its backup, as kx7 writes them."""
    pfad = os.path.join(verzeichnis_, STORE)
    v = karteikarten.Karteikartenverwaltung.__new__(karteikarten.Karteikartenverwaltung)
    v.get_shelve_main_directory = lambda zusatz: pfad
    v.add_to_shelve(sammlungsname="A", key=(2026, 12, 25, 3), name="reps")
    v.add_to_shelve(sammlungsname="B", key=(2026, 12, 25, 1), name="reps")
    karteikarten.HaendesammlungContainer(None, 0, 3).add_shelve_file(pfad, copy=True).close()
    return pfad


def dateien_draussen(draussen):
    return dict((n, open(os.path.join(draussen, n), "rb").read()) for n in os.listdir(draussen))


class OddFiles(unittest.TestCase):

    def setUp(self):
        self.basis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.basis, True)

    def fall(self, name, art):
        """Runs the readers and a booking on a store with `art` at `name`; returns their results."""
        fall_verzeichnis = tempfile.mkdtemp(dir=self.basis)
        settings, draussen = os.path.join(fall_verzeichnis, "settings"), os.path.join(fall_verzeichnis, "draussen")
        os.mkdir(settings)
        os.mkdir(draussen)
        pfad = anlegen(settings)
        ziel = os.path.join(settings, name)
        if os.path.lexists(ziel) and art is not link:
            os.remove(ziel)
        art(ziel, draussen)
        draussen_vorher = dateien_draussen(draussen)
        status, ausgabe, fehler, _ = kx7test.mit_frist(
            [sys.executable, "-c", textwrap.dedent(KIND), pfad], frist=30,
            env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))
        fall = (name, art.__name__)
        self.assertEqual(status, 0, (fall, fehler))
        self.assertNotIn("Traceback", fehler, fall)
        # No link was written through.
        self.assertEqual(dateien_draussen(draussen), draussen_vorher, fall)
        return pfad, json.loads(ausgabe)

    def test_each_odd_file_at_each_name(self):
        for name in NAMEN:
            for art in ARTEN:
                fall = (name, art.__name__)
                pfad, ergebnis = self.fall(name, art)
                vorher, nachher = ergebnis["vorher"], ergebnis["nachher"]
                self.assertIn(vorher, (VOLL, LEER), (fall, ergebnis))
                if vorher == LEER:
                    # Not usable and not repairable: said, and the store stays as it is.
                    self.assertTrue(ergebnis["meldungen"], fall)
                    self.assertEqual(nachher, LEER, fall)
                    continue
                # The booking reached the store, which Python's shelve reads whole.
                self.assertEqual(nachher["A"], {"reps": [["2026-12-25", 3], ["2026-12-26", 4]]}, fall)
                self.assertEqual(nachher["keys"], ["A", "B"], fall)
                inhalt = kx7test.shelve_inhalt(pfad)
                self.assertEqual(inhalt["A"]["reps"][-1], ("2026-12-26", 4), fall)
                for endung in (".dat", ".dir"):
                    if name == STORE + endung and art is not verzeichnis:
                        # What stood at the store's own files is replaced by a file of its own.
                        self.assertTrue(stat.S_ISREG(os.lstat(pfad + endung).st_mode), fall)

    def test_what_must_read_whole_where_nothing_is_in_the_way(self):
        """An odd file at a name no store file needs leaves the store whole and usable."""
        nebensaechlich = [STORE + e for e in (".bak", ".dir.neu", ".bak.neu", ".dat.kopie", ".unvollstaendig")]
        for name in nebensaechlich:
            for art in ARTEN:
                _, ergebnis = self.fall(name, art)
                self.assertEqual(ergebnis["vorher"], VOLL, (name, art.__name__))
                self.assertEqual(ergebnis["meldungen"], [], (name, art.__name__))


class StrayMarks(unittest.TestCase):
    """x.unvollstaendig is acted on only when it names temporaries that are there and whole."""

    def setUp(self):
        self.verzeichnis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.verzeichnis, True)
        self.pfad = anlegen(self.verzeichnis)
        self.warnungen = kx7test.Warnungen()
        logging.getLogger().addHandler(self.warnungen)
        self.addCleanup(logging.getLogger().removeHandler, self.warnungen)

    def lesen(self):
        s = karteikarten.HaendesammlungContainer(None, 0, 3).add_shelve_file(self.pfad)
        try:
            return dict((k, s[k]) for k in s.keys())
        finally:
            if hasattr(s, "close"):
                s.close()

    def marke(self, text):
        with open(self.pfad + ".unvollstaendig", "w") as f:
            f.write(text)

    def test_marks_that_name_nothing_whole_are_ignored_and_removed(self):
        erwartet = kx7test.shelve_inhalt(self.pfad)
        halb = self.pfad + ".dat.4711.kopie"
        faelle = [
            ("weg .dat\nweg .dir\n", None),                       # a mark of an older form
            ("kx7-umbenennen 1\nweg .dat\nweg .dir\n", None),      # cut off before its end
            ("kx7-umbenennen 1\nneu .dat %s 9 0\nweg .bak\nende\n" % os.path.basename(halb), "halb"),
            ("kx7-umbenennen 1\nneu .dat %s 4 0\nende\n" % os.path.basename(halb), None),   # not there
            ("kx7-umbenennen 1\nneu .dat ../anderswo.4711.kopie 4 0\nende\n", None),
            ("\x00" * 100, None),
        ]
        for text, temporaer in faelle:
            self.marke(text)
            if temporaer:
                with open(halb, "w") as f:
                    f.write(temporaer)
            self.assertEqual(self.lesen(), erwartet, repr(text))
            self.assertEqual(kx7test.shelve_inhalt(self.pfad), erwartet, repr(text))
            self.assertFalse([n for n in os.listdir(self.verzeichnis)
                              if n.endswith((".unvollstaendig", ".kopie"))], repr(text))

    def test_a_whole_mark_finishes_its_rewrite(self):
        """What a rewrite cut off after its mark leaves is finished by the next open."""
        neu = os.path.join(self.verzeichnis, "neu")
        s = shelve.open(neu)
        s["A"] = {"reps": [("2026-12-25", 9)]}
        s.close()
        eintraege = []
        for endung in (".dat", ".dir"):
            inhalt = open(neu + endung, "rb").read()
            h = 14695981039346656037
            for c in inhalt:
                h = ((h ^ ord(c)) * 1099511628211) & 0xffffffffffffffff
            name = STORE + endung + ".4711.kopie"
            shutil.copyfile(neu + endung, os.path.join(self.verzeichnis, name))
            eintraege.append("neu %s %s %d %x\n" % (endung, name, len(inhalt), h))
        self.marke("kx7-umbenennen 1\n" + "".join(eintraege) + "weg .bak\nende\n")
        # The rewrite's A, and B back from the backup, which the rewrite lacked.
        self.assertEqual(self.lesen(), {"A": {"reps": [("2026-12-25", 9)]}, "B": {"reps": [("2026-12-25", 1)]}})
        self.assertFalse(os.path.exists(self.pfad + ".bak"))
        self.assertFalse([n for n in os.listdir(self.verzeichnis) if n.endswith((".unvollstaendig", ".kopie"))])


class LostIndexLine(unittest.TestCase):
    """A key that x.dir lost is taken from x.bak where x.bak names a newer
    value than the backup, and x.bak's keys are not lost to the repair."""

    def test_each_lost_key_comes_from_the_newest_source(self):
        verzeichnis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, verzeichnis, True)
        pfad = os.path.join(verzeichnis, STORE)
        s = shelve.open(pfad)
        s["S0"] = [0]
        s["S1"] = [1]
        s.close()
        karteikarten.HaendesammlungContainer(None, 0, 3).add_shelve_file(pfad, copy=True).close()
        # dumbdbm's own writes after the backup: S0 newer, five keys only the store has.
        s = shelve.open(pfad)
        s["S0"] = [0, 2, 4]
        for i in range(5):
            s["neu%d" % i] = i
        s.close()
        s = shelve.open(pfad)           # a write that renames x.dir to x.bak and writes x.dir anew
        s["S1"] = [1, 3]
        s.close()
        # The new index lost its lines of S0 and of the five new keys.
        with open(pfad + ".dir") as f:
            zeilen = [z for z in f if z.startswith("'S1'")]
        with open(pfad + ".dir", "w") as f:
            f.writelines(zeilen)
        s = karteikarten.HaendesammlungContainer(None, 0, 3).add_shelve_file(pfad)
        inhalt = dict((k, s[k]) for k in s.keys())
        s.close()
        erwartet = dict([("S0", [0, 2, 4]), ("S1", [1, 3])] + [("neu%d" % i, i) for i in range(5)])
        self.assertEqual(inhalt, erwartet)
        self.assertEqual(kx7test.shelve_inhalt(pfad), erwartet)


if __name__ == "__main__":
    unittest.main()
