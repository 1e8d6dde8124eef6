# -*- coding: utf-8 -*-
"""HaendesammlungContainer: totals of the collections' counters and of today's
answer figures; tests, maxima, sums and joined lists over all collections."""
import unittest

from kx7 import karteikarten
from fakes import Sammlung, container


# method, collection operation asked without arguments
ZAEHLER = [
    ("iterate_anzahl_karte_erfolgreich_gelernt", "anzahl_karte_erfolgreich_gelernt"),
    ("iterate_anzahl_erfolgreich_wiederholte_karten", "anzahl_erfolgreich_wiederholte_karten"),
    ("iterate_anzahl_wiederholte_karten", "anzahl_wiederholte_karten"),
    ("iterate_anzahl_alte_karten_gleich_richtig_alle", "anzahl_alte_karten_gleich_richtig_alle_daten"),
    ("iterate_anzahl_alte_karten_gleich_richtig_heute", "anzahl_alte_karten_gleich_richtig_heute"),
    ("iterate_anzahl_heute_falsch", "anzahl_heute_falsch"),
    ("iterate_anzahl_heute_falsch_alle_daten", "anzahl_karten_heute_falsch_alle_daten"),
    ("iterate_get_anzahl_neue_karten_heute_angesehen", "get_anzahl_neue_karten_heute_angesehen"),
    ("iterate_get_anzahl_vormals_neu_heute", "get_anzahl_vormals_neu_heute"),
    ("iterate_get_anzahl_neue_karten_gleich_richtig", "get_anzahl_neue_karten_gleich_richtig"),
    ("iterate_anzahl_again_in_queue", "anzahl_again_in_queue"),
    ("get_anzahl_karten", "get_anzahl_karten"),
]

METADATEN = [
    ("iterate_anzahl_neue_karten_heute", "neu"),
    ("iterate_anzahl_wiederholte_karten_heute", "wiederholt"),
    ("iterate_anzahl_wiederholt_richtig_karten_heute", "wiederholt_richtig"),
    ("anzahl_wiederholt_richtig_karten_heute_richtige_sammlung", "wiederholt_richtig"),
    ("iterate_anzahl_alte_karten_heute", "alt"),
    ("iterate_anzahl_alte_karten_heute_richtig", "alt_richtig"),
    ("iterate_anzahl_erneut_gelernte_karten_heute", "erneut_gelernt"),
    ("iterate_anzahl_erneut_gelernte_karten_heute_richtig", "erneut_gelernt_richtig"),
]

PLANMAESSIG = [
    ("iterate_anzahl_heute_planmaessig_wiederholte_karten", "anzahl_heute_planmaessig_wiederholte_karten"),
    ("iterate_anzahl_insgesamt_planmaessig_wiederholte_karten", "anzahl_insgesamt_planmaessig_wiederholte_karten"),
]

BEZEICHNER = [
    ("iterate_get_anzahl_heute_erstmalig_faellig_gestellt_noch_faellig",
     "get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig"),
    ("iterate_get_neue_karten", "get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig"),
]

NULLSUMMEN = ([m for m, _ in ZAEHLER + METADATEN + PLANMAESSIG + BEZEICHNER] +
              ["get_max_neue_karten_vorhanden", "iterate_get_due_today", "iterate_get_neue_karten_mit_erfolglos"])


def metadaten(werte):
    """A get_metadata_heute that answers from a dict of keys."""
    return lambda key: werte.get(key)


class EmptyRegistry(unittest.TestCase):

    def test_every_total_is_the_integer_zero(self):
        c = container()
        for methode in NULLSUMMEN:
            ergebnis = getattr(c, methode)()
            self.assertIs(type(ergebnis), int, methode)
            self.assertEqual(ergebnis, 0, methode)
        self.assertEqual(c.iterate_wiederholbare_ueber_grenzwert(1, 2, 3), 0)
        self.assertIs(c.heute_faellig_gestellt_kleiner_grenzwert(5), False)
        self.assertIs(c.existiert_sammlung_heute_faellig_gestellt_kleiner_grenzwert_neue_karten(5), False)
        self.assertEqual(c.iterate_get_heute_wiederholt_erfolgreich_noch_faellig(), [])
        self.assertEqual(c.iterate_get_heute_wiederholt_nicht_erfolgreich(), [])
        self.assertIsNone(c.iterate_get_vergessene_karten(0))
        # with no collection, a voraus that cannot be added is never added
        self.assertEqual(c.iterate_get_due_today("x"), 0)

    def test_the_totals_take_no_argument(self):
        c = container()
        for methode in NULLSUMMEN:
            if methode in ("iterate_get_due_today", "iterate_anzahl_heute_falsch_alle_daten"):
                continue
            self.assertRaises(TypeError, getattr(c, methode), "A")
        self.assertRaises(TypeError, c.iterate_anzahl_heute_falsch_alle_daten, [], [])
        self.assertRaises(TypeError, c.iterate_anzahl_heute_falsch_alle_daten, sammlungen=[])


class CounterTotals(unittest.TestCase):
    """The counters are added as they come: no truth test, no conversion."""

    def test_each_collection_is_asked_its_own_operation_once_in_order(self):
        for methode, operation in ZAEHLER:
            log = []
            s1, s2, s3 = (Sammlung(log, **{operation: n}) for n in (3, 0, 4))
            self.assertEqual(getattr(container(s1, s2, s3, s1), methode)(), 10, methode)
            self.assertEqual(log, [(s, operation, (), {}) for s in (s1, s2, s3, s1)], methode)

    def test_values_are_added_by_the_runtime(self):
        for methode, operation in ZAEHLER:
            c = container(Sammlung([], **{operation: 2}), Sammlung([], **{operation: 0.5}))
            self.assertEqual(getattr(c, methode)(), 2.5, methode)
            c = container(Sammlung([], **{operation: True}), Sammlung([], **{operation: 2L}))
            self.assertEqual(getattr(c, methode)(), 3, methode)
            for falsch in (None, [], "1"):
                c = container(Sammlung([], **{operation: 1}), Sammlung([], **{operation: falsch}))
                self.assertRaises(TypeError, getattr(c, methode))

    def test_wrong_answers_of_a_given_sequence(self):
        log = []
        alle = Sammlung(log, anzahl_karten_heute_falsch_alle_daten=100)
        s1 = Sammlung(log, anzahl_karten_heute_falsch_alle_daten=2)
        s2 = Sammlung(log, anzahl_karten_heute_falsch_alle_daten=5)
        c = container(alle)
        self.assertEqual(c.iterate_anzahl_heute_falsch_alle_daten(liste=[]), 0)
        self.assertEqual(c.iterate_anzahl_heute_falsch_alle_daten((s1, s2)), 7)
        self.assertEqual(c.iterate_anzahl_heute_falsch_alle_daten(None), 100)
        self.assertEqual([e[0] for e in log], [s1, s2, alle])
        # a given sequence does not read the registry at all
        leer = karteikarten.HaendesammlungContainer.__new__(karteikarten.HaendesammlungContainer)
        self.assertEqual(leer.iterate_anzahl_heute_falsch_alle_daten([s1]), 2)
        self.assertRaises(AttributeError, leer.iterate_anzahl_heute_falsch_alle_daten)
        self.assertRaises(TypeError, c.iterate_anzahl_heute_falsch_alle_daten, 5)

    def test_doc_texts(self):
        C = karteikarten.HaendesammlungContainer
        self.assertEqual(C.iterate_anzahl_wiederholte_karten.__doc__,
                         " Anzahl Wiederholungen alle Sammlungen, aber nur heute ")
        self.assertEqual(C.iterate_anzahl_erfolgreich_wiederholte_karten.__doc__, " deprecated? ")
        self.assertEqual(C.iterate_anzahl_alte_karten_gleich_richtig_alle.__doc__, "deprecated")
        self.assertIsNone(C.get_anzahl_karten.__doc__)


class TodaysFigures(unittest.TestCase):
    """The per-day counters and schedule counts count a false value as 0; the
    identifier totals add list lengths."""

    def test_metadata_totals_read_their_key_by_keyword(self):
        for methode, key in METADATEN:
            log = []
            s = [Sammlung(log, name="N%d" % i, get_metadata_heute=metadaten({key: n, "andere": 50}))
                 for i, n in enumerate((3, None, 0, 4))]
            self.assertEqual(getattr(container(*s), methode)(), 7, methode)
            self.assertEqual(log, [(x, "get_metadata_heute", (), {"key": key}) for x in s], methode)

    def test_schedule_counts(self):
        for methode, operation in PLANMAESSIG:
            log = []
            s1, s2, s3 = (Sammlung(log, **{operation: n}) for n in (4, None, False))
            self.assertEqual(getattr(container(s1, s2, s3), methode)(), 4, methode)
            self.assertEqual(log, [(s, operation, (), {}) for s in (s1, s2, s3)], methode)
            # a true value that is not a number cannot be added
            self.assertRaises(TypeError, getattr(container(Sammlung([], **{operation: ["x"]})), methode))

    def test_identifier_totals_add_lengths(self):
        for methode, operation in BEZEICHNER:
            log = []
            s1, s2, s3 = (Sammlung(log, **{operation: l}) for l in (["a", "b"], [], ("a", "b", "c", "d", "a")))
            self.assertEqual(getattr(container(s1, s2, s3), methode)(), 7, methode)
            self.assertEqual(log, [(s, operation, (), {}) for s in (s1, s2, s3)], methode)
            self.assertRaises(TypeError, getattr(container(Sammlung([], **{operation: None})), methode))


class Tests(unittest.TestCase):

    def test_formerly_new_below_the_limit(self):
        # answers, grenzwert, result, how many collections are asked
        faelle = [((2, 1), 2, True, 2), ((1, 5), 2, True, 1), ((3, 3), 3, False, 2), ((), 0, False, 0)]
        for antworten, grenzwert, erwartet, gefragt in faelle:
            log = []
            c = container(*[Sammlung(log, get_anzahl_vormals_neu_heute=a) for a in antworten])
            self.assertIs(c.heute_faellig_gestellt_kleiner_grenzwert(grenzwert=grenzwert), erwartet)
            self.assertEqual(len(log), gefragt)
            self.assertTrue(all(e[1:] == ("get_anzahl_vormals_neu_heute", (), {}) for e in log))

    def test_learned_less_old_repeated_below_the_limit(self):
        # (learned, old repeated successfully today) per collection, grenzwert, result
        faelle = [([(5, 4)], 2, True), ([(7, 4)], 3, False), ([(7, 4), (3, 2)], 3, True), ([(9, 0)], 9, False)]
        for paare, grenzwert, erwartet in faelle:
            log = []
            c = container(*[Sammlung(log, anzahl_karte_erfolgreich_gelernt=g,
                                     get_anzahl_karte_alt_erfolgreich_wiederholt_heute=a) for g, a in paare])
            self.assertIs(c.existiert_sammlung_heute_faellig_gestellt_kleiner_grenzwert_neue_karten(grenzwert),
                          erwartet)
            # the old cards are asked first
            self.assertEqual([e[1] for e in log[:2]], ["get_anzahl_karte_alt_erfolgreich_wiederholt_heute",
                                                        "anzahl_karte_erfolgreich_gelernt"])

    def test_a_collection_that_passes_stops_the_walk(self):
        log = []
        c = container(Sammlung(log, anzahl_karte_erfolgreich_gelernt=1,
                               get_anzahl_karte_alt_erfolgreich_wiederholt_heute=1),
                      Sammlung(log))
        self.assertIs(c.existiert_sammlung_heute_faellig_gestellt_kleiner_grenzwert_neue_karten(1), True)
        self.assertRaises(AttributeError, c.existiert_sammlung_heute_faellig_gestellt_kleiner_grenzwert_neue_karten, 0)


class MaximumAndSums(unittest.TestCase):

    def test_maximum_of_new_cards(self):
        for antworten, erwartet in [((3, 7, 7, 2), 7), ((0, 0), 0), ((-4, -1), 0)]:
            c = container(*[Sammlung([], anzahl_due_none=a) for a in antworten])
            self.assertEqual(c.get_max_neue_karten_vorhanden(), erwartet)
        # among equal answers the first one found stays
        c = container(Sammlung([], anzahl_due_none=7), Sammlung([], anzahl_due_none=7.0))
        self.assertIs(type(c.get_max_neue_karten_vorhanden()), int)

    def test_due_today_looks_ahead_by_voraus_plus_vorauslernen(self):
        log = []
        s1 = Sammlung(log, get_due_today=lambda voraus: 2)
        s2 = Sammlung(log, get_due_today=lambda voraus: 3)
        c = container(s1, s2)
        c.vorauslernen = 30
        self.assertEqual(c.iterate_get_due_today(), 5)
        self.assertEqual(log, [(s1, "get_due_today", (), {"voraus": 30}), (s2, "get_due_today", (), {"voraus": 30})])
        del log[:]
        c.vorauslernen = 0
        self.assertEqual(c.iterate_get_due_today(voraus=600), 5)
        self.assertEqual([e[3] for e in log], [{"voraus": 600}] * 2)
        self.assertRaises(TypeError, c.iterate_get_due_today, "x")
        self.assertRaises(TypeError, container(Sammlung([], get_due_today=None)).iterate_get_due_today)

    def test_repeatable_over_the_limit(self):
        log = []
        s = [Sammlung(log, wiederholbare_ueber_grenzwert=a) for a in (None, 3, 0, 2)]
        self.assertEqual(container(*s).iterate_wiederholbare_ueber_grenzwert(1, grenzwert_wiederholungen=2, voraus=3),
                         5)
        self.assertEqual(log, [(x, "wiederholbare_ueber_grenzwert", (1, 2, 3), {}) for x in s])

    def test_new_cards_with_unsuccessful_ones(self):
        log = []
        s = Sammlung(log, get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig=["a", "b"],
                     get_bezeichner_neu_erfolglos=["a"])
        self.assertEqual(container(s, s).iterate_get_neue_karten_mit_erfolglos(), 6)
        self.assertEqual([e[1] for e in log[:2]], ["get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig",
                                                    "get_bezeichner_neu_erfolglos"])


class JoinedLists(unittest.TestCase):

    def test_identifiers_in_registry_order_asked_with_faellig_none(self):
        for methode, operation in [
                ("iterate_get_heute_wiederholt_erfolgreich_noch_faellig",
                 "get_bezeichner_wiederholt_erfolgreich_noch_faellig"),
                ("iterate_get_heute_wiederholt_nicht_erfolgreich",
                 "get_bezeichner_heute_wiederholt_nicht_erfolgreich")]:
            log = []
            l1, l2 = ["A-1", "A-2"], ("B-1",)
            s1, s2 = Sammlung(log, **{operation: l1}), Sammlung(log, **{operation: l2})
            c = container(s1, s2, s1)
            for args, kwargs in [((), {}), ((True,), {}), ((), {"faellig": True})]:
                del log[:]
                ergebnis = getattr(c, methode)(*args, **kwargs)
                self.assertEqual(ergebnis, ["A-1", "A-2", "B-1", "A-1", "A-2"], methode)
                self.assertEqual(log, [(s, operation, (), {"faellig": None}) for s in (s1, s2, s1)], methode)
            self.assertIsNot(getattr(c, methode)(), l1)
            self.assertEqual((l1, l2), (["A-1", "A-2"], ("B-1",)))
            self.assertRaises(TypeError, getattr(container(Sammlung([], **{operation: None})), methode))

    def test_forgotten_cards_are_asked_and_dropped(self):
        log = []
        s1, s2 = Sammlung(log, get_vergessene_karten=["x"]), Sammlung(log, get_vergessene_karten=["y"])
        self.assertIsNone(container(s1, s2).iterate_get_vergessene_karten(zeitpunkt_vergangenheit=1234))
        self.assertEqual(log, [(s, "get_vergessene_karten", (), {"zeitpunkt_vergangenheit": 1234}) for s in (s1, s2)])


if __name__ == "__main__":
    unittest.main()
