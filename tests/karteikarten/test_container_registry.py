# -*- coding: utf-8 -*-
"""HaendesammlungContainer as a registry: construction, lookups by name,
forgotten-cards names, learning-ahead days and made collections."""
import unittest

from kx7 import karteikarten


class Sammlung(object):
    """A collection that only has a name and records what it is asked."""

    def __init__(self, name, fehler=None):
        self.name = name
        self.fehler = fehler
        self.aufrufe = []

    def set_vorauslernen_tage(self, **kw):
        self.aufrufe.append(("set_vorauslernen_tage", kw))
        if self.fehler:
            raise self.fehler


class Namenlos(object):
    pass


def container(*sammlungen):
    c = karteikarten.HaendesammlungContainer("zb", 600, 3)
    for s in sammlungen:
        c.add(s)
    return c


class Construction(unittest.TestCase):

    def test_class_and_attributes(self):
        cls = karteikarten.HaendesammlungContainer
        self.assertEqual(cls.__bases__, (object,))
        self.assertEqual(cls.__module__, "kx7.karteikarten")
        self.assertEqual(cls.__doc__,
                         " stellt Funktionen bereit, die ueber alle Haendesammlungen gleichzeitig laufen ")
        zb = object()
        c = cls(startzeit_tag=3, vorauslernen=None, zeitberechnung=zb)
        self.assertEqual(sorted(vars(c)),
                         ["liste_aller_sammlungen", "startzeit_tag", "vorauslernen", "zeitberechnung"])
        self.assertIs(c.zeitberechnung, zb)
        self.assertIsNone(c.vorauslernen)
        self.assertEqual(c.liste_aller_sammlungen, [])
        self.assertIsNot(c.liste_aller_sammlungen, cls(zb, 0, 3).liste_aller_sammlungen)
        with self.assertRaises(TypeError):
            cls(zb, 0)

    def test_attributes_can_be_replaced_by_name(self):
        c = container()
        c.archiv_liste_aller_sammlungen = ["a"]
        c.liste_aller_sammlungen = [Sammlung("x")]
        self.assertEqual(c.get_index_from_name("x"), 0)


class AddAndRemove(unittest.TestCase):

    def test_same_collection_twice_and_remove_takes_the_first(self):
        a, b = Sammlung("A"), Sammlung("B")
        c = container(a, b, a)
        self.assertEqual(c.liste_aller_sammlungen, [a, b, a])
        c.remove(sammlung=a)
        self.assertEqual(c.liste_aller_sammlungen, [b, a])
        with self.assertRaises(ValueError):
            c.remove(Sammlung("C"))
        self.assertEqual(c.liste_aller_sammlungen, [b, a])

    def test_remove_alle_gives_a_new_list_and_leaves_the_old_one(self):
        a = Sammlung("A")
        c = container(a)
        alt = c.liste_aller_sammlungen
        self.assertIsNone(c.remove_alle_haendesammlungen())
        self.assertEqual(c.liste_aller_sammlungen, [])
        self.assertEqual(alt, [a])


class Lookup(unittest.TestCase):

    def test_empty_registry(self):
        c = container()
        self.assertEqual(c.get_index_from_name("A"), -1)
        self.assertIsNone(c.get_richtige_sammlung("A"))
        self.assertIs(c.check_vergessen(), False)
        c.iterate_change_name()
        c.set_vorauslernen_tage(5)
        self.assertEqual(c.vorauslernen, 600)

    def test_first_match_wins_and_names_compare_exactly(self):
        erste, zweite = Sammlung("Beta"), Sammlung("Beta")
        c = container(Sammlung("Alpha"), erste, Sammlung(None), zweite)
        self.assertEqual(c.get_index_from_name(name="Beta"), 1)
        self.assertIs(c.get_richtige_sammlung(name="Beta"), erste)
        for name, index in [("Beta ", -1), ("beta", -1), (u"Beta", 1), (None, 2), ("Alpha", 0), ("", -1)]:
            self.assertEqual(c.get_index_from_name(name), index, name)
            gefunden = c.get_richtige_sammlung(name)
            self.assertIs(gefunden, None if index == -1 else c.liste_aller_sammlungen[index], name)

    def test_collection_without_name_fails_when_reached(self):
        c = container(Sammlung("A"), Namenlos())
        self.assertEqual(c.get_index_from_name("A"), 0)
        with self.assertRaises(AttributeError):
            c.get_index_from_name("B")
        with self.assertRaises(AttributeError):
            c.get_richtige_sammlung("B")


class ForgottenCardsNames(unittest.TestCase):

    def test_check_vergessen(self):
        faelle = [
            (["Kurs", "Kurs_vergessen"], True),
            (["vergessen"], True),
            (["Kurs_Vergessen"], False),
            (["Kurs_vergessenX"], False),
            (["Kurs", "Alpha"], False),
        ]
        for namen, erwartet in faelle:
            c = container(*[Sammlung(n) for n in namen])
            self.assertIs(c.check_vergessen(), erwartet, namen)

    def test_iterate_change_name_appends_each_time(self):
        a, b = Sammlung("A"), Sammlung(u"B")
        c = container(a, b)
        c.iterate_change_name()
        c.iterate_change_name()
        self.assertEqual([a.name, b.name], ["A_vergessen_vergessen", u"B_vergessen_vergessen"])
        self.assertIs(c.check_vergessen(), True)

    def test_iterate_change_name_stops_at_a_collection_without_name(self):
        a, b = Sammlung("A"), Sammlung("B")
        c = container(a, Namenlos(), b)
        with self.assertRaises(AttributeError):
            c.iterate_change_name()
        self.assertEqual([a.name, b.name], ["A_vergessen", "B"])


class LearningAheadDays(unittest.TestCase):

    def test_every_collection_gets_zahl_by_keyword(self):
        zahl = [2]
        a, b = Sammlung("A"), Sammlung("A")
        c = container(a, b)
        self.assertIsNone(c.set_vorauslernen_tage(zahl=zahl))
        for s in (a, b):
            self.assertEqual(s.aufrufe, [("set_vorauslernen_tage", {"zahl": zahl})])
            self.assertIs(s.aufrufe[0][1]["zahl"], zahl)
        self.assertEqual(c.vorauslernen, 600)

    def test_a_failing_collection_stops_the_walk(self):
        a, b, d = Sammlung("A"), Sammlung("B", fehler=RuntimeError("kaputt")), Sammlung("D")
        c = container(a, b, d)
        with self.assertRaises(RuntimeError):
            c.set_vorauslernen_tage(3)
        self.assertEqual((len(a.aufrufe), len(b.aufrufe), len(d.aufrufe)), (1, 1, 0))


class MadeCollections(unittest.TestCase):

    def setUp(self):
        self.original = karteikarten.Haendesammlung
        self.gebaut = []
        testfall = self

        class FakeHaendesammlung(object):
            def __init__(self, **kw):
                if kw.get("vorauslernen") == "kaputt":
                    raise ValueError("kaputt")
                self.kw = kw
                testfall.gebaut.append(self)

        karteikarten.Haendesammlung = FakeHaendesammlung

    def tearDown(self):
        karteikarten.Haendesammlung = self.original

    def test_make_new_builds_without_name_and_registers_nothing(self):
        zb = object()
        c = karteikarten.HaendesammlungContainer(zb, 30, 4)
        erste, zweite = c.make_new(), c.make_new()
        self.assertIsNot(erste, zweite)
        self.assertEqual(erste.kw, {"zeitberechnung": zb, "vorauslernen": 30, "startzeit_tag": 4})
        self.assertIs(erste.kw["zeitberechnung"], zb)
        self.assertEqual(c.liste_aller_sammlungen, [])
        self.assertFalse(hasattr(c, "aktuelle_haendesammlung"))

    def test_make_aktuelle_sammlung_registers_each_and_keeps_the_last(self):
        c = container()
        self.assertIsNone(c.make_aktuelle_sammlung())
        c.make_aktuelle_sammlung()
        self.assertEqual(c.liste_aller_sammlungen, self.gebaut)
        self.assertEqual(len(self.gebaut), 2)
        self.assertIs(c.aktuelle_haendesammlung, self.gebaut[1])
        self.assertEqual(self.gebaut[0].kw, {"zeitberechnung": "zb", "vorauslernen": 600, "startzeit_tag": 3})

    def test_a_failing_constructor_leaves_the_container_unchanged(self):
        c = karteikarten.HaendesammlungContainer("zb", "kaputt", 3)
        with self.assertRaises(ValueError):
            c.make_aktuelle_sammlung()
        self.assertEqual(c.liste_aller_sammlungen, [])
        self.assertFalse(hasattr(c, "aktuelle_haendesammlung"))


if __name__ == "__main__":
    unittest.main()
