# -*- coding: utf-8 -*-
"""Karteikartenverwaltung: construction, switches, the learning-day clock and
the scheduler settings with their storage, on a real settings store in a
temporary application-data directory."""
import datetime
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host"))
import hilfen  # noqa: E402  (sets the local time zone first)
from hilfen import lokal  # noqa: E402

import pickle_dump  # noqa: E402
from kx7 import karteikarten  # noqa: E402

from fakes import Sammlung  # noqa: E402

ATTRIBUTE = [
    "default_neue_karten_pro_tag", "reihenfolge_anzeigen", "reihenfolge", "grenzwert_heute_due",
    "sammlungsort_name", "neue_karten_pro_tag", "neue_karten_nur_heute", "continuous_learning",
    "make_karte_due_bool", "durchlauf_10_counter", "vergessen_in_letzten_tagen_groesstmoeglicher_wert",
    "vergessen_wie_weit_zurueck", "startzeit_tag", "zeitberechnung", "anzahl_neue_karten_in_sammlung_vorhanden",
    "hc", "maximale_wiederholungen_pro_tag", "maximale_beantwortungszeit", "maximale_beantwortungszeit_reizung",
    "anzahl_heute_gelernt", "NEW_STEPS", "GRADUATING_INTERVAL", "EASY_INTERVAL", "STARTING_EASE", "EASY_BONUS",
    "INTERVAL_MODIFIER", "MAXIMUM_INTERVAL", "LAPSE_STEPS", "NEW_INTERVAL", "MINIMUM_INTERVAL",
    "modus_vergessene_karten", "vergessene_karten_erfolgreich_gelernt_liste", "fudge_nochmal",
    "vorauslernen_tage", "nur_neue_karten_anzeigen", "gepruefte_neue_karten", "hard_factor"]

DEFAULTS = {"vergessen_in_letzten_tagen_groesstmoeglicher_wert": 30, "startzeit_tag": 3,
            "neue_karten_pro_tag": 5, "maximale_wiederholungen_pro_tag": 50, "maximale_beantwortungszeit": 60,
            "maximale_beantwortungszeit_reizung": 180, "NEW_STEPS": [1, 10], "GRADUATING_INTERVAL": 1,
            "EASY_INTERVAL": 4, "STARTING_EASE": 250, "EASY_BONUS": 130, "INTERVAL_MODIFIER": 100,
            "MAXIMUM_INTERVAL": 36500, "LAPSE_STEPS": [10], "NEW_INTERVAL": 70, "MINIMUM_INTERVAL": 1,
            "hard_factor": 120}
SCHLUESSEL = sorted(DEFAULTS.keys() + ["neue_karten_nur_heute"])
HEUTE = "2026-12-26"


class VerwaltungTestCase(hilfen.AppDataTestCase):
    """A fresh application-data directory and a fixed clock (26 Dec 2026, 14:20:05)."""

    def gespeichert(self):
        return pickle_dump.PickleDump().get_lzv_settings()

    def speichern(self, einstellungen):
        pickle_dump.PickleDump().save_default_values(einstellungen)

    def einstellungen_loeschen(self):
        pfad = pickle_dump.PickleDump().einstellungen_pfad()
        if os.path.exists(pfad):
            os.remove(pfad)

    def verwaltung(self, **kw):
        return karteikarten.Karteikartenverwaltung(**kw)


class Construction(VerwaltungTestCase):

    def test_every_attribute_with_its_starting_value_and_the_first_run_stores_them(self):
        v = self.verwaltung()
        self.assertEqual(sorted(vars(v)), sorted(ATTRIBUTE))
        erwartet = {"neue_karten_pro_tag": 10, "vorauslernen_tage": 0, "nur_neue_karten_anzeigen": False,
                    "maximale_wiederholungen_pro_tag": 3, "LAPSE_STEPS": [10, 1440], "fudge_nochmal": -1,
                    "neue_karten_nur_heute": None, "startzeit_tag": 3, "sammlungsort_name": None,
                    "vergessene_karten_erfolgreich_gelernt_liste": {}, "hard_factor": 120}
        for name, wert in erwartet.items():
            self.assertEqual(getattr(v, name), wert, name)
        self.assertIsInstance(v.reihenfolge_anzeigen, karteikarten.Reihenfolge_anzeigen)
        self.assertIsInstance(v.hc, karteikarten.HaendesammlungContainer)
        self.assertIs(v.hc.zeitberechnung, v.zeitberechnung)
        self.assertEqual((v.hc.liste_aller_sammlungen, v.hc.vorauslernen, v.hc.startzeit_tag), ([], 0, 3))

        gespeichert = self.gespeichert()
        self.assertEqual(sorted(gespeichert), SCHLUESSEL)
        self.assertEqual((gespeichert["neue_karten_pro_tag"], gespeichert["maximale_wiederholungen_pro_tag"],
                          gespeichert["LAPSE_STEPS"], gespeichert["neue_karten_nur_heute"]),
                         (10, 3, [10, 1440], {HEUTE: None}))

    def test_arguments(self):
        faelle = [
            ({"vorauslernen": 2, "nur_neue": True, "neue_karten_pro_tag": 7}, (2, True, 7, 2)),
            ({"neue_karten_pro_tag": 0}, (0, False, 10, 0)),
            ({"vorauslernen": None}, (0, False, 10, None)),
            ({"vorauslernen": False, "nur_neue": 1}, (0, 1, 10, False)),
        ]
        for kw, (tage, nur_neue, neue, container) in faelle:
            self.einstellungen_loeschen()
            v = self.verwaltung(**kw)
            self.assertEqual((v.vorauslernen_tage, v.nur_neue_karten_anzeigen, v.neue_karten_pro_tag),
                             (tage, nur_neue, neue), kw)
            self.assertEqual((v.hc.vorauslernen, type(v.hc.vorauslernen)), (container, type(container)), kw)

    def test_positional_order_and_argument_errors(self):
        v = karteikarten.Karteikartenverwaltung(1, True, 4)
        self.assertEqual((v.vorauslernen_tage, v.nur_neue_karten_anzeigen, v.neue_karten_pro_tag), (1, True, 4))
        for args, kw in [((1, 2, 3, 4), {}), ((1,), {"vorauslernen": 1}), ((), {"unbekannt": 1})]:
            with self.assertRaises(TypeError):
                karteikarten.Karteikartenverwaltung(*args, **kw)

    def test_stored_start_hour_reaches_only_the_manager(self):
        self.speichern({"startzeit_tag": 5})
        v = self.verwaltung()
        self.assertEqual((v.startzeit_tag, v.hc.startzeit_tag, v.zeitberechnung.startzeit_tag), (5, 3, 3))

    def test_failing_settings_store_still_builds_the_manager(self):
        class Kaputt(object):
            def get_lzv_settings(self):
                raise IOError("Platte voll")

        alt, karteikarten.pd = karteikarten.pd, Kaputt()
        try:
            v = self.verwaltung(neue_karten_pro_tag=8)
        finally:
            karteikarten.pd = alt
        self.assertEqual((v.neue_karten_pro_tag, v.maximale_wiederholungen_pro_tag, v.LAPSE_STEPS), (8, 3, [10, 1440]))

    def test_keyboard_interrupt_in_the_load_is_not_swallowed(self):
        class Abbruch(object):
            def get_lzv_settings(self):
                raise KeyboardInterrupt()

        alt, karteikarten.pd = karteikarten.pd, Abbruch()
        try:
            with self.assertRaises(KeyboardInterrupt):
                self.verwaltung()
        finally:
            karteikarten.pd = alt


class StoredSettings(VerwaltungTestCase):

    def test_an_empty_stored_mapping_gives_the_defaults_and_stores_all_keys(self):
        self.speichern({})
        v = self.verwaltung(neue_karten_pro_tag=9)
        for key, wert in DEFAULTS.items():
            self.assertEqual(getattr(v, key), wert, key)
        self.assertIsNone(v.neue_karten_nur_heute)
        gespeichert = self.gespeichert()
        self.assertEqual(sorted(gespeichert), SCHLUESSEL)
        self.assertEqual(dict((k, gespeichert[k]) for k in DEFAULTS), DEFAULTS)

    def test_stored_values_are_taken_as_they_come_missing_keys_take_the_default(self):
        self.speichern({"startzeit_tag": 30, "NEW_STEPS": [2, 20], "hard_factor": "viel",
                        "neue_karten_pro_tag": 12})
        v = self.verwaltung(neue_karten_pro_tag=9)
        self.assertEqual((v.startzeit_tag, v.NEW_STEPS, v.hard_factor, v.neue_karten_pro_tag, v.LAPSE_STEPS),
                         (30, [2, 20], "viel", 12, [10]))
        self.assertEqual(self.gespeichert()["LAPSE_STEPS"], [10])

    def test_load_resets_the_day_counters(self):
        self.speichern({})
        v = self.verwaltung()
        v.anzahl_heute_gelernt, v.anzahl_neue_karten_in_sammlung_vorhanden = 7, 3
        v.update_default_values()
        self.assertEqual((v.anzahl_heute_gelernt, v.anzahl_neue_karten_in_sammlung_vorhanden), (0, None))

    def test_the_value_for_today_only(self):
        def python(eintrag):
            """The reading as plain Python: the value for today, or the error's type."""
            d = {"x": eintrag}
            if type(d["x"]) == int:
                d["x"] = {HEUTE: d["x"]}
            try:
                return d["x"][HEUTE] if HEUTE in d["x"] else None
            except Exception as e:
                return type(e)
        faelle = [
            ({HEUTE: 12}, 12), ({"2026-12-25": 12}, None), (12, 12), ("abc", None), ([], None),
            # not a mapping that the membership test can ask: Python's
            # TypeError; a long is not rewritten as an int is
            (12L, TypeError), (None, TypeError), (True, TypeError), (5.5, TypeError),
            (HEUTE, TypeError), ([HEUTE], TypeError),
        ]
        for gespeichert, erwartet in faelle:
            self.assertEqual(python(gespeichert), erwartet, gespeichert)
            self.speichern({"neue_karten_nur_heute": gespeichert, "neue_karten_pro_tag": 4, "EASY_BONUS": 140})
            v = self.verwaltung()
            self.assertEqual(v.neue_karten_pro_tag, 4, gespeichert)
            if erwartet is TypeError:
                # The constructor's load stops there: the settings before
                # it are taken, the later ones keep their defaults, nothing
                # is saved; a later load raises the error to its caller.
                self.assertEqual((v.neue_karten_nur_heute, v.EASY_BONUS), (None, 130), gespeichert)
                self.assertEqual(self.gespeichert()["neue_karten_nur_heute"], gespeichert)
                self.assertRaises(TypeError, v.update_default_values)
                self.assertRaises(TypeError, v.get_heute_bezogener_wert_aus_dict,
                                  {"x": gespeichert}, "x")
                continue
            # Taken for today, and stored anew in today's form.
            self.assertEqual((v.neue_karten_nur_heute, v.EASY_BONUS), (erwartet, 140), gespeichert)
            self.assertEqual(self.gespeichert()["neue_karten_nur_heute"], {HEUTE: erwartet}, gespeichert)

    def test_the_learning_day_of_the_today_bound_value_follows_the_stored_start_hour(self):
        self.uhr_stellen(lokal(2026, 12, 27, 4, 30))
        self.speichern({"startzeit_tag": 5, "neue_karten_nur_heute": {HEUTE: 6}})
        self.assertEqual(self.verwaltung().neue_karten_nur_heute, 6)
        self.speichern({"startzeit_tag": 3, "neue_karten_nur_heute": {HEUTE: 6}})
        self.assertIsNone(self.verwaltung().neue_karten_nur_heute)

    def test_reading_a_today_bound_value(self):
        v = self.verwaltung()
        for d in (None, {}, {"anderer": 1}):
            self.assertIsNone(v.get_heute_bezogener_wert_aus_dict(d, "x"))
        d = {"x": 4}
        self.assertEqual(v.get_heute_bezogener_wert_aus_dict(dictionary=d, key="x"), 4)
        self.assertEqual(d, {"x": {HEUTE: 4}})
        self.assertEqual(v.set_heute_bezogener_wert("egal", [1]), {HEUTE: [1]})

    def test_saving_an_empty_mapping_stores_the_current_attributes(self):
        v = self.verwaltung()
        v.neue_karten_pro_tag, v.neue_karten_nur_heute = 17, 2
        v.save_default_values({})
        self.assertEqual((self.gespeichert()["neue_karten_pro_tag"], self.gespeichert()["neue_karten_nur_heute"]),
                         (17, {HEUTE: 2}))
        v.save_default_values({"nur": 1})
        self.assertEqual(self.gespeichert(), {"nur": 1})

    def test_minimums_and_maximums(self):
        v = self.verwaltung()
        minima = v.set_minimum_values_in_dict()
        self.assertEqual(sorted(minima), SCHLUESSEL)
        self.assertEqual((minima["startzeit_tag"], minima["MAXIMUM_INTERVAL"], minima["hard_factor"],
                          minima["NEW_STEPS"], minima["LAPSE_STEPS"], minima["STARTING_EASE"]),
                         (0, 7, 5, [1, 10], [10], 130))
        self.assertEqual((v.startzeit_tag, v.NEW_STEPS_min, v.LAPSE_STEPS_min), (0, 1, 1))
        maxima = v.get_maximum_values()
        self.assertEqual(sorted(maxima), sorted(DEFAULTS.keys() + ["NEW_STEPS_min", "LAPSE_STEPS_min"]))
        self.assertEqual((maxima["startzeit_tag"], maxima["MAXIMUM_INTERVAL"], maxima["NEW_INTERVAL"],
                          maxima["NEW_STEPS_min"], maxima["LAPSE_STEPS"]), (23, 99999, 100, 99999, [10]))
        v.set_default_values()
        v.NEW_STEPS.append(99)
        v.set_default_values()
        self.assertEqual(v.NEW_STEPS, [1, 10])

    def test_deprecated_field_update_keeps_the_settings(self):
        v = self.verwaltung()
        v.neue_karten_pro_tag, v.neue_karten_nur_heute, v.maximale_wiederholungen_pro_tag = 6, 2, 40
        v.update_object_fields()
        self.assertEqual((v.neue_karten_pro_tag, v.neue_karten_nur_heute, v.maximale_wiederholungen_pro_tag),
                         (6, 2, 40))


class Clock(VerwaltungTestCase):

    def test_learning_day_clock(self):
        faelle = [
            (3, lokal(2027, 1, 1, 2, 59), datetime.datetime(2026, 12, 31, 2, 59)),
            (3, lokal(2027, 1, 1, 3, 0), datetime.datetime(2027, 1, 1, 3, 0)),
            (0, lokal(2027, 1, 1, 0, 0), datetime.datetime(2027, 1, 1, 0, 0)),
        ]
        v = self.verwaltung()
        for startzeit, jetzt, erwartet in faelle:
            self.uhr_stellen(jetzt)
            v.startzeit_tag = startzeit
            self.assertEqual(v.get_now(), erwartet)

    def test_step_look_ahead_is_a_read_only_value(self):
        faelle = [([1, 10], 60, 600), ([5, 30], 300, 1800), ([0.5, 1], 60, 120), ([2], 120, 600),
                  ([], 60, 600), (None, 60, 600), ([1.5, 2.5], 90.0, 150.0)]
        v = self.verwaltung()
        for schritte, eins, zehn in faelle:
            v.NEW_STEPS = schritte
            self.assertEqual((v.voraus_1_min, v.voraus_10_min), (eins, zehn), schritte)
        self.assertEqual(v.get_now() + datetime.timedelta(seconds=v.voraus_1_min) > v.get_now(), True)
        with self.assertRaises(AttributeError):
            v.voraus_1_min = 5


class SwitchesAndCurrentCollection(VerwaltungTestCase):

    def test_switches(self):
        protokoll = []
        v = self.verwaltung()
        a = Sammlung(protokoll, "A", set_vorauslernen_tage=None)
        v.hc.liste_aller_sammlungen = [a]
        v.set_vorauslernen_tage(3)
        self.assertEqual((v.vorauslernen_tage, protokoll[0][1:]), (3, ("set_vorauslernen_tage", (), {"zahl": 3})))
        v.nur_neue_einstellen()
        self.assertEqual((v.vorauslernen_tage, v.nur_neue_karten_anzeigen, len(protokoll)), (0, True, 1))
        v.vorauslernen_einstellen(wert=2)
        self.assertEqual((v.vorauslernen_tage, v.nur_neue_karten_anzeigen, len(protokoll)), (2, False, 1))

    def test_failing_collection_keeps_the_old_learning_ahead(self):
        v = self.verwaltung()
        v.hc.liste_aller_sammlungen = [Sammlung([], "A", set_vorauslernen_tage=ValueError("nein"))]
        with self.assertRaises(ValueError):
            v.set_vorauslernen_tage(4)
        self.assertEqual(v.vorauslernen_tage, 0)

    def test_current_collection_save_and_due_list(self):
        protokoll = []
        a1, b, a2 = [Sammlung(protokoll, n, alle=True) for n in ("A", "B", "A")]
        v = self.verwaltung()
        v.hc.liste_aller_sammlungen = [a1, b, a2]
        v.sammlungsort_name = ""
        self.assertIsNone(v.bestimme_gegenwaertige_sammlung())
        v.sammlungsort_name = "A"
        self.assertIs(v.bestimme_gegenwaertige_sammlung(), a1)
        v.dictionary_speichern("B", modus=True)
        self.assertEqual([(s, op, kw) for s, op, _, kw in protokoll],
                         [(a1, "dictionary_speichern", {"name": "A", "dictionary": a1, "modus": True}),
                          (a2, "dictionary_speichern", {"name": "A", "dictionary": a2, "modus": True})])
        del protokoll[:]
        v.faellig_liste_eintragen(5, "jetzt")
        self.assertEqual([(s, op, kw) for s, op, _, kw in protokoll],
                         [(s, "append_to_metadata", {"key": "faellig_liste", "wert": 5, "now": "jetzt"})
                          for s in (a1, a2)])
        v.sammlungsort_name = "C"
        self.assertIsNone(v.bestimme_gegenwaertige_sammlung())

    def test_counter_temporary_collection_and_no_ops(self):
        v = self.verwaltung()
        for vorher, nachher in [(9, 10), (None, 0), ("x", 0)]:
            v.durchlauf_10_counter = vorher
            v.set_durchlauf10_counter()
            self.assertEqual(v.durchlauf_10_counter, nachher)
        del v.durchlauf_10_counter
        v.set_durchlauf10_counter()
        self.assertEqual(v.durchlauf_10_counter, 0)

        s = v.create_temp_haendesammlung(None, 0, "T", 3, {"m": 1}, {"T-1": {}})
        self.assertEqual((s.name, s.metadata, s.karten, v.hc.liste_aller_sammlungen), ("T", {"m": 1}, {"T-1": {}}, []))
        self.assertIsNone(v.bestimme_sammlungsort_name(1))
        self.assertIsNone(v.eintragen_ob_karte_erfolgreich(card=1, response=2))


if __name__ == "__main__":
    unittest.main()
