# -*- coding: utf-8 -*-
"""The host tool that installs lesson modules, and the sample modules of the
demo's application-data directory that it wrote."""
import cPickle
import glob
import json
import os
import re
import subprocess
import sys
import unittest

import getcwd
import ih
import modulschreiber
import pickle_dump
from hilfen import LadeTestCase

HIER = os.path.dirname(os.path.abspath(__file__))
HOST = os.path.join(HIER, "..", "..", "host")
BEISPIEL = os.path.join(HOST, "sample-appdata")
QUELLEN = sorted(glob.glob(os.path.join(HIER, "beispielmodule", "*.json")))
LESSON_KEYS = ["fragetext", "antworttext", "teiler", "spieler", "reizung", "nord", "ost", "sued", "west", "westvar1",
               "ausspiel", "loesung", "gethypstate"]
RANG = "AKDBT98765432"
# Words written with "ae", "oe", "ue" that are no umlaut transliterations: the
# system's suit and card names, loan words and words like "zuerst".
KEIN_UMLAUT = set([u"Coeur", u"Koenig", u"Sequenz", u"zuerst"])
TRANSLITERATION = re.compile(u"[A-Za-z]*(?:ae|oe|ue|Ae|Oe|Ue)[A-Za-z]*")


def quelle(pfad):
    with open(pfad) as f:
        return json.load(f)


def texte(wert):
    """Every text inside nested lists, tuples and dict values."""
    if isinstance(wert, basestring):
        yield wert
    elif isinstance(wert, dict):
        for v in wert.values():
            for t in texte(v):
                yield t
    elif isinstance(wert, (list, tuple)):
        for v in wert:
            for t in texte(v):
                yield t


def angezeigte_texte(hand):
    """The texts of a lesson hand the trainer shows: question, answer, tips,
    solution texts and the auction's comments (not the calls themselves)."""
    for key in ("fragetext", "antworttext", "spiel_tip", "ausspiel_tip"):
        for t in texte(hand.get(key)):
            yield t
    for key, schritt in (hand.get("loesung") or {}).items():
        if key != "ende":
            for t in texte(schritt[1:]):
                yield t
    for eintrag in hand.get("reizung_erklaerung") or []:
        for t in texte(eintrag[1:4]):
            yield t


class Beispielmodule(LadeTestCase):

    def test_the_samples_are_what_the_tool_writes_from_their_sources(self):
        with open(os.path.join(BEISPIEL, "settings", "datenschluessel")) as f:
            modulschreiber.schluessel_schreiben(self.appdata, f.read().strip())
        self.assertTrue(QUELLEN)
        for pfad in QUELLEN:
            modulschreiber.aus_quelle(self.appdata, quelle(pfad))
        for datei in sorted(self.alle_dateien()):
            if datei.startswith("settings/"):
                continue
            neu, beispiel = self.lesen(os.path.join(self.appdata, datei)), self.lesen(os.path.join(BEISPIEL, datei))
            if datei.endswith("explanation.dat"):
                self.assertEqual(cPickle.loads(beispiel), cPickle.loads(neu), datei)
            else:
                self.assertEqual(beispiel, neu, datei + " ist veraltet: mit host/modulschreiber.py neu schreiben")

    def test_samples_load_as_plausible_deals(self):
        getcwd.set_app_data_dir(BEISPIEL + "/")
        for pfad in QUELLEN:
            q = quelle(pfad)
            modul = os.path.join(BEISPIEL, "modules", q["name"] + ".qlx")
            ergebnis = self.lade.lade(modul_name=q["name"], pfad=modul)
            self.assertEqual(ergebnis[6], 0)
            self.assertEqual(ergebnis[3], q["anzeigename"])
            self.assertEqual(ergebnis[0], ih.sitze_als_richtung(q["haende"]))
            self.assertEqual(self.lade.lade_explanation(modul_name=q["name"], pfad=modul), q.get("erklaerungen"))
            for hand in ergebnis[0]:
                for key in LESSON_KEYS:
                    self.assertIn(key, hand)
                # North, South and West as compact hand texts; East is what they leave.
                karten = []
                for sitz in ("nord", "sued", "westvar1"):
                    farben = hand[sitz].split(".")
                    self.assertEqual((len(farben), sum(len(f) for f in farben)), (4, 13), hand[sitz])
                    karten.extend((i, r) for i, f in enumerate(farben) for r in f if r in RANG)
                self.assertEqual(len(set(karten)), 39)
                self.assertEqual((hand["west"], hand["ost"]), ({}, ""))

    def test_displayed_texts_are_written_with_umlauts(self):
        getcwd.set_app_data_dir(BEISPIEL + "/")
        gezeigt = []
        for pfad in QUELLEN:
            name = quelle(pfad)["name"]
            modul = os.path.join(BEISPIEL, "modules", name + ".qlx")
            ergebnis = self.lade.lade(modul_name=name, pfad=modul)
            gezeigt.append((name, ergebnis[3]))
            gezeigt.extend((name, t) for hand in ergebnis[0] for t in angezeigte_texte(hand))
            gezeigt.extend((name, t) for t in texte(self.lade.lade_explanation(modul_name=name, pfad=modul)))
        # The flash-card topics, and the cards already stored from them.
        for pfad in glob.glob(os.path.join(BEISPIEL, "demo-lektionen", "*.json")):
            thema = os.path.splitext(os.path.basename(pfad))[0]
            gezeigt.extend((thema, t) for hand in quelle(pfad) for t in angezeigte_texte(hand))
            gespeichert = pickle_dump.PickleDump().lade_haendesammlung_daten(thema)
            if gespeichert is not None:
                gezeigt.extend((thema + " gespeichert", t) for karte in gespeichert["karten"].values()
                               for t in angezeigte_texte(karte))
        self.assertIn((u"Reizung1", u"Zu hoch: Partner wei\xdf schon von Ihrer St\xe4rke."), gezeigt)
        falsch = [(ort, text) for ort, text in gezeigt
                  if set(TRANSLITERATION.findall(text)) - KEIN_UMLAUT or re.search(u"\\bweiss\\b", text)]
        self.assertEqual(falsch, [])


class Werkzeug(LadeTestCase):

    def test_command_line_installs_with_a_new_key(self):
        leer = os.path.join(self.verzeichnis, "neu")
        umgebung = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
        p = subprocess.Popen([sys.executable, os.path.join(HOST, "modulschreiber.py"), "--appdata", leer,
                              "--schluessel-anlegen"] + QUELLEN, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             env=umgebung)
        ausgabe = p.communicate()[0]
        self.assertEqual(p.returncode, 0, ausgabe)
        with open(os.path.join(leer, "settings", "datenschluessel")) as f:
            schluessel = f.read().strip()
        self.assertEqual(len(schluessel), 16)
        self.assertNotIn(schluessel, ausgabe)
        getcwd.set_app_data_dir(leer + "/")
        q = quelle(QUELLEN[0])
        self.assertEqual(self.lade.lade(q["name"], os.path.join(leer, "modules", q["name"] + ".qlx"))[0],
                         ih.sitze_als_richtung(q["haende"]))

    def test_bad_input_is_refused_before_anything_is_written(self):
        vorher = self.alle_dateien()
        for name, haende in (("a/b", []), ("a\\b", []), ("", []), ("Kurs", ["kein Datensatz"])):
            with self.assertRaises(ValueError):
                modulschreiber.modul_schreiben(self.appdata, name, "Anzeige", haende)
        with self.assertRaises(ValueError):
            modulschreiber.schluessel_schreiben(self.appdata, "zu kurz")
        self.assertEqual(self.alle_dateien(), vorher)


if __name__ == "__main__":
    unittest.main()
