# -*- coding: utf-8 -*-
"""Shelve stores with a backup copy, on this Python's dumbdbm files
(one store "x" is x.dat, x.dir and x.bak; its backup is "xold")."""
import os
import shelve
import shutil
import tempfile
import unittest

import kx7test

import getcwd
from kx7 import karteikarten


def schreibe_store(pfad, daten):
    s = shelve.open(pfad)
    s.update(daten)
    s.close()


def index_zerstoeren(pfad):
    """The index overwritten and dumbdbm's previous index gone: nothing says
    where the values lie."""
    with open(pfad + ".dir", "w") as f:
        f.write("kein Index\n")
    if os.path.exists(pfad + ".bak"):
        os.remove(pfad + ".bak")


def lies_store(pfad):
    s = shelve.open(pfad)
    try:
        return dict(s)
    finally:
        s.close()


class Shelves(unittest.TestCase):

    def setUp(self):
        self.verzeichnis = tempfile.mkdtemp()
        self.pfad = os.path.join(self.verzeichnis, "sammlung.dat")
        self.kopie = self.pfad + "old"
        self.c = karteikarten.HaendesammlungContainer(None, 0, 3)
        self.offen = []

    def tearDown(self):
        for s in self.offen:
            if hasattr(s, "close"):
                s.close()
        shutil.rmtree(self.verzeichnis)

    def oeffne(self, **kw):
        s = self.c.add_shelve_file(self.pfad, **kw)
        self.offen.append(s)
        return s

    def kopie_entfernen(self):
        for name in os.listdir(self.verzeichnis):
            if "old" in name:
                os.remove(os.path.join(self.verzeichnis, name))

    def alles_entfernen(self):
        for name in os.listdir(self.verzeichnis):
            os.remove(os.path.join(self.verzeichnis, name))

    def dateien(self):
        """Every file of the directory with its content."""
        return kx7test.dateiinhalte(self.verzeichnis)

    def test_copy_true_makes_a_backup_with_the_same_keys(self):
        for copy in [True, 1]:
            schreibe_store(self.pfad, {"Kurs": {"heute_falsch": {"2026-12-26": ["Kurs-3"]}}, "x": 1})
            s = self.oeffne(copy=copy)
            self.assertEqual(sorted(s.keys()), ["Kurs", "x"])
            self.assertEqual(lies_store(self.kopie),
                             {"Kurs": {"heute_falsch": {"2026-12-26": ["Kurs-3"]}}, "x": 1})
            s.close()
            self.kopie_entfernen()

    def test_no_backup_unless_copy_equals_true(self):
        schreibe_store(self.pfad, {"x": 1})
        for copy in [False, "ja", 2, None]:
            s = self.oeffne(copy=copy)
            self.assertEqual(dict(s), {"x": 1})
            s.close()
        self.assertFalse([n for n in os.listdir(self.verzeichnis) if "old" in n])

    def test_first_use_creates_the_store_but_no_empty_backup(self):
        s = self.oeffne(copy=True, writeback=True)
        self.assertIsInstance(s, shelve.Shelf)
        self.assertTrue(s.writeback)
        self.assertEqual(len(s), 0)
        s["neu"] = [1]
        s.close()
        self.assertEqual(lies_store(self.pfad), {"neu": [1]})
        self.assertFalse([n for n in os.listdir(self.verzeichnis) if "old" in n])

    def test_damaged_store_is_restored_from_a_good_backup(self):
        schreibe_store(self.kopie, {"x": 1, "y": [2]})
        schreibe_store(self.pfad, {"alt": 0})
        index_zerstoeren(self.pfad)
        s = self.oeffne()          # copy False: the restore happens all the same
        self.assertEqual(dict(s), {"x": 1, "y": [2]})
        s.close()
        self.assertEqual(lies_store(self.pfad), {"x": 1, "y": [2]})
        self.assertEqual(lies_store(self.kopie), {"x": 1, "y": [2]})
        self.assertFalse([n for n in os.listdir(self.verzeichnis) if n.endswith(".kopie")])

    def test_damaged_store_without_usable_backup_is_left_alone(self):
        schreibe_store(self.pfad, {"alt": 0})
        index_zerstoeren(self.pfad)
        # No backup at all, a backup whose index is damaged, an empty backup.
        def kaputte_kopie():
            schreibe_store(self.kopie, {"x": 1})
            with open(self.kopie + ".dir", "w") as f:
                f.write("auch kaputt\n")

        def leere_kopie():
            schreibe_store(self.kopie, {})

        for kopie_anlegen in [lambda: None, kaputte_kopie, leere_kopie]:
            self.kopie_entfernen()
            kopie_anlegen()
            vorher = self.dateien()
            s = self.oeffne(copy=True)
            self.assertEqual(type(s), dict)
            self.assertEqual(s, {})
            self.assertEqual(self.dateien(), vorher)

    def test_store_that_opens_empty_does_not_overwrite_a_good_backup(self):
        schreibe_store(self.pfad, {"x": 1})
        self.oeffne(copy=True).close()
        gute_kopie = dict((n, i) for n, i in self.dateien().items() if "old" in n)
        os.remove(self.pfad + ".dir")          # the index is lost, the data is not
        s = self.oeffne(copy=True)
        self.assertEqual(dict(s), {"x": 1})    # restored from the backup
        s.close()
        self.assertEqual(dict((n, i) for n, i in self.dateien().items() if "old" in n), gute_kopie)

    def test_damaged_stores_never_replace_good_data(self):
        """Each damage of the store or of its backup, on real dumbdbm files."""
        gut, alt = {"Kurs": {"heute_falsch": {"2026-12-26": ["Kurs-3"]}}, "x": "y" * 600}, {"alt": 1}

        def beschaedigen(pfad, endung, wie):
            datei = pfad + endung
            if wie == "fehlt":
                os.remove(datei)
                return
            with open(datei, "rb") as f:
                inhalt = f.read()
            with open(datei, "wb") as f:
                f.write({"leer": "", "gekuerzt": inhalt[:len(inhalt) // 2],
                         "ueberschrieben": "\x00kaputt" * (len(inhalt) // 7 + 1),
                         "unlesbar": "\xff\xfe kein Index\n"}[wie])

        # (file, damage) of the store, with a good backup: the backup gives back
        # every key, the store's entries that still read stay (a lost index is
        # taken from dumbdbm's previous one), and nothing else comes in.
        neu = {"neu": "z" * 700, "n": 2}
        for endung, wie in [(".dat", "fehlt"), (".dat", "leer"), (".dat", "gekuerzt"),
                            (".dat", "ueberschrieben"), (".dir", "fehlt"), (".dir", "leer"),
                            (".dir", "unlesbar")]:
            fall = (endung, wie)
            self.alles_entfernen()
            schreibe_store(self.pfad, neu)
            schreibe_store(self.kopie, gut)
            beschaedigen(self.pfad, endung, wie)
            s = self.oeffne(copy=True)
            inhalt = dict(s)
            if endung == ".dir":
                self.assertEqual(inhalt, dict(gut, **neu), fall)
            for key, wert in inhalt.items():
                self.assertEqual(wert, neu.get(key, gut.get(key)), fall)
            self.assertTrue(set(gut) <= set(inhalt), fall)
            s["danach"] = 1                     # written into the restored store itself
            s.close()
            self.assertEqual(lies_store(self.pfad), dict(inhalt, danach=1), fall)
            self.assertEqual(lies_store(self.kopie), inhalt, fall)

        # Both indexes of the store broken and the backup's values damaged: nothing is copied.
        for wie in ["gekuerzt", "ueberschrieben"]:
            self.alles_entfernen()
            schreibe_store(self.pfad, alt)
            schreibe_store(self.kopie, gut)
            index_zerstoeren(self.pfad)
            beschaedigen(self.kopie, ".dat", wie)
            vorher = self.dateien()
            self.assertEqual(self.oeffne(copy=True), {})
            self.assertEqual(self.dateien(), vorher, wie)

    def test_interrupts_pass_and_change_nothing(self):
        schreibe_store(self.pfad, {"neu": 1})
        schreibe_store(self.kopie, {"neu": 0})
        vorher = self.dateien()
        original = karteikarten.shelve
        for fehler in [KeyboardInterrupt, SystemExit]:
            class Unterbrochen(object):
                def open(self, *args, **kw):
                    raise fehler()
            karteikarten.shelve = Unterbrochen()
            try:
                with self.assertRaises(fehler):
                    self.c.add_shelve_file(self.pfad, copy=True)
            finally:
                karteikarten.shelve = original
            self.assertEqual(self.dateien(), vorher)

    def test_a_refresh_cut_off_before_its_mark_leaves_the_old_backup(self):
        schreibe_store(self.pfad, {"x": 2})
        schreibe_store(self.kopie, {"x": 1})
        for endung, inhalt in ((".dat.kopie", "halb"), (".dir.kopie", "'x', (0, 9")):
            with open(self.kopie + endung, "w") as f:
                f.write(inhalt)
        self.oeffne().close()
        self.assertFalse([n for n in os.listdir(self.verzeichnis) if n.endswith(".kopie")])
        self.assertEqual(lies_store(self.kopie), {"x": 1})

    def test_a_stray_mark_beside_a_torn_temporary_is_ignored_and_removed(self):
        schreibe_store(self.kopie, {"alt": 1})
        with open(self.kopie + ".unvollstaendig", "w"):
            pass                                # a mark that names no whole temporary
        with open(self.kopie + ".dir.kopie", "w") as f:
            f.write("halb")
        schreibe_store(self.pfad, {"neu": 1})
        index_zerstoeren(self.pfad)
        # The backup stays whole and repairs the store.
        self.assertEqual(self.oeffne(copy=True), {"alt": 1})
        self.assertFalse([n for n in os.listdir(self.verzeichnis) if n.endswith((".kopie", ".unvollstaendig"))])
        # A store that lacks the backup's key takes it back, and the whole
        # store then refreshes the backup.
        schreibe_store(self.pfad + "2", {"neu": 1})
        for endung in (".dat", ".dir", ".bak"):
            if os.path.exists(self.pfad + "2" + endung):
                shutil.copyfile(self.pfad + "2" + endung, self.pfad + endung)
        self.oeffne(copy=True).close()
        self.assertEqual(lies_store(self.kopie), {"alt": 1, "neu": 1})
        self.assertFalse(os.path.exists(self.kopie + ".unvollstaendig"))

    def test_failed_backup_copy_raises_and_keeps_the_old_backup(self):
        schreibe_store(self.pfad, {"x": 1})
        schreibe_store(self.kopie, {"x": 0})
        vorher = self.dateien()
        original = karteikarten.copyfile
        aufrufe = []

        def copyfile(quelle, ziel):
            aufrufe.append(quelle)
            if len(aufrufe) == 2:
                raise IOError(28, "No space left on device")
            original(quelle, ziel)

        karteikarten.copyfile = copyfile
        try:
            with self.assertRaises(IOError):
                self.c.add_shelve_file(filename=self.pfad, copy=True)
        finally:
            karteikarten.copyfile = original
        self.assertEqual(self.dateien(), vorher)
        self.assertEqual(lies_store(self.kopie), {"x": 0})

    def test_filename_that_is_no_text_fails_before_opening(self):
        with self.assertRaises(TypeError):
            self.c.add_shelve_file(None)
        self.assertEqual(os.listdir(self.verzeichnis), [])


class FakeStore(dict):

    def __init__(self, daten, writeback):
        dict.__init__(self, daten)
        self.writeback = writeback
        self.geschlossen = False

    def close(self):
        self.geschlossen = True


class FakeShelve(object):
    """Stands in for the shelve module: a path maps to a store, or to an error."""

    def __init__(self, stores):
        self.stores = stores
        self.geoeffnet = []

    def open(self, pfad, flag="c", writeback=False):
        self.geoeffnet.append(pfad)
        inhalt = self.stores[pfad]
        if isinstance(inhalt, Exception):
            raise inhalt
        s = FakeStore(inhalt, writeback)
        self.offen = s
        return s


def geschlossen(store):
    return store.dict.__class__.__name__ == "_ClosedDict"


class ProtokollShelve(object):
    """The real shelve module, recording every store it opens."""

    def __init__(self):
        self.offen = []

    def open(self, *args, **kw):
        s = shelve.open(*args, **kw)
        self.offen.append(s)
        return s


class StoresAreClosedAndPathsReachTheDisk(unittest.TestCase):
    """The shelve module replaced, to see what is opened and closed."""

    def setUp(self):
        self.verzeichnis = tempfile.mkdtemp()
        self.original = karteikarten.shelve
        self.c = karteikarten.HaendesammlungContainer(None, 0, 3)

    def tearDown(self):
        karteikarten.shelve = self.original
        shutil.rmtree(self.verzeichnis)

    def test_stores_opened_for_checking_are_closed(self):
        pfad = os.path.join(self.verzeichnis, "s.dat")
        schreibe_store(pfad + "old", {"x": 1})
        schreibe_store(pfad, {"y": 1})
        index_zerstoeren(pfad)
        protokoll = karteikarten.shelve = ProtokollShelve()
        s = self.c.add_shelve_file(pfad, writeback=True, copy=True)
        self.assertEqual(dict(s), {"x": 1})
        self.assertTrue(s.writeback)
        # Only the store handed out is open.
        self.assertEqual([o for o in protokoll.offen if not geschlossen(o)], [s])
        s.close()

    def test_backslashes_become_slashes_only_on_the_way_to_the_disk(self):
        os.mkdir(os.path.join(self.verzeichnis, "settings"))
        text = self.verzeichnis + "/settings\\lzv_alle.dat"
        pfad = os.path.join(self.verzeichnis, "settings", "lzv_alle.dat")
        fake = karteikarten.shelve = FakeShelve({pfad: {"x": 1}})
        s = self.c.add_shelve_file(text, copy=True)
        self.assertEqual(fake.geoeffnet, [pfad])
        self.assertEqual(s, {"x": 1})
        self.assertFalse(s.geschlossen)


class SettingsPath(unittest.TestCase):

    def setUp(self):
        self.verzeichnis = tempfile.mkdtemp()
        getcwd.set_app_data_dir(self.verzeichnis)

    def tearDown(self):
        getcwd.reset_app_data_dir()
        shutil.rmtree(self.verzeichnis)

    def test_directory_text_then_settings_backslash_then_name(self):
        basis = getcwd.GetCwd().get_app_data_dir()
        c = karteikarten.HaendesammlungContainer(None, 0, 3)
        self.assertEqual(c.get_shelve_main_directory("lzv_alle.dat"), basis + "settings\\lzv_alle.dat")
        self.assertEqual(c.get_shelve_main_directory(zusatz=""), basis + "settings\\")
        self.assertEqual(c.get_shelve_main_directory(u"x"), basis + u"settings\\x")
        with self.assertRaises(TypeError):
            c.get_shelve_main_directory(None)


if __name__ == "__main__":
    unittest.main()
