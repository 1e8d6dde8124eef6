# -*- coding: utf-8 -*-
"""Shared set-up for the tests of the host modules.

* Local time is Europe/Berlin, so learning days and daylight-saving changes
  are the same on every machine.
* ``lokal(...)`` gives seconds since the epoch of a local date and time.
* ``AppDataTestCase`` runs each test with a fixed clock and a fresh
  application-data directory.
* ``karteikarten_modul()`` gives ``kx7.karteikarten``: the real module when it
  can be imported, otherwise a minimal stand-in with ``Kartenhalter`` and
  ``Statistik_erfolgreich_prozent_berechnen`` registered under that name.
"""

import os
import shutil
import sys
import tempfile
import time
import types
import unittest

os.environ["TZ"] = "Europe/Berlin"
time.tzset()

import common_functions
import getcwd


def lokal(jahr, monat, tag, stunde=0, minute=0, sekunde=0):
    return time.mktime((jahr, monat, tag, stunde, minute, sekunde, 0, 0, -1))


class AppDataTestCase(unittest.TestCase):
    JETZT = lokal(2026, 12, 26, 14, 20, 5)

    def setUp(self):
        self.verzeichnis = tempfile.mkdtemp(prefix="kx7host_")
        self.app_data = os.path.join(self.verzeichnis, "appdata")
        getcwd.set_app_data_dir(self.app_data)
        self.uhr_stellen(self.JETZT)

    def tearDown(self):
        common_functions.reset_clock()
        getcwd.reset_app_data_dir()
        shutil.rmtree(self.verzeichnis, ignore_errors=True)

    def uhr_stellen(self, zeitpunkt):
        self.jetzt = zeitpunkt
        common_functions.set_clock(lambda: self.jetzt)

    def settings_dateien(self):
        pfad = os.path.join(self.app_data, "settings")
        return sorted(os.listdir(pfad)) if os.path.isdir(pfad) else []


class _Kartenhalter(object):
    """Minimal holder: (data, identifier) pairs in insertion order."""

    def __init__(self):
        self.daten = []

    def add_karte(self, bezeichner, data):
        self.daten.append((data, bezeichner))

    def get_bezeichner(self):
        return [b for _, b in self.daten]

    def get_karten(self):
        return [d for d, _ in self.daten]

    def get_laenge(self):
        return len(self.daten)


class _Statistik(object):
    def __init__(self, grenzwert_neu, grenzwert_wiederholungen, voraus, sammlung):
        raise AssertionError("stand-in statistics must be replaced in the test")


def karteikarten_modul():
    try:
        import kx7.karteikarten
        return sys.modules["kx7.karteikarten"]
    except ImportError:
        pass
    paket = sys.modules.get("kx7")
    if paket is None:
        paket = types.ModuleType("kx7")
        paket.__path__ = []
        sys.modules["kx7"] = paket
    modul = types.ModuleType("kx7.karteikarten")
    modul.Kartenhalter = _Kartenhalter
    modul.Statistik_erfolgreich_prozent_berechnen = _Statistik
    sys.modules["kx7.karteikarten"] = modul
    paket.karteikarten = modul
    return modul


def ist_echtes_modul(modul):
    return modul.Kartenhalter is not _Kartenhalter
