# -*- coding: utf-8 -*-
"""The answer scheduler as a Python main program meets it: a schedule
replaced in a subclass or on the instance labels every button, values
stored as texts fail as Python's arithmetic fails, and a refused answer
leaves the card as it was."""
import unittest

from test_verwaltung_auswahl import JETZT
from test_verwaltung_scheduler import TAG, SchedulerTestCase

from kx7 import karteikarten


class ReplacedScheduleLabelsEveryButton(SchedulerTestCase):
    """get_interval_responses asks a replaced schedule for all four answers,
    in the order again, good, hard, easy, as dry runs."""

    def test_subclass_and_instance_replacement(self):
        aufrufe = []

        def schedule(self_, event=None, card=None, response=None, test=False):
            aufrufe.append((event, card.learnstatus, response, test))
            return 5

        class Eigene(karteikarten.Karteikartenverwaltung):
            pass
        Eigene.schedule = schedule

        for status in ("learning", "relearning"):
            for art in ("Unterklasse", "Instanz"):
                if art == "Unterklasse":
                    v = Eigene()
                else:
                    v = karteikarten.Karteikartenverwaltung()
                    v.schedule = lambda **kw: schedule(v, **kw)
                del aufrufe[:]
                k = self.karte(learnstatus=status, interval=20, karte_ist_neu=False)
                self.assertEqual(v.get_interval_responses(k), ("5 Tage", "5 Tage", "5 Tage", "5 Tage"),
                                 (status, art))
                self.assertEqual(aufrufe, [(None, status, r, True) for r in ("again", "good", "hard", "easy")],
                                 (status, art))

    def test_a_replacement_that_refuses_gets_ende(self):
        class Eigene(karteikarten.Karteikartenverwaltung):
            def schedule(self, event=None, card=None, response=None, test=False):
                if response == "easy":
                    raise KeyError(response)
                return karteikarten.Karteikartenverwaltung.schedule(self, event, card, response, test)
        v = Eigene()
        v.sammlungsort_name = "Kurs"
        k = self.gelernt(100, due=JETZT)
        self.assertEqual(v.get_interval_responses(k), ("< 10min", "3.9 Monate", "8.2 Monate", "Ende"))


class TextValuesWhileLearningAhead(SchedulerTestCase):
    """schedule_vorauslernen multiplies the card's interval as Python does:
    a text there (the card's own or a text setting copied onto it) raises
    TypeError, and a real answer raises it before anything is booked."""

    def python_fehler(self, intervall):
        try:
            max(intervall * 1.0, 1) * 1.0
        except Exception as e:
            return type(e)
        return None

    def test_text_intervals(self):
        faelle = [
            # (card interval, steps_index, settings, answer) -> card interval after the direct call
            (("10", 0, {}, "good"), "10"),
            ((u"10", 0, {}, "hard"), u"10"),
            (("10", 0, {}, "easy"), "10"),
            ((0, 1, {"GRADUATING_INTERVAL": "1"}, "good"), "1"),
            ((0, 0, {"EASY_INTERVAL": "4"}, "easy"), "4"),
            ((None, 0, {"EASY_INTERVAL": u"4"}, "easy"), u"4"),
        ]
        for (intervall, schritt, einstellungen, antwort), danach in faelle:
            fall = (intervall, schritt, einstellungen, antwort)
            self.assertEqual(self.python_fehler(danach), TypeError)
            for name, wert in einstellungen.items():
                setattr(self.v, name, wert)
            k = self.karte(interval=intervall, steps_index=schritt, due=JETZT + 3 * TAG + 60)
            self.assertRaises(TypeError, self.v.schedule_vorauslernen, k, antwort)
            self.assertEqual(k.interval, danach, fall)
            # A real answer: refused before the first booking.
            self.v.vorauslernen_tage = 2
            k = self.karte(interval=intervall, steps_index=schritt, due=JETZT + 3 * TAG + 60)
            vorher = (self.gebucht(), vars(k).copy(), self.v.make_karte_due_bool, self.historie[:])
            self.assertRaises(TypeError, self.v.schedule, card=k, response=antwort)
            self.assertEqual((self.gebucht(), vars(k), self.v.make_karte_due_bool, self.historie), vorher, fall)
            if antwort == "good":  # the unguarded dry run of the labels
                self.assertRaises(TypeError, self.v.get_interval_responses, k)
            self.v.vorauslernen_tage = 0
            for name in einstellungen:
                delattr(self.v, name)

    def test_numbers_of_every_kind_still_count(self):
        for intervall, erwartet in [(10L, 10.0), (10.0, 10.0), (True, 1.0)]:
            k = self.karte(interval=intervall, due=JETZT + 60)
            self.assertEqual(self.v.schedule_vorauslernen(k, "good"), erwartet, intervall)


class RefusedAnswerLeavesTheCard(SchedulerTestCase):
    """An answer the card's state refuses is booked whole or not at all: the
    first-answer time of a learning card stays unset, as everything else."""

    def test_hard_on_a_learning_card(self):
        for test in (False, True):
            k = self.karte(faellig_erstes_mal=None)
            vorher = (vars(k).copy(), self.gebucht())
            self.assertRaises(ValueError, self.v.schedule, card=k, response="hard", test=test)
            self.assertEqual((vars(k), self.gebucht()), vorher, test)
            self.assertIsNone(k.faellig_erstes_mal)
        # The allowed answer sets it, as before.
        k = self.karte(faellig_erstes_mal=None)
        self.v.schedule(card=k, response="good")
        self.assertIsNotNone(k.faellig_erstes_mal)



class UnknownCollectionComesFirst(SchedulerTestCase):
    """A real answer looks its current collection up before it computes with
    the card: with none registered under the name, a card value that would
    fail too gives the AssertionError of the look-up, as in Python."""

    def test_text_values_of_a_card_without_collection(self):
        self.v.sammlungsort_name = "Unbekannt"
        for felder, antwort in [(dict(reps="3"), "good"), (dict(lapses="1"), "again"),
                                (dict(steps_index="0"), "good")]:
            k = self.karte(**felder)
            vorher = vars(k).copy()
            self.assertRaises(AssertionError, self.v.schedule, card=k, response=antwort)
            self.assertEqual(vars(k), vorher, felder)


if __name__ == "__main__":
    unittest.main()
