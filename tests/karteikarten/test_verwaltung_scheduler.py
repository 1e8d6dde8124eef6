# -*- coding: utf-8 -*-
"""Karteikartenverwaltung: the answer scheduler. The step-and-ease transitions
and their worked values, the day's bookkeeping of an answer in the current
collection, dry runs, learning ahead, the button labels and the count of
"good" answers until a card is mature."""
import copy
import datetime
import unittest

from test_verwaltung_auswahl import JETZT, VerwaltungTestCase, karte, lokal

from kx7 import karteikarten

HEUTE = "2026-12-26"
TAG = 86400


def tage(minuten):
    return minuten / 1440.0


class SchedulerTestCase(VerwaltungTestCase):
    """A manager with the default scheduler settings and one current collection "Kurs"."""

    def setUp(self):
        super(SchedulerTestCase, self).setUp()
        self.v.LAPSE_STEPS = [10]
        self.s = self.sammlung("Kurs", **{"Kurs-1": karte(fudge=5), "Kurs-2": karte(fudge=6)})
        self.v.sammlungsort_name = "Kurs"
        self.historie = []
        self.v.add_to_shelve = lambda **kw: self.historie.append(kw)

    def karte(self, name="Kurs-1", **felder):
        self.s.karten[name].update(felder)
        return karteikarten.Karteikarte(self.s.karten[name], name=name, startzeit_tag=3)

    def gelernt(self, interval=10, ease=250, verspaetet=0, **felder):
        """A learned card due `verspaetet` whole days (and an hour) ago, or now."""
        werte = dict(learnstatus="learned", interval=interval, ease_factor=ease, karte_ist_neu=False,
                     due=JETZT - verspaetet * TAG - (3600 if verspaetet else 0))
        werte.update(felder)
        return self.karte(**werte)

    def heute(self, key):
        return self.s.metadata.get(key, {}).get(HEUTE)

    def gebucht(self):
        """Today's records of the collection, key -> value."""
        return dict((key, werte[HEUTE]) for key, werte in self.s.metadata.items()
                    if isinstance(werte, dict) and HEUTE in werte)


class StepAndEase(SchedulerTestCase):
    """Worked values, as dry runs: the card object changes, nothing is booked."""

    def antwort(self, karte, response):
        return self.v.schedule(card=karte, response=response, test=True)

    def test_learned_card_intervals_and_ease(self):
        faelle = [
            # (interval, ease, days late, answer) -> (result, stored interval, ease after)
            ((10, 250, 0, "good"), (25.0, 25.0, 250)),
            ((10, 250, 0, "hard"), (12.0, 12.0, 235)),
            ((10, 250, 0, "easy"), (32.5, 32.5, 265)),
            ((10, 250, 5, "hard"), (13.2, 13.2, 235)),
            ((10, 250, 5, "good"), (31.25, 31.25, 250)),
            ((10, 250, 5, "easy"), (48.75, 48.75, 265)),
            ((10, 250, 3, "hard"), (12.0, 12.0, 235)),
            ((10, 145, 0, "hard"), (12.0, 12.0, 130)),
            ((10, 150, 0, "hard"), (12.0, 12.0, 135)),
            ((10, 140, 0, "again"), (tage(10), 10, 130)),
            ((10, 400, 0, "easy"), (52.0, 52.0, 415)),
        ]
        for (intervall, ease, spaet, antwort), (ergebnis, gespeichert, ease_nachher) in faelle:
            k = self.gelernt(intervall, ease, spaet)
            self.assertAlmostEqual(self.antwort(k, antwort), ergebnis, 9, (intervall, ease, spaet, antwort))
            self.assertAlmostEqual(k.interval, gespeichert, 9)
            self.assertEqual(k.ease_factor, ease_nachher, (intervall, ease, spaet, antwort))
        self.assertIsInstance(self.antwort(self.gelernt(10, 250), "good"), float)

    def test_the_maximum_caps_what_is_returned_not_what_is_stored(self):
        self.v.MAXIMUM_INTERVAL = 20
        k = self.gelernt(10, 250)
        self.assertEqual(self.antwort(k, "good"), 20)
        self.assertEqual(k.interval, 25.0)
        self.assertEqual(self.antwort(k, "good"), 20)
        self.assertEqual(k.interval, 62.5)

    def test_learning_and_relearning_steps(self):
        k = self.karte()
        self.assertAlmostEqual(self.antwort(k, "good"), tage(10))
        self.assertEqual((k.learnstatus, k.steps_index), ("learning", 1))
        self.assertIsInstance(k.faellig_erstes_mal, datetime.datetime)
        self.assertEqual(self.antwort(k, "good"), 1)
        self.assertEqual((k.learnstatus, k.steps_index, k.interval), ("learned", 2, 1))
        k = self.karte(steps_index=1, faellig_erstes_mal=None)
        self.assertAlmostEqual(self.antwort(k, "again"), tage(1))
        self.assertEqual(k.steps_index, 0)
        k = self.karte(steps_index=1)
        self.assertEqual((self.antwort(k, "easy"), k.learnstatus, k.steps_index), (4, "learned", 1))

        k = self.gelernt(25.0)
        self.assertAlmostEqual(self.antwort(k, "again"), tage(10))
        self.assertEqual((k.learnstatus, k.steps_index, k.interval), ("relearning", 0, 25.0))
        for intervall, erwartet in [(25.0, 17.5), (4, 2), (1, 1)]:
            k = self.gelernt(intervall, learnstatus="relearning", steps_index=0)
            ergebnis = self.antwort(k, "good")
            self.assertEqual((ergebnis, type(ergebnis), k.learnstatus), (erwartet, type(erwartet), "learned"))
        self.v.LAPSE_STEPS = [10, 1440]
        k = self.gelernt(4, learnstatus="relearning", steps_index=0)
        self.assertEqual((self.antwort(k, "good"), k.learnstatus, k.steps_index), (1.0, "relearning", 1))
        self.assertEqual((self.antwort(k, "good"), k.learnstatus), (2, "learned"))
        self.assertIsNone(self.antwort(self.karte(learnstatus="unbekannt"), "good"))

    def test_answers_the_state_does_not_allow(self):
        for status, antworten in [("learning", ["hard", "weiss nicht"]), ("relearning", ["hard", "easy"]),
                                  ("learned", ["Good"])]:
            for antwort in antworten:
                k = self.karte(learnstatus=status, faellig_erstes_mal=None)
                with self.assertRaises(ValueError) as fehler:
                    self.antwort(k, antwort)
                self.assertEqual(str(fehler.exception),
                                 "you can't press this button / we don't know how to deal with this case")

    def test_forgotten_cards_mode(self):
        self.v.modus_vergessene_karten = True
        k = self.gelernt(10)
        self.assertAlmostEqual(self.antwort(k, "again"), tage(10))
        self.assertEqual(self.antwort(k, "good"), "done")
        self.assertIsNone(self.antwort(k, "hard"))
        self.assertEqual((k.learnstatus, k.interval, k.ease_factor, k.steps_index), ("learned", 10, 250, 0))
        self.v.NEW_STEPS = [1, 1]
        self.assertAlmostEqual(self.antwort(k, "again"), tage(2))


class Bookkeeping(SchedulerTestCase):

    def test_first_answers_to_a_new_card(self):
        k = self.karte()
        self.assertAlmostEqual(self.v.schedule(None, k, "good"), tage(10))
        self.assertEqual(self.gebucht(), {
            "neue_karten_heute_angesehen": ["Kurs-1"], "neu": 1, "neu_richtig": 1,
            "heute_schon_angesehen": ["Kurs-1"], "again_in_queue": ["Kurs-1"], "reps": 1, "reps_kk": 1})
        self.assertEqual((self.v.gepruefte_neue_karten, k.karte_ist_neu, k.reps), (1, False, 1))

        k2 = self.karte("Kurs-2")
        self.v.schedule(card=k2, response="again")
        self.assertEqual((self.heute("neu"), self.heute("neu_richtig"), self.heute("again_in_queue")),
                         (2, 1, ["Kurs-1", "Kurs-2"]))
        self.assertEqual((self.heute("heute_falsch"), self.heute("heute_falsch_anzahl"), k2.lapses),
                         (["Kurs-2"], 1, 1))
        self.assertEqual([h for h in self.historie if h["name"] == "heute_falsch_anzahl"],
                         [{"sammlungsname": "Kurs", "key": (2026, 12, 26, 1), "name": "heute_falsch_anzahl"}])
        self.assertEqual((self.s.karten["Kurs-2"]["fudge"], self.v.fudge_nochmal, k2.zuletzt_vergessen),
                         (-1, -2, JETZT))

        # Second answer of the day to Kurs-1, now at its last step: it leaves the queue.
        self.v.schedule(card=k, response="good")
        self.assertEqual((self.heute("erneut_gelernt"), self.heute("erneut_gelernt_richtig")), (1, 1))
        self.assertEqual(self.heute("again_in_queue"), ["Kurs-2"])
        self.assertIsNone(self.heute("wiederholte_karten"))

    def test_review_counters_of_the_first_answer_today(self):
        faelle = [
            (30, "again", {"alt": 1}),
            (21, "good", {"alt": 1, "alt_richtig": 1}),
            (5, "again", {"wiederholt": 1, "wiederholt_richtig": 1}),
            (0.5, "again", {"wiederholt": 1}),
            (0.5, "hard", {"wiederholt": 1, "wiederholt_richtig": 1}),
        ]
        zaehler = ["alt", "alt_richtig", "wiederholt", "wiederholt_richtig", "erneut_gelernt", "neu"]
        for intervall, antwort, erwartet in faelle:
            self.s.metadata = {}
            k = self.gelernt(intervall)
            self.v.schedule(card=k, response=antwort)
            gebucht = self.gebucht()
            self.assertEqual(dict((z, gebucht[z]) for z in zaehler if z in gebucht), erwartet, (intervall, antwort))
            self.assertEqual(gebucht["wiederholte_karten"], ["Kurs-1"])

    def test_right_first_time_today(self):
        faelle = [
            ({}, "good", True),
            ({}, "again", False),
            ({"neue_karten_heute_angesehen": {"2026-12-25": ["Kurs-2"]}}, "good", False),
            ({"neue_karten_heute_angesehen": {HEUTE: ["Kurs-2"]}}, "good", True),
            ({"neue_karten_heute_angesehen": {HEUTE: ["Kurs-1"]}}, "good", False),
            ({"heute_falsch": {"2026-12-25": ["Kurs-2"]}}, "good", False),
            ({"heute_falsch": {HEUTE: ["Kurs-1"]}}, "good", False),
        ]
        for metadata, antwort, gebucht in faelle:
            self.s.metadata = copy.deepcopy(metadata)
            self.v.schedule(card=self.gelernt(), response=antwort)
            self.assertEqual(self.heute("alte_karten_gleich_richtig") == ["Kurs-1"], gebucht, (metadata, antwort))

    def test_a_new_card_handed_out_becomes_due_on_its_answer(self):
        self.v.make_karte_due_bool = True
        k = self.karte()
        self.v.schedule(card=k, response="good", test=True)
        self.assertIs(self.v.make_karte_due_bool, True)
        self.v.schedule(card=k, response="good")
        tagesbeginn = karteikarten.cf.get_startzeit_tag_today(3)
        self.assertEqual((self.s.karten["Kurs-1"]["due"], k.due), (tagesbeginn, None))
        self.assertEqual(self.heute("neue_karte_heute_faellig_gestellt"), ["Kurs-1"])
        self.assertIs(self.v.make_karte_due_bool, False)

    def test_replaced_day_record_services_run_where_the_answer_calls_them(self):
        # The answer calls these services by name: a replacement on the
        # instance runs in place of the class's own, and each one is called
        # as often as the answer's bookings need it.
        aufrufe = []

        def ersetzen(objekt, name):
            eigen = getattr(objekt, name)

            def ersatz(*args, **kw):
                aufrufe.append(name)
                return eigen(*args, **kw)
            setattr(objekt, name, ersatz)

        for name in ("add_cardid_to_schon_gelernt", "remove_from_again_in_queue", "set_reps", "get_metadaten",
                     "set_metadaten", "get_now", "sync_sammlungsort_liste_aller_sammlungen",
                     "due_fudge_nochmal_aendern", "get_seconds_since_epoch"):
            ersetzen(self.v, name)
        for name in ("set_metadaten_richtige_sammlung", "remove_from_again_in_queue_metadata_richtige_sammlung",
                     "get_index_from_name"):
            ersetzen(self.v.hc, name)
        self.v.schedule(card=self.karte(), response="easy")
        self.assertEqual(sorted(set(aufrufe)), sorted([
            "add_cardid_to_schon_gelernt", "get_index_from_name", "get_metadaten", "get_now",
            "remove_from_again_in_queue", "sync_sammlungsort_liste_aller_sammlungen",
            "remove_from_again_in_queue_metadata_richtige_sammlung", "set_metadaten",
            "set_metadaten_richtige_sammlung", "set_reps"]))
        self.assertEqual((aufrufe.count("add_cardid_to_schon_gelernt"), aufrufe.count("get_metadaten"),
                          aufrufe.count("set_metadaten"), aufrufe.count("set_metadaten_richtige_sammlung"),
                          aufrufe.count("get_index_from_name")),
                         (2, 2, 2, 4, 1))
        self.assertEqual(self.gebucht(), {
            "neue_karten_heute_angesehen": ["Kurs-1"], "neu": 1, "neu_richtig": 1,
            "heute_schon_angesehen": ["Kurs-1"], "reps": 1, "reps_kk": 1})
        # A learned card answered "again" is forgotten now: the replaced services
        # of its fudge number and of the moment run, once each.
        del aufrufe[:]
        self.v.schedule(card=self.gelernt(name="Kurs-2"), response="again")
        self.assertEqual((aufrufe.count("due_fudge_nochmal_aendern"), aufrufe.count("get_seconds_since_epoch"),
                          aufrufe.count("get_index_from_name")), (1, 1, 2))

    def test_a_dry_run_books_nothing(self):
        for test in (True, None, "ja"):
            for antwort in ("again", "good", "easy"):
                k = self.karte()
                vorher = copy.deepcopy(self.s.metadata), copy.deepcopy(self.s.karten)
                self.v.schedule(card=k, response=antwort, test=test)
                self.assertEqual((self.s.metadata, self.s.karten), vorher, (test, antwort))
                self.assertEqual((k.karte_ist_neu, k.reps, k.lapses, self.v.gepruefte_neue_karten), (True, 0, 0, 0))
        self.assertEqual((self.historie, self.v.fudge_nochmal), ([], -1))
        self.v.schedule(card=self.karte(), response="good", test=0)
        self.assertEqual(self.heute("neu"), 1)

    def test_a_rejected_answer_books_nothing(self):
        for status, antwort in [("learning", "hard"), ("relearning", "easy")]:
            k = self.karte(learnstatus=status, karte_ist_neu=True, faellig_erstes_mal=None)
            self.assertRaises(ValueError, self.v.schedule, card=k, response=antwort)
            self.assertEqual((self.s.metadata, k.karte_ist_neu, k.reps, k.faellig_erstes_mal), ({}, True, 0, None))

    def test_an_unknown_current_collection_books_nowhere(self):
        self.sammlung("Anders", **{"Kurs-1": karte()})
        self.v.sammlungsort_name = "Weg"
        k = self.karte()
        self.assertRaises(AssertionError, self.v.schedule, card=k, response="good")
        self.assertEqual([s.metadata for s in self.v.hc.liste_aller_sammlungen], [{}, {}])
        self.assertEqual((k.reps, k.karte_ist_neu), (0, True))
        self.assertRaises(AssertionError, self.v.update_um_1, "neu")
        self.assertRaises(AssertionError, self.v.due_fudge_nochmal_aendern, k)
        self.assertIsNone(k.zuletzt_vergessen)
        self.assertAlmostEqual(self.v.schedule(card=k, response="good", test=True), tage(10))

    def test_forgotten_cards_mode_keeps_review_counters_and_queue_alone(self):
        self.v.modus_vergessene_karten = True
        self.v.schedule(card=self.gelernt(), response="again")
        gebucht = self.gebucht()
        self.assertEqual(sorted(gebucht), ["heute_falsch_anzahl", "heute_schon_angesehen", "reps", "reps_kk"])
        self.v.modus_vergessene_karten = None
        self.s.metadata = {}
        self.v.schedule(card=self.gelernt(), response="again")
        self.assertNotIn("heute_falsch", self.gebucht())
        self.assertNotIn("again_in_queue", self.gebucht())

    def test_learning_ahead(self):
        self.v.vorauslernen_tage = 2
        k = self.gelernt(10, due=JETZT + 3 * TAG + 60)
        self.assertAlmostEqual(self.v.schedule(card=k, response="hard"), 6.0)
        self.assertEqual((k.learnstatus, k.interval, k.ease_factor, k.lapses), ("learned", 10, 250, 0))
        self.assertEqual(self.heute("vorauslernen_modus_gelernt_karte_auf_again"), ["Kurs-1"])
        # A dry run on the learning-ahead path leaves the new-card flag as it was.
        self.v.make_karte_due_bool = True
        self.v.schedule(card=self.gelernt(10, due=JETZT + TAG), response="good", test=True)
        self.assertIs(self.v.make_karte_due_bool, True)
        for due, antwort, status in [(JETZT + TAG, "again", "relearning"), (None, "good", "learned")]:
            k = self.gelernt(10, due=due)
            self.v.schedule(card=k, response=antwort, test=True)
            self.assertEqual(k.learnstatus, status, (due, antwort))
        # Only None keeps a card off this path: a due time "done" (or any
        # text) takes it and is refused there as fromtimestamp refuses it,
        # before anything is booked; "again" still takes the normal path.
        for test in (True, False):
            k, vorher = self.gelernt(10, due="done"), self.gebucht()
            with self.assertRaises(TypeError):
                self.v.schedule(card=k, response="good", test=test)
            self.assertEqual((k.reps, k.learnstatus, self.gebucht()), (0, "learned", vorher), test)
        self.assertRaises(TypeError, self.v.get_interval_responses, self.gelernt(10, due="done"))
        self.v.schedule(card=self.gelernt(10, due="done"), response="again", test=True)
        self.assertAlmostEqual(self.v.schedule(card=self.gelernt(10, due=JETZT), response="good", test=True), 10.0)

    def test_marking_a_card_learned_today(self):
        k = self.karte()
        for test in (True, None, False, False):
            self.v.set_karte_heute_schon_gelernt(k, test, "again")
        self.assertEqual(self.heute("karte_erfolgreich_wiederholt"), ["Kurs-1"])
        self.assertRaises(TypeError, self.v.set_karte_heute_schon_gelernt, k, False)


class SmallServices(SchedulerTestCase):

    def test_day_counter(self):
        for vorher, nachher in [(None, 1), (0, 1), (5, 6)]:
            self.s.metadata["neu"] = {HEUTE: vorher}
            self.v.update_um_1("neu")
            self.assertEqual(self.heute("neu"), nachher)
        self.v.update_um_1(key="neu")
        self.assertEqual((self.heute("neu"), self.heute("alt")), (7, None))

    def test_days_late(self):
        for due, erwartet in [(None, 0), ("done", 0), (JETZT + TAG, 0), (JETZT - 36 * 3600, 1),
                              (JETZT - 23 * 3600, 0), (JETZT - 49 * 3600, 2)]:
            self.assertEqual(self.v._tage_verspaetet(card=self.karte(due=due)), erwartet, due)
        # Whole days of local wall-clock time, as date-time subtraction counts
        # them: two days across the change to summer time, though only 47 hours passed.
        self.uhr_stellen(lokal(2027, 3, 29, 12, 0, 0))
        self.assertEqual(self.v._tage_verspaetet(self.karte(due=lokal(2027, 3, 27, 12, 0, 0))), 2)
        self.assertEqual(self.v._tage_verspaetet(self.karte(due=lokal(2027, 3, 27, 12, 0, 1))), 1)

    def test_requeue_of_forgotten_cards_and_minutes(self):
        k1, k2 = self.karte("Kurs-1"), self.karte("Kurs-2")
        for k in (k1, k2, k1):
            self.v.due_fudge_nochmal_aendern(k)
        self.assertEqual((self.s.karten["Kurs-1"]["fudge"], self.s.karten["Kurs-2"]["fudge"], self.v.fudge_nochmal),
                         (-3, -2, -4))
        self.assertEqual((k1.zuletzt_vergessen, k1.due), (JETZT, None))
        for minuten, erwartet in [(1440, 1.0), (10, 10 / 1440.0), ("10", 10 / 1440.0), (0, 0.0)]:
            self.assertEqual(self.v.minutes_to_days(minuten), erwartet)
        self.assertRaises(TypeError, self.v.minutes_to_days, None)
        self.assertRaises(ValueError, self.v.minutes_to_days, "zehn")


class Labels(SchedulerTestCase):

    def test_human_friendly_time(self):
        faelle = [("done", "Ende"), (0, "Ende"), (0.0, "Ende"), (None, "Ende"), ("", "Ende"),
                  (1 / 1440.0, "< 1min"), (10 / 1440.0, "< 10min"), (0.5, "< 720min"), (0.99999, "< 1440min"),
                  (1, "1 Tag"), (1.0, "1 Tag"), (1.2, "1 Tage"), (1.5, "2 Tage"), (2.5, "3 Tage"),
                  (29.4, "29 Tage"), (29.6, "30 Tage"), (30, "1.0 Monat"), (31.9, "1.0 Monat"),
                  (32, "1.1 Monate"), (45, "1.5 Monate"), (100, "3.3 Monate"), (364, "12.0 Monate"),
                  (365, "1.0 Jahr"), (383, "1.0 Jahr"), (384, "1.1 Jahre"), (400, "1.1 Jahre"),
                  (36500, "99.9 Jahre")]
        for tage_, text in faelle:
            self.assertEqual(self.v.human_friendly_time(days=tage_), text, tage_)

    def test_button_labels_come_from_dry_runs_on_copies(self):
        for felder, erwartet in [
                ({}, ("< 1min", "Ende", "< 10min", "4 Tage")),
                ({"learnstatus": "relearning", "interval": 20, "karte_ist_neu": False},
                 ("< 10min", "Ende", "14 Tage", "Ende")),
                ({"learnstatus": "learned", "interval": 100, "karte_ist_neu": False, "due": JETZT},
                 ("< 10min", "3.9 Monate", "8.2 Monate", "10.7 Monate"))]:
            k = self.karte(**felder)
            vorher = copy.deepcopy(vars(k))
            self.assertEqual(self.v.get_interval_responses(k), erwartet, felder)
            self.assertEqual(vars(k), vorher)
        self.assertEqual(self.s.metadata, {})

    def test_good_presses_until_mature(self):
        faelle = [
            # (status, interval, ease, steps_index, days late, modifier) -> count
            (("learning", 0, 250, 0, 0, 100), 6), (("learning", 0, 130, 0, 0, 100), 14),
            (("learning", 0, 250, 1, 0, 100), 5), (("learning", 0, 250, 3, 0, 100), 4),
            (("learning", 0, 250, 0, 0, 200), 4), (("learned", 10, 250, 0, 0, 100), 1),
            (("learned", 10.5, 200, 0, 0, 100), 1), (("learned", 4, 250, 0, 0, 100), 2),
            (("learned", 8, 250, 0, 1, 100), 1), (("learned", 8, 250, 0, 2, 100), 1),
            (("relearning", 8, 250, 0, 2, 100), 2), (("learned", 1, 130, 0, 0, 100), 12),
            (("learned", 30, 250, 0, 9, 100), 0),
        ]
        for (status, intervall, ease, schritt, spaet, modifier), erwartet in faelle:
            self.v.INTERVAL_MODIFIER = modifier
            k = self.karte(learnstatus=status, interval=intervall, ease_factor=ease, steps_index=schritt,
                           due=JETZT - spaet * TAG - (60 if spaet else 0))
            self.assertEqual(self.v.calculate_anzahl_press_good_bis_mature(card=k), erwartet,
                             (status, intervall, ease, schritt, spaet, modifier))

    def test_early_answers_while_learning_ahead(self):
        faelle = [
            # (interval, steps_index, answer, days early) -> (result, interval afterwards)
            ((10, 0, "hard", 3), (6.0, 10)), ((10, 0, "good", 3), (10.0, 10)), ((10, 0, "good", 6), (15.0, 10)),
            ((10, 0, "easy", 6), (17.25, 10)), ((10, 0, "easy", 0), (11.5, 10)), ((10, 0, "hard", 0), (6.0, 10)),
            ((0, 0, "good", 0), (1.0, 1 / 1440.0)), ((0, 1, "good", 0), (1.0, 1)), ((0, 0, "easy", 0), (4.6, 4)),
            ((0, 0, "anders", 0), (4.6, 4)),
        ]
        for (intervall, schritt, antwort, frueh), (ergebnis, danach) in faelle:
            k = self.karte(interval=intervall, steps_index=schritt, due=JETZT + frueh * TAG + (60 if frueh else -60))
            wert = self.v.schedule_vorauslernen(k, antwort)
            self.assertAlmostEqual(wert, ergebnis, 9, (intervall, schritt, antwort, frueh))
            self.assertIsInstance(wert, float)
            self.assertEqual(k.interval, danach)
        k = self.karte(interval=5, ease_factor=265, due=JETZT + 4 * TAG + 60)
        self.assertAlmostEqual(self.v.schedule_vorauslernen(card=k, response="good"), 10.6)
        self.assertRaises(TypeError, self.v.schedule_vorauslernen, self.karte(due="done"), "good")


if __name__ == "__main__":
    unittest.main()
