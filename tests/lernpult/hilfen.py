# -*- coding: utf-8 -*-
"""Shared set-up for the tests of kx7.lernpult.

* Local time is Europe/Berlin and the clock stands still at 2026-12-26 14:20:05.
* ``LernpultTestCase`` runs each test on a fresh application-data directory.
* ``FakeVerwaltung`` and ``FakeSammlung`` stand for the manager and its
  collections where a test needs exact figures; they note every call.
* ``kartendaten(...)`` is a stored card dict as the collections keep it.
"""
import os
import shutil
import tempfile
import time
import unittest

os.environ["TZ"] = "Europe/Berlin"
time.tzset()

import common_functions
import getcwd


def lokal(jahr, monat, tag, stunde=0, minute=0, sekunde=0):
    return time.mktime((jahr, monat, tag, stunde, minute, sekunde, 0, 0, -1))


JETZT = lokal(2026, 12, 26, 14, 20, 5)
TAGESBEGINN = lokal(2026, 12, 26, 3)


class LernpultTestCase(unittest.TestCase):

    def setUp(self):
        self.verzeichnis = tempfile.mkdtemp(prefix="kx7lernpult_")
        getcwd.set_app_data_dir(os.path.join(self.verzeichnis, "appdata"))
        common_functions.set_clock(lambda: JETZT)
        self.addCleanup(shutil.rmtree, self.verzeichnis, True)
        self.addCleanup(getcwd.reset_app_data_dir)
        self.addCleanup(common_functions.reset_clock)
        from kx7 import lernpult
        self.lernpult = lernpult
        self.gui = lernpult.KarteikartenGui()

    def ersetzen(self, objekt, name, wert):
        """Sets objekt.name to wert for this test."""
        alt = getattr(objekt, name)
        setattr(objekt, name, wert)
        self.addCleanup(setattr, objekt, name, alt)


def kartendaten(**felder):
    karte = {"fragetext": "Frage", "antworttext": "Antwort", "learnstatus": "new", "reps": 0, "lapses": 0,
             "due": None, "ease_factor": 250, "steps_index": 0, "interval": 0, "zuletzt_vergessen": None,
             "faellig_erstes_mal": None, "last_interval_no_lapse": 0, "last_interval": 0,
             "beantwortungszeiten": [], "karte_ist_neu": True, "letzte_antwort": None,
             "permanent_fudge_wdh": 0, "permanent_fudge_neu": 0}
    karte.update(felder)
    return karte


class Aufrufe(object):
    """Notes calls as (name, args, kwargs) in one shared list."""

    def __init__(self, log=None):
        self.log = [] if log is None else log

    def notiere(self, name, *args, **kwargs):
        self.log.append((name, args, kwargs))

    def namen(self):
        return [eintrag[0] for eintrag in self.log]


class FakeSammlung(Aufrufe):
    def __init__(self, name="Kurs1", karten=None, metadata=None, statistik=None, wiederholungen=0, heute_faellig=0,
                 log=None):
        Aufrufe.__init__(self, log)
        self.name, self.karten, self.metadata = name, karten or {}, metadata or {}
        self.statistik = statistik or {"anzahl_erfolgreich": 0, "anzahl_neu_erfolgreich": 0,
                                       "neue_angehoben_durch_mehr_gelernt": 0}
        self.wiederholungen, self.heute_faellig = wiederholungen, heute_faellig

    def set_state_neue_dict(self):
        self.notiere("set_state_neue_dict")

    def get_due_today(self, voraus):
        self.notiere("get_due_today", voraus=voraus)
        return self.heute_faellig

    def get_anzahl_moegliche_wiederholungen(self, grenzwert_wiederholungen, heute_erfolgreich_wiederholt, voraus):
        self.notiere("get_anzahl_moegliche_wiederholungen", grenzwert_wiederholungen=grenzwert_wiederholungen,
                     heute_erfolgreich_wiederholt=heute_erfolgreich_wiederholt, voraus=voraus)
        return self.wiederholungen

    def statistik_erfolgreich_prozent_berechnen(self, grenzwert_neu, grenzwert_wiederholungen, voraus):
        self.notiere("statistik_erfolgreich_prozent_berechnen", grenzwert_neu=grenzwert_neu,
                     grenzwert_wiederholungen=grenzwert_wiederholungen, voraus=voraus)
        return self.statistik


class FakeContainer(Aufrufe):
    def __init__(self, sammlungen=(), wiederholt=0, gelernt=0, log=None):
        Aufrufe.__init__(self, log)
        self.liste_aller_sammlungen = list(sammlungen)
        self.wiederholt, self.gelernt = wiederholt, gelernt

    def get_richtige_sammlung(self, name):
        for s in self.liste_aller_sammlungen:
            if s.name == name:
                return s
        return None

    def get_index_from_name(self, name):
        for i, s in enumerate(self.liste_aller_sammlungen):
            if s.name == name:
                return i
        return -1

    def iterate_anzahl_erfolgreich_wiederholte_karten(self):
        return self.wiederholt

    def iterate_anzahl_karte_erfolgreich_gelernt(self):
        return self.gelernt

    def fudge_erneuern(self):
        self.notiere("fudge_erneuern")

    def dictionary_speichern_alle_sammlungen(self):
        self.notiere("dictionary_speichern_alle_sammlungen")


class FakeVerwaltung(Aufrufe):
    """A manager with fixed answers: history sums by key, "good" answers by card."""

    def __init__(self, sammlungen=(), historie=None, press_good=None, neue_quote=10, **attribute):
        Aufrufe.__init__(self)
        self.hc = FakeContainer(sammlungen, log=self.log)
        self.historie = historie or {}
        self.press_good = press_good or (lambda karte: 0)
        self.neue_quote = neue_quote
        self.startzeit_tag = 3
        self.nur_neue_karten_anzeigen = False
        self.modus_vergessene_karten = False
        self.vergessen_wie_weit_zurueck = 0
        self.maximale_wiederholungen_pro_tag = 100
        self.sammlungsort_name = None
        self.continuous_learning = False
        self.zeitberechnung = common_functions.Zeitberechnungen(startzeit_tag=3)
        self.karten = []
        for name, wert in attribute.items():
            setattr(self, name, wert)

    def iterate_key_shelve(self, key, heute=False, alle=True):
        self.notiere("iterate_key_shelve", key, heute=heute, alle=alle)
        leer = {"anzahl": 0}
        if key == "zeitdauer_heute":
            leer.update(kk=0, reizung=0, alleinspiel=0, gegenspiel=0)
        return dict(self.historie.get(key, leer))

    def gesamte_zeitdauer_heute(self, heute=False):
        self.notiere("gesamte_zeitdauer_heute", heute=heute)
        return self.historie.get("zeitdauer_heute", {"anzahl": 0})["anzahl"] / 60.0

    def calculate_anzahl_press_good_bis_mature(self, karte):
        return self.press_good(karte)

    def bestimme_grenzwert_neue_karten_heute(self, sammlung):
        self.notiere("bestimme_grenzwert_neue_karten_heute", sammlung)
        return self.neue_quote

    def get_card(self):
        self.notiere("get_card")
        return self.karten.pop(0)

    def test_vorauslernen(self):
        self.notiere("test_vorauslernen")
