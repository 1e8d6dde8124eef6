# -*- coding: utf-8 -*-
"""A real answer against a day counter of its collection that Python's
`+ 1` refuses (a text, a list): the answer fails with the error of Python's
own addition before anything is booked, so that the card, the collection's
per-day records and cards, the manager's counters and the history files
stay as they were. A counter that Python can raise (a false value, a float,
a long beyond 64 bits) is booked as Python books it."""
import os
import unittest

from test_scheduler_verlauf_ganz import HistoryFilesTestCase
from test_verwaltung_auswahl import JETZT
from test_verwaltung_scheduler import HEUTE

# Stored values of today's counters: (name, value).
WERTE = [
    ("a text", "5"),
    ("a unicode text", u"5"),
    ("an empty text", ""),
    ("None", None),
    ("a list", [3]),
    ("an empty list", []),
    ("a float", 2.5),
    ("a long", 5L),
    ("a huge long", 10 ** 40),
]

# The counters an answer may raise, each planted alone.
ZAEHLER = ["neu", "neu_richtig", "alt", "alt_richtig", "wiederholt", "wiederholt_richtig", "erneut_gelernt",
           "erneut_gelernt_richtig", "heute_falsch_anzahl", "reps", "reps_kk"]

# Learned cards, so that all four answers are allowed:
# (name, card fields, seen earlier today, forgotten-cards mode).
KARTEN = [
    ("new card", dict(karte_ist_neu=True, interval=10), False, False),
    ("old card", dict(interval=30), False, False),
    ("young card", dict(interval=5), False, False),
    ("card seen today", dict(interval=5), True, False),
    ("new card, forgotten-cards mode", dict(karte_ist_neu=True, interval=10), False, True),
]

ANTWORTEN = ["again", "hard", "good", "easy"]


def python_plus_1(wert):
    """What Python's booking of one more makes of a stored value: ("ok", new value) or ("error", exception)."""
    try:
        return ("ok", wert + 1 if wert else 1)
    except Exception as e:
        return ("error", e)


class StoredDayCounters(HistoryFilesTestCase):

    def setUp(self):
        super(StoredDayCounters, self).setUp()
        self.anlegen({"Kurs": {"reps": [("2026-12-25", 2)]}})

    def vorbereiten(self, felder, gesehen, metadata):
        self.s.metadata = metadata
        if gesehen:
            metadata["heute_schon_angesehen"] = {HEUTE: ["Kurs-1"]}
        werte = dict(learnstatus="learned", ease_factor=250, karte_ist_neu=False, due=JETZT)
        werte.update(felder)
        return self.karte(**werte)

    def gezaehlt(self, felder, gesehen, antwort):
        """The counters that the answer raises from nothing, as this answer books them."""
        self.s.karten["Kurs-1"]["fudge"] = 5
        k = self.vorbereiten(felder, gesehen, {})
        self.v.schedule(card=k, response=antwort)
        return set(z for z in ZAEHLER if self.s.metadata.get(z, {}).get(HEUTE) == 1)

    def test_counter_values_times_answers(self):
        fehler = 0
        for karte, felder, gesehen, vergessen in KARTEN:
            self.v.modus_vergessene_karten = vergessen
            for antwort in ANTWORTEN:
                gezaehlt = self.gezaehlt(felder, gesehen, antwort)
                self.assertIn("reps", gezaehlt, (karte, antwort))
                for zaehler in ZAEHLER:
                    for was, wert in WERTE:
                        wie = (karte, antwort, zaehler, was)
                        self.s.karten["Kurs-1"]["fudge"] = 5
                        self.anlegen({"Kurs": {"reps": [("2026-12-25", 2)]}})
                        k = self.vorbereiten(felder, gesehen, {zaehler: {HEUTE: wert}})
                        erwartet = python_plus_1(wert) if zaehler in gezaehlt else ("ok", wert)
                        vorher = self.stand(k)
                        if erwartet[0] == "error":
                            fehler += 1
                            with self.assertRaises(type(erwartet[1])) as ist:
                                self.v.schedule(card=k, response=antwort)
                            self.assertEqual(str(ist.exception), str(erwartet[1]), wie)
                            for teil, a, b in zip(("card", "metadata", "cards", "manager", "files"), vorher,
                                                  self.stand(k)):
                                self.assertEqual(b, a, (wie, teil))
                        else:
                            self.v.schedule(card=k, response=antwort)
                            gebucht = self.s.metadata[zaehler][HEUTE]
                            self.assertEqual((gebucht, type(gebucht)), (erwartet[1], type(erwartet[1])), wie)
        self.assertGreater(fehler, 100)  # the table reaches the failures it is about

    def test_the_first_failure_in_the_order_of_the_answer(self):
        """A counter that fails beside another value that fails: the one the
        answer meets first gives the error. The new-card counters come before
        the history's repetition series, each repetition counter before its
        series, the lateness before the wrong answer's count."""
        kurz = {"Kurs": {"reps": [(HEUTE,)]}}  # IndexError when booked
        faelle = [
            # (card fields, stored counters, history record, learning steps after a lapse, answer) -> error
            (dict(karte_ist_neu=True), {"neu": "5"}, kurz, [10], "good", TypeError),
            (dict(), {"reps": "5"}, kurz, [10], "good", TypeError),
            (dict(), {"reps_kk": "5"}, kurz, [10], "good", IndexError),
            (dict(due=1e20), {"reps": "5"}, {}, [10], "again", TypeError),
            (dict(due=1e20), {"heute_falsch_anzahl": "5"}, {}, [10], "again", ValueError),
            (dict(due=1e20), {"heute_falsch_anzahl": "5"}, {}, [10], "good", ValueError),
            (dict(), {"heute_falsch_anzahl": [1]}, {}, [], "again", TypeError),
            (dict(), {"heute_falsch_anzahl": "5"}, {"Kurs": {"heute_falsch_anzahl": [(HEUTE,)]}}, [10], "again",
             TypeError),
        ]
        for felder, zaehler, satz, schritte, antwort, fehler in faelle:
            wie = (felder, zaehler, satz, schritte, antwort)
            self.v.LAPSE_STEPS = schritte
            self.anlegen(satz)
            k = self.vorbereiten(dict(interval=10, **felder), False,
                                 dict((z, {HEUTE: w}) for z, w in zaehler.items()))
            vorher = self.stand(k)
            with self.assertRaises(Exception) as ist:
                self.v.schedule(card=k, response=antwort)
            self.assertIs(type(ist.exception), fehler, wie)
            self.assertEqual(self.stand(k), vorher, wie)

    def test_a_replaced_read_of_the_collection_is_what_is_read(self):
        gelesen = []

        def get_metadata_heute(key):
            gelesen.append(key)
            return "5" if key == "neu_richtig" else None
        self.s.get_metadata_heute = get_metadata_heute
        k = self.vorbereiten(dict(karte_ist_neu=True, interval=10), False, {})
        vorher = self.stand(k)
        self.assertRaises(TypeError, self.v.schedule, card=k, response="good")
        self.assertEqual(self.stand(k), vorher)
        self.assertEqual(gelesen, ["neu", "neu_richtig"])

    def test_a_replaced_counter_is_not_run_ahead(self):
        gezaehlt = []
        self.v.update_um_1 = lambda key: gezaehlt.append(key)
        k = self.vorbereiten(dict(interval=5), False, {"wiederholt": {HEUTE: "5"}})
        self.v.schedule(card=k, response="again")
        self.assertEqual(gezaehlt, ["wiederholt", "wiederholt_richtig", "heute_falsch_anzahl"])
        self.assertEqual(self.s.metadata["wiederholt"], {HEUTE: "5"})
        self.assertEqual(self.s.metadata["wiederholte_karten"], {HEUTE: ["Kurs-1"]})


if __name__ == "__main__":
    unittest.main()
