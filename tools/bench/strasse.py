# -*- coding: utf-8 -*-
"""The cost of one answered card on the road of a flash card: get_card, the
four button labels (get_interval_responses) and schedule, over 100, 1,000,
10,000 and 100,000 cards in four collections of the stand-in collection
store, with the history store written as in real use.

Prints per size the milliseconds per answered card, how the cost grows from
the size before, and the system's share of the time against the stand-ins'
(collection store and time service), the shares from a profile of the same
run.

    PYTHONPATH=host:build python2.7 tools/bench/strasse.py [--sizes 100,1000,10000,100000]
"""
import cProfile
import optparse
import os
import pstats
import random
import shutil
import sys
import tempfile
import time

os.environ.setdefault("TZ", "Europe/Berlin")
time.tzset()

import common_functions  # noqa: E402
import getcwd  # noqa: E402
import haendesammlung  # noqa: E402

JETZT = time.mktime((2026, 12, 26, 14, 20, 5, 0, 0, -1))
STAND_INS = ("haendesammlung.py", "common_functions.py", "pickle_dump.py", "getcwd.py")
ANTWORTEN = ["good", "again", "good", "easy", "good", "good", "again", "good"]


def manager(n, verzeichnis):
    """A new manager on a fresh application-data directory with n cards in four collections."""
    getcwd.set_app_data_dir(verzeichnis + os.sep)
    from kx7 import karteikarten as k
    v = k.Karteikartenverwaltung()
    v.maximale_wiederholungen_pro_tag = 50
    for nummer in range(4):
        name = "Thema%d" % nummer
        s = haendesammlung.Haendesammlung(zeitberechnung=v.zeitberechnung, name=name)
        lektion = dict((i, {"fragetext": "Frage %d" % i, "antworttext": "Antwort"}) for i in range(1, n // 4 + 1))
        s.karten = s.haendesammlung_karteikarten_info_neu_erstellen(lektion, name)
        s.set_permanent_fudge("permanent_fudge_neu")
        s.set_permanent_fudge("permanent_fudge_wdh")
        v.hc.add(s)
    v.sammlungsort_name = "Thema0"
    return v


def strasse(v, antworten):
    """Answers `antworten` cards; returns how many were answered."""
    beantwortet = 0
    for i in range(antworten):
        karte = v.get_card()
        if karte is None:
            break
        v.get_interval_responses(karte)
        antwort = ANTWORTEN[i % len(ANTWORTEN)]
        intervall = v.schedule(card=karte, response=antwort)
        karte.change_due(intervall)
        v.hc.aendere_karteikarte_in_dictionary_richtige_sammlung(name=v.sammlungsort_name, karteikarte=karte)
        beantwortet += 1
    return beantwortet


def messen(n, antworten):
    verzeichnis = tempfile.mkdtemp(prefix="kx7strasse_")
    try:
        common_functions.set_clock(lambda: JETZT)
        random.seed(1)
        v = manager(n, verzeichnis)
        start = time.time()
        anzahl = strasse(v, antworten)
        dauer = time.time() - start

        random.seed(1)
        v = manager(n, verzeichnis)
        profil = cProfile.Profile()
        profil.runcall(strasse, v, antworten)
        return dauer / anzahl * 1000, anzahl, 1 - anteil_stand_ins(pstats.Stats(profil).stats)
    finally:
        common_functions.reset_clock()
        getcwd.reset_app_data_dir()
        shutil.rmtree(verzeichnis, ignore_errors=True)


def ist_stand_in(funktion):
    return os.path.basename(funktion[0]) in STAND_INS


def anteil_stand_ins(werte):
    """The stand-ins' share of a profile: their own functions' time, and the
    time of built-ins (sorted, isinstance, ...) as far as stand-ins called them."""
    gesamt = sum(w[2] for w in werte.values())
    fremd = 0.0
    for funktion, (_, _, eigene, _, aufrufer) in werte.items():
        if ist_stand_in(funktion):
            fremd += eigene
        elif funktion[0] == "~":
            fremd += sum(a[2] for f, a in aufrufer.items() if ist_stand_in(f))
    return fremd / gesamt


def main():
    parser = optparse.OptionParser()
    parser.add_option("--sizes", default="100,1000,10000,100000")
    optionen, _ = parser.parse_args()
    print "%8s %8s %14s %20s %10s %10s %12s %14s" % (
        "cards", "answers", "ms per answer", "growth", "system", "stand-ins", "system ms", "system growth")
    vorher = None
    for n in [int(s) for s in optionen.sizes.split(",")]:
        antworten = 40 if n <= 10000 else 10
        ms, anzahl, anteil = messen(n, antworten)
        system = ms * anteil
        wachstum = system_wachstum = ""
        if vorher is not None:
            wachstum = "x%.1f for x%d cards" % (ms / vorher[1], n // vorher[0])
            system_wachstum = "x%.1f" % (system / vorher[2])
        print "%8d %8d %14.2f %20s %9.0f%% %9.0f%% %12.2f %14s" % (
            n, anzahl, ms, wachstum, anteil * 100, (1 - anteil) * 100, system, system_wachstum)
        sys.stdout.flush()
        vorher = (n, ms, system)


if __name__ == "__main__":
    main()
