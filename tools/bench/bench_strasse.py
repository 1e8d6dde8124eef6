# -*- coding: utf-8 -*-
"""The road of a flash card as a whole, kx7 against its plain-Python twin.

One answered card on the road is: the manager's get_card, the four button
labels (get_interval_responses), schedule, change_due of the card with the
interval, and the card written back into its collection through the
registry. Both sides go the road over n cards in four collections of the
stand-in collection store in host/, with the history store written as in
real use, on the same clock standing still and the same random numbers:
kx7's manager, registry and cards on one side, the plain-Python manager,
registry and cards of zwilling_verwaltung and bench_karteikarten on the
other (no code of kx7). The same cards are chosen in the same order, with
the same labels, intervals and due times, and leave the same stored state:
the collections' cards and day records, the history store and the manager's
counters.

The stand-ins take most of the road's time: each get_card draws a new
random order of all cards and writes it into them, and each query of the
collection store passes over every card. Both sides call the same
stand-ins, so their share says nothing about kx7. The road's row is
therefore each side's own part of an answer: the road's time less the time
spent inside the stand-ins' methods, measured by runs in which every public
method of the stand-in classes is timed (outermost calls only; the timing
wrappers' own small cost outside their clocks counts to the own part, alike
on both sides). The line after the row gives each side's whole time per
answer (from runs without timing) and the own part's share of it.

Run as a script, it prints the road per size with how kx7's own part grows
(at 100 to 100,000 cards by default):

    PYTHONPATH=host:build:tools/bench python2.7 tools/bench/bench_strasse.py [--sizes 100,1000]
"""
import atexit
import gc
import os
import random
import shelve
import shutil
import sys
import tempfile
import time
import types

os.environ.setdefault("TZ", "Europe/Berlin")
time.tzset()

import common_functions  # noqa: E402
import getcwd  # noqa: E402
import haendesammlung  # noqa: E402
import pickle_dump  # noqa: E402
import zwilling_verwaltung as zwilling  # noqa: E402

from kx7 import karteikarten as k  # noqa: E402

# The application-data directories of both sides (their settings and history
# stores) lie in memory where the machine offers it, so that the road measures
# the code and not the disk's write-back; KX7_STRASSE_DIR names another place.
SPEICHERORT = os.environ.get("KX7_STRASSE_DIR") or ("/dev/shm" if os.path.isdir("/dev/shm") else None)
JETZT = 1798291205.0  # 2026-12-26 14:20:05 local time
TAG = 86400
SAMMLUNGEN = 4
# The road's time is mostly the stand-ins' passes over all cards, which
# other work on the machine slows by a fifth and more in single rounds: the
# own parts are the best of nine rounds per side, the whole times of three.
REPEAT = 9
GANZ_RUNDEN = 3
# The answers in turn; one that the card's state does not allow is "good".
ANTWORTEN = ["good", "again", "good", "easy", "good", "hard", "good", "again", "good", "easy"]


def antworten_fuer(n):
    """Answers per run: a run of one size takes about a second on either side."""
    if n <= 2000:
        return 40
    if n <= 20000:
        return 12
    return 4


def karte(nummer, i):
    """The stored card dict of card i of collection `nummer`: mostly new cards,
    and cards to review that are due, due later and relearning."""
    art = i % 8
    daten = {"fragetext": "Frage %d" % i, "antworttext": "Antwort", "learnstatus": "learning", "reps": 0,
             "lapses": 0, "due": None, "ease_factor": 250, "steps_index": 0, "interval": 0,
             "zuletzt_vergessen": None, "faellig_erstes_mal": None, "last_interval_no_lapse": [],
             "last_interval": [], "beantwortungszeiten": [], "karte_ist_neu": True, "letzte_antwort": None,
             "permanent_fudge_neu": i, "permanent_fudge_wdh": (i * 7919 + nummer) % 1009, "fudge": i}
    if art >= 5:
        daten.update(karte_ist_neu=False, reps=3, letzte_antwort="good", faellig_erstes_mal=None)
        if art == 5:
            daten.update(learnstatus="learned", due=JETZT - (i % 5) * TAG - 3600, interval=10 + i % 30)
        elif art == 6:
            daten.update(learnstatus="learned", due=JETZT + (i % 40 + 1) * TAG, interval=40)
        else:
            daten.update(learnstatus="relearning", due=JETZT - 7200, interval=8, ease_factor=200, lapses=1)
    return daten


def uhr():
    return JETZT


def erlaubte_antwort(karte, i):
    antwort = ANTWORTEN[i % len(ANTWORTEN)]
    return antwort if antwort in zwilling.ERLAUBT.get(karte.learnstatus, (antwort,)) else "good"


class Strasse(object):
    """One side's manager with n cards in four collections, and its road."""

    def __init__(self, n, cpp):
        self.n, self.cpp = n, cpp
        self.antworten = antworten_fuer(n)
        self.verzeichnis = tempfile.mkdtemp(prefix="kx7strasse_", dir=SPEICHERORT)
        atexit.register(shutil.rmtree, self.verzeichnis, True)
        os.mkdir(os.path.join(self.verzeichnis, "settings"))
        getcwd.set_app_data_dir(self.verzeichnis + os.sep)
        try:
            if cpp:
                self.v = k.Karteikartenverwaltung()
                zeitberechnung = self.v.zeitberechnung
            else:
                self.v = zwilling.Karteikartenverwaltung()
                zeitberechnung = common_functions.Zeitberechnungen(startzeit_tag=3)
        finally:
            getcwd.reset_app_data_dir()
        self.v.maximale_wiederholungen_pro_tag = 50
        self.sammlungen = []
        for nummer in range(SAMMLUNGEN):
            s = haendesammlung.Haendesammlung(zeitberechnung=zeitberechnung, name="Thema%d" % nummer)
            s.karten = dict(("Thema%d-%d" % (nummer, i), karte(nummer, i)) for i in range(1, n // SAMMLUNGEN + 1))
            self.v.hc.add(s)
            self.sammlungen.append(s)
        self.beruehrt = set()
        self.verlauf = os.path.join(self.verzeichnis, "settings", zwilling.VERLAUF)

    def zuruecksetzen(self):
        """The state before the first answer: the cards that the last run
        changed, empty day records, no history store, the manager's counters."""
        for bezeichner in self.beruehrt:
            name, i = bezeichner.rsplit("-", 1)
            nummer = int(name[len("Thema"):])
            daten = self.sammlungen[nummer].karten[bezeichner]
            daten.clear()
            daten.update(karte(nummer, int(i)))
        self.beruehrt.clear()
        for s in self.sammlungen:
            s.metadata.clear()
            s.neue_dict = None
        einstellungen = os.path.join(self.verzeichnis, "settings")
        for datei in os.listdir(einstellungen):
            if datei.startswith(zwilling.VERLAUF):
                os.remove(os.path.join(einstellungen, datei))
        v = self.v
        v.sammlungsort_name = "Thema0"
        v.make_karte_due_bool = False
        v.fudge_nochmal = -1
        v.gepruefte_neue_karten = 0
        random.seed(1)

    def lauf(self):
        """Answers the cards of the road; returns what each answer showed and
        the state that the road leaves."""
        common_functions.set_clock(uhr)
        getcwd.set_app_data_dir(self.verzeichnis + os.sep)
        try:
            self.zuruecksetzen()
            v = self.v
            hc = v.hc
            gezeigt = []
            for i in range(self.antworten):
                karte = v.get_card()
                if karte is None:
                    gezeigt.append(None)
                    break
                self.beruehrt.add(karte.name)
                labels = v.get_interval_responses(karte)
                intervall = v.schedule(card=karte, response=erlaubte_antwort(karte, i))
                karte.change_due(intervall)
                hc.aendere_karteikarte_in_dictionary_richtige_sammlung(name=v.sammlungsort_name, karteikarte=karte)
                gezeigt.append((karte.name, v.sammlungsort_name, labels, intervall, karte.due))
            return gezeigt, self.stand()
        finally:
            getcwd.reset_app_data_dir()
            common_functions.reset_clock()

    def stand(self):
        """The stored state after the road (fudge numbers aside, which the next
        get_card draws anew)."""
        karten = []
        for bezeichner in sorted(self.beruehrt):
            for s in self.sammlungen:
                if bezeichner in s.karten:
                    karten.append((bezeichner, sorted((f, w) for f, w in s.karten[bezeichner].items() if f != "fudge")))
        metadata = [sorted((key, sorted((str(t), w) for t, w in tage.items()) if isinstance(tage, dict) else tage)
                           for key, tage in s.metadata.items()) for s in self.sammlungen]
        store = shelve.open(self.verlauf, "r")
        try:
            verlauf = sorted(store.items())
        finally:
            store.close()
        v = self.v
        zaehler = (v.sammlungsort_name, v.make_karte_due_bool, v.fudge_nochmal, v.gepruefte_neue_karten)
        return karten, metadata, verlauf, zaehler


# --- the stand-ins' share ----------------------------------------------------------------

STAND_IN_KLASSEN = (haendesammlung.Haendesammlung, common_functions.Common_functions,
                    common_functions.Zeitberechnungen, getcwd.GetCwd, pickle_dump.PickleDump)


def stand_in_zeit(lauf):
    """Runs `lauf` with every public method of the stand-in classes timed; returns
    (seconds of the whole run, seconds inside the stand-ins' outermost calls).

    Only outermost calls count, and every call into a stand-in from outside
    goes through a public method, so the private helpers (names beginning
    with "_") are left as they are."""
    summe = [0.0]
    tiefe = [0]
    uhrzeit = time.time

    def umhuellen(fn):
        def gemessen(*args, **kw):
            if tiefe[0]:
                return fn(*args, **kw)
            tiefe[0] = 1
            start = uhrzeit()
            try:
                return fn(*args, **kw)
            finally:
                summe[0] += uhrzeit() - start
                tiefe[0] = 0
        return gemessen

    alt = []
    for klasse in STAND_IN_KLASSEN:
        for name, wert in list(vars(klasse).items()):
            if isinstance(wert, types.FunctionType) and not name.startswith("_"):
                alt.append((klasse, name, wert))
                setattr(klasse, name, umhuellen(wert))
    # As in the timed rounds, the cyclic collector is off while the road runs.
    gc.collect()
    gc.disable()
    try:
        start = uhrzeit()
        lauf()
        return uhrzeit() - start, summe[0]
    finally:
        gc.enable()
        for klasse, name, wert in alt:
            setattr(klasse, name, wert)


def ganze_zeit(lauf):
    """Seconds of one run of `lauf` without timing, the cyclic collector off."""
    gc.collect()
    gc.disable()
    try:
        start = time.time()
        lauf()
        return time.time() - start
    finally:
        gc.enable()


def messen(strassen, runden=REPEAT, ganz_runden=GANZ_RUNDEN):
    """Per side, seconds per answer: (the own part of each of `runden` timed
    runs, the best whole run of `ganz_runden` runs without timing). The sides
    take turns run by run, so that a busy moment of the machine falls on all
    alike rather than on one side's runs."""
    eigen = [[] for _ in strassen]
    ganz = [None] * len(strassen)
    for runde in range(max(runden, ganz_runden)):
        for i, strasse in enumerate(strassen):
            if runde < runden:
                gesamt, fremd = stand_in_zeit(strasse.lauf)
                eigen[i].append((gesamt - fremd) / strasse.antworten)
            if runde < ganz_runden:
                dauer = ganze_zeit(strasse.lauf) / strasse.antworten
                ganz[i] = dauer if ganz[i] is None else min(ganz[i], dauer)
    return [(e, g) for e, g in zip(eigen, ganz)]


def seiten(n):
    """Both sides' roads over n cards, checked to choose, show and store the same."""
    cpp, py = Strasse(n, True), Strasse(n, False)
    if cpp.lauf() != py.lauf():
        raise SystemExit("road (n=%d): kx7 and its twin differ" % n)
    return cpp, py


def rows(n):
    """The road's row for tools/benchmark: each side's own part of an answer,
    with a line of the whole time per answer and the own part's share."""
    cpp, py = seiten(n)
    (eigen_cpp, ganz_cpp), (eigen_py, ganz_py) = messen([cpp, py])
    e_cpp, e_py = min(eigen_cpp), min(eigen_py)
    zusatz = ("%-14s   per answer (n=%d, %d answers): kx7 %.2f ms, own share %.2f ms (%.0f %%); "
              "twin %.2f ms, own share %.2f ms (%.0f %%)"
              % ("", n, cpp.antworten, ganz_cpp * 1000, e_cpp * 1000, 100 * e_cpp / ganz_cpp,
                 ganz_py * 1000, e_py * 1000, 100 * e_py / ganz_py))
    yield ("road: own part per answer (%d cards, %d answers)" % (n, cpp.antworten), eigen_cpp, eigen_py, zusatz)


def main():
    """Per size: each side's whole time and own part per answer, with how
    kx7's own part grows from the size before."""
    import konsole
    parser = konsole.Optionen(
        usage=u"PYTHONPATH=host:build:tools/bench %prog [--sizes 100,1000,...]", prog="python2.7 %s" % sys.argv[0],
        description=u"Die Stra\xdfe einer Karteikarte, get_card bis zum Speichern, in kx7 und in seinem "
                    u"Python-Zwilling: ms je beantworteter Karte und der eigene Anteil jeder Seite.")
    parser.add_option("--sizes", default="100,1000,10000,100000", metavar="N,N,...",
                      help=u"die Kartenzahlen, positive ganze Zahlen durch Kommas getrennt "
                           u"(Vorgabe: 100,1000,10000,100000)")
    optionen, rest = parser.parse_args()
    if rest:
        parser.error(u"unerwartetes Argument: %s" % konsole.text(rest[0]))
    try:
        groessen = [int(s) for s in optionen.sizes.split(",")]
    except ValueError:
        groessen = []
    if not groessen or min(groessen) < 1:
        parser.error(u"--sizes verlangt positive ganze Zahlen, durch Kommas getrennt, nicht %s"
                     % konsole.text(optionen.sizes))
    print "%8s %8s %12s %16s %12s %16s %10s %12s" % (
        "cards", "answers", "kx7 ms", "kx7 own ms", "twin ms", "twin own ms", "own Py/C++", "kx7 own x")
    vorher = None
    for n in groessen:
        cpp, py = seiten(n)
        (eigen_cpp, ganz_cpp), (eigen_py, ganz_py) = messen([cpp, py], runden=3)
        e_cpp, e_py = min(eigen_cpp) * 1000, min(eigen_py) * 1000
        wachstum = "x%.1f" % (e_cpp / vorher) if vorher else ""
        print "%8d %8d %12.2f %9.2f (%3.0f%%) %12.2f %9.2f (%3.0f%%) %10.2f %12s" % (
            n, cpp.antworten, ganz_cpp * 1000, e_cpp, 100 * e_cpp / (ganz_cpp * 1000),
            ganz_py * 1000, e_py, 100 * e_py / (ganz_py * 1000), e_py / e_cpp, wachstum)
        sys.stdout.flush()
        vorher = e_cpp


if __name__ == "__main__":
    main()
