# -*- coding: utf-8 -*-
"""Karteikartenverwaltung: the day's values of the current collection, card
events, new cards made due, registration and the forgotten-cards mode, on real
collections of the collection store, a real container and real stores in a
temporary application-data directory."""
import os
import shelve
import unittest

from test_verwaltung_konfiguration import VerwaltungTestCase, lokal

import haendesammlung
import pickle_dump
from fakes import Sammlung

HEUTE, GESTERN = "2026-12-26", "2026-12-25"
TAGESBEGINN = lokal(2026, 12, 26, 3, 0)


def karte(due=None, fudge=1, **mehr):
    k = {"due": due, "fudge": fudge, "karte_ist_neu": due is None, "letzte_antwort": None, "reps": 0}
    k.update(mehr)
    return k


class Karte(object):
    """An in-memory card: only its identifier matters here."""

    def __init__(self, name):
        self.name = name


class TagesdatenTestCase(VerwaltungTestCase):

    def setUp(self):
        super(TagesdatenTestCase, self).setUp()
        self.v = self.verwaltung()

    def sammlung(self, name, karten=None, metadata=None, art=haendesammlung.Haendesammlung):
        s = art(name=name, karten=karten or {}, metadata=metadata, startzeit_tag=3)
        self.v.hc.add(s)
        return s

    def verlauf(self):
        pfad = os.path.join(self.app_data, "settings", "lzv_alle.dat")
        if not os.path.exists(pfad + ".dat"):
            return None
        s = shelve.open(pfad, "r")
        try:
            return dict(s)
        finally:
            s.close()


class DayValues(TagesdatenTestCase):

    def test_settings_keys_live_on_the_manager_and_are_stored(self):
        for wert, key, attribut, erwartet in [(-3, "neue_karten_pro_tag", "neue_karten_pro_tag", 0),
                                              (7, "wiederholungen_pro_tag", "maximale_wiederholungen_pro_tag", 7),
                                              (4, "neue_karten_nur_heute", "neue_karten_nur_heute", 4)]:
            self.v.set_metadaten(wert, key)
            self.assertEqual(getattr(self.v, attribut), erwartet)
            self.assertEqual(self.v.get_metadaten(key), erwartet)
        gespeichert = self.gespeichert()
        self.assertEqual((gespeichert["neue_karten_pro_tag"], gespeichert["maximale_wiederholungen_pro_tag"],
                          gespeichert["neue_karten_nur_heute"]), (0, 7, {HEUTE: 4}))
        self.assertIsNone(self.verlauf())

    def test_values_go_to_the_collection_and_to_the_history(self):
        a = self.sammlung("A")
        self.v.sammlungsort_name = "A"
        self.v.set_metadaten((1, 30), "zeitdauer_heute")
        self.v.set_metadaten(wert=(1L, 10), key="zeitdauer_heute")  # a long as a list takes it
        self.v.set_metadaten(wert=(True, 5), key="zeitdauer_heute")
        self.v.set_metadaten(5, "reps")
        self.v.set_metadaten("A-3", "heute_falsch")
        self.assertEqual(a.metadata, {"zeitdauer_heute": {HEUTE: [0, 45, 0, 0]}, "reps": {HEUTE: 5},
                                      "heute_falsch": {HEUTE: ["A-3"]}})
        self.assertEqual(self.verlauf(), {"A": {"zeitdauer_heute": [(HEUTE, 0, 45, 0, 0)], "reps": [(HEUTE, 5)],
                                                HEUTE: {"heute_falsch": ["A-3"]}}})

    def test_learning_time_slot_is_checked_before_anything_is_written(self):
        a = self.sammlung("A")
        self.v.sammlungsort_name = "A"
        for wert in [(4, 1), (-1, 1), (1,), 7, (1.0, 1), ("1", 1), (4L, 1)]:
            with self.assertRaises((IndexError, TypeError)):
                self.v.set_metadaten(wert, "zeitdauer_heute")
        self.assertEqual((a.metadata, self.verlauf()), ({}, None))

    def test_before_the_start_hour_the_history_takes_the_previous_day(self):
        self.uhr_stellen(lokal(2026, 12, 27, 2, 30))
        self.sammlung("A")
        self.v.sammlungsort_name = "A"
        self.v.set_metadaten(1, "reps")
        self.assertEqual(self.verlauf()["A"]["reps"], [(HEUTE, 1)])

    def test_fallbacks_of_the_day_values(self):
        a = self.sammlung("A", metadata={"wiederholte_karten": {HEUTE: []}, "neue_karten_heute_angesehen": {HEUTE: []},
                                         "reps": {GESTERN: 9}, "alt": {HEUTE: 2}})
        self.v.sammlungsort_name = "A"
        faelle = [("reps", 0), ("reps_kk", 0), ("neue_karten_heute_angesehen", None), ("wiederholte_karten", []),
                  ("heute_falsch", []), ("zeitdauer_heute", [0, 0, 0, 0]), ("again_in_queue", []), ("alt", 2),
                  ("unbekannt", None)]
        for key, erwartet in faelle:
            self.assertEqual(self.v.get_metadaten(key), erwartet, key)
        self.assertIsNot(self.v.get_metadaten("wiederholte_karten"), a.metadata["wiederholte_karten"][HEUTE])

    def test_a_failing_lookup(self):
        protokoll = []
        kaputt = Sammlung(protokoll, "A", get_metadata_heute=KeyError("weg"))
        self.v.hc.liste_aller_sammlungen = [kaputt]
        self.v.sammlungsort_name = "A"
        for key, erwartet in [("reps", 0), ("heute_falsch", []), ("zeitdauer_heute", [0, 0, 0, 0])]:
            self.assertEqual(self.v.get_metadaten(key), erwartet)
        # The collection is registered: the error is its look-up's own, not "no collection".
        with self.assertRaises(KeyError) as fehler:
            self.v.get_metadaten("alt")
        self.assertEqual(fehler.exception.args, ("weg",))
        gut = Sammlung(protokoll, "A", get_metadata_heute=3)
        self.v.hc.liste_aller_sammlungen = [gut, kaputt]
        self.assertEqual(self.v.get_metadaten("alt"), 3)
        self.v.hc.liste_aller_sammlungen = [gut, Sammlung(protokoll, "A", get_metadata_heute=8)]
        self.assertEqual(self.v.get_metadaten("alt"), 8)

    def test_no_current_collection(self):
        self.assertEqual(self.v.get_metadaten("neue_karten_pro_tag"), 10)
        with self.assertRaises(AssertionError):
            self.v.get_metadaten("reps")
        self.sammlung("A")
        self.v.sammlungsort_name = "B"
        self.v.set_metadaten("B-1", "heute_falsch")
        self.assertEqual(self.verlauf(), {"B": {HEUTE: {"heute_falsch": ["B-1"]}}})


class CardEvents(TagesdatenTestCase):

    def test_recording_cards_in_the_day_lists(self):
        m1, m2, n = self.sammlung("M"), self.sammlung("M"), self.sammlung("N")
        self.v.add_cardid_to_schon_gelernt(None, "neue_karte_heute_faellig_gestellt")
        self.assertEqual(m1.metadata, {})
        self.v.sammlungsort_name = "M"
        self.v.add_cardid_to_schon_gelernt(card=None, key="neue_karte_heute_faellig_gestellt", name="M-12")
        self.v.add_cardid_to_schon_gelernt(Karte("M-3"), "heute_falsch", "M-99")
        self.v.add_bezeichner_to_lzv_info("M-5", "wiederholte_karten")
        self.v.add_bezeichner_to_lzv_info("N-5", "wiederholte_karten", name="N")
        erwartet = {"neue_karte_heute_faellig_gestellt": {HEUTE: ["M-12"]}, "heute_falsch": {HEUTE: ["M-3"]},
                    "wiederholte_karten": {HEUTE: ["M-5"]}}
        self.assertEqual((m1.metadata, m2.metadata), (erwartet, erwartet))
        self.assertEqual(n.metadata, {"wiederholte_karten": {HEUTE: ["N-5"]}})
        with self.assertRaises(AttributeError):
            self.v.add_cardid_to_schon_gelernt("M-1", "heute_falsch")

    def test_again_queue_and_removal_from_sammlungsort(self):
        m = self.sammlung("M", metadata={"again_in_queue": {HEUTE: ["M-1", "M-2"]}})
        self.v.sammlungsort_name = "M"
        self.v.remove_from_again_in_queue(Karte("M-1"))
        self.assertEqual(m.metadata["again_in_queue"][HEUTE], ["M-2"])

        self.assertIsNone(self.v.remove_cardid_from_metadata(Karte("M-2"), "again_in_queue"))
        self.v.sammlungsort = m
        self.v.remove_cardid_from_metadata(Karte("M-7"), "again_in_queue")
        self.v.remove_cardid_from_metadata(Karte("M-2"), "fehlt")
        self.assertEqual(m.metadata["again_in_queue"][HEUTE], ["M-2"])
        self.v.remove_cardid_from_metadata(card=Karte("M-2"), key="again_in_queue")
        self.assertEqual(m.metadata["again_in_queue"][HEUTE], [])

    def test_repetition_counters(self):
        m = self.sammlung("M")
        self.v.sammlungsort_name = "M"
        for reizung in (True, True, None, 1, "ja"):
            self.v.set_reps(reizung)
        self.v.set_reps()
        self.assertEqual(dict((k, v[HEUTE]) for k, v in m.metadata.items()), {"reps": 6, "reps_reizung": 3, "reps_kk": 3})
        self.assertEqual(self.verlauf()["M"], {"reps": [(HEUTE, 6)], "reps_reizung": [(HEUTE, 3)],
                                               "reps_kk": [(HEUTE, 3)]})

    def test_replaced_methods_are_called_by_name_as_written(self):
        m = self.sammlung("M")
        self.v.sammlungsort_name = "M"
        aufrufe = []
        merke = lambda was, antwort=None: lambda *a, **k: aufrufe.append((was, a, k)) or antwort
        self.v.hc.set_metadaten_richtige_sammlung = merke("hc.set")
        self.v.hc.remove_from_again_in_queue_metadata_richtige_sammlung = merke("hc.remove")
        self.v.add_cardid_to_schon_gelernt(Karte("M-3"), "heute_falsch")
        self.v.remove_from_again_in_queue(Karte("M-4"))
        self.v.set_metadaten(2, "reps")
        self.v.get_metadaten = merke("get", 4)
        self.v.set_metadaten = merke("set")
        self.v.set_reps(True)
        # A card passed on is shown by its name.
        gemerkt = [(was, a, dict((n, getattr(w, "name", w)) for n, w in k.items())) for was, a, k in aufrufe]
        self.assertEqual(gemerkt, [
            ("hc.set", (), {"name": "M", "key": "heute_falsch", "wert": "M-3"}),
            ("hc.remove", (), {"name": "M", "key": "again_in_queue", "wert": "M-4"}),
            ("hc.set", ("M",), {"key": "reps", "wert": 2}),
            ("get", ("reps",), {}), ("set", (5, "reps"), {}),
            ("get", ("reps_reizung",), {}), ("set", (5, "reps_reizung"), {})])
        self.assertEqual(m.metadata, {})

    def test_new_card_limit_time_and_counter(self):
        self.v.neue_karten_pro_tag = 5
        for nur_heute, erwartet in [(8, 8), (None, 5), (0, 5)]:
            self.v.neue_karten_nur_heute = nur_heute
            self.assertEqual(self.v.get_grenzwert_neue_karten_heute(), erwartet)
        self.assertEqual(self.v.get_seconds_since_epoch(), self.JETZT)
        self.v.heute_gelernt_hochsetzen()
        self.v.heute_gelernt_hochsetzen()
        self.assertEqual(self.v.anzahl_heute_gelernt, 2)
        self.assertIsNone(self.v.sync_sammlungsort_liste_aller_sammlungen())


class MakingDue(TagesdatenTestCase):

    def reihenfolge(self, karten):
        """Identifiers in the order the card dict yields them."""
        return [b for b in karten if b != "metadata"]

    def test_lowest_fudge_new_card_of_one_collection(self):
        b = self.sammlung("B", {"B-1": karte(fudge=7), "B-2": karte(fudge=3), "B-3": karte(fudge=5),
                                "B-4": karte(due=5.0, fudge=0), "B-5": karte(due="done", fudge=-1)})
        self.sammlung("A")
        self.v.sammlungsort_name = "A"
        self.assertEqual(self.v.make_one_due_eine_sammlung(grenzwert=10, sammlungsname="B"), "B-2")
        self.assertEqual(b.karten["B-2"]["due"], TAGESBEGINN)
        self.assertEqual(b.metadata["neue_karte_heute_faellig_gestellt"], {HEUTE: ["B-2"]})
        self.assertEqual(self.v.sammlungsort_name, "A")
        self.v.sammlungsort_name = None
        self.assertEqual(self.v.make_one_due_eine_sammlung(10, "B"), "B-3")
        self.assertIsNone(self.v.sammlungsort_name)

    def test_ties_and_missing_fudge(self):
        karten = {"K-1": karte(fudge=4), "K-2": karte(fudge=4), "K-3": karte(fudge=None), "K-4": karte(fudge=9)}
        s = self.sammlung("K", karten)
        ordnung = self.reihenfolge(s.karten)
        # the expected choice, walked as the card dict yields the cards
        bester, niedrigster = None, None
        for b in ordnung:
            f = karten[b]["fudge"]
            if niedrigster is None or f < niedrigster:
                bester, niedrigster = b, f
        self.assertEqual(self.v.make_one_due_eine_sammlung(10, "K"), bester)

    def test_nothing_made_due(self):
        s = self.sammlung("A", {"A-1": karte(fudge=1), "A-2": karte(due=3.0)})
        vorher = dict((k, dict(v)) for k, v in s.karten.items())
        self.assertIsNone(self.v.make_one_due_eine_sammlung(0, "A"))  # today's limit reached
        s.karten.pop("A-1")
        self.assertIsNone(self.v.make_one_due_eine_sammlung(10, "A"))  # no new card
        self.assertEqual(s.karten["A-2"], vorher["A-2"])
        self.assertEqual(s.metadata, {})

    def test_an_unknown_collection_changes_nothing(self):
        a = self.sammlung("A", {"A-1": karte()})
        for name in ("B", None):
            with self.assertRaises(AssertionError):
                self.v.make_one_due_eine_sammlung(10, name)
        self.assertIsNone(a.karten["A-1"]["due"])
        self.v.hc.liste_aller_sammlungen = []
        with self.assertRaises(AssertionError):
            self.v.make_one_due_eine_sammlung(10, "A")

    def test_make_karte_due(self):
        a = self.sammlung("A", {"A-1": karte(due=99.0)})
        self.sammlung("B")
        self.v.sammlungsort_name = "B"
        self.assertIsNone(self.v.make_karte_due(kartenname="A-1", sammlung=a))
        self.assertEqual(a.karten["A-1"]["due"], TAGESBEGINN)
        self.assertEqual(a.metadata["neue_karte_heute_faellig_gestellt"], {HEUTE: ["A-1"]})
        self.assertEqual(self.v.sammlungsort_name, "B")
        with self.assertRaises(KeyError):
            self.v.make_karte_due("A-9", a)

    def test_one_new_card_over_all_collections(self):
        faelle = [
            ("lowest fudge wins", [("A", True, [5]), ("B", True, [3])], "B"),
            ("a tie goes to the earlier collection", [("A", True, [2]), ("B", True, [4]), ("C", True, [2])], "A"),
            ("a collection at its limit is skipped", [("A", False, [1]), ("B", True, [6])], "B"),
            ("an answer of None still competes", [("A", None, [1]), ("B", True, [6])], "A"),
            ("nothing new", [("A", True, [])], None),
            ("no collection", [], None),
        ]
        for text, sammlungen, gewinner in faelle:
            self.v.hc.liste_aller_sammlungen = []
            for name, unter_grenze, fudges in sammlungen:
                karten = dict(("%s-%d" % (name, i), karte(fudge=f)) for i, f in enumerate(fudges))
                karten["%s-alt" % name] = karte(due=1.0, fudge=0)
                s = self.sammlung(name, karten)
                s.heute_faellig_gestellt_kleiner_grenzwert = lambda grenzwert, antwort=unter_grenze: antwort
            self.v.sammlungsort_name = "X"
            ergebnis = self.v.make_one_due(grenzwert=3)
            self.assertEqual(ergebnis, gewinner + "-0" if gewinner else None, text)
            for s in self.v.hc.liste_aller_sammlungen:
                erwartet = {"neue_karte_heute_faellig_gestellt": {HEUTE: [ergebnis]}} if s.name == gewinner else {}
                self.assertEqual(s.metadata, erwartet, text)
            self.assertEqual(self.v.sammlungsort_name, "X", text)

    def test_all_cards_for_today(self):
        faelle = [(4, 1, 10, [("reset_due_to_none_if_not_faellig", {}), ("fudge_liste_erstellen", {}),
                               ("set_due_to_now", {"limit": 3, "minimum": 30, "diff": TAGESBEGINN})]),
                  (4, 6, 10, [("reset_due_to_none_if_not_faellig", {})]),
                  (4, 0, 0, [("reset_due_to_none_if_not_faellig", {})])]
        for grenzwert, gesehen, vorhanden, aufrufe in faelle:
            protokoll = []
            s = Sammlung(protokoll, "A", alle=True, get_anzahl_karten_heute_zum_ersten_mal_angesehen=gesehen,
                         fudge_liste_erstellen=[10, 20, 30, 40])
            s.metadata = {"anzahl_neue_karten_in_sammlung_vorhanden": vorhanden}
            self.v.aktuelle_haendesammlung = s
            self.v.neue_karten_pro_tag = grenzwert
            self.v.make_all_cards_for_today()
            self.assertEqual([(op, kw) for _, op, _, kw in protokoll[1:]], aufrufe)


class Registration(TagesdatenTestCase):

    def test_the_collection_added_last_is_current(self):
        self.v.add_haendesammlung({1: {"fragetext": "F"}}, "A")
        self.v.add_haendesammlung(modul={2: {}}, name="B")
        self.assertEqual([s.name for s in self.v.hc.liste_aller_sammlungen], ["A", "B"])
        self.assertEqual(self.v.sammlungsort_name, "B")
        self.assertEqual(sorted(self.v.hc.liste_aller_sammlungen[0].karten), ["A-1"])
        self.v.remove_alle_haendesammlungen()
        self.assertEqual((self.v.hc.liste_aller_sammlungen, self.v.sammlungsort_name), ([], "B"))
        self.assertIsNone(self.v.adjustiere_liste_haendesammlungen(["A"]))
        self.assertIsNone(self.v.add_frage_antwort_to_hand_objekt("f", "a"))
        with self.assertRaises(TypeError):
            self.v.add_haendesammlung("kein dict", "C")
        self.assertEqual(self.v.sammlungsort_name, "B")


class ForgottenCards(TagesdatenTestCase):

    def setUp(self):
        super(ForgottenCards, self).setUp()
        tag = 86400
        self.a = self.sammlung("A", {"A-1": karte(due=1.0, zuletzt_vergessen=self.JETZT - tag),
                                     "A-2": karte(due=1.0, zuletzt_vergessen=self.JETZT - 3 * tag),
                                     "A-3": karte(due=1.0, zuletzt_vergessen=None)})
        self.b = self.sammlung("B", {"B-1": karte(due=1.0, zuletzt_vergessen=self.JETZT - 5 * tag)})
        for s in (self.a, self.b):
            s.dictionary_speichern(name=s.name)
        self.gespeichert_vorher = dict((n, pickle_dump.PickleDump().lade_haendesammlung_daten(n)) for n in "AB")

    def namen(self, liste):
        return [(s.name, sorted(s.karten)) for s in liste]

    def test_entering_saves_forgotten_collections_apart_from_their_sources(self):
        self.assertIsNone(self.v.alle_sammlung_vergessene_karten(tage_zurueck=2))
        hc = self.v.hc
        self.assertEqual(self.namen(hc.liste_aller_sammlungen), [("A_vergessen", ["A-1"]), ("B_vergessen", [])])
        self.assertTrue(all(isinstance(s, haendesammlung.Haendesammlung_vergessen) for s in hc.liste_aller_sammlungen))
        self.assertEqual(self.namen(hc.archiv_liste_aller_sammlungen), [("A", ["A-1", "A-2", "A-3"]), ("B", ["B-1"])])
        self.assertIsNot(hc.archiv_liste_aller_sammlungen[0], self.a)
        pd = pickle_dump.PickleDump()
        self.assertEqual(sorted(pd.lade_haendesammlung_daten("A_vergessen")["karten"]), ["A-1"])
        for n in "AB":
            self.assertEqual(pd.lade_haendesammlung_daten(n), self.gespeichert_vorher[n])

    def test_the_cut_off_is_exactly_the_given_days_back(self):
        self.a.karten["A-2"]["zuletzt_vergessen"] = self.JETZT - 2 * 86400 + 1
        self.a.karten["A-3"]["zuletzt_vergessen"] = self.JETZT - 2 * 86400
        self.v.alle_sammlung_vergessene_karten(2)
        self.assertEqual(sorted(self.v.hc.liste_aller_sammlungen[0].karten), ["A-1", "A-2"])

    def test_python_code_runs_left_to_right(self):
        # The time source before the days' product; each collection's fields
        # in the order of the keyword arguments.
        gelesen = []

        class Tage(object):
            def __mul__(self, zahl):
                gelesen.append("mal")
                return 2 * zahl

        class Gelesen(haendesammlung.Haendesammlung):
            def __getattribute__(self, name):
                if name in ("zeitberechnung", "name", "startzeit_tag"):
                    gelesen.append(name)
                return haendesammlung.Haendesammlung.__getattribute__(self, name)
        quelle = Gelesen(name="A", karten={"A-1": karte(due=1.0)})
        self.v.get_seconds_since_epoch = lambda: gelesen.append("jetzt") or self.JETZT
        self.v.hc.iterate_get_cardpointer_vergessene_karten = lambda **kw: [quelle]
        self.v.alle_sammlung_vergessene_karten(Tage())
        self.assertEqual(gelesen[:5], ["jetzt", "mal", "zeitberechnung", "name", "startzeit_tag"])

    def test_leaving_and_entering_again(self):
        self.v.alle_sammlung_vergessene_karten(2)
        hc = self.v.hc
        for go_to_normal in (True, False, None):
            self.v.vergessen_zurueck_dict_herstellen(go_to_normal)  # the mode is off
            self.assertEqual([s.name for s in hc.liste_aller_sammlungen], ["A_vergessen", "B_vergessen"])
        self.v.modus_vergessene_karten = True
        self.assertEqual(self.v.modus_vergessene_karten_pruefen(), True)
        schritte = [(True, ["A", "B"]), (True, ["A", "B"]), (None, ["A", "B"]),
                    (False, ["A_vergessen", "B_vergessen"]), (False, ["A_vergessen", "B_vergessen"]),
                    (True, ["A", "B"])]
        for go_to_normal, namen in schritte:
            self.v.vergessen_zurueck_dict_herstellen(go_to_normal=go_to_normal)
            self.assertEqual([s.name for s in hc.liste_aller_sammlungen], namen, go_to_normal)
        self.assertEqual(self.namen(hc.liste_aller_sammlungen), [("A", ["A-1", "A-2", "A-3"]), ("B", ["B-1"])])

    def test_no_archive_yet_and_an_empty_registry(self):
        self.v.modus_vergessene_karten = True
        self.v.hc.liste_aller_sammlungen = [haendesammlung.Haendesammlung_vergessen(name="A")]
        with self.assertRaises(AttributeError):
            self.v.vergessen_zurueck_dict_herstellen(True)
        self.assertEqual([s.name for s in self.v.hc.liste_aller_sammlungen], ["A_vergessen"])
        self.v.hc.liste_aller_sammlungen = []
        self.v.alle_sammlung_vergessene_karten(2)
        self.assertEqual((self.v.hc.liste_aller_sammlungen, self.v.hc.archiv_liste_aller_sammlungen), ([], []))

    def test_small_operations(self):
        self.assertEqual(self.verwaltung().modus_vergessene_karten_pruefen(), False)
        self.v.leere_vergessene_karten_liste()
        self.assertEqual(self.v.vergessene_karten_liste, [])
        self.assertIsNone(self.v.make_neue_sammlung_vergessene_karten(1))
        self.assertIsNone(self.v.archiv_alle_sammlungen_erstellen())


if __name__ == "__main__":
    unittest.main()
