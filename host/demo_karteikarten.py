# -*- coding: utf-8 -*-
"""The road of one flash card, driven as the main program drives it.

``lerne(appdata)`` loads the lesson topics under ``appdata/demo-lektionen/``
as flash-card collections of a new card manager and then, card by card:
asks the manager for the next card (``get_card``), shows the four button
labels (``get_interval_responses``), answers (``schedule``), applies the
interval to the card (``change_due``) and records the answer on it, writes
the card back through the container and saves its collection. At the end it
prints the day's figures from the per-day records and the history store.
Everything is saved in ``appdata``, so a second run continues where the
first stopped.

Answers are scripted (``antworten``, a list of "again", "hard", "good" and
"easy") unless ``interaktiv`` is true; an answer that the card's state does
not allow is shown and replaced by "good".

    python2.7 host/demo_karteikarten.py /path/to/appdata/ [--interaktiv]
"""
import datetime
import glob
import os
import sys

import getcwd
import ih

ANTWORTEN = ["good", "again", "good", "easy", "hard", "good", "good", "again", "good", "easy"]
ZAEHLER = ["neu", "neu_richtig", "wiederholt", "wiederholt_richtig", "alt", "alt_richtig", "erneut_gelernt",
           "erneut_gelernt_richtig", "heute_falsch_anzahl"]
REIHEN = ["reps", "reps_kk", "reps_reizung", "heute_falsch_anzahl"]


def lektionen(appdata):
    """Topic name -> hand-number dict of its hand records (numbered from 1)."""
    themen = {}
    for pfad in sorted(glob.glob(os.path.join(appdata, "demo-lektionen", "*.json"))):
        name = os.path.splitext(os.path.basename(pfad))[0]
        with open(pfad) as f:
            haende = ih.importiere_haende(haendeliste=f.read(), modul_kurz=name).make_haendeliste()
        themen[name] = dict((nummer, hand) for nummer, hand in enumerate(haende, 1))
    return themen


def _frage_antwort(interaktiv, labels, antworten):
    if interaktiv:
        eingabe = raw_input("    Antwort (again/hard/good/easy, leer = Schluss): ").strip()
        return eingabe or None
    return antworten.pop(0) if antworten else None


def _zeit(sekunden):
    if not isinstance(sekunden, (int, long, float)):
        return str(sekunden)
    return datetime.datetime.fromtimestamp(sekunden).strftime("%d.%m.%Y %H:%M:%S")


def beantworte(k, v, karte, antwort):
    """Schedule the answer and apply it to the card as the main program does; returns (answer, interval)."""
    try:
        intervall = v.schedule(card=karte, response=antwort)
    except ValueError as fehler:
        print "    %s geht nicht (%s), stattdessen good" % (antwort, fehler)
        antwort = "good"
        intervall = v.schedule(card=karte, response=antwort)
    if intervall is not None:
        karte.change_due(intervall)
    karte.set_letzte_antwort(response=antwort, test=False)
    karte.set_last_interval_no_lapse(interval=intervall, response=antwort, test=False)
    karte.set_last_interval(due=karte.get_due())
    karte.set_beantwortungszeit(zeit=7.5)
    v.hc.aendere_karteikarte_in_dictionary_richtige_sammlung(name=v.sammlungsort_name, karteikarte=karte)
    v.hc.dictionary_speichern_richtige_sammlung(name=v.sammlungsort_name, modus=True)
    return antwort, intervall


def tageszahlen(k, v):
    """The day's figures: per collection today's counters and the history store's running totals."""
    heute = k.cf.get_datum_string_startzeit(v.startzeit_tag)
    print "\nZahlen des Lerntags %s" % heute
    hc = v.hc
    speicher = hc.add_shelve_file(filename=hc.get_shelve_main_directory(zusatz="lzv_alle.dat"))
    try:
        for sammlung in hc.liste_aller_sammlungen:
            zaehler = ", ".join("%s %s" % (z, (sammlung.metadata.get(z) or {}).get(heute))
                                for z in ZAEHLER if (sammlung.metadata.get(z) or {}).get(heute))
            print "  %s: %s" % (sammlung.name, zaehler or "noch nichts gelernt")
            eintrag = speicher.get(sammlung.name) if hasattr(speicher, "get") else None
            if isinstance(eintrag, dict):
                reihen = ", ".join("%s %s" % (r, eintrag[r][-1][1]) for r in REIHEN if eintrag.get(r))
                print "    Lernverlauf (lzv_alle.dat): %s" % (reihen or "leer")
    finally:
        if hasattr(speicher, "close"):
            speicher.close()


def lerne(appdata, antworten=None, interaktiv=False):
    """Walk the road of one flash card on the collections of ``appdata``; returns the answers given."""
    if not appdata.endswith(os.sep):
        appdata += os.sep
    getcwd.set_app_data_dir(appdata)
    from kx7 import karteikarten as k
    antworten = list(ANTWORTEN if antworten is None else antworten)

    v = k.Karteikartenverwaltung()
    for name, modul in sorted(lektionen(appdata).items()):
        v.add_haendesammlung(modul=modul, name=name)
    print "Karteikarten auf %s: %s" % (appdata, ", ".join(
        "%s (%d Karten)" % (s.name, s.get_anzahl_karten()) for s in v.hc.liste_aller_sammlungen))

    gegeben = []
    while True:
        karte = v.get_card()
        if karte is None:
            print "\nKeine Karte mehr faellig."
            break
        labels = v.get_interval_responses(karte)
        print "\n%s aus %s (%s, faellig %s)" % (karte.name, v.sammlungsort_name, karte.learnstatus,
                                                 _zeit(karte.get_due()))
        if karte.get_modus() == 0:
            print "  Frage:   %s" % karte.get_frage()
            print "  Antwort: %s" % karte.get_antwort()
        print "  Knoepfe: again %s | hard %s | good %s | easy %s" % labels
        antwort = _frage_antwort(interaktiv, labels, antworten)
        if antwort is None:
            break
        antwort, intervall = beantworte(k, v, karte, antwort)
        gegeben.append((karte.name, antwort))
        print "  %s: naechstes Intervall %s, faellig %s" % (antwort, v.human_friendly_time(days=intervall),
                                                            _zeit(karte.get_due()))
    tageszahlen(k, v)
    return gegeben


if __name__ == "__main__":
    argumente = [a for a in sys.argv[1:] if not a.startswith("--")]
    lerne(argumente[0] if argumente else getcwd.GetCwd().get_app_data_dir(), interaktiv="--interaktiv" in sys.argv)
