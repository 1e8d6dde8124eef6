# -*- coding: utf-8 -*-
"""Shared set-up for the tests of kx7.reizpult.

* ``root()``: the one Tk root of the test process (real Tk; under Xvfb).
* ``PultTestCase``: each test gets a fresh container frame, a log capture of
  the logger "verlauflogger" (``self.log``) and helpers to build a box.
* ``LEKTION``: a small lesson auction (North deals, the user sits South):
  North opens one heart, East doubles, South redoubles, West bids two clubs,
  two passes, South bids two hearts, three passes.
"""

import logging
import unittest

import Tkinter

from symbols import Direction
from kx7 import reizpult

_ROOT = []


def root():
    if not _ROOT:
        r = Tkinter.Tk()
        r.geometry("+0+0")
        _ROOT.append(r)
    return _ROOT[0]


NORD, OST, SUED, WEST = Direction[0], Direction[1], Direction[2], Direction[3]

GEBOTSLISTE = ["1Coeur", "X", "XX", "2Treff", "pass", "pass", "2Herz", "pass", "pass", "pass"]

LOESUNG_1 = "Rekontra zeigt 10 oder mehr Punkte."
LOESUNG_2 = u"Jetzt zeigen Sie die Unterst\u00fctzung in \u2665."
KOMMENTAR_2HERZ = "Mit 11 Punkten zeigen Sie zuerst die Staerke."


def lektion_erklaerung():
    return [
        ["XX", {"2Herz": KOMMENTAR_2HERZ, "p": "Passen verschenkt die Partie."}, LOESUNG_1,
         "Rekontra: 10+ Punkte"],
        ["2Coeur", {"3Herz": "Zu hoch."}, LOESUNG_2, ""],
    ]


class LogFaenger(logging.Handler):
    def __init__(self):
        logging.Handler.__init__(self)
        self.zeilen = []

    def emit(self, record):
        self.zeilen.append(record.getMessage())


class PultTestCase(unittest.TestCase):

    def setUp(self):
        self.container = Tkinter.Frame(root())
        self.container.pack()
        self.vlog = logging.getLogger("verlauflogger")
        self.faenger = LogFaenger()
        self.alter_level = self.vlog.level
        self.vlog.setLevel(logging.INFO)
        self.vlog.addHandler(self.faenger)
        self.log = self.faenger.zeilen

    def tearDown(self):
        self.vlog.removeHandler(self.faenger)
        self.vlog.setLevel(self.alter_level)
        self.container.destroy()
        root().update_idletasks()

    def neues_pult(self, gebotsliste=None, erklaerung=None, teiler=NORD, player=SUED, bauen=True, **optionen):
        """A box for the lesson (by default LEKTION), built in the container,
        with the main program's solution button and system text stored on it."""
        if gebotsliste is None:
            gebotsliste = list(GEBOTSLISTE)
        if erklaerung is None:
            erklaerung = lektion_erklaerung()
        pult = reizpult.Reizpult(gebotsliste, erklaerung, teiler, player, **optionen)
        if bauen:
            pult.construct(self.container)
            pult.reizung_loesung_anzeigen_button = Tkinter.Button(self.container, text=u"L\u00f6sung")
            pult.system_text = Tkinter.Text(self.container, height=2)
        return pult

    @staticmethod
    def inhalt(text_widget):
        """The content of a Tk text widget without Tk's own final line feed."""
        return text_widget.get("1.0", "end-1c")

    @staticmethod
    def zustand(widget):
        return str(widget.cget("state"))

    @staticmethod
    def hintergrund(widget):
        return str(widget.cget("background"))

    @staticmethod
    def im_grid(widget):
        return bool(widget.grid_info())

    @staticmethod
    def rote_zeichen(text_widget):
        """The characters that carry the red tag of RotFaerben."""
        bereiche = text_widget.tag_ranges("rot_faerben")
        return u"".join(text_widget.get(bereiche[i], bereiche[i + 1]) for i in range(0, len(bereiche), 2))

    def auktion(self, pult, *gebote):
        """Makes calls (texts) in the box's auction, each for the seat due."""
        for g in gebote:
            level, farbe = pult.gebot_uebersetzen(g)
            pult.bidding.makeCall(call=pult.gebot_in_objekt(level=level, farbe=farbe),
                                  player=pult.bidding.whoseTurn())
