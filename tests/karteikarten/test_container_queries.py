# -*- coding: utf-8 -*-
"""HaendesammlungContainer: queries over all collections and the fudge and due
listings."""
import StringIO
import sys
import unittest

from kx7 import karteikarten
import fakes
from fakes import container, halter


class Sammlung(fakes.Sammlung):
    """A fake collection whose clone and card removal work on its card dict."""

    def clone(self):
        self.protokoll.append((self, "clone", (), {}))
        klon = Sammlung(self.protokoll, self.name, dict(self.karten), **self.antworten)
        klon.quelle = self
        return klon

    def remove_card(self, bezeichner):
        self.protokoll.append((self, "remove_card", (bezeichner,), {}))
        del self.karten[bezeichner]


class Diagnose(object):
    """Switches the module's debug_status on for a block."""

    def __enter__(self):
        karteikarten.debug_status = True

    def __exit__(self, *exc):
        karteikarten.debug_status = False


def ausgabe(f):
    alt, sys.stdout = sys.stdout, StringIO.StringIO()
    try:
        f()
        return sys.stdout.getvalue()
    finally:
        sys.stdout = alt


STERNE = "*" * 50


class EmptyRegistry(unittest.TestCase):

    def test_results_without_collections(self):
        c = container()
        self.assertIs(type(c.iterate_get_anzahl_neu_wird_heute_nicht_gelernt()), int)
        self.assertEqual(c.iterate_get_anzahl_neu_wird_heute_nicht_gelernt(), 0)
        self.assertIsNone(c.get_anzahl_karte_alt_erfolgreich_wiederholt_heute_richtige_sammlung("A"))
        self.assertEqual(c.iterate_get_faellige_cards(), [])
        self.assertEqual(c.iterate_get_cardpointer_vergessene_karten(0), [])
        self.assertEqual(c.iterate_get_anzahl_karten_reizung_karteikarte(), (0, 0))
        self.assertEqual(c.iterate_get_neue_ueber_grenzwert(2), 0)
        self.assertEqual(ausgabe(c.iterate_show_fudge), STERNE + "\n" + STERNE + "\n")
        self.assertEqual(ausgabe(c.iterate_show_due), STERNE + "\n" + STERNE + "\n")

    def test_arguments(self):
        c = container()
        self.assertRaises(TypeError, c.get_anzahl_karte_alt_erfolgreich_wiederholt_heute_richtige_sammlung)
        self.assertRaises(TypeError, c.iterate_get_cardpointer_vergessene_karten)
        self.assertRaises(TypeError, c.iterate_get_neue_ueber_grenzwert)
        self.assertRaises(TypeError, c.iterate_show_due, 1)
        self.assertEqual(c.iterate_get_faellige_cards(voraus=5), [])


class UnviewedNewCards(unittest.TestCase):

    def umlauf(self, *listen):
        return [Sammlung([], get_neue_karten_im_umlauf={"gesamt": ["x"] * 9, "gesamt_nicht_angesehen": l})
                for l in listen]

    def test_sum_of_the_unviewed_lists(self):
        c = container(*self.umlauf(["A-1", "A-2"], [], ["B-1", "B-2", "B-3"]))
        self.assertEqual(c.iterate_get_anzahl_neu_wird_heute_nicht_gelernt(), 5)

    @unittest.skipUnless(__debug__, "the checks are assertions")
    def test_diagnosis_rejects_an_identifier_listed_twice(self):
        doppelt = [self.umlauf(["A-1"], ["A-1"]), self.umlauf(["A-1", "A-1"])]
        for sammlungen in doppelt:
            c = container(*sammlungen)
            self.assertEqual(c.iterate_get_anzahl_neu_wird_heute_nicht_gelernt(), 2)
            with Diagnose():
                self.assertRaises(AssertionError, c.iterate_get_anzahl_neu_wird_heute_nicht_gelernt)
        with Diagnose():
            c = container(*self.umlauf(["A-1"], ["B-1"]))
            self.assertEqual(c.iterate_get_anzahl_neu_wird_heute_nicht_gelernt(), 2)


class FirstOfTheName(unittest.TestCase):

    def test_the_first_collection_of_the_name_answers_unchanged(self):
        log = []
        antwort = object()
        b = Sammlung(log, "B", get_anzahl_karte_alt_erfolgreich_wiederholt_heute=1)
        a1 = Sammlung(log, "A", get_anzahl_karte_alt_erfolgreich_wiederholt_heute=antwort)
        a2 = Sammlung(log, "A", get_anzahl_karte_alt_erfolgreich_wiederholt_heute=2)
        c = container(b, a1, a2)
        self.assertIs(c.get_anzahl_karte_alt_erfolgreich_wiederholt_heute_richtige_sammlung(name="A"), antwort)
        self.assertEqual(log, [(a1, "get_anzahl_karte_alt_erfolgreich_wiederholt_heute", (), {})])
        self.assertIsNone(c.get_anzahl_karte_alt_erfolgreich_wiederholt_heute_richtige_sammlung("a"))


class DueCards(unittest.TestCase):
    """The due card dicts of every collection, each dict object once, in
    collection and holder order (a set cannot hold card dicts)."""

    def test_each_card_dict_once_in_order(self):
        geteilt, d1, d2, gleich = {"fudge": 1}, {"fudge": 2}, {"fudge": 3}, {"fudge": 3}
        log = []
        s1 = Sammlung(log, get_faellige_cards=halter(d1, geteilt))
        s2 = Sammlung(log, "B", get_faellige_cards=halter())
        s3 = Sammlung(log, get_faellige_cards=halter(geteilt, d2, gleich, d2))
        ergebnis = container(s1, s2, s3).iterate_get_faellige_cards()
        self.assertEqual([id(k) for k in ergebnis], [id(d1), id(geteilt), id(d2), id(gleich)])
        self.assertEqual(log, [(s, "get_faellige_cards", (), {"voraus": 0}) for s in (s1, s2, s3)])
        del log[:]
        container(s1).iterate_get_faellige_cards(600)
        self.assertEqual(log[0][3], {"voraus": 600})


class ForgottenCardClones(unittest.TestCase):

    def test_each_clone_keeps_only_the_forgotten_cards(self):
        log = []
        karten1 = {"A-1": {}, "A-2": {}, "A-3": {}, "metadata": {}}
        s1 = Sammlung(log, "A", karten1, get_vergessene_karten={"A-2"})
        s2 = Sammlung(log, "B", {"B-1": {}}, get_vergessene_karten=set())
        s3 = Sammlung(log, "C", {}, get_vergessene_karten=["C-9"])
        c = container(s1, s2, s3)
        klone = c.iterate_get_cardpointer_vergessene_karten(zeitpunkt_vergangenheit=1000)
        self.assertEqual([k.quelle for k in klone], [s1, s2, s3])
        self.assertEqual(sorted(klone[0].karten), ["A-2", "metadata"])
        self.assertEqual(klone[1].karten, {})     # nothing forgotten: an empty clone at its place
        self.assertEqual(klone[2].karten, {})
        # the sources and the registry stay as they were
        self.assertEqual(sorted(s1.karten), ["A-1", "A-2", "A-3", "metadata"])
        self.assertEqual(s2.karten, {"B-1": {}})
        self.assertEqual(c.liste_aller_sammlungen, [s1, s2, s3])
        # the clone is made first, then the source is asked; cards are removed from the clone only
        self.assertEqual(log[:2], [(s1, "clone", (), {}),
                                   (s1, "get_vergessene_karten", (), {"zeitpunkt_vergangenheit": 1000})])
        entfernt = sorted(args[0] for s, op, args, _ in log if op == "remove_card" and s is klone[0])
        self.assertEqual(entfernt, ["A-1", "A-3"])


class BiddingAndFlashCardCounts(unittest.TestCase):

    def test_element_wise_sums(self):
        c = container(Sammlung([], get_anzahl_karten_reizung_karteikarte=(3, 10)),
                      Sammlung([], get_anzahl_karten_reizung_karteikarte=[1, 4]))
        self.assertEqual(c.iterate_get_anzahl_karten_reizung_karteikarte(), (4, 14))

    def test_an_answer_of_other_than_two_values_fails(self):
        for antwort, fehler in [((1, 2, 3), ValueError), ((1,), ValueError), ((), ValueError), (5, TypeError)]:
            c = container(Sammlung([], get_anzahl_karten_reizung_karteikarte=antwort))
            self.assertRaises(fehler, c.iterate_get_anzahl_karten_reizung_karteikarte)


class SurplusOfNewCards(unittest.TestCase):

    def sammlung(self, log, angesehen, gesamt, stellbar, karten=5):
        umlauf = {"gesamt": ["N-%d" % i for i in range(gesamt)], "gesamt_nicht_angesehen": []}
        return Sammlung(log, karten=dict(("K-%d" % i, {}) for i in range(karten)),
                        get_anzahl_neue_karten_heute_angesehen=angesehen,
                        get_neue_karten_im_umlauf=lambda: dict(umlauf),
                        berechne_anzahl_neue_karten_faellig_stellbar=stellbar)

    def test_limit_is_the_larger_of_grenzwert_and_cards_viewed(self):
        for angesehen, grenze in [(5, 5), (1, 2), (2.0, 2)]:
            log = []
            s = self.sammlung(log, angesehen, 4, 1)
            self.assertEqual(container(s).iterate_get_neue_ueber_grenzwert(grenzwert=2), 3)
            aufruf = [e for e in log if e[1] == "berechne_anzahl_neue_karten_faellig_stellbar"][0]
            self.assertEqual(aufruf[3], {"grenzwert_neue_karten": grenze, "modus_vergessene_karten": False,
                                         "neue_karten_soll": 5})
            self.assertIs(type(aufruf[3]["grenzwert_neue_karten"]), type(grenze))
            self.assertIs(aufruf[3]["modus_vergessene_karten"], False)

    def test_surpluses_add_up_negative_ones_too(self):
        log = []
        s1 = self.sammlung(log, 0, 6, 2)
        s2 = self.sammlung(log, 0, 1, 4, karten=3)
        c = container(s1, s2)
        self.assertEqual(c.iterate_get_neue_ueber_grenzwert(2), 1)
        # every collection keeps this run's in-circulation mapping, stored before the allowance is asked
        self.assertEqual(len(s1.neue_dict["gesamt"]), 6)
        self.assertEqual(len(s2.neue_dict["gesamt"]), 1)
        self.assertEqual([e[1] for e in log[:3]], ["get_anzahl_neue_karten_heute_angesehen",
                                                    "get_neue_karten_im_umlauf",
                                                    "berechne_anzahl_neue_karten_faellig_stellbar"])
        if not __debug__:
            return
        with Diagnose():
            self.assertRaises(AssertionError, c.iterate_get_neue_ueber_grenzwert, 2)
            self.assertEqual(container(s1).iterate_get_neue_ueber_grenzwert(2), 4)

    def test_the_metadata_entry_is_no_card(self):
        log = []
        s = self.sammlung(log, 0, 3, 1, karten=2)
        s.karten["metadata"] = {}
        container(s).iterate_get_neue_ueber_grenzwert(2)
        self.assertEqual(log[-1][3]["neue_karten_soll"], 2)


class Listings(unittest.TestCase):

    def test_one_line_per_card_between_two_star_lines(self):
        karten1 = {"A-1": {"fudge": 7, "due": 1767225600.0}, "A-2": {"fudge": 12, "due": "done"},
                   "metadata": {"neu": {}}}
        karten2 = {u"B-1": {"fudge": 1, "due": None}}
        c = container(Sammlung([], "A", karten1), Sammlung([], "B", karten2))
        for methode, feld in [("iterate_show_fudge", "fudge"), ("iterate_show_due", "due")]:
            zeilen = ausgabe(getattr(c, methode)).split("\n")
            erwartet = ([STERNE] + ["%s\t%s" % (b, karten1[b][feld]) for b in karten1 if b != "metadata"] +
                        ["B-1\t%s" % karten2[u"B-1"][feld], STERNE, ""])
            self.assertEqual(zeilen, erwartet, methode)

    def test_a_card_without_the_field_fails_after_the_lines_written(self):
        c = container(Sammlung([], "A", {"A-1": {"due": 5}}))
        geschrieben = []

        def zeigen():
            try:
                c.iterate_show_fudge()
            except KeyError:
                geschrieben.append(sys.stdout.getvalue())
        ausgabe(zeigen)
        self.assertEqual(geschrieben, [STERNE + "\n"])


if __name__ == "__main__":
    unittest.main()
