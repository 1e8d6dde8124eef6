# -*- coding: utf-8 -*-
"""Card pairs (card data, identifier) to identifier triples (fudge, card data,
identifier), through Kartenhalter.get_identifier and Heap_umwandler.do, over
long lists (walked with their entries asked for ahead), odd entries, cards
without "fudge" and a collector whose callback empties the list meanwhile.
Each answer is that of the Python comprehension."""
import gc
import heapq
import random
import unittest
import weakref

from kx7 import karteikarten


def python_triples(paare):
    return [(paar[0]["fudge"], paar[0], paar[1]) for paar in paare]


def karten_paare(n, seed=5):
    """Cards of 0 to 29 other keys, so that "fudge" sits in the first probed
    slot of some and behind a colliding key in others; every third entry has
    a third item."""
    r = random.Random(seed)
    paare = []
    for i in range(n):
        karte = dict(("k%d" % j, j) for j in range(r.randrange(0, 30)))
        karte["fudge"] = i * 7 % 13 if seed else i
        paare.append((karte, "K-%d" % i) + (("rest",) if i % 3 == 0 else ()))
    return paare


def holder_triples(paare):
    h = karteikarten.Kartenhalter()
    h.daten = paare
    return h.get_identifier()


def outcome(aufgabe):
    try:
        return ("ok", aufgabe())
    except Exception as e:
        return ("raise", type(e), str(e))


class Tripel(unittest.TestCase):

    def test_long_lists_give_the_comprehensions_triples(self):
        for paare in (karten_paare(40000), karten_paare(40000, seed=0)):
            erwartet = python_triples(paare)
            triples = holder_triples(paare)
            self.assertEqual(triples, erwartet)
            self.assertTrue(all(t[1] is p[0] and t[2] is p[1] for t, p in zip(triples, paare)))
            self.assertEqual(karteikarten.Heap_umwandler(paare, 1).do(), [min(erwartet)])
            self.assertEqual(karteikarten.Heap_umwandler(paare, 3).do(), heapq.nsmallest(3, erwartet))

    def test_other_entries_and_containers_answer_as_python(self):
        faelle = [
            [({"fudge": 1}, "a"), [{"fudge": 2}, "b"]],                    # a list entry
            [({"fudge": 1}, "a"), type("T", (tuple,), {})(({"fudge": 2}, "b"))],
            [({"fudge": 2}, "a"), ({"fudge": 1},)],                        # too short
            [({u"fudge": 1}, "a"), ({"fudge": 0}, "b")],                   # unicode keys
            [({"fudge": 1, 3: 4}, "a")],                                   # a key that is no text
            [({"fudge": 2}, "a"), ({"fudge": 2}, "b"), ({"fudge": 1}, "c")],  # a tie
            [({"fudge": 2L}, "a"), ({"fudge": 1.5}, "b")],                 # no exact ints
            type("L", (list,), {})([({"fudge": 1}, "a")]),
            (({"fudge": 1}, "a"),),
            [],
        ]
        for paare in faelle:
            erwartet = outcome(lambda: python_triples(paare))
            self.assertEqual(outcome(lambda: holder_triples(paare) if paare else []), erwartet, paare)
            for anzahl in (1, 2):
                self.assertEqual(outcome(lambda: karteikarten.Heap_umwandler(paare, anzahl).do()),
                                 outcome(lambda: heapq.nsmallest(anzahl, python_triples(paare))), paare)

    def test_a_card_without_fudge_raises_keyerror(self):
        paare = [({"fudge": 1}, "a"), ({"due": None}, "b"), [1]]
        for aufgabe in (lambda: holder_triples(paare), lambda: karteikarten.Heap_umwandler(paare, 1).do(),
                        lambda: karteikarten.Heap_umwandler(paare, 2).do()):
            self.assertEqual(outcome(aufgabe), ("raise", KeyError, "'fudge'"))

    def test_a_collector_that_empties_the_list_meanwhile(self):
        # Every allocation may start the collector; a weak reference's
        # callback then empties the list being read. The triples made so far
        # are those of the entries before, as in the comprehension.
        paare = [({"fudge": i}, "K-%d" % i) for i in range(30000)]
        alle = python_triples(paare)
        geleert = []

        class Zyklus(object):
            pass

        def falle():
            z = Zyklus()
            z.selbst = z

            def leeren(_):
                del paare[:]
                geleert.append(1)
            return weakref.ref(z, leeren)

        alte_schwelle = gc.get_threshold()
        gc.collect()
        ref = falle()
        gc.set_threshold(50)
        try:
            triples = holder_triples(paare)
        finally:
            gc.set_threshold(*alte_schwelle)
        self.assertTrue(ref is not None and geleert == [1] and paare == [])
        self.assertEqual(triples, alle[:len(triples)])
        self.assertLess(len(triples), len(alle))


if __name__ == "__main__":
    unittest.main()
