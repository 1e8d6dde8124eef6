# -*- coding: utf-8 -*-
"""The statistics view's set-up: its module globals, creating and
reconfiguring the manager, fetching cards, the start hour and the getter."""
import datetime
import unittest

import common_functions
import haendesammlung_getter
from hilfen import FakeVerwaltung, LernpultTestCase, kartendaten


class NeueVerwaltung(FakeVerwaltung):
    """Manager class as the view constructs it; notes its arguments and calls."""
    erstellt = []

    def __init__(self, vorauslernen=0, nur_neue=False, neue_karten_pro_tag=None):
        FakeVerwaltung.__init__(self)
        del self.log[:]
        self.argumente = dict(vorauslernen=vorauslernen, nur_neue=nur_neue, neue_karten_pro_tag=neue_karten_pro_tag)
        self.nur_neue_karten_anzeigen = nur_neue
        NeueVerwaltung.erstellt.append(self)

    def __setattr__(self, name, wert):
        if name == "continuous_learning" and "log" in self.__dict__:
            self.notiere("continuous_learning=", wert)
        object.__setattr__(self, name, wert)

    def update_default_values(self):
        self.notiere("update_default_values")

    def set_vorauslernen_tage(self, zahl):
        self.notiere("set_vorauslernen_tage", zahl)

    def archiv_alle_sammlungen_erstellen(self):
        self.notiere("archiv_alle_sammlungen_erstellen")


class Modul(LernpultTestCase):

    def test_globals(self):
        from kx7 import karteikarten
        l = self.lernpult
        self.assertIs(l.Common_functions, common_functions.Common_functions)
        self.assertIsInstance(l.cf, common_functions.Common_functions)
        self.assertIs(l.Karteikarte, karteikarten.Karteikarte)
        self.assertIs(l.Karteikartenverwaltung, karteikarten.Karteikartenverwaltung)
        self.assertIs(l.Zeitberechnungen, common_functions.Zeitberechnungen)
        self.assertIs(l.start_date, karteikarten.start_date)
        self.assertIsInstance(l.start_date, datetime.datetime)
        self.assertIs(l.set_date, False)
        self.assertIs(l.HaendesammlungGetter, haendesammlung_getter.HaendesammlungGetter)
        self.assertEqual(vars(self.gui), {"vorauslernen": 0})


class VerwaltungErstellen(LernpultTestCase):

    def setUp(self):
        LernpultTestCase.setUp(self)
        NeueVerwaltung.erstellt = []
        self.ersetzen(self.lernpult, "Karteikartenverwaltung", NeueVerwaltung)

    def test_first_call_creates_the_manager_then_applies_switches_and_settings_in_order(self):
        self.gui.erstelle_neue_karteikartenverwaltung()
        [lzv] = NeueVerwaltung.erstellt
        self.assertIs(self.gui.lzv, lzv)
        self.assertEqual(lzv.argumente, dict(vorauslernen=0, nur_neue=False, neue_karten_pro_tag=None))
        self.assertEqual(lzv.log, [("continuous_learning=", (False,), {}), ("update_default_values", (), {}),
                                   ("set_vorauslernen_tage", (0,), {}), ("archiv_alle_sammlungen_erstellen", (), {})])
        self.assertIs(lzv.nur_neue_karten_anzeigen, False)

    def test_later_calls_keep_the_manager_and_the_learn_ahead_days(self):
        self.gui.erstelle_neue_karteikartenverwaltung()
        lzv = self.gui.lzv
        self.gui.erstelle_neue_karteikartenverwaltung(vorauslernen=3)
        self.gui.erstelle_neue_karteikartenverwaltung()
        self.gui.erstelle_neue_karteikartenverwaltung(vorauslernen=0)
        self.assertEqual(NeueVerwaltung.erstellt, [lzv])
        tage = [args[0] for name, args, _ in lzv.log if name == "set_vorauslernen_tage"]
        self.assertEqual(tage, [0, 3, 3, 0])
        self.assertEqual(self.gui.vorauslernen, 0)

    def test_new_cards_switch_only_switches_on_and_only_for_true(self):
        self.gui.erstelle_neue_karteikartenverwaltung(nur_neue="ja")
        self.assertIs(self.gui.lzv.nur_neue_karten_anzeigen, "ja")  # the constructor's value, not switched on
        self.gui.erstelle_neue_karteikartenverwaltung(nur_neue=1)
        self.assertIs(self.gui.lzv.nur_neue_karten_anzeigen, True)
        self.gui.erstelle_neue_karteikartenverwaltung(nur_neue=False)
        self.assertIs(self.gui.lzv.nur_neue_karten_anzeigen, True)

    def test_continuous_learning_is_stored_as_given_and_answers_by_equality(self):
        for wert, erwartet in ((True, True), (1, True), ("ja", False), (None, False), (False, False)):
            self.gui.erstelle_neue_karteikartenverwaltung(kontinuierliches_lernen=wert)
            self.assertIs(self.gui.lzv.continuous_learning, wert)
            self.assertIs(self.gui.check_continuous_learning(), erwartet, wert)

    def test_constructor_errors_reach_the_caller(self):
        def kaputt(**_):
            raise RuntimeError("Einstellungen nicht lesbar")
        self.lernpult.Karteikartenverwaltung = kaputt
        with self.assertRaises(RuntimeError):
            self.gui.erstelle_neue_karteikartenverwaltung()
        self.assertFalse(hasattr(self.gui, "lzv"))


class OhneVerwaltung(LernpultTestCase):

    def test_what_works_and_what_fails_without_a_manager(self):
        self.assertEqual(self.gui.get_startzeit_tag(), 0)
        self.assertIsNone(self.gui.aendere_lzv_einstellungen())
        with self.assertRaises(AttributeError):
            self.gui.set_vorauslernen(amount=4)
        self.assertEqual(self.gui.vorauslernen, 4)
        for methode in (self.gui.check_continuous_learning, self.gui.test, self.gui.make_karteikarte,
                        self.gui.lernerfolg, self.gui.get_prozent_karten_gelernt):
            with self.assertRaises(AttributeError):
                methode()

    def test_start_hour_of_the_manager(self):
        self.gui.lzv = FakeVerwaltung(startzeit_tag=5)
        self.assertEqual(self.gui.get_startzeit_tag(), 5)
        del self.gui.lzv.startzeit_tag
        self.assertEqual(self.gui.get_startzeit_tag(), 0)


class KarteHolen(LernpultTestCase):

    def test_second_try_and_fresh_order_every_time(self):
        karte = object()
        faelle = [([None, None], None, 2), ([None, karte], karte, 2), ([karte], karte, 1)]
        for antworten, erwartet, versuche in faelle:
            lzv = self.gui.lzv = FakeVerwaltung(karten=list(antworten))
            self.assertIs(self.gui.make_karteikarte(), erwartet)
            self.assertIs(self.gui.karteikarte, erwartet)
            self.assertEqual(lzv.namen(), ["get_card"] * versuche + ["fudge_erneuern"])

    def test_failing_fetch_keeps_the_previous_card(self):
        alt = object()
        self.gui.lzv = FakeVerwaltung(karten=[alt])
        self.gui.make_karteikarte()
        self.gui.lzv.karten = []  # get_card raises IndexError
        with self.assertRaises(IndexError):
            self.gui.make_karteikarte()
        self.assertIs(self.gui.karteikarte, alt)

    def test_developer_scenario_is_written_and_stored(self):
        lzv = self.gui.lzv = FakeVerwaltung()
        self.assertIsNone(self.gui.test())
        self.assertEqual(lzv.namen(), ["test_vorauslernen", "dictionary_speichern_alle_sammlungen"])


class Sammlungsgetter(LernpultTestCase):

    def test_three_items_as_a_tuple_anything_else_is_an_error(self):
        class Getter(object):
            antwort = None

            def get_haendesammlung(self, modulname):
                return Getter.antwort
        self.ersetzen(self.lernpult, "HaendesammlungGetter", Getter)
        Getter.antwort = [{"m": 1}, {"k": kartendaten()}, "Kurs1"]
        self.assertEqual(self.gui.get_haendesammlung(modulname="Kurs1"), ({"m": 1}, {"k": kartendaten()}, "Kurs1"))
        for antwort in ([1, 2], (1, 2, 3, 4)):
            Getter.antwort = antwort
            with self.assertRaises(ValueError):
                self.gui.get_haendesammlung("Kurs1")

    def test_stand_in_getter_reads_a_stored_collection(self):
        import pickle_dump
        karten = {"Kurs1-1": kartendaten(due=5.0)}
        metadata = {"heute_falsch": {"2026-12-26": ["Kurs1-1"]}}
        pickle_dump.PickleDump().save_haendesammlung("Kurs1", {"karten": karten, "metadata": metadata})
        self.assertEqual(self.gui.get_haendesammlung("Kurs1"), (metadata, karten, "Kurs1"))
        self.assertEqual(self.gui.get_haendesammlung("Nie-gespeichert"), ({}, {}, "Nie-gespeichert"))

if __name__ == "__main__":
    unittest.main()
