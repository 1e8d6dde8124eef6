# -*- coding: utf-8 -*-
"""HaendesammlungContainer: queries and updates routed to the collections of a
name, and updates and saving for every collection."""
import unittest

from kx7 import karteikarten
import fakes
from fakes import container, halter


def Sammlung(name, protokoll, **antworten):
    """A fake collection that answers every operation (None unless given)."""
    return fakes.Sammlung(protokoll, name, alle=True, **antworten)


class Name(object):
    """A name that notes when its own __eq__ decides a comparison."""

    def __init__(self, text, wer, log):
        self.text, self.wer, self.log = text, wer, log

    def __eq__(self, other):
        self.log.append(self.wer)
        return self.text == getattr(other, "text", other)


# method, collection query, start value, takes voraus
ABFRAGEN = [
    ("get_due_today_richtige_sammlung", "get_due_today", None, False),
    ("get_noch_nicht_due_richtige_sammlung", "anzahl_due_none", None, False),
    ("get_anzahl_neue_karte_heute_faellig_gestellt", "get_anzahl_vormals_neu_heute", None, False),
    ("anzahl_karte_erfolgreich_gelernt_richtige_sammlung", "anzahl_karte_erfolgreich_gelernt", 0, False),
    ("erfolgreich_wiederholte_karten_richtige_sammlung", "anzahl_erfolgreich_wiederholte_karten", 0, False),
    ("get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt_richtige_sammlung",
     "get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt", set(), False),
    ("get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt_richtige_sammlung_due_heute",
     "get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt_due_heute", set(), False),
    ("get_heute_due_nicht_heute_faellig_gestellt_richtige_sammlung",
     "get_heute_due_nicht_heute_faellig_gestellt", set(), True),
]


def aufrufen(c, methode, name, mit_voraus, voraus=600):
    f = getattr(c, methode)
    return f(name, voraus) if mit_voraus else f(name)


class RoutedQueries(unittest.TestCase):

    def test_no_match_returns_the_start_value_and_asks_nobody(self):
        for methode, _, start, mit_voraus in ABFRAGEN:
            log = []
            andere = Sammlung("Alpha", log)
            for c in (container(), container(andere)):
                for name in ("Beta", "alpha", "Alpha_vergessen"):
                    ergebnis = aufrufen(c, methode, name, mit_voraus)
                    self.assertEqual(type(ergebnis), type(start), methode)
                    self.assertEqual(ergebnis, start, methode)
            self.assertEqual(log, [], methode)
        # a new set each call
        c = container()
        m = c.get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt_richtige_sammlung
        self.assertIsNot(m("X"), m("X"))

    def test_every_match_is_asked_and_the_last_answer_wins(self):
        for methode, query, _, mit_voraus in ABFRAGEN:
            log = []
            erste, letzte = object(), object()
            a1 = Sammlung("Alpha", log, **{query: erste})
            b = Sammlung("Beta", log, **{query: object()})
            a2 = Sammlung("Alpha", log, **{query: letzte})
            c = container(a1, b, a2)
            voraus = [600]
            # an equal name that is another object matches
            ergebnis = aufrufen(c, methode, "".join(["Al", "pha"]), mit_voraus, voraus)
            self.assertIs(ergebnis, letzte, methode)
            kwargs = {"voraus": voraus} if mit_voraus else {}
            self.assertEqual(log, [(a1, query, (), kwargs), (a2, query, (), kwargs)], methode)
            if mit_voraus:
                self.assertIs(log[0][3]["voraus"], voraus)
        # the answer is passed through unexamined, None included
        c = container(Sammlung("A", [], get_due_today=None), Sammlung("A", [], get_due_today="x"))
        self.assertEqual(c.get_due_today_richtige_sammlung("A"), "x")
        c.liste_aller_sammlungen.reverse()
        self.assertIsNone(c.get_due_today_richtige_sammlung("A"))

    def test_the_collections_name_is_the_left_operand(self):
        log = []
        c = container(Sammlung(Name("A", "sammlung", log), []))
        c.get_due_today_richtige_sammlung(Name("A", "gegeben", log))
        self.assertEqual(log[0], "sammlung")

    def test_an_error_ends_the_walk(self):
        log = []
        a1 = Sammlung("A", log, anzahl_due_none=KeyError("kaputt"))
        a2 = Sammlung("A", log, anzahl_due_none=3)
        c = container(a1, a2)
        self.assertRaises(KeyError, c.get_noch_nicht_due_richtige_sammlung, "A")
        self.assertEqual([e[0] for e in log], [a1])

    def test_arguments_are_checked_by_the_runtime(self):
        c = container()
        self.assertEqual(c.get_due_today_richtige_sammlung(name="A"), None)
        self.assertEqual(c.get_heute_due_nicht_heute_faellig_gestellt_richtige_sammlung(voraus=1, name="A"), set())
        for aufruf in (lambda: c.get_due_today_richtige_sammlung(),
                       lambda: c.get_due_today_richtige_sammlung("A", 600),
                       lambda: c.get_due_today_richtige_sammlung(nam="A"),
                       lambda: c.get_heute_due_nicht_heute_faellig_gestellt_richtige_sammlung("A"),
                       lambda: c.get_faellige_richtige_sammlung("A")):
            self.assertRaises(TypeError, aufruf)

    def test_doc_texts(self):
        C = karteikarten.HaendesammlungContainer
        self.assertEqual(C.erfolgreich_wiederholte_karten_richtige_sammlung.__doc__, "deprecated?")
        self.assertTrue(C.get_faellige_richtige_sammlung.__doc__.startswith("deprecated"))
        self.assertIn("vorauslernen", C.get_faellige_richtige_sammlung.__doc__)


class DueCardsOfOneName(unittest.TestCase):
    """get_faellige_richtige_sammlung: the due card dicts of every collection of
    the name, each dict object once, in collection and holder order."""

    def test_card_dicts_of_all_matches_each_object_once(self):
        geteilt, d1, d2, gleich = {"fudge": 1}, {"fudge": 2}, {"fudge": 3}, {"fudge": 3}
        log = []
        a1 = Sammlung("A", log, get_faellige_cards=halter(d1, geteilt, d1))
        b = Sammlung("B", log, get_faellige_cards=halter({"fudge": 9}))
        a2 = Sammlung("A", log, get_faellige_cards=halter(geteilt, d2, gleich))
        c = container(a1, b, a2)
        ergebnis = c.get_faellige_richtige_sammlung("A", 600)
        self.assertEqual([id(k) for k in ergebnis], [id(d1), id(geteilt), id(d2), id(gleich)])
        self.assertEqual(log, [(a1, "get_faellige_cards", (), {"voraus": 600}),
                               (a2, "get_faellige_cards", (), {"voraus": 600})])

    def test_no_match_or_empty_holder_gives_a_new_empty_list(self):
        c = container(Sammlung("A", [], get_faellige_cards=halter()))
        for name in ("A", "B"):
            self.assertEqual(c.get_faellige_richtige_sammlung(name=name, voraus=0), [])
        self.assertIsNot(c.get_faellige_richtige_sammlung("A", 0), c.get_faellige_richtige_sammlung("A", 0))

    def test_a_collection_without_a_holder_fails(self):
        c = container(Sammlung("A", [], get_faellige_cards=None))
        self.assertRaises(AttributeError, c.get_faellige_richtige_sammlung, "A", 0)


class FakeCf(object):
    def __init__(self, jetzt):
        self.jetzt, self.aufrufe = jetzt, []

    def get_now_startzeit(self, *args, **kwargs):
        self.aufrufe.append((args, kwargs))
        if isinstance(self.jetzt, Exception):
            raise self.jetzt
        return self.jetzt


class RoutedUpdates(unittest.TestCase):

    def setUp(self):
        self.log = []
        self.a1 = Sammlung("A", self.log)
        self.b = Sammlung("B", self.log)
        self.a2 = Sammlung("A", self.log)
        self.c = container(self.a1, self.b, self.a2)

    def test_every_collection_of_the_name_in_list_order_with_the_keywords(self):
        wert, karte = ["K-1"], object()
        faelle = [
            ("set_metadaten_richtige_sammlung", ("A", "neu", wert),
             "set_metadata", {"key": "neu", "wert": wert}),
            ("remove_from_again_in_queue_metadata_richtige_sammlung", ("A", "heute_falsch", karte),
             "remove_from_metadata", {"key": "heute_falsch", "card": karte}),
            ("aendere_karteikarte_in_dictionary_richtige_sammlung", ("A", karte),
             "aendere_karteikarte_in_dictionary", {"karteikarte": karte}),
        ]
        for methode, args, operation, kwargs in faelle:
            del self.log[:]
            self.assertIsNone(getattr(self.c, methode)(*args), methode)
            self.assertEqual(self.log, [(self.a1, operation, (), kwargs), (self.a2, operation, (), kwargs)])
            for eintrag in self.log:  # the caller's objects, not copies
                for k in kwargs:
                    self.assertIs(eintrag[3][k], kwargs[k])

    def test_saving_by_name_hands_over_each_collection_itself(self):
        name = "".join(["A"])
        self.c.dictionary_speichern_richtige_sammlung(modus=True, name=name)
        self.assertEqual(self.log, [(self.a1, "dictionary_speichern", (), {"name": "A", "dictionary": self.a1,
                                                                            "modus": True}),
                                    (self.a2, "dictionary_speichern", (), {"name": "A", "dictionary": self.a2,
                                                                            "modus": True})])
        self.assertIs(self.log[1][3]["name"], name)
        self.assertIs(self.log[1][3]["dictionary"], self.a2)

    def test_the_given_name_is_the_left_operand(self):
        log = []
        c = container(Sammlung(Name("A", "sammlung", log), []))
        c.set_metadaten_richtige_sammlung(Name("A", "gegeben", log), "neu", 1)
        self.assertEqual(log[0], "gegeben")

    def test_every_collection(self):
        wert = []
        self.assertIsNone(self.c.set_metadaten_alle_sammlungen(key="alt", wert=wert))
        self.assertEqual([(s, op, kw) for s, op, _, kw in self.log],
                         [(s, "set_metadata", {"key": "alt", "wert": []}) for s in (self.a1, self.b, self.a2)])
        self.assertTrue(all(e[3]["wert"] is wert for e in self.log))
        del self.log[:]
        self.assertIsNone(self.c.dictionary_speichern_alle_sammlungen())
        self.assertEqual(self.log, [(s, "dictionary_speichern", (), {"name": s.name, "dictionary": s, "modus": False})
                                    for s in (self.a1, self.b, self.a2)])
        self.assertIs(self.log[0][3]["modus"], False)
        self.assertRaises(TypeError, self.c.dictionary_speichern_alle_sammlungen, False)

    def test_nothing_matches_nothing_is_called(self):
        for c in (container(), self.c):
            c.set_metadaten_richtige_sammlung("a", "neu", 1)
            c.remove_from_again_in_queue_metadata_richtige_sammlung("C", "again_in_queue", 1)
            c.aendere_karteikarte_in_dictionary_richtige_sammlung("A ", 1)
            c.dictionary_speichern_richtige_sammlung("A_vergessen", False)
        container().set_metadaten_alle_sammlungen("neu", 1)
        container().dictionary_speichern_alle_sammlungen()
        self.assertEqual(self.log, [])

    def test_a_failing_collection_stops_the_pass_and_nothing_is_undone(self):
        self.b.antworten["dictionary_speichern"] = IOError("voll")
        self.assertRaises(IOError, self.c.dictionary_speichern_alle_sammlungen)
        self.assertEqual([e[0] for e in self.log], [self.a1, self.b])
        del self.log[:]
        self.a1.antworten["set_metadata"] = ValueError("nein")
        self.assertRaises(ValueError, self.c.set_metadaten_richtige_sammlung, "A", "neu", 1)
        self.assertEqual([e[0] for e in self.log], [self.a1])

    def test_required_arguments(self):
        for aufruf in (lambda: self.c.set_metadaten_richtige_sammlung("A", "neu"),
                       lambda: self.c.dictionary_speichern_richtige_sammlung("A"),
                       lambda: self.c.aendere_karteikarte_in_dictionary_richtige_sammlung("A", card=1),
                       lambda: self.c.set_metadaten_alle_sammlungen("neu", 1, 2)):
            self.assertRaises(TypeError, aufruf)
        self.assertEqual(self.log, [])


class AppendNow(unittest.TestCase):
    """append_now_to_richtige_sammlung(key, wert, name=""): one moment of the
    time service for every collection of the name."""

    def setUp(self):
        self.alter_cf = karteikarten.cf
        self.jetzt = object()
        self.cf = karteikarten.cf = FakeCf(self.jetzt)
        self.log = []
        self.a1, self.b, self.a2 = Sammlung("A", self.log), Sammlung("B", self.log), Sammlung("A", self.log)
        self.c = container(self.a1, self.b, self.a2)
        self.c.startzeit_tag = 5

    def tearDown(self):
        karteikarten.cf = self.alter_cf

    def test_one_moment_for_every_match(self):
        wert = ["K-1"]
        self.assertIsNone(self.c.append_now_to_richtige_sammlung("heute_falsch", wert, "A"))
        self.assertEqual(self.cf.aufrufe, [((5,), {})])
        kwargs = {"key": "heute_falsch", "wert": wert, "now": self.jetzt}
        self.assertEqual(self.log, [(self.a1, "append_to_metadata", (), kwargs),
                                    (self.a2, "append_to_metadata", (), kwargs)])
        self.assertIs(self.log[1][3]["now"], self.jetzt)
        self.assertIs(self.log[1][3]["wert"], wert)

    def test_the_time_service_is_asked_even_when_nothing_matches(self):
        for c in (container(), self.c):
            c.append_now_to_richtige_sammlung(key="k", wert=1, name="C")
        self.assertEqual(len(self.cf.aufrufe), 2)
        self.assertEqual(self.log, [])

    def test_a_false_name_stands_for_sammlungsort_name(self):
        for name in ("", None, 0):
            del self.log[:]
            self.c.sammlungsort_name = "B"
            if name == "":
                self.c.append_now_to_richtige_sammlung("k", 1)
            else:
                self.c.append_now_to_richtige_sammlung("k", 1, name)
            self.assertEqual([e[0] for e in self.log], [self.b])

    def test_without_sammlungsort_name_a_false_name_fails_before_anything_runs(self):
        self.assertRaises(AttributeError, self.c.append_now_to_richtige_sammlung, "k", 1)
        self.assertEqual(self.cf.aufrufe, [])
        self.assertEqual(self.log, [])
        # a given name never reads it
        self.c.append_now_to_richtige_sammlung("k", 1, "B")
        self.assertEqual([e[0] for e in self.log], [self.b])

    def test_an_error_of_the_time_service_touches_no_collection(self):
        self.cf.jetzt = RuntimeError("uhr")
        self.assertRaises(RuntimeError, self.c.append_now_to_richtige_sammlung, "k", 1, "A")
        self.assertEqual(self.log, [])


if __name__ == "__main__":
    unittest.main()
