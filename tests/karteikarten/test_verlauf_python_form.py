# -*- coding: utf-8 -*-
"""The history store lzv_alle.dat with readable records of another shape
than its writer gives them (a series entry too short, a total that is a
text, an entry None, a record that is a list, a series that is a dict):
the writer and the readers answer as a plain Python reading of them does,
with its result or its error, computed here by a Python twin; a booking
that fails leaves the stored record as it was."""
import copy
import unittest

from test_verwaltung_historie import GESTERN, HEUTE, HistorieTestCase


# --- the twin: the history operations read as plain Python -------------------

def sichern(behaelter, key, leer):
    try:
        behaelter[key]
    except Exception:
        behaelter[key] = leer
    return behaelter[key]


def twin_add_to_shelve(store, sammlungsname, key, name):
    tag = str(key[0]) + "-" + str(key[1]) + "-" + str(key[2])
    satz = sichern(store, sammlungsname, {})
    if name.startswith("reps") or name == "heute_falsch_anzahl":
        serie = sichern(satz, name, [])
        if not serie:
            serie.append((tag, key[3]))
        else:
            letzter = serie[-1]
            neu = letzter[1] + 1
            if letzter[0] == tag:
                serie[-1] = (tag, neu)
            else:
                serie.append((tag, neu))
        if name == "heute_falsch_anzahl" and len(serie) > 2:
            satz[name] = serie[-2:]
    elif name == "zeitdauer_heute":
        serie = sichern(satz, name, [])
        wert = key[3]
        if not serie:
            serie.append((tag, wert[0], wert[1], wert[2], wert[3]))
        else:
            letzter = serie[-1]
            if letzter[0] != tag:
                basis = letzter
            elif len(serie) >= 2:
                basis = serie[-2]
            else:
                basis = (0, 0, 0, 0, 0)
            neu = (tag, basis[1] + wert[0], basis[2] + wert[1], basis[3] + wert[2], basis[4] + wert[3])
            if letzter[0] == tag:
                serie[-1] = neu
            else:
                serie.append(neu)
    else:
        tagessatz = sichern(satz, tag, {})
        liste = sichern(tagessatz, name, [])
        if key[3]:
            for w in key[3]:
                liste.append(w)
        einmal, gesehen = [], set()
        for w in liste:  # distinct (as a set counts them), in the order first booked
            if w not in gesehen:
                gesehen.add(w)
                einmal.append(w)
        tagessatz[name] = einmal


def heute_aus(serie, heute, feld):
    if len(serie) > 1 and serie[-1][0] == heute:
        return serie[-1][feld] - serie[-2][feld]
    if len(serie) == 1 and serie[-1][0] == heute:
        return serie[-1][feld]
    return 0


def twin_iterate_key_shelve(store, key, heute, today):
    summe = 0
    zeiten = [0, 0, 0, 0]
    for name in store:
        satz = store[name]
        if key.startswith("reps"):
            if key in satz:
                serie = satz[key]
                if heute:
                    summe += heute_aus(serie, today, 1)
                else:
                    summe += serie[-1][1] if serie else 0
        elif key == "zeitdauer_heute":
            if key in satz:
                serie = satz[key]
                for i in range(4):
                    if heute:
                        zeiten[i] += heute_aus(serie, today, i + 1)
                    elif serie:
                        zeiten[i] += serie[-1][i + 1]
        else:
            for schluessel in satz:
                if key in satz[schluessel] and (not heute or schluessel == today):
                    summe += len(set(satz[schluessel][key]))
    if key == "zeitdauer_heute":
        return {"kk": zeiten[0], "reizung": zeiten[1], "alleinspiel": zeiten[2], "gegenspiel": zeiten[3],
                "anzahl": zeiten[0] + zeiten[1] + zeiten[2] + zeiten[3]}
    return {"anzahl": summe}


def twin_get_anzahl_falsch(store, today):
    gesamt = heute = 0
    for name in store:
        satz = store[name]
        if not satz or "heute_falsch_anzahl" not in satz or not satz["heute_falsch_anzahl"]:
            continue
        serie = satz["heute_falsch_anzahl"]
        letzter = serie[-1]
        if len(serie) >= 2 and letzter[0] == today:
            heute += letzter[1] - serie[-2][1]
        elif len(serie) == 1 and letzter[0] == today:
            heute += letzter[1]
        gesamt += letzter[1]
    return (gesamt, heute)


def twin_anzahl_lerntage_gesamt(store):
    tage = []
    for name in store:
        satz = store[name]
        if not satz or "reps" not in satz:
            continue
        for eintrag in satz["reps"]:
            tage.append(eintrag[0])
    return len(set(tage))


def ausgang(f, *args):
    """("ok", result) or ("error", type of the exception)."""
    try:
        return ("ok", f(*args))
    except Exception as e:
        return ("error", type(e))


# Records of other shapes, as a store may hold them after a foreign writer.
SAETZE = [
    ("entry without its total", {"reps": [(GESTERN,)]}),
    ("today's entry without its total", {"reps": [(HEUTE,)]}),
    ("a total that is a text", {"reps": [(HEUTE, "5")]}),
    ("an entry None", {"reps": [None]}),
    ("a series that is a dict", {"reps": {HEUTE: 4}}),
    ("an empty dict as series", {"reps": {}}),
    ("a number as series", {"reps": 5}),
    ("a short time entry of yesterday", {"zeitdauer_heute": [(GESTERN, 1, 2)]}),
    ("a short time entry of today", {"zeitdauer_heute": [(HEUTE, 1, 2)]}),
    ("a time total that is a text", {"zeitdauer_heute": [(GESTERN, "1", 0, 0, 0)]}),
    ("a record that is a list", ["keine", "Liste"]),
    ("a record that is a text", "kaputt"),
    ("a record None", None),
    ("a wrong-answer entry without its count", {"heute_falsch_anzahl": [(HEUTE,)]}),
    ("a wrong-answer count that is a text", {"heute_falsch_anzahl": [(GESTERN, 2), (HEUTE, "x")]}),
    ("a day record that is a text", {HEUTE: "kaputt"}),
    ("a day list that is a text", {HEUTE: {"heute_schon_angesehen": "abc"}}),
    ("a day list None", {HEUTE: {"heute_schon_angesehen": None}}),
    ("an unhashable day value", {HEUTE: {"heute_schon_angesehen": [["a"]]}}),
    ("a day entry that is a number", {HEUTE: 5}),
]

GESUND = {"reps": [(GESTERN, 2), (HEUTE, 3)], "heute_falsch_anzahl": [(HEUTE, 1)],
          "zeitdauer_heute": [(HEUTE, 10, 0, 0, 0)], HEUTE: {"heute_schon_angesehen": ["a", "b", "a"]}}

BUCHUNGEN = [("reps", 1), ("reps_kk", 1), ("heute_falsch_anzahl", 1), ("zeitdauer_heute", [5, 0, 0, 1]),
             ("heute_schon_angesehen", ["Kurs-1"])]


class RecordsOfAnotherShape(HistorieTestCase):

    def test_the_writer_fails_as_python_and_keeps_the_record(self):
        jahr, monat, tag = [int(t) for t in HEUTE.split("-")]
        for fall, satz in SAETZE:
            for name, wert in BUCHUNGEN:
                self.anlegen({"X": copy.deepcopy(satz)})
                zwilling = {"X": copy.deepcopy(satz)}
                erwartet = ausgang(twin_add_to_shelve, zwilling, "X", (jahr, monat, tag, wert), name)
                ist = ausgang(self.v.add_to_shelve, "X", (jahr, monat, tag, wert), name)
                self.assertEqual(ist[0], erwartet[0], (fall, name, ist, erwartet))
                if erwartet[0] == "error":
                    self.assertEqual(ist[1], erwartet[1], (fall, name))
                    self.assertEqual(self.lesen(), {"X": satz}, (fall, name))
                else:
                    self.assertEqual(self.lesen(), zwilling, (fall, name))

    def test_the_readers_answer_as_python(self):
        heute_text = HEUTE
        fehler = 0
        for fall, satz in SAETZE:
            self.anlegen({"X": copy.deepcopy(satz), "A": copy.deepcopy(GESUND)})
            store = {"X": copy.deepcopy(satz), "A": copy.deepcopy(GESUND)}
            aufrufe = [
                ("anzahl_lerntage_gesamt", lambda: self.v.anzahl_lerntage_gesamt(),
                 lambda: twin_anzahl_lerntage_gesamt(store)),
                ("get_anzahl_falsch", lambda: self.v.get_anzahl_falsch(),
                 lambda: twin_get_anzahl_falsch(store, heute_text)),
            ]
            for key in ("reps", "zeitdauer_heute", "heute_schon_angesehen"):
                for heute in (False, True):
                    aufrufe.append(("iterate_key_shelve %s %s" % (key, heute),
                                    lambda key=key, heute=heute: self.v.iterate_key_shelve(key, heute),
                                    lambda key=key, heute=heute: twin_iterate_key_shelve(store, key, heute,
                                                                                         heute_text)))
            for was, kx7, zwilling in aufrufe:
                erwartet, ist = ausgang(zwilling), ausgang(kx7)
                self.assertEqual(ist, erwartet, (fall, was))
                fehler += erwartet[0] == "error"
            self.assertEqual(self.lesen(), {"X": satz, "A": GESUND}, fall)
        self.assertGreater(fehler, 20)  # the table reaches the errors it is about


if __name__ == "__main__":
    unittest.main()
