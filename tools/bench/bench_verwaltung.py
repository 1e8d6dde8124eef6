# -*- coding: utf-8 -*-
"""The answer scheduler of Karteikartenverwaltung against a plain-Python twin.

* "schedule dry runs": the four dry runs behind the button labels, on cards
  in all three learning states (the step-and-ease transitions with the
  bookkeeping a dry run does);
* "schedule answers": one real answer per card, booked into a collection.

The twin is the manager's answer path in plain Python: schedule and its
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


# --- the plain-Python twin ------------------------------------------------------

def set_metadaten_richtige_sammlung(hc, name, key, wert):
    for sammlung in hc.liste_aller_sammlungen:
        if sammlung.name == name:
            sammlung.set_metadata(key=key, wert=wert)


def add_cardid_to_schon_gelernt(v, card, key, name=None):
    set_metadaten_richtige_sammlung(v.hc, v.sammlungsort_name, key, card.name if card else name)


def remove_from_again_in_queue(v, card):
    for sammlung in v.hc.liste_aller_sammlungen:
        if sammlung.name == v.sammlungsort_name:
            sammlung.remove_from_metadata(key="again_in_queue", card=card)


def get_now(v):
    jetzt = k.cf.get_datetime_now()
    return jetzt - datetime.timedelta(days=1) if jetzt.hour < v.startzeit_tag else jetzt


def zaehler_lesen(v, key):
    antwort = None
    for sammlung in v.hc.liste_aller_sammlungen:
        if sammlung.name == v.sammlungsort_name:
            antwort = sammlung.get_metadata_heute(key=key)
    return antwort or 0


def zaehler_schreiben(v, wert, key):
    jetzt = get_now(v)
    set_metadaten_richtige_sammlung(v.hc, v.sammlungsort_name, key, wert)
    v.add_to_shelve(sammlungsname=v.sammlungsort_name, key=(jetzt.year, jetzt.month, jetzt.day, wert), name=key)


def set_reps(v, reizung=False):
    zaehler_schreiben(v, zaehler_lesen(v, "reps") + 1, "reps")
    art = "reps_reizung" if reizung == True else "reps_kk"
    zaehler_schreiben(v, zaehler_lesen(v, art) + 1, art)


NICHT_ERLAUBT = "you can't press this button / we don't know how to deal with this case"
ERLAUBT = {"learning": ("again", "good", "easy"), "learned": ("again", "hard", "good", "easy"),
           "relearning": ("again", "good")}


def get_index_from_name(hc, name):
    liste = hc.liste_aller_sammlungen
    if not liste:
        return -1
    for i in range(len(liste)):
        if liste[i].name == name:
            return i
    return -1


def make_karte_due(v, kartenname, sammlung):
    sammlung.karten[kartenname]["due"] = k.cf.get_startzeit_tag_today(v.startzeit_tag)
    vorher, v.sammlungsort_name = v.sammlungsort_name, sammlung.name
    add_cardid_to_schon_gelernt(v, None, key="neue_karte_heute_faellig_gestellt", name=kartenname)
    v.sammlungsort_name = vorher


def buchungs_sammlung(v):
    index = get_index_from_name(v.hc, v.sammlungsort_name)
    assert index != -1
    return v.hc.liste_aller_sammlungen[index]


def update_um_1(v, key):
    s = buchungs_sammlung(v)
    wert = s.get_metadata_heute(key=key)
    s.set_metadata(key=key, wert=wert + 1 if wert else 1)


def tage_verspaetet(card):
    jetzt = k.cf.get_datetime_now()
    if not card.due or card.due == "done":
        return 0
    tage = (jetzt - datetime.datetime.fromtimestamp(card.due)).days
    return tage if tage > 0 else 0


def minutes_to_days(minuten):
    return float(minuten) / 1440.0


def due_fudge_nochmal_aendern(v, card):
    s = buchungs_sammlung(v)
    card.zuletzt_vergessen = k.cf.get_now()
    s.karten[card.name]["fudge"] = v.fudge_nochmal
    v.fudge_nochmal -= 1


def gedeckelt(v, intervall):
    return min(v.MAXIMUM_INTERVAL, intervall)


def uebergang(v, card, response, echt, vergessen_modus, status, delay):
    again = response == "again"
    if again and echt:
        card.lapses += 1
        if v.modus_vergessene_karten == False:
            add_cardid_to_schon_gelernt(v, card, key="heute_falsch")
        update_um_1(v, "heute_falsch_anzahl")
        jetzt = get_now(v)
        v.add_to_shelve(sammlungsname=v.sammlungsort_name, key=(jetzt.year, jetzt.month, jetzt.day, 1),
                        name="heute_falsch_anzahl")
    if vergessen_modus:
        if again:
            if echt:
                due_fudge_nochmal_aendern(v, card)
            return minutes_to_days(float(v.voraus_10_min) / 60.0)
        return "done" if response == "good" else None
    if status == "learning":
        if not card.faellig_erstes_mal:
            card.faellig_erstes_mal = k.cf.get_datetime_now()
        if again:
            card.steps_index = 0
            if echt:
                due_fudge_nochmal_aendern(v, card)
            return minutes_to_days(v.NEW_STEPS[0])
        if response == "good":
            card.steps_index += 1
            if card.steps_index < len(v.NEW_STEPS):
                return minutes_to_days(v.NEW_STEPS[card.steps_index])
            card.learnstatus = "learned"
            card.interval = v.GRADUATING_INTERVAL
            return card.interval
        if response == "easy":
            card.learnstatus = "learned"
            card.interval = v.EASY_INTERVAL
            return card.interval
        raise ValueError(NICHT_ERLAUBT)
    if status == "learned":
        if again:
            card.learnstatus = "relearning"
            card.steps_index = 0
            card.ease_factor = max(130, card.ease_factor - 20)
            if echt:
                due_fudge_nochmal_aendern(v, card)
            return minutes_to_days(v.LAPSE_STEPS[0])
        i, f, m = float(card.interval), float(card.ease_factor), float(v.INTERVAL_MODIFIER)
        if response == "hard":
            card.interval = (((i + float(delay // 4)) * 1.2) * m) / 100
            card.ease_factor = max(130, card.ease_factor - 15)
        elif response == "good":
            card.interval = ((((i + float(delay) * 0.5) * f) / 100) * m) / 100
        elif response == "easy":
            s = float(card.interval + delay)
            card.interval = (((((s * f) / 100) * m) / 100) * float(v.EASY_BONUS)) / 100
            card.ease_factor += 15
        else:
            raise ValueError(NICHT_ERLAUBT)
        return gedeckelt(v, card.interval)
    if status == "relearning":
        if again:
            card.steps_index = 0
            if echt:
                due_fudge_nochmal_aendern(v, card)
            return minutes_to_days(v.LAPSE_STEPS[0])
        if response == "good":
            card.steps_index += 1
            if card.steps_index < len(v.LAPSE_STEPS):
                return minutes_to_days(v.LAPSE_STEPS[card.steps_index])
            card.learnstatus = "learned"
            card.interval = max(v.MINIMUM_INTERVAL, card.interval * v.NEW_INTERVAL / 100)
            return card.interval
        raise ValueError(NICHT_ERLAUBT)
    return None


def alt_gleich_richtig(metadata, tag, name, again):
    if "neue_karten_heute_angesehen" in metadata:
        neu = metadata["neue_karten_heute_angesehen"]
        if tag not in neu or name in neu[tag]:
            return False
    if again:
        return False
    if "heute_falsch" in metadata:
        falsch = metadata["heute_falsch"]
        if tag not in falsch or name in falsch[tag]:
            return False
    return True


def schedule(v, event=None, card=None, response=None, test=False):
    echt = test == False
    again = response == "again"
    modus = v.modus_vergessene_karten
    normal = modus == False
    due = card.due
    voraus = v.vorauslernen_tage > 0 and not again and due is not None and not isinstance(due, basestring)
    status = card.learnstatus
    if not modus == True and not voraus and status in ERLAUBT and response not in ERLAUBT[status]:
        raise ValueError(NICHT_ERLAUBT)
    sammlung = name = None
    if echt:
        hc = v.hc
        index = get_index_from_name(hc, v.sammlungsort_name)
        if index == -1:
            raise AssertionError()
        sammlung = hc.liste_aller_sammlungen[index]
        name = card.name
    if echt and card.karte_ist_neu == True:
        add_cardid_to_schon_gelernt(v, card, key="neue_karten_heute_angesehen")
        update_um_1(v, "neu")
        if not again:
            update_um_1(v, "neu_richtig")
    if normal and echt and card.karte_ist_neu == False:
        angesehen = sammlung.get_metadata_heute(key="heute_schon_angesehen")
        if angesehen and name in angesehen:
            update_um_1(v, "erneut_gelernt")
            if not again:
                update_um_1(v, "erneut_gelernt_richtig")
        else:
            add_cardid_to_schon_gelernt(v, card, key="wiederholte_karten")
            if card.interval >= 21:
                update_um_1(v, "alt")
                if not again:
                    update_um_1(v, "alt_richtig")
            else:
                update_um_1(v, "wiederholt")
                if not again or card.interval >= 1:
                    update_um_1(v, "wiederholt_richtig")
    if echt:
        add_cardid_to_schon_gelernt(v, card, key="heute_schon_angesehen")
        if v.make_karte_due_bool == True:
            make_karte_due(v, name, sammlung)
        v.make_karte_due_bool = False
    if normal and echt:
        if again or (response == "good" and card.steps_index + 1 < len(v.NEW_STEPS)):
            add_cardid_to_schon_gelernt(v, card, key="again_in_queue")
        else:
            remove_from_again_in_queue(v, card)
        tag = k.cf.get_datum_string_startzeit(v.startzeit_tag)
        if alt_gleich_richtig(sammlung.metadata, tag, name, again):
            add_cardid_to_schon_gelernt(v, card, key="alte_karten_gleich_richtig")
    if echt:
        if card.karte_ist_neu == True:
            v.gepruefte_neue_karten += 1
        card.karte_ist_neu = False
        card.reps += 1
        set_reps(v, reizung=card.nur_reizung)
    if voraus:
        raise NotImplementedError("learning ahead is not measured")
    # How late the answer comes: every answer that gets here, dry run or not.
    delay = tage_verspaetet(card)
    return uebergang(v, card, response, echt, modus == True, status, delay)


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
        alt = k.cf
        k.cf = Zeit()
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
            k.cf = alt


def cases(n):
    n = min(n, 20000)
    umgebung = Umgebung(n)
    yield ("schedule dry runs (%d cards)" % n,
           lambda: umgebung.lauf(True, False), lambda: umgebung.lauf(False, False))
    yield ("schedule answers (%d cards)" % n,
           lambda: umgebung.lauf(True, True), lambda: umgebung.lauf(False, True))
