# -*- coding: utf-8 -*-
"""The bidding box's call-text work against plain-Python twins: the normal
form of call texts, the split into level and word, checking calls against an
explanation entry, and lesson call texts as call objects."""
import logging
import random

from call import Bid, Pass, Double, Redouble
from symbols import Level, Strain
from kx7 import reizpult

ERSETZUNGEN = ((" ", ""), ("coeur", "Coeur"), ("Coeur", "Herz"), ("karo", "Karo"), ("treff", "Treff"),
               ("herz", "Herz"), ("pik", "Pik"))
FARBWORTE = {"treff": 0, "karo": 1, "herz": 2, "coeur": 2, "couer": 2, "pik": 3, "nt": 4}


class ReizpultPython(object):
    """The same operations as plain Python."""

    def __init__(self, erklaerung):
        self.erklaerung = erklaerung
        self.counter = 0

    def gebot_vereinheitlichen(self, gebot=None):
        klein = gebot.lower()
        if klein in ("p", "pass"):
            return "p"
        if klein in ("x", "kontra"):
            return "x"
        if klein in ("xx", "rekontra"):
            return "xx"
        for alt, neu in ERSETZUNGEN:
            gebot = gebot.replace(alt, neu)
        return gebot

    def gebot_str_uebersetzen(self, gebot=None):
        if gebot[0] in ("0", "1", "2", "3", "4", "5", "6", "7"):
            return gebot[0], gebot[1:]
        return None, gebot

    def gebot_in_objekt(self, level=None, farbe=None):
        klein = farbe.lower()
        if klein in ("p", "pass"):
            return Pass()
        if klein in ("x", "kontra"):
            return Double()
        if klein in ("xx", "rekontra"):
            return Redouble()
        if klein not in FARBWORTE:
            raise ValueError(farbe)
        n = int(level)
        if not 1 <= n <= 7:
            raise ValueError(level)
        return Bid(Level[n - 1], Strain[FARBWORTE[klein]])

    def gebot_pruefen(self, gebot=None):
        gebot = self.gebot_vereinheitlichen(gebot=gebot)
        try:
            erwartet = self.erklaerung[self.counter][0]
        except Exception:
            return True, "", False, False
        richtiges_gebot = self.gebot_vereinheitlichen(gebot=erwartet)
        alternativen = self.erklaerung[self.counter][1]
        try:
            erichtig = self.erklaerung[self.counter][5]
            eigentlich_richtig_bool = self.gebot_vereinheitlichen(gebot=erichtig) == gebot
        except Exception:
            erichtig, eigentlich_richtig_bool = None, False
        loesungstext = self.erklaerung[self.counter][2]
        self.erklaerung[self.counter][3]
        erklaerung = ""
        if gebot in alternativen:
            erklaerung = alternativen[gebot]
            vlog.info("Gebot ist falsch!")
        elif gebot == richtiges_gebot:
            erklaerung = loesungstext
            vlog.info("Gebot ist richtig!")
        else:
            vlog.info("Gebot ist nicht richtig und nicht in Alternativen!")
        anders = gebot == richtiges_gebot and bool(erichtig) and eigentlich_richtig_bool == False
        return gebot == richtiges_gebot, erklaerung, eigentlich_richtig_bool, anders


vlog = logging.getLogger("verlauflogger")

ERKLAERUNG = [["2 Coeur", {"2Pik": "Zu wenig.", "3Herz": "Zu viel.", "x": "Kein Kontra."},
               "2 Coeur zeigt die Unterstuetzung.", "Landy", 0, "3 Coeur"]]


def call_texts(n):
    rng = random.Random(n)
    woerter = ["Pass", "p", "X", "Kontra", "XX", "rekontra", " Coeur", "coeur", "Herz", "karo", "Karo",
               "treff", "Pik", "pik", "NT", "SA", " nt"]
    return [(str(rng.randint(1, 7)) if rng.random() < 0.7 else "") + rng.choice(woerter) for _ in range(n)]


def cases(n):
    texte = call_texts(n)
    cpp = reizpult.Reizpult(erklaerung=ERKLAERUNG)
    py = ReizpultPython(ERKLAERUNG)
    yield ("gebot_vereinheitlichen", lambda: [cpp.gebot_vereinheitlichen(t) for t in texte],
           lambda: [py.gebot_vereinheitlichen(t) for t in texte])
    yield ("gebot_str_uebersetzen", lambda: [cpp.gebot_str_uebersetzen(t) for t in texte],
           lambda: [py.gebot_str_uebersetzen(t) for t in texte])
    yield ("gebot_pruefen", lambda: [cpp.gebot_pruefen(gebot=t) for t in texte],
           lambda: [py.gebot_pruefen(gebot=t) for t in texte])
    rng = random.Random(n + 1)
    worte = ["pass", "X", "XX", "Treff", "Karo", "Herz", "Coeur", "couer", "Pik", "NT"]
    paare = [(str(rng.randint(1, 7)), rng.choice(worte)) for _ in range(n)]
    yield ("gebot_in_objekt", lambda: [cpp.gebot_in_objekt(level=l, farbe=f) for l, f in paare],
           lambda: [py.gebot_in_objekt(level=l, farbe=f) for l, f in paare])
