# -*- coding: utf-8 -*-
"""HaendesammlungVerteilungAnalyzer: category getters, consistency checks,
the full run `analyse` and the printed report `show`."""
import os
import StringIO
import sys
import unittest

from kx7 import karteikarten
from kx7test import run_python

Analyzer = karteikarten.HaendesammlungVerteilungAnalyzer
STERNE = "*" * 50


class Folge(object):
    """Successive answers of one collection operation."""

    def __init__(self, *antworten):
        self.antworten = list(antworten)


class Fehler(object):
    """An answer that is raised instead of returned."""

    def __init__(self, exc):
        self.exc = exc


class FakeSammlung(object):
    """A collection that answers only the operations it is given and records
    every call as (operation, positional arguments, keyword arguments)."""

    def __init__(self, name="Kurs", karten=None, **antworten):
        self.name = name
        self.karten = karten if karten is not None else {}
        self.calls = []
        self._antworten = antworten

    def __getattr__(self, op):
        antworten = self.__dict__.get("_antworten", {})
        if op not in antworten:
            raise AttributeError(op)

        def query(*args, **kwargs):
            self.calls.append((op, args, kwargs))
            antwort = antworten[op]
            if isinstance(antwort, Folge):
                antwort = antwort.antworten.pop(0)
            if isinstance(antwort, Fehler):
                raise antwort.exc
            return antwort
        return query

    def ops(self):
        return [c[0] for c in self.calls]


def halter(*bezeichner):
    h = karteikarten.Kartenhalter()
    for b in bezeichner:
        h.add_karte(bezeichner=b, data={"due": None})
    return h


class ZaehlenderHalter(karteikarten.Kartenhalter):
    """A real holder (a derived class) that counts its get_bezeichner calls."""

    def __init__(self, *bezeichner):
        karteikarten.Kartenhalter.__init__(self)
        self.gefragt = 0
        for b in bezeichner:
            self.add_karte(bezeichner=b, data={})

    def get_bezeichner(self):
        self.gefragt += 1
        return karteikarten.Kartenhalter.get_bezeichner(self)


def kurs(**anders):
    """A collection "Kurs" of 5 cards: 2 never made due, 1 due but not today, 2 due now."""
    antworten = dict(
        get_due_none=halter("Kurs-1", "Kurs-2"),
        get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner=["Kurs-6"],
        get_bezeichner_heute_faellig_noch_nie_angesehen=["Kurs-7"],
        get_bezeichner_heute_erstes_mal_angesehen=[],
        anzahl_neue_karten_faellig_stellbar=(3, 1),
        finde_beste_neue=halter("Kurs-7"),
        get_anzahl_moegliche_wiederholungen=4,
        get_anzahl_heute_angesehen_nicht_erfolgreich_wiederholt=0,
        get_due_aber_nicht_heute_faellig=halter("Kurs-3"),
        get_faellige_cards=halter("Kurs-4", "Kurs-5"),
        get_bezeichner_wiederholt_erfolgreich_nicht_mehr_faellig=["Kurs-8", "Kurs-9"],
        get_metadata_heute=["Kurs-8", "Kurs-9", "Kurs-4"],
        get_bezeichner_wiederholte_karten=["Kurs-4", "Kurs-8", "Kurs-9"],
        get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig=["Kurs-10"],
        get_heute_angesehen=["Kurs-3", "Kurs-4"],
        get_bezeichner_heute_nicht_faellig_nicht_heute_angesehen=[],
        get_bezeichner_heute_nicht_faellig_heute_angesehen=["Kurs-3"],
        get_bezeichner_wiederholt_erfolgreich_noch_faellig=["Kurs-4"],
        get_bezeichner_heute_wiederholt_nicht_erfolgreich=["Kurs-5"],
        get_due_vor_heute=halter("Kurs-4"),
        set1_intersection_set2=["Kurs-4"],
    )
    antworten.update(anders)
    karten = dict(("Kurs-%d" % i, {}) for i in range(1, 6))
    return FakeSammlung("Kurs", karten, **antworten)


class Ausgabe(object):
    """Captures what is printed to sys.stdout, as a list of lines."""

    def __enter__(self):
        self.alt, sys.stdout = sys.stdout, StringIO.StringIO()
        return self

    def __exit__(self, *exc):
        self.text = sys.stdout.getvalue()
        sys.stdout = self.alt
        return False

    @property
    def zeilen(self):
        return self.text.split("\n")[:-1]


class Aufbau(unittest.TestCase):

    def test_new_analyzer_has_exactly_its_five_attributes(self):
        s = FakeSammlung("Kurs")
        a = Analyzer(s)
        self.assertEqual(vars(a), {"sammlung": s, "name": "Kurs", "grenzwert_neue_karten_heute": 2,
                                   "grenzwert_wiederholungen": 2, "voraus": 600})
        self.assertIs(a.sammlung, s)
        self.assertRaises(AttributeError, getattr, a, "neue_karten")
        self.assertEqual(s.calls, [])
        self.assertEqual(Analyzer.__bases__, (object,))
        self.assertIsNone(Analyzer.__doc__)

    def test_construction_errors(self):
        class OhneName(object):
            pass
        self.assertRaises(AttributeError, Analyzer, OhneName())
        self.assertRaises(TypeError, Analyzer)
        self.assertRaises(TypeError, Analyzer, FakeSammlung(), 1)
        a = Analyzer(FakeSammlung())
        self.assertRaises(TypeError, a.set_grenzwert_wiederholungen)
        self.assertRaises(TypeError, a.set_grenzwert_neue_karten_heute, 1, 2)
        self.assertRaises(TypeError, a.do, 1)

    def test_setters_store_any_value_and_do_does_nothing(self):
        a = Analyzer(FakeSammlung())
        for wert in (0, None, -3, "viele"):
            self.assertIsNone(a.set_grenzwert_neue_karten_heute(wert))
            self.assertIsNone(a.set_grenzwert_wiederholungen(anzahl=wert))
            self.assertIs(a.grenzwert_neue_karten_heute, wert)
            self.assertIs(a.grenzwert_wiederholungen, wert)
        vorher = dict(vars(a))
        self.assertIsNone(a.do())
        self.assertEqual(vars(a), vorher)
        self.assertEqual(a.sammlung.calls, [])


class Kategorien(unittest.TestCase):

    EINFACH = [
        ("get_neue_karten", "get_due_none", "neue_karten"),
        ("get_neue_karten_erfolgreich", "get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner",
         "neue_karten_erfolgreich"),
        ("get_faellig_gestellt_noch_nie_angesehen", "get_bezeichner_heute_faellig_noch_nie_angesehen",
         "faellig_gestellt_noch_nie_angesehen"),
        ("get_heute_erstmalig_faellig_gestellt_noch_faellig",
         "get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig",
         "heute_erstmalig_faellig_gestellt_noch_faellig"),
        ("get_heute_faellig_gestellt_bezeichner", "get_bezeichner_heute_erstes_mal_angesehen",
         "heute_faellig_gestellt"),
        ("get_heute_angesehen", "get_heute_angesehen", "heute_angesehen_bezeichner"),
        ("get_anzahl_offene_heute_schon_angesehen_nicht_erfolgreich",
         "get_anzahl_heute_angesehen_nicht_erfolgreich_wiederholt",
         "anzahl_offene_heute_schon_angesehen_nicht_erfolgreich"),
    ]

    def test_single_query_getters_keep_the_answer_itself(self):
        for getter, op, attribut in self.EINFACH:
            antwort = object()
            s = FakeSammlung(**{op: antwort})
            a = Analyzer(s)
            self.assertIsNone(getattr(a, getter)(), getter)
            self.assertIs(getattr(a, attribut), antwort, getter)
            self.assertEqual(s.calls, [(op, (), {})], getter)

    def test_arguments_passed_to_the_collection(self):
        ids, gesehen, liste = ["Kurs-1"], ["Kurs-2"], ["Kurs-9"]
        faelle = [
            # (getter, its arguments, attributes set beforehand, expected call)
            ("get_faellig_aber_nicht_heute_heute_nicht_angesehen", {},
             {"faellig_aber_nicht_heute_bezeichner": ids, "heute_angesehen_bezeichner": gesehen},
             ("get_bezeichner_heute_nicht_faellig_nicht_heute_angesehen", (),
              {"faellig_aber_nicht_heute_bezeichner": ids, "heute_angesehen": gesehen})),
            ("get_faellig_aber_nicht_heute_heute_angesehen", {}, {"heute_angesehen_bezeichner": gesehen},
             ("get_bezeichner_heute_nicht_faellig_heute_angesehen", (),
              {"faellig_aber_nicht_heute_bezeichner": None, "heute_angesehen": gesehen})),
            ("get_faellig_aber_nicht_heute_heute_angesehen", {"faellig_aber_nicht_heute_bezeichner": liste},
             {"heute_angesehen_bezeichner": gesehen},
             ("get_bezeichner_heute_nicht_faellig_heute_angesehen", (),
              {"faellig_aber_nicht_heute_bezeichner": liste, "heute_angesehen": gesehen})),
            ("get_grenzwert_maximale_wiederholungen", {}, {"grenzwert_wiederholungen": 0},
             ("get_anzahl_moegliche_wiederholungen", (), {"grenzwert_wiederholungen": 0})),
            ("get_heute_wiederholt_erfolgreich_noch_faellig", {}, {},
             ("get_bezeichner_wiederholt_erfolgreich_noch_faellig", (), {"faellig": None})),
            ("get_heute_wiederholt_nicht_erfolgreich", {}, {},
             ("get_bezeichner_heute_wiederholt_nicht_erfolgreich", (), {"faellig": None})),
            ("get_faellig_wiederholt_nicht_mehr_faellig", {"faellige": liste}, {},
             ("get_bezeichner_wiederholt_erfolgreich_nicht_mehr_faellig", (liste,), {})),
            ("get_beste_heute_neue", {}, {"neue_karten_heute_faellig_gestellt_ausstehend": 1},
             ("finde_beste_neue", (), {"anzahl": 1, "voraus": 10})),
            ("get_anzahl_neue_karten_faellig_stellbar_und_ausstehend", {}, {"grenzwert_neue_karten_heute": 7},
             ("anzahl_neue_karten_faellig_stellbar", (), {"grenzwert_neue_karten": 7})),
        ]
        for getter, argumente, vorher, erwartet in faelle:
            s = kurs()
            a = Analyzer(s)
            for k, v in vorher.items():
                setattr(a, k, v)
            self.assertIsNone(getattr(a, getter)(**argumente))
            self.assertEqual(s.calls, [erwartet], getter)
            for _, args, kwargs in s.calls:  # the very objects, not copies
                for gegeben in args + tuple(kwargs.values()):
                    if isinstance(gegeben, list):
                        self.assertTrue(any(gegeben is x for x in (ids, gesehen, liste)), getter)

    def test_look_ahead_constants_ignore_voraus(self):
        s = kurs()
        a = Analyzer(s)
        a.voraus = 5
        a.neue_karten_heute_faellig_gestellt_ausstehend = 2
        a.get_faellig_aber_nicht_heute()
        a.get_faellige()
        a.get_beste_heute_neue()
        a.get_faellige(0)
        self.assertEqual(s.calls, [("get_due_aber_nicht_heute_faellig", (600,), {}),
                                   ("get_faellige_cards", (), {"voraus": 600, "vorauslernen": True}),
                                   ("finde_beste_neue", (), {"anzahl": 2, "voraus": 10}),
                                   ("get_faellige_cards", (), {"voraus": 0, "vorauslernen": True})])
        self.assertIs(s.calls[1][2]["vorauslernen"], True)

    def test_two_step_getters_keep_holder_and_its_identifiers(self):
        s = kurs(get_due_aber_nicht_heute_faellig=halter())
        a = Analyzer(s)
        a.get_faellig_aber_nicht_heute()
        a.get_faellige()
        a.get_wiederholte_karten()
        self.assertEqual(a.faellig_aber_nicht_heute.get_laenge(), 0)
        self.assertEqual(a.faellig_aber_nicht_heute_bezeichner, [])
        self.assertIs(a.karten_faellig_heute_halter, s._antworten["get_faellige_cards"])
        self.assertEqual(a.karten_faellig_heute, ["Kurs-4", "Kurs-5"])
        self.assertEqual(s.calls[2:], [("get_metadata_heute", ("karte_erfolgreich_wiederholt",), {}),
                                       ("get_bezeichner_wiederholte_karten", (), {})])
        self.assertEqual(a.wiederholte_karten, ["Kurs-8", "Kurs-9", "Kurs-4"])
        self.assertEqual(a.wiederholte_karten_neu, ["Kurs-4", "Kurs-8", "Kurs-9"])

    def test_failure_at_the_second_step_keeps_the_first_answer(self):
        class Kaputt(object):
            def get_bezeichner(self):
                raise RuntimeError("kaputt")
        neu = Kaputt()
        s = kurs(get_faellige_cards=neu,
                 get_bezeichner_wiederholte_karten=Fehler(KeyError("x")))
        a = Analyzer(s)
        a.karten_faellig_heute = ["alt"]
        self.assertRaises(RuntimeError, a.get_faellige)
        self.assertIs(a.karten_faellig_heute_halter, neu)
        self.assertEqual(a.karten_faellig_heute, ["alt"])
        self.assertRaises(KeyError, a.get_wiederholte_karten)
        self.assertEqual(a.wiederholte_karten, ["Kurs-8", "Kurs-9", "Kurs-4"])
        self.assertFalse(hasattr(a, "wiederholte_karten_neu"))

    def test_missing_attribute_fails_before_the_collection_is_asked(self):
        faelle = [("get_beste_heute_neue", {}, "neue_karten_heute_faellig_gestellt_ausstehend"),
                  ("get_faellig_aber_nicht_heute_heute_nicht_angesehen", {"heute_angesehen_bezeichner": []},
                   "faellig_aber_nicht_heute_bezeichner"),
                  ("get_faellig_aber_nicht_heute_heute_angesehen", {}, "heute_angesehen_bezeichner"),
                  ("get_faellig_wiederholt_nicht_mehr_faellig", {}, "karten_faellig_heute_halter")]
        for getter, vorher, fehlt in faelle:
            s = kurs()
            a = Analyzer(s)
            a.__dict__.update(vorher)
            zustand = dict(vars(a))
            with self.assertRaises(AttributeError) as ctx:
                getattr(a, getter)()
            self.assertIn(fehlt, str(ctx.exception))
            self.assertEqual(s.calls, [], getter)
            self.assertEqual(vars(a), zustand, getter)

    def test_collection_errors_pass_unchanged_and_keep_the_old_value(self):
        fehler = ValueError("Sammlung kaputt")
        s = kurs(get_due_none=Folge(halter("Kurs-1"), Fehler(fehler), halter("Kurs-2")))
        a = Analyzer(s)
        a.get_neue_karten()
        erste = a.neue_karten
        with self.assertRaises(ValueError) as ctx:
            a.get_neue_karten()
        self.assertIs(ctx.exception, fehler)
        self.assertIs(a.neue_karten, erste)
        a.get_neue_karten()
        self.assertEqual(a.neue_karten.get_bezeichner(), ["Kurs-2"])
        self.assertEqual(s.ops(), ["get_due_none"] * 3)
        self.assertRaises(AttributeError, Analyzer(FakeSammlung()).get_neue_karten)

    def test_replaced_collection_is_asked_while_name_stays(self):
        a = Analyzer(kurs())
        andere = FakeSammlung("Andere", get_heute_angesehen=["Andere-1"])
        a.sammlung = andere
        a.get_heute_angesehen()
        self.assertEqual(a.heute_angesehen_bezeichner, ["Andere-1"])
        self.assertEqual(a.name, "Kurs")

    def test_faellig_wiederholt_takes_the_due_holder_when_none_given(self):
        s = kurs()
        a = Analyzer(s)
        a.get_faellige()
        a.get_faellig_wiederholt_nicht_mehr_faellig()
        self.assertEqual(s.calls[-1], ("get_bezeichner_wiederholt_erfolgreich_nicht_mehr_faellig",
                                       (["Kurs-4", "Kurs-5"],), {}))
        self.assertEqual(a.heute_wiederholt_nicht_mehr_faellig, ["Kurs-8", "Kurs-9"])

    def test_schon_laenger_faellig_steps(self):
        # Both arguments given: one call, heute_faellig_gestellt untouched.
        s = kurs()
        a = Analyzer(s)
        vor, gestellt = ["Kurs-1"], ["Kurs-1", "Kurs-2"]
        a.get_heute_faellig_schon_laenger_faellig_noch_nicht_angesehen(vor, heute_faellig_gestellt=gestellt)
        self.assertEqual(s.calls, [("set1_intersection_set2", (vor, gestellt), {})])
        self.assertIs(s.calls[0][1][0], vor)
        self.assertFalse(hasattr(a, "heute_faellig_gestellt"))
        self.assertEqual(a.heute_faellig_schon_laenger_faellig_noch_nicht_angesehen, ["Kurs-4"])

        # Neither: three collection calls; the fetched list is stored and intersected.
        s = kurs(get_bezeichner_heute_erstes_mal_angesehen=["Kurs-4", "Kurs-3"])
        a = Analyzer(s)
        a.heute_faellig_gestellt = ["alt"]
        a.get_heute_faellig_schon_laenger_faellig_noch_nicht_angesehen()
        self.assertEqual(s.calls, [("get_due_vor_heute", (), {}),
                                   ("get_bezeichner_heute_erstes_mal_angesehen", (), {}),
                                   ("set1_intersection_set2", (["Kurs-4"], ["Kurs-4", "Kurs-3"]), {})])
        self.assertIs(s.calls[2][1][1], a.heute_faellig_gestellt)

        # An empty list is used as it is, not replaced.
        s = kurs()
        a = Analyzer(s)
        leer = []
        a.get_heute_faellig_schon_laenger_faellig_noch_nicht_angesehen(heute_faellig_gestellt=leer)
        self.assertEqual(s.ops(), ["get_due_vor_heute", "set1_intersection_set2"])
        self.assertIs(s.calls[1][1][1], leer)

        # A failing intersection leaves heute_faellig_gestellt already replaced.
        s = kurs(set1_intersection_set2=Fehler(TypeError("x")))
        a = Analyzer(s)
        self.assertRaises(TypeError, a.get_heute_faellig_schon_laenger_faellig_noch_nicht_angesehen)
        self.assertEqual(a.heute_faellig_gestellt, [])
        self.assertFalse(hasattr(a, "heute_faellig_schon_laenger_faellig_noch_nicht_angesehen"))

    def test_neue_karten_faellig_stellbar_und_ausstehend(self):
        for antwort in [(3, 1), [3, 1], iter([3, 1])]:
            a = Analyzer(kurs(anzahl_neue_karten_faellig_stellbar=antwort))
            a.get_anzahl_neue_karten_faellig_stellbar_und_ausstehend()
            self.assertEqual((a.anzahl_neue_karten_faellig_stellbar,
                              a.neue_karten_heute_faellig_gestellt_ausstehend,
                              a.anzahl_neue_karten_faellig_stellbar_echt), (3, 1, 3))
        falsch = [((3, 1, 0), ValueError, "too many values to unpack"),
                  ((3,), ValueError, "need more than 1 value to unpack"),
                  ((), ValueError, "need more than 0 values to unpack"),
                  (5, TypeError, "'int' object is not iterable")]
        for antwort, art, text in falsch:
            a = Analyzer(kurs(anzahl_neue_karten_faellig_stellbar=antwort))
            a.anzahl_neue_karten_faellig_stellbar = "alt"
            with self.assertRaises(art) as ctx:
                a.get_anzahl_neue_karten_faellig_stellbar_und_ausstehend()
            self.assertEqual(str(ctx.exception), text)
            self.assertEqual(a.anzahl_neue_karten_faellig_stellbar, "alt")
            self.assertFalse(hasattr(a, "neue_karten_heute_faellig_gestellt_ausstehend"))
            self.assertFalse(hasattr(a, "anzahl_neue_karten_faellig_stellbar_echt"))


class ProtokollBezeichner(str):
    """An identifier that records each prefix test made on it."""
    log = []

    def startswith(self, prefix):
        ProtokollBezeichner.log.append(str(self))
        return str.startswith(self, prefix)


class Pruefungen(unittest.TestCase):

    HALTER_PRUEFUNGEN = [("assert_neue_karten", "neue_karten"),
                         ("assert_heute_faellige", "heute_faellige"),
                         ("assert_faellige_aber_nicht_heute", "faellig_aber_nicht_heute"),
                         ("assert_faellig_heute_halter", "karten_faellig_heute_halter")]

    def setUp(self):
        ProtokollBezeichner.log = []

    def analyzer(self, name="A"):
        return Analyzer(FakeSammlung(name))

    def test_holder_checks(self):
        for methode, attribut in self.HALTER_PRUEFUNGEN:
            a = self.analyzer()
            for sauber in [ZaehlenderHalter("A-1", "A", "AB-2"), ZaehlenderHalter()]:
                setattr(a, attribut, sauber)
                self.assertIsNone(getattr(a, methode)(), methode)
                self.assertEqual(sauber.gefragt, 1, methode)
            for leer in [None, [], 0]:
                setattr(a, attribut, leer)
                self.assertIsNone(getattr(a, methode)(), methode)
            for fremd in [ZaehlenderHalter("A-1", "B-2"), ZaehlenderHalter("a-1")]:
                setattr(a, attribut, fremd)
                with self.assertRaises(AssertionError) as ctx:
                    getattr(a, methode)()
                self.assertEqual(ctx.exception.args, (), methode)
            del a.name  # read for each identifier tested
            setattr(a, attribut, ZaehlenderHalter("A-1"))
            self.assertRaises(AttributeError, getattr(a, methode))

    def test_walk_stops_at_the_first_foreign_identifier(self):
        a = self.analyzer()
        a.wiederholte_karten = [ProtokollBezeichner(b) for b in ("A-1", "A-2", "B-3", "A-4")]
        self.assertRaises(AssertionError, a.assert_wiederholte_karten)
        self.assertEqual(ProtokollBezeichner.log, ["A-1", "A-2", "B-3"])
        for leer in (None, []):
            a.wiederholte_karten = leer
            self.assertIsNone(a.assert_wiederholte_karten())
        a.wiederholte_karten = ("A-1", 5)
        self.assertRaises(AttributeError, a.assert_wiederholte_karten)  # 5 has no startswith

    def test_heute_faellig_gestellt_holder_or_list(self):
        a = self.analyzer()
        h = ZaehlenderHalter("A-1", "A-2")
        a.heute_faellig_gestellt = h
        self.assertIsNone(a.assert_heute_faellig_gestellt())
        self.assertEqual(h.gefragt, 1)
        a.heute_faellig_gestellt = ZaehlenderHalter("X-1")
        self.assertRaises(AssertionError, a.assert_heute_faellig_gestellt)

        class Liste(list):
            def get_bezeichner(self):
                raise RuntimeError("a list is walked itself")
        a.heute_faellig_gestellt = Liste([ProtokollBezeichner("A-1"), ProtokollBezeichner("A-2")])
        self.assertIsNone(a.assert_heute_faellig_gestellt())
        self.assertEqual(ProtokollBezeichner.log, ["A-1", "A-2"])
        a.heute_faellig_gestellt = ["A-1", "B-1"]
        self.assertRaises(AssertionError, a.assert_heute_faellig_gestellt)

        # Neither holder nor list: a clear error, not a silent pass.
        for anderes in [("A-1",), "A-1", {"A-1": 1}]:
            a.heute_faellig_gestellt = anderes
            with self.assertRaises(TypeError) as ctx:
                a.assert_heute_faellig_gestellt()
            self.assertIn("heute_faellig_gestellt", str(ctx.exception))
        a.heute_faellig_gestellt = None
        self.assertIsNone(a.assert_heute_faellig_gestellt())

    def test_holder_class_is_looked_up_when_the_check_runs(self):
        class AndererHalter(object):
            def get_bezeichner(self):
                return ["B-1"]
        a = self.analyzer()
        a.heute_faellig_gestellt = AndererHalter()
        alt = karteikarten.Kartenhalter
        karteikarten.Kartenhalter = AndererHalter
        try:
            self.assertRaises(AssertionError, a.assert_heute_faellig_gestellt)
        finally:
            karteikarten.Kartenhalter = alt
        self.assertRaises(TypeError, a.assert_heute_faellig_gestellt)

    def test_all_checks_run_by_name_in_order(self):
        a = self.analyzer()
        reihenfolge = []
        namen = ["assert_neue_karten", "assert_heute_faellig_gestellt", "assert_heute_faellige",
                 "assert_faellige_aber_nicht_heute", "assert_faellig_heute_halter", "assert_wiederholte_karten"]
        for n in namen:
            setattr(a, n, lambda n=n: reihenfolge.append(n) or "ignoriert")
        self.assertIsNone(a.assert_karten_nur_aus_sammlung())
        self.assertEqual(reihenfolge, namen)

    def test_all_checks_on_real_categories(self):
        a = self.analyzer()
        self.assertRaises(AttributeError, a.assert_karten_nur_aus_sammlung)
        a.neue_karten = ZaehlenderHalter("A-1")
        a.heute_faellig_gestellt = ["A-2"]
        a.heute_faellige = ZaehlenderHalter("A-3")
        a.faellig_aber_nicht_heute = ZaehlenderHalter()
        a.karten_faellig_heute_halter = ZaehlenderHalter("A-4")
        a.wiederholte_karten = ["A-5"]
        self.assertIsNone(a.assert_karten_nur_aus_sammlung())
        a.neue_karten = ZaehlenderHalter("B-1")
        a.heute_faellige = ZaehlenderHalter("B-3")
        self.assertRaises(AssertionError, a.assert_karten_nur_aus_sammlung)
        self.assertEqual(a.heute_faellige.gefragt, 0)  # the later checks did not run


class VollerLauf(unittest.TestCase):

    def test_analyse_asks_the_collection_in_step_order(self):
        s = kurs()
        a = Analyzer(s)
        a.set_grenzwert_neue_karten_heute(5)
        a.set_grenzwert_wiederholungen(8)
        self.assertIsNone(a.analyse())
        self.assertEqual(s.calls, [
            ("get_due_none", (), {}),
            ("get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner", (), {}),
            ("get_bezeichner_heute_faellig_noch_nie_angesehen", (), {}),
            ("get_bezeichner_heute_erstes_mal_angesehen", (), {}),
            ("anzahl_neue_karten_faellig_stellbar", (), {"grenzwert_neue_karten": 5}),
            ("finde_beste_neue", (), {"anzahl": 1, "voraus": 10}),
            ("get_anzahl_moegliche_wiederholungen", (), {"grenzwert_wiederholungen": 8}),
            ("get_anzahl_heute_angesehen_nicht_erfolgreich_wiederholt", (), {}),
            ("get_due_aber_nicht_heute_faellig", (600,), {}),
            ("get_faellige_cards", (), {"voraus": 600, "vorauslernen": True}),
            ("get_bezeichner_wiederholt_erfolgreich_nicht_mehr_faellig", (["Kurs-4", "Kurs-5"],), {}),
            ("get_metadata_heute", ("karte_erfolgreich_wiederholt",), {}),
            ("get_bezeichner_wiederholte_karten", (), {}),
            ("get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig", (), {}),
            ("get_heute_angesehen", (), {}),
            ("get_bezeichner_heute_nicht_faellig_nicht_heute_angesehen", (),
             {"faellig_aber_nicht_heute_bezeichner": ["Kurs-3"], "heute_angesehen": ["Kurs-3", "Kurs-4"]}),
            ("get_bezeichner_heute_nicht_faellig_heute_angesehen", (),
             {"faellig_aber_nicht_heute_bezeichner": None, "heute_angesehen": ["Kurs-3", "Kurs-4"]}),
            ("get_bezeichner_wiederholt_erfolgreich_noch_faellig", (), {"faellig": None}),
            ("get_bezeichner_heute_wiederholt_nicht_erfolgreich", (), {"faellig": None}),
            ("get_due_vor_heute", (), {}),
            ("get_bezeichner_heute_erstes_mal_angesehen", (), {}),
            ("set1_intersection_set2", (["Kurs-4"], []), {}),
        ])
        # Step 11 gets the very list of step 10; step 16 the lists of steps 9 and 15.
        self.assertIs(s.calls[10][1][0], a.karten_faellig_heute)
        self.assertIs(s.calls[15][2]["faellig_aber_nicht_heute_bezeichner"], a.faellig_aber_nicht_heute_bezeichner)
        self.assertIs(s.calls[15][2]["heute_angesehen"], a.heute_angesehen_bezeichner)
        self.assertEqual((a.anzahl_neue_karten_faellig_stellbar, a.neue_karten_heute_faellig_gestellt_ausstehend,
                          a.anzahl_neue_karten_faellig_stellbar_echt, a.grenzwert_maximale_wiederholungen),
                         (3, 1, 3, 4))

    def test_analyse_stops_at_a_foreign_identifier(self):
        s = kurs(get_faellige_cards=halter("Kurs-4", "Anders-1"))
        a = Analyzer(s)
        self.assertRaises(AssertionError, a.analyse)
        self.assertEqual(s.ops()[-1], "get_bezeichner_wiederholte_karten")
        self.assertTrue(hasattr(a, "wiederholte_karten_neu"))
        for spaeter in ["heute_erstmalig_faellig_gestellt_noch_faellig", "heute_angesehen_bezeichner",
                        "heute_faellig_schon_laenger_faellig_noch_nicht_angesehen"]:
            self.assertFalse(hasattr(a, spaeter), spaeter)

    def test_analyse_stops_at_a_bad_pair(self):
        s = kurs(anzahl_neue_karten_faellig_stellbar=(3, 1, 2))
        a = Analyzer(s)
        self.assertRaises(ValueError, a.analyse)
        self.assertEqual(s.ops()[-1], "anzahl_neue_karten_faellig_stellbar")
        self.assertTrue(hasattr(a, "heute_faellig_gestellt"))
        self.assertFalse(hasattr(a, "anzahl_neue_karten_faellig_stellbar"))


BERICHT_KURS = [
    STERNE,
    "laenge sammlung:  5",
    "laenge neue_karten  2",
    "neue karten, noch nicht faellig gestellt:  2",
    "neue karte, faellig, noch nie angesehen:  1",
    "neue karten, heute erstmalig faellig gestellt, noch faellig:  1",
    "faellig_aber_nicht_heute laenge:  1",
    "faellig_heute laenge:  2",
    "wiederholte (nicht neue) gesamt:  ['Kurs-4', 'Kurs-8', 'Kurs-9']",
    "heute faellig, wiederholt, nicht mehr faellig heute todo: ",
    "heute_wiederholt_erfolgreich:  3",
    "heute_wiederholt_nicht_erfolgreich:  1",
    "heute nicht faellig, heute nicht angesehen:  0",
    "heute nicht faellig, heute angesehen:  1",
    "heute wiederholt erfolgreich 2",
    "heute_wiederholt_erfolgreich_noch_faellig:  1",
    "heute_faellig_schon_laenger faellig noch_nicht_angesehen 1",
    "Zwischenwerte: ",
    "neue_karten:",
    "neue karten, noch nicht faellig gestellt:  2",
    "neue karten, faellig gestellt, noch nie angesehen:  ['Kurs-7']",
    "neue karten, heute erstmalig faellig gestellt, noch faellig:  1",
    "neue karten, heute erfolgreich gelernt 1",
    "laenge neue_karten  2",
    "heute_faellig_gestellt_heute_estes_mal_angesehen Bezeichner:  []",
    "laenge heute_faellig_gestellt_heute_estes_mal_angesehen Bezeichner:  0",
    "anzahl_neue_karten_faellig_stellbar:  3",
    "neue_karten_heute_faellig_gestellt_ausstehend:  1",
    "anzahl_neue_karten_faellig_stellbar_echt:  3",
    STERNE,
    "heute_faellige beste:  %s",  # the holder itself
    "faellig_aber_nicht_heute bezeichner:  ['Kurs-3']",
    STERNE,
    "grenzwert_maximale_wiederholungen:  4",
    "anzahl_offene_heute_schon_angesehen_nicht_erfolgreich:  0",
]
NACH_ZEILE_14 = 14


def bericht(analyzer):
    zeilen = list(BERICHT_KURS)
    zeilen[30] = zeilen[30] % analyzer.heute_faellige
    return zeilen


class Bericht(unittest.TestCase):

    def analysiert(self, **anders):
        a = Analyzer(kurs(**anders))
        a.analyse()
        a.sammlung.calls = []
        return a

    def test_report_lines(self):
        a = self.analysiert()
        for _ in range(2):  # show may run again and again
            with Ausgabe() as aus:
                self.assertIsNone(a.show())
            self.assertEqual(aus.zeilen, bericht(a))
        self.assertEqual(a.sammlung.calls, [])  # only the card dict is read afresh

    def test_card_dict_counts_its_cards_only(self):
        a = self.analysiert()
        a.sammlung.karten["metadata"] = {"neu": {}}
        with Ausgabe() as aus:
            a.show()
        self.assertEqual(aus.zeilen, bericht(a))

    def test_length_mismatch_is_reported_and_the_report_goes_on(self):
        # Kurs-3 counted both as due now and as due, but not today.
        a = self.analysiert(get_faellige_cards=halter("Kurs-3", "Kurs-4", "Kurs-5"))
        with Ausgabe() as aus:
            a.show()
        erwartet = bericht(a)
        erwartet[7] = "faellig_heute laenge:  3"
        erwartet.insert(NACH_ZEILE_14, "laenge falsch")
        self.assertEqual(aus.zeilen, erwartet)

    def test_failure_inside_the_length_check_is_reported(self):
        class EinmalZaehlbar(karteikarten.Kartenhalter):
            gezaehlt = 0

            def get_laenge(self):
                EinmalZaehlbar.gezaehlt += 1
                if EinmalZaehlbar.gezaehlt > 1:
                    raise RuntimeError("zweimal gezaehlt")
                return karteikarten.Kartenhalter.get_laenge(self)
        h = EinmalZaehlbar()
        h.add_karte("Kurs-3", {})
        a = self.analysiert(get_due_aber_nicht_heute_faellig=h)
        with Ausgabe() as aus:
            a.show()
        self.assertEqual(aus.zeilen[NACH_ZEILE_14], "laenge falsch")
        self.assertEqual(aus.zeilen[NACH_ZEILE_14 + 1:], bericht(a)[NACH_ZEILE_14:])

    def test_duplicate_new_card_stops_the_report_after_line_19(self):
        a = self.analysiert(get_bezeichner_heute_faellig_noch_nie_angesehen=["Kurs-1"])
        with Ausgabe() as aus:
            self.assertRaises(AssertionError, a.show)
        self.assertEqual(aus.zeilen[-1], "neue_karten:")
        self.assertEqual(len(aus.zeilen), 19)

    def test_show_before_analyse(self):
        a = Analyzer(kurs())
        with Ausgabe() as aus:
            with self.assertRaises(AttributeError) as ctx:
                a.show()
        self.assertEqual(aus.zeilen, [STERNE, "laenge sammlung:  5"])
        self.assertIn("neue_karten", str(ctx.exception))

    def test_category_without_size_fails_and_keeps_written_lines(self):
        a = self.analysiert()
        a.heute_wiederholt_nicht_erfolgreich = None
        with Ausgabe() as aus:
            self.assertRaises(TypeError, a.show)
        self.assertEqual(aus.zeilen, BERICHT_KURS[:11])


class MitSammlungDesProgramms(unittest.TestCase):
    """The analyzer against the main program's collection class: every query it
    asks exists there and takes the arguments it passes."""

    def test_analyse_and_show_run_through(self):
        import common_functions
        import haendesammlung
        jetzt = 1800000000.0
        common_functions.set_clock(lambda: jetzt)
        try:
            karten = {"Kurs-1": {"due": None}, "Kurs-2": {"due": None},
                      "Kurs-3": {"due": jetzt - 3 * 86400}, "Kurs-4": {"due": jetzt - 60}}
            a = Analyzer(haendesammlung.Haendesammlung(name="Kurs", karten=karten))
            a.analyse()
            with Ausgabe() as aus:
                a.show()
        finally:
            common_functions.reset_clock()
        self.assertEqual(aus.zeilen[:4], [STERNE, "laenge sammlung:  4", "laenge neue_karten  2",
                                          "neue karten, noch nicht faellig gestellt:  2"])
        self.assertEqual(aus.zeilen[-1], "anzahl_offene_heute_schon_angesehen_nicht_erfolgreich:  0")
        self.assertEqual(a.karten_faellig_heute, ["Kurs-3", "Kurs-4"])

    def test_a_sound_collection_with_learning_ahead_days_passes_the_length_check(self):
        import common_functions
        import haendesammlung
        jetzt = 1800000000.0
        common_functions.set_clock(lambda: jetzt)
        try:
            karten = {"Kurs-1": {"due": None}, "Kurs-2": {"due": jetzt + 86400},
                      "Kurs-3": {"due": jetzt - 60}, "Kurs-4": {"due": jetzt + 20 * 86400}}
            sammlung = haendesammlung.Haendesammlung(name="Kurs", karten=karten)
            sammlung.set_vorauslernen_tage(zahl=3)
            a = Analyzer(sammlung)
            a.analyse()
            with Ausgabe() as aus:
                a.show()
        finally:
            common_functions.reset_clock()
        self.assertNotIn("laenge falsch", aus.zeilen)


OPTIMIERT = """
    import sys, StringIO
    from kx7 import karteikarten
    import test_analyzer as t

    a = karteikarten.HaendesammlungVerteilungAnalyzer(t.FakeSammlung("A"))
    h = t.ZaehlenderHalter("B-1")
    for attribut in ["neue_karten", "heute_faellige", "faellig_aber_nicht_heute", "karten_faellig_heute_halter"]:
        setattr(a, attribut, h)
    a.heute_faellig_gestellt = [t.ProtokollBezeichner("B-2")]
    a.wiederholte_karten = [t.ProtokollBezeichner("B-3"), 7]  # 7 is walked, never tested
    for methode in ["assert_neue_karten", "assert_heute_faellig_gestellt", "assert_heute_faellige",
                    "assert_faellige_aber_nicht_heute", "assert_faellig_heute_halter",
                    "assert_wiederholte_karten", "assert_karten_nur_aus_sammlung"]:
        if getattr(a, methode)() is not None:  # no assert statement: -O strips them
            print "result of", methode
    print "checks", h.gefragt, t.ProtokollBezeichner.log
    a.wiederholte_karten = 5  # a value that cannot be walked still fails
    try:
        a.assert_wiederholte_karten()
    except TypeError:
        print "walked"

    # Foreign cards, a length mismatch and a duplicate new card: the run and the report go through.
    s = t.kurs(get_faellige_cards=t.halter("Anders-1", "Kurs-3", "Kurs-4"),
               get_bezeichner_heute_faellig_noch_nie_angesehen=["Kurs-1"])
    a = karteikarten.HaendesammlungVerteilungAnalyzer(s)
    a.analyse()
    alt, sys.stdout = sys.stdout, StringIO.StringIO()
    a.show()
    text, sys.stdout = sys.stdout.getvalue(), alt
    zeilen = text.splitlines()
    print "report", len(zeilen), "laenge falsch" in zeilen

    # The joined new-card list is still built, so a category that is no list still fails.
    a.faellig_gestellt_noch_nie_angesehen = ("Kurs-1",)
    sys.stdout = StringIO.StringIO()
    try:
        a.show()
    except TypeError:
        sys.stdout = alt
        print "joined", sys.exc_info()[0].__name__
"""


class OhneAssertions(unittest.TestCase):

    def test_python_O_skips_every_test_but_still_walks(self):
        hier = os.path.dirname(os.path.abspath(__file__))
        rc, out = run_python(OPTIMIERT, [hier] + sys.path, options=["-O", "-B"], cwd=hier)
        self.assertEqual(rc, 0, out)
        # The holder was asked for its identifiers by every holder check (4 alone, 4 in the
        # combined run), yet no identifier was tested.
        self.assertEqual(out.splitlines(), ["checks 8 []", "walked", "report 35 False", "joined TypeError"])


if __name__ == "__main__":
    unittest.main()
