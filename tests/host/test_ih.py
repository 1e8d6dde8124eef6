# -*- coding: utf-8 -*-
import json
import unittest

import ih
from ih import importiere_haende

HAENDE = [{"teiler": 0, "fragetext": u"Was reizt Nord?"}, {"teiler": 1, "loesung": {"1": [[], "", ""]}}]


class ImportiereHaendeTest(unittest.TestCase):

    def setUp(self):
        ih.vergiss_alle_haende()

    def test_text_import_then_single_hands_by_key(self):
        haende = importiere_haende(haendeliste=json.dumps(HAENDE), modul_kurz="Kurs").make_haendeliste()
        self.assertEqual(haende, HAENDE)
        # the card selection's form: a list of hand keys and the module part with its dot
        einzeln = importiere_haende(["hand2"], "Kurs.").make_haendeliste()
        self.assertEqual(einzeln, [HAENDE[1]])
        einzeln[0]["teiler"] = 3
        self.assertEqual(importiere_haende(["hand2"], "Kurs").make_haendeliste()[0]["teiler"], 1)

    def test_registered_hands_and_empty_list(self):
        ih.registriere_haende("Kurs", HAENDE)
        self.assertEqual(importiere_haende(["hand1"], "Kurs.").make_haendeliste(), [HAENDE[0]])
        self.assertEqual(importiere_haende(haendeliste="[]", modul_kurz="Leer").make_haendeliste(), [])

    def test_bad_input_gives_clear_errors(self):
        faelle = [
            (("[{", "Kurs"), ValueError),
            (('{"teiler": 0}', "Kurs"), ValueError),
            (('[{"teiler": 0}, 5]', "Kurs"), ValueError),
            ((["hand1"], "Unbekannt"), KeyError),
            ((42, "Kurs"), TypeError),
        ]
        for argumente, fehler in faelle:
            with self.assertRaises(fehler, msg=repr(argumente)):
                importiere_haende(*argumente)
        ih.registriere_haende("Kurs", HAENDE)
        for schluessel, fehler in (("hand3", KeyError), ("hand0", ValueError), ("karte1", ValueError)):
            with self.assertRaises(fehler, msg=schluessel):
                importiere_haende([schluessel], "Kurs")


if __name__ == "__main__":
    unittest.main()
