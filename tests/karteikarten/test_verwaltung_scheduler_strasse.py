# -*- coding: utf-8 -*-
"""The road of one flash card end to end: the demo main program run twice on a
copy of the sample application-data directory; the second run continues from
the state that the first saved."""
import os
import random
import re
import shutil
import StringIO
import sys
import unittest

from test_verwaltung_auswahl import VerwaltungTestCase

import demo_karteikarten
import pickle_dump

BEISPIEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host", "sample-appdata")
HEUTE = "2026-12-26"


def historie(text):
    """The day's answers over all collections, as the history store's totals print them."""
    return sum(int(z) for z in re.findall(r"Lernverlauf \(lzv_alle.dat\): Wiederholungen (\d+)", text))


class DemoRoad(VerwaltungTestCase):

    def lauf(self, antworten):
        random.seed(5)
        ausgabe, sys.stdout = sys.stdout, StringIO.StringIO()
        try:
            gegeben = demo_karteikarten.lerne(self.kopie, antworten=antworten)
            text = sys.stdout.getvalue()
        finally:
            sys.stdout = ausgabe
        return gegeben, text

    def reps(self):
        """Answers stored per card, over both collections."""
        reps = {}
        for sammlung in ("Gegenspiel1", "Reizung1"):
            for bezeichner, daten in pickle_dump.PickleDump().lade_haendesammlung_daten(sammlung)["karten"].items():
                reps[bezeichner] = daten["reps"]
        return reps

    def test_two_runs_on_a_copy_of_the_sample_directory(self):
        self.kopie = os.path.join(self.verzeichnis, "beispiel") + os.sep
        shutil.copytree(BEISPIEL, self.kopie)
        # From a fresh start: the sample's stored learning state (older stored
        # forms, which the demo loads) belongs to another day and clock.
        for name in ("Gegenspiel1", "Reizung1"):
            os.remove(os.path.join(self.kopie, "settings", "sammlung_%s.eps" % name))

        gegeben, text = self.lauf(["good", "hard", "again", "easy"])
        self.assertEqual([a for _, a in gegeben], ["good", "good", "again", "easy"])  # "hard" is refused at first
        self.assertIn(u"\u201eschwer\u201c ist bei dieser Karte nicht m\xf6glich", text)
        self.assertIn(u"Kn\xf6pfe: nochmal: < 1min | schwer: nicht m\xf6glich | gut: < 10min | leicht: 4 Tage", text)
        self.assertIn("Zahlen des Lerntags %s" % HEUTE, text)
        self.assertIn("Lernverlauf (lzv_alle.dat): Wiederholungen 1, davon Karteikarten 1, falsch 1", text)
        self.assertEqual(historie(text), 4)
        nach_dem_ersten = self.reps()
        self.assertEqual(sum(nach_dem_ersten.values()), 4)

        gegeben2, text2 = self.lauf(["good"] * 3)
        self.assertEqual(len(gegeben2), 3)
        nach_dem_zweiten = self.reps()
        self.assertEqual(sum(nach_dem_zweiten.values()), 7)
        for bezeichner, reps in nach_dem_ersten.items():
            self.assertGreaterEqual(nach_dem_zweiten[bezeichner], reps)
        # The history store continues its running totals.
        self.assertEqual(historie(text2), 7)


if __name__ == "__main__":
    unittest.main()
