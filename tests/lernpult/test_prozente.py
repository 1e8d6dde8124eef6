# -*- coding: utf-8 -*-
"""Progress percentages: the shared rule, one topic in each mode, all
topics, today's new cards and the cards learned today."""
import unittest

import common_functions
from hilfen import JETZT, FakeSammlung, FakeVerwaltung, LernpultTestCase, kartendaten

TAG = 86400


def statistik(erfolgreich, neu_erfolgreich, neue_quote, **weitere):
    d = {"anzahl_erfolgreich": erfolgreich, "anzahl_neu_erfolgreich": neu_erfolgreich,
         "neue_angehoben_durch_mehr_gelernt": neue_quote}
    d.update(weitere)
    return d


class Prozentregel(LernpultTestCase):

    def test_get_prozent(self):
        faelle = [((3, 4), 75.0), ((1, 3), 33.33), ((2, 3), 66.67), ((5, 0), 0), ((5, 4), 125.0),
                  ((1, 800), 0.13), ((1, -4), -25.0), ((0, 7), 0.0), (("3", "4"), 75.0)]
        for (a, g), p in faelle:
            ergebnis = self.gui.get_prozent(a, gesamt=g)
            self.assertEqual(ergebnis, (a, g, p), (a, g))
            self.assertIs(type(ergebnis[2]), type(p), (a, g))
        a, g = object(), 0
        self.assertIs(self.gui.get_prozent(anzahl_karte_erfolgreich_gelernt=a, gesamt=g)[0], a)
        # The successes are converted first: their error comes before that of the total.
        with self.assertRaises(ValueError) as fehler:
            self.gui.get_prozent("a", "b")
        self.assertEqual(str(fehler.exception), "could not convert string to float: a")


class EinThema(LernpultTestCase):

    def test_normal_mode_counts_open_and_done_cards(self):
        d = statistik(4, 2, 5, extra="x")
        sammlung = FakeSammlung("Kurs1", statistik=d, wiederholungen=6)
        lzv = self.gui.lzv = FakeVerwaltung([sammlung], neue_quote=5, maximale_wiederholungen_pro_tag=50)
        a, g, p, details = self.gui.get_prozent_karten_ausstehend_heute_ein_thema(
            metadata=None, karten={}, name="Kurs1")
        self.assertEqual((a, g, p), (4, 6 + 5 - 2 + 4, round(400.0 / 13, 2)))
        self.assertIs(details, d)
        self.assertEqual(sammlung.log[-2:], [
            ("get_anzahl_moegliche_wiederholungen", (),
             {"grenzwert_wiederholungen": 50, "heute_erfolgreich_wiederholt": None, "voraus": 600}),
            ("statistik_erfolgreich_prozent_berechnen", (),
             {"grenzwert_neu": 5, "grenzwert_wiederholungen": 6, "voraus": 600})])
        # the given collection is used before the name is looked up
        andere = FakeSammlung("Anders", statistik=statistik(1, 0, 0), wiederholungen=0)
        self.assertEqual(self.gui.get_prozent_karten_ausstehend_heute_ein_thema({}, {}, "Kurs1", andere)[:3],
                         (1, 1, 100.0))
        with self.assertRaises(AttributeError):
            self.gui.get_prozent_karten_ausstehend_heute_ein_thema({}, {}, "Unbekannt")

    def test_only_new_cards_mode_wins_and_flags_compare_with_true(self):
        sammlung = FakeSammlung(statistik=statistik(9, 3, 4))
        faelle = [(True, True, "neu"), (1, False, "neu"), (2, True, "vergessen"), ("ja", 1, "vergessen"),
                  ("ja", 2, "normal"), (False, "ja", "normal")]
        for nur_neue, vergessen, modus in faelle:
            self.gui.lzv = FakeVerwaltung([sammlung], neue_quote=4, nur_neue_karten_anzeigen=nur_neue,
                                          modus_vergessene_karten=vergessen)
            ergebnis = self.gui.get_prozent_karten_ausstehend_heute_ein_thema({}, {}, sammlung.name, sammlung)
            erwartet = {"neu": (3, 4, 75.0, {}), "vergessen": (0, 0, 0, {"gesamt": 0, "anzahl_erfolgreich": 0}),
                        "normal": (9, 0 + 4 - 3 + 9, 90.0, sammlung.statistik)}[modus]
            self.assertEqual(ergebnis, erwartet, (nur_neue, vergessen))

    def test_forgotten_cards_mode(self):
        zurueck = JETZT - 3 * TAG
        karten = {"erledigt": kartendaten(due="done", zuletzt_vergessen=JETZT - TAG),
                  "erledigt_alt": kartendaten(due="done", zuletzt_vergessen=zurueck - 1),
                  "genau": kartendaten(due=JETZT, zuletzt_vergessen=zurueck),
                  "offen": kartendaten(due=JETZT, zuletzt_vergessen=JETZT - 60),
                  "nie": kartendaten(due="done", zuletzt_vergessen=None),
                  "metadata": {"heute_falsch": {}}}
        self.gui.lzv = FakeVerwaltung(modus_vergessene_karten=True, vergessen_wie_weit_zurueck=3)
        self.assertEqual(self.gui.get_prozent_karten_ausstehend_heute_ein_thema({}, karten, "Kurs1"),
                         (2, 2, 100.0, {"gesamt": 2, "anzahl_erfolgreich": 2}))
        karten["offen2"] = kartendaten(due=JETZT, zuletzt_vergessen=JETZT - 30)
        self.assertEqual(self.gui.get_prozent_karten_ausstehend_heute_ein_thema({}, karten, "Kurs1")[:3],
                         (2, 3, 66.67))
        del karten["offen2"]["zuletzt_vergessen"]
        with self.assertRaises(KeyError):
            self.gui.get_prozent_karten_ausstehend_heute_ein_thema({}, karten, "Kurs1")

    def test_forgotten_cards_mode_builds_no_calculator_for_an_empty_dict_and_honours_set_date(self):
        gebaut = []

        class Zeit(common_functions.Zeitberechnungen):
            def __init__(zeit, startzeit_tag=3):
                gebaut.append(startzeit_tag)
                common_functions.Zeitberechnungen.__init__(zeit, startzeit_tag)
        self.ersetzen(self.lernpult, "Zeitberechnungen", Zeit)
        self.gui.lzv = FakeVerwaltung(modus_vergessene_karten=True, vergessen_wie_weit_zurueck=1, startzeit_tag=4)
        self.assertEqual(self.gui.get_prozent_karten_ausstehend_heute_ein_thema({}, None, "Kurs1"),
                         (0, 0, 0, {"gesamt": 0, "anzahl_erfolgreich": 0}))
        self.assertEqual(gebaut, [])
        # with set_date the calculator counts back from the engine's start moment
        import datetime
        self.ersetzen(self.lernpult, "set_date", True)
        self.ersetzen(self.lernpult, "start_date", datetime.datetime.fromtimestamp(JETZT - 10 * TAG))
        karten = {"a": kartendaten(due="done", zuletzt_vergessen=JETZT - 5 * TAG)}
        self.assertEqual(self.gui.get_prozent_karten_ausstehend_heute_ein_thema({}, karten, "Kurs1")[:3],
                         (1, 1, 100.0))
        self.assertEqual(gebaut, [4])


class AlleThemen(LernpultTestCase):

    def test_sums_over_every_collection_and_merges_their_details(self):
        eins = FakeSammlung("Eins", statistik=statistik(2, 1, 3, nur_eins=1, gemeinsam="eins"), wiederholungen=4)
        zwei = FakeSammlung("Zwei", statistik=statistik(1, 0, 2, gemeinsam="zwei"), wiederholungen=1)
        self.gui.lzv = FakeVerwaltung([eins, zwei])
        erfolge, gesamt = 2 + 1, (4 + 3 - 1 + 2) + (1 + 2 - 0 + 1)
        a, g, p, details = self.gui.get_prozent_karten_ausstehend_heute_alle()
        self.assertEqual((a, g, p), (erfolge, gesamt, round(erfolge * 100.0 / gesamt, 2)))
        self.assertEqual((details["nur_eins"], details["gemeinsam"]), (1, "zwei"))

    def test_the_collections_fields_are_read_left_to_right(self):
        class Gelesen(FakeSammlung):
            gelesen = []

            def __getattribute__(self, name):
                if name in ("metadata", "karten", "name"):
                    Gelesen.gelesen.append(name)
                return FakeSammlung.__getattribute__(self, name)
        self.gui.lzv = FakeVerwaltung([Gelesen()])
        self.gui.get_prozent_karten_ausstehend_heute_ein_thema = lambda **kw: (0, 0, 0, {})
        self.gui.get_prozent_karten_ausstehend_heute_alle()
        self.assertEqual(Gelesen.gelesen, ["metadata", "karten", "name"])

    def test_nothing_planned_is_100_per_cent(self):
        self.gui.lzv = FakeVerwaltung()
        self.assertEqual(self.gui.get_prozent_karten_ausstehend_heute_alle(), (0, 0, 100, {}))
        self.gui.lzv = FakeVerwaltung([FakeSammlung()])
        self.assertEqual(self.gui.get_prozent_karten_ausstehend_heute_alle()[:3], (0, 0, 100))
        self.assertEqual(self.gui.get_prozent_karten_ausstehend_heute_ein_thema({}, {}, "Kurs1")[:3], (0, 0, 0))


class NeueUndGelernte(LernpultTestCase):

    def test_new_cards_of_one_collection(self):
        sammlung = FakeSammlung(statistik=statistik(0, 3, 8))
        lzv = self.gui.lzv = FakeVerwaltung(neue_quote=7)
        self.assertEqual(self.gui.get_prozent_neue_heute_erfolgreich_gelernt(sammlung=sammlung), (3, 8, 37.5))
        self.assertEqual(sammlung.log, [("set_state_neue_dict", (), {}),
                                        ("statistik_erfolgreich_prozent_berechnen", (),
                                         {"grenzwert_neu": 7, "grenzwert_wiederholungen": 0, "voraus": 600})])
        self.assertEqual(lzv.log, [("bestimme_grenzwert_neue_karten_heute", (sammlung,), {})])

    def test_cards_learned_against_reviewed_and_still_due_in_the_current_collection(self):
        eins, zwei = FakeSammlung("Eins", heute_faellig=5), FakeSammlung("Zwei", heute_faellig=3)
        faelle = [("Eins", 4, 2, 2 * 100.0 / 9), ("Zwei", 4, 2, 2 * 100.0 / 7),
                  # a current collection that is not registered has no due cards here
                  ("Unbekannt", 4, 2, 50.0), (None, 0, 0, 0)]
        for name, wiederholt, gelernt, prozent in faelle:
            self.gui.lzv = FakeVerwaltung([eins, zwei], sammlungsort_name=name)
            self.gui.lzv.hc.wiederholt, self.gui.lzv.hc.gelernt = wiederholt, gelernt
            self.assertEqual(self.gui.get_prozent_karten_gelernt(), round(prozent, 2) if prozent else 0, name)
        self.assertEqual(zwei.log[-1], ("get_due_today", (), {"voraus": 600}))

    def test_empty_registry_plans_nothing(self):
        self.gui.lzv = FakeVerwaltung(sammlungsort_name="Kurs1")
        self.assertEqual(self.gui.get_prozent_karten_gelernt(), 0)
        self.gui.lzv.hc.wiederholt, self.gui.lzv.hc.gelernt = 2, 1
        self.assertEqual(self.gui.get_prozent_karten_gelernt(), 50.0)


if __name__ == "__main__":
    unittest.main()
