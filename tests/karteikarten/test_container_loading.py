# -*- coding: utf-8 -*-
"""HaendesammlungContainer: loading a collection (add_haendesammlung), the
recursive merge it uses (update), and the fresh random order (fudge_erneuern)."""
import copy
import os
import random
import shelve
import shutil
import sys
import tempfile
import unittest
from StringIO import StringIO

from kx7 import karteikarten

RESET = {"due": None, "faellig_erstes_mal": None, "reps": 0, "lapses": 0, "ease_factor": 130,
         "steps_index": 0, "interval": 0, "zuletzt_vergessen": None, "last_interval_no_lapse": [],
         "last_interval": [], "beantwortungszeiten": [], "karte_ist_neu": True, "letzte_antwort": None,
         "learnstatus": "learning"}


class Protokoll(list):
    """One list of every outside call, in call order."""


class FakeHaendesammlung(object):
    protokoll = None
    frische_karten = {}

    def __init__(self, **kw):
        self.kw = kw
        self.name = kw.get("name")
        self.karten = kw.get("karten", {})
        self.metadata = kw.get("metadata", {})
        self.protokoll.append(("Haendesammlung", sorted(kw)))

    def haendesammlung_karteikarten_info_neu_erstellen(self, **kw):
        self.protokoll.append(("neu_erstellen", copy.deepcopy(kw)))
        return copy.deepcopy(self.frische_karten)

    def test_karten_enthaelt_falsche_bezeichner(self, name):
        self.protokoll.append(("test_bezeichner", name))
        return True

    def set_permanent_fudge(self, **kw):
        self.protokoll.append(("set_permanent_fudge", kw))
        if kw["key"] == getattr(self, "fehler_bei", None):
            raise RuntimeError("kaputt")


class FakePD(object):
    def __init__(self, protokoll, antwort):
        self.protokoll, self.antwort = protokoll, antwort

    def get_haendesammlung(self, **kw):
        self.protokoll.append(("get_haendesammlung", kw))
        return self.antwort


class FakeCF(object):
    def __init__(self, protokoll):
        self.protokoll = protokoll

    def get_modul_name(self, **kw):
        self.protokoll.append(("get_modul_name", kw))
        return "/pfad/" + kw["name"]


class Unkopierbar(object):
    """Stored metadata whose deep copy fails, with the given error."""

    def __init__(self, fehler):
        self.fehler = fehler

    def __deepcopy__(self, memo):
        raise self.fehler


class FakeStore(dict):
    geschlossen = False

    def close(self):
        self.geschlossen = True


class Loading(unittest.TestCase):

    def setUp(self):
        self.gemerkt = (karteikarten.pd, karteikarten.cf, karteikarten.Haendesammlung,
                        karteikarten.debug_status)
        self.protokoll = Protokoll()
        FakeHaendesammlung.protokoll = self.protokoll
        FakeHaendesammlung.frische_karten = {}
        karteikarten.Haendesammlung = FakeHaendesammlung
        karteikarten.cf = FakeCF(self.protokoll)
        self.c = karteikarten.HaendesammlungContainer("zb", 600, 3)
        self.store = FakeStore()
        self.shelve_aufrufe = []

        def add_shelve_file(**kw):
            self.shelve_aufrufe.append(kw)
            return self.store

        self.c.add_shelve_file = add_shelve_file

    def tearDown(self):
        (karteikarten.pd, karteikarten.cf, karteikarten.Haendesammlung,
         karteikarten.debug_status) = self.gemerkt

    def lade(self, stand, flag=True, modul=None, name="Beta"):
        karteikarten.pd = FakePD(self.protokoll, (stand, flag))
        if modul is None:
            modul = {1: {"fragetext": "f1", "reps": 9, "due": 5.0},
                     2: {"fragetext": "f2", "reps": 7, "due": 6.0}}
        self.assertIsNone(self.c.add_haendesammlung(modul=modul, name=name))
        return self.c.liste_aller_sammlungen[-1]

    def test_a_failed_copy_of_the_stored_metadata_registers_nothing(self):
        # A stored collection's metadata that cannot be copied: the load fails
        # instead of registering the collection with empty metadata.
        for fehler in [KeyboardInterrupt(), ValueError("kaputt")]:
            stand = FakeHaendesammlung(name="Beta", karten={}, metadata={"x": Unkopierbar(fehler)})
            karteikarten.pd = FakePD(self.protokoll, (stand, True))
            with self.assertRaises(type(fehler)):
                self.c.add_haendesammlung(modul={}, name="Beta")
            self.assertEqual(self.c.liste_aller_sammlungen, [])

    def test_an_interrupt_while_reading_the_stored_cards_passes(self):
        class Stand(dict):
            @property
            def karten(self):
                raise KeyboardInterrupt()
        karteikarten.pd = FakePD(self.protokoll, (Stand(), True))
        with self.assertRaises(KeyboardInterrupt):
            self.c.add_haendesammlung(modul={}, name="Beta")
        self.assertEqual(self.c.liste_aller_sammlungen, [])

    def test_the_new_collections_settings_are_read_left_to_right(self):
        # Of two settings that both fail, the one read first in Python's order raises.
        def fehler(name):
            return property(lambda selbst: (_ for _ in ()).throw(KeyError(name)))
        klasse = type(self.c)
        for namen in [("zeitberechnung", "vorauslernen"), ("vorauslernen", "startzeit_tag")]:
            self.c.__class__ = type("C", (klasse,), dict((n, fehler(n)) for n in namen))
            try:
                with self.assertRaises(KeyError) as e:
                    self.lade({})
            finally:
                self.c.__class__ = klasse
            self.assertEqual(e.exception.args, namen[:1])
        self.assertEqual(self.c.liste_aller_sammlungen, [])

    def test_nothing_stored_uses_the_fresh_card_set(self):
        FakeHaendesammlung.frische_karten = {"Beta-1": {"reps": 0, "fudge": 0}, "Beta-3": {"reps": 0}}
        modul = {1: {"fragetext": "f1", "reps": 9}}
        neu = self.lade(None, flag=False, modul=modul)
        self.assertEqual(neu.karten, {"Beta-1": {"fragetext": "f1", "reps": 0, "fudge": 0},
                                      "Beta-3": {"reps": 0}})
        self.assertEqual(self.shelve_aufrufe, [])        # the flag does not matter then
        self.assertEqual(self.protokoll[:4], [
            ("get_haendesammlung", {"name": "Beta"}),
            ("get_modul_name", {"name": "Beta"}),
            ("Haendesammlung", ["name", "startzeit_tag", "vorauslernen", "zeitberechnung"]),
            ("neu_erstellen", {"modul": {1: {"fragetext": "f1", "reps": 9}}, "name": "Beta"}),
        ])
        self.assertEqual(self.c.liste_aller_sammlungen, [neu])   # the temporary collection is not registered

    def test_stored_dict_lays_its_fields_over_reset_cards(self):
        metadata = {"heute_falsch": {"2026-12-26": ["Beta-1"]}}
        stand = {"Beta-1": {"reps": 4, "due": 100.0, "last_interval": [3]}, "metadata": metadata}
        neu = self.lade(stand)
        erwartet_1 = dict(RESET, fragetext="f1", reps=4, due=100.0, last_interval=[3])
        erwartet_2 = dict(RESET, fragetext="f2")
        self.assertEqual(neu.karten, {"Beta-1": erwartet_1, "Beta-2": erwartet_2})
        # The stored "metadata" is the collection's metadata, not a card.
        self.assertEqual(neu.metadata, metadata)
        self.assertIsNot(neu.metadata["heute_falsch"], metadata["heute_falsch"])
        listen = [karte[feld] for karte in neu.karten.values()
                  for feld in ("last_interval_no_lapse", "beantwortungszeiten")]
        self.assertEqual(len(set(map(id, listen))), len(listen))
        self.assertIsNot(neu.karten["Beta-1"]["last_interval"], stand["Beta-1"]["last_interval"])

    def test_stored_collection_wins_and_is_never_reset(self):
        stand = FakeHaendesammlung(name="Beta", karten={"Beta-1": {"reps": 4}, "Beta-9": {"reps": 1, "due": 7}},
                                   metadata={"reps": {"2026-1-2": 3}})
        del self.protokoll[:]
        neu = self.lade(stand, flag=None)
        self.assertEqual(neu.karten, {"Beta-1": {"fragetext": "f1", "reps": 4, "due": 5.0},
                                      "Beta-2": {"fragetext": "f2", "reps": 7, "due": 6.0},
                                      "Beta-9": {"reps": 1, "due": 7}})
        self.assertEqual(neu.metadata, {"reps": {"2026-1-2": 3}})
        self.assertIsNot(neu.metadata, stand.metadata)
        self.assertIsNot(neu.karten["Beta-9"], stand.karten["Beta-9"])
        self.assertEqual(self.shelve_aufrufe, [])
        self.assertEqual(neu.kw["metadata"], {"reps": {"2026-1-2": 3}})
        self.assertEqual(neu.kw["zeitberechnung"], "zb")
        self.assertEqual(neu.kw["startzeit_tag"], 3)
        self.assertEqual(neu.kw["vorauslernen"], 600)
        self.assertEqual(self.protokoll[2:], [
            ("Haendesammlung", ["karten", "metadata", "name", "startzeit_tag", "vorauslernen", "zeitberechnung"]),
            ("test_bezeichner", "Beta"), ("test_bezeichner", "Beta"), ("test_bezeichner", "Beta"),
            ("set_permanent_fudge", {"key": "permanent_fudge_neu"}),
            ("set_permanent_fudge", {"key": "permanent_fudge_wdh"}),
        ])

    def test_modul_is_rekeyed_in_place(self):
        faelle = [
            ({3: {"a": 3}, "4": {"a": 4}, "Alpha-5": {"a": 5}},
             {"Beta-3": {"a": 3}, "Beta-4": {"a": 4}, "Alpha-5": {"a": 5}}),
            ({7: {"a": "sieben"}, "Beta-7": {"a": "alt"}}, {"Beta-7": {"a": "sieben"}}),
            ({}, {}),
        ]
        for modul, erwartet in faelle:
            neu = self.lade({}, modul=modul)
            self.assertEqual(modul, erwartet)
            self.assertEqual(sorted(neu.karten), sorted(erwartet))
            for key in erwartet:
                self.assertIsNot(neu.karten[key], modul[key])

    def test_empty_modul_holds_exactly_the_stored_cards(self):
        stand = FakeHaendesammlung(name="Beta", karten={"Beta-1": {"reps": 4}})
        self.assertEqual(self.lade(stand, modul={}).karten, {"Beta-1": {"reps": 4}})

    def test_older_store_is_read_only_for_a_false_flag(self):
        stand = {"metadata": {"reps": {"2026-1-1": 1, "2026-1-2": 2}}}
        for flag, liest in [(False, True), (0, True), (None, False), (True, False), ("", False)]:
            del self.shelve_aufrufe[:]
            self.store = FakeStore(Beta={"reps": {"2026-1-2": 5}})
            neu = self.lade(stand, flag=flag)
            if liest:
                self.assertEqual(self.shelve_aufrufe, [{"filename": "/pfad/Beta", "writeback": False, "copy": True}])
                self.assertEqual(neu.metadata, {"reps": {"2026-1-1": 1, "2026-1-2": 5}})
                self.assertTrue(self.store.geschlossen)
                self.assertIsNot(neu.metadata["reps"], self.store["Beta"]["reps"])
            else:
                self.assertEqual(self.shelve_aufrufe, [], flag)
                self.assertEqual(neu.metadata, {"reps": {"2026-1-1": 1, "2026-1-2": 2}})

    def test_older_store_without_entry_or_with_a_bad_one_is_ignored(self):
        metadata = {"reps": {"2026-1-1": 1}, "anzahl": 1}
        for inhalt in [{}, {"Beta": None}, {"Beta": {"anzahl": {"a": 1}}}]:
            self.store = FakeStore(inhalt)
            neu = self.lade({"metadata": metadata}, flag=False)
            self.assertEqual(neu.metadata, metadata)
            self.assertTrue(self.store.geschlossen)
        self.store = {}                                   # nothing could be opened
        neu = self.lade({"metadata": {"reps": {"2026-1-1": 1}}}, flag=False)
        self.assertEqual(neu.metadata, {"reps": {"2026-1-1": 1}})

    def test_failure_after_opening_the_older_store_closes_it_and_registers_nothing(self):
        FakeHaendesammlung.fehler_bei = "permanent_fudge_wdh"
        try:
            with self.assertRaises(RuntimeError):
                self.lade({}, flag=False)
        finally:
            del FakeHaendesammlung.fehler_bei
        self.assertTrue(self.store.geschlossen)
        self.assertEqual(self.c.liste_aller_sammlungen, [])

    def test_stored_state_of_another_kind_fails_before_any_change(self):
        karteikarten.debug_status = True
        modul = {1: {"a": 1}}
        ausgabe, sys.stdout = sys.stdout, StringIO()
        try:
            with self.assertRaises(TypeError):
                self.lade(["kein", "Stand"], modul=modul)
            text = sys.stdout.getvalue()
        finally:
            sys.stdout = ausgabe
        self.assertEqual(text, "kann dictionary nicht zuordnen\n")
        self.assertEqual(modul, {1: {"a": 1}})
        self.assertEqual(self.c.liste_aller_sammlungen, [])

    def test_answer_of_the_settings_store_must_be_a_pair(self):
        for antwort in [({}, True, 1), ({},), None]:
            karteikarten.pd = FakePD(self.protokoll, antwort)
            with self.assertRaises((ValueError, TypeError)):
                self.c.add_haendesammlung({}, "Beta")
        self.assertEqual(self.c.liste_aller_sammlungen, [])

    def test_debug_reports_stored_cards_without_due(self):
        karteikarten.debug_status = True
        ausgabe, sys.stdout = sys.stdout, StringIO()
        try:
            self.lade({"Beta-1": {"reps": 4}, "Beta-2": {"due": 1.0}, "metadata": {}})
            text = sys.stdout.getvalue()
        finally:
            sys.stdout = ausgabe
        self.assertEqual(text, "due fehlt, duerfte nicht passieren\ndue fehlt 2993, duerfte nicht passieren\n")

    def test_entry_metadata_among_stored_cards_is_no_card(self):
        # Collections saved earlier may carry their metadata among their cards.
        karteikarten.debug_status = True
        for eintrag in [None, {"reps": {"2026-1-2": 3}}]:
            stand = FakeHaendesammlung(name="Beta", karten={"Beta-1": {"due": 5.0}, "metadata": eintrag})
            ausgabe, sys.stdout = sys.stdout, StringIO()
            try:
                neu = self.lade(stand)
                text = sys.stdout.getvalue()
            finally:
                sys.stdout = ausgabe
            self.assertEqual(text, "")
            self.assertEqual(neu.karten["Beta-1"]["due"], 5.0)

    def test_loading_a_name_twice_registers_two_collections(self):
        erste = self.lade({})
        zweite = self.lade({})
        self.assertEqual(self.c.liste_aller_sammlungen, [erste, zweite])
        self.assertIsNot(erste, zweite)


class LoadingWithARealOlderStore(unittest.TestCase):
    """A false flag opens the older per-collection store on disk, with its backup."""

    def setUp(self):
        self.gemerkt = (karteikarten.pd, karteikarten.cf, karteikarten.Haendesammlung)
        self.verzeichnis = tempfile.mkdtemp()
        protokoll = Protokoll()
        FakeHaendesammlung.protokoll = protokoll
        karteikarten.Haendesammlung = FakeHaendesammlung
        karteikarten.pd = FakePD(protokoll, ({"metadata": {"reps": {"2026-1-1": 1}}}, False))
        karteikarten.cf = FakeCF(protokoll)
        pfad = self.verzeichnis + "/settings"
        os.mkdir(pfad)
        karteikarten.cf.get_modul_name = lambda name: pfad + "\\" + name + ".shelve"
        self.store = os.path.join(pfad, "Beta.shelve")

    def tearDown(self):
        karteikarten.pd, karteikarten.cf, karteikarten.Haendesammlung = self.gemerkt
        shutil.rmtree(self.verzeichnis)

    def test_entry_wins_and_a_backup_is_written(self):
        s = shelve.open(self.store)
        s["Beta"] = {"reps": {"2026-1-2": 5}}
        s.close()
        c = karteikarten.HaendesammlungContainer("zb", 0, 3)
        c.add_haendesammlung({1: {"a": 1}}, "Beta")
        self.assertEqual(c.liste_aller_sammlungen[0].metadata, {"reps": {"2026-1-1": 1, "2026-1-2": 5}})
        kopie = shelve.open(self.store + "old")
        self.assertEqual(dict(kopie), {"Beta": {"reps": {"2026-1-2": 5}}})
        kopie.close()


class Update(unittest.TestCase):

    def test_merge_table(self):
        c = karteikarten.HaendesammlungContainer(None, 0, 3)
        liste = [2]
        faelle = [
            ({"a": 1}, {}, {"a": 1}),
            ({"a": {"x": 1, "y": 2}, "b": 5}, {"a": {"y": 3}}, {"a": {"x": 1, "y": 3}, "b": 5}),
            ({}, {"a": {"b": {"c": 1}}}, {"a": {"b": {"c": 1}}}),
            ({"a": [1]}, {"a": liste}, {"a": [2]}),
            ({"a": {"x": 1}}, {"a": 7}, {"a": 7}),
            ({"a": 1}, {"a": {}}, {"a": 1}),
        ]
        for d, u, erwartet in faelle:
            u_vorher = copy.deepcopy(u)
            self.assertIs(c.update(d, u), d)
            self.assertEqual(d, erwartet)
            self.assertEqual(u, u_vorher)
        self.assertIs(faelle[3][0]["a"], liste)                 # stored, not copied

    def test_nested_dicts_merge_in_place_or_are_new(self):
        c = karteikarten.HaendesammlungContainer(None, 0, 3)
        innen = {"x": 1}
        d = {"a": innen}
        u = {"a": {"y": 2}, "b": {"z": {"w": 1}}}
        c.update(d=d, u=u)
        self.assertIs(d["a"], innen)
        self.assertEqual(innen, {"x": 1, "y": 2})
        self.assertIsNot(d["b"], u["b"])
        self.assertIsNot(d["b"]["z"], u["b"]["z"])

    def test_errors(self):
        c = karteikarten.HaendesammlungContainer(None, 0, 3)
        with self.assertRaises(AttributeError):
            c.update({}, None)
        with self.assertRaises(TypeError):
            c.update({"a": 1}, {"a": {"b": 2}})
        with self.assertRaises(AttributeError):
            c.update({"a": 1}, {"a": {"b": {"c": 2}}})
        with self.assertRaises(TypeError):
            c.update({"a": "text"}, {"a": {"b": 2}})


class FudgeSammlung(object):
    def __init__(self, name, anzahl, ereignisse):
        self.name, self.anzahl, self.ereignisse = name, anzahl, ereignisse
        self.metadata = {}
        self.fudges = []

    def get_anzahl_karten(self):
        return self.anzahl

    def fudge_erneuern(self, **kw):
        self.ereignisse.append((self.name, "fudge_erneuern", dict(self.metadata)))
        self.position, self.rs = kw["position"], kw["rs"]
        self.fudges = kw["rs"][kw["position"]:kw["position"] + self.anzahl]


class FudgeErneuern(unittest.TestCase):

    def container(self, *anzahlen):
        self.ereignisse = []
        self.sammlungen = [FudgeSammlung(chr(65 + i), n, self.ereignisse) for i, n in enumerate(anzahlen)]
        c = karteikarten.HaendesammlungContainer(None, 0, 3)
        for s in self.sammlungen:
            c.add(s)
        return c

    def test_one_permutation_split_over_the_collections(self):
        c = self.container(3, 0, 2)
        random.seed(11)
        self.assertIsNone(c.fudge_erneuern())
        a, b, d = self.sammlungen
        self.assertEqual([s.position for s in self.sammlungen], [0, 3, 3])
        self.assertIs(a.rs, d.rs)
        self.assertEqual(sorted(a.rs), [1, 2, 3, 4, 5])
        self.assertEqual(a.fudges, a.rs[:3])
        self.assertEqual(b.fudges, [])
        self.assertEqual(sorted(a.fudges + d.fudges), [1, 2, 3, 4, 5])
        self.assertEqual([s.metadata for s in self.sammlungen],
                         [{"anzahl_neue_karten_in_sammlung_vorhanden": n} for n in (3, 0, 2)])
        # Every count is written before the first collection is renumbered.
        self.assertEqual(self.ereignisse[0][2], {"anzahl_neue_karten_in_sammlung_vorhanden": 3})
        self.assertEqual([e[0] for e in self.ereignisse], ["A", "B", "C"])
        self.assertTrue(all(s.metadata for s in self.sammlungen))

        # The draw comes from Python's random: a seed repeats it, another renewal differs.
        erste = list(a.rs)
        random.seed(11)
        c.fudge_erneuern()
        self.assertEqual(a.rs, erste)
        c = self.container(*([10] * 5))
        ordnungen = set()
        for _ in range(3):
            c.fudge_erneuern()
            ordnungen.add(tuple(self.sammlungen[0].rs))
            self.assertEqual(sorted(self.sammlungen[0].rs), range(1, 51))
        self.assertEqual(len(ordnungen), 3)

    def test_empty_registry_and_counts_that_are_no_whole_numbers(self):
        self.container().fudge_erneuern()
        c = self.container(2, 1.5)
        with self.assertRaises(TypeError):
            c.fudge_erneuern()
        self.assertEqual(self.ereignisse, [])
        self.assertEqual(self.sammlungen[1].metadata, {"anzahl_neue_karten_in_sammlung_vorhanden": 1.5})

    def test_position_advances_by_the_count_after_the_renewal(self):
        c = self.container(2, 2)
        a, b = self.sammlungen
        original = a.fudge_erneuern

        def waechst(**kw):
            original(**kw)
            a.anzahl = 1
        a.fudge_erneuern = waechst
        c.fudge_erneuern()
        self.assertEqual(b.position, 1)


if __name__ == "__main__":
    unittest.main()
