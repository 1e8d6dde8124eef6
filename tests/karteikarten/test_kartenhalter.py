# -*- coding: utf-8 -*-
"""Kartenhalter: card pairs in entry order, the cached identifier triples,
and add / intersect."""
import unittest

from kx7 import karteikarten


def karte(fudge, **felder):
    felder["fudge"] = fudge
    return felder


def halter(*eintraege):
    h = karteikarten.Kartenhalter()
    for data, bezeichner in eintraege:
        h.add_karte(bezeichner, data)
    return h


class Grundoperationen(unittest.TestCase):

    def test_new_holder_is_empty(self):
        h = karteikarten.Kartenhalter()
        self.assertEqual(h.daten, [])
        self.assertEqual(h.daten_identifier, [])
        self.assertEqual(h.get_laenge(), 0)
        for leer in (h.get_bezeichner(), h.get_karten(), h.get_daten(), h.get_identifier()):
            self.assertEqual(leer, [])
        self.assertIs(h.enthaelt_bezeichner("K-1"), False)
        self.assertIsNot(karteikarten.Kartenhalter().daten, h.daten)

    def test_entries_and_views_keep_entry_order_and_references(self):
        d1, d2 = karte(9), karte(2)
        h = karteikarten.Kartenhalter()
        h.add_karte(bezeichner="K-1", data=d1)
        h.add_karte("K-2", d2)
        h.add_karte("K-1", d1)                      # repeats are kept
        self.assertEqual(h.get_daten(), [(d1, "K-1"), (d2, "K-2"), (d1, "K-1")])
        self.assertIs(h.get_daten(), h.daten)
        self.assertIs(h.get_daten()[0][0], d1)
        self.assertEqual(h.get_bezeichner(), ["K-1", "K-2", "K-1"])
        self.assertIs(h.get_karten()[1], d2)
        self.assertEqual(h.get_laenge(), 3)
        # triples in entry order, not by fudge
        self.assertEqual(h.get_identifier(), [(9, d1, "K-1"), (2, d2, "K-2"), (9, d1, "K-1")])
        self.assertIs(h.get_identifier()[1][1], d2)
        # the views are new lists each time
        h.get_bezeichner().append("X")
        h.get_karten().append("X")
        self.assertEqual(h.get_laenge(), 3)

    def test_enthaelt_bezeichner_compares_by_equality(self):
        h = halter((karte(1), "Kurs-1"), (karte(2), "Kurs-2"))
        self.assertIs(h.enthaelt_bezeichner("Kurs-2"), True)
        self.assertIs(h.enthaelt_bezeichner(u"Kurs-1"), True)
        self.assertIs(h.enthaelt_bezeichner(bezeichner="Kurs-3"), False)

    def test_enthaelt_bezeichner_asks_get_bezeichner_of_a_subclass(self):
        class Halter(karteikarten.Kartenhalter):
            def get_bezeichner(self):
                return ["nur-hier"]
        h = Halter()
        self.assertIs(h.enthaelt_bezeichner("nur-hier"), True)

    def test_argument_errors(self):
        h = karteikarten.Kartenhalter()
        self.assertRaises(TypeError, h.add_karte, "K-1")
        self.assertRaises(TypeError, h.get_laenge, 1)
        self.assertRaises(TypeError, karteikarten.Kartenhalter, [])
        self.assertEqual(h.daten, [])

    def test_documentation_texts(self):
        self.assertEqual(karteikarten.Kartenhalter.__doc__,
                         " haelt Karteikarten mit ihrem jeweiligen Namen, hier Bezeichner genannt ")
        self.assertEqual(karteikarten.Kartenhalter.convert_to_identifier.__doc__,
                         "self.daten besteht aus (data, bezeichner)\nUmwandlung in (fudge, data, bezeichner)")


class IdentifierCache(unittest.TestCase):

    def test_cache_is_stale_until_rebuilt(self):
        d1, d2 = karte(4), karte(1)
        h = halter((d1, "K-1"))
        erste = h.get_identifier()
        h.add_karte("K-2", d2)
        self.assertIs(h.get_identifier(), erste)
        self.assertEqual(h.get_identifier(), [(4, d1, "K-1")])
        h.convert_to_identifier()
        self.assertEqual(h.get_identifier(), [(4, d1, "K-1"), (1, d2, "K-2")])
        self.assertIsNot(h.daten_identifier, erste)

    def test_emptied_entries_keep_the_built_triples(self):
        d = karte(4)
        h = halter((d, "K-1"))
        h.get_identifier()
        del h.get_daten()[:]
        h.convert_to_identifier()
        self.assertEqual(h.get_identifier(), [(4, d, "K-1")])
        self.assertEqual(h.get_laenge(), 0)

    def test_missing_fudge_raises_and_keeps_the_old_triples(self):
        d = karte(4)
        h = halter((d, "K-1"))
        h.convert_to_identifier()
        h.add_karte("K-2", {"due": None})
        for _ in range(2):
            self.assertRaises(KeyError, h.convert_to_identifier)
        self.assertEqual(h.daten_identifier, [(4, d, "K-1")])
        leer = halter(({}, "K-9"))
        for _ in range(2):
            self.assertRaises(KeyError, leer.get_identifier)
        self.assertEqual(leer.daten_identifier, [])
        self.assertEqual(leer.get_daten(), [({}, "K-9")])

    def test_get_identifier_builds_through_the_method(self):
        class Halter(karteikarten.Kartenhalter):
            def convert_to_identifier(self):
                self.daten_identifier = ["eigene"]
        self.assertEqual(Halter().get_identifier(), ["eigene"])


class AddUndIntersect(unittest.TestCase):

    def setUp(self):
        self.e1 = (karte(1), "K-1")
        self.e2 = (karte(2), "K-2")
        self.e3 = (karte(3), "K-3")

    def test_add_appends_everything_and_leaves_the_other_alone(self):
        a = halter(self.e1, self.e2)
        a.get_identifier()
        b = halter(self.e2, self.e3)
        a.add(other=b)
        self.assertEqual(a.get_daten(), [self.e1, self.e2, self.e2, self.e3])
        self.assertEqual(b.get_daten(), [self.e2, self.e3])
        self.assertEqual(len(a.daten_identifier), 2)     # cache untouched

    def test_intersect_adds_what_is_missing(self):
        e1, e2, e3 = self.e1, self.e2, self.e3
        gleich_e2 = (dict(e2[0]), "K-2")                    # equal, not the same object
        faelle = [
            ([e1, e2], [e2, e3, e3], [e1, e2, e3]),
            ([e1, e1], [e1, e2], [e1, e1, e2]),
            ([e1, e2], [gleich_e2, e3], [e1, e2, e3]),
            ([e1], [], [e1]),
        ]
        for eigene, fremde, erwartet in faelle:
            a, b = halter(*eigene), halter(*fremde)
            a.intersect(b)
            self.assertEqual(a.get_daten(), erwartet)
            self.assertEqual(b.get_daten(), fremde)

    def test_intersect_on_an_empty_holder_shares_the_other_list(self):
        a = karteikarten.Kartenhalter()
        b = halter(self.e1)
        a.intersect(other=b)
        self.assertIs(a.daten, b.daten)
        a.add_karte("K-7", karte(7))
        self.assertEqual(b.get_bezeichner(), ["K-1", "K-7"])
        self.assertEqual(a.daten_identifier, [])


class OddEntries(unittest.TestCase):
    """Entries that are not plain pairs of plain dicts go Python's way: a
    subclass's own item access is used, and nothing is read behind it."""

    def test_subclassed_entries_and_card_data_answer_for_themselves(self):
        class Karte(dict):
            def __getitem__(self, key):
                return 99 if key == "fudge" else dict.__getitem__(self, key)

        class Paar(tuple):
            def __getitem__(self, i):
                return "umbenannt" if i == 1 else tuple.__getitem__(self, i)

        schlicht, sonder, mit_zahl = karte(1), Karte(fudge=2), {"fudge": 3, 7: "x"}
        h = karteikarten.Kartenhalter()
        h.daten = [(schlicht, "a"), (sonder, "b"), Paar((mit_zahl, "c")), [schlicht, "d"]]
        self.assertEqual(h.get_identifier(), [(1, schlicht, "a"), (99, sonder, "b"),
                                              (3, mit_zahl, "umbenannt"), (1, schlicht, "d")])
        self.assertEqual(h.get_bezeichner(), ["a", "b", "umbenannt", "d"])
        self.assertEqual(h.get_karten(), [schlicht, sonder, mit_zahl, schlicht])
        self.assertEqual(h.get_laenge(), 4)

    def test_a_list_subclass_appends_with_its_own_append(self):
        class Daten(list):
            def append(self, eintrag):
                list.append(self, ("angehaengt",) + eintrag)
        h = karteikarten.Kartenhalter()
        h.daten = Daten()
        h.add_karte("K-1", karte(1))
        self.assertEqual(h.daten, [("angehaengt", karte(1), "K-1")])
        h.daten = "keine Liste"
        self.assertRaises(AttributeError, h.add_karte, "K-2", karte(2))

    def test_long_holders_give_what_short_ones_give(self):
        # Long enough for the walks that ask the memory ahead.
        eintraege = [(karte(i % 97, n=i), "K-%d" % i) for i in range(40000)]
        h = halter(*eintraege)
        self.assertEqual(h.get_bezeichner(), [b for _, b in eintraege])
        karten = h.get_karten()
        self.assertTrue(all(k is e[0] for k, e in zip(karten, eintraege)))
        self.assertEqual(h.get_identifier(), [(d["fudge"], d, b) for d, b in eintraege])
        h.add_karte("K-ohne", {"n": -1})
        self.assertRaises(KeyError, h.convert_to_identifier)
        self.assertEqual(len(h.daten_identifier), 40000)

    def test_replaced_entry_list(self):
        class Daten(list):
            def __len__(self):
                return 42
        h = karteikarten.Kartenhalter()
        h.daten = Daten([(karte(1), "a")])
        self.assertEqual(h.get_laenge(), 42)
        h.daten = None
        self.assertEqual((h.get_laenge(), h.get_bezeichner()), (0, []))

    def test_a_property_of_a_subclass_takes_the_entry_list(self):
        class Halter(karteikarten.Kartenhalter):
            gelesen = []

            @property
            def daten(self):
                Halter.gelesen.append(1)
                return [(karte(4), "p")]

            @daten.setter
            def daten(self, wert):
                pass
        h = Halter()
        self.assertEqual((h.get_laenge(), h.get_bezeichner()), (1, ["p"]))
        self.assertEqual(len(Halter.gelesen), 2)


if __name__ == "__main__":
    unittest.main()
