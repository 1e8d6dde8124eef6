# -*- coding: utf-8 -*-
"""Karten_Identifier: identifier tuples in the order of adding, from card
pairs and identifier triples, given back as identifier triples."""
import collections
import sys
import unittest
from StringIO import StringIO

from kx7 import karteikarten

MELDUNG = "Element sollte Laenge 2 oder 3 haben"

Tripel = collections.namedtuple("Tripel", "fudge karte name")


class Aufzeichnend(karteikarten.Karten_Identifier):
    """Records how add is called, then adds as usual."""

    def add(self, *args, **kwargs):
        self.aufrufe = getattr(self, "aufrufe", []) + [(args, kwargs)]
        karteikarten.Karten_Identifier.add(self, *args, **kwargs)


class Hinzufuegen(unittest.TestCase):

    def test_new_list_and_add(self):
        ki = karteikarten.Karten_Identifier(sammlungsname="M")
        self.assertEqual((ki.sammlungsname, ki.liste), ("M", []))
        erste, zweite = ki.get_3er_liste(), ki.get_3er_liste()
        self.assertEqual(erste, [])
        self.assertIsNot(erste, zweite)
        d = {"fudge": 99}
        ki.add(fudge=3, karte=d, kartenname="M-1")
        self.assertEqual(ki.liste, [(3, d, "M-1", "M")])
        tripel = ki.get_3er_liste()
        self.assertEqual(tripel, [(3, d, "M-1")])
        self.assertIs(tripel[0][1], d)
        self.assertIs(type(tripel[0]), tuple)

    def test_name_is_taken_when_a_tuple_is_added(self):
        ki = karteikarten.Karten_Identifier("M")
        ki.add(1, {}, "M-1")
        ki.sammlungsname = "N"
        ki.add(2, {}, "M-2")
        self.assertEqual([t[3] for t in ki.liste], ["M", "N"])

    def test_triples_in_adding_order_and_independent_of_liste(self):
        ki = karteikarten.Karten_Identifier("M")
        d1, d2 = {"fudge": 8}, {"fudge": 1}
        ki.add_two_tuple_list([(d1, "M-1"), (d2, "M-2")])
        tripel = ki.get_3er_liste()
        self.assertEqual(tripel, [(8, d1, "M-1"), (1, d2, "M-2")])
        tripel.append((0, {}, "M-0"))
        tripel.extend([(0, {}, "M-00")])
        self.assertEqual(len(ki.liste), 2)
        self.assertEqual(len(ki.get_3er_liste()), 2)

    def test_a_list_subclass_appends_with_its_own_append(self):
        gelesen = []

        class Liste(list):
            def append(self, eintrag):
                list.append(self, eintrag[:3] + ("eigen",))

        class Name(karteikarten.Karten_Identifier):
            @property
            def sammlungsname(self):
                gelesen.append("name")
                return "M"

            @sammlungsname.setter
            def sammlungsname(self, wert):
                pass
        for ki, erwartet in ((karteikarten.Karten_Identifier("M"), "eigen"), (Name("M"), "eigen")):
            ki.liste = Liste()
            ki.add(1, {}, "M-1")
            ki.add_two_tuple_list([({"fudge": 2}, "M-2")])
            self.assertEqual([e[3] for e in ki.liste], [erwartet, erwartet])
        self.assertEqual(gelesen, ["name", "name"])

    def test_long_lists_give_what_short_ones_give(self):
        # Long enough for the walks that ask the memory ahead; card pairs and
        # triples mixed, some triples of more than three items.
        paare = [({"fudge": i % 13, "n": i}, "M-%d" % i) for i in range(40000)]
        gemischt = [(d["fudge"], d, n) if i % 2 else (d, n) for i, (d, n) in enumerate(paare)]
        ki = karteikarten.Karten_Identifier("M")
        ki.add_two_tuple_list(gemischt)
        erwartet = [(d["fudge"], d, n) for d, n in paare]
        self.assertEqual(ki.liste, [t + ("M",) for t in erwartet])
        self.assertEqual(ki.get_3er_liste(), erwartet)
        ki2 = karteikarten.Karten_Identifier("N")
        ki2.add_liste([t + ("mehr",) for t in erwartet])
        self.assertEqual(ki2.get_3er_liste(), erwartet)
        self.assertRaises(KeyError, ki2.add_two_tuple_list, [({"fudge": 1}, "M-x")] * 20000 + [({}, "M-y")])
        self.assertEqual(len(ki2.liste), 60000)

    def test_print_liste_writes_identifiers_to_stdout(self):
        ki = karteikarten.Karten_Identifier("M")
        ki.add_liste([(1, {}, "M-1"), (2, {}, u"M-2")])
        alt, sys.stdout = sys.stdout, StringIO()
        try:
            ki.print_liste()
            ausgabe = sys.stdout.getvalue()
        finally:
            sys.stdout = alt
        self.assertEqual(ausgabe, "M-1\nM-2\n")


class ZweierTupelListe(unittest.TestCase):

    def test_shapes_that_are_accepted(self):
        d = {"fudge": 7}
        faelle = [
            ((d, "M-1"), (7, d, "M-1", "M")),          # card pair: fudge from the card
            ([d, "M-1"], (7, d, "M-1", "M")),          # a pair may be any sequence
            ((5, d, "M-1"), (5, d, "M-1", "M")),       # triple: its own fudge holds
            ((True, d, "M-1"), (True, d, "M-1", "M")),
        ]
        for eintrag, erwartet in faelle:
            ki = karteikarten.Karten_Identifier("M")
            ki.add_two_tuple_list(liste=[eintrag])
            self.assertEqual(ki.liste, [erwartet])
            self.assertIs(ki.liste[0][1], d)

    def test_empty_batches_add_nothing(self):
        for leer in ([], None, (), ""):
            ki = karteikarten.Karten_Identifier("M")
            ki.add_two_tuple_list(leer)
            ki.add_liste(leer)
            self.assertEqual(ki.liste, [])

    def test_entries_of_other_shapes_raise_value_error(self):
        d = {"fudge": 7}
        for falsch in ([5, d, "M-1"], (d,), (1, d, "M-1", "x"), Tripel(5, d, "M-1"), [], "abc"):
            ki = karteikarten.Karten_Identifier("M")
            with self.assertRaises(ValueError) as cm:
                ki.add_two_tuple_list([falsch])
            self.assertEqual(str(cm.exception), MELDUNG)
            self.assertEqual(ki.liste, [])

    def test_a_failing_entry_keeps_the_earlier_ones_and_stops(self):
        d1, d2 = {"fudge": 1}, {"fudge": 2}
        faelle = [((d1,), ValueError), (({"due": 3}, "M-x"), KeyError), (17, TypeError)]
        for falsch, fehler in faelle:
            ki = karteikarten.Karten_Identifier("M")
            self.assertRaises(fehler, ki.add_two_tuple_list, [(d1, "M-1"), falsch, (d2, "M-2")])
            self.assertEqual([t[2] for t in ki.liste], ["M-1"])

    def test_add_is_called_through_the_method_with_keywords(self):
        d = {"fudge": 4}
        ki = Aufzeichnend("M")
        ki.add_two_tuple_list([(d, "M-1"), (2, d, "M-2")])
        ki.add_liste([[6, d, "M-3", "rest"]])
        self.assertEqual(ki.aufrufe, [
            ((), {"fudge": 4, "karte": d, "kartenname": "M-1"}),
            ((), {"fudge": 2, "karte": d, "kartenname": "M-2"}),
            ((), {"fudge": 6, "karte": d, "kartenname": "M-3"}),
        ])


class ListeHinzufuegen(unittest.TestCase):

    def test_entries_of_three_or_more_elements(self):
        d = {"fudge": 0}
        ki = karteikarten.Karten_Identifier("M")
        ki.add_liste(liste=[(1, d, "M-1", "ueberzaehlig"), [2, d, "M-2"]])
        self.assertEqual(ki.liste, [(1, d, "M-1", "M"), (2, d, "M-2", "M")])

    def test_short_entry_raises_index_error_after_earlier_ones(self):
        ki = karteikarten.Karten_Identifier("M")
        self.assertRaises(IndexError, ki.add_liste, [(1, {}, "M-1"), ({}, "M-2"), (3, {}, "M-3")])
        self.assertEqual([t[2] for t in ki.liste], ["M-1"])

    def test_true_but_not_iterable_raises_type_error(self):
        ki = karteikarten.Karten_Identifier("M")
        self.assertRaises(TypeError, ki.add_liste, 5)
        self.assertRaises(TypeError, ki.add_two_tuple_list, 5)
        self.assertRaises(TypeError, ki.add, 1, {})
        self.assertRaises(TypeError, karteikarten.Karten_Identifier)
        self.assertEqual(ki.liste, [])


if __name__ == "__main__":
    unittest.main()
