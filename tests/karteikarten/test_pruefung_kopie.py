# -*- coding: utf-8 -*-
"""The button labels' dry runs copy the card with the module's deepcopy: a
deepcopy replaced in the copy module before kx7 is imported (as a test's
patch or a program's wrapper does it) is called for every copy, as plain
Python's `from copy import deepcopy` would call it, just as often as a
deepcopy put into the module after its import."""
import os
import unittest

import kx7test

HIER = os.path.dirname(os.path.abspath(__file__))

LAUF = """
import copy, sys, unittest
sys.path.insert(0, %r)
echt = copy.deepcopy
aufrufe = []

def spion(x, memo=None):
    aufrufe.append(type(x).__name__)
    return echt(x, memo)
if sys.argv[1] == "vorher":
    copy.deepcopy = spion
from test_verwaltung_scheduler import SchedulerTestCase
from kx7 import karteikarten
karteikarten.deepcopy = spion

class Fall(SchedulerTestCase):
    def runTest(self):
        self.v.schedule = lambda **kw: 1.0
        for felder in ({}, {"learnstatus": "learned", "interval": 10, "karte_ist_neu": False}):
            self.v.get_interval_responses(self.karte(**felder))
        print repr(aufrufe.count("Karteikarte"))
ergebnis = unittest.TextTestRunner().run(Fall())
sys.exit(0 if ergebnis.wasSuccessful() else 1)
""" % HIER


class ReplacedDeepcopy(unittest.TestCase):

    def kopien(self, wann):
        code, aus = kx7test.run_python(LAUF, argumente=[wann], zeitlimit=60)
        self.assertEqual(code, 0, aus)
        return int([z for z in aus.splitlines() if z.isdigit()][-1])

    def test_a_deepcopy_replaced_before_the_import_copies_every_card(self):
        nachher = self.kopien("nachher")
        self.assertGreater(nachher, 2)
        self.assertEqual(self.kopien("vorher"), nachher)


if __name__ == "__main__":
    unittest.main()
