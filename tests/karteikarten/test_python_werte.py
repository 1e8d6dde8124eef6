# -*- coding: utf-8 -*-
"""Karteikartenverwaltung with values as a user's store may hold them and with
Python overrides: sorts whose comparison changes its mind, out-of-range time
stamps, settings stored as None or text, and the named calls that a
replacement on the instance, the class or a subclass takes over."""
import datetime
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host"))
import hilfen  # noqa: E402  (sets the local time zone first)
from hilfen import lokal  # noqa: E402

import kx7test  # noqa: E402
from kx7 import karteikarten  # noqa: E402

from test_verwaltung_auswahl import JETZT, karte  # noqa: E402
from test_verwaltung_scheduler import SchedulerTestCase  # noqa: E402

# A key whose `<` answers at random: a sort over it must not corrupt memory.
LAUNISCH = """
import atexit, os, random, shutil, sys, tempfile
sys.path.insert(0, %r)
import hilfen, getcwd, haendesammlung
from kx7 import karteikarten
_verzeichnis = tempfile.mkdtemp(prefix="kx7sort_")
atexit.register(shutil.rmtree, _verzeichnis, True)
getcwd.set_app_data_dir(_verzeichnis)
random.seed(3)
class Launisch(object):
    def __lt__(self, other):
        return random.random() < 0.5
    __gt__ = __le__ = __ge__ = __lt__
v = karteikarten.Karteikartenverwaltung()
""" % os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host")


class SortsNeverCrash(unittest.TestCase):

    def laeuft(self, code):
        rc, out = kx7test.run_python(LAUNISCH + code)
        self.assertEqual((rc, out.strip().splitlines()[-1:]), (0, ["fertig"]), out)

    def test_surplus_removal_with_a_key_that_changes_its_mind(self):
        self.laeuft("""
v.sortiere_neue_karten_heute_nach_faellig_gestellt = lambda element: Launisch()
tag = karteikarten.cf.get_datum_string_startzeit(v.startzeit_tag)
for runde in range(40):
    karten = dict(("K-%d" % i, {"faellig_erstes_mal": None}) for i in range(200))
    s = haendesammlung.Haendesammlung(name="K", karten=karten)
    s.metadata["neue_karte_heute_faellig_gestellt"] = {tag: list(karten)}
    v.korrigiere_ueberschuss(s, 150)
    assert len(s.karten) == 50, len(s.karten)
print "fertig"
""")

    def test_forgotten_cards_choice_with_a_review_order_that_changes_its_mind(self):
        self.laeuft("""
import time
v.setze_vergessen_modus(100)
for runde in range(40):
    karten = dict(("K-%d" % i, {"zuletzt_vergessen": time.time(), "permanent_fudge_wdh": Launisch(),
                                "fudge": i}) for i in range(200))
    s = haendesammlung.Haendesammlung(zeitberechnung=v.zeitberechnung, name="K", karten=karten)
    v.continuous_learning = True
    karte, name = v.waehle_card_vergessene(s)
    assert karte in karten, karte
print "fertig"
""")


# Time stamps that datetime.fromtimestamp refuses: out of time_t's range,
# NaN, the year past 9999 of a time stamp in milliseconds.
ZEITEN_UNGUELTIG = [(1e20, ValueError), (float("nan"), ValueError), (float("inf"), ValueError),
                    (JETZT * 1000, ValueError), ("12", TypeError), ([1], TypeError)]


class TimeStamps(SchedulerTestCase):

    def test_lateness_raises_what_fromtimestamp_raises(self):
        for due, fehler in ZEITEN_UNGUELTIG:
            with self.assertRaises(fehler):
                self.v._tage_verspaetet(card=self.gelernt(due=due))
        # 10 ** 400 is beyond a double: float()'s OverflowError.
        self.assertRaises(OverflowError, self.v._tage_verspaetet, self.gelernt(due=10 ** 400))
        self.assertEqual(self.v._tage_verspaetet(self.gelernt(due=JETZT - 2.5 * 86400)), 2)

    def test_an_answer_on_a_card_with_a_refused_due_time_books_nothing(self):
        for due, fehler in ZEITEN_UNGUELTIG[:4]:
            for status in ("learned", "learning"):
                k = self.gelernt(due=due, learnstatus=status)
                vorher = (k.reps, dict(self.s.metadata), list(self.historie))
                with self.assertRaises(fehler):
                    self.v.schedule(card=k, response="good")
                self.assertEqual((k.reps, dict(self.s.metadata), self.historie), vorher, (due, status))
                # The button labels: the dry runs raise too, no "68312.9 Jahre".
                self.assertRaises(fehler, self.v.get_interval_responses, k)

    def test_learning_ahead_refuses_the_same_due_times(self):
        self.v.vorauslernen_tage = 2
        self.assertRaises(TypeError, self.v.schedule_vorauslernen, self.gelernt(due="done"), "good")
        for due, fehler in ZEITEN_UNGUELTIG[:4]:
            k = self.gelernt(due=due)
            self.assertRaises(fehler, self.v.schedule_vorauslernen, k, "good")
            reps = k.reps
            self.assertRaises(fehler, self.v.schedule, card=k, response="hard")
            self.assertEqual((k.reps, self.heute("heute_schon_angesehen")), (reps, None), due)


class StoredSettings(SchedulerTestCase):

    def test_maximum_interval_compares_as_python_2s_min(self):
        for maximum, erwartet in [(None, None), ("36500", 25.0), (20, 20), (20.0, 20.0), (25.0, 25.0), (30, 25.0)]:
            self.v.MAXIMUM_INTERVAL = maximum
            self.assertEqual(self.v.schedule(card=self.gelernt(), response="good"), erwartet, maximum)

    def test_settings_stored_as_text_are_read_as_float_reads_them(self):
        self.v.EASY_BONUS, self.v.INTERVAL_MODIFIER = "130", u"100"
        self.assertAlmostEqual(self.v.schedule(card=self.gelernt(), response="easy", test=True), 32.5)
        self.v.vorauslernen_tage, self.v.hard_factor = 2, "120"
        self.assertAlmostEqual(self.v.schedule_vorauslernen(self.gelernt(due=JETZT + 3 * 86400 + 60), "hard"), 6.0)
        self.assertAlmostEqual(self.v.schedule_vorauslernen(self.gelernt(due=JETZT), "easy"), 11.5)

    def test_a_setting_float_refuses_raises_before_anything_is_booked(self):
        faelle = [("EASY_BONUS", None, "easy", 0, TypeError), ("EASY_BONUS", "viel", "easy", 0, ValueError),
                  ("INTERVAL_MODIFIER", None, "good", 0, TypeError), ("hard_factor", None, "hard", 2, TypeError),
                  ("EASY_BONUS", None, "easy", 2, TypeError), ("ease_factor", "x", "good", 0, ValueError)]
        for name, wert, antwort, voraus, fehler in faelle:
            self.tearDown()  # a fresh directory and manager for each case, the last one removed
            self.setUp()
            self.v.vorauslernen_tage = voraus
            k = self.gelernt(due=JETZT + 86400 if voraus else JETZT)
            if name == "ease_factor":
                k.ease_factor = wert
            else:
                setattr(self.v, name, wert)
            with self.assertRaises(fehler):
                self.v.schedule(card=k, response=antwort)
            self.assertEqual((k.reps, k.karte_ist_neu, self.gebucht(), self.historie), (0, False, {}, []),
                             (name, wert, antwort, voraus))

    def test_fields_and_steps_the_transition_cannot_use_raise_before_anything_is_booked(self):
        # Card fields and settings that pass float() but not the transition's
        # own arithmetic, or step lists without the step: the answer raises
        # Python's error with nothing booked, here or in the history store.
        faelle = [
            # (card fields, manager settings, answer, error)
            (dict(ease_factor="250"), {}, "hard", TypeError),
            (dict(ease_factor="250"), {}, "easy", TypeError),
            (dict(ease_factor=None), {}, "again", TypeError),
            (dict(interval="10"), {}, "easy", TypeError),
            (dict(reps=None), {}, "good", TypeError),
            (dict(lapses=None), {}, "again", TypeError),
            (dict(learnstatus="relearning", steps_index=None), {}, "good", TypeError),
            (dict(learnstatus="relearning", steps_index=0), dict(NEW_INTERVAL=None), "good", TypeError),
            (dict(learnstatus="relearning", steps_index=0), dict(NEW_INTERVAL="50"), "good", TypeError),
            (dict(learnstatus="learning", steps_index=0, interval=0), dict(NEW_STEPS=None), "good", TypeError),
            (dict(learnstatus="learning", steps_index=0, interval=0), dict(NEW_STEPS=["x", 10]), "again",
             ValueError),
            ({}, dict(LAPSE_STEPS=[]), "again", IndexError),
            ({}, dict(LAPSE_STEPS=["x"]), "again", ValueError),
        ]
        for felder, einstellungen, antwort, fehler in faelle:
            self.tearDown()  # a fresh directory and manager for each case, the last one removed
            self.setUp()
            for name, wert in einstellungen.items():
                setattr(self.v, name, wert)
            k = self.gelernt(**felder)
            reps = k.reps
            with self.assertRaises(fehler):
                self.v.schedule(card=k, response=antwort)
            self.assertEqual((k.reps, self.gebucht(), self.historie), (reps, {}, []), (felder, einstellungen))
        # Values that Python's arithmetic takes go on as before.
        self.tearDown()
        self.setUp()
        self.assertAlmostEqual(self.v.schedule(card=self.gelernt(ease=250L, interval=10L), response="hard"), 12.0)

    def test_good_presses_until_mature_raise_where_math_log_raises(self):
        for ease, modifier, fehler in [(100, 100, ZeroDivisionError), (0, 100, ValueError),
                                       (-50, 100, ValueError), (250, 0, ValueError)]:
            self.v.INTERVAL_MODIFIER = modifier
            self.assertRaises(fehler, self.v.calculate_anzahl_press_good_bis_mature, self.gelernt(1, ease))
        self.v.INTERVAL_MODIFIER = 100
        self.assertEqual(self.v.calculate_anzahl_press_good_bis_mature(self.gelernt(1, 130)), 12)
        self.assertEqual(self.v.calculate_anzahl_press_good_bis_mature(self.gelernt(0, 250, steps_index=5L)), 4)

    def test_labels_of_values_that_are_no_ordinary_number(self):
        h = self.v.human_friendly_time
        self.assertEqual(h(float("nan")), "nan Jahre")
        self.assertEqual(h(float("inf")), "inf Jahre")
        self.assertEqual(h(days=-1e300), "< %dmin" % int(round(-1e300 * 24 * 60)))
        self.assertEqual(h(10 ** 30), "%.1f Jahre" % round(10 ** 30 / 365.25, 1))
        self.assertEqual(h(2L), "2 Tage")
        self.assertRaises(OverflowError, h, float("-inf"))


class NamedCalls(SchedulerTestCase):
    """The methods that schedule and the count of good presses call by name are
    the replacements on the instance, the class or a subclass."""

    def ersetzt(self, name, ersatz):
        return kx7test.ersetzungen(self.v, name, ersatz)

    def test_lateness(self):
        for v in self.ersetzt("_tage_verspaetet", lambda card: 5):
            self.assertAlmostEqual(v.schedule(card=self.gelernt(), response="good", test=True), 31.25)
            self.assertEqual(v.calculate_anzahl_press_good_bis_mature(self.gelernt(8)), 1)
        self.assertEqual(self.v.calculate_anzahl_press_good_bis_mature(self.gelernt(8)), 2)
        self.assertAlmostEqual(self.v.schedule(card=self.gelernt(), response="good", test=True), 25.0)
        # Asked in every answer that reaches the transitions, with the card by keyword.
        gefragt = []
        self.v._tage_verspaetet = lambda card: gefragt.append(card.learnstatus) or 0
        self.v.schedule(card=self.karte(learnstatus="learning", interval=0), response="good", test=True)
        self.v.schedule(card=self.gelernt(), response="again", test=True)
        self.assertEqual(gefragt, ["learning", "learned"])

    def neu(self):
        return self.karte(learnstatus="learning", interval=0, due=None)

    def test_day_counters_and_minutes(self):
        gezaehlt = []
        self.s.karten["Kurs-3"] = karte()
        namen = iter(["Kurs-1", "Kurs-2", "Kurs-3"])
        for v in self.ersetzt("update_um_1", lambda key: gezaehlt.append(key)):
            name = next(namen)
            del gezaehlt[:]
            v.schedule(card=self.gelernt(name=name), response="again")
            self.assertEqual(gezaehlt, ["wiederholt", "wiederholt_richtig", "heute_falsch_anzahl"], (name, type(v)))
            self.assertNotIn("heute_falsch_anzahl", self.gebucht())
        for v in self.ersetzt("minutes_to_days", lambda minutes: ("Tage", minutes)):
            self.assertEqual(v.schedule(card=self.neu(), response="again", test=True), ("Tage", 1))
        self.assertEqual(self.v.schedule(card=self.neu(), response="again", test=True), 1 / 1440.0)


class NamedCallsOfTheChoice(SchedulerTestCase):

    def test_the_comparison_across_collections(self):
        self.sammlung("Zwei", **{"Zwei-1": karte(fudge=1, due=JETZT - 10)})
        self.v.waehle_card_eine_sammlung = lambda sammlung, fudge=None: {
            "Kurs": ("Kurs-1", "Kurs"), "Zwei": ("Zwei-1", "Zwei")}[sammlung.name]
        self.s.karten["Kurs-1"]["due"] = JETZT - 100
        self.assertEqual(self.v.waehle_card_aus_mehreren_sammlungen(), ("Kurs-1", "Kurs"))
        gefragt = []

        def vergleich(**kw):
            gefragt.append(sorted(kw.items()))
            return kw["otherpointer"], kw["sammlungsname2"]
        self.v.vergleiche_card_eher_due = vergleich
        self.assertEqual(self.v.waehle_card_aus_mehreren_sammlungen(), ("Zwei-1", "Zwei"))
        self.assertEqual(gefragt, [[("cardpointer", "Kurs-1"), ("otherpointer", "Zwei-1"),
                                    ("sammlungsname1", "Kurs"), ("sammlungsname2", "Zwei")]])
        del self.v.vergleiche_card_eher_due
        unter = type("Unter", (karteikarten.Karteikartenverwaltung,),
                     {"vergleiche_card_eher_due": lambda s, **kw: ("X", "Y")})
        self.v.__class__ = unter
        self.assertEqual(self.v.waehle_card_aus_mehreren_sammlungen(), ("X", "Y"))

    def test_the_forgotten_cards_check(self):
        import time
        self.v.setze_vergessen_modus(100)
        s = self.sammlung("Alt", **{"Alt-1": karte(zuletzt_vergessen=time.time() - 60),
                                    "Alt-2": karte(zuletzt_vergessen=time.time() - 60)})
        gefragt = []
        self.v.karte_in_vergessene_karten = lambda karte, sammlungsname: gefragt.append((karte, sammlungsname)) or (
            karte == "Alt-1")
        self.assertEqual(self.v.waehle_card_vergessene(s), ("Alt-2", "Alt"))
        self.assertEqual(sorted(gefragt), [("Alt-1", "Alt"), ("Alt-2", "Alt")])
        # Kept only where the answer equals False: None keeps nothing.
        self.v.karte_in_vergessene_karten = lambda karte, sammlungsname: None
        self.assertEqual(self.v.waehle_card_vergessene(s), (None, None))

    def test_the_surplus_pairs_are_all_collected_before_the_first_sort_key(self):
        tag = karteikarten.cf.get_datum_string_startzeit(self.v.startzeit_tag)
        s = self.sammlung("Neu", **dict(("Neu-%d" % i, karte()) for i in range(5)))
        s.metadata["neue_karte_heute_faellig_gestellt"] = {tag: list(s.karten)}
        del s.karten[[b for b in s.karten if b.startswith("Neu-")][-1]]["faellig_erstes_mal"]
        gefragt = []
        self.v.sortiere_neue_karten_heute_nach_faellig_gestellt = lambda element: gefragt.append(element) or 0
        self.assertRaises(KeyError, self.v.korrigiere_ueberschuss, s, 1)
        self.assertEqual((gefragt, len(s.karten)), ([], 5))

    def test_the_surplus_count_is_a_whole_number(self):
        tag = karteikarten.cf.get_datum_string_startzeit(self.v.startzeit_tag)
        s = self.sammlung("Neu", **{"Neu-1": karte(), "Neu-2": karte()})
        s.metadata["neue_karte_heute_faellig_gestellt"] = {tag: ["Neu-1", "Neu-2"]}
        for anzahl in (1.5, "1", None):
            with self.assertRaises(TypeError):
                self.v.korrigiere_ueberschuss(s, anzahl)
        self.assertEqual(len(s.karten), 2)
        self.v.korrigiere_ueberschuss(s, 1L)
        self.assertEqual(len(s.karten), 1)

    def test_all_dues_of_a_subclass(self):
        self.assertIsNone(self.v.bestimme_x_dues(3))
        gerufen = []
        self.v.get_all_dues = lambda: gerufen.append(1) or "weg"
        self.assertIsNone(self.v.bestimme_x_dues(x=3))
        self.assertEqual(gerufen, [1])


class PythonsOrder(SchedulerTestCase):
    """Where two operands run Python code, the left one runs first, so its
    error is the one raised."""

    def test_the_left_operand_raises_first(self):
        def fehler(text):
            def lesen(selbst):
                raise KeyError(text)
            return property(lesen)
        klasse = karteikarten.Karteikartenverwaltung

        # max(MINIMUM_INTERVAL, interval * NEW_INTERVAL / 100) at the graduation from relearning.
        karte = self.karte(learnstatus="relearning", steps_index=0, interval=10)
        karte.__class__ = type("K", (karteikarten.Karteikarte,), {"interval": fehler("interval")})
        self.v.__class__ = type("V", (klasse,), {"MINIMUM_INTERVAL": fehler("minimum")})
        try:
            with self.assertRaises(KeyError) as e:
                self.v.schedule(card=karte, response="good", test=True)
            self.assertEqual(e.exception.args, ("minimum",))
            # get_now: the hour of now before the start hour.
            self.v.__class__ = type("V", (klasse,), {"startzeit_tag": fehler("startzeit")})
            karteikarten.cf.get_datetime_now = lambda: type("D", (object,), {"hour": fehler("stunde")})()
            with self.assertRaises(KeyError) as e:
                self.v.get_now()
            self.assertEqual(e.exception.args, ("stunde",))
        finally:
            self.v.__class__ = klasse
            vars(karteikarten.cf).pop("get_datetime_now", None)

    def test_the_due_time_is_converted_before_now_is_read(self):
        # (now - datetime.fromtimestamp(due)).days: fromtimestamp's error
        # comes before anything of now is read.
        karteikarten.cf.get_datetime_now = lambda: None
        try:
            for due, fehler in ZEITEN_UNGUELTIG:
                with self.assertRaises(fehler):
                    self.v._tage_verspaetet(self.gelernt(due=due))
        finally:
            vars(karteikarten.cf).pop("get_datetime_now", None)


if __name__ == "__main__":
    unittest.main()
