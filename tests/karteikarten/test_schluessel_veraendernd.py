# -*- coding: utf-8 -*-
"""Card helpers over values whose comparison or hash runs code that changes
or frees what is being read: a comparison that empties the candidate list,
a key of an instance dict whose __eq__ replaces that dict, a card key whose
__eq__ raises. Each answer is the one Python's own code gives for the same
fixture, built anew for each side (tools/asan-tests runs this file with
AddressSanitizer)."""
import copy
import heapq
import unittest

from kx7 import karteikarten

GROSS = 100  # items of a candidate tuple: larger than the interpreter's small-object pools


class Fehler(Exception):
    pass


class Leerer(object):
    """Ordered by `nummer`; the first comparison with `<` empties `liste`."""

    def __init__(self, liste, nummer):
        self.liste, self.nummer = liste, nummer

    def __eq__(self, other):
        return False

    def __ne__(self, other):
        return True

    def __lt__(self, other):
        if self.liste:
            del self.liste[:]
        return self.nummer < other.nummer


def leerende_kandidaten():
    """Candidates of equal fudge (so the tuples' later items decide), as a
    list that alone holds them; the comparison of the second with the first
    empties it."""
    liste, gemeinsam = [], {"fudge": 1}
    for nummer in (2, 1):
        liste.append((1, gemeinsam, Leerer(liste, nummer)) + (0,) * GROSS)
    return liste


class Ersetzer(object):
    """A key of the same hash as `name` whose first comparison gives its
    holder a new __dict__ (freeing the old one and what only it held) and
    then makes new objects where the old ones lay."""

    def __init__(self, name):
        self.halter, self.name = None, name

    def __hash__(self):
        return hash(self.name)

    def __eq__(self, other):
        halter, self.halter = self.halter, None
        if halter is not None:
            halter.__dict__ = {self.name: [("ersetzt", "E")]}
            halter.neu = [[(n, "N")] for n in range(8)]
        return False


def halter_mit_ersetzer(daten):
    """A Kartenhalter whose __dict__ holds an Ersetzer in the slot that a look-up
    of "daten" probes first, and `daten` behind it."""
    k = karteikarten.Kartenhalter()
    ersetzer = Ersetzer("daten")
    zustand = {}
    zustand[ersetzer] = 0
    zustand["daten"] = daten
    zustand["daten_identifier"] = []
    k.__dict__ = zustand
    ersetzer.halter = k  # armed once the dict is built
    return k


class Werfer(object):
    """A card key of the same hash as "fudge" whose comparison raises, once armed."""
    scharf = False

    def __hash__(self):
        return hash("fudge")

    def __eq__(self, other):
        if self.scharf:
            raise Fehler("Vergleich")
        return False


def karte_mit_werfer():
    werfer, karte = Werfer(), {}
    karte[werfer] = 0
    karte["fudge"] = 3
    werfer.scharf = True
    return karte


def python_antwort(aufgabe):
    """What `aufgabe` gives in Python: ("ok", value) or ("raise", class)."""
    try:
        return ("ok", aufgabe())
    except Exception as e:
        return ("raise", type(e))


class Python(object):
    """The Python twins of the methods under test."""

    @staticmethod
    def nsmallest(liste, anzahl):
        return heapq.nsmallest(anzahl, liste)

    @staticmethod
    def triples(paare):
        return [(paar[0]["fudge"], paar[0], paar[1]) for paar in paare]


def form(antwort):
    """An answer reduced to what the fixture makes comparable: the candidate
    numbers of Leerer items, lists and tuples of plain values as they are."""
    art, wert = antwort
    if art == "raise":
        return antwort
    if isinstance(wert, list) and wert and isinstance(wert[0], tuple) and len(wert[0]) > 2 and \
            isinstance(wert[0][2], Leerer):
        return (art, [(t[0], t[2].nummer, len(t)) for t in wert])
    if isinstance(wert, list):
        return (art, [t[:1] + t[2:] if isinstance(t, tuple) and len(t) == 3 and isinstance(t[1], dict) else t
                      for t in wert])
    return antwort


def python_daten(daten):
    k = halter_mit_ersetzer(daten)
    return object.__getattribute__(k, "daten")


FAELLE = [
    # (what, kx7's call on a fresh fixture, Python's on another fresh fixture)
    ("a comparison empties the candidates of one pick (triples)",
     lambda: karteikarten.Heap_umwandler(leerende_kandidaten(), 1).do_from_list(),
     lambda: Python.nsmallest(leerende_kandidaten(), 1)),
    ("the holder's __dict__ is replaced while self.daten is looked up",
     lambda: halter_mit_ersetzer([({"fudge": n}, "K-%d" % n) for n in range(5)]).get_daten(),
     lambda: python_daten([({"fudge": n}, "K-%d" % n) for n in range(5)])),
    ("the holder's __dict__ is replaced while its length is asked",
     lambda: halter_mit_ersetzer([({"fudge": n}, "K-%d" % n) for n in range(5)]).get_laenge(),
     lambda: len(python_daten([({"fudge": n}, "K-%d" % n) for n in range(5)]))),
    ("the holder's __dict__ is replaced while its identifiers are read",
     lambda: halter_mit_ersetzer([({"fudge": n}, "K-%d" % n) for n in range(5)]).get_bezeichner(),
     lambda: [p[1] for p in python_daten([({"fudge": n}, "K-%d" % n) for n in range(5)])]),
    ("a card key's comparison raises while its fudge is read (pairs to triples)",
     lambda: karteikarten.Heap_umwandler([(karte_mit_werfer(), "K-1")], 1).do(),
     lambda: Python.nsmallest(Python.triples([(karte_mit_werfer(), "K-1")]), 1)),
    ("a card key's comparison raises while the holder builds its triples",
     lambda: halter_triples([(karte_mit_werfer(), "K-1")]),
     lambda: Python.triples([(karte_mit_werfer(), "K-1")])),
]


def halter_triples(paare):
    k = karteikarten.Kartenhalter()
    for data, bezeichner in paare:
        k.add_karte(bezeichner, data)
    return k.get_identifier()


class WieInPython(unittest.TestCase):

    def test_each_case_answers_as_python(self):
        for was, kx7_aufruf, python_aufruf in FAELLE:
            erwartet = form(python_antwort(python_aufruf))
            self.assertEqual(form(python_antwort(kx7_aufruf)), erwartet, was)


if __name__ == "__main__":
    unittest.main()
