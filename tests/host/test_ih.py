# -*- coding: utf-8 -*-
import json
import unittest

import ih
from ih import importiere_haende
from symbols import Direction

HAENDE = [{"teiler": 0, "fragetext": u"Was reizt Nord?"}, {"teiler": 1, "loesung": {"1": [[], "", ""]}}]


class ImportiereHaendeTest(unittest.TestCase):

    def setUp(self):
        ih.vergiss_alle_haende()

    def test_text_import_then_single_hands_by_key(self):
        haende = importiere_haende(haendeliste=json.dumps(HAENDE), modul_kurz="Kurs").make_haendeliste()
        # seat numbers from JSON become seat values
        self.assertEqual([h["teiler"] for h in haende], [Direction[0], Direction[1]])
        self.assertEqual(haende[1]["loesung"], {1: [[], "", ""]})
        # the card selection's form: a list of hand keys and the module part with its dot
        einzeln = importiere_haende(["hand2"], "Kurs.").make_haendeliste()
        self.assertEqual(einzeln, [haende[1]])
        einzeln[0]["teiler"] = 3
        self.assertEqual(importiere_haende(["hand2"], "Kurs").make_haendeliste()[0]["teiler"], Direction[1])

    def test_only_seat_numbers_become_seat_values(self):
        faelle = [({"teiler": 2, "spieler": 3}, {"teiler": Direction[2], "spieler": Direction[3]}),
                  ({"teiler": 4, "spieler": True}, {"teiler": 4, "spieler": True}),
                  ({"teiler": "0", "spieler": None}, {"teiler": "0", "spieler": None}),
                  ({"fragetext": "ohne Sitze"}, {"fragetext": "ohne Sitze"}),
                  ({"loesung": {"1": [], "12": [], "ende": 12, "x1": 0}},
                   {"loesung": {1: [], 12: [], "ende": 12, "x1": 0}})]
        for hand, erwartet in faelle:
            self.assertEqual(importiere_haende(json.dumps([hand]), "Kurs").make_haendeliste(), [erwartet], hand)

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
