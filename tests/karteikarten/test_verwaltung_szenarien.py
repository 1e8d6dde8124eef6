# -*- coding: utf-8 -*-
"""Karteikartenverwaltung: the test scenarios that rewrite every card into a
fixed state, on real collections of the collection store and a real settings
store in a temporary application-data directory."""
import datetime
import itertools
import os
import unittest

from test_verwaltung_konfiguration import VerwaltungTestCase, lokal

import common_functions
import haendesammlung
import pickle_dump

JETZT = VerwaltungTestCase.JETZT  # 26 Dec 2026, 14:20:05 local time
HEUTE = "2026-12-26"
TAG = 86400
UNBERUEHRT = ("reps", "lapses", "steps_index", "fudge", "fragetext", "permanent_fudge_neu")


def karte(**felder):
    k = {"fragetext": "F", "antworttext": "A", "reps": 2, "lapses": 1, "steps_index": 1, "fudge": 7,
         "zuletzt_vergessen": None, "permanent_fudge_wdh": 3, "permanent_fudge_neu": 4, "due": 1000.0,
         "interval": 2, "ease_factor": 230, "learnstatus": "learning", "karte_ist_neu": False,
         "faellig_erstes_mal": None, "letzte_antwort": "hard", "last_interval_no_lapse": [9],
         "last_interval": [9], "beantwortungszeiten": [1]}
    k.update(felder)
    return k


def neue_karte():
    return karte(due=None, karte_ist_neu=True, reps=0, faellig_erstes_mal=None)


def gelernt(due, interval, ease, erstes_mal=None, **mehr):
    felder = dict(due=due, interval=interval, ease_factor=ease, learnstatus="learned", **mehr)
    if erstes_mal is not None:
        felder["faellig_erstes_mal"] = datetime.datetime.fromtimestamp(erstes_mal)
    return felder


def tag(werte, tagestext=HEUTE):
    return dict((key, {tagestext: wert}) for key, wert in werte)


LISTEN_DER_FRISCHEN_TAGE = ["wiederholte_karten", "neue_karten_heute_angesehen", "again_in_queue",
                            "heute_schon_angesehen", "vorauslernen_modus_gelernt_karte_auf_again", "heute_falsch",
                            "alte_karten_gleich_richtig", "karte_erfolgreich_wiederholt"]
ZAEHLER_DER_FRISCHEN_TAGE = ["reps", "reps_kk", "reps_reizung", "alt", "alt_richtig", "wiederholt",
                             "wiederholt_richtig", "erneut_gelernt", "erneut_gelernt_richtig"]
SCHON_FAELLIG_TAG = tag([(k, []) for k in LISTEN_DER_FRISCHEN_TAGE] + [(k, 0) for k in ZAEHLER_DER_FRISCHEN_TAGE])
NEUER_TAG = dict(SCHON_FAELLIG_TAG, neue_karte_heute_faellig_gestellt={HEUTE: []})
FRUEH_TAG = tag([(k, []) for k in ("wiederholte_karten", "karte_erfolgreich_wiederholt", "alte_karten_gleich_richtig",
                                   "vorauslernen_modus_gelernt_karte_auf_again", "again_in_queue", "heute_falsch")] +
                [(k, 0) for k in ("reps", "reps_reizung", "reps_kk")] + [("wiederholungen_pro_tag", 3)],
                "2026-12-29")
VERSPAETUNG_TAG = tag([(k, []) for k in ("wiederholte_karten", "karte_erfolgreich_wiederholt",
                                         "alte_karten_gleich_richtig", "vorauslernen_modus_gelernt_karte_auf_again",
                                         "again_in_queue", "heute_falsch", "neue_karte_heute_faellig_gestellt")] +
                      [(k, 0) for k in ("reps", "reps_kk", "reps_reizung", "wiederholt_richtig", "alt_richtig")] +
                      [("wiederholungen_pro_tag", 3)])

VERSPAETET = JETZT - 518400 - 600
# scenario: (fields of every rewritten card, records afterwards, saved)
SZENARIEN = {
    "test_verspaetung": (
        gelernt(VERSPAETET, 4, 250, erstes_mal=VERSPAETET, karte_ist_neu=False, last_interval_no_lapse=[1, 4, 8, 17],
                last_interval=[17], beantwortungszeiten=[10, 14, 8, 17]),
        VERSPAETUNG_TAG, False),
    "test_karten_schon_faellig": (
        gelernt(JETZT - TAG, 8, 265, last_interval_no_lapse=[1, 4], last_interval=[4],
                beantwortungszeiten=[10, 14, 8, 17]),
        SCHON_FAELLIG_TAG, True),
    "test_frueh": (
        gelernt(JETZT + 3 * TAG, 8, 265, last_interval_no_lapse=[1, 4], last_interval=[4],
                beantwortungszeiten=[10, 14, 8, 17]),
        FRUEH_TAG, True),
    "test_vorauslernen": (
        gelernt(JETZT + 3 * TAG, 4, 250, erstes_mal=JETZT - 3 * TAG, karte_ist_neu=False, last_interval_no_lapse=[],
                last_interval=[], beantwortungszeiten=[], letzte_antwort="good"),
        NEUER_TAG, False),
}


class Szenario(VerwaltungTestCase):

    def setUp(self):
        super(Szenario, self).setUp()
        self.v = self.verwaltung()

    def sammlung(self, name, karten):
        s = haendesammlung.Haendesammlung(name=name, karten=karten, startzeit_tag=3,
                                          metadata={"zeitdauer_heute": {HEUTE: [1, 2, 3, 4]},
                                                    "anzahl_neue_karten_in_sammlung_vorhanden": 3})
        self.v.hc.add(s)
        return s

    def gespeicherte_sammlung(self, name):
        return pickle_dump.PickleDump().lade_haendesammlung_daten(name)


class EveryCardOneState(Szenario):

    def test_each_scenario_rewrites_every_card_and_replaces_the_records(self):
        for szenario, (felder, tagesdaten, gespeichert) in sorted(SZENARIEN.items()):
            for name in ("A", "B"):
                pfad = pickle_dump.PickleDump().sammlung_pfad(name)
                if os.path.exists(pfad):
                    os.remove(pfad)
            self.v.hc.liste_aller_sammlungen = []
            ohne_due = karte()
            del ohne_due["due"]
            a = self.sammlung("A", {"A-1": neue_karte(), "A-2": karte(due="done"), "A-3": ohne_due,
                                    "A-4": karte(nur_reizung=True, due=JETZT + 99 * TAG)})
            b = self.sammlung("B", {})
            vorher = dict((k, dict(v)) for k, v in a.karten.items())

            self.assertIsNone(getattr(self.v, szenario)())

            for bezeichner in ("A-1", "A-2", "A-4"):
                erwartet = dict(vorher[bezeichner], **felder)
                self.assertEqual(a.karten[bezeichner], erwartet, (szenario, bezeichner))
            self.assertEqual(a.karten["A-3"], vorher["A-3"], szenario)
            self.assertEqual(a.karten["A-4"]["nur_reizung"], True)
            for s in (a, b):
                self.assertEqual(s.metadata, tagesdaten, szenario)
                daten = self.gespeicherte_sammlung(s.name)
                if gespeichert:
                    self.assertEqual((daten["karten"], daten["metadata"]), (s.karten, s.metadata), szenario)
                else:
                    self.assertIsNone(daten, szenario)
            self.assertFalse(os.path.exists(os.path.join(self.app_data, "settings", "lzv_alle.dat")))

    def test_no_lists_are_shared(self):
        for szenario in sorted(SZENARIEN) + ["test_verspaetung_und_neue"]:
            self.v.hc.liste_aller_sammlungen = []
            a = self.sammlung("A", {"A-1": karte(), "A-2": karte(), "A-3": karte(), "A-4": karte()})
            b = self.sammlung("B", {})
            getattr(self.v, szenario)()
            listen = [k[f] for k in a.karten.values()
                      for f in ("last_interval_no_lapse", "last_interval", "beantwortungszeiten")]
            listen += [t for s in (a, b) for eintrag in s.metadata.values() for t in eintrag.values()
                       if isinstance(t, list)]
            self.assertEqual(len(set(map(id, listen))), len(listen), szenario)

    def test_no_collection_changes_nothing(self):
        for szenario in sorted(SZENARIEN) + ["test_verspaetung_und_neue"]:
            self.assertIsNone(getattr(self.v, szenario)())
        self.assertEqual(self.settings_dateien(), ["lzv_settings.eps"])

    def test_the_metadata_entry_among_the_cards_is_no_card(self):
        for szenario in sorted(SZENARIEN) + ["test_verspaetung_und_neue"]:
            self.v.hc.liste_aller_sammlungen = []
            a = self.sammlung("A", {"A-1": karte(), "metadata": {"due": 5}})
            getattr(self.v, szenario)()
            self.assertEqual(a.karten["metadata"], {"due": 5}, szenario)

    def test_a_card_that_fails_keeps_what_was_written_and_the_walk_goes_on(self):
        class Sperrig(dict):
            """A record that refuses its interval."""

            def __setitem__(self, key, wert):
                if key == "interval":
                    raise ValueError("kein Intervall")
                dict.__setitem__(self, key, wert)

        for szenario in sorted(SZENARIEN):
            self.v.hc.liste_aller_sammlungen = []
            sperrig = Sperrig(karte())
            a = self.sammlung("A", {"A-1": sperrig, "A-2": karte(), "A-3": "kaputt"})
            getattr(self.v, szenario)()
            self.assertEqual(sperrig["interval"], 2, szenario)
            self.assertEqual(sperrig["due"], SZENARIEN[szenario][0]["due"], szenario)
            self.assertEqual(sperrig["learnstatus"], "learning", szenario)
            self.assertEqual(a.karten["A-2"]["learnstatus"], "learned", szenario)

    def test_a_failing_save_ends_the_run_with_the_earlier_collections_saved(self):
        a = self.sammlung("A", {"A-1": karte()})
        b = self.sammlung("B", {"B-1": karte()})

        def platte_voll(**kw):
            raise IOError("voll")
        b.dictionary_speichern = platte_voll
        c = self.sammlung("C", {"C-1": karte()})
        with self.assertRaises(IOError):
            self.v.test_frueh()
        self.assertEqual(self.gespeicherte_sammlung("A")["karten"], a.karten)
        self.assertEqual(b.karten["B-1"]["interval"], 8)
        self.assertEqual(c.karten["C-1"]["interval"], 2)
        self.assertIsNone(self.gespeicherte_sammlung("C"))


class ClockReadings(Szenario):

    def ticken(self, start):
        """A clock that moves on by one second at every reading."""
        zeiten = itertools.count(int(start))
        common_functions.set_clock(lambda: float(next(zeiten)))

    def test_overdue_cards_take_their_own_reading_and_the_records_the_latest(self):
        start = lokal(2026, 12, 26, 23, 59, 58)
        self.ticken(start)
        a = self.sammlung("A", {"A-1": karte(), "A-2": karte(), "A-3": karte()})
        self.v.test_verspaetung()
        faellig = sorted(k["due"] for k in a.karten.values())
        self.assertEqual(faellig, [start + 1 - 519000, start + 2 - 519000, start + 3 - 519000])
        # the last card was rewritten at 00:00:01, so the records carry the new date
        self.assertEqual(set(t for eintrag in a.metadata.values() for t in eintrag), set(["2026-12-27"]))

    def test_records_of_a_collection_without_cards_carry_the_first_reading(self):
        self.uhr_stellen(lokal(2027, 1, 1, 1, 0))
        a = self.sammlung("A", {})
        self.v.test_verspaetung()
        self.assertEqual(a.metadata["reps"], {"2027-1-1": 0})

    def test_early_review_dates_the_records_on_the_day_of_its_due_time(self):
        faelle = [(lokal(2026, 12, 29, 23, 30), "2027-1-1"), (lokal(2028, 2, 26, 12, 0), "2028-2-29"),
                  (lokal(2027, 2, 26, 12, 0), "2027-3-1"), (lokal(2027, 1, 1, 1, 0), "2027-1-4")]
        for jetzt, tagestext in faelle:
            self.uhr_stellen(jetzt)
            self.v.hc.liste_aller_sammlungen = []
            a = self.sammlung("A", {"A-1": karte()})
            self.v.test_frueh()
            self.assertEqual(a.karten["A-1"]["due"], jetzt + 3 * TAG)
            self.assertEqual(set(t for eintrag in a.metadata.values() for t in eintrag), set([tagestext]), jetzt)

    def test_overdue_across_a_daylight_saving_change(self):
        self.uhr_stellen(lokal(2027, 4, 1, 12, 0))
        a = self.sammlung("A", {"A-1": karte()})
        self.v.test_verspaetung()
        self.assertEqual(a.karten["A-1"]["faellig_erstes_mal"], datetime.datetime(2027, 3, 26, 10, 50))


class LatenessAndNew(Szenario):

    def test_odd_positions_become_new_even_positions_late(self):
        ohne_due = karte()
        del ohne_due["due"]
        karten = {"A-1": karte(), "A-2": karte(), "A-3": karte(), "A-4": karte(), "A-5": ohne_due}
        a = self.sammlung("A", karten)
        reihenfolge = list(a.karten)
        vorher = dict((k, dict(v)) for k, v in a.karten.items())
        self.v.test_verspaetung_und_neue()
        neu = dict(faellig_erstes_mal=None, due=None, interval=None, learnstatus="learning", karte_ist_neu=True,
                   ease_factor=130, last_interval_no_lapse=[], last_interval=[], beantwortungszeiten=[],
                   letzte_antwort=None)
        spaet = gelernt(JETZT - 518400, 4, 250, erstes_mal=JETZT - 518400, karte_ist_neu=False,
                        last_interval_no_lapse=[1, 4, 8, 17], last_interval=[17],
                        beantwortungszeiten=[10, 14, 8, 17], letzte_antwort="good")
        for position, bezeichner in enumerate(reihenfolge, 1):
            if position % 2:
                erwartet = dict(vorher[bezeichner], **neu)
            elif "due" in vorher[bezeichner]:
                erwartet = dict(vorher[bezeichner], **spaet)
            else:
                erwartet = vorher[bezeichner]
            self.assertEqual(a.karten[bezeichner], erwartet, (position, bezeichner))
        self.assertEqual(a.metadata, NEUER_TAG)
        self.assertIsNone(self.gespeicherte_sammlung("A"))

    def test_a_card_without_due_still_counts_as_a_position(self):
        ohne_due = karte()
        del ohne_due["due"]
        a = self.sammlung("A", {"A-1": karte(), "A-2": karte()})
        reihenfolge = list(a.karten)
        a.karten[reihenfolge[0]] = ohne_due
        self.v.test_verspaetung_und_neue()
        self.assertIsNone(a.karten[reihenfolge[0]]["due"])  # odd: made new, gains "due"
        self.assertEqual(a.karten[reihenfolge[1]]["due"], JETZT - 518400)


if __name__ == "__main__":
    unittest.main()
