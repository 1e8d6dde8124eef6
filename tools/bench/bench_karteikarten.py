# -*- coding: utf-8 -*-
"""The hot operations of kx7.karteikarten beside the same behaviour written in
plain Python 2.7: building cards, answering them, the card holders, the
identifier lists and the lowest-fudge selection, each over n cards."""
import datetime
import heapq
import os
import time

# A time zone of its own, with changes of season.
os.environ.setdefault("TZ", "Europe/Berlin")
time.tzset()

import boden  # noqa: E402
import common_functions  # noqa: E402
from kx7 import karteikarten  # noqa: E402

# The main program's clock for both sides: the stand-in's, standing still.
cf = common_functions.Common_functions()


# ---- the plain-Python twins ------------------------------------------------

LERNFELDER = ("learnstatus", "reps", "lapses", "due", "ease_factor", "steps_index", "interval",
              "zuletzt_vergessen", "faellig_erstes_mal", "last_interval_no_lapse", "last_interval",
              "beantwortungszeiten")
SPAETE_FELDER = ("karte_ist_neu", "letzte_antwort", "permanent_fudge_wdh", "permanent_fudge_neu")


class Karteikarte(object):

    def __init__(self, hand, name, startzeit_tag):
        self.nur_reizung = False
        self.STARTING_EASE = 250
        self.startzeit_tag = startzeit_tag
        if not hand:
            self.create_testcard()
            return
        if "nur_reizung" in hand and hand["nur_reizung"] == True:
            self.reizung = hand
            self.nur_reizung = True
        if self.nur_reizung == False:
            self.fragetext = hand["fragetext"]
            self.antworttext = hand["antworttext"]
        self.learnstatus = hand["learnstatus"]
        self.reps = hand["reps"]
        self.lapses = hand["lapses"]
        self.due = hand["due"]
        self.ease_factor = hand["ease_factor"]
        self.steps_index = hand["steps_index"]
        self.interval = hand["interval"]
        self.zuletzt_vergessen = hand["zuletzt_vergessen"]
        self.faellig_erstes_mal = hand["faellig_erstes_mal"]
        self.last_interval_no_lapse = hand["last_interval_no_lapse"]
        self.last_interval = hand["last_interval"]
        self.beantwortungszeiten = hand["beantwortungszeiten"]
        self.name = name
        self.karte_ist_neu = hand["karte_ist_neu"]
        self.letzte_antwort = hand["letzte_antwort"]
        self.permanent_fudge_wdh = hand["permanent_fudge_wdh"]
        self.permanent_fudge_neu = hand["permanent_fudge_neu"]

    def change_due(self, amount):
        if amount == "done":
            self.due = "done"
            return
        sekunden = 86400 * amount
        jetzt = cf.get_datetime_now()
        tagesbeginn = datetime.datetime.fromtimestamp(cf.get_startzeit_tag_today(self.startzeit_tag))
        unter_einem_tag = amount < 1
        spanne = datetime.timedelta(seconds=sekunden)
        ende = ((jetzt if unter_einem_tag else tagesbeginn) + spanne).replace(microsecond=0)
        stunde = ende.hour if spanne.seconds <= 600 else self.startzeit_tag
        ganze_tage = spanne.days >= 1
        faellig = (ende.year, ende.month, ende.day, stunde, 0 if ganze_tage else ende.minute,
                   0 if ganze_tage else ende.second)
        if unter_einem_tag:
            faellig = max(faellig, (ende.year, ende.month, ende.day, ende.hour, ende.minute, ende.second))
        cf.get_time_struct_now()
        self.due = time.mktime(faellig + (0, 0, -1))

    def set_letzte_antwort(self, response, test):
        if test == True:
            return
        self.letzte_antwort = response

    def set_last_interval_no_lapse(self, interval, response, test):
        if test == True:
            return
        if response != "again":
            self.last_interval_no_lapse.append(interval)
        elif self.last_interval_no_lapse:
            self.last_interval_no_lapse.pop()

    def get_due(self):
        return self.due


class Kartenhalter(object):

    def __init__(self):
        self.daten = []
        self.daten_identifier = []

    def add_karte(self, bezeichner, data):
        self.daten.append((data, bezeichner))

    def convert_to_identifier(self):
        if not self.daten:
            return
        self.daten_identifier = [(eintrag[0]["fudge"], eintrag[0], eintrag[1]) for eintrag in self.daten]

    def get_identifier(self):
        if not self.daten_identifier:
            self.convert_to_identifier()
        return self.daten_identifier

    def get_bezeichner(self):
        if not self.daten:
            return []
        return [eintrag[1] for eintrag in self.daten]

    def get_karten(self):
        if not self.daten:
            return []
        return [eintrag[0] for eintrag in self.daten]

    def get_laenge(self):
        return len(self.daten) if self.daten else 0


class Karten_Identifier(object):

    def __init__(self, sammlungsname):
        self.sammlungsname = sammlungsname
        self.liste = []

    def add(self, fudge, karte, kartenname):
        self.liste.append((fudge, karte, kartenname, self.sammlungsname))

    def add_liste(self, liste):
        if not liste:
            return
        for eintrag in liste:
            self.add(fudge=eintrag[0], karte=eintrag[1], kartenname=eintrag[2])

    def add_two_tuple_list(self, liste):
        if not liste:
            return
        for eintrag in liste:
            if type(eintrag) is tuple and len(eintrag) == 3:
                self.add(fudge=eintrag[0], karte=eintrag[1], kartenname=eintrag[2])
            elif len(eintrag) == 2:
                karte = eintrag[0]
                self.add(fudge=karte["fudge"], karte=karte, kartenname=eintrag[1])
            else:
                raise ValueError("Element sollte Laenge 2 oder 3 haben")

    def get_3er_liste(self):
        if not self.liste:
            return []
        return [(e[0], e[1], e[2]) for e in self.liste]


class Heap_umwandler(object):

    def __init__(self, liste, anzahl=1):
        self.liste = liste
        self.anzahl = anzahl

    def do_from_list(self):
        if not self.liste:
            return []
        if self.check_int():
            return heapq.nsmallest(self.anzahl, self.liste)
        return self.do()

    def check_int(self):
        for eintrag in self.liste:
            if not isinstance(eintrag[0], int):
                return False
        return True

    def do(self):
        return heapq.nsmallest(self.anzahl, [(e[0]["fudge"], e[0], e[1]) for e in self.liste])


class HaendesammlungContainer(object):
    """The container's total of today's new cards over its collections."""

    def __init__(self, zeitberechnung=None, vorauslernen=0, startzeit_tag=3):
        self.liste_aller_sammlungen = []

    def iterate_anzahl_neue_karten_heute(self):
        summe = 0
        for sammlung in self.liste_aller_sammlungen:
            summe += sammlung.get_metadata_heute(key="neu") or 0
        return summe


class Tageswerte(object):
    """A collection's per-day values, as plain Python methods with keywords."""

    def __init__(self, werte):
        self.werte = werte

    def get_metadata_heute(self, key, standard=None):
        return self.werte.get(key, standard)


# The floor: only the C-API work of the same operations (tools/bench/boden.cpp).
BODEN = {"Karteikarte": boden.Karteikarte, "Kartenhalter": boden.Kartenhalter}
boden.set_cf(cf)

PYTHON = {"Karteikarte": Karteikarte, "Kartenhalter": Kartenhalter,
          "Karten_Identifier": Karten_Identifier, "Heap_umwandler": Heap_umwandler,
          "HaendesammlungContainer": HaendesammlungContainer}


# ---- the data ----------------------------------------------------------------

# The amounts of change_due: learning steps of 1, 10 and 15 minutes, half a
# day, whole days, a day and a half, just below two days and 3.7 days.
BETRAEGE = [(1 / 1440.0, "1 min"), (10 / 1440.0, "10 min"), (15 / 1440.0, "15 min"), (0.5, "0.5"), (1, "1"),
            (1.5, "1.5"), (1.99, "1.99"), (3.7, "3.7")]
BETRAEGE_JAHRESZEIT = [(15 / 1440.0, "15 min"), (0.5, "0.5"), (1, "1"), (3.7, "3.7")]
# An afternoon in June, and the afternoons before the changes to summer and to winter time.
ZEITPUNKTE = [("Juni", time.mktime((2026, 6, 10, 14, 20, 5, 0, 0, -1))),
              ("vor Sommerzeit", time.mktime((2027, 3, 27, 14, 20, 5, 0, 0, -1))),
              ("vor Winterzeit", time.mktime((2027, 10, 30, 22, 20, 5, 0, 0, -1)))]

def karten_daten(n):
    """n stored card dicts with their identifiers, fudge numbers in a mixed order."""
    daten = []
    for i in range(n):
        karte = {"fragetext": "Frage %d" % i, "antworttext": "Antwort %d" % i, "learnstatus": "learning",
                 "reps": i % 7, "lapses": 0, "due": None, "ease_factor": 250, "steps_index": 0,
                 "interval": 0, "zuletzt_vergessen": None, "faellig_erstes_mal": None,
                 "last_interval_no_lapse": [], "last_interval": [], "beantwortungszeiten": [],
                 "karte_ist_neu": True, "letzte_antwort": None, "permanent_fudge_wdh": i,
                 "permanent_fudge_neu": i, "fudge": (i * 7919) % (n + 13)}
        daten.append((karte, "Kurs-%d" % i))
    return daten


def cases(n):
    daten = karten_daten(n)
    paare = daten
    tripel = [(karte["fudge"], karte, name) for karte, name in daten]
    gemischt = [tripel[i] if i % 2 else paare[i] for i in range(n)]

    def beide(name, bauen):
        """The same work on the module's classes and on the twins."""
        return (name, bauen(karteikarten.__dict__), bauen(PYTHON))

    def mit_boden(name, bauen):
        """The same work on the module's classes, the twins and the floor."""
        return (name, bauen(karteikarten.__dict__), bauen(PYTHON), bauen(BODEN))

    def karten_bauen(k):
        def lauf():
            karten = [k["Karteikarte"](karte, name, 3) for karte, name in daten]
            return len(karten), karten[-1].__dict__
        return lauf
    yield mit_boden("Karteikarte bauen", karten_bauen)

    def beantworten(k):
        karten = [k["Karteikarte"](karte, name, 3) for karte, name in daten]
        def lauf():
            for karte in karten:
                karte.set_letzte_antwort("good", False)
                karte.change_due("done")
            return karten[-1].get_due(), karten[-1].letzte_antwort
        return lauf
    yield beide("set_letzte_antwort + change_due('done')", beantworten)

    # Due times after an answer, over the amounts of the learning steps and
    # intervals, on an ordinary day and on the eves of both changes of season.
    # The work per card does not grow with n: at most 2,000 cards are measured.
    m = min(n, 2000)
    for tag, uhr in ZEITPUNKTE:
        for amount, name in (BETRAEGE if tag == "Juni" else BETRAEGE_JAHRESZEIT):
            def faellig_stellen(k, amount=amount, uhr=uhr):
                karten = [k["Karteikarte"](karte, name, 3) for karte, name in daten[:m]]
                def lauf():
                    alt, karteikarten.cf = karteikarten.cf, cf
                    common_functions.set_clock(lambda: uhr)
                    try:
                        for karte in karten:
                            karte.change_due(amount)
                    finally:
                        karteikarten.cf = alt
                        common_functions.reset_clock()
                    return [karte.due for karte in karten[:3]]
                return lauf
            yield mit_boden("change_due(%s), %s (%d cards)" % (name, tag, m), faellig_stellen)

    def add_karte(k):
        def lauf():
            halter = k["Kartenhalter"]()
            for karte, name in daten:
                halter.add_karte(name, karte)
            return halter.get_laenge()
        return lauf
    yield mit_boden("Kartenhalter.add_karte", add_karte)

    def halter_mit(k):
        halter = k["Kartenhalter"]()
        for karte, name in daten:
            halter.add_karte(name, karte)
        return halter

    def laenge(k):
        halter = halter_mit(k)
        # n calls, counted by xrange: a loop over the cards themselves would
        # touch every card's tuple, and at 100,000 those memory reads (alike on
        # every side) would outweigh the call being measured.
        def lauf():
            gesamt = 0
            for _ in xrange(n):
                gesamt += halter.get_laenge()
            return gesamt
        return lauf
    yield mit_boden("Kartenhalter.get_laenge", laenge)

    def bezeichner(k):
        halter = halter_mit(k)
        return lambda: (halter.get_bezeichner(), halter.get_karten())
    yield mit_boden("Kartenhalter.get_bezeichner + get_karten", bezeichner)

    def identifier(k):
        halter = halter_mit(k)
        def lauf():
            halter.daten_identifier = []
            return halter.get_identifier()
        return lauf
    yield mit_boden("Kartenhalter.get_identifier (neu)", identifier)

    def two_tuple(k):
        def lauf():
            ki = k["Karten_Identifier"]("Kurs")
            ki.add_two_tuple_list(gemischt)
            return ki.liste
        return lauf
    yield beide("Karten_Identifier.add_two_tuple_list", two_tuple)

    def add_liste(k):
        def lauf():
            ki = k["Karten_Identifier"]("Kurs")
            ki.add_liste(tripel)
            return ki.get_3er_liste()
        return lauf
    yield beide("Karten_Identifier.add_liste + get_3er_liste", add_liste)

    def niedrigste(k, liste):
        return lambda: k["Heap_umwandler"](liste, anzahl=1).do_from_list()
    yield beide("Heap_umwandler.do_from_list (Paare)", lambda k: niedrigste(k, paare))
    yield beide("Heap_umwandler.do_from_list (Tripel)", lambda k: niedrigste(k, tripel))

    # Keyword calls from the module into plain Python methods, once per collection.
    sammlungen = [Tageswerte({"neu": i % 3} if i % 4 else {}) for i in range(n)]

    def neue_heute(k):
        container = k["HaendesammlungContainer"](zeitberechnung=None, vorauslernen=0, startzeit_tag=3)
        container.liste_aller_sammlungen = sammlungen
        return container.iterate_anzahl_neue_karten_heute
    yield beide("HaendesammlungContainer: heute neue (key=...)", neue_heute)
