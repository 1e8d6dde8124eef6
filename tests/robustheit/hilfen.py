# -*- coding: utf-8 -*-
"""Shared set-up of the robustness tests: damaged files and bad inputs on
the roads the main program takes.

* ``Umgebung``: each test gets a fresh application-data directory with a
  test data key and one lesson module installed by the host tool, a
  directory beside it for files that lie outside it, message boxes answered
  by the test, and a snapshot of every file (``bestand``) to show that a
  failing call lost and changed nothing.
* ``referenzen_bleiben``: a call repeated many times on its failing path
  keeps no reference to its arguments.
"""
import atexit
import gc
import os
import shutil
import sys
import tempfile
import unittest

import getcwd
import ih
import modulschreiber


def neues_verzeichnis(name):
    d = tempfile.mkdtemp(prefix="kx7robust_")
    appdata = os.path.join(d, name) + "/"
    for unter in ("settings", "modules", "moduldata", "logging"):
        os.makedirs(appdata + unter)
    return d, appdata


# The module body of blattkunde opens its log file in the application-data
# directory current at import; all tests share that log file.
_BASIS, LOG_APPDATA = neues_verzeichnis("importzeit")
atexit.register(shutil.rmtree, _BASIS, True)
getcwd.set_app_data_dir(LOG_APPDATA)

import tkMessageBox  # noqa: E402

from kx7 import blattkunde  # noqa: E402
from kx7.lade import Lade  # noqa: E402

LOGDATEI = LOG_APPDATA + "logging/zzzhandinfo.log"

SCHLUESSEL = "R0bust#Key!2026x"
ANDERER_SCHLUESSEL = "Fremd&Key?2026yz"

HAND = {"teiler": 0, "spieler": 2, "reizung": ["1SA", "p", "3SA", "p", "p", "p"], "ausspiel": "Herz 8",
        "nord": "AKQJ.AKQ.AKQ.AKQ", "sued": "T98.JT9.JT9.JT98", "west": {}, "westvar1": "765.876.8765.765",
        "ost": "",
        "fragetext": "Was spielen Sie aus?", "antworttext": "Herz 8",
        "loesung": {"ende": 1, "1": [["Herz 8"], "Vom Turm", None]}, "gethypstate": {}}


def lesen(pfad):
    with open(pfad, "rb") as f:
        return f.read()


def schreiben(pfad, inhalt):
    if not os.path.isdir(os.path.dirname(pfad)):
        os.makedirs(os.path.dirname(pfad))
    with open(pfad, "wb") as f:
        f.write(inhalt)


def bestand(wurzel):
    """Every file under `wurzel`: relative path -> content. The stores' lock
    files (`x.sperre`, empty, never read) are left out."""
    dateien = {}
    for ort, _, namen in os.walk(wurzel):
        for name in namen:
            if name.endswith(".sperre"):
                continue
            pfad = os.path.join(ort, name)
            dateien[os.path.relpath(pfad, wurzel)] = lesen(pfad)
    return dateien


def referenzen_bleiben(testfall, aufruf, *objekte):
    """`aufruf` (which fails) run often keeps no reference to `objekte`."""
    def lauf(n):
        for _ in range(n):
            try:
                aufruf()
            except Exception:
                pass
            sys.exc_clear()
        gc.collect()
    lauf(2)                                   # caches and first-use imports settle
    vorher = [sys.getrefcount(o) for o in objekte]
    lauf(50)
    testfall.assertEqual([sys.getrefcount(o) for o in objekte], vorher)


class Umgebung(unittest.TestCase):

    longMessage = True

    def setUp(self):
        self.basis, self.appdata = neues_verzeichnis("appdata")
        self.draussen = os.path.join(self.basis, "draussen") + "/"
        os.makedirs(self.draussen)
        self.addCleanup(shutil.rmtree, self.basis, True)
        getcwd.set_app_data_dir(self.appdata)
        self.addCleanup(getcwd.set_app_data_dir, LOG_APPDATA)
        self.addCleanup(ih.vergiss_alle_haende)
        modulschreiber.schluessel_schreiben(self.appdata, SCHLUESSEL)
        self.boxen = []
        self.antworten = []
        for art in ("askyesno", "askyesnocancel", "showinfo", "showwarning", "showerror"):
            self._ersetzen(tkMessageBox, art, self._box(art))
        self.pfad_vorher = list(sys.path)
        self.addCleanup(sys.path.__setitem__, slice(None), self.pfad_vorher)

    def wirft(self, fehler, aufruf, fall):
        """The exception of type `fehler` that `aufruf()` raises; `fall` names the case."""
        try:
            aufruf()
        except fehler as e:
            return e
        except Exception as e:
            self.fail("%s: %s: %s, expected %s" % (fall, type(e).__name__, e, fehler.__name__))
        self.fail("%s: no %s raised" % (fall, fehler.__name__))

    def _ersetzen(self, ziel, name, wert):
        alt = getattr(ziel, name)
        setattr(ziel, name, wert)
        self.addCleanup(setattr, ziel, name, alt)

    def _box(self, art):
        def box(titel, text, **optionen):
            self.boxen.append((art, titel, text))
            if art.startswith("show"):
                return "ok"
            return self.antworten.pop(0) if self.antworten else None
        return box

    # --- lesson modules ---------------------------------------------------------
    def modul(self, name="Kurs1", appdata=None, haende=None, **optionen):
        """Installs a lesson module; returns its module file's path."""
        optionen.setdefault("erklaerungen", {"1": "Sequenz"})
        return modulschreiber.modul_schreiben(appdata or self.appdata, name, "Kurs " + name,
                                              [dict(HAND)] if haende is None else haende, **optionen)

    def pfade(self, name="Kurs1", appdata=None):
        """(module file, data directory, information file, fall-back copy, explanation file)."""
        return modulschreiber.pfade(appdata or self.appdata, name)

    def verschluesselt(self, pfad, daten):
        modulschreiber.verschluesselt_schreiben(self.appdata, pfad, daten)

    def wahl_schreiben(self, zeile):
        schreiben(self.appdata + "settings/get_module_name.eps", zeile)

    def lader(self, **optionen):
        optionen.setdefault("version", 2.0)
        return blattkunde.ModulLader(**optionen)

    def assertBestandGleich(self, vorher, wurzel=None, ausser=()):
        """Every file of `vorher` is still there with the same bytes, and no file was added."""
        jetzt = bestand(wurzel or self.appdata)
        for name in ausser:
            jetzt.pop(name, None)
            vorher = dict(vorher)
            vorher.pop(name, None)
        self.assertEqual(sorted(jetzt), sorted(vorher))
        for name in vorher:
            self.assertEqual(jetzt[name], vorher[name], name)


class Lernumgebung(Umgebung):
    """Umgebung for the flash-card road: the clock stands at the class's
    `JETZT`, warnings of `logging` are collected in `self.warnungen`, and
    `self.verlauf` is the history store's path."""

    JETZT = None

    def setUp(self):
        import common_functions
        import logging
        import kx7test
        Umgebung.setUp(self)
        common_functions.set_clock(lambda: self.JETZT)
        self.addCleanup(common_functions.reset_clock)
        self.warnungen = kx7test.Warnungen()
        logging.getLogger().addHandler(self.warnungen)
        self.addCleanup(logging.getLogger().removeHandler, self.warnungen)
        self.settings = self.appdata + "settings/"
        self.verlauf = self.settings + "lzv_alle.dat"


def platte_fuellen(ordner):
    """Writes a file into `ordner` until its file system is full."""
    with open(os.path.join(ordner, "fueller"), "wb") as f:
        try:
            while True:
                f.write("\0" * 1024)
                f.flush()
        except IOError:
            pass
