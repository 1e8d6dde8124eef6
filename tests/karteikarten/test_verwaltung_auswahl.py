# -*- coding: utf-8 -*-
"""Karteikartenverwaltung: choosing the next card. get_card and the choice
across collections, forgotten-cards selection, the daily limits with the split
of five, the pick from a candidate list and the lowest-fudge searches, on a
real manager with stand-in collections and a fixed clock."""
import datetime
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host"))
import hilfen  # noqa: E402  (sets the local time zone first)
from hilfen import lokal  # noqa: E402

import haendesammlung  # noqa: E402
from kx7 import karteikarten  # noqa: E402

from fakes import Sammlung  # noqa: E402

JETZT = lokal(2026, 12, 26, 14, 20, 5)


def karte(**felder):
    """A stored card dict of a card never answered, with the given fields."""
    daten = {"fragetext": "F", "antworttext": "A", "learnstatus": "learning", "reps": 0, "lapses": 0,
             "due": None, "ease_factor": 250, "steps_index": 0, "interval": 0, "zuletzt_vergessen": None,
             "faellig_erstes_mal": None, "last_interval_no_lapse": [], "last_interval": [],
             "beantwortungszeiten": [], "karte_ist_neu": True, "letzte_antwort": None,
             "permanent_fudge_wdh": 1, "permanent_fudge_neu": 1, "fudge": 1}
    daten.update(felder)
    return daten


class VerwaltungTestCase(hilfen.AppDataTestCase):
    """A fresh manager on a fresh application-data directory, 26 Dec 2026 14:20:05."""

    def setUp(self):
        super(VerwaltungTestCase, self).setUp()
        self.v = karteikarten.Karteikartenverwaltung()
        self.v.maximale_wiederholungen_pro_tag = 50

    def sammlung(self, name, **karten):
        """A registered stand-in collection holding the given card dicts."""
        s = haendesammlung.Haendesammlung(zeitberechnung=self.v.zeitberechnung, name=name, karten=karten)
        self.v.hc.add(s)
        return s

    def tag(self, sammlung, **werte):
        """Today's per-day values of a collection."""
        for key, wert in werte.items():
            sammlung.metadata[key] = {"2026-12-26": wert}


class GetCard(VerwaltungTestCase):

    def waehlt(self, *antwort):
        self.v.waehle_card_aus_mehreren_sammlungen = lambda: antwort

    def test_the_card_is_built_from_its_collection_which_becomes_current(self):
        self.sammlung("Kurs", **{"Kurs-1": karte(fudge=1)})
        s = self.sammlung("Kurs_vergessen", **{"Kurs-1": karte(fudge=2, learnstatus="learned", interval=3)})
        self.v.sammlungsort_name = "Kurs"
        self.waehlt("Kurs-1", "Kurs_vergessen")
        k = self.v.get_card()
        self.assertIsInstance(k, karteikarten.Karteikarte)
        self.assertEqual((k.name, k.learnstatus, k.interval, k.startzeit_tag), ("Kurs-1", "learned", 3, 3))
        self.assertEqual(self.v.sammlungsort_name, "Kurs_vergessen")
        self.assertEqual(sorted(s.karten["Kurs-1"]["fudge"] for s in self.v.hc.liste_aller_sammlungen), [1, 2])

    def test_no_card_leaves_the_current_collection_but_renews_the_fudge_order(self):
        s = self.sammlung("Kurs", **dict(("Kurs-%d" % i, karte(fudge=0)) for i in range(1, 6)))
        self.v.sammlungsort_name = "Kurs"
        self.waehlt(None, "Kurs")
        self.assertIsNone(self.v.get_card())
        self.assertEqual(self.v.sammlungsort_name, "Kurs")
        self.assertEqual(sorted(k["fudge"] for k in s.karten.values()), [1, 2, 3, 4, 5])

    def test_an_empty_card_dict_gives_no_card_and_no_current_collection(self):
        s = self.sammlung("Kurs", **{"Kurs-1": {}})
        self.v.sammlungsort_name = "Kurs"
        self.v.hc.fudge_erneuern = lambda: None
        s.set_handinfo_nur_reizung = lambda **kw: None
        self.v.get_handinfo_from_cardpointer = lambda cardpointer: {}
        self.waehlt("Kurs-1", "Kurs")
        self.assertIsNone(self.v.get_card())
        self.assertIsNone(self.v.sammlungsort_name)

    def test_a_bidding_only_card_gets_its_hand_record_before_it_is_built(self):
        s = self.sammlung("Reiz.dat", **{"Reiz.dat-2": dict((f, v) for f, v in karte().items()
                                                            if f not in ("fragetext", "antworttext"))})
        aufrufe = []

        def importiere(liste, modul):
            aufrufe.append((liste, modul))
            return type("Import", (), {"make_haendeliste": lambda self: [{"teiler": 1, "auktion": ["1C"]}]})()
        alt = karteikarten.ih
        karteikarten.ih = importiere
        try:
            self.waehlt("Reiz.dat-2", "Reiz.dat")
            k = self.v.get_card()
            k2 = self.v.get_card()
        finally:
            karteikarten.ih = alt
        self.assertEqual(aufrufe, [(["hand2"], "Reiz.")] * 2)
        self.assertTrue(k.nur_reizung and k2.nur_reizung)
        self.assertIs(k.reizung, s.karten["Reiz.dat-2"])
        self.assertEqual(k.reizung["teiler"], 1)

    def test_an_unregistered_collection_name_is_refused_before_any_read(self):
        self.sammlung("Kurs", **{"Kurs-1": karte()})
        self.waehlt("Kurs-1", "Fremd")
        self.assertRaises(AssertionError, self.v.get_card)
        self.assertIsNone(self.v.sammlungsort_name)

    def test_the_consistency_check_of_identifier_and_collection(self):
        self.sammlung("Kurs_vergessen", **{"Kurs-1": karte()})
        self.sammlung("Anders", **{"Kurs-1": karte()})
        karteikarten.debug_status = True
        try:
            self.waehlt("Kurs-1", "Kurs_vergessen")
            self.assertEqual(self.v.get_card().name, "Kurs-1")
            self.waehlt("Kurs-1", "Anders")
            self.assertRaises(AssertionError, self.v.get_card)
        finally:
            karteikarten.debug_status = False
        self.assertEqual(self.v.get_card().name, "Kurs-1")

    def test_hand_key_and_module_part_from_the_identifier(self):
        gerufen = []

        class Import(object):
            def __init__(self, liste, modul):
                gerufen.append((liste, modul))

            def make_haendeliste(self):
                return ["record"]
        alt = karteikarten.ih
        karteikarten.ih = Import
        try:
            for bezeichner, erwartet in [("kurs.dat-12", (["hand12"], "kurs.")), ("update.dat-3", (["hand3"], "up")),
                                         ("a-b-c", (["handb"], "a"))]:
                del gerufen[:]
                self.assertEqual(self.v.get_handinfo_from_cardpointer(cardpointer=bezeichner), "record")
                self.assertEqual(gerufen, [erwartet], bezeichner)
            self.assertRaises(IndexError, self.v.get_handinfo_from_cardpointer, cardpointer="ohne")
            k = karteikarten.Karteikarte(karte(), name="kurs.dat-12", startzeit_tag=3)
            self.assertEqual(self.v.get_reizungsdict_from_karteikarte(karteikarte=k), "record")
        finally:
            karteikarten.ih = alt
        self.assertRaises(TypeError, self.v.set_sammlungsort_name, name="Kurs")


class ChoiceAcrossCollections(VerwaltungTestCase):
    """Each collection offers one card through a scripted per-collection pick."""

    def angebote(self, *angebote):
        """angebote: (collection name, card dict or None, new-card flag of that pick)."""
        self.gefragt = []
        antworten = {}
        for name, daten, neu in angebote:
            s = self.sammlung(name, **({name + "-1": daten} if daten else {}))
            antworten[id(s)] = ((name + "-1", name) if daten else (None, None), neu)

        def pick(sammlung, fudge=None):
            self.gefragt.append((sammlung.name, fudge))
            antwort, neu = antworten[id(sammlung)]
            self.v.make_karte_due_bool = neu
            return antwort
        self.v.waehle_card_eine_sammlung = pick
        self.v.waehle_card_vergessene = lambda sammlung, fudge=None: ("vergessen", sammlung.name)
        return self.v.waehle_card_aus_mehreren_sammlungen()

    def test_earlier_due_then_lower_fudge_then_the_later_collection(self):
        faelle = [
            ([("A", karte(due=200, fudge=1), False), ("B", karte(due=100, fudge=9), False)], ("B-1", "B")),
            ([("A", karte(due=100, fudge=9), False), ("B", karte(due=200, fudge=1), False)], ("A-1", "A")),
            ([("A", karte(due=100, fudge=7), False), ("B", karte(due=100, fudge=3), False)], ("B-1", "B")),
            ([("A", karte(due=100, fudge=3), False), ("B", karte(due=100, fudge=7), False)], ("A-1", "A")),
            ([("A", karte(due=100, fudge=3), False), ("B", karte(due=100, fudge=3), False)], ("B-1", "B")),
            ([("A", karte(due=100, fudge=1), False), ("B", karte(due=None, fudge=5), False)], ("B-1", "B")),
            ([("A", karte(due="done", fudge=1), False), ("B", karte(due=10 ** 12, fudge=5), False)], ("B-1", "B")),
            ([("A", karte(due=100), False), ("B", None, False), ("C", None, False)], ("A-1", "A")),
            ([("A", None, False), ("B", None, False)], (None, None)),
        ]
        for angebote, erwartet in faelle:
            self.v.hc.liste_aller_sammlungen = []
            self.assertEqual(self.angebote(*angebote), erwartet, angebote)
            self.assertEqual([f for _, f in self.gefragt], [len(angebote) - sum(1 for a in angebote if not a[1]) + 1]
                             * len(angebote))

    def test_the_new_card_flag_is_the_winners(self):
        self.angebote(("A", karte(due=100), True), ("B", karte(due=200), False))
        self.assertIs(self.v.make_karte_due_bool, True)
        self.v.hc.liste_aller_sammlungen = []
        self.angebote(("A", karte(due=200), True), ("B", karte(due=100), False))
        self.assertIs(self.v.make_karte_due_bool, False)

    def test_no_collection_asks_nobody_and_other_modes_ask_the_forgotten_choice(self):
        self.assertEqual(self.angebote(), (None, None))
        self.assertEqual(self.gefragt, [])
        self.v.modus_vergessene_karten = None
        self.assertEqual(self.angebote(("A", None, False)), ("vergessen", "A"))
        self.assertEqual(self.gefragt, [])

    def test_the_comparison_alone(self):
        self.sammlung("A", **{"A-1": karte(due=100, fudge=2)})
        self.sammlung("B", **{"B-1": karte(due=100, fudge=2)})
        vergleiche = self.v.vergleiche_card_eher_due
        self.assertEqual(vergleiche(cardpointer="A-1", sammlungsname1="A", otherpointer=None, sammlungsname2=None),
                         ("A-1", "A"))
        self.assertEqual(vergleiche(cardpointer="", sammlungsname1="A", otherpointer="B-1", sammlungsname2="B"),
                         ("B-1", "B"))
        self.assertEqual(vergleiche(cardpointer="A-1", sammlungsname1="A", otherpointer="B-1", sammlungsname2="B"),
                         ("B-1", "B"))
        self.assertRaises(AssertionError, vergleiche, cardpointer="A-1", sammlungsname1="X", otherpointer="B-1",
                          sammlungsname2="B")


class ForgottenCards(VerwaltungTestCase):

    def setUp(self):
        super(ForgottenCards, self).setUp()
        self.start = karteikarten.start_date
        karteikarten.start_date = datetime.datetime(2026, 12, 26, 12, 0, 0)
        self.grenze = lokal(2026, 12, 24, 12, 0, 0)
        self.v.setze_vergessen_modus(2)

    def tearDown(self):
        karteikarten.start_date = self.start
        super(ForgottenCards, self).tearDown()

    def test_the_window_counts_back_from_module_load_and_excludes_its_boundary(self):
        s = self.sammlung("Kurs", **{"Kurs-1": karte(zuletzt_vergessen=self.grenze, fudge=1),
                                     "Kurs-2": karte(zuletzt_vergessen=None, fudge=2),
                                     "Kurs-3": karte(zuletzt_vergessen=0, fudge=3),
                                     "Kurs-4": karte(zuletzt_vergessen=self.grenze + 1, fudge=9),
                                     "Kurs-5": karte(zuletzt_vergessen=self.grenze + 5, fudge=8),
                                     "metadata": {"x": 1}})
        self.assertEqual(self.v.waehle_card_vergessene(s), ("Kurs-5", "Kurs"))
        self.v.modus_vergessene_karten = False
        self.v.add_karte_vergessene_liste("Kurs-5", "Kurs")
        self.assertEqual(self.v.vergessene_karten_erfolgreich_gelernt_liste, {})
        self.v.modus_vergessene_karten = None
        self.v.add_karte_vergessene_liste("Kurs-5", "Kurs")
        self.v.add_karte_vergessene_liste("Kurs-5", "Kurs")
        self.assertEqual(self.v.vergessene_karten_erfolgreich_gelernt_liste, {"Kurs": ["Kurs-5", "Kurs-5"]})
        self.assertEqual(self.v.waehle_card_vergessene(sammlung=s), ("Kurs-4", "Kurs"))
        s.name = "Anders"
        self.assertEqual(self.v.waehle_card_vergessene(s), ("Kurs-5", "Anders"))
        self.assertTrue(self.v.karte_in_vergessene_karten("Kurs-5", "Kurs"))
        self.assertFalse(self.v.karte_in_vergessene_karten("Kurs-5", "Anders"))
        self.v.setze_vergessen_modus(2)
        self.assertFalse(self.v.karte_in_vergessene_karten("Kurs-5", "Kurs"))

    def test_of_more_than_five_the_five_first_in_review_order_compete(self):
        wdh, fudge = [3, 1, 9, 2, 9, 4], [5, 6, 7, 8, 0, 9]
        s = self.sammlung("Kurs", **dict(("Kurs-%d" % i, karte(zuletzt_vergessen=self.grenze + 10, fudge=f,
                                                               permanent_fudge_wdh=w))
                                         for i, (w, f) in enumerate(zip(wdh, fudge), 1)))
        # Of the two with the highest review order the later listed goes, the lowest fudge with it.
        gesehen = []
        alt = s.bezeichner_liste_to_identifier_liste
        s.bezeichner_liste_to_identifier_liste = lambda liste: alt(sorted(liste, key=lambda b: int(b[5:])))
        alt_heap = karteikarten.Heap_umwandler

        def heap(liste, anzahl=1):
            gesehen.append([t[2] for t in liste])
            return alt_heap(liste, anzahl=anzahl)
        karteikarten.Heap_umwandler = heap
        try:
            self.assertEqual(self.v.waehle_card_vergessene(s)[0], "Kurs-1")
        finally:
            karteikarten.Heap_umwandler = alt_heap
        self.assertEqual(gesehen, [["Kurs-2", "Kurs-4", "Kurs-1", "Kurs-6", "Kurs-3"]])

    def test_the_ten_pass_guard(self):
        s = self.sammlung("Kurs", **{"Kurs-1": karte(zuletzt_vergessen=self.grenze + 10)})
        for continuous, zaehler, erwartet in [(False, 10, (None, None)), (False, 9, ("Kurs-1", "Kurs")),
                                              (True, 10, ("Kurs-1", "Kurs")), (None, 20, ("Kurs-1", "Kurs"))]:
            self.v.continuous_learning, self.v.durchlauf_10_counter = continuous, zaehler
            self.assertEqual(self.v.waehle_card_vergessene(s), erwartet, (continuous, zaehler))
        self.assertEqual(self.v.waehle_card_vergessene(self.sammlung("Leer")), (None, None))


class LimitsAndSplit(VerwaltungTestCase):

    def test_split_of_five(self):
        faelle = [((10, 50, 7), (2, 3)), ((10, 0, 0), (5, 0)), ((3, 2, 0), (3, 2)), ((0, 1, 0), (0, 1)),
                  ((1, 50, 5), (1, 4)), ((5, 3, 1), (1, 3)), ((10, 4, 0), (0, 4)), ((0, 50, 5), (0, 5)),
                  ((10, 1, 9), (4, 1)), ((10, 2, 9), (3, 2)), ((10, 50, 1), (1, 4)), ((1, 1, 0), (1, 1))]
        for argumente, erwartet in faelle:
            self.assertEqual(self.v.aufteilung_5(*argumente), erwartet, argumente)
        self.assertEqual(self.v.aufteilung_5(grenzwert_neue_karten_heute=10, grenzwert_maximale_wiederholungen=50,
                                             minimum_neue_karten=7), (2, 3))

    def test_daily_limits(self):
        s = self.sammlung("Kurs", **dict(("Kurs-%d" % i, karte()) for i in range(7)))
        s.karten["metadata"] = {}
        leer = self.sammlung("Leer")
        v = self.v
        faelle = [
            # (today-only of the collection, manager today-only, per day, forgotten mode) -> (new, reviews)
            (3, 8, 5, False, s, (3, 50)),
            (0, None, 5, False, s, (5, 50)),
            (None, 0, 5, False, s, (0, 50)),
            (3, None, 5, True, s, (7, 7)),
            (None, None, 5, True, leer, (5, 0)),
            (None, None, 5, "ja", s, (5, 50)),
        ]
        for sammlung_heute, manager_heute, pro_tag, modus, sammlung, erwartet in faelle:
            self.tag(sammlung, neue_karten_nur_heute=sammlung_heute)
            v.neue_karten_nur_heute, v.neue_karten_pro_tag, v.modus_vergessene_karten = manager_heute, pro_tag, modus
            self.assertEqual((v.bestimme_grenzwert_neue_karten_heute(sammlung),
                              v.bestimme_grenzwert_wiederholungen(sammlung=sammlung)), erwartet,
                             (sammlung_heute, manager_heute, pro_tag, modus))


class PickFromCandidates(VerwaltungTestCase):

    def test_the_pick_and_its_description(self):
        s = self.sammlung("Kurs")
        a, b, c = {"fudge": 5}, {"fudge": 2}, {"fudge": 8}
        info = self.v.bestimme_ausgewaehlte_karte_info_aus_alle
        faelle = [
            ([], (None, None, None)),
            ([(7, a, "kurs.dat-3")], (a, "kurs.dat-3", "Kurs")),
            ([(12, a, "x"), (4, b, "y"), (30, c, "z")], (b, "y", "Kurs")),
            ([(a, "x"), (b, "y"), (c, "z")], (b, "y", "Kurs")),
            ([[["nicht", "tupel"]]], ([["nicht", "tupel"]], None, "Kurs")),
        ]
        for alle, erwartet in faelle:
            self.assertEqual(info(alle, s), erwartet, alle)
        self.assertEqual(self.v.finde_beste_karte_alle([(a, "x"), (b, "y"), (c, "z")]), [(2, b, "y")])
        korrigiere = self.v.korrigiere_typ_ausgewaehlte_karte
        self.assertEqual([korrigiere([(1, a, "x")]), korrigiere((1, a, "x")), korrigiere([]), korrigiere([["l"]])],
                         [(1, a, "x"), (1, a, "x"), [], [["l"]]])

    def test_two_candidates_are_drawn_half_and_half(self):
        random.seed(11)
        zwei = [(1, {}, "a"), (90, {}, "b")]
        zaehler = {"a": 0, "b": 0}
        for _ in range(400):
            zaehler[self.v.finde_beste_karte_alle(liste=zwei)[2]] += 1
        self.assertTrue(150 < zaehler["a"] < 250, zaehler)

    def test_is_the_pick_a_new_card(self):
        ist_neu = self.v.ausgewaehlte_karte_ist_neu
        faelle = [("kurs.dat-3", [(4, {}, "kurs.dat-3")], True), ("kurs.dat-3", [({}, "kurs.dat-3")], True),
                  ("kurs.dat-3", [("kurs.dat-3", 1, 2, 3)], False), ("kurs.dat-3", [], False),
                  (None, [(4, {}, None)], False), ("x", None, False)]
        for name, liste, erwartet in faelle:
            self.assertIs(ist_neu(name, liste), erwartet, (name, liste))


class LowestFudgeSearch(VerwaltungTestCase):

    def suche(self, **kw):
        argumente = dict(now=JETZT, old_now=JETZT, rs=None, nur_again_queue=False, vorauslernen=0, position=0,
                         fudge=100)
        argumente.update(kw)
        return self.v.finde_karte_due_niedrigster_fudge(**argumente)

    def test_due_fudge_bound_and_first_met(self):
        a = self.sammlung("A", **{"A-1": karte(due=JETZT, fudge=7), "A-2": karte(due=JETZT + 1, fudge=1),
                                  "A-3": karte(due="done", fudge=0), "A-4": karte(due=None, fudge=0),
                                  "metadata": {}})
        self.assertEqual(self.suche(fudge=7), (None, None, 0))
        self.assertEqual(self.suche(fudge=8), ("A-1", "A", 0))
        self.sammlung("B", **{"B-1": karte(due=JETZT - 9, fudge=7)})
        self.assertEqual(self.suche(), ("A-1", "A", 0))
        a.karten["A-1"]["fudge"] = 8
        self.assertEqual(self.suche(), ("B-1", "B", 1))
        self.assertEqual(self.suche(now=JETZT + 1), ("A-2", "A", 0))

    def test_the_review_limit_narrows_to_the_again_queue_from_that_collection_on(self):
        erste = self.sammlung("A", **{"A-1": karte(due=JETZT, fudge=1), "A-2": karte(due=JETZT, fudge=2)})
        zweite = self.sammlung("B", **{"B-1": karte(due=JETZT, fudge=0), "B-2": karte(due=JETZT, fudge=3)})
        self.tag(erste, wiederholt_richtig=30, alt_richtig=20, again_in_queue=["A-2"])
        self.tag(zweite, again_in_queue=["B-2"])
        self.assertEqual(self.suche(), ("A-2", "A", 0))
        self.tag(zweite, again_in_queue=[])
        self.assertEqual(self.suche(), ("B-1", "B", 1))
        self.tag(erste, wiederholt_richtig=None, alt_richtig=None)
        self.tag(zweite, wiederholt_richtig=49, alt_richtig=1, again_in_queue=["B-2"])
        self.assertEqual(self.suche(), ("A-1", "A", 0))

    def test_the_days_counts_are_asked_left_to_right(self):
        s = self.sammlung("A", **{"A-1": karte(due=JETZT, fudge=1)})
        gefragt = []
        eigene = s.get_metadata_heute
        s.get_metadata_heute = lambda key: gefragt.append(key) or eigene(key=key)
        for suche in (self.suche, lambda: self.v.finde_karte_due_niedrigster_fudge_diese_sammlung(
                JETZT, JETZT, None, False, 0, 0, 100, s, False)):
            del gefragt[:]
            suche()
            self.assertEqual(gefragt[:2], ["wiederholt_richtig", "alt_richtig"])

    def test_learned_ahead_cards_wait_and_only_new_mode(self):
        self.tag(self.sammlung("A", **{"A-1": karte(due=JETZT + 600, fudge=1), "A-2": karte(due=JETZT, fudge=2),
                                       "A-3": karte(due=None, fudge=3, learnstatus="learning"),
                                       "A-4": karte(due=JETZT, fudge=0, learnstatus="relearning")}),
                 vorauslernen_modus_gelernt_karte_auf_again=["A-1", "A-2"])
        self.assertEqual(self.suche(now=JETZT + 1800, vorauslernen=1800)[0], "A-4")
        self.v.hc.liste_aller_sammlungen[0].karten["A-4"]["due"] = JETZT + 3600
        self.assertEqual(self.suche(now=JETZT + 1800, vorauslernen=1800)[0], "A-2")
        self.assertEqual(self.suche(now=JETZT + 1800, vorauslernen=0)[0], "A-1")
        self.v.nur_neue_karten_anzeigen = True
        self.assertEqual(self.suche()[0], "A-2")
        self.v.hc.liste_aller_sammlungen[0].karten["A-2"]["learnstatus"] = "learned"
        self.assertEqual(self.suche()[0], "A-3")

    def test_one_collection(self):
        s = self.sammlung("A", **{"A-1": karte(due=JETZT, fudge=4), "A-2": karte(due=JETZT, fudge=4,
                                                                               letzte_antwort="good")})
        fremd = haendesammlung.Haendesammlung(name="Fremd", karten={"F-1": karte(due=JETZT)})

        def suche(sammlung, ueberschuss=False, **kw):
            argumente = dict(now=None, old_now=JETZT, rs=None, nur_again_queue=False, vorauslernen=0, position=None,
                             fudge=100, sammlung=sammlung, ueberschuss_neue_karten=ueberschuss)
            argumente.update(kw)
            return self.v.finde_karte_due_niedrigster_fudge_diese_sammlung(**argumente)
        self.assertIn(suche(s), [("A-1", "A", 0), ("A-2", "A", 0)])
        self.assertEqual(suche(s, ueberschuss=True), ("A-2", "A", 0))
        self.assertEqual(suche(s, fudge=4), (None, None, 0))
        self.assertEqual(suche(fremd), ("F-1", "Fremd", -1))

    def test_removal_of_surplus_new_cards_answered_first_go_first(self):
        erstes = {"Kurs-1": datetime.datetime(2026, 12, 26, 9, 5), "Kurs-2": None,
                  "Kurs-3": datetime.datetime(2026, 12, 26, 9, 0), "Kurs-4": None}
        s = self.sammlung("Kurs", **dict((b, karte(faellig_erstes_mal=e)) for b, e in erstes.items()))
        s.metadata["neue_karte_heute_faellig_gestellt"] = {"2026-12-26": ["Kurs-1", "Kurs-2", "Kurs-3", "Weg"]}
        self.assertRaises(IndexError, self.v.korrigiere_ueberschuss, s, 4)
        self.assertIs(self.v.korrigiere_ueberschuss(sammlung=s, ueberschuss=0), s)
        self.assertEqual(len(s.karten), 4)
        self.assertIs(self.v.korrigiere_ueberschuss(s, 2), s)
        self.assertEqual(sorted(s.karten), ["Kurs-2", "Kurs-4"])
        s.metadata["neue_karte_heute_faellig_gestellt"] = {"2026-12-25": ["Kurs-2"]}
        self.v.korrigiere_ueberschuss(s, 1)
        self.assertEqual(sorted(s.karten), ["Kurs-2", "Kurs-4"])

    def test_offered_operations_that_do_nothing(self):
        s = self.sammlung("A", **{"A-1": karte()})
        self.assertIsNone(self.v.bestimme_x_dues(3))
        self.assertIsNone(self.v.zeige_haendesammlung_verteilung(s, 2, 3))
        self.assertIsNone(self.v.sortiere_nach_faelligkeit())
        self.assertEqual(s.karten, {"A-1": karte()})


if __name__ == "__main__":
    unittest.main()
