# -*- coding: utf-8 -*-
"""Shared set-up for the tests of the hand information.

* ``blattkunde`` is ``kx7.blattkunde``, imported once per process with an
  application-data directory of its own that has the ``logging`` directory
  the module's log file needs.
* ``LogLeser`` reads the lines that the module wrote to ``zzzhandinfo.log``
  since it was made.
* ``LektionsHand`` is a lesson hand for tests: a subclass of
  ``handinfogetter`` that takes its attributes as keywords, as the real
  lesson hand takes them from its record.
* ``karte("Pik As")`` is a new card object of that name, made apart from the
  module's tables.
"""

import atexit
import io
import os
import shutil
import sys
import tempfile
import types

import getcwd

if "kx7.blattkunde" not in sys.modules:
    _verzeichnis = tempfile.mkdtemp(prefix="kx7handinfo_")
    atexit.register(shutil.rmtree, _verzeichnis, True)
    os.mkdir(os.path.join(_verzeichnis, "logging"))
    getcwd.set_app_data_dir(_verzeichnis)

import kx7.blattkunde as blattkunde  # noqa: E402
from card import Card  # noqa: E402
from symbols import Rank, Suit, Direction  # noqa: E402

N, E, S, W = Direction

_RANGWORTE = ["As", "Koenig", "Dame", "Bube", "10", "9", "8", "7", "6", "5", "4", "3", "2"]
_FARBWORTE = ["Pik", "Herz", "Karo", "Treff"]


def karte(name):
    farbe, rang = name.split(" ")
    return Card(Rank[12 - _RANGWORTE.index(rang)], Suit[3 - _FARBWORTE.index(farbe)])


def log_datei():
    return blattkunde.fh.baseFilename


class LogLeser(object):
    def __init__(self):
        self.anfang = os.path.getsize(log_datei())

    def zeilen(self):
        with io.open(log_datei(), "rb") as datei:
            datei.seek(self.anfang)
            return datei.read().decode("utf-8").splitlines()


class LektionsHand(blattkunde.handinfogetter):
    def __init__(self, **attribute):
        for name, wert in attribute.items():
            setattr(self, name, wert)


def handinfo(**attribute):
    """A hand information object made without its constructor, holding a
    lesson hand with ``attribute``."""
    objekt = types.InstanceType(blattkunde.handinfogetter)   # a classic class
    objekt.hand = LektionsHand(**attribute)
    objekt.erklaerunggebote = {}
    return objekt


# Four hands of 13 distinct card names each: South the spades, West the
# hearts, North the diamonds, East the clubs.
PIK, HERZ, KARO, TREFF = [[f + " " + r for r in _RANGWORTE] for f in _FARBWORTE]
