# -*- coding: utf-8 -*-
"""The flash card Karteikarte: building it from a stored card dict, its answer
history and its due-time arithmetic."""
import contextlib
import copy
import datetime
import os
import StringIO
import sys
import time
import unittest

from kx7 import karteikarten

Karteikarte = karteikarten.Karteikarte

TEST_CARD_ATTRIBUTES = {"nur_reizung", "STARTING_EASE", "startzeit_tag", "learnstatus", "lapses",
                        "steps_index", "ease_factor", "interval", "due", "letzte_antwort"}


def record(**changes):
    """A stored card dict as a collection keeps it, with a few extra keys."""
    r = {"fragetext": "Frage", "antworttext": "Antwort", "learnstatus": "learned", "reps": 4,
         "lapses": 1, "due": 1700000000, "ease_factor": 230, "steps_index": 0, "interval": 7.5,
         "zuletzt_vergessen": None, "faellig_erstes_mal": datetime.datetime(2026, 1, 2, 3, 4, 5),
         "last_interval_no_lapse": [1, 4], "last_interval": [], "beantwortungszeiten": [12.5],
         "karte_ist_neu": False, "letzte_antwort": "good", "permanent_fudge_wdh": 17,
         "permanent_fudge_neu": 23, "fudge": 5, "bemerkung": "not a card field"}
    r.update(changes)
    return r


class FakeCf(object):
    """Stands in for the main program's Common_functions with a fixed clock and
    records every call: now is `now` (a naive local datetime), the learning day
    began at `day_start` (a naive local datetime)."""

    def __init__(self, now, day_start=None, isdst=None):
        self.now = now
        self.day_start = day_start if day_start is not None else now.replace(
            hour=3, minute=0, second=0, microsecond=0)
        self.isdst = isdst
        self.calls = []

    def get_datetime_now(self, *args, **kw):
        self.calls.append(("get_datetime_now", args, kw))
        return self.now

    def get_startzeit_tag_today(self, *args, **kw):
        self.calls.append(("get_startzeit_tag_today", args, kw))
        return epoch(self.day_start)

    def get_time_struct_now(self, *args, **kw):
        self.calls.append(("get_time_struct_now", args, kw))
        st = time.localtime(epoch(self.now))
        if self.isdst is None:
            return st
        return time.struct_time(tuple(st[:8]) + (self.isdst,))

    def get_now(self, *args, **kw):
        self.calls.append(("get_now", args, kw))
        return 1234567890.5


def epoch(dt):
    """A naive local datetime as seconds since the epoch (fraction kept)."""
    return time.mktime(dt.timetuple()) + dt.microsecond / 1e6


@contextlib.contextmanager
def local_zone(tz):
    old = os.environ.get("TZ")
    os.environ["TZ"] = tz
    time.tzset()
    try:
        yield
    finally:
        if old is None:
            del os.environ["TZ"]
        else:
            os.environ["TZ"] = old
        time.tzset()


class WithFakeCf(unittest.TestCase):
    NOW = datetime.datetime(2026, 6, 10, 14, 20, 5)

    def setUp(self):
        self.saved_cf = karteikarten.cf
        self.cf = FakeCf(self.NOW)
        karteikarten.cf = self.cf
        self.zone = local_zone("Europe/Berlin")
        self.zone.__enter__()

    def tearDown(self):
        self.zone.__exit__(None, None, None)
        karteikarten.cf = self.saved_cf

    def use_cf(self, cf):
        self.cf = cf
        karteikarten.cf = cf


class BuildingACard(WithFakeCf):

    def test_falsy_hand_gives_a_test_card_with_exactly_its_ten_attributes(self):
        for hand in (None, {}):
            card = Karteikarte(hand, "Kurs-1", 4)
            self.assertEqual(set(vars(card)), TEST_CARD_ATTRIBUTES, hand)
            self.assertEqual((card.learnstatus, card.lapses, card.steps_index, card.ease_factor,
                              card.interval, card.letzte_antwort), ("learning", 0, 0, 130, 0, "again"))
            self.assertEqual(card.due, 1234567890.5)
            self.assertIs(card.nur_reizung, False)
            self.assertEqual((card.STARTING_EASE, card.startzeit_tag), (250, 4))
            self.assertEqual(card.get_modus(), 0)
            for getter in (card.get_name, card.get_frage, card.get_antwort,
                           card.get_last_interval_no_lapse):
                self.assertRaises(AttributeError, getter)
            self.assertRaises(AttributeError, card.set_beantwortungszeit, 3)
            self.assertRaises(AttributeError, card.set_last_interval_no_lapse, 1, "good", False)
            card.set_last_interval_no_lapse(1, "good", True)  # a dry run touches no list
        self.assertEqual([c[0] for c in self.cf.calls], ["get_now", "get_now"])

    def test_create_testcard_on_a_full_card_overwrites_only_its_seven_fields(self):
        r = record()
        card = Karteikarte(r, "Kurs-1", 3)
        card.create_testcard()
        self.assertEqual((card.learnstatus, card.due, card.ease_factor, card.letzte_antwort, card.reps),
                         ("learning", 1234567890.5, 130, "again", 4))
        self.assertEqual(card.name, "Kurs-1")
        self.assertEqual(r["learnstatus"], "learned")  # the record is not the card

    def test_a_failing_clock_fails_the_test_card(self):
        class Broken(object):
            def get_now(self):
                raise RuntimeError("clock")
        self.use_cf(Broken())
        self.assertRaises(RuntimeError, Karteikarte, None, "test", 0)

    def test_card_refers_to_the_record_values_and_copies_nothing_else(self):
        r = record()
        card = Karteikarte(hand=r, name="Kurs-3", startzeit_tag=3)
        for key in ("learnstatus", "reps", "lapses", "due", "ease_factor", "steps_index", "interval",
                    "zuletzt_vergessen", "faellig_erstes_mal", "last_interval_no_lapse",
                    "last_interval", "beantwortungszeiten", "karte_ist_neu", "letzte_antwort",
                    "permanent_fudge_wdh", "permanent_fudge_neu", "fragetext", "antworttext"):
            self.assertIs(getattr(card, key), r[key], key)
        self.assertEqual((card.get_frage(), card.get_antwort(), card.get_due(), card.get_status(),
                          card.get_name(), card.get_letzte_antwort()),
                         ("Frage", "Antwort", 1700000000, "learned", "Kurs-3", "good"))
        self.assertFalse(hasattr(card, "fudge"))
        self.assertFalse(hasattr(card, "bemerkung"))
        self.assertFalse(hasattr(card, "reizung"))
        del r["fudge"]
        Karteikarte(r, "Kurs-3", 3)  # a record without fudge is no error

    def test_a_subclass_property_takes_its_field(self):
        # The card's attributes are written through whatever the class
        # defines for them: a property set on a subclass, or added to the
        # class after cards were built.
        gesetzt = []

        class Karte(Karteikarte):
            due = property(lambda self: "gelesen", lambda self, wert: gesetzt.append(wert))
        Karteikarte(record(), "Kurs-1", 3)
        card = Karte(record(), "Kurs-2", 3)
        self.assertEqual((gesetzt, card.get_due(), card.name), ([1700000000], "gelesen", "Kurs-2"))
        self.assertNotIn("due", card.__dict__)
        Karteikarte.reps = property(lambda self: "vom Typ")
        try:
            self.assertRaises(AttributeError, Karteikarte, record(), "Kurs-3", 3)
        finally:
            del Karteikarte.reps
        self.assertEqual(Karteikarte(record(), "Kurs-4", 3).reps, 4)

    def test_nur_reizung_is_compared_with_true(self):
        cases = [(True, True), (1, True), ("ja", False), (False, False), (None, False), (0, False)]
        for flag, bidding_only in cases:
            r = record(nur_reizung=flag)
            card = Karteikarte(r, "Kurs-2", 3)
            self.assertIs(card.nur_reizung, bidding_only, flag)
            self.assertEqual(card.get_modus(), 1 if bidding_only else 0, flag)
            if bidding_only:
                self.assertIs(card.reizung, r)
                self.assertFalse(hasattr(card, "fragetext") or hasattr(card, "antworttext"))
                self.assertIs(card.last_interval_no_lapse, r["last_interval_no_lapse"])
            else:
                self.assertFalse(hasattr(card, "reizung"))
                self.assertEqual(card.get_frage(), "Frage")

    def test_first_missing_key_in_reading_order_is_reported(self):
        cases = [
            # (record changes, removed keys, missing key reported)
            ({}, ("fragetext", "learnstatus"), "fragetext"),
            ({"nur_reizung": "ja"}, ("fragetext",), "fragetext"),
            ({}, ("antworttext",), "antworttext"),
            ({"nur_reizung": True}, ("fragetext", "antworttext", "due"), "due"),
            ({}, ("permanent_fudge_neu",), "permanent_fudge_neu"),
        ]
        for changes, removed, missing in cases:
            r = record(**changes)
            for key in removed:
                del r[key]
            with self.assertRaises(KeyError) as ctx:
                Karteikarte(r, "Kurs-1", 3)
            self.assertEqual(ctx.exception.args, (missing,))

    def test_arguments_are_all_required_and_named(self):
        self.assertRaises(TypeError, Karteikarte, None, "test")
        self.assertRaises(TypeError, Karteikarte, None, "test", 0, 1)
        self.assertRaises(TypeError, Karteikarte, hand=None, name="test", startzeit=0)
        card = Karteikarte(None, "test", 0)
        self.assertRaises(TypeError, card.set_letzte_antwort, "good")
        self.assertRaises(TypeError, card.change_due)

    def test_doc_texts(self):
        self.assertEqual(Karteikarte.get_modus.__doc__,
                         "0: Karteikarte, 1: Bietproblem, 2: Alleinspiel, 3: Gegenspiel ")
        self.assertEqual(Karteikarte.get_last_interval_no_lapse.__doc__,
                         " returniert letztes Interval, das erinnert wurde ")
        self.assertEqual(Karteikarte.create_testcard.__doc__,
                         " z. B. fuer calculate_anzahl_press_good_bis_mature ")
        self.assertIsNone(Karteikarte.__doc__)
        self.assertEqual(Karteikarte.__module__, "kx7.karteikarten")

    def test_a_card_dict_is_no_larger_than_a_python_objects_whatever_came_before(self):
        class Objekt(object):
            pass

        def python_groesse(card):
            o = Objekt()
            for name, wert in vars(card).items():
                setattr(o, name, wert)
            return sys.getsizeof(vars(o))
        plain = Karteikarte(record(), "Kurs-1", 3)
        self.assertLessEqual(sys.getsizeof(vars(plain)), python_groesse(plain))
        # One card annotated by other code and read from its record again, and
        # one built by a subclass that sets attributes of its own first.
        annotiert = Karteikarte(record(), "Kurs-2", 3)
        for i in range(200):
            setattr(annotiert, "notiz%d" % i, i)
        annotiert.__init__(record(), "Kurs-2", 3)

        class Vorab(Karteikarte):
            def __init__(self, hand, name, startzeit_tag):
                for i in range(200):
                    setattr(self, "vorab%d" % i, i)
                Karteikarte.__init__(self, hand, name, startzeit_tag)
        Vorab(record(), "Kurs-3", 3)
        later = [Karteikarte(record(), "Kurs-%d" % i, 3) for i in range(4, 8)]
        for card in later:
            self.assertEqual(set(vars(card)), set(vars(plain)))
            self.assertLessEqual(sys.getsizeof(vars(card)), python_groesse(card))

    def test_a_deep_copy_is_independent_of_the_card(self):
        r = record()
        card = Karteikarte(r, "Kurs-1", 3)
        dry = copy.deepcopy(card)
        dry.set_beantwortungszeit(99)
        dry.change_due(1)
        self.assertEqual(r["beantwortungszeiten"], [12.5])
        self.assertEqual(card.due, 1700000000)
        self.assertIsInstance(dry, Karteikarte)


class RecordingAnswers(WithFakeCf):

    def test_no_lapse_intervals_follow_the_answers_in_the_record(self):
        r = record(last_interval_no_lapse=[])
        card = Karteikarte(r, "Kurs-1", 3)
        steps = [(0, "again", []), (1, "good", [1]), (4, "good", [1, 4]), (9, "again", [1]),
                 (3, "hard", [1, 3]), (2, "Again", [1, 3, 2]), (5, None, [1, 3, 2, 5])]
        for interval, response, expected in steps:
            card.set_last_interval_no_lapse(interval=interval, response=response, test=False)
            self.assertEqual(r["last_interval_no_lapse"], expected, (interval, response))
        self.assertEqual(card.get_last_interval_no_lapse(), 2)

    def test_get_last_interval_no_lapse_takes_next_to_last_else_last(self):
        for values, expected in (([1, 4, 10], 4), ([7], 7)):
            card = Karteikarte(record(last_interval_no_lapse=values), "Kurs-1", 3)
            self.assertEqual(card.get_last_interval_no_lapse(), expected)
        card = Karteikarte(record(last_interval_no_lapse=[]), "Kurs-1", 3)
        self.assertRaises(IndexError, card.get_last_interval_no_lapse)
        self.assertEqual(card.last_interval_no_lapse, [])

    def test_dry_run_flag_is_compared_with_true(self):
        for test, records in ((True, False), (1, False), (False, True), (None, True), (0, True)):
            r = record(last_interval_no_lapse=[2], letzte_antwort="good")
            card = Karteikarte(r, "Kurs-1", 3)
            card.set_letzte_antwort(response="hard", test=test)
            card.set_last_interval_no_lapse(6, "hard", test)
            self.assertEqual((card.get_letzte_antwort(), r["last_interval_no_lapse"]),
                             ("hard", [2, 6]) if records else ("good", [2]), test)

    def test_answer_times_and_last_interval_are_always_recorded(self):
        r = record()
        card = Karteikarte(r, "Kurs-1", 3)
        card.set_beantwortungszeit(zeit=4.25)
        self.assertEqual(r["beantwortungszeiten"], [12.5, 4.25])
        card.set_last_interval(due=[3])
        card.set_last_interval(5)
        self.assertEqual(card.last_interval, 5)
        self.assertEqual(r["last_interval"], [])  # replaced on the card, not in the record

    def test_show_info_writes_labelled_lines_to_sys_stdout(self):
        out = StringIO.StringIO()
        saved, sys.stdout = sys.stdout, out
        try:
            Karteikarte(record(), "Kurs-9", 3).show_info()
            Karteikarte(None, "test", 0).show_info()  # a test card has fewer attributes
        finally:
            sys.stdout = saved
        lines = out.getvalue().splitlines()
        self.assertIn("name: Kurs-9", lines)
        self.assertIn("learnstatus: learned", lines)
        self.assertIn("beantwortungszeiten: [12.5]", lines)
        self.assertIn("learnstatus: learning", lines)

    def test_show_info_lists_every_attribute_known_ones_first(self):
        karte = Karteikarte(record(), "Kurs-9", 3)
        karte.zusatz, karte.anmerkung = 1, "x"
        out = StringIO.StringIO()
        saved, sys.stdout = sys.stdout, out
        try:
            karte.show_info()
        finally:
            sys.stdout = saved
        namen = [zeile.split(":")[0] for zeile in out.getvalue().splitlines()]
        self.assertEqual(sorted(namen), sorted(vars(karte)))
        self.assertEqual(namen[:4], ["name", "nur_reizung", "STARTING_EASE", "startzeit_tag"])
        self.assertEqual(namen[-2:], ["anmerkung", "zusatz"])


def at(day_offset, hour, minute, second, base=WithFakeCf.NOW):
    """Seconds since the epoch of a local wall-clock time `day_offset` days after base's date."""
    d = base.date() + datetime.timedelta(days=day_offset)
    return time.mktime(datetime.datetime(d.year, d.month, d.day, hour, minute, second).timetuple())


class ChangeDue(WithFakeCf):
    NUMERIC_CALLS = [("get_datetime_now", (), {}), ("get_startzeit_tag_today", (3,), {}),
                     ("get_time_struct_now", (), {})]

    def change(self, amount, cf=None):
        if cf is not None:
            self.use_cf(cf)
        card = Karteikarte(record(), "Kurs-1", 3)
        self.cf.calls = []
        card.change_due(amount)
        return card

    def test_worked_example(self):
        # Start hour 3, learning day began today 03:00:00, now today 14:20:05.
        cases = [
            (0, at(0, 14, 20, 5)),
            (1 / 1440.0, at(0, 14, 21, 5)),
            (10 / 1440.0, at(0, 14, 30, 5)),
            (11 / 1440.0, at(0, 14, 31, 5)),   # past ten minutes, but never before its end
            (15 / 1440.0, at(0, 14, 35, 5)),
            (0.5, at(1, 3, 20, 5)),            # start hour on the next day lies after the end
            (0.999, at(1, 14, 18, 38)),        # counted from now, not from the day start
            (1, at(1, 3, 0, 0)),
            (1.5, at(1, 3, 0, 0)),
            (1 + 5 / 1440.0, at(1, 3, 0, 0)),  # within ten minutes past whole days
            (1.99, at(2, 3, 0, 0)),
            (2, at(2, 3, 0, 0)),
            (30, at(30, 3, 0, 0)),
        ]
        for amount, expected in cases:
            card = self.change(amount=amount)
            self.assertEqual(card.due, expected, (amount, time.ctime(card.due), time.ctime(expected)))
            self.assertIsInstance(card.due, float)
            self.assertEqual(self.cf.calls, self.NUMERIC_CALLS, amount)

    def test_steps_in_the_evening_are_not_due_before_they_have_run(self):
        evening = datetime.datetime(2026, 6, 10, 20, 0, 0)
        cases = [(0.5, at(1, 8, 0, 0)), (15 / 1440.0, at(0, 20, 15, 0)),
                 (300 / 1440.0, at(1, 3, 0, 0)),    # ends 01:00: start hour of the next day
                 (1, at(1, 3, 0, 0))]
        for amount, expected in cases:
            card = self.change(amount, FakeCf(evening))
            self.assertEqual(card.due, expected, (amount, time.ctime(card.due)))

    def test_done_is_stored_without_asking_the_clock(self):
        card = self.change("done")
        self.assertEqual(card.due, "done")
        card.change_due(u"done")
        self.assertEqual(card.due, "done")
        self.assertEqual(self.cf.calls, [])

    def test_fractions_of_a_second_are_dropped(self):
        now = datetime.datetime(2026, 6, 10, 14, 20, 5, 700000)
        day_start = datetime.datetime(2026, 6, 10, 3, 0, 0, 250000)
        for amount, expected in ((1 / 1440.0, at(0, 14, 21, 5)), (1, at(1, 3, 0, 0)),
                                 (15 / 1440.0, at(0, 14, 35, 5))):
            card = self.change(amount, FakeCf(now, day_start))
            self.assertEqual(card.due, expected, amount)
            self.assertTrue(card.due.is_integer())

    def test_present_daylight_saving_flag_is_not_used(self):
        for isdst in (0, 1):
            card = self.change(1, FakeCf(self.NOW, isdst=isdst))
            self.assertEqual(card.due, at(1, 3, 0, 0))

    def test_start_hour_holds_across_a_change_of_season(self):
        cases = [
            # now (a present moment in the other season), amount, due day
            (datetime.datetime(2026, 10, 24, 14, 20, 5), 1, datetime.date(2026, 10, 25)),
            (datetime.datetime(2026, 10, 24, 14, 20, 5), 2, datetime.date(2026, 10, 26)),
            (datetime.datetime(2026, 3, 28, 14, 20, 5), 1, datetime.date(2026, 3, 29)),
            (datetime.datetime(2026, 3, 27, 14, 20, 5), 3.5, datetime.date(2026, 3, 30)),
        ]
        for now, amount, day in cases:
            card = self.change(amount, FakeCf(now))
            local = time.localtime(card.due)
            self.assertEqual(tuple(local[:6]), (day.year, day.month, day.day, 3, 0, 0),
                             (now, amount, time.ctime(card.due)))
            self.assertNotEqual(local.tm_isdst, time.localtime(epoch(now)).tm_isdst)

    def test_failures_leave_due_unchanged(self):
        card = Karteikarte(record(), "Kurs-1", 3)
        self.cf.calls = []
        for amount in (None, "bald", [1], {}):
            self.assertRaises(TypeError, card.change_due, amount)
            self.assertEqual(card.due, 1700000000)

        class Failing(FakeCf):
            def get_startzeit_tag_today(self, h):
                raise RuntimeError("kein Tagesbeginn")
        self.use_cf(Failing(self.NOW))
        self.assertRaises(RuntimeError, card.change_due, 1)
        self.assertEqual(card.due, 1700000000)

    def test_an_unrepresentable_span_fails_before_the_daylight_saving_flag_is_asked(self):
        card = Karteikarte(record(), "Kurs-1", 3)
        self.cf.calls = []
        self.assertRaises(OverflowError, card.change_due, 1e12)
        self.assertEqual(card.due, 1700000000)
        self.assertEqual(self.cf.calls, self.NUMERIC_CALLS[:2])

    def test_non_number_fails_at_multiplication_before_the_clock(self):
        card = Karteikarte(record(), "Kurs-1", 3)
        self.cf.calls = []
        self.assertRaises(TypeError, card.change_due, None)
        self.assertEqual(self.cf.calls, [])


class ChangeDueInCppAndThroughTheRuntime(WithFakeCf):
    """While the module's datetime, timedelta and time are the runtime's own,
    the due time is computed in C++; replaced, they are used step by step.
    Both give the same due time and the same error, for every amount and
    moment, in several zones and across changes of season."""

    class Uhr(FakeCf):
        """Gives a day start that is no datetime as it is: a stored oddity."""

        def get_startzeit_tag_today(self, *args, **kw):
            if isinstance(self.day_start, datetime.datetime):
                return FakeCf.get_startzeit_tag_today(self, *args, **kw)
            self.calls.append(("get_startzeit_tag_today", args, kw))
            return self.day_start

    def outcome(self, now, day_start, amount, startzeit_tag=3):
        self.use_cf(self.Uhr(now, day_start))
        card = Karteikarte(record(), "Kurs-1", startzeit_tag)
        try:
            card.change_due(amount)
        except Exception as e:
            return type(e).__name__, str(e), [c[0] for c in self.cf.calls]
        return repr(card.due), [c[0] for c in self.cf.calls]

    def both(self, *args):
        in_cpp = self.outcome(*args)
        alt = karteikarten.timedelta
        karteikarten.timedelta = lambda **kw: datetime.timedelta(**kw)  # a replacement: the runtime's way
        try:
            schrittweise = self.outcome(*args)
        finally:
            karteikarten.timedelta = alt
        return in_cpp, schrittweise

    def test_same_due_times_and_errors(self):
        import random
        zufall = random.Random(27)
        amounts = [0, 1 / 1440.0, 10 / 1440.0, 11 / 1440.0, 15 / 1440.0, 0.5, 0.999, 1, 1.5, 1.99, 2, 3.7, 30,
                   400, -1, -0.25, 5e-12, 0.5 / 86400e6, 1.5 / 86400e6, 2.5 / 86400e6, 1e-6 / 86400, 1e12, -1e12,
                   11574, 11575.0, 1157407, 10 ** 30, float("nan"), float("inf"), -float("inf"), True, 7L]
        amounts += [zufall.uniform(0, 3) for _ in range(150)] + [zufall.randint(0, 400) for _ in range(20)]
        amounts += [zufall.randint(0, 10 ** 6) / 86400e6 for _ in range(60)]
        moments = [datetime.datetime(2026, 6, 10, 14, 20, 5), datetime.datetime(2026, 3, 28, 23, 55, 0, 999999),
                   datetime.datetime(2026, 10, 24, 14, 20, 5), datetime.datetime(2026, 10, 25, 2, 30, 0),
                   datetime.datetime(9999, 12, 30, 12, 0, 0), datetime.datetime(1, 1, 1, 0, 0, 1),
                   datetime.datetime(1969, 12, 31, 23, 59, 59)]
        for zone in ("Europe/Berlin", "America/New_York", "UTC", "Australia/Lord_Howe"):
            with local_zone(zone):
                for now in moments:
                    day_start = now.replace(hour=3, minute=0, second=0, microsecond=0)
                    for amount in amounts:
                        in_cpp, schrittweise = self.both(now, day_start, amount)
                        self.assertEqual(in_cpp, schrittweise, (zone, now, amount))

    def test_odd_clock_answers_and_start_hours(self):
        now = datetime.datetime(2026, 6, 10, 14, 20, 5)

        class Zeit(datetime.datetime):
            pass
        faelle = [(now, float("nan"), 1, 3), (now, 1e20, 1, 3), (now, "heute", 1, 3), (now, None, 0.5, 3),
                  (Zeit(2026, 6, 10, 14, 20, 5), now, 0.5, 3), (now, now, 0.3, 25), (now, now, 0.3, -1),
                  (now, now, 0.3, 3.0), (now, now, 0.3, "3"), (now, now, 2, 2 ** 40)]
        for jetzt, beginn, amount, stunde in faelle:
            in_cpp, schrittweise = self.both(jetzt, beginn, amount, stunde)
            self.assertEqual(in_cpp, schrittweise, (jetzt, beginn, amount, stunde))

    def test_replaced_runtime_modules_are_used(self):
        aufrufe = []

        class Zeitmodul(object):
            struct_time = time.struct_time

            def mktime(self, t):
                aufrufe.append(tuple(t))
                return 42.0
        alt = karteikarten.time
        karteikarten.time = Zeitmodul()
        try:
            card = Karteikarte(record(), "Kurs-1", 3)
            card.change_due(1)
        finally:
            karteikarten.time = alt
        self.assertEqual((card.due, aufrufe), (42.0, [(2026, 6, 11, 3, 0, 0, 0, 0, -1)]))


class RecalculateLearning(WithFakeCf):

    def test_only_a_learning_card_becomes_due_now(self):
        for status, due, expected in (("learned", 1700000000, 1700000000),
                                      ("relearning", 1700000000, 1700000000),
                                      ("Learning", 1700000000, 1700000000),
                                      ("learning", 1900000000, 1234567890.5),
                                      ("learning", "done", 1234567890.5)):
            card = Karteikarte(record(learnstatus=status, due=due), "Kurs-1", 3)
            self.cf.calls = []
            card.recalculate_next_due_status_learning()
            self.assertEqual(card.due, expected, status)
            self.assertEqual(len(self.cf.calls), 1 if status == "learning" else 0)


if __name__ == "__main__":
    unittest.main()
