# -*- coding: utf-8 -*-
"""The hand importer keeps copies of the hand records it is given: nothing
the caller does to its records afterwards, or to the records it got back,
changes the hands that the importer hands out later."""
import copy
import json
import unittest

import ih
from ih import importiere_haende
from symbols import Direction


class KopienTest(unittest.TestCase):

    def test_imports_keep_no_object_of_the_caller(self):
        ih.vergiss_alle_haende()
        haende = json.loads(json.dumps([{"teiler": 1, "reizung": ["p"], "loesung": {"ende": 0}}]))
        ergebnis = importiere_haende(haende, "Kurs").make_haendeliste()
        ergebnis[0]["reizung"].append("x")
        haende[0]["loesung"]["ende"] = 5
        self.assertEqual(importiere_haende(["hand1"], "Kurs").make_haendeliste(),
                         [{"teiler": 1, "reizung": ["p"], "loesung": {"ende": 0}}])
        ih.vergiss_alle_haende()


def typisiert(x):
    """Values with their types, NaN as a text, so that equal means equal in type too."""
    if isinstance(x, dict):
        return (type(x).__name__, sorted((typisiert(k), typisiert(v)) for k, v in x.items()))
    if isinstance(x, list):
        return (type(x).__name__, [typisiert(t) for t in x])
    return (type(x).__name__, repr(x))


TEXTE = [
    '[{"teiler": 0, "spieler": 3, "loesung": {"1": [[], "", ""], "12": [1], "ende": 12, "x1": 0}}, '
    '{"teiler": 4, "spieler": true, "reizung": ["1SA", "pass"], "nord": "742.KD5.ADB3.KT9"}]',
    '[{"wert": NaN, "gross": 123456789012345678901234567890, "klein": -0.0, "unendlich": -Infinity}]',
    '[{"text": "Pik \\u00e4 \\ud83c\\udca1", "doppelt": 1, "doppelt": 2, "tief": {"a": [{"b": [null]}]}}]',
    '[{}, {"teiler": "0", "spieler": 2.0, "loesung": []}]',
]


class TextImportTest(unittest.TestCase):
    """Single hands of a text import are the records the import gave, as
    they were then, whatever the caller did to those since."""

    def setUp(self):
        ih.vergiss_alle_haende()

    tearDown = setUp

    def test_single_hands_are_the_imported_records(self):
        for text in TEXTE:
            haende = importiere_haende(haendeliste=text, modul_kurz="Kurs").make_haendeliste()
            damals = copy.deepcopy(haende)
            for hand in haende:
                hand.clear()
            for nummer, erwartet in enumerate(damals, 1):
                einzeln = importiere_haende(["hand%d" % nummer], "Kurs.").make_haendeliste()
                self.assertEqual(typisiert(einzeln), typisiert([erwartet]), text)
                einzeln[0]["neu"] = 1
                self.assertEqual(typisiert(importiere_haende(["hand%d" % nummer], "Kurs").make_haendeliste()),
                                 typisiert([erwartet]))

    def test_the_last_import_or_registration_counts(self):
        importiere_haende('[{"teiler": 1}]', "Kurs")
        ih.registriere_haende("Kurs", [{"teiler": 7}])
        self.assertEqual(importiere_haende(["hand1"], "Kurs").make_haendeliste(), [{"teiler": 7}])
        importiere_haende('[{"teiler": 2}]', "Kurs")
        importiere_haende('[{"teiler": 3}, {}]', "Kurs.")
        self.assertEqual(importiere_haende(["hand2", "hand1"], "Kurs").make_haendeliste(), [{}, {"teiler": Direction[3]}])
        importiere_haende([{"teiler": 0}], "Kurs")
        self.assertEqual(importiere_haende(["hand1"], "Kurs").make_haendeliste(), [{"teiler": 0}])
        with self.assertRaises(ValueError):
            importiere_haende('[{"teiler": 1}', "Kurs")
        self.assertEqual(importiere_haende(["hand1"], "Kurs").make_haendeliste(), [{"teiler": 0}])
        importiere_haende("[]", "Leer")
        with self.assertRaises(KeyError):
            importiere_haende(["hand1"], "Leer")
        ih.vergiss_alle_haende()
        with self.assertRaises(KeyError):
            importiere_haende(["hand1"], "Kurs")


if __name__ == "__main__":
    unittest.main()
