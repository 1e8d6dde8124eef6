# -*- coding: utf-8 -*-
"""Damaged dumbdbm stores on real files, each with and without a backup, as
a kill or a crash of another program leaves them: nothing that was readable
is lost, lost keys come back from a whole backup, and what the store holds
afterwards reads with Python's own shelve."""
import json
import logging
import os
import shelve
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

import kx7test
from kx7 import karteikarten

A = {"reps": [("2026-12-25", 3)]}
A_NEU = {"reps": [("2026-12-25", 3), ("2026-12-26", 5)]}
B_ALT = {"reps": [("2026-12-25", 1)]}
B_NEU = {"reps": [("2026-12-25", 1), ("2026-12-26", 2)]}
C = {"text": "c" * 700}
ALT = {"A": A, "B": B_ALT, "C": C}
NEU = {"A": A, "B": B_NEU, "C": C}


lies = kx7test.shelve_inhalt


def index_zeilen(pfad):
    with open(pfad + ".dir") as f:
        return f.read().splitlines(True)


def schreibe(pfad, inhalt):
    with open(pfad, "wb") as f:
        f.write(inhalt)


def lage(pfad, key):
    for zeile in index_zeilen(pfad):
        if zeile.startswith(repr(key)):
            pos, siz = zeile.split("(")[1].rstrip(")\n").split(",")
            return int(pos), int(siz)


# Each damage of the store "p" (dumbdbm's own files after writing ALT and
# then updating B to B_NEU, so p.bak is the index before that update); the
# store's content after the open with a whole backup (ALT) and without one
# (None: the store is left as it is and the open gives {}).
def dir_fehlt(p):
    os.remove(p + ".dir")


def dir_fehlt_ohne_bak(p):
    os.remove(p + ".dir")
    os.remove(p + ".bak")


def dir_leer(p):
    schreibe(p + ".dir", "")


def dir_leer_ohne_bak(p):
    dir_leer(p)
    os.remove(p + ".bak")


def dir_zerrissen(p):
    schreibe(p + ".dir", "".join(index_zeilen(p))[:-6])


def dir_zerrissen_ohne_bak(p):
    dir_zerrissen(p)
    os.remove(p + ".bak")


def zeile_verloren(p):
    for endung in (".dir", ".bak"):
        with open(p + endung) as f:
            zeilen = [z for z in f if not z.startswith("'C'")]
        schreibe(p + endung, "".join(zeilen))


def dat_und_dir_leer(p):
    schreibe(p + ".dat", "")
    schreibe(p + ".dir", "")
    os.remove(p + ".bak")


def nur_leere_dat(p):
    """What a kill leaves while dumbdbm creates a store: x.dat, created when
    the store opens, and no index yet, which it writes when the store closes."""
    schreibe(p + ".dat", "")
    os.remove(p + ".dir")
    os.remove(p + ".bak")


def leere_dat_und_bak(p):
    """A kill while dumbdbm closes an empty store: x.dir renamed to x.bak, no new x.dir."""
    schreibe(p + ".dat", "")
    schreibe(p + ".bak", "")
    os.remove(p + ".dir")


def wert_zerrissen(p):
    pos, siz = lage(p, "B")
    with open(p + ".dat", "r+b") as f:
        f.seek(pos + siz // 2)
        f.write("\x00" * (siz - siz // 2))


def ohne(inhalt, key):
    return dict((k, v) for k, v in inhalt.items() if k != key)


SCHAEDEN = [
    # damage, with a whole backup, without a backup
    (dir_fehlt, NEU, NEU),
    (dir_fehlt_ohne_bak, ALT, None),
    (dir_leer, NEU, NEU),
    (dir_leer_ohne_bak, ALT, None),
    (dir_zerrissen, NEU, NEU),
    (zeile_verloren, NEU, ohne(NEU, "C")),
    (dat_und_dir_leer, ALT, {}),
    (nur_leere_dat, ALT, {}),
    (leere_dat_und_bak, ALT, {}),
    (wert_zerrissen, dict(NEU, B=B_ALT), ohne(NEU, "B")),
]


class DamagedStores(unittest.TestCase):

    def setUp(self):
        self.verzeichnis = tempfile.mkdtemp()
        self.pfad = os.path.join(self.verzeichnis, "Reizung1.shelve")
        self.kopie = self.pfad + "old"
        self.c = karteikarten.HaendesammlungContainer(None, 0, 3)
        self.warnungen = kx7test.Warnungen()
        logging.getLogger().addHandler(self.warnungen)

    def tearDown(self):
        logging.getLogger().removeHandler(self.warnungen)
        shutil.rmtree(self.verzeichnis)

    def anlegen(self, mit_sicherung):
        for name in os.listdir(self.verzeichnis):
            os.remove(os.path.join(self.verzeichnis, name))
        s = shelve.open(self.pfad)
        s.update(ALT)
        s.close()
        if mit_sicherung:
            self.c.add_shelve_file(self.pfad, copy=True).close()
        s = shelve.open(self.pfad)
        s["B"] = B_NEU
        s.close()
        del self.warnungen.meldungen[:]

    def dateien(self):
        return kx7test.dateiinhalte(self.verzeichnis)

    def test_each_damage_with_and_without_backup(self):
        for schaden, mit, ohne_sicherung in SCHAEDEN:
            for mit_sicherung, erwartet in ((True, mit), (False, ohne_sicherung)):
                fall = (schaden.__name__, mit_sicherung)
                self.anlegen(mit_sicherung)
                schaden(self.pfad)
                vorher = self.dateien()
                s = self.c.add_shelve_file(self.pfad, copy=True)
                if erwartet is None:
                    self.assertEqual(type(s), dict, fall)
                    self.assertEqual(s, {}, fall)
                    self.assertEqual(self.dateien(), vorher, fall)
                    self.assertEqual(len(self.warnungen.meldungen), 1, fall)
                    self.assertIn(self.pfad, self.warnungen.meldungen[0], fall)
                    continue
                inhalt = dict((k, s[k]) for k in s.keys() if k in erwartet)
                s.close()
                self.assertEqual(inhalt, erwartet, fall)
                # Python's own shelve reads the store; a torn value that no
                # backup gives back stays as it is, and no backup is made.
                if schaden is wert_zerrissen and not mit_sicherung:
                    roh = shelve.open(self.pfad, flag="r")
                    self.assertEqual(dict((k, roh[k]) for k in erwartet), erwartet, fall)
                    with self.assertRaises(Exception):
                        roh["B"]
                    roh.close()
                    self.assertFalse([n for n in os.listdir(self.verzeichnis) if "old" in n], fall)
                    self.assertEqual(len(self.warnungen.meldungen), 1, fall)
                    self.assertIn(self.pfad, self.warnungen.meldungen[0], fall)
                    continue
                self.assertEqual(lies(self.pfad), erwartet, fall)
                self.assertEqual(self.warnungen.meldungen, [], fall)
                if mit_sicherung or erwartet:
                    # The backup was refreshed from the whole store, or kept.
                    self.assertEqual(lies(self.kopie), erwartet, fall)
                self.assertFalse([n for n in os.listdir(self.verzeichnis)
                                  if n.endswith((".kopie", ".neu", ".unvollstaendig"))], fall)

    def a_neuer_als_die_sicherung(self):
        s = shelve.open(self.pfad)
        s["A"] = A_NEU
        s.close()

    def test_a_torn_index_without_its_predecessor_keeps_its_whole_lines(self):
        """The lines before the tear name the newest values; the backup gives only the key of the torn line."""
        self.anlegen(True)
        self.a_neuer_als_die_sicherung()
        letzter = index_zeilen(self.pfad)[-1].split(",")[0].strip("'")
        dir_zerrissen_ohne_bak(self.pfad)
        self.c.add_shelve_file(self.pfad).close()
        erwartet = dict(NEU, A=A_NEU)
        erwartet[letzter] = ALT[letzter]
        self.assertEqual(lies(self.pfad), erwartet)

    def test_the_writer_takes_a_torn_record_back_from_the_backup(self):
        """Only the torn record comes from the backup; the newer records of the store stay."""
        self.anlegen(True)
        self.a_neuer_als_die_sicherung()
        wert_zerrissen(self.pfad)
        getcwd_pfad = self.pfad
        v = karteikarten.Karteikartenverwaltung.__new__(karteikarten.Karteikartenverwaltung)
        v.get_shelve_main_directory = lambda zusatz: getcwd_pfad
        v.add_to_shelve(sammlungsname="B", key=(2026, 12, 26, 1), name="reps")
        v.add_to_shelve(sammlungsname="A", key=(2026, 12, 26, 1), name="reps")
        self.assertEqual(lies(self.pfad), {"A": {"reps": [("2026-12-25", 3), ("2026-12-26", 6)]},
                                           "B": {"reps": [("2026-12-25", 1), ("2026-12-26", 2)]}, "C": C})
        self.assertEqual(self.warnungen.meldungen, [])


    def test_the_writer_books_into_a_store_that_is_only_an_empty_data_file(self):
        for schaden in (nur_leere_dat, leere_dat_und_bak):
            self.anlegen(False)
            schaden(self.pfad)
            pfad = self.pfad
            v = karteikarten.Karteikartenverwaltung.__new__(karteikarten.Karteikartenverwaltung)
            v.get_shelve_main_directory = lambda zusatz: pfad
            v.add_to_shelve(sammlungsname="A", key=(2026, 12, 26, 4), name="reps")
            v.add_to_shelve(sammlungsname="A", key=(2026, 12, 26, 4), name="reps")
            self.assertEqual(lies(self.pfad), {"A": {"reps": [("2026-12-26", 5)]}}, schaden.__name__)
            self.assertEqual(self.warnungen.meldungen, [], schaden.__name__)


# Reads and a write on the stores of a read-only file system; run as root of a
# user and mount namespace of its own, where `nur_lesen` is `quelle` mounted read-only.
AUF_NUR_LESBAREM = r"""
import json, os, subprocess, sys
quelle, nur_lesen = sys.argv[1], sys.argv[2]
if (subprocess.call(["mount", "--bind", quelle, nur_lesen]) or
        subprocess.call(["mount", "-o", "remount,bind,ro", nur_lesen])):
    sys.exit(77)
import logging
from kx7 import karteikarten
meldungen = []
class Sammler(logging.Handler):
    def emit(self, satz):
        meldungen.append(satz.getMessage())
logging.getLogger().addHandler(Sammler())
ergebnis = {}
c = karteikarten.HaendesammlungContainer(None, 0, 3)
s = c.add_shelve_file(os.path.join(nur_lesen, "Reizung1.shelve"))
ergebnis["sammlung"] = dict((k, s[k]) for k in s.keys())
s.close()
v = karteikarten.Karteikartenverwaltung.__new__(karteikarten.Karteikartenverwaltung)
v.get_shelve_main_directory = lambda zusatz: os.path.join(nur_lesen, zusatz)
ergebnis["verlauf"] = v.get_data_from_shelve("A")
try:
    v.add_to_shelve(sammlungsname="A", key=(2026, 12, 26, 1), name="reps")
    ergebnis["schreiben"] = "kein Fehler"
except IOError as fehler:
    ergebnis["schreiben"] = str(fehler)
ergebnis["meldungen"] = [m.decode("utf-8") for m in meldungen]
print json.dumps(ergebnis)
"""


class ReadOnlyDirectory(unittest.TestCase):

    def test_whole_stores_read_and_a_write_is_a_warning_that_changes_nothing(self):
        basis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, basis, True)
        quelle, nur_lesen = os.path.join(basis, "quelle"), os.path.join(basis, "nur_lesen")
        os.mkdir(quelle)
        os.mkdir(nur_lesen)
        s = shelve.open(os.path.join(quelle, "Reizung1.shelve"))
        s["Reizung1"] = C
        s.close()
        v = karteikarten.Karteikartenverwaltung.__new__(karteikarten.Karteikartenverwaltung)
        v.get_shelve_main_directory = lambda zusatz: os.path.join(quelle, zusatz)
        v.add_to_shelve(sammlungsname="A", key=(2026, 12, 26, 3), name="reps")
        v.add_to_shelve(sammlungsname="A", key=(2026, 12, 26, 3), name="reps")   # with its backup
        vorher = kx7test.dateiinhalte(quelle)
        try:
            kind = subprocess.Popen(["unshare", "-rm", sys.executable, "-c", textwrap.dedent(AUF_NUR_LESBAREM),
                                     quelle, nur_lesen], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))
        except OSError:
            self.skipTest("unshare fehlt")
        ausgabe, fehler = kind.communicate()
        if kind.returncode == 77 or fehler.startswith("unshare:"):
            self.skipTest("kein eigener Mount-Namensraum: " + fehler.strip())
        self.assertEqual(kind.returncode, 0, fehler)
        ergebnis = json.loads(ausgabe)
        self.assertEqual(ergebnis["sammlung"], {"Reizung1": C})
        self.assertEqual(ergebnis["verlauf"], {"reps": [["2026-12-26", 4]]})
        # The answer goes on; one warning names the store; nothing changed.
        self.assertEqual(ergebnis["schreiben"], "kein Fehler")
        self.assertEqual(len(ergebnis["meldungen"]), 1, ergebnis["meldungen"])
        self.assertIn(os.path.join(nur_lesen, "lzv_alle.dat"), ergebnis["meldungen"][0])
        self.assertIn(u"schreibgesch\xfctzt", ergebnis["meldungen"][0])
        self.assertEqual(kx7test.dateiinhalte(quelle), vorher)


class WrittenFilesReadWithPythonsShelve(unittest.TestCase):

    def test_keys_of_every_kind_of_character_and_a_long_history(self):
        verzeichnis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, verzeichnis)
        pfad = os.path.join(verzeichnis, "lzv_alle.dat")
        v = karteikarten.Karteikartenverwaltung.__new__(karteikarten.Karteikartenverwaltung)
        v.get_shelve_main_directory = lambda zusatz: pfad
        namen = [u"\xdcberstiche", "it's", 'sagt "ja"', "beides ' \"", "back\\slash", "tab\tzeile\nende",
                 "".join(chr(i) for i in range(1, 256) if chr(i) not in "\n"), "x" * 300]
        for runde in range(40):
            for name in namen:
                v.add_to_shelve(sammlungsname=name, key=(2026, 12, 26, [runde]), name="gesehen")
        erwartet = dict(((n.encode("utf-8") if isinstance(n, unicode) else n),
                         {"2026-12-26": {"gesehen": range(40)}}) for n in namen)
        inhalt = lies(pfad)
        for satz in inhalt.values():
            satz["2026-12-26"]["gesehen"].sort()
        self.assertEqual(inhalt, erwartet)
        # An index that Python's dumbdbm wrote reads back here too.
        s = shelve.open(pfad)
        for key in s.keys():
            s[key] = {"2026-12-26": {"gesehen": [-1]}}
        s.close()
        for name in namen:
            v.add_to_shelve(sammlungsname=name, key=(2026, 12, 26, [-2]), name="gesehen")
        for satz in lies(pfad).values():
            self.assertEqual(sorted(satz["2026-12-26"]["gesehen"]), [-2, -1])


if __name__ == "__main__":
    unittest.main()
