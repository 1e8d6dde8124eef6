# -*- coding: utf-8 -*-
"""Hand strings, auction text and value tables of the hand information
against the same steps in plain Python. The debug lines go nowhere here, on
both sides, so the work itself is timed and not the log file."""
import logging
import os
import tempfile

import getcwd

_appdata = tempfile.mkdtemp(prefix="kx7bench_")
os.mkdir(os.path.join(_appdata, "logging"))
getcwd.set_app_data_dir(_appdata)

from kx7 import blattkunde  # noqa: E402
from card import Card  # noqa: E402
from enum import Enum  # noqa: E402

b = blattkunde
RANG = {"A": "As", "K": "Koenig", "D": "Dame", "Q": "Dame", "B": "Bube", "J": "Bube", "T": "10",
        "9": "9", "8": "8", "7": "7", "6": "6", "5": "5", "4": "4", "3": "3", "2": "2"}
SYMBOL = {"Herz": b.herzsym, "Coeur": b.herzsym, "Pik": b.piksym, "Karo": b.karosym, "Treff": b.treffsym,
          "NT": u"SA"}
KONTRA = ("x", "X", "double", "Double", "kontra", "Kontra")
REKONTRA = ("xx", "XX", "redouble", "Redouble", "rekontra", "Rekontra")


class HandPy:
    """The same operations written in plain Python."""

    def erstelle_strings_haende(self, liste=None):
        ziel = "unbekanntehand"
        for seat in ("west", "ost", "nord", "sued"):
            if liste == getattr(self, seat):
                ziel = seat
                break
        if isinstance(liste[0], Card):
            namen = [b.kartdict_str_obj_inv[k] for k in liste]
        else:
            rest = liste
            folgen = []
            for _ in range(3):
                punkt = rest.find(".")
                folgen.append(rest[:punkt])
                rest = rest[punkt + 1:]
            folgen.append(rest)
            namen = []
            for farbe, folge in zip(("Pik", "Herz", "Karo", "Treff"), folgen):
                for c in folge:
                    if c in RANG:
                        namen.append(farbe + " " + RANG[c])
                    else:
                        b.logger.warning("Fehler bei Farbzusammsetzung!")
        setattr(self, ziel, namen)

    def erstelle_reizungstext(self, gebotliste=None):
        log = b.logger
        log.debug("in erstelle reizungstext")
        log.debug("gebotliste %s" % (gebotliste,))
        teiler = self.hand.teiler
        log.debug("Teiler: %r" % (teiler,))
        for i in range(4):
            if teiler == b.Direction[i]:
                zaehler = i
                break
        listen = [[], [], [], []]
        self.nordgebote, self.ostgebote, self.suedgebote, self.westgebote = listen
        for element in gebotliste:
            listen[zaehler % 4].append(element)
            zaehler += 1
        n = sum(len(l) for l in listen)
        log.debug("L\xc3\xa4nge der Reizung %d" % len(gebotliste))
        log.debug("laengereizung %d" % n)
        self.laengereizung = (n + (teiler.index + 1) % 4 + 3) // 4
        log.debug("L\xc3\xa4nge + Teiler %d" % self.laengereizung)
        for i, name in enumerate(("Nord", "Ost", "S\xc3\xbcd", "West")):
            log.debug(name + ": %s" % (listen[i],))
        erster = [i for i in range(4) if teiler == b.Direction[i]][0]
        texte = [None] * 4
        for schritt in range(4):
            sitz = (erster + schritt) % 4
            texte[sitz] = self.spalte(sitz, listen[sitz], schritt)
        self.nordreizungy, self.ostreizungy, self.suedreizungy, self.westreizungy = texte

    def spalte(self, sitz, gebote, grundwert):
        teile = [(u"Nord\n", u"Ost\n", u"S\xfcd\n", u"West\n")[sitz]]
        spieler, teiler = self.hand.spieler, self.hand.teiler
        d = b.Direction
        if spieler in (d[3], d[2]):
            leer = [teiler in (d[1], d[2]), teiler == d[2], False, teiler != d[3]][sitz]
            if leer:
                teile.append(u"\n")
        for k, element in enumerate(gebote):
            if type(element) is tuple:
                text, schluessel = element[0], "alert%d" % (grundwert + 4 * k)
                self.erklaerunggebote[schluessel] = element[1]
            elif type(element) is str:
                text, schluessel = element, ""
            else:
                continue
            if text in KONTRA:
                teile.append(schluessel + "X\n")
            elif text in REKONTRA:
                teile.append(schluessel + "XX\n")
            elif text in ("p", "pass"):
                teile.append(schluessel + "pass\n")
            else:
                teile.append(schluessel + text[0])
                wort = text[1:]
                teile.append(SYMBOL[wort] + u"\n" if wort in SYMBOL else wort + u"\n")
        return u"".join(teile)

    def erstelle_valuedict_fuer_lead(self):
        for seat in ("nord", "ost", "sued", "west"):
            spec = getattr(self, "lead" + seat)
            tabelle = {}
            try:
                if spec:
                    folge = spec[1] if type(spec) is dict else spec
                    if type(spec) is Enum:
                        for i in range(len(spec)):
                            tabelle[b.kartdict_str_obj[spec[i]._EnumValue__key]] = i
                    else:
                        for element in folge:
                            if type(element) is str:
                                tabelle[b.kartdict_str_obj[element]] = folge.index(element)
                            elif type(element) is Card:
                                tabelle[element] = folge.index(element)
            except Exception:
                tabelle = {}
            setattr(self, "minvaluedict" + seat, tabelle)
            setattr(self, "valuedictlead" + seat, tabelle)

    def erstelle_valuedict_fuer_abwuerfe(self):
        for seat in ("west", "nord", "ost", "sued"):
            spec = getattr(self, seat + "abwuerfe")
            tabelle = {}
            try:
                if spec and type(spec) is dict:
                    eintrag = spec[1]
                    for element in eintrag:
                        zuschlag = 0
                        try:
                            if str(b.kartdict_str_obj[str(element)].suit) == self.trumps.key:
                                zuschlag = 100
                        except Exception:
                            pass
                        if isinstance(element, Card):
                            tabelle[element] = eintrag.index(element)
                        elif type(eintrag) is list:
                            tabelle[b.kartdict_str_obj[str(element)]] = eintrag.index(element) + zuschlag
            except Exception:
                tabelle = {}
            setattr(self, "valuedict" + seat + "abwuerfe", tabelle)
            setattr(self, "minvaluedictabwuerfe" + seat, spec)


class HandCpp(b.handinfogetter):
    def __init__(self):
        pass


def _objekte(klasse, n):
    objekte = []
    for i in range(n):
        o = klasse()
        o.west, o.ost, o.nord, o.sued = {}, {}, [], []
        o.hand = HandCpp()
        o.hand.teiler = b.Direction[i % 4]
        o.hand.spieler = b.Direction[2]
        o.erklaerunggebote = {}
        o.trumps = b.Strain[i % 5]
        for seat in ("nord", "ost", "sued", "west"):
            setattr(o, "lead" + seat, ["Pik As", "Herz Dame", "Karo 3", b.kartdict_str_obj["Treff 7"]])
            setattr(o, "valuedictlead" + seat, {})
            setattr(o, seat + "abwuerfe", {1: ["Herz 2", "Pik 3", "Karo 4", "Treff 5", "Pik 6"]})
        objekte.append(o)
    return objekte


HAENDE = ["AKT.QJ9.8765.432", "KQJ5.A2.T98.7643", "AKQJ..T98765.432", "5432.5432.543.43"]
REIZUNG = ["1Coeur", "p", ("2NT", "Erklaerung"), "pass", "3Pik", "X", "XX", "p", "4Pik", "p", "p", "p"]


def cases(n):
    b.logger.setLevel(logging.WARNING)
    cpp, py = _objekte(HandCpp, n), _objekte(HandPy, n)
    for i, o in enumerate(py):
        o.hand = HandPy()
        o.hand.teiler, o.hand.spieler = b.Direction[i % 4], b.Direction[2]

    def strings(objekte):
        ergebnis = []
        for i, o in enumerate(objekte):
            o.erstelle_strings_haende(HAENDE[i % 4])
            ergebnis.append(o.unbekanntehand)
        return ergebnis

    def reizung(objekte):
        ergebnis = []
        for o in objekte:
            o.erstelle_reizungstext(REIZUNG)
            ergebnis.append((o.laengereizung, o.nordreizungy, o.ostreizungy, o.suedreizungy, o.westreizungy))
        return ergebnis

    def ausspiel(objekte):
        ergebnis = []
        for o in objekte:
            o.erstelle_valuedict_fuer_lead()
            ergebnis.append(sorted(o.valuedictleadwest.values()))
        return ergebnis

    def abwurf(objekte):
        ergebnis = []
        for o in objekte:
            o.erstelle_valuedict_fuer_abwuerfe()
            ergebnis.append(sorted(o.valuedictwestabwuerfe.values()))
        return ergebnis

    yield ("hand strings over n hands", lambda: strings(cpp), lambda: strings(py))
    yield ("auction text over n auctions", lambda: reizung(cpp), lambda: reizung(py))
    yield ("lead tables over n hands", lambda: ausspiel(cpp), lambda: ausspiel(py))
    yield ("discard tables over n hands", lambda: abwurf(cpp), lambda: abwurf(py))
