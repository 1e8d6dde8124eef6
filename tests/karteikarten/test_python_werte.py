# -*- coding: utf-8 -*-
"""Karteikartenverwaltung with values as a user's store may hold them and with
Python overrides: sorts whose comparison changes its mind, out-of-range time
stamps, settings stored as None or text, and the named calls that a
replacement on the instance, the class or a subclass takes over."""
import datetime
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host"))
import hilfen  # noqa: E402  (sets the local time zone first)
from hilfen import lokal  # noqa: E402

import kx7test  # noqa: E402
from kx7 import karteikarten  # noqa: E402

from test_verwaltung_auswahl import VerwaltungTestCase, karte  # noqa: E402

# A key whose `<` answers at random: a sort over it must not corrupt memory.
LAUNISCH = """
import os, random, sys, tempfile
sys.path.insert(0, %r)
import hilfen, getcwd, haendesammlung
from kx7 import karteikarten
getcwd.set_app_data_dir(tempfile.mkdtemp(prefix="kx7sort_"))
random.seed(3)
class Launisch(object):
    def __lt__(self, other):
        return random.random() < 0.5
    __gt__ = __le__ = __ge__ = __lt__
v = karteikarten.Karteikartenverwaltung()
""" % os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host")


class SortsNeverCrash(unittest.TestCase):

    def laeuft(self, code):
        rc, out = kx7test.run_python(LAUNISCH + code)
        self.assertEqual((rc, out.strip().splitlines()[-1:]), (0, ["fertig"]), out)

    def test_surplus_removal_with_a_key_that_changes_its_mind(self):
        self.laeuft("""
v.sortiere_neue_karten_heute_nach_faellig_gestellt = lambda element: Launisch()
tag = karteikarten.cf.get_datum_string_startzeit(v.startzeit_tag)
for runde in range(40):
    karten = dict(("K-%d" % i, {"faellig_erstes_mal": None}) for i in range(200))
    s = haendesammlung.Haendesammlung(name="K", karten=karten)
    s.metadata["neue_karte_heute_faellig_gestellt"] = {tag: list(karten)}
    v.korrigiere_ueberschuss(s, 150)
    assert len(s.karten) == 50, len(s.karten)
print "fertig"
""")

    def test_forgotten_cards_choice_with_a_review_order_that_changes_its_mind(self):
        self.laeuft("""
import time
v.setze_vergessen_modus(100)
for runde in range(40):
    karten = dict(("K-%d" % i, {"zuletzt_vergessen": time.time(), "permanent_fudge_wdh": Launisch(),
                                "fudge": i}) for i in range(200))
    s = haendesammlung.Haendesammlung(zeitberechnung=v.zeitberechnung, name="K", karten=karten)
    v.continuous_learning = True
    karte, name = v.waehle_card_vergessene(s)
    assert karte in karten, karte
print "fertig"
""")


if __name__ == "__main__":
    unittest.main()
