# -*- coding: utf-8 -*-
"""Karteikartenverwaltung: the pick inside one collection (against a fake
collection that records its calls) and the global due pick waehle_card (on
stand-in collections)."""
import random
import unittest

from test_verwaltung_auswahl import JETZT, VerwaltungTestCase, karte

from kx7 import karteikarten

from fakes import Sammlung


class PickInOneCollection(VerwaltungTestCase):

    def setUp(self):
        super(PickInOneCollection, self).setUp()
        self.protokoll = []
        self.v.vorauslernen_tage = 2
        self.vorauslernen_bei_zaehlung = []

    def fake(self, zaehlungen, **antworten):
        """A collection whose review counts answer `zaehlungen` in turn, recording
        the manager's learning-ahead days at each count."""
        folge = list(zaehlungen)

        def zaehle(**kw):
            self.vorauslernen_bei_zaehlung.append(self.v.vorauslernen_tage)
            return folge.pop(0)
        grund = dict(get_metadata_heute=None, get_anzahl_moegliche_wiederholungen=zaehle,
                     set_state_neue_dict={"gesamt": ["A-5", "A-6"]},
                     berechne_anzahl_neue_karten_faellig_stellbar=3,
                     finde_beste_neue_karte=[({"fudge": 17}, "A-5")],
                     get_anzahl_heute_angesehen_nicht_erfolgreich_wiederholt=0,
                     set_states_wiederholbare_in_x=None)
        grund.update(antworten)
        return Sammlung(self.protokoll, name="A", karten={"A-1": karte(), "A-2": karte()}, **grund)

    def aufrufe(self):
        return [(op, kw) for _, op, _, kw in self.protokoll]

    def test_quotas_new_cards_and_three_review_windows_in_order(self):
        fenster = {0: set([(20, "karte", "A-1")]), 60: [(30, {}, "A-2")], 600: []}
        s = self.fake([4, 4, 3, 5], finde_beste_wiederholbare_karte=lambda anzahl, voraus, **kw: fenster[voraus])
        self.assertEqual(self.v.waehle_card_eine_sammlung(s, fudge=99), ("A-5", "A"))
        self.assertEqual(self.aufrufe(), [
            ("get_metadata_heute", {"key": "neue_karten_nur_heute"}),
            ("get_anzahl_moegliche_wiederholungen",
             {"grenzwert_wiederholungen": 50, "heute_erfolgreich_wiederholt": None, "voraus": 600}),
            ("get_anzahl_moegliche_wiederholungen",
             {"grenzwert_wiederholungen": 50, "heute_erfolgreich_wiederholt": None, "voraus": 600}),
            ("set_state_neue_dict", {}),
            ("berechne_anzahl_neue_karten_faellig_stellbar",
             {"grenzwert_neue_karten": 10, "modus_vergessene_karten": False, "neue_karten_soll": 2}),
            ("finde_beste_neue_karte", {"anzahl": 3, "neue_im_umlauf": 2}),
            ("get_anzahl_heute_angesehen_nicht_erfolgreich_wiederholt", {}),
            ("set_states_wiederholbare_in_x", {}),
            ("finde_beste_wiederholbare_karte", {"anzahl": 3, "voraus": 0, "wiederholbare_im_umlauf_anzahl": 4}),
            ("get_anzahl_moegliche_wiederholungen", {"grenzwert_wiederholungen": 50, "voraus": 60}),
            ("get_anzahl_moegliche_wiederholungen", {"grenzwert_wiederholungen": 50, "voraus": 600}),
            ("set_states_wiederholbare_in_x", {}),
            ("finde_beste_wiederholbare_karte", {"anzahl": 2, "voraus": 60, "wiederholbare_im_umlauf_anzahl": 3}),
            ("finde_beste_wiederholbare_karte", {"anzahl": 0, "voraus": 600, "wiederholbare_im_umlauf_anzahl": 5}),
        ])
        # A first count below five is taken again with the learning-ahead days back.
        self.assertEqual(self.vorauslernen_bei_zaehlung, [0, 2, 2, 2])
        self.assertEqual((self.v.make_karte_due_bool, self.v.vorauslernen_tage, s.neue_dict), (True, 2, None))
        self.assertIs(self.v.durchlauf_10_erfolgreich, False)

    def test_a_full_first_count_is_the_quota_and_a_review_keeps_the_flag_false(self):
        s = self.fake([5, 9, 9], berechne_anzahl_neue_karten_faellig_stellbar=0,
                      finde_beste_wiederholbare_karte=lambda anzahl, voraus, **kw:
                      [(1, {}, "A-1")] if voraus == 0 else [(2, {}, "A-1"), (3, {}, "A-2")])
        self.assertEqual(self.v.waehle_card_eine_sammlung(sammlung=s), ("A-1", "A"))
        self.assertEqual(self.vorauslernen_bei_zaehlung, [0, 0, 0])
        self.assertNotIn("finde_beste_neue_karte", [op for op, _ in self.aufrufe()])
        self.assertEqual((self.v.make_karte_due_bool, self.v.vorauslernen_tage), (False, 2))

    def test_seen_today_cards_in_review_order_cut_to_the_share(self):
        s = self.fake([9, 9, 9], get_anzahl_heute_angesehen_nicht_erfolgreich_wiederholt=9,
                      get_bezeichner_heute_angesehen_nicht_erfolgreich_wiederholt=["A-1", "A-2", "A-3", "A-4"],
                      wandle_bezeichner_liste_in_karten_liste_um=lambda liste: [(40, {}, b) for b in liste],
                      finde_beste_wiederholbare_karte=[])
        s.karten = dict(("A-%d" % i, karte(permanent_fudge_wdh=w)) for i, w in enumerate([5, 2, 5, 1], 1))
        self.v.waehle_card_eine_sammlung(s)
        gewandelt = [args for _, op, args, _ in self.protokoll if op == "wandle_bezeichner_liste_in_karten_liste_um"]
        self.assertEqual(gewandelt, [(["A-4", "A-2", "A-1"],)])
        self.assertEqual([op for op, _ in self.aufrufe()].count("set_states_wiederholbare_in_x"), 1)

    def test_the_seen_today_cards_are_cut_as_a_list_slice_cuts(self):
        # A review limit stored as 2.5 or -1 reaches the share as it is: the
        # cut is sorted(...)[:share], a slice's TypeError for 2.5, all but the
        # last for -1, a long taken as an int.
        for anzahl, erwartet in [(2.5, TypeError), (-1, ["A-4", "A-2", "A-1"]), (2L, ["A-4", "A-2"])]:
            del self.protokoll[:]
            s = self.fake([anzahl] * 4, get_anzahl_heute_angesehen_nicht_erfolgreich_wiederholt=9,
                          get_bezeichner_heute_angesehen_nicht_erfolgreich_wiederholt=["A-1", "A-2", "A-3", "A-4"],
                          wandle_bezeichner_liste_in_karten_liste_um=lambda liste: [(40, {}, b) for b in liste],
                          finde_beste_wiederholbare_karte=[])
            s.karten = dict(("A-%d" % i, karte(permanent_fudge_wdh=w)) for i, w in enumerate([5, 2, 5, 1], 1))
            self.v.aufteilung_5 = lambda neu, quote, umlauf: (0, quote)
            if erwartet is TypeError:
                self.assertRaises(TypeError, self.v.waehle_card_eine_sammlung, s)
                continue
            self.v.waehle_card_eine_sammlung(s)
            gewandelt = [args for _, op, args, _ in self.protokoll if op == "wandle_bezeichner_liste_in_karten_liste_um"]
            self.assertEqual(gewandelt, [(erwartet,)], anzahl)

    def test_only_new_cards_mode_keeps_reviews_out(self):
        self.v.nur_neue_karten_anzeigen = True
        s = self.fake([9, 9, 9], get_bezeichner_heute_angesehen_nicht_erfolgreich_wiederholt=["A-1"],
                      wandle_bezeichner_liste_in_karten_liste_um=lambda liste: [(0, {}, b) for b in liste],
                      finde_beste_wiederholbare_karte=[(0, {}, "A-2")])
        self.assertEqual(self.v.waehle_card_eine_sammlung(s), ("A-5", "A"))
        self.assertEqual(self.vorauslernen_bei_zaehlung, [0, 0, 0])
        self.assertIn(("berechne_anzahl_neue_karten_faellig_stellbar",
                       {"grenzwert_neue_karten": 10, "modus_vergessene_karten": False, "neue_karten_soll": 5}),
                      self.aufrufe())

    def test_learning_ahead_is_set_back_when_the_collection_fails(self):
        s = self.fake([4, 4], finde_beste_neue_karte=KeyError("fudge"))
        self.assertRaises(KeyError, self.v.waehle_card_eine_sammlung, s)
        self.assertEqual((self.v.vorauslernen_tage, self.v.make_karte_due_bool), (2, False))
        s = self.fake([7], set_state_neue_dict=ValueError("kaputt"))
        self.assertRaises(ValueError, self.v.waehle_card_eine_sammlung, s)
        self.assertEqual(self.v.vorauslernen_tage, 2)

    def test_early_exits(self):
        s = Sammlung(self.protokoll, name="A")
        self.v.make_karte_due_bool = True
        self.v.continuous_learning, self.v.durchlauf_10_counter = False, 10
        self.assertEqual(self.v.waehle_card_eine_sammlung(s), (None, None))
        self.assertEqual((self.protokoll, self.v.make_karte_due_bool, self.v.durchlauf_10_erfolgreich),
                         ([], False, False))
        self.v.durchlauf_10_counter = 0
        self.v.modus_vergessene_karten = True
        self.v.waehle_card_vergessene = lambda sammlung, fudge: ("aus", sammlung.name, fudge)
        self.v.vorauslernen_tage = 3
        self.assertEqual(self.v.waehle_card_eine_sammlung(s, 7), ("aus", "A", 7))
        self.assertEqual((self.protokoll, self.v.vorauslernen_tage), ([], 3))


class GetCardThroughTheStore(VerwaltungTestCase):
    """get_card with the real per-collection picks of stand-in collections."""

    def test_the_new_card_wins_and_keeps_its_flag_in_either_order(self):
        for reihenfolge in (("A", "B"), ("B", "A")):
            self.v.hc.liste_aller_sammlungen = []
            karten = {"A": {"A-1": karte(due=None)},
                      "B": {"B-1": karte(due=JETZT - 100, learnstatus="learned", interval=3, karte_ist_neu=False)}}
            sammlungen = dict((name, self.sammlung(name, **karten[name])) for name in reihenfolge)
            random.seed(2)
            k = self.v.get_card()
            self.assertEqual((k.name, self.v.sammlungsort_name, self.v.make_karte_due_bool), ("A-1", "A", True),
                             reihenfolge)
            self.v.schedule(card=k, response="good")
            a = sammlungen["A"]
            self.assertEqual(a.karten["A-1"]["due"], karteikarten.cf.get_startzeit_tag_today(3))
            self.assertEqual(a.metadata["neue_karte_heute_faellig_gestellt"], {"2026-12-26": ["A-1"]})
            self.assertNotIn("neue_karte_heute_faellig_gestellt", sammlungen["B"].metadata)

    def test_the_review_due_earlier_wins_over_a_later_one(self):
        self.sammlung("A", **{"A-1": karte(due=JETZT - 10, learnstatus="learned", interval=3, karte_ist_neu=False)})
        self.sammlung("B", **{"B-1": karte(due=JETZT - 50, learnstatus="learned", interval=3, karte_ist_neu=False)})
        self.v.neue_karten_pro_tag = 0
        k = self.v.get_card()
        self.assertEqual((k.name, self.v.sammlungsort_name, self.v.make_karte_due_bool), ("B-1", "B", False))


class GlobalDuePick(VerwaltungTestCase):

    def setUp(self):
        super(GlobalDuePick, self).setUp()
        self.gesucht = []
        self.neu_faellig = []
        self.v.make_one_due = lambda grenzwert: self.neu_faellig.append(grenzwert)
        self.v.get_seconds_since_epoch = lambda: JETZT

    def suche_aufzeichnen(self, ergebnis=(None, None, 0)):
        def suche(**kw):
            self.gesucht.append(kw)
            return ergebnis
        self.v.finde_karte_due_niedrigster_fudge = suche

    def faellige(self, anzahl, voraus):
        """A collection with `anzahl` cards due within `voraus` seconds (and none sooner)."""
        return self.sammlung("S%d-%d" % (anzahl, voraus), **dict(
            ("S-%d" % i, karte(due=JETZT + voraus, fudge=i + 1)) for i in range(anzahl)))

    def test_the_search_window_follows_the_due_counts(self):
        self.suche_aufzeichnen()
        for sammlungen, verschiebung in [([(3, 0)], 0), ([(2, 0), (1, 60)], 60), ([(2, 0), (9, 600)], 600)]:
            self.v.hc.liste_aller_sammlungen = []
            for anzahl, voraus in sammlungen:
                self.faellige(anzahl, voraus)
            del self.gesucht[:]
            self.v.waehle_card()
            laenge = sum(a for a, _ in sammlungen)
            self.assertEqual(len(self.gesucht), 1)
            kw = self.gesucht[0]
            self.assertEqual((kw["now"], kw["old_now"], kw["nur_again_queue"], kw["fudge"], kw["position"]),
                             (JETZT + verschiebung, JETZT + verschiebung, False, laenge + 1, 0))
            self.assertEqual(sorted(kw["rs"]), range(1, laenge + 1))

    def test_making_one_new_card_due_before_the_search(self):
        self.suche_aufzeichnen()
        self.v.neue_karten_nur_heute = 4
        for zaehler, in_10, gemacht in [(8, 5, [4]), (8, 6, []), (9, 0, [4]), (9, 1, [])]:
            self.v.hc.liste_aller_sammlungen = []
            self.faellige(in_10, 300)
            self.v.durchlauf_10_counter = zaehler
            del self.neu_faellig[:]
            self.v.waehle_card()
            self.assertEqual(self.neu_faellig, gemacht, (zaehler, in_10))
        # Under continuous learning only while the day's limit allows another
        # new card; with the switch neither on nor off, never.
        for continuous, heute_faellig, gemacht in [(True, 3, [4]), (True, 4, []), (None, 0, [])]:
            self.v.hc.liste_aller_sammlungen = []
            s = self.faellige(1, 300)
            for i in range(5):
                s.karten["S-neu%d" % i] = karte(due=None)
            s.metadata["neue_karte_heute_faellig_gestellt"] = {
                "2026-12-26": ["S-%d" % i for i in range(heute_faellig)]}
            for i in range(heute_faellig):
                s.karten["S-%d" % i] = karte(due=JETZT + 9999)
            self.v.continuous_learning, self.v.durchlauf_10_counter = continuous, 0
            del self.neu_faellig[:]
            self.v.waehle_card()
            self.assertEqual(self.neu_faellig, gemacht, (continuous, heute_faellig))

    def test_early_ends(self):
        self.suche_aufzeichnen()
        self.faellige(1, 0)
        self.v.durchlauf_10_counter = 10
        self.assertEqual(self.v.waehle_card(), (None, None))
        self.assertEqual((self.v.durchlauf_10_erfolgreich, self.gesucht), (True, []))
        self.v.continuous_learning = None
        self.assertEqual(self.v.waehle_card(), (None, None))
        # Continuous learning: with no new card allowed and nothing open, no card.
        self.v.continuous_learning = True
        self.v.neue_karten_nur_heute = None
        self.v.hc.liste_aller_sammlungen[0].get_noch_faellige_cards = lambda **kw: (3, 3)
        self.assertEqual(self.v.waehle_card(), (None, None))
        self.v.hc.liste_aller_sammlungen[0].get_noch_faellige_cards = lambda **kw: (3, 4)
        self.v.waehle_card()
        self.assertEqual(len(self.gesucht), 1)
        self.v.modus_vergessene_karten = True
        self.v.continuous_learning, self.v.durchlauf_10_counter = False, 30
        self.v.waehle_card()
        self.assertEqual((len(self.gesucht), self.neu_faellig), (2, []))

    def test_the_fallback_takes_the_earliest_due_with_a_random_tie_break(self):
        self.suche_aufzeichnen()
        s = self.sammlung("A", **{"A-1": karte(due=JETZT + 300), "A-2": karte(due=JETZT + 300),
                                  "A-3": karte(due=JETZT + 601), "A-4": karte(due="done"),
                                  "A-5": karte(due=None), "metadata": {}})
        gewinner = set()
        for saat in range(12):
            random.seed(saat)
            gewinner.add(self.v.waehle_card())
        self.assertEqual(gewinner, set([("A-1", "A"), ("A-2", "A")]))
        s.karten["A-1"]["due"] = JETZT + 600
        self.assertEqual(self.v.waehle_card(), ("A-2", "A"))
        # More cards compared than counted: fresh numbers are drawn.
        s.get_anzahl_karten = lambda: 0
        s.karten["A-1"]["due"] = JETZT + 300
        self.assertIn(self.v.waehle_card(), [("A-1", "A"), ("A-2", "A")])

    def test_a_found_card_never_made_due_becomes_due_now(self):
        s = self.sammlung("A", **{"A-1": karte(due=None), "A-2": karte(due=JETZT - 5)})
        for bezeichner, due in [("A-1", JETZT), ("A-2", JETZT - 5)]:
            self.suche_aufzeichnen((bezeichner, "A", 0))
            self.assertEqual(self.v.waehle_card(), (bezeichner, "A"))
            self.assertEqual(s.karten[bezeichner]["due"], due)


if __name__ == "__main__":
    unittest.main()
