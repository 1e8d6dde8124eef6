# -*- coding: utf-8 -*-
import datetime
import os
import pickle
import unittest

from hilfen import AppDataTestCase

import getcwd
from common_functions import Common_functions
from haendesammlung import Haendesammlung
from pickle_dump import PickleDump


def sammlung():
    karten = {
        "Kurs-1": {"due": 1798254000.0, "reps": 2, "faellig_erstes_mal": datetime.datetime(2026, 12, 25, 9, 5),
                   "last_interval_no_lapse": [1, 4], "fudge": 3},
        "Kurs-2": {"due": None, "reps": 0, "fudge": 1},
        # an entry "metadata" among the cards is no card
        "metadata": {"heute_falsch": {}},
    }
    metadata = {"heute_falsch": {"2026-12-26": ["Kurs-1"]}, "anzahl_neue_karten_in_sammlung_vorhanden": 2}
    return Haendesammlung(name="Kurs", karten=karten, metadata=metadata)


class EinstellungenTest(AppDataTestCase):

    def test_nothing_stored_then_round_trip(self):
        pd = PickleDump()
        self.assertIsNone(pd.get_lzv_settings())
        pd.save_default_values({})
        self.assertEqual(pd.get_lzv_settings(), {})     # an empty dict counts as stored
        tag = Common_functions().get_datum_string_startzeit(startzeit=3)
        werte = {"NEW_STEPS": [1, 10], "startzeit_tag": 3, "neue_karten_nur_heute": {tag: 12}}
        pd.save_default_values(dictionary=werte)
        geladen = PickleDump().get_lzv_settings()
        self.assertEqual(geladen, werte)
        # the day text went in as a plain text, so the data-only reader accepts it
        self.assertIs(type(geladen["neue_karten_nur_heute"].keys()[0]), str)
        self.assertEqual(self.settings_dateien(), ["lzv_settings.eps"])

    def test_settings_must_be_a_dict(self):
        with self.assertRaises(TypeError):
            PickleDump().save_default_values([("NEW_STEPS", [1])])

    def test_directory_is_resolved_at_each_call(self):
        pd = PickleDump()
        anderes = os.path.join(self.verzeichnis, "anderes")
        getcwd.set_app_data_dir(anderes)
        pd.save_default_values({"a": 1})
        self.assertTrue(os.path.isfile(os.path.join(anderes, "settings", "lzv_settings.eps")))


class SammlungSpeichernTest(AppDataTestCase):

    def test_nothing_stored(self):
        self.assertEqual(PickleDump().get_haendesammlung(name="Kurs"), (None, False))

    def test_older_forms_answer_a_plain_dict_or_a_false_flag(self):
        pd = PickleDump()
        karten = {"Kurs-1": {"reps": 2, "due": 5.0}, "metadata": {"heute_falsch": {"2026-12-26": ["Kurs-1"]}}}
        pd.save_kartendict("Kurs", karten)
        self.assertEqual(pd.get_haendesammlung(name="Kurs"), (karten, True))
        self.assertEqual(pd.lade_haendesammlung_daten("Kurs"),
                         {"karten": {"Kurs-1": {"reps": 2, "due": 5.0}},
                          "metadata": {"heute_falsch": {"2026-12-26": ["Kurs-1"]}}})
        pd.save_haendesammlung("Kurs", sammlung(), tagesdaten_vollstaendig=False)
        stand, erfolg = pd.get_haendesammlung(name="Kurs")
        self.assertEqual((type(stand), erfolg), (Haendesammlung, False))
        self.assertEqual(stand.metadata["heute_falsch"], {"2026-12-26": ["Kurs-1"]})

    def test_the_engine_loads_both_older_forms(self):
        from kx7 import karteikarten
        pd = PickleDump()
        modul = {1: {"fragetext": "f1", "antworttext": "a1"}, 2: {"fragetext": "f2", "antworttext": "a2"}}
        container = karteikarten.HaendesammlungContainer(None, 0, 3)
        # A plain card dict: its fields lie over reset cards, its "metadata" is the metadata.
        pd.save_kartendict("Kurs", {"Kurs-1": {"reps": 4, "due": 7.0},
                                    "metadata": {"heute_falsch": {"2026-12-26": ["Kurs-1"]}}})
        container.add_haendesammlung(modul=dict(modul), name="Kurs")
        geladen = container.get_richtige_sammlung("Kurs")
        self.assertEqual((geladen.karten["Kurs-1"]["reps"], geladen.karten["Kurs-2"]["reps"]), (4, 0))
        self.assertEqual(geladen.metadata["heute_falsch"], {"2026-12-26": ["Kurs-1"]})
        # A false flag: the older per-collection store adds its records.
        import shelve
        alt = shelve.open(Common_functions().get_modul_name(name="Kurs2").replace("\\", "/"))
        alt["Kurs2"] = {"heute_falsch": {"2026-12-25": ["Kurs2-2"]}}
        alt.close()
        pd.save_haendesammlung("Kurs2", Haendesammlung(name="Kurs2", karten={}, metadata={}),
                               tagesdaten_vollstaendig=False)
        container.add_haendesammlung(modul=dict(modul), name="Kurs2")
        self.assertEqual(container.get_richtige_sammlung("Kurs2").metadata["heute_falsch"],
                         {"2026-12-25": ["Kurs2-2"]})

    def test_round_trip_through_the_collection(self):
        quelle = sammlung()
        quelle.dictionary_speichern(name="Kurs", dictionary=quelle, modus=False)
        geladen, erfolg = PickleDump().get_haendesammlung(name="Kurs")
        self.assertIs(erfolg, True)
        self.assertIsInstance(geladen, Haendesammlung)
        erwartet = dict(quelle.karten)
        del erwartet["metadata"]
        self.assertEqual(geladen.karten, erwartet)
        self.assertEqual(geladen.metadata, quelle.metadata)
        self.assertEqual(geladen.karten["Kurs-1"]["faellig_erstes_mal"], datetime.datetime(2026, 12, 25, 9, 5))

    def test_a_dict_with_karten_and_metadata_is_accepted(self):
        PickleDump().save_haendesammlung(name="Kurs", dictionary={"karten": {"Kurs-1": {"due": None}}})
        self.assertEqual(PickleDump().lade_haendesammlung_daten("Kurs")["metadata"], {})
        with self.assertRaises(ValueError):
            PickleDump().save_haendesammlung(name="Kurs", dictionary={"Kurs-1": {}})

    def test_unsafe_names_are_rejected_before_any_file(self):
        pd = PickleDump()
        for name in ("../Kurs", "a/b", "a\\b", "..", ""):
            with self.assertRaises(ValueError, msg=repr(name)):
                pd.save_haendesammlung(name=name, dictionary=sammlung())
            with self.assertRaises(ValueError, msg=repr(name)):
                pd.get_haendesammlung(name=name)
        self.assertEqual(os.listdir(self.verzeichnis), [])


class AtomarTest(AppDataTestCase):

    def setUp(self):
        AppDataTestCase.setUp(self)
        self.pd = PickleDump()
        self.pd.save_haendesammlung(name="Kurs", dictionary=sammlung())
        self.pfad = self.pd.sammlung_pfad("Kurs")
        self.vorher = open(self.pfad, "rb").read()

    def assertUnveraendert(self):
        self.assertEqual(open(self.pfad, "rb").read(), self.vorher)
        self.assertEqual(self.settings_dateien(), ["sammlung_Kurs.eps"])

    def test_data_that_is_not_plain_is_refused_and_the_old_state_stays(self):
        kaputt = sammlung()
        kaputt.karten["Kurs-2"]["objekt"] = object()
        with self.assertRaises(TypeError) as kontext:
            self.pd.save_haendesammlung(name="Kurs", dictionary=kaputt)
        self.assertIn("Kurs-2", str(kontext.exception))
        self.assertUnveraendert()

    def test_a_failing_rename_leaves_no_half_written_store(self):
        umbenennen = os.rename

        def scheitert(quelle, ziel):
            raise OSError("Datentraeger voll")
        os.rename = scheitert
        try:
            neu = sammlung()
            neu.karten["Kurs-2"]["reps"] = 99
            with self.assertRaises(OSError):
                self.pd.save_haendesammlung(name="Kurs", dictionary=neu)
        finally:
            os.rename = umbenennen
        self.assertUnveraendert()

    def test_a_temporary_left_by_a_killed_writer_goes_at_the_next_write(self):
        verzeichnis = os.path.dirname(self.pfad)
        alt, frisch = [os.path.join(verzeichnis, ".tmp_%s.eps" % n) for n in ("alt", "frisch")]
        for pfad in (alt, frisch):
            with open(pfad, "wb") as f:
                f.write("halb")
        os.utime(alt, (0, 0))
        self.pd.save_haendesammlung(name="Kurs", dictionary=sammlung())
        self.assertFalse(os.path.exists(alt))
        self.assertTrue(os.path.exists(frisch))   # may belong to a write in flight
        os.remove(frisch)
        self.assertUnveraendert()

    def test_reading_runs_no_code_and_reports_damage(self):
        class Boese(object):
            def __reduce__(self):
                return (os.remove, (self.pfad_ziel,))
        ziel = os.path.join(self.verzeichnis, "opfer")
        open(ziel, "w").close()
        Boese.pfad_ziel = ziel
        with open(self.pfad, "wb") as f:
            pickle.dump({"karten": {"Kurs-1": Boese()}, "metadata": {}}, f, 2)
        with self.assertRaises(ValueError) as kontext:
            self.pd.get_haendesammlung(name="Kurs")
        self.assertIn(self.pfad, str(kontext.exception))
        self.assertTrue(os.path.exists(ziel))

        with open(self.pfad, "wb") as f:
            f.write(self.vorher[:len(self.vorher) // 2])
        with self.assertRaises(ValueError):
            self.pd.get_haendesammlung(name="Kurs")


if __name__ == "__main__":
    unittest.main()
