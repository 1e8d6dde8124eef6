# -*- coding: utf-8 -*-
"""The card manager's daily records against the same behaviour in plain
Python: making the lowest-fudge new card due over all collections, the
learning-ahead test scenario, and the history totals. Both sides call the
same collection store, container and clock."""
import atexit
import copy
import datetime
import shelve
import shutil
import tempfile

import common_functions
import getcwd
import haendesammlung
from kx7 import karteikarten

JETZT = 1798294805.0  # 26 Dec 2026, afternoon

_verzeichnis = tempfile.mkdtemp(prefix="kx7bench_")
atexit.register(shutil.rmtree, _verzeichnis, True)
getcwd.set_app_data_dir(_verzeichnis)
common_functions.set_clock(lambda: JETZT)


def make_one_due(self, grenzwert):
    faellig = karteikarten.cf.get_startzeit_tag_today(self.startzeit_tag)
    liste = self.hc.liste_aller_sammlungen
    bester = niedrigster = position = None
    for i in range(len(liste)):
        sammlung = liste[i]
        if sammlung.heute_faellig_gestellt_kleiner_grenzwert(grenzwert=grenzwert) == False:  # noqa: E712
            continue
        karten = sammlung.karten
        for bezeichner in karten:
            if bezeichner == "metadata":
                continue
            karte = karten[bezeichner]
            if karte["due"] is None and (niedrigster is None or karte["fudge"] < niedrigster):
                bester, niedrigster, position = bezeichner, karte["fudge"], i
    if bester is None:
        return None
    sammlung = liste[position]
    sammlung.karten[bester]["due"] = faellig
    vorher = self.sammlungsort_name
    self.set_sammlungsort_name(name=sammlung.name, index=3647)
    self.add_cardid_to_schon_gelernt(card=None, key="neue_karte_heute_faellig_gestellt", name=bester)
    self.set_sammlungsort_name(name=vorher, index=3652)
    return bester


NEUER_TAG = ([(k, None) for k in ("wiederholte_karten", "neue_karten_heute_angesehen", "again_in_queue",
                                  "heute_schon_angesehen", "neue_karte_heute_faellig_gestellt",
                                  "vorauslernen_modus_gelernt_karte_auf_again", "heute_falsch")] +
             [(k, 0) for k in ("reps", "reps_kk", "reps_reizung")] +
             [(k, None) for k in ("alte_karten_gleich_richtig", "karte_erfolgreich_wiederholt")] +
             [(k, 0) for k in ("alt", "alt_richtig", "wiederholt", "wiederholt_richtig", "erneut_gelernt",
                               "erneut_gelernt_richtig")])


def test_vorauslernen(self):
    faellig = karteikarten.cf.get_now() + 259200
    for sammlung in self.hc.liste_aller_sammlungen:
        karten = sammlung.karten
        for bezeichner in karten:
            if bezeichner == "metadata":
                continue
            try:
                karte = karten[bezeichner]
                if "due" not in karte:
                    continue
                karte["faellig_erstes_mal"] = datetime.datetime.fromtimestamp(faellig - 518400)
                karte["due"] = faellig
                karte["interval"] = 4
                karte["learnstatus"] = "learned"
                karte["karte_ist_neu"] = False
                karte["ease_factor"] = 250
                karte["last_interval_no_lapse"] = []
                karte["last_interval"] = []
                karte["beantwortungszeiten"] = []
                karte["letzte_antwort"] = "good"
            except Exception:
                pass
        sammlung.metadata = {}
        for key, wert in NEUER_TAG:
            sammlung.set_metadata(key=key, wert=[] if wert is None else wert)


def iterate_key_shelve(self, key, heute=False):
    store = self.add_shelve_file(filename=self.get_shelve_main_directory(zusatz="lzv_alle.dat"))
    try:
        summe = 0
        tag = karteikarten.cf.get_datum_string_startzeit(self.startzeit_tag) if heute == True else None  # noqa
        for name in store:
            satz = store[name]
            if key.startswith("reps"):
                serie = satz.get(key)
                if not serie:
                    continue
                if heute != True:  # noqa: E712
                    summe += serie[-1][1]
                elif serie[-1][0] == tag:
                    summe += serie[-1][1] - (serie[-2][1] if len(serie) > 1 else 0)
            else:
                for schluessel in satz:
                    wert = satz[schluessel]
                    if key in wert and (heute != True or schluessel == tag):  # noqa: E712
                        summe += len(set(wert[key]))
        return {"anzahl": summe}
    finally:
        store.close()


def _verwaltung(n, sammlungen=4):
    v = karteikarten.Karteikartenverwaltung()
    for s in range(sammlungen):
        name = "S%d" % s
        karten = dict(("%s-%d" % (name, i), {"due": None if i % 3 else 1.0, "fudge": (i * 7919) % n + 1,
                                             "reps": 0, "karte_ist_neu": True})
                      for i in range(n // sammlungen))
        v.hc.add(haendesammlung.Haendesammlung(name=name, karten=karten, startzeit_tag=3))
    v.sammlungsort_name = "S0"
    return v


def _zuruecknehmen(v, bezeichner):
    for sammlung in v.hc.liste_aller_sammlungen:
        if bezeichner in sammlung.karten:
            sammlung.karten[bezeichner]["due"] = None
            sammlung.metadata = {}


def _verlauf(n):
    pfad = getcwd.GetCwd().get_app_data_dir() + "settings/lzv_alle.dat"
    store = shelve.open(pfad, "n")
    for s in range(max(1, n // 1000)):
        satz = {"reps": [("2026-12-%d" % (t + 1), 10 * t) for t in range(26)]}
        for t in range(26):
            satz["2026-12-%d" % (t + 1)] = {"heute_falsch": ["S%d-%d" % (s, i % 40) for i in range(60)]}
        store["S%d" % s] = satz
    store.close()


def cases(n):
    v = _verwaltung(n)

    def cpp_due():
        gewaehlt = v.make_one_due(grenzwert=None)
        _zuruecknehmen(v, gewaehlt)
        return gewaehlt

    def py_due():
        gewaehlt = make_one_due(v, None)
        _zuruecknehmen(v, gewaehlt)
        return gewaehlt

    yield "make_one_due (all collections)", cpp_due, py_due

    a, b = _verwaltung(n), _verwaltung(n)

    def zustand(verwaltung):
        return sorted((bez, k["due"], k["interval"]) for s in verwaltung.hc.liste_aller_sammlungen
                      for bez, k in s.karten.items())[:50]

    def cpp_szenario():
        a.test_vorauslernen()
        return zustand(a)

    def py_szenario():
        test_vorauslernen(b)
        return zustand(b)

    yield "test_vorauslernen", cpp_szenario, py_szenario

    _verlauf(n)
    yield ("iterate_key_shelve heute_falsch", lambda: v.iterate_key_shelve("heute_falsch"),
           lambda: iterate_key_shelve(v, "heute_falsch"))
    yield ("iterate_key_shelve reps heute", lambda: v.iterate_key_shelve("reps", heute=True),
           lambda: iterate_key_shelve(v, "reps", heute=True))
