# -*- coding: utf-8 -*-
"""The lesson hand and the hand number dict against the same steps in plain
Python: building lesson hands from records in the text form, stepping
through their solution states, and numbering a module's hand list."""
import copy
import logging
import os
import tempfile

import getcwd

_appdata = tempfile.mkdtemp(prefix="kx7bench_")
os.mkdir(os.path.join(_appdata, "logging"))
getcwd.set_app_data_dir(_appdata)

from kx7 import blattkunde  # noqa: E402

b = blattkunde
logging.getLogger("test logging").disabled = True   # the work is timed, not the log file

TIPS = (("spiel_tip", "spiel_tip", ""), ("ausspiel_tip", "ausspiel_tip", ""), ("ausspiele", "ausspieledict", None),
        ("minibridgejanein", "minibridge", "nein"), ("minibridge", "minitext", ""),
        ("ausspiel_vorgegeben", "ausspiel_vorgegeben", False), ("double_angleichen", "double_angleichen", None))
LETZTE = (("gefahrenlage", None), ("reizung_erklaerung", None), ("nur_eine_hand", False))
SIGNALE = [f + s + p for f in ("markierung", "abw", "lavzugabe", "lavdirzugabe", "lav", "lavabw")
           for p in ("ost", "west") for s in ("treff", "karo", "herz", "pik")]
OPTIONEN = ("eingetauschte_karte", "override", "laenge_override", "genauer_spielverlauf")


def _enum(werte):
    return b.Enum(*werte, value_type=b.WeakEnumValue)


class HandPy(b.handinfogetter):
    """The constructor of the lesson hand for records without a card-object form, in plain Python."""

    def __init__(self, zahl=None, objekt=None, version=None, zq_modus=False, erster_start=False, hand=None):
        self.version = 1.0 if version == None else version  # noqa: E711
        self.fehler = False
        self.handnr = zahl
        self.hypstate = "off"
        self.statenr = 0
        self.mode = 1
        self.state = "kein Ende"
        self.statekarten = []
        self.statequote = ""
        self.zahl = zahl
        self.suedabwuerfe, self.nordabwuerfe, self.ostabwuerfe, self.westabwuerfe, self.varianten = [], [], [], [], []
        for k in ("zu_schuetzende_verteilung", "zutauschendessingle", "zutauschendekarte"):
            try:
                setattr(self, k, hand[k])
            except Exception:
                pass
        self.spieler = hand["spieler"]
        self.ausspiel = hand["ausspiel"]
        self.lead = self.ausspiel
        try:
            self.entpickelt = hand["entpickelt"]
        except Exception:
            self.entpickelt = False
        for d in ("west", "nord", "ost", "sued"):
            try:
                setattr(self, d, hand[d])
            except Exception:
                setattr(self, d, hand[d + "var1"])
        self.leadnord, self.leadsued, self.leadost, self.leadwest = [], [], [], []
        for k in ("westvar1", "westhaupt"):
            try:
                setattr(self, k, hand[k])
                if hasattr(self, "unbekanntehand"):
                    del self.unbekanntehand
                self.erstelle_strings_haende(getattr(self, k))
                setattr(self, k, self.unbekanntehand)
                self.varianten.append(getattr(self, k))
            except Exception:
                pass
        for i in range(len(self.varianten)):
            if self.spieler != b.Direction[3]:
                self.west[i] = self.varianten[i]
        self.erstelle_strings_haende(self.nord)
        self.erstelle_strings_haende(self.sued)
        self.erstelle_ost()
        for k in ("westabwuerfe", "ostabwuerfe", "nordabwuerfe", "suedabwuerfe"):
            try:
                setattr(self, k, hand[k])
                setattr(self, k, _enum(getattr(self, k)))
            except Exception:
                pass
        try:
            self.akzeptiere_ausspiel = hand["akzeptiere_ausspiel"]
        except Exception:
            self.akzeptiere_ausspiel = "ja"
        for k, namen in (("leadost", True), ("leadwest", True), ("leadsued", False), ("leadnord", False)):
            if k != "leadost" and not self.entpickelt == False:  # noqa: E712
                continue
            try:
                setattr(self, k, hand[k])
                wert = getattr(self, k)
                if namen and wert and type(wert[0]) is b.Card:
                    setattr(self, k, self.erstelle_str_aus_obj(wert))
                setattr(self, k, _enum(getattr(self, k)))
            except Exception:
                pass
        self.teiler = hand["teiler"]
        self.reizung = hand["reizung"]
        self.valuedictleadwest, self.valuedictleadost, self.valuedictleadnord, self.valuedictleadsued = {}, {}, {}, {}
        try:
            if hand["entpickelt"] == True:  # noqa: E712
                self.erstelle_valuedict_fuer_lead()
                self.erstelle_valuedict_fuer_abwuerfe()
            else:
                raise KeyError("entpickelt")
        except Exception:
            self.erstelle_valuedict_fuer_lead()
            self.valuedictwestabwuerfe, self.valuedictostabwuerfe = {}, {}
            self.valuedictnordabwuerfe, self.valuedictsuedabwuerfe = {}, {}
            self.erstelle_valuedict_fuer_abwuerfe()
        self.loesung = hand["loesung"]
        try:
            self.displayhypstatedict = self.loesung["displayhypstate"]
        except Exception:
            self.displayhypstatedict = []
        self.gethypstatedict = hand["gethypstate"]
        for attr, k in (("spieledochdict", "spieledochbedingungen"), ("spielenichtdict", "spielenichtbedingungen"),
                        ("spielegenugdict", "spielegenugbedingungen")):
            try:
                satz = {"bedingungen": hand[k]}
                for name in satz["bedingungen"]:
                    satz[name] = hand[name]
                    for o in OPTIONEN:
                        try:
                            satz[name][o] = hand[name][o]
                        except Exception:
                            if o != "eingetauschte_karte":
                                satz[name][o] = False
            except Exception:
                satz = {"bedingungen": []}
            setattr(self, attr, satz)
        for k, attr, vorgabe in TIPS:
            try:
                setattr(self, attr, hand[k])
            except Exception:
                setattr(self, attr, {} if vorgabe is None and k == "ausspiele" else vorgabe)
        for k in SIGNALE:
            try:
                setattr(self, k, hand[k])
            except Exception:
                setattr(self, k, None)
        for k, vorgabe in LETZTE:
            try:
                setattr(self, k, hand[k])
            except Exception:
                setattr(self, k, vorgabe)

    def getstate(self, statenr=None):
        self.state_anweisung = None
        if statenr > self.loesung["ende"]:
            self.statenr = self.loesung["ende"]
            return None
        self.displayhypstate = "on" if statenr in self.displayhypstatedict else "off"
        if statenr <= 0:
            self.statenr = 0
        else:
            self.statenr = statenr
            self.statekarten = self.loesung[statenr][0]
            self.statequote = self.loesung[statenr][1]
            try:
                self.state_anweisung = self.loesung[statenr][2]
            except Exception:
                pass
        return (self.statekarten, self.statequote, self.state_anweisung)


def record(i):
    return {"spieler": b.Direction[2], "ausspiel": "Herz 8", "teiler": b.Direction[i % 4], "reizung": ["1SA", "P"],
            "nord": "AKQJ.AKQ.AKQ.AKQ", "sued": "T98.JT9.JT9.JT98", "west": {}, "westvar1": "765.876.8765.765",
            "westhaupt": "654.876.8765.765", "ost": "", "leadwest": ["Herz 8", "Pik 7"], "westabwuerfe": ["Karo 5"],
            "loesung": {"ende": 2, 1: [["Herz 8"], "q1", "a1"], 2: [["Pik As"], "q2"]}, "gethypstate": {},
            "spieledochbedingungen": ["b1"], "b1": {"override": True}, "markierungpikost": [i],
            "spiel_tip": "Tip %d" % i}


def cases(n):
    records = [record(i) for i in range(min(n, 2000))]
    records = (records * (n // len(records) + 1))[:n]

    def zusammenfassung(h):
        return (h.west, h.ost, h.nord, h.varianten, h.leadwest, h.valuedictleadwest, h.westabwuerfe,
                h.spieledochdict, h.markierungpikost, h.spiel_tip, sorted(vars(h)))

    def bauen(cls):
        return lambda: [zusammenfassung(cls(zahl=i, hand=r)) for i, r in enumerate(records, 1)]
    yield "Hand aus Datensatz", bauen(b.Hand), bauen(HandPy)

    loesung = {"ende": n}
    for i in range(1, n + 1):
        loesung[i] = [["Karte %d" % i], "Zitat %d" % i] + (["Anweisung"] if i % 2 else [])
    basis = dict(record(0), loesung=loesung)
    cpp, py = b.Hand(hand=basis), HandPy(hand=basis)

    def schritte(h):
        return lambda: [h.getstate(i) for i in range(0, n + 2)]
    yield "getstate durch die Loesung", schritte(cpp), schritte(py)

    liste = [copy.deepcopy(r) if i % 50 else repr({"nr": i, "teiler": 0}) for i, r in enumerate(records[:n])]

    def numerieren_cpp():
        lader = b.ModulLader()
        lader.haendeliste = liste
        lader.dictalt_bestimmen()
        return lader.haendenrdictalt

    def numerieren_py():
        import ast
        d = {}
        for nr, h in enumerate(liste, 1):
            d[nr] = ast.literal_eval(h.lstrip(" \t")) if type(h) is str else h
        return d
    yield "Handliste nummerieren", numerieren_cpp, numerieren_py
