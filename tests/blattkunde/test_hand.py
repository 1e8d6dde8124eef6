# -*- coding: utf-8 -*-
"""Hand: the lesson hand object, its simple keys, the solution states, the
play conditions and the signal tables.

Also the fixtures of the Hand tests: a small lesson hand record in the text
form, which every test changes only where it matters."""
import atexit
import copy
import json
import os
import shutil
import tempfile
import unittest

import getcwd

_d = tempfile.mkdtemp(prefix="kx7-hand-") + "/"
atexit.register(shutil.rmtree, _d, True)
os.mkdir(_d + "logging")
getcwd.set_app_data_dir(_d)   # the module body opens its log file there

from kx7 import blattkunde  # noqa: E402
from symbols import Direction  # noqa: E402

# One deal: North, South and West's variant as compact hand texts (spades,
# hearts, diamonds, clubs); East holds the rest.
NORD = "AKQJ.AKQ.AKQ.AKQ"
SUED = "T98.JT9.JT9.JT98"
WEST = "765.876.8765.765"
OST_NAMEN = ["Pik 4", "Pik 3", "Pik 2", "Herz 5", "Herz 4", "Herz 3", "Herz 2",
             "Karo 4", "Karo 3", "Karo 2", "Treff 4", "Treff 3", "Treff 2"]


def namen(text):
    """The card names of a compact hand text, in its order."""
    worte = {"A": "As", "K": "Koenig", "Q": "Dame", "J": "Bube", "T": "10"}
    ergebnis = []
    for farbe, gruppe in zip(("Pik", "Herz", "Karo", "Treff"), text.split(".")):
        ergebnis.extend("%s %s" % (farbe, worte.get(z, z)) for z in gruppe)
    return ergebnis


def karten(*namen_):
    return [blattkunde.kartdict_str_obj[n] for n in namen_]


LOESUNG = {"ende": 3,
           1: [["Herz 8"], "Zuerst Herz", "Spielen Sie Herz"],
           2: (["Herz As", "Herz 2"], "Dann das As"),
           3: [["Pik As"], "Zuletzt Pik", None]}
HYP = {2: {"1": [["Karo 8"], "H1"], "2": [["Karo 7"], "H2"], "9": [["Karo 6"], "H9"], "10": [["Karo 5"], "H10"]}}


def record(**aenderungen):
    """A lesson hand record in the text form; a value None removes the key."""
    r = {"spieler": Direction[2], "ausspiel": "Herz 8", "teiler": Direction[0], "reizung": ["1SA", "P", "3SA"],
         "nord": NORD, "sued": SUED, "west": {}, "westvar1": WEST, "ost": "",
         "loesung": copy.deepcopy(LOESUNG), "gethypstate": copy.deepcopy(HYP)}
    for k, v in aenderungen.items():
        if v is None:
            r.pop(k, None)
        else:
            r[k] = v
    return r


def hand(r=None, **kw):
    return blattkunde.Hand(hand=record() if r is None else r, **kw)


class Objekt(unittest.TestCase):

    def test_klassische_unterklasse_der_handinformation(self):
        self.assertEqual(type(blattkunde.Hand).__name__, "classobj")
        self.assertEqual(blattkunde.Hand.__bases__, (blattkunde.handinfogetter,))
        eigene = set(k for k in vars(blattkunde.Hand) if not k.startswith("__"))
        self.assertEqual(eigene & set(vars(blattkunde.handinfogetter)), set())

    def test_anfangszustand_und_vorgaben(self):
        h = hand()
        erwartet = {"version": 1.0, "fehler": False, "handnr": None, "zahl": None, "hypstate": "off", "statenr": 0,
                    "mode": 1, "state": "kein Ende", "statekarten": [], "statequote": "",
                    "akzeptiere_ausspiel": "ja", "minibridge": "nein", "spiel_tip": "", "ausspiel_tip": "",
                    "minitext": "", "ausspieledict": {}, "ausspiel_vorgegeben": False, "double_angleichen": None,
                    "gefahrenlage": None, "reizung_erklaerung": None, "nur_eine_hand": False}
        self.assertEqual(dict((k, getattr(h, k)) for k in erwartet), erwartet)
        self.assertEqual((h.teiler, h.reizung), (Direction[0], ["1SA", "P", "3SA"]))
        for fehlt in ("zu_schuetzende_verteilung", "zutauschendessingle", "zutauschendekarte",
                      "state_anweisung", "displayhypstate", "board"):
            self.assertFalse(hasattr(h, fehlt), fehlt)

    def test_vorhandene_werte_bleiben_wie_sie_sind(self):
        for wert in (None, False, 0, "", []):
            r = record()
            r.update(akzeptiere_ausspiel=wert, spiel_tip=wert, minibridgejanein=wert, gefahrenlage=wert,
                     nur_eine_hand=wert, double_angleichen=wert)
            h = hand(r)
            for attr in ("akzeptiere_ausspiel", "spiel_tip", "minibridge", "gefahrenlage", "nur_eine_hand",
                         "double_angleichen"):
                self.assertIs(getattr(h, attr), r[{"minibridge": "minibridgejanein"}.get(attr, attr)])

    def test_umbenannte_schluessel(self):
        ausspiele = {"Herz 8": "gut"}
        h = hand(record(minitext="nie", minibridge="ja", ausspiele=ausspiele, version=3))
        self.assertEqual((h.minitext, h.minibridge), ("ja", "nein"))
        self.assertIs(h.ausspieledict, ausspiele)
        ausspiele["neu"] = 1
        self.assertIn("neu", h.ausspieledict)

    def test_pflichtschluessel(self):
        for fehlt in ("teiler", "reizung", "spieler", "ausspiel", "loesung", "gethypstate"):
            with self.assertRaises(KeyError):
                hand(record(**{fehlt: None}))
        with self.assertRaises(KeyError):   # through the hand information, unchanged
            blattkunde.handinfogetter(handnr=1, hand=record(teiler=None))
        with self.assertRaises(TypeError):
            blattkunde.Hand()

    def test_argumente(self):
        h = blattkunde.Hand(7, None, "v2", True, True, record())
        self.assertEqual((h.zahl, h.handnr, h.version), (7, 7, "v2"))
        self.assertEqual(blattkunde.Hand(hand=record(), version=0).version, 0)
        with self.assertRaises(TypeError):
            blattkunde.Hand(1, None, None, False, False, record(), 7)
        with self.assertRaises(TypeError):
            blattkunde.Hand(hand=record(), handnr=1)

    def test_handnamen_werden_aufgeloest(self):
        eintrag_namen = {"nord": ["Pik As"]}
        eintrag_karten = {"nord": karten("Pik As"), "westabwuerfe": karten("Herz 2"), "ostabwuerfe": [],
                          "leadost": []}
        blattkunde.Hand.haendenrdictalt = {4: eintrag_namen, 12: eintrag_karten}
        self.addCleanup(delattr, blattkunde.Hand, "haendenrdictalt")
        for name in ("hand4", "hand 4", "4", " x4 \nhand5", "hand4\n", u"hand4"):
            h = blattkunde.Hand(zahl=9, objekt=name, hand=record())
            self.assertEqual((h.zahl, h.handnr), (4, 4), name)
        h = blattkunde.Hand(zahl=9, objekt="hand12", hand=record())
        self.assertEqual(h.zahl, 12)
        self.assertEqual(h.westabwuerfe.keys(), ("Herz 2",))    # read from the card-object form
        for name, fehler in (("hand", IndexError), ("hand4a", ValueError), ("hand7", KeyError), (u"hand7", KeyError)):
            with self.assertRaises(fehler):
                blattkunde.Hand(objekt=name, hand=record())

    def test_records_decoded_from_json_are_the_record_form(self):
        # The loader's records come from JSON: their hands are unicode texts or
        # lists of unicode card names, never the card-object form.
        blattkunde.Hand.haendenrdictalt = {1: json.loads(json.dumps(record(teiler=0, spieler=2))),
                                           2: json.loads('{"nord": ["Pik As", "Pik Koenig"]}')}
        self.addCleanup(delattr, blattkunde.Hand, "haendenrdictalt")
        vorlage = hand()
        for name in ("hand1", u"hand2"):
            h = blattkunde.Hand(objekt=name, hand=record())
            self.assertEqual((h.nord, h.sued, h.varianten), (vorlage.nord, vorlage.sued, vorlage.varianten), name)

    def test_objekt_ohne_nord(self):
        with self.assertRaises(KeyError):
            hand(objekt={"nord": {}})
        with self.assertRaises(KeyError):
            hand(objekt={"sued": []})
        # An empty form stays: the later steps read their keys from it.
        with self.assertRaises(KeyError):
            hand(objekt={})

    def test_kleine_methoden(self):
        h = hand()
        self.assertEqual((h.haende(7), h.haende(), h.haende(zahl="x")), ("hand7", "handNone", "handx"))
        vorher = dict(vars(h))
        for ergebnis in (h.lade_loesung(), h.lade_loesung(3), h.lade_loesung(handnr=3), h.spieledoch(),
                         h.spielenicht()):
            self.assertIsNone(ergebnis)
        self.assertEqual(vars(h), vorher)
        with self.assertRaises(TypeError):
            h.spieledoch(1)


class Loesung(unittest.TestCase):

    def test_die_loesung_ist_die_des_datensatzes(self):
        r = record()
        h = hand(r)
        self.assertIs(h.loesung, r["loesung"])
        self.assertIs(h.gethypstatedict, r["gethypstate"])
        self.assertEqual(h.displayhypstatedict, [])
        r["loesung"]["displayhypstate"] = [2]
        self.assertIs(hand(r).displayhypstatedict, r["loesung"]["displayhypstate"])

    def test_getstate_schritte(self):
        r = record()
        r["loesung"]["displayhypstate"] = {2: True, -1: True}
        h = hand(r)
        self.assertEqual(h.getstate(0), ([], "", None))
        self.assertEqual(h.getstate(1), (["Herz 8"], "Zuerst Herz", "Spielen Sie Herz"))
        self.assertEqual(h.displayhypstate, "off")
        self.assertEqual(h.getstate(statenr=2), (["Herz As", "Herz 2"], "Dann das As", None))
        self.assertEqual((h.statenr, h.displayhypstate), (2, "on"))
        self.assertEqual(h.getstate(3), (["Pik As"], "Zuletzt Pik", None))
        # Beyond the end: None, the state number clamps and the shown state stays.
        h.state_anweisung = "alt"
        self.assertIsNone(h.getstate(4))
        self.assertEqual((h.statenr, h.statekarten, h.statequote, h.state_anweisung), (3, ["Pik As"], "Zuletzt Pik",
                                                                                       None))
        self.assertEqual(h.getstate(-1), (["Pik As"], "Zuletzt Pik", None))
        self.assertEqual((h.statenr, h.displayhypstate), (0, "on"))
        self.assertEqual(h.getstate(), (["Pik As"], "Zuletzt Pik", None))
        self.assertEqual((h.statenr, h.displayhypstate), (0, "off"))

    def test_getstate_fehler(self):
        r = record()
        del r["loesung"][2]
        r["loesung"][3] = [["nur Karten"]]
        h = hand(r)
        h.getstate(1)
        with self.assertRaises(KeyError):
            h.getstate(2)
        self.assertEqual((h.statenr, h.statekarten, h.state_anweisung), (2, ["Herz 8"], None))
        with self.assertRaises(IndexError):
            h.getstate(3)
        self.assertEqual(h.statekarten, ["nur Karten"])
        del r["loesung"]["ende"]
        with self.assertRaises(KeyError):
            h.getstate(1)

    def test_gethypstate(self):
        h = hand()
        # Texts of digits, as lesson data from JSON gives them, are compared by value.
        self.assertIsNone(h.gethypstate(2, "2"))
        self.assertEqual((h.hypstate, h.state, h.statekarten, h.statequote, h.board),
                         ("gestartet", "weiter", ["Karo 7"], "H2", None))
        h.gethypstate(2, "10")                 # the last number by value: "10", not "9"
        self.assertEqual((h.state, h.statequote), ("weiter", "H10"))
        h.gethypstate(statenr=2, hypstatenr="99")
        self.assertEqual((h.state, h.statequote), ("ENDE", "H10"))
        h.getstate(1)
        self.assertEqual((h.hypstate, h.state), ("gestartet", "ENDE"))

    def test_gethypstate_compares_by_int_only_whole_numbers(self):
        # Keys 1 to 4: a request beyond 4 ends the line on entry 4, also one
        # that int() would truncate to 4; other requests compare as Python does.
        zeilen = dict((n, [[n], "H%d" % n]) for n in range(1, 5))
        h = hand(record(gethypstate={1: zeilen, 2: dict((str(n), e) for n, e in zeilen.items())}))
        for statenr, anfrage, state, quote in (
                (1, 4.5, "ENDE", "H4"), (1, 4.0, "weiter", "H4"), (1, long(9), "ENDE", "H4"), (1, True, "weiter", "H1"),
                (1, float("inf"), "ENDE", "H4"), (1, "5", "ENDE", "H4"), (1, "4.5", "ENDE", "H4"),
                (2, "4.5", "ENDE", "H4"), (2, 5, "ENDE", "H4"), (2, "2", "weiter", "H2")):
            h.gethypstate(statenr, anfrage)
            self.assertEqual((h.state, h.statequote), (state, quote), (statenr, anfrage))
        for anfrage in (3.5, float("nan")):     # before the last key, or no number: no entry
            with self.assertRaises(KeyError):
                h.gethypstate(1, anfrage)

    def test_gethypstate_zahlen_brett_und_fehler(self):
        r = record(gethypstate={1: {1: [["a"], "eins"], 4: {0: ["d"], 1: "vier", "board": "Brett"}},
                                5: {}, 6: {"x": [[], ""]}})
        h = hand(r)
        h.gethypstate(1, 9)
        self.assertEqual((h.state, h.statequote, h.board), ("ENDE", "vier", "Brett"))
        h.gethypstate(1, 1)
        self.assertEqual((h.state, h.board), ("weiter", None))
        for statenr, hypstatenr, fehler in ((9, 1, KeyError), (5, 1, ValueError), (6, 1, ValueError),
                                            (1, 2, KeyError), (1, None, KeyError)):
            with self.assertRaises(fehler):
                h.gethypstate(statenr, hypstatenr)


class Bedingungen(unittest.TestCase):

    def test_ohne_listen_drei_leere_saetze(self):
        h = hand()
        for attr in ("spieledochdict", "spielenichtdict", "spielegenugdict"):
            self.assertEqual(getattr(h, attr), {"bedingungen": []})

    def test_vorgaben_werden_in_den_datensatz_geschrieben(self):
        liste = ["kurz", "voll"]
        voll = {"eingetauschte_karte": None, "override": 0, "laenge_override": "", "genauer_spielverlauf": []}
        r = record(spieledochbedingungen=liste, spielegenugbedingungen=("kurz",), spielenichtbedingungen=[],
                   kurz={"override": True, "anderes": 5}, voll=voll)
        h = hand(r)
        self.assertIs(h.spieledochdict["bedingungen"], liste)
        self.assertIs(h.spieledochdict["kurz"], r["kurz"])
        self.assertIs(h.spielegenugdict["kurz"], r["kurz"])
        self.assertEqual(r["kurz"], {"override": True, "laenge_override": False, "genauer_spielverlauf": False,
                                     "anderes": 5})
        self.assertEqual(r["voll"], {"eingetauschte_karte": None, "override": 0, "laenge_override": "",
                                     "genauer_spielverlauf": []})
        self.assertEqual(h.spielenichtdict, {"bedingungen": []})
        self.assertIs(h.spielenichtdict["bedingungen"], r["spielenichtbedingungen"])

    def test_ein_fehler_leert_nur_seinen_satz(self):
        for kaputt in ([["erste", "fehlt"]], [["liste"]], [["text"]], [None], [3], ["et"], [[["unhashbar"]]]):
            r = record(spieledochbedingungen=kaputt[0], spielegenugbedingungen=["erste"],
                       erste={}, liste=[1], text="abc")
            h = hand(r)
            self.assertEqual(h.spieledochdict, {"bedingungen": []}, kaputt)
            self.assertEqual(sorted(h.spielegenugdict), ["bedingungen", "erste"])
            self.assertEqual(r["erste"], {"override": False, "laenge_override": False,
                                          "genauer_spielverlauf": False})


class Signale(unittest.TestCase):
    SCHLUESSEL = [f + s + p for f in ("markierung", "abw", "lavzugabe", "lavdirzugabe", "lav", "lavabw")
                  for p in ("ost", "west") for s in ("treff", "karo", "herz", "pik")]

    def test_48_eintraege_wie_gegeben_sonst_none(self):
        self.assertEqual(len(set(self.SCHLUESSEL)), 48)
        h = hand()
        self.assertEqual([getattr(h, k) for k in self.SCHLUESSEL], [None] * 48)
        werte = dict((k, [i]) for i, k in enumerate(self.SCHLUESSEL))
        del werte["markierungherzost"]
        werte["lavdirzugabepikwest"] = 0
        werte["LavPikOst"] = "falsch geschrieben"
        r = record(**werte)
        h = hand(r)
        for k in self.SCHLUESSEL:
            if k == "markierungherzost":
                self.assertIsNone(h.markierungherzost)
            else:
                self.assertIs(getattr(h, k), r[k])
        self.assertFalse(hasattr(h, "LavPikOst"))


if __name__ == "__main__":
    unittest.main()
