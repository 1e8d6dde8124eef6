# -*- coding: utf-8 -*-
"""Shared set-up for the tests of kx7.lade.

``LadeTestCase`` gives each test a fresh application-data directory with its
own test data key, and helpers that install lesson modules through the host
tool ``modulschreiber``.
"""
import os
import shutil
import sys
import tempfile
import unittest

import getcwd
import ih
import modulschreiber

TESTSCHLUESSEL = "T3st!Key#2026-xy"

HAND = {"teiler": 0, "spieler": 2, "reizung": ["1SA", "pass", "3SA", "pass", "pass", "pass"],
        "nord": "742.KD5.ADB3.KT9", "ost": "93.T976.T65.DB72", "sued": "A86.AB2.K84.A853",
        "west": "KDBT5.843.972.64", "ausspiel": "Pik Koenig",
        "loesung": {"ende": 1, "1": [["Pik Koenig"], "Spitze der Sequenz", None]}, "gethypstate": {}}


class LadeTestCase(unittest.TestCase):

    def setUp(self):
        self.verzeichnis = tempfile.mkdtemp(prefix="kx7lade_")
        self.appdata = os.path.join(self.verzeichnis, "appdata") + "/"
        modulschreiber.schluessel_schreiben(self.appdata, TESTSCHLUESSEL)
        getcwd.set_app_data_dir(self.appdata)
        self.addCleanup(getcwd.reset_app_data_dir)
        self.addCleanup(shutil.rmtree, self.verzeichnis, True)
        self.addCleanup(ih.vergiss_alle_haende)
        from kx7.lade import Lade
        self.lade = Lade()

    # --- installing modules -------------------------------------------------

    def modul(self, name="Kurs1", haende=None, **optionen):
        """Installs a module; returns (modul_name, pfad) as the loader passes them."""
        pfad = modulschreiber.modul_schreiben(self.appdata, name, optionen.pop("anzeigename", "Kurs eins"),
                                              [dict(HAND)] if haende is None else haende, **optionen)
        return name, pfad

    def pfade(self, name="Kurs1"):
        """(module file, data directory, information file, fall-back copy, explanation file)."""
        return modulschreiber.pfade(self.appdata, name)

    def verschluesselt(self, pfad, daten):
        modulschreiber.verschluesselt_schreiben(self.appdata, pfad, daten)

    def roh_schreiben(self, pfad, inhalt):
        if not os.path.isdir(os.path.dirname(pfad)):
            os.makedirs(os.path.dirname(pfad))
        with open(pfad, "wb") as f:
            f.write(inhalt)

    def lesen(self, pfad):
        with open(pfad, "rb") as f:
            return f.read()

    def alle_dateien(self):
        ergebnis = set()
        for wurzel, _, dateien in os.walk(self.appdata):
            for datei in dateien:
                ergebnis.add(os.path.relpath(os.path.join(wurzel, datei), self.appdata))
        return ergebnis
