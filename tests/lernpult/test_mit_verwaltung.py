# -*- coding: utf-8 -*-
"""The statistics view on the real flash-card manager and collection store."""
import unittest

from kx7 import karteikarten
from hilfen import LernpultTestCase

THEMA = dict((n, {"fragetext": "Frage %d" % n, "antworttext": "Antwort %d" % n}) for n in (1, 2, 3))


class MitVerwaltung(LernpultTestCase):

    def setUp(self):
        LernpultTestCase.setUp(self)
        self.gui.erstelle_neue_karteikartenverwaltung(vorauslernen=2)
        self.lzv = self.gui.lzv
        self.lzv.add_haendesammlung(modul=THEMA, name="Kurs1")

    def test_manager_is_made_once_and_reconfigured(self):
        self.assertIsInstance(self.lzv, karteikarten.Karteikartenverwaltung)
        self.assertEqual(self.lzv.vorauslernen_tage, 2)
        self.gui.erstelle_neue_karteikartenverwaltung(kontinuierliches_lernen=True, nur_neue=True)
        self.assertIs(self.gui.lzv, self.lzv)
        self.assertEqual((self.lzv.vorauslernen_tage, self.lzv.continuous_learning, self.lzv.nur_neue_karten_anzeigen),
                         (2, True, True))
        self.assertEqual([s.name for s in self.lzv.hc.liste_aller_sammlungen], ["Kurs1"])
        self.assertTrue(self.gui.check_continuous_learning())

    def test_a_new_card_is_fetched_and_the_figures_add_up(self):
        karte = self.gui.make_karteikarte()
        self.assertIsInstance(karte, karteikarten.Karteikarte)
        self.assertIn(karte.get_frage(), [t["fragetext"] for t in THEMA.values()])
        ausstehend = self.gui.berechne_press_good_ausstehend()
        neu = self.lzv.calculate_anzahl_press_good_bis_mature(karteikarten.Karteikarte(None, "test", 0))
        self.assertEqual((ausstehend["anzahl"], ausstehend["reizung"]), (3 * neu, 0))
        self.assertEqual(self.gui.gesamte_lerndauer_berechnen(0, 3), (0.0, round(7.0 * 3 * neu, 2)))
        a, g, p, details = self.gui.get_prozent_karten_ausstehend_heute_alle()
        self.assertEqual((a, g, p), (0, 3, 0.0))
        self.assertEqual(details["neue_angehoben_durch_mehr_gelernt"], 3)
        self.assertEqual(self.gui.lernerfolg(heute=True)["text"], "Heute noch keine Wiederholungen!")

    def test_unknown_current_collection_counts_no_due_cards(self):
        self.lzv.sammlungsort_name = "Kurs1"
        bekannt = self.gui.get_prozent_karten_gelernt()
        self.lzv.sammlungsort_name = "Nicht-geladen"
        self.assertEqual(self.gui.get_prozent_karten_gelernt(), bekannt)
        self.lzv.remove_alle_haendesammlungen()
        self.assertEqual(self.gui.get_prozent_karten_gelernt(), 0)


if __name__ == "__main__":
    unittest.main()
