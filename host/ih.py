# -*- coding: utf-8 -*-
"""Hand importer: turns a lesson module's hand list into hand records.

Format of the hand-list text: a JSON array of objects, one object per hand
of the module, in the module's order; each object is one hand record (its
keys are the lesson-hand keys such as "teiler", "spieler", "loesung").  The
hand numbered N (from 1) is element N-1; its hand key is "handN".  Example:

    [{"teiler": 0, "spieler": 2, "fragetext": "..."}, {"teiler": 1}]

An already decoded list of dicts is accepted as well.

JSON has no seat values and no number keys: the dealer "teiler" and the
declarer "spieler" of a record, written as seat numbers 0 to 3 (North, East,
South, West), become the bridge model library's ``symbols.Direction``
values, as lesson hands compare them; the state numbers of the solution
"loesung", written as digit texts ("1", "2"), become numbers like its "ende".
Any other value is left as it stands.

The importer also finds single hands again: called with a list of hand keys
(``["hand12"]``) and a module part, it returns the records of those hands
from the hand list that was last imported for that module in this run, or
that ``registriere_haende`` gave it.  The module part may carry a trailing
"." ("kurs." and "kurs" name the same module).

    importiere_haende(haendeliste=text, modul_kurz="Kurs").make_haendeliste()
    importiere_haende(["hand2"], "Kurs.").make_haendeliste()   # [record of hand 2]
"""

import copy
import json

# module key -> list of hand records, in hand order
_haende = {}


def _modul_schluessel(modul_kurz):
    if not isinstance(modul_kurz, basestring):
        raise TypeError("Modulname muss ein Text sein: %r" % (modul_kurz,))
    return modul_kurz.rstrip(".")


def _pruefe_haende(haende, modul_kurz):
    if not isinstance(haende, list):
        raise ValueError("Handliste von Modul %r ist keine Liste, sondern %s"
                         % (modul_kurz, type(haende).__name__))
    for nummer, hand in enumerate(haende, 1):
        if not isinstance(hand, dict):
            raise ValueError("Hand %d von Modul %r ist kein Datensatz, sondern %s"
                             % (nummer, modul_kurz, type(hand).__name__))
    return haende


SITZ_SCHLUESSEL = ("teiler", "spieler")


def sitze_als_richtung(haende):
    """The records of `haende`, changed in place: seat values and numbered solution states."""
    from symbols import Direction
    for hand in haende:
        for schluessel in SITZ_SCHLUESSEL:
            wert = hand.get(schluessel)
            if isinstance(wert, (int, long)) and not isinstance(wert, bool) and 0 <= wert < 4:
                hand[schluessel] = Direction[wert]
        loesung = hand.get("loesung")
        if isinstance(loesung, dict):
            for schluessel in [k for k in loesung if isinstance(k, basestring) and k.isdigit()]:
                loesung[int(schluessel)] = loesung.pop(schluessel)
    return haende


def registriere_haende(modul_kurz, haende):
    """Remember ``haende`` (a list of hand records) as the hands of ``modul_kurz``."""
    _haende[_modul_schluessel(modul_kurz)] = copy.deepcopy(_pruefe_haende(haende, modul_kurz))


def vergiss_alle_haende():
    """Forget every hand list remembered in this run."""
    _haende.clear()


def _hand_nummer(schluessel):
    if isinstance(schluessel, basestring) and schluessel.startswith("hand") and schluessel[4:].isdigit():
        nummer = int(schluessel[4:])
        if nummer >= 1:
            return nummer
    raise ValueError("Kein Handschluessel der Form handN: %r" % (schluessel,))


class importiere_haende(object):
    """One import: ``make_haendeliste()`` gives the hand records."""

    def __init__(self, haendeliste, modul_kurz):
        self.modul_kurz = modul_kurz
        self._schluessel = _modul_schluessel(modul_kurz)
        if isinstance(haendeliste, basestring):
            try:
                daten = json.loads(haendeliste)
            except ValueError as fehler:
                raise ValueError("Handliste von Modul %r ist kein gueltiges JSON: %s" % (modul_kurz, fehler))
            self._haende = sitze_als_richtung(_pruefe_haende(daten, modul_kurz))
            # The copy kept for later single hands: the text read once more.
            _haende[self._schluessel] = sitze_als_richtung(json.loads(haendeliste))
        elif isinstance(haendeliste, list) and haendeliste and all(isinstance(h, basestring) for h in haendeliste):
            self._haende = self._einzelne_haende(haendeliste)
        elif isinstance(haendeliste, list):
            # The import hands the caller's records back; the one copy kept
            # for later single hands is what nothing the caller does reaches.
            self._haende = list(_pruefe_haende(haendeliste, modul_kurz))
            _haende[self._schluessel] = copy.deepcopy(self._haende)
        else:
            raise TypeError("Handliste muss ein Text oder eine Liste sein: %r" % (haendeliste,))

    def _einzelne_haende(self, schluessel_liste):
        if self._schluessel not in _haende:
            raise KeyError("Von Modul %r sind keine Haende bekannt" % (self.modul_kurz,))
        alle = _haende[self._schluessel]
        ergebnis = []
        for schluessel in schluessel_liste:
            nummer = _hand_nummer(schluessel)
            if nummer > len(alle):
                raise KeyError("Modul %r hat keine Hand %r (nur %d Haende)"
                               % (self.modul_kurz, schluessel, len(alle)))
            ergebnis.append(copy.deepcopy(alle[nummer - 1]))
        return ergebnis

    def make_haendeliste(self):
        """The hand records of this import, as a new list."""
        return list(self._haende)
