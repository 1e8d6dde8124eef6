# -*- coding: utf-8 -*-
"""The statistics view's walks over card dicts against the same steps in plain Python.

Both sides run on the same stand-in manager, so what differs is the view's
own work: the walk, the tests of each card and the counting.
"""
import common_functions
from kx7 import karteikarten, lernpult

JETZT = 1798291205.0


class Verwaltung(object):
    startzeit_tag = 3
    nur_neue_karten_anzeigen = False
    modus_vergessene_karten = True
    vergessen_wie_weit_zurueck = 3

    def __init__(self, karten):
        self.zeitberechnung = common_functions.Zeitberechnungen(startzeit_tag=3)
        self.hc = type("Container", (object,), {})()
        self.hc.liste_aller_sammlungen = [type("Sammlung", (object,), {"karten": karten, "name": "Bench"})()]

    def calculate_anzahl_press_good_bis_mature(self, karte):
        return karte.reps


class KarteikartenGuiPy(object):
    def __init__(self, lzv):
        self.lzv, self.vorauslernen = lzv, 0

    def get_due_anonyme_haendesammlung(self, haendesammlung):
        limit = lernpult.cf.get_startzeit_tag_today(self.lzv.startzeit_tag) + \
            self.lzv.zeitberechnung.vorauslernen_sekunden_berechnen(vorauslernen_tage=self.vorauslernen)
        anzahl = 0
        for karte in haendesammlung:
            if karte == "metadata":
                continue
            due = haendesammlung[karte]["due"]
            if due != "done" and due and due <= limit:
                anzahl += 1
        return anzahl

    def get_prozent(self, anzahl_karte_erfolgreich_gelernt, gesamt):
        if gesamt != 0:
            return (anzahl_karte_erfolgreich_gelernt, gesamt,
                    round(float(anzahl_karte_erfolgreich_gelernt) * 100.0 / float(gesamt), 2))
        return (anzahl_karte_erfolgreich_gelernt, gesamt, 0)

    def vergessene(self, karten):
        zeit = common_functions.Zeitberechnungen(self.lzv.startzeit_tag)
        zeitpunkt = zeit.get_old_date(self.lzv.vergessen_wie_weit_zurueck)
        erfolge = sum(1 for k in karten if k != "metadata"
                      and karten[k]["due"] == "done" and karten[k]["zuletzt_vergessen"])
        gesamt = sum(1 for k in karten if k != "metadata"
                     and karten[k]["zuletzt_vergessen"] and karten[k]["zuletzt_vergessen"] > zeitpunkt)
        a, g, p = self.get_prozent(anzahl_karte_erfolgreich_gelernt=erfolge, gesamt=gesamt)
        return (a, g, p, {"gesamt": gesamt, "anzahl_erfolgreich": erfolge})

    def berechne_press_good_ausstehend(self):
        alle = reizung = kk = 0
        for sammlung in self.lzv.hc.liste_aller_sammlungen:
            for k in sammlung.karten:
                if k == "metadata":
                    continue
                karte = karteikarten.Karteikarte(hand=sammlung.karten[k], name="test",
                                                 startzeit_tag=self.lzv.startzeit_tag)
                c = self.lzv.calculate_anzahl_press_good_bis_mature(karte)
                alle += c
                if karte.nur_reizung == True:  # noqa: E712 (equality, as the view tests it)
                    reizung += c
                else:
                    kk += c
        return {"anzahl": alle, "reizung": reizung, "kk": kk}


def karte(i):
    return {"fragetext": "F", "antworttext": "A", "learnstatus": "review", "reps": i % 5, "lapses": 0,
            "due": [None, "done", JETZT - 86400 * (i % 9), JETZT + 3600 * (i % 7)][i % 4], "ease_factor": 250,
            "steps_index": 0, "interval": 3, "zuletzt_vergessen": [None, JETZT - 86400 * (i % 6)][i % 2],
            "faellig_erstes_mal": None, "last_interval_no_lapse": 0, "last_interval": 0,
            "beantwortungszeiten": [], "karte_ist_neu": False, "letzte_antwort": "good",
            "permanent_fudge_wdh": 0, "permanent_fudge_neu": 0, "nur_reizung": i % 3 == 0}


def cases(n):
    common_functions.set_clock(lambda: JETZT)
    karten = dict(("Bench-%d" % i, karte(i)) for i in range(n))
    lzv = Verwaltung(karten)
    cpp = lernpult.KarteikartenGui()
    cpp.lzv = lzv
    py = KarteikartenGuiPy(lzv)
    yield ("get_due_anonyme_haendesammlung over n cards",
           lambda: cpp.get_due_anonyme_haendesammlung(haendesammlung=karten),
           lambda: py.get_due_anonyme_haendesammlung(haendesammlung=karten))
    yield ("forgotten-cards topic over n cards",
           lambda: cpp.get_prozent_karten_ausstehend_heute_ein_thema(metadata={}, karten=karten, name="Bench"),
           lambda: py.vergessene(karten))
    klein = dict(list(karten.items())[:max(1, n // 10)])
    lzv_klein = Verwaltung(klein)
    cpp_klein = lernpult.KarteikartenGui()
    cpp_klein.lzv = lzv_klein
    py_klein = KarteikartenGuiPy(lzv_klein)
    yield ("berechne_press_good_ausstehend over n/10 cards",
           lambda: cpp_klein.berechne_press_good_ausstehend(), lambda: py_klein.berechne_press_good_ausstehend())
