# -*- coding: utf-8 -*-
"""The road of one flash card, driven as the main program drives it.

``lerne(appdata)`` loads the lesson topics under ``appdata/demo-lektionen/``
as flash-card collections of a new card manager and then, card by card:
asks the manager for the next card (``get_card``), shows its question, then
its answer and the four buttons with their next intervals
(``get_interval_responses``), takes the rating (``schedule``), applies the
interval to the card (``change_due``), records the answer and the time it
took on the card and in the day's learning time, writes the card back
through the container and saves its collection. At the end it prints the
day's figures from the per-day records and the history store. Everything is
saved in ``appdata``, so a second run continues where the first stopped. An
answer that cannot be saved (a full or read-only disk) ends the learning:
the day's figures are shown, then ``lerne`` raises ``NichtGespeichert``.

Ratings are scripted (``antworten``: "again", "hard", "good" and "easy",
or their German button names) unless ``interaktiv`` is true. A scripted
rating that the card's state does not allow is said and replaced by "good".
Interactively the question is shown first; Enter shows the answer; then the
rating is asked for until it is one of the buttons the card allows. An empty
rating or the end of input (Ctrl-D) ends the session with the day's figures.

    python2.7 host/demo_karteikarten.py /path/to/appdata/ [--interaktiv]
"""
import datetime
import errno
import glob
import os
import sys
import time

import getcwd
import ih
import konsole

ANTWORTEN = ["good", "again", "good", "easy", "hard", "good", "good", "again", "good", "easy"]

# The four buttons: the engine's answer word and the button's German name.
KNOEPFE = [("again", u"nochmal"), ("hard", u"schwer"), ("good", u"gut"), ("easy", u"leicht")]
NAME = dict(KNOEPFE)
WORT = dict((name, wort) for wort, name in KNOEPFE)
WORT.update((wort, wort) for wort, _ in KNOEPFE)

STATUS = {"learning": u"in der Lernphase", "relearning": u"wird neu gelernt", "learned": u"gelernt"}

# The day's counters of a collection, as the statistics name them.
ZAEHLER = [("neu", u"neue Karten"), ("neu_richtig", u"davon richtig"), ("wiederholt", u"wiederholt"),
           ("wiederholt_richtig", u"davon richtig"), ("alt", u"alte Karten"), ("alt_richtig", u"davon richtig"),
           ("erneut_gelernt", u"erneut gelernt"), ("erneut_gelernt_richtig", u"davon richtig"),
           ("heute_falsch_anzahl", u"falsch beantwortet")]
REIHEN = [("reps", u"Wiederholungen"), ("reps_kk", u"davon Karteikarten"), ("reps_reizung", u"davon Reizungen"),
          ("heute_falsch_anzahl", u"falsch")]

# The slot of the day's learning time per kind of exercise, and the longest
# time booked for one answer (a user who walked away is not learning).
ZEITPLATZ_KARTEIKARTE, ZEITPLATZ_REIZUNG = 0, 1
GESCHRIEBENE_ZEIT = 7.5  # seconds booked for a scripted answer


class Ende(Exception):
    """The user ended the session (empty rating or end of input)."""


# What a disk answers that cannot take a write: full, over quota, past the
# file size limit, read-only, immutable files.
SCHREIBFEHLER = (errno.ENOSPC, errno.EDQUOT, errno.EFBIG, errno.EROFS, errno.EPERM, errno.EACCES)


class NichtGespeichert(Exception):
    """The learning state could not be saved (`fehler`, an EnvironmentError);
    what was saved before stays."""

    def __init__(self, fehler):
        Exception.__init__(self, fehler)
        self.fehler = fehler

    def satz(self, was=u"das Lernen"):
        """The cause in one sentence, ending with what ends with it."""
        return u"Der Lernstand kann nicht gespeichert werden (%s), darum endet %s hier." % (
            konsole.grund(self.fehler), was)


def nicht_schreibbar(fehler):
    """Whether `fehler` is a write that the disk refused."""
    return isinstance(fehler, EnvironmentError) and fehler.errno in SCHREIBFEHLER


text = konsole.text


def lektionen(appdata):
    """Topic name -> hand-number dict of its hand records (numbered from 1)."""
    themen = {}
    for pfad in sorted(glob.glob(os.path.join(appdata, "demo-lektionen", "*.json"))):
        name = os.path.splitext(os.path.basename(pfad))[0]
        with open(pfad) as f:
            haende = ih.importiere_haende(haendeliste=f.read(), modul_kurz=name).make_haendeliste()
        themen[name] = dict((nummer, hand) for nummer, hand in enumerate(haende, 1))
    return themen


def _zeit(sekunden):
    if not isinstance(sekunden, (int, long, float)):
        return text(sekunden)
    return text(datetime.datetime.fromtimestamp(sekunden).strftime("%d.%m.%Y %H:%M"))


# The longest answer line read from a file or a pipe; what runs on without a
# line end (/dev/zero) ends the session instead of filling the memory.
LAENGSTE_EINGABE = 1000


def _eingabe(aufforderung):
    if sys.stdin.isatty():
        try:
            return raw_input(aufforderung.encode("utf-8")).strip()
        except EOFError:
            print
            raise Ende()
    sys.stdout.write(aufforderung.encode("utf-8"))
    sys.stdout.flush()
    zeile = sys.stdin.readline(LAENGSTE_EINGABE + 1)
    if not zeile:
        print
        raise Ende()
    if len(zeile) > LAENGSTE_EINGABE:
        print
        print u"Die Eingabe hat mehr als %d Zeichen ohne Zeilenende." % LAENGSTE_EINGABE
        raise Ende()
    return zeile.strip()


def knopfzeile(labels):
    """The four buttons with their next intervals; a button the card's state
    does not allow is said to be unavailable."""
    teile = []
    for (wort, name), label in zip(KNOEPFE, labels):
        teile.append(u"%s: %s" % (name, u"nicht m\xf6glich" if label == "Ende" else text(label)))
    return u" | ".join(teile)


def erlaubt(labels):
    return [wort for (wort, _), label in zip(KNOEPFE, labels) if label != "Ende"]


def bewertung_erfragen(labels):
    """Asks until the rating is one of the buttons the card allows."""
    moeglich = erlaubt(labels)
    namen = u", ".join(NAME[w] for w in moeglich)
    while True:
        eingabe = _eingabe(u"  Ihre Bewertung (%s; leer = Schluss): " % namen).lower()
        if not eingabe:
            raise Ende()
        wort = WORT.get(eingabe.decode("utf-8", "replace"))
        if wort is None:
            print u"  \u201e%s\u201c ist keine Bewertung. Bitte eine von diesen eingeben: %s." % (
                eingabe.decode("utf-8", "replace"), namen)
        elif wort not in moeglich:
            print u"  \u201e%s\u201c ist bei dieser Karte nicht m\xf6glich. Bitte eine von diesen eingeben: %s." % (
                NAME[wort], namen)
        else:
            return wort


def beantworte(k, v, karte, antwort, sekunden=GESCHRIEBENE_ZEIT):
    """Schedule the answer and apply it to the card as the main program does;
    returns (answer, interval). An answer the card's state does not allow is
    replaced by "good"."""
    antwort = WORT.get(antwort, antwort)
    try:
        intervall = v.schedule(card=karte, response=antwort)
    except ValueError:
        print u"  \u201e%s\u201c ist bei dieser Karte nicht m\xf6glich, die Demo w\xe4hlt \u201egut\u201c." % NAME.get(
            antwort, text(antwort))
        antwort = "good"
        intervall = v.schedule(card=karte, response=antwort)
    if intervall is not None:
        karte.change_due(intervall)
    karte.set_letzte_antwort(response=antwort, test=False)
    karte.set_last_interval_no_lapse(interval=intervall, response=antwort, test=False)
    karte.set_last_interval(due=karte.get_due())
    reizung = getattr(karte, "nur_reizung", False) is True
    hoechstens = v.maximale_beantwortungszeit_reizung if reizung else v.maximale_beantwortungszeit
    sekunden = min(float(sekunden), float(hoechstens))
    karte.set_beantwortungszeit(zeit=sekunden)
    v.hc.aendere_karteikarte_in_dictionary_richtige_sammlung(name=v.sammlungsort_name, karteikarte=karte)
    v.hc.dictionary_speichern_richtige_sammlung(name=v.sammlungsort_name, modus=True)
    v.set_metadaten([ZEITPLATZ_REIZUNG if reizung else ZEITPLATZ_KARTEIKARTE, sekunden], "zeitdauer_heute")
    return antwort, intervall


def tageszahlen(k, v):
    """The day's figures: per collection today's counters and the history store's running totals."""
    heute = k.cf.get_datum_string_startzeit(v.startzeit_tag)
    print u"\nZahlen des Lerntags %s" % text(heute)
    hc = v.hc
    speicher = hc.add_shelve_file(filename=hc.get_shelve_main_directory(zusatz="lzv_alle.dat"))
    try:
        for sammlung in hc.liste_aller_sammlungen:
            zaehler = u", ".join(u"%s %s" % (name, (sammlung.metadata.get(z) or {}).get(heute))
                                 for z, name in ZAEHLER if (sammlung.metadata.get(z) or {}).get(heute))
            print u"  %s: %s" % (text(sammlung.name), zaehler or u"noch nichts gelernt")
            eintrag = speicher.get(sammlung.name) if hasattr(speicher, "get") else None
            if isinstance(eintrag, dict):
                reihen = u", ".join(u"%s %s" % (name, eintrag[r][-1][1]) for r, name in REIHEN if eintrag.get(r))
                print u"    Lernverlauf (lzv_alle.dat): %s" % (reihen or u"leer")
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
    print u"Karteikarten in %s: %s" % (text(appdata), u", ".join(
        u"%s (%d %s)" % (text(s.name), s.get_anzahl_karten(), u"Karte" if s.get_anzahl_karten() == 1 else u"Karten")
        for s in v.hc.liste_aller_sammlungen))

    gegeben = []
    ungespeichert = None
    try:
        while True:
            karte = v.get_card()
            if karte is None:
                print u"\nKeine Karte mehr f\xe4llig."
                break
            print u"\nKarte %s aus %s (%s, f\xe4llig %s)" % (
                text(karte.name), text(v.sammlungsort_name), STATUS.get(karte.learnstatus, text(karte.learnstatus)),
                _zeit(karte.get_due()))
            gefragt = time.time()
            if karte.get_modus() == 0:
                print u"  Frage:   %s" % text(karte.get_frage())
                if interaktiv:
                    _eingabe(u"  (Eingabetaste zeigt die Antwort) ")
                print u"  Antwort: %s" % text(karte.get_antwort())
            labels = v.get_interval_responses(karte)
            print u"  Kn\xf6pfe: %s" % knopfzeile(labels)
            if interaktiv:
                antwort = bewertung_erfragen(labels)
                sekunden = time.time() - gefragt
            elif antworten:
                antwort, sekunden = antworten.pop(0), GESCHRIEBENE_ZEIT
                print u"  Bewertung: %s" % NAME.get(WORT.get(antwort, antwort), text(antwort))
            else:
                break
            try:
                antwort, intervall = beantworte(k, v, karte, antwort, sekunden)
            except EnvironmentError as fehler:
                # A full or read-only disk: what was saved before this answer
                # stays; the day's figures are still shown, then it is said.
                ungespeichert = NichtGespeichert(fehler)
                break
            gegeben.append((karte.name, antwort))
            print u"  %s: n\xe4chstes Intervall %s, f\xe4llig am %s" % (
                NAME[antwort], text(v.human_friendly_time(days=intervall)), _zeit(karte.get_due()))
    except Ende:
        print u"Schluss f\xfcr heute."
    tageszahlen(k, v)
    if ungespeichert is not None:
        raise ungespeichert
    return gegeben


if __name__ == "__main__":
    import konsole
    konsole.utf8()
    argumente = [a for a in sys.argv[1:] if not a.startswith("--")]
    try:
        lerne(argumente[0] if argumente else getcwd.GetCwd().get_app_data_dir(),
              interaktiv="--interaktiv" in sys.argv)
    except NichtGespeichert as fehler:
        print u"\n" + fehler.satz()
        sys.exit(1)
