# -*- coding: utf-8 -*-
"""The answer scheduler of Karteikartenverwaltung against a plain-Python twin.

* "schedule dry runs": the four dry runs behind the button labels, on cards
  in all three learning states (the step-and-ease transitions with the
  bookkeeping a dry run does);
* "schedule answers": one real answer per card, booked into a collection.

The twin is the manager's answer path in plain Python (tools/bench/
zwilling_verwaltung.py, which the road's benchmark shares): schedule and its
helpers, and the manager's day-record services that it calls (booking an
identifier, the again queue, the repetition counters, finding the current
collection, the present moment, making a new card due); it calls no code
of kx7. Learning ahead is not measured (no learning-ahead days are set). Both sides use the
same collection and the same time service; the time service's clock stands
still and the collection keeps its day lists in memory, so that what is
measured is the manager and not the stand-ins. The history store write is
left out on both sides.
"""
import datetime
import functools
import os
import shutil
import tempfile
import time

# A time zone of its own, so that local time is not looked up anew each time.
os.environ.setdefault("TZ", "Europe/Berlin")
time.tzset()

import common_functions
import getcwd
import zwilling_verwaltung as zwilling

from kx7 import karteikarten as k  # noqa: E402

TAG = "2026-12-26"
JETZT = 1798291205.0
KEIN_WERT = object()


class Zeit(object):
    """A time service whose clock stands still."""

    def __init__(self):
        self.datum = datetime.datetime.fromtimestamp(JETZT)
        self.tag = common_functions.Lerntag(TAG)

    def get_now(self):
        return JETZT

    def get_datetime_now(self):
        return self.datum

    def get_datum_string_startzeit(self, startzeit=3):
        return self.tag

    def get_startzeit_tag_today(self, startzeit_tag=3):
        return JETZT - 40000


class Tagesliste(list):
    """Today's identifier list, with a set for the membership test."""

    def __init__(self):
        list.__init__(self)
        self.menge = set()

    def __contains__(self, x):
        return x in self.menge

    def append(self, x):
        list.append(self, x)
        self.menge.add(x)


class Sammlung(object):
    """A collection that keeps today's records in memory."""

    def __init__(self, name, karten):
        self.name = name
        self.karten = karten
        self.metadata = {}

    def get_metadata_heute(self, key):
        return self.metadata.get(key, {}).get(TAG)

    def set_metadata(self, key, wert):
        tage = self.metadata.setdefault(key, {})
        if isinstance(wert, basestring):
            liste = tage.get(TAG)
            if liste is None:
                liste = tage[TAG] = Tagesliste()
            if wert not in liste:
                liste.append(wert)
        else:
            tage[TAG] = wert

    def remove_from_metadata(self, key, card):
        liste = self.metadata.get(key, {}).get(TAG)
        if liste and card.name in liste:
            liste.remove(card.name)
            liste.menge.discard(card.name)


# --- the plain-Python twin: the manager's answer path of zwilling_verwaltung -----------

schedule = zwilling.schedule
ERLAUBT = zwilling.ERLAUBT


# --- the cases ------------------------------------------------------------------------

ZUSTAENDE = [("learning", 0, 0, 250), ("learning", 1, 0, 250), ("learned", 0, 10, 250), ("learned", 0, 30.5, 180),
             ("relearning", 0, 8, 200), ("learned", 0, 400, 260)]
# A real answer per card, allowed in the state that ZUSTAENDE gives it.
ANTWORTEN = ["good", "again", "hard", "good", "good", "easy", "easy", "good", "again", "again", "again", "good"]
FELDER = ("learnstatus", "steps_index", "interval", "ease_factor", "faellig_erstes_mal", "karte_ist_neu", "reps",
          "lapses", "zuletzt_vergessen")


def karten(n):
    daten = {}
    for i in range(n):
        status, schritt, intervall, ease = ZUSTAENDE[i % len(ZUSTAENDE)]
        daten["Kurs-%d" % i] = {
            "fragetext": "F", "antworttext": "A", "learnstatus": status, "reps": 0, "lapses": 0,
            "due": JETZT - (i % 5) * 86400 - 3600, "ease_factor": ease, "steps_index": schritt,
            "interval": intervall, "zuletzt_vergessen": None, "faellig_erstes_mal": None,
            "last_interval_no_lapse": [], "last_interval": [], "beantwortungszeiten": [],
            "karte_ist_neu": status == "learning" and schritt == 0, "letzte_antwort": None,
            "permanent_fudge_wdh": i, "permanent_fudge_neu": i, "fudge": i}
    return daten


class Umgebung(object):
    """A manager with one collection of n cards, and the cards as flash cards."""

    def __init__(self, n):
        # The manager stores its settings when it is made: in a directory of its own.
        verzeichnis = tempfile.mkdtemp(prefix="kx7bench_")
        getcwd.set_app_data_dir(verzeichnis + os.sep)
        try:
            self.v = k.Karteikartenverwaltung()
        finally:
            getcwd.reset_app_data_dir()
            shutil.rmtree(verzeichnis, ignore_errors=True)
        self.v.add_to_shelve = lambda **kw: None
        self.daten = karten(n)
        self.sammlung = Sammlung("Kurs", self.daten)
        self.v.hc.liste_aller_sammlungen = [self.sammlung]
        self.v.sammlungsort_name = "Kurs"
        self.karten = [k.Karteikarte(self.daten["Kurs-%d" % i], name="Kurs-%d" % i, startzeit_tag=3)
                       for i in range(n)]
        self.anfang = [dict((f, getattr(c, f)) for f in FELDER) for c in self.karten]
        # Per card: what puts its state back before each answer (the same
        # small cost on both sides, kept out of the way of what is measured),
        # its real answer and the answers its state allows in a dry run.
        self.plan = [(c, c.__dict__.update, self.anfang[i], ANTWORTEN[i % len(ANTWORTEN)],
                      ERLAUBT[self.anfang[i]["learnstatus"]]) for i, c in enumerate(self.karten)]

    def lauf(self, cpp, echt):
        alt, alt_zwilling = k.cf, zwilling.cf
        k.cf = zwilling.cf = Zeit()
        try:
            v = self.v
            # The manager's own method, bound once, or the twin bound to the manager.
            plan = v.schedule if cpp else functools.partial(schedule, v)
            ergebnisse = []
            neu = ergebnisse.append
            if echt:
                self.sammlung.metadata = {}
                v.fudge_nochmal, v.gepruefte_neue_karten, v.make_karte_due_bool = -1, 0, False
                for karte, zuruecksetzen, anfang, antwort, _ in self.plan:
                    zuruecksetzen(anfang)
                    neu(plan(card=karte, response=antwort))
            else:
                # The dry runs of the answers the card's state allows (the
                # labels of the others need no run).
                for karte, zuruecksetzen, anfang, _, erlaubt in self.plan:
                    for antwort in erlaubt:
                        zuruecksetzen(anfang)
                        neu(plan(card=karte, response=antwort, test=True))
            # The learning state the answers leave: that of every card in a real
            # run, of the last one after the dry runs.
            gezeigt = self.karten if echt else self.karten[-1:]
            ergebnisse.append([(c.learnstatus, c.steps_index, c.interval, c.ease_factor) for c in gezeigt])
            if echt:
                ergebnisse.append(sorted((key, sorted(tage.items())) for key, tage in self.sammlung.metadata.items()))
                ergebnisse.append((v.fudge_nochmal, v.gepruefte_neue_karten))
            return ergebnisse
        finally:
            k.cf, zwilling.cf = alt, alt_zwilling


def cases(n):
    n = min(n, 20000)
    umgebung = Umgebung(n)
    yield ("schedule dry runs (%d cards)" % n,
           lambda: umgebung.lauf(True, False), lambda: umgebung.lauf(False, False))
    yield ("schedule answers (%d cards)" % n,
           lambda: umgebung.lauf(True, True), lambda: umgebung.lauf(False, True))
