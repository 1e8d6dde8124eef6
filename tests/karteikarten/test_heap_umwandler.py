# -*- coding: utf-8 -*-
"""Heap_umwandler: the lowest fudge numbers through heapq.nsmallest, from
identifier triples or card pairs."""
import heapq
import unittest

from kx7 import karteikarten


class Auswahl(unittest.TestCase):

    def setUp(self):
        self.d1, self.d2, self.d3 = {"fudge": 7}, {"fudge": 3}, {"fudge": 9}
        self.t1, self.t2, self.t3 = (5, self.d1, "K-1"), (2, self.d2, "K-2"), (9, self.d3, "K-3")

    def test_construction_and_default(self):
        h = karteikarten.Heap_umwandler([self.t1])
        self.assertEqual(h.anzahl, 1)
        liste = [self.t1]
        h = karteikarten.Heap_umwandler(anzahl=3, liste=liste)
        self.assertIs(h.liste, liste)
        self.assertEqual(h.anzahl, 3)
        self.assertRaises(TypeError, karteikarten.Heap_umwandler)
        self.assertRaises(TypeError, karteikarten.Heap_umwandler, [], 1, 2)

    def test_triples_come_back_as_the_callers_tuples(self):
        liste = [self.t1, self.t2, self.t3]
        for anzahl, erwartet in [(1, [self.t2]), (2, [self.t2, self.t1]),
                                 (5, [self.t2, self.t1, self.t3]), (0, [])]:
            ergebnis = karteikarten.Heap_umwandler(liste, anzahl).do_from_list()
            self.assertEqual(ergebnis, erwartet)
            for got, want in zip(ergebnis, erwartet):
                self.assertIs(got, want)
        self.assertEqual(liste, [self.t1, self.t2, self.t3])

    def test_pairs_become_new_triples(self):
        h = karteikarten.Heap_umwandler([(self.d1, "K-1"), (self.d2, "K-2")])
        self.assertIs(h.check_int(), False)
        ergebnis = h.do_from_list()
        self.assertEqual(ergebnis, [(3, self.d2, "K-2")])
        self.assertIs(ergebnis[0][1], self.d2)
        self.assertEqual(karteikarten.Heap_umwandler([(self.d1, "K-1"), (self.d2, "K-2")], 2).do(),
                         [(3, self.d2, "K-2"), (7, self.d1, "K-1")])

    def test_ties_and_bool_fudge(self):
        a = (4, {"x": 1}, "K-1")
        b = (4, {"x": 0}, "K-9")
        c = (4, {"x": 0}, "K-2")
        self.assertEqual(karteikarten.Heap_umwandler([a, b, c], 3).do_from_list(), [c, b, a])
        gleich1, gleich2 = (1, {}, "K"), (1, {}, "K")
        self.assertIs(karteikarten.Heap_umwandler([gleich1, gleich2]).do_from_list()[0], gleich1)
        wahr, null = (True, {}, "K-1"), (0, {}, "K-2")
        h = karteikarten.Heap_umwandler([wahr, null])
        self.assertIs(h.check_int(), True)
        self.assertIs(h.do_from_list()[0], null)

    def test_no_candidates(self):
        for leer in ([], None):
            h = karteikarten.Heap_umwandler(leer, 3)
            self.assertIs(h.check_int(), True)
            erste = h.do_from_list()
            self.assertEqual(erste, [])
            self.assertIsNot(h.do_from_list(), erste)


class CheckIntUndFehler(unittest.TestCase):

    def test_check_int_stops_at_the_first_non_int(self):
        faelle = [
            ([(1, {}, "a"), (5L, {}, "b")], False),
            ([(1.0, {}, "a")], False),
            ([(None, {}, "a")], False),
            ([({"fudge": 1}, "a"), ()], False),    # the empty tuple is never looked at
            ([(1, {}, "a"), (2,)], True),
        ]
        for liste, erwartet in faelle:
            self.assertIs(karteikarten.Heap_umwandler(liste).check_int(), erwartet)
        self.assertRaises(IndexError, karteikarten.Heap_umwandler([()]).check_int)

    def test_mixed_or_odd_candidates_fail(self):
        d = {"fudge": 2}
        for liste, fehler in [([(1, d, "a"), (d, "b")], TypeError),
                              ([(5L, d, "a")], TypeError),
                              ([(d,)], IndexError),
                              ([({"due": 1}, "a")], KeyError)]:
            self.assertRaises(fehler, karteikarten.Heap_umwandler(liste).do_from_list)

    def test_heapq_is_looked_up_when_selecting(self):
        aufrufe = []

        class FakeHeapq(object):
            def nsmallest(self, n, eintraege):
                aufrufe.append((n, eintraege))
                return heapq.nsmallest(n, eintraege)

        liste = [(3, {}, "K-1")]
        alt = karteikarten.heapq
        karteikarten.heapq = FakeHeapq()
        try:
            karteikarten.Heap_umwandler(liste, 2).do_from_list()
            karteikarten.Heap_umwandler([({"fudge": 1}, "K-2")]).do_from_list()
        finally:
            karteikarten.heapq = alt
        self.assertEqual(len(aufrufe), 2)
        self.assertEqual(aufrufe[0][0], 2)
        self.assertIs(aufrufe[0][1], liste)
        self.assertEqual(aufrufe[1][1], [(1, {"fudge": 1}, "K-2")])

    def test_one_candidate_is_what_nsmallest_gives(self):
        d = {"fudge": 1}
        gleich = [(4, {"a": 2}, "K-1"), (1, {"a": 3}, "K-2"), (1, {"a": 1}, "K-3"), (True, d, "K-4")]
        for liste in [gleich, [(d, "P-1"), ({"fudge": 0}, "P-2"), ({"fudge": 0}, "P-0")], [(7, d, "K")]]:
            for anzahl in (1, True, 1.0):
                ergebnis = karteikarten.Heap_umwandler(liste, anzahl).do_from_list()
                paare = [(e[0]["fudge"], e[0], e[1]) if len(e) == 2 else e for e in liste]
                self.assertEqual(ergebnis, heapq.nsmallest(1, paare))

    def test_a_replaced_nsmallest_is_called_for_one_candidate(self):
        aufrufe = []
        alt = heapq.nsmallest
        heapq.nsmallest = lambda n, l: aufrufe.append(n) or ["ersetzt"]
        try:
            self.assertEqual(karteikarten.Heap_umwandler([(5, {}, "a"), (2, {}, "b")]).do_from_list(), ["ersetzt"])
        finally:
            heapq.nsmallest = alt
        self.assertEqual(aufrufe, [1])

    def test_the_lowest_is_what_min_gives(self):
        # First items that decide at once and ties that the rest decides,
        # bools among the ints, over lists long and short.
        class Zaehler(object):
            def __init__(self, wert):
                self.wert = wert

            def __eq__(self, other):
                return self.wert == other.wert

            def __lt__(self, other):
                return self.wert < other.wert
        faelle = [
            [(3, {}, "a"), (1, {"x": 2}, "b"), (1, {"x": 1}, "c"), (2, {}, "d")],
            [(1, Zaehler(5), "a"), (1, Zaehler(2), "b"), (True, Zaehler(1), "c"), (2, Zaehler(0), "d")],
            [(-(2 ** 62), {}, "a"), (2 ** 62, {}, "b"), (int(-2 ** 63), {}, "c")],
            [((i * 7919) % 40013, {"n": i}, "K-%d" % i) for i in range(40000)],
            [((i * 7919) % 40013 if i % 3 else True, {"n": i}, "K-%d" % i) for i in range(40000)],
        ]
        for liste in faelle:
            self.assertEqual(karteikarten.Heap_umwandler(liste).do_from_list(), [min(liste)])
            self.assertIs(karteikarten.Heap_umwandler(liste).do_from_list()[0], min(liste))
        paare = [({"fudge": (i * 31) % 977}, "K-%d" % i) for i in range(40000)]
        self.assertEqual(karteikarten.Heap_umwandler(paare).do_from_list(),
                         [min((d["fudge"], d, n) for d, n in paare)])

    def test_the_lowest_of_pairs_is_what_python_finds(self):
        # Card pairs: fudge numbers that decide at once, ties with the lowest
        # that the cards decide (their values' own comparisons included),
        # fudge numbers that are no plain ints, dict subclasses, over lists
        # long and short; each as the plain-Python do computes it.
        class D(dict):
            pass

        class Wert(object):
            def __init__(self, w):
                self.w = w

            def __eq__(self, other):
                return self.w == other.w

            def __lt__(self, other):
                return self.w < other.w

        lang = [({"fudge": (i * 7919) % 40013, "n": i}, "K-%d" % i) for i in range(40000)]
        tiefst = min(d["fudge"] for d, _ in lang)
        faelle = [
            lang,
            lang + [({"fudge": tiefst, "n": -1}, "K-gleich")],
            [({"fudge": 1, "w": Wert(5)}, "a"), ({"fudge": 1, "w": Wert(2)}, "b"), ({"fudge": 3}, "c")],
            [({"fudge": 2}, "a"), ({"fudge": 1.5}, "b")],
            [({"fudge": 2}, "a"), ({"fudge": 1L}, "b")],
            [({"fudge": 2}, "a"), ({"fudge": True}, "b"), ({"fudge": 1}, "c")],
            [({"fudge": 2}, "a"), (D(fudge=1), "b")],
            [({u"fudge": 2, u"n": 1}, "a"), ({u"fudge": 1, u"n": 2}, "b")],
            [({"fudge": 2}, "a"), ({"fudge": 1}, "b", "rest")],
            [({"fudge": -(2 ** 62)}, "a"), ({"fudge": 2 ** 62}, "b"), ({"fudge": int(-2 ** 63)}, "c")],
        ]
        for liste in faelle:
            erwartet = heapq.nsmallest(1, [(e[0]["fudge"], e[0], e[1]) for e in liste])
            ergebnis = karteikarten.Heap_umwandler(liste).do_from_list()
            self.assertEqual(ergebnis, erwartet)
            self.assertIs(ergebnis[0][1], erwartet[0][1])
            self.assertIs(ergebnis[0][0], erwartet[0][0])

    def test_pairs_without_fudge_and_the_references_held(self):
        import sys
        lang = [({"fudge": (i * 31) % 977}, "K-%d" % i) for i in range(40000)]
        for liste in (lang + [({"due": 1}, "K-ohne")], [({"fudge": 1}, "a"), ({}, "b")]):
            self.assertRaises(KeyError, karteikarten.Heap_umwandler(liste).do_from_list)
        vorher = [sys.getrefcount(x) for paar in lang[:50] for x in paar]
        for _ in range(3):
            karteikarten.Heap_umwandler(lang).do_from_list()
        self.assertEqual([sys.getrefcount(x) for paar in lang[:50] for x in paar], vorher)

    def test_a_comparison_that_empties_the_list_does_no_harm(self):
        liste = []

        class Boese(object):
            def __eq__(self, other):
                del liste[:]
                return False

            def __lt__(self, other):
                return False
        liste.extend([(1, Boese(), "a"), (1, Boese(), "b"), (1, Boese(), "c")])
        ergebnis = karteikarten.Heap_umwandler(liste).do_from_list()
        self.assertEqual(len(ergebnis), 1)
        self.assertEqual(ergebnis[0][2], "a")


if __name__ == "__main__":
    unittest.main()
