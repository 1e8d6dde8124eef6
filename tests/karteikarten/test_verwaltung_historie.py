# -*- coding: utf-8 -*-
"""Karteikartenverwaltung: the history store lzv_alle.dat (its writer, its
readers, the totals and the wrong-answer counts) on real shelve files in a
temporary application-data directory."""
import os
import shelve
import unittest

import kx7test
from test_verwaltung_konfiguration import VerwaltungTestCase


GESTERN, HEUTE = "2026-12-25", "2026-12-26"
ENDUNGEN = (".dat", ".dir", ".bak")


class Benannt(object):
    def __init__(self, name):
        self.name = name


class HistorieTestCase(VerwaltungTestCase):

    def setUp(self):
        super(HistorieTestCase, self).setUp()
        self.v = self.verwaltung()
        self.store = os.path.join(self.app_data, "settings", "lzv_alle.dat")
        self.backup = self.store + "old"

    def anlegen(self, inhalt, pfad=None):
        s = shelve.open(pfad or self.store)
        s.update(inhalt)
        s.close()

    def lesen(self, pfad=None):
        s = shelve.open(pfad or self.store, "r")
        try:
            return dict(s)
        finally:
            s.close()

    def beschaedigen(self):
        """The index and dumbdbm's previous index overwritten."""
        for endung in (".dir", ".bak"):
            with open(self.store + endung, "w") as f:
                f.write("kein Index\n")

    def dateien(self, pfad):
        inhalt = {}
        for endung in ENDUNGEN:
            if os.path.exists(pfad + endung):
                with open(pfad + endung, "rb") as f:
                    inhalt[endung] = f.read()
        return inhalt

    def buchen(self, tag, wert, name, sammlung="X"):
        jahr, monat, tag_ = [int(t) for t in tag.split("-")]
        self.v.add_to_shelve(sammlungsname=sammlung, key=(jahr, monat, tag_, wert), name=name)


class Writer(HistorieTestCase):

    def test_first_booking_creates_the_store_with_one_record(self):
        self.v.add_to_shelve("X", (2021, 9, 22, 1), "reps")
        self.assertEqual(self.lesen(), {"X": {"reps": [("2021-9-22", 1)]}})
        self.assertFalse(os.path.exists(self.backup + ".dat"))

    def test_series_across_days(self):
        faelle = [
            ("counter: the first value, then one more per booking", "reps",
             [("2021-9-22", 1), ("2021-9-22", 2), ("2021-9-23", 1)], [("2021-9-22", 2), ("2021-9-23", 3)]),
            ("every name beginning with reps is a counter", "reps_kk",
             [("2021-9-2", 4), ("2021-10-1", 9)], [("2021-9-2", 4), ("2021-10-1", 5)]),
            ("wrong answers keep the last two entries", "heute_falsch_anzahl",
             [("2021-9-22", 1), ("2021-9-22", 1), ("2021-9-23", 1), ("2021-9-24", 1)],
             [("2021-9-23", 3), ("2021-9-24", 4)]),
            ("learning time recomputed from the day before", "zeitdauer_heute",
             [("2021-9-22", (10, 0, 0, 0)), ("2021-9-22", (25, 5, 0, 0)), ("2021-9-23", (7, 0, 3, 0)),
              ("2021-9-23", [9, 0, 3, 1])],
             [("2021-9-22", 25, 5, 0, 0), ("2021-9-23", 34, 5, 3, 1)]),
        ]
        for sammlung, (text, name, buchungen, erwartet) in enumerate(faelle):
            for tag, wert in buchungen:
                self.buchen(tag, wert, name, sammlung=str(sammlung))
            self.assertEqual(self.lesen()[str(sammlung)], {name: erwartet}, text)

    def test_day_record_keeps_each_value_once(self):
        self.buchen(HEUTE, ["X-5"], "heute_falsch")
        self.buchen(HEUTE, ["X-5"], "heute_falsch")
        self.buchen(HEUTE, ["X-6", "X-5", "X-7"], "heute_falsch")
        self.buchen(HEUTE, [], "wiederholte_karten")
        self.buchen(GESTERN, ["X-1"], "heute_falsch")
        self.assertEqual(self.lesen()["X"], {HEUTE: {"heute_falsch": ["X-5", "X-6", "X-7"], "wiederholte_karten": []},
                                             GESTERN: {"heute_falsch": ["X-1"]}})

    def test_other_collections_and_names_are_kept(self):
        self.anlegen({"A": {"reps": [(GESTERN, 3)], GESTERN: {"heute_falsch": ["A-1"]}}})
        self.buchen(HEUTE, 1, "reps", sammlung="B")
        self.buchen(HEUTE, ["A-2"], "heute_falsch", sammlung="A")
        self.assertEqual(self.lesen(), {"A": {"reps": [(GESTERN, 3)], GESTERN: {"heute_falsch": ["A-1"]},
                                              HEUTE: {"heute_falsch": ["A-2"]}},
                                        "B": {"reps": [(HEUTE, 1)]}})

    def test_unicode_collection_names_are_stored_as_utf8(self):
        self.buchen(HEUTE, 1, "reps", sammlung=u"Überstiche")
        self.assertEqual(self.lesen(), {"\xc3\x9cberstiche": {"reps": [(HEUTE, 1)]}})
        self.assertEqual(self.v.get_data_from_shelve(u"Überstiche"), {"reps": [(HEUTE, 1)]})

    def test_bad_bookings_fail_and_store_nothing(self):
        self.buchen(GESTERN, 1, "reps")
        vorher = self.lesen()
        faelle = [("X", (2021, 9), "reps"), ("X", (2021, 9, 22, (1, 2)), "zeitdauer_heute"),
                  ("X", (2021, 9, 22, 5), "heute_falsch"), (None, (2021, 9, 22, 1), "reps")]
        for sammlung, key, name in faelle:
            with self.assertRaises((TypeError, IndexError, ValueError)):
                self.v.add_to_shelve(sammlung, key, name)
            self.assertEqual(self.lesen(), vorher, (sammlung, key, name))

    def test_the_day_is_read_left_to_right(self):
        class Boom(object):
            def __str__(self):
                raise ValueError("kein Jahr")

        with self.assertRaises(ValueError):
            self.v.add_to_shelve("X", (Boom(), 9), "reps")
        self.assertFalse(os.path.exists(self.store + ".dat"))

    def test_a_damaged_store_is_restored_from_its_backup_and_gets_the_entry(self):
        def index_unlesbar():
            self.beschaedigen()

        def daten_abgeschnitten():
            with open(self.store + ".dat", "r+b") as f:
                f.truncate(10)

        def index_verloren():
            os.remove(self.store + ".dir")
            os.remove(self.store + ".bak")

        for schaden in (index_unlesbar, daten_abgeschnitten, index_verloren):
            for pfad in (self.store, self.backup):
                for endung in ENDUNGEN:
                    if os.path.exists(pfad + endung):
                        os.remove(pfad + endung)
            self.anlegen({"X": {"reps": [(GESTERN, 4)]}, "Y": {"reps": [(GESTERN, 1)] * 30}})
            self.anlegen({"X": {"reps": [(GESTERN, 4)]}, "Y": {"reps": [(GESTERN, 1)] * 30}}, self.backup)
            schaden()
            self.buchen(HEUTE, 1, "reps")
            self.assertEqual(self.lesen()["X"], {"reps": [(GESTERN, 4), (HEUTE, 5)]}, schaden.__name__)
            # The first write of the run refreshed the backup from the repaired store.
            self.assertEqual(self.lesen(self.backup),
                             {"X": {"reps": [(GESTERN, 4)]}, "Y": {"reps": [(GESTERN, 1)] * 30}},
                             schaden.__name__)
            self.assertEqual(self.v.iterate_key_shelve("reps", heute=True), {"anzahl": 1}, schaden.__name__)

    def test_with_no_usable_backup_nothing_is_touched_and_a_warning_is_logged(self):
        def index_unlesbar():
            self.beschaedigen()

        def eintrag_abgeschnitten():
            with open(self.store + ".dat", "r+b") as f:
                f.truncate(40)

        for schaden in (index_unlesbar, eintrag_abgeschnitten):
            self.anlegen({"X": {"reps": [(GESTERN, 4)] * 50}})
            schaden()
            vorher = self.dateien(self.store)
            with kx7test.warnungen_gefangen() as fang:
                self.buchen(HEUTE, 1, "reps")
            self.assertEqual(self.dateien(self.store), vorher, schaden.__name__)
            self.assertEqual(self.dateien(self.backup), {}, schaden.__name__)
            self.assertEqual(len(fang.meldungen), 1, schaden.__name__)
            self.assertIn("lzv_alle.dat", fang.meldungen[0])
            for endung in ENDUNGEN:
                if os.path.exists(self.store + endung):
                    os.remove(self.store + endung)


    def test_records_of_another_shape_fail_with_pythons_error_and_stay(self):
        for satz, fehler in ((["keine", "Liste"], TypeError), ({"reps": "kein Verlauf"}, IndexError),
                             ({"reps": [(GESTERN, "vier")]}, TypeError)):
            self.anlegen({"X": satz})
            with kx7test.warnungen_gefangen() as fang:
                self.assertRaises(fehler, self.buchen, HEUTE, 1, "reps")
            self.assertEqual(self.lesen()["X"], satz)
            self.assertEqual(fang.meldungen, [], satz)


class Readers(HistorieTestCase):

    def test_no_store_yet_gives_the_empty_answers_and_no_backup(self):
        self.assertIsNone(self.v.get_data_from_shelve("X"))
        self.assertEqual(self.v.get_liste_alle_from_alte_daten(), [])
        self.assertEqual(self.v.anzahl_lerntage_gesamt(), 0)
        self.assertIsNone(self.v.get_value_from_shelve_heute("X"))
        self.assertIsNone(self.v.erstelle_cashing("X", {}))
        self.assertEqual(self.v.get_anzahl_falsch(), (0, 0))
        self.assertEqual(self.v.gesamte_zeitdauer_heute(), 0.0)
        self.assertTrue(os.path.exists(self.store + ".dat"))
        self.assertFalse(os.path.exists(self.backup + ".dat"))

    def test_records_names_and_learning_days(self):
        self.anlegen({
            "A": {"reps": [(GESTERN, 3), (HEUTE, 5)], "zeitdauer_heute": [("2026-12-1", 1, 0, 0, 0)]},
            "B": {"reps": [(HEUTE, 2)]},
            "A_vergessen": {"reps": [("2026-12-20", 1)]},
            "C_vergessen_alt": {},
        })
        self.assertEqual(sorted(self.v.get_liste_alle_from_alte_daten()), ["A", "B", "C_vergessen_alt"])
        self.assertEqual(self.v.anzahl_lerntage_gesamt(), 3)
        satz = self.v.get_data_from_shelve(key="A")
        satz["reps"].append((HEUTE, 99))
        self.assertEqual(self.lesen()["A"]["reps"], [(GESTERN, 3), (HEUTE, 5)])
        self.assertIsNone(self.v.get_data_from_shelve("D"))

    def test_readers_answer_from_the_backup_of_a_damaged_store(self):
        self.anlegen({"A": {"reps": [(HEUTE, 2)]}}, self.backup)
        self.anlegen({"A": {"reps": [(HEUTE, 7)]}})
        self.beschaedigen()
        self.assertEqual(self.v.get_data_from_shelve("A"), {"reps": [(HEUTE, 2)]})
        self.assertEqual(self.lesen(), {"A": {"reps": [(HEUTE, 2)]}})

    def test_readers_take_a_record_that_does_not_read_from_the_backup(self):
        alt = {"reps": [(GESTERN, 1), (HEUTE, 2)], "heute_falsch_anzahl": [(HEUTE, 1)]}
        self.anlegen({"A": alt, "B": {"reps": [(GESTERN, 4)]}}, self.backup)
        self.anlegen({"A": {"reps": [(GESTERN, 1), (HEUTE, 7)], "heute_falsch_anzahl": [(HEUTE, 3)]},
                      "B": {"reps": [(GESTERN, 4)]}})
        with open(self.store + ".dir") as f:
            pos, siz = [int(z) for z in [z for z in f if z.startswith("'A'")][0].split("(")[1].strip(")\n").split(",")]
        with open(self.store + ".dat", "r+b") as f:      # A's value torn in place by another writer
            f.seek(pos + siz // 2)
            f.write("\x00" * (siz - siz // 2))
        self.assertEqual(self.v.get_data_from_shelve("A"), alt)
        self.assertEqual(self.v.anzahl_lerntage_gesamt(), 2)
        self.assertEqual(self.v.iterate_key_shelve("reps"), {"anzahl": 6})
        self.assertEqual(self.v.get_anzahl_falsch()[0], 1)
        # Without a backup the record's error reaches the caller, as shelve's does.
        for endung in ENDUNGEN:
            if os.path.exists(self.backup + endung):
                os.remove(self.backup + endung)
        with self.assertRaises(Exception):
            self.v.get_data_from_shelve("A")
        self.assertEqual(self.v.iterate_key_shelve("reps"), {"anzahl": 4})

    def test_nothing_usable_gives_the_empty_answers(self):
        self.anlegen({"A": {"reps": [(HEUTE, 2)]}})
        self.beschaedigen()
        vorher = self.dateien(self.store)
        self.assertIsNone(self.v.get_data_from_shelve("A"))
        self.assertEqual(self.v.get_liste_alle_from_alte_daten(), [])
        self.assertEqual(self.v.anzahl_lerntage_gesamt(), 0)
        self.assertEqual(self.v.iterate_key_shelve("zeitdauer_heute"),
                         {"anzahl": 0, "kk": 0, "reizung": 0, "alleinspiel": 0, "gegenspiel": 0})
        with self.assertRaises(IOError):
            self.v.get_anzahl_falsch()
        self.assertEqual(self.dateien(self.store), vorher)

    def test_path_and_open_with_backup_copy(self):
        basis = self.app_data + "/"
        self.assertEqual(self.v.get_shelve_main_directory(zusatz="lzv_alle.dat"), basis + "settings\\lzv_alle.dat")
        self.anlegen({"A": {}})
        pfad = self.v.get_shelve_main_directory("lzv_alle.dat")
        self.v.add_shelve_file(pfad).close()
        self.assertFalse(os.path.exists(self.backup + ".dat"))
        self.v.add_shelve_file(filename=pfad, copy=True).close()
        self.assertEqual(self.dateien(self.backup), self.dateien(self.store))


class Totals(HistorieTestCase):

    def setUp(self):
        super(Totals, self).setUp()
        self.anlegen({
            "A": {"reps": [(GESTERN, 10), (HEUTE, 14)], "reps_kk": [(GESTERN, 6)],
                  "zeitdauer_heute": [(GESTERN, 100, 50, 0, 0), (HEUTE, 160, 80, 10, 0)],
                  "heute_falsch_anzahl": [(GESTERN, 2), (HEUTE, 4)],
                  GESTERN: {"heute_falsch": ["x", "y", "x"]}, HEUTE: {"heute_falsch": ["x"]}},
            "B": {"reps": [(HEUTE, 3)], "heute_falsch_anzahl": [(HEUTE, 1)],
                  "zeitdauer_heute": [(HEUTE, 20, 0, 0, 0)], GESTERN: {"heute_falsch": ["z"]}},
            "A_vergessen": {"reps": [(GESTERN, 5)], "heute_falsch_anzahl": [(GESTERN, 5)], "zeitdauer_heute": []},
        })

    def registrieren(self, *namen):
        self.v.hc.liste_aller_sammlungen = [Benannt(n) for n in namen]

    def test_totals(self):
        faelle = [
            (("reps",), {}, {"anzahl": 14 + 3 + 5}),
            (("reps",), {"heute": True}, {"anzahl": 4 + 3}),
            (("reps",), {"heute": 1}, {"anzahl": 7}),
            (("reps",), {"heute": None}, {"anzahl": 22}),
            (("reps_kk", True), {}, {"anzahl": 0}),
            (("reps_kk",), {}, {"anzahl": 6}),
            (("zeitdauer_heute",), {"heute": True},
             {"kk": 60 + 20, "reizung": 30, "alleinspiel": 10, "gegenspiel": 0, "anzahl": 120}),
            (("zeitdauer_heute",), {}, {"kk": 180, "reizung": 80, "alleinspiel": 10, "gegenspiel": 0, "anzahl": 270}),
            (("heute_falsch",), {}, {"anzahl": 2 + 1 + 1}),
            (("heute_falsch",), {"heute": True}, {"anzahl": 1}),
        ]
        for args, kw, erwartet in faelle:
            self.assertEqual(self.v.iterate_key_shelve(*args, **kw), erwartet, (args, kw))

    def test_only_the_registered_collections(self):
        self.assertEqual(self.v.iterate_key_shelve("reps", alle=False), {"anzahl": 0})
        self.registrieren("A", "C")
        faelle = [({"alle": False}, 14), ({"alle": 0}, 14), ({"alle": None}, 22),
                  ({"alle": False, "heute": True}, 4)]
        for kw, anzahl in faelle:
            self.assertEqual(self.v.iterate_key_shelve("reps", **kw), {"anzahl": anzahl}, kw)
        self.assertEqual(self.v.iterate_key_shelve("zeitdauer_heute", False, False)["kk"], 160)

    def test_learning_minutes_and_wrong_answers(self):
        self.assertAlmostEqual(self.v.gesamte_zeitdauer_heute(heute=True), 2.0)
        self.assertAlmostEqual(self.v.gesamte_zeitdauer_heute(), 4.5)
        self.assertEqual(self.v.get_anzahl_falsch(), (4 + 1 + 5, 2 + 1))

    def test_the_day_changes_at_the_start_hour(self):
        self.uhr_stellen(self.JETZT + 86400)
        self.assertEqual(self.v.iterate_key_shelve("reps", heute=True), {"anzahl": 0})
        self.assertEqual(self.v.get_anzahl_falsch(), (10, 0))

    def test_totals_only_read(self):
        vorher = self.lesen()
        self.v.iterate_key_shelve("reps")
        self.v.get_anzahl_falsch()
        self.assertEqual(self.lesen(), vorher)


if __name__ == "__main__":
    unittest.main()
