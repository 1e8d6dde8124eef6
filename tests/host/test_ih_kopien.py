# -*- coding: utf-8 -*-
"""The hand importer's copies of hand records are the copies copy.deepcopy
makes: the same values and types, the same sharing, the same objects kept
as they are, the same calls of odd values' own copy methods and the same
errors."""
import collections
import copy
import json
import unittest

import ih
from ih import importiere_haende, tiefe_kopie
from symbols import Direction


def gestalt(ergebnis, quelle):
    """A description of `ergebnis`: types, values, which of its objects are
    the same object (numbered as first met) and which are objects of `quelle`."""
    aus_quelle, nummern = set(), {}

    def sammeln(x):
        if id(x) in aus_quelle:
            return
        aus_quelle.add(id(x))
        for teil in (list(x) + list(x.values()) if isinstance(x, dict) else
                     x if isinstance(x, (list, tuple)) else ()):
            sammeln(teil)

    sammeln(quelle)

    def beschreiben(x):
        kopf = (type(x).__name__, id(x) in aus_quelle)
        if id(x) in nummern:
            return kopf + ("schon", nummern[id(x)])
        nummern[id(x)] = len(nummern)
        if isinstance(x, dict):
            inhalt = [(beschreiben(k), beschreiben(v)) for k, v in x.items()]
            return kopf + (inhalt,)
        if isinstance(x, (list, tuple)):
            attribute = [(k, beschreiben(v)) for k, v in sorted(getattr(x, "__dict__", {}).items())]
            return kopf + ([beschreiben(t) for t in x], attribute)
        return kopf + (repr(x),)

    return beschreiben(ergebnis)


class MitAttribut(list):
    pass


class Protokollierend(object):
    aufrufe = []

    def __init__(self, name):
        self.name = name

    def __deepcopy__(self, memo):
        Protokollierend.aufrufe.append(self.name)
        return Protokollierend(self.name + "'")

    def __repr__(self):
        return "P(%s)" % self.name


class Kaputt(object):
    def __deepcopy__(self, memo):
        raise RuntimeError("nicht kopierbar")


def faelle():
    geteilt = [1, u"zwei"]
    selbst = [0]
    selbst.append(selbst)
    kreis = {"a": 1}
    kreis["ich"] = kreis
    unterliste = MitAttribut([geteilt, 3])
    unterliste.notiz = geteilt
    hand = json.loads(json.dumps({"teiler": 0, "nord": "742.KD5.ADB3.KT9", "reizung": ["1SA", "pass"],
                                  "loesung": {"1": [[], "", ""], "ende": 0}, "gethypstate": {}}))
    hand["teiler"] = Direction[0]
    return [
        [hand, dict(hand, spieler=Direction[2])],
        [geteilt, geteilt, {"x": geteilt}],
        selbst, kreis, [kreis, selbst],
        [unterliste, collections.OrderedDict([("b", geteilt), ("a", 1)])],
        [(1, "a"), (geteilt, 2), frozenset([1, 2]), set([3])],
        {None: 0, True: 1, 2.5: float("nan"), 10 ** 40: -0.0, (1, 2): [], u"\xe4": "\xc3\xa4"},
        [Protokollierend("a"), {"k": Protokollierend("b")}, [Protokollierend("c")],
         {Protokollierend("s"): Protokollierend("w")}],
        [], {}, u"", None, 7,
    ]


class TiefeKopieTest(unittest.TestCase):

    def test_same_copies_as_deepcopy(self):
        for fall in faelle():
            Protokollierend.aufrufe = []
            alt = copy.deepcopy(fall)
            alt_aufrufe = Protokollierend.aufrufe
            Protokollierend.aufrufe = []
            neu = tiefe_kopie(fall)
            self.assertEqual(gestalt(neu, fall), gestalt(alt, fall), fall)
            self.assertEqual(Protokollierend.aufrufe, alt_aufrufe)

    def test_same_errors_as_deepcopy(self):
        tief = []
        for _ in range(5000):
            tief = [tief]
        for fall, fehler in [([1, {"a": Kaputt()}], RuntimeError), (tief, RuntimeError)]:
            with self.assertRaises(fehler):
                copy.deepcopy(fall)
            with self.assertRaises(fehler):
                tiefe_kopie(fall)

    def test_imports_keep_no_object_of_the_caller(self):
        ih.vergiss_alle_haende()
        haende = json.loads(json.dumps([{"teiler": 1, "reizung": ["p"], "loesung": {"ende": 0}}]))
        ergebnis = importiere_haende(haende, "Kurs").make_haendeliste()
        ergebnis[0]["reizung"].append("x")
        haende[0]["loesung"]["ende"] = 5
        self.assertEqual(importiere_haende(["hand1"], "Kurs").make_haendeliste(),
                         [{"teiler": 1, "reizung": ["p"], "loesung": {"ende": 0}}])
        ih.vergiss_alle_haende()


def typisiert(x):
    """Values with their types, NaN as a text, so that equal means equal in type too."""
    if isinstance(x, dict):
        return (type(x).__name__, sorted((typisiert(k), typisiert(v)) for k, v in x.items()))
    if isinstance(x, list):
        return (type(x).__name__, [typisiert(t) for t in x])
    return (type(x).__name__, repr(x))


TEXTE = [
    '[{"teiler": 0, "spieler": 3, "loesung": {"1": [[], "", ""], "12": [1], "ende": 12, "x1": 0}}, '
    '{"teiler": 4, "spieler": true, "reizung": ["1SA", "pass"], "nord": "742.KD5.ADB3.KT9"}]',
    '[{"wert": NaN, "gross": 123456789012345678901234567890, "klein": -0.0, "unendlich": -Infinity}]',
    '[{"text": "Pik \\u00e4 \\ud83c\\udca1", "doppelt": 1, "doppelt": 2, "tief": {"a": [{"b": [null]}]}}]',
    '[{}, {"teiler": "0", "spieler": 2.0, "loesung": []}]',
]


class TextImportTest(unittest.TestCase):
    """Single hands of a text import are the records the import gave, as
    they were then, whatever the caller did to those since."""

    def setUp(self):
        ih.vergiss_alle_haende()

    tearDown = setUp

    def test_single_hands_are_the_imported_records(self):
        for text in TEXTE:
            haende = importiere_haende(haendeliste=text, modul_kurz="Kurs").make_haendeliste()
            damals = copy.deepcopy(haende)
            for hand in haende:
                hand.clear()
            for nummer, erwartet in enumerate(damals, 1):
                einzeln = importiere_haende(["hand%d" % nummer], "Kurs.").make_haendeliste()
                self.assertEqual(typisiert(einzeln), typisiert([erwartet]), text)
                einzeln[0]["neu"] = 1
                self.assertEqual(typisiert(importiere_haende(["hand%d" % nummer], "Kurs").make_haendeliste()),
                                 typisiert([erwartet]))

    def test_the_last_import_or_registration_counts(self):
        importiere_haende('[{"teiler": 1}]', "Kurs")
        ih.registriere_haende("Kurs", [{"teiler": 7}])
        self.assertEqual(importiere_haende(["hand1"], "Kurs").make_haendeliste(), [{"teiler": 7}])
        importiere_haende('[{"teiler": 2}]', "Kurs")
        importiere_haende('[{"teiler": 3}, {}]', "Kurs.")
        self.assertEqual(importiere_haende(["hand2", "hand1"], "Kurs").make_haendeliste(), [{}, {"teiler": Direction[3]}])
        importiere_haende([{"teiler": 0}], "Kurs")
        self.assertEqual(importiere_haende(["hand1"], "Kurs").make_haendeliste(), [{"teiler": 0}])
        with self.assertRaises(ValueError):
            importiere_haende('[{"teiler": 1}', "Kurs")
        self.assertEqual(importiere_haende(["hand1"], "Kurs").make_haendeliste(), [{"teiler": 0}])
        importiere_haende("[]", "Leer")
        with self.assertRaises(KeyError):
            importiere_haende(["hand1"], "Leer")
        ih.vergiss_alle_haende()
        with self.assertRaises(KeyError):
            importiere_haende(["hand1"], "Kurs")


if __name__ == "__main__":
    unittest.main()
