# -*- coding: utf-8 -*-
"""A real answer against a readable history record of another shape (its
series too short, a total that is a text, a record that is a list): the
answer fails with the error that Python's booking of that record raises,
before anything is booked, so that the card, its collection's per-day
records and cards, the manager's counters and the history files stay as
they were. Where the record takes the answer's bookings, it is booked as
Python books it."""
import copy
import os
import shelve
import unittest

from test_verlauf_python_form import ausgang, twin_add_to_shelve
from test_verwaltung_auswahl import JETZT, karte
from test_verwaltung_historie import ENDUNGEN, GESTERN, HEUTE
from test_verwaltung_scheduler import SchedulerTestCase

# Records of the current collection "Kurs", as a foreign writer may leave them.
SAETZE = [
    ("a reps entry without its total", {"reps": [(GESTERN,)]}),
    ("a reps total that is a text", {"reps": [(HEUTE, "5")]}),
    ("a reps entry None", {"reps": [None]}),
    ("a reps series that is a dict", {"reps": {HEUTE: 4}}),
    ("a reps series that is a number", {"reps": 5}),
    ("an empty tuple as reps series", {"reps": ()}),
    ("a record that is a list", ["keine", "Liste"]),
    ("a record that is a text", "kaputt"),
    ("a record None", None),
    ("the second series of the answer too short", {"reps": [(HEUTE, 3)], "reps_kk": [(HEUTE,)]}),
    ("a bidding series with a text total", {"reps_reizung": [(GESTERN, "x")]}),
    ("a wrong-answer entry without its count", {"heute_falsch_anzahl": [(HEUTE,)]}),
    ("a wrong-answer count that is a text", {"heute_falsch_anzahl": [(GESTERN, 2), (HEUTE, "x")]}),
    ("a sound record", {"reps": [(GESTERN, 2)], "heute_falsch_anzahl": [(GESTERN, 1), (HEUTE, 2)]}),
]


class HistoryFilesTestCase(SchedulerTestCase):
    """The class's own history writer on the store in the application-data
    directory, and the whole state an answer may change."""

    def setUp(self):
        super(HistoryFilesTestCase, self).setUp()
        del self.v.add_to_shelve  # the class's own writer, on the store in the application-data directory
        self.store = os.path.join(self.app_data, "settings", "lzv_alle.dat")

    def anlegen(self, inhalt):
        for pfad in (self.store, self.store + "old"):
            s = shelve.open(pfad)
            s.clear()
            s.update(copy.deepcopy(inhalt))
            s.close()

    def lesen(self):
        s = shelve.open(self.store, "r")
        try:
            return dict(s)
        finally:
            s.close()

    def dateien(self):
        inhalt = {}
        for pfad in (self.store, self.store + "old"):
            for endung in ENDUNGEN:
                if os.path.exists(pfad + endung):
                    with open(pfad + endung, "rb") as f:
                        inhalt[pfad + endung] = f.read()
        return inhalt

    def stand(self, k):
        v = self.v
        return (vars(k).copy(), copy.deepcopy(self.s.metadata), copy.deepcopy(self.s.karten),
                (v.make_karte_due_bool, v.gepruefte_neue_karten, v.fudge_nochmal, v.sammlungsort_name),
                self.dateien())


class AnswerAgainstTheHistory(HistoryFilesTestCase):

    # The answers: (name, card fields, answer, forgotten-cards mode).
    ANTWORTEN = [
        ("new card, good", dict(karte_ist_neu=True), "good", False),
        ("new card, again", dict(karte_ist_neu=True), "again", False),
        ("learned card, hard", dict(learnstatus="learned", interval=10, karte_ist_neu=False, due=JETZT),
         "hard", False),
        ("learned card, again", dict(learnstatus="learned", interval=10, karte_ist_neu=False, due=JETZT),
         "again", False),
        ("bidding card, good", dict(karte_ist_neu=True, nur_reizung=True), "good", False),
        ("forgotten card, again", dict(learnstatus="learned", interval=10, karte_ist_neu=False), "again", True),
    ]

    def python_buchungen(self, satz, felder, antwort):
        """What Python's history bookings of the answer give: ("ok", store) or ("error", type)."""
        store = {"Kurs": copy.deepcopy(satz)}
        namen = ["reps", "reps_reizung" if felder.get("nur_reizung") else "reps_kk"]
        if antwort == "again":
            namen.append("heute_falsch_anzahl")
        for name in namen:
            ergebnis = ausgang(twin_add_to_shelve, store, "Kurs", (2026, 12, 26, 1), name)
            if ergebnis[0] == "error":
                return ergebnis
        return ("ok", store)

    def test_malformed_records_times_answers(self):
        fehler = 0
        for fall, satz in SAETZE:
            for was, felder, antwort, vergessen in self.ANTWORTEN:
                wie = (fall, was)
                self.s.metadata = {}
                self.s.karten["Kurs-1"] = karte(fudge=5)
                self.v.modus_vergessene_karten = vergessen
                self.v.make_karte_due_bool = True
                self.anlegen({"Kurs": satz, "Andere": {"reps": [(HEUTE, 1)]}})
                k = self.karte(**felder)
                vorher = self.stand(k)
                erwartet = self.python_buchungen(satz, felder, antwort)
                ist = ausgang(self.v.schedule, None, k, antwort)
                self.assertEqual(ist[0], erwartet[0], (wie, ist, erwartet))
                if erwartet[0] == "error":
                    fehler += 1
                    self.assertIs(ist[1], erwartet[1], wie)
                    nachher = self.stand(k)
                    for teil, a, b in zip(("card", "metadata", "cards", "manager", "files"), vorher, nachher):
                        self.assertEqual(b, a, (wie, teil))
                else:
                    erwartet[1]["Andere"] = {"reps": [(HEUTE, 1)]}
                    self.assertEqual(self.lesen(), erwartet[1], wie)
                    self.assertEqual(self.s.metadata["reps"], {HEUTE: 1}, wie)
        self.assertGreater(fehler, 50)  # the table reaches the failures it is about

    def test_the_first_failure_in_the_order_of_the_answer(self):
        """A history record and a due time that both fail: the history's
        repetition series is booked before the answer reads how late it
        comes, its wrong-answer count after."""
        faelle = [
            ({"reps": [(HEUTE,)]}, "hard", IndexError),
            ({"reps_kk": [(GESTERN,)]}, "again", IndexError),
            ({"heute_falsch_anzahl": [(HEUTE,)]}, "again", TypeError),  # datetime.fromtimestamp("morgen")
        ]
        for satz, antwort, fehler in faelle:
            self.s.metadata = {}
            self.anlegen({"Kurs": satz})
            k = self.gelernt(10, due="morgen")
            vorher = self.stand(k)
            self.assertRaises(fehler, self.v.schedule, card=k, response=antwort)
            self.assertEqual(self.stand(k), vorher, (satz, antwort))

    def test_a_replaced_writer_is_not_run_ahead(self):
        aufrufe = []
        self.v.add_to_shelve = lambda sammlungsname, key, name: aufrufe.append(name)
        self.anlegen({"Kurs": {"reps": [(HEUTE,)]}})
        k = self.karte()
        self.v.schedule(card=k, response="again")
        self.assertEqual(aufrufe, ["reps", "reps_kk", "heute_falsch_anzahl"])
        self.assertEqual(self.lesen(), {"Kurs": {"reps": [(HEUTE,)]}})


if __name__ == "__main__":
    unittest.main()
