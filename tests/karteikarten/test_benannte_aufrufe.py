# -*- coding: utf-8 -*-
"""The answer's calls of the manager's and the container's own methods by
name: a replacement receives the arguments as the answer writes them,
positional or by keyword, with a parameter left to its default left out."""
import unittest

from kx7 import karteikarten
from test_verwaltung_scheduler import SchedulerTestCase


class NamedCalls(SchedulerTestCase):

    def test_replacements_get_the_arguments_as_written(self):
        aufrufe = set()

        def ersetzen(objekt, name):
            eigen = getattr(objekt, name)

            def ersatz(*args, **kw):
                aufrufe.add((name, len(args), tuple(sorted(kw))))
                return eigen(*args, **kw)
            setattr(objekt, name, ersatz)

        for name in ("add_cardid_to_schon_gelernt", "remove_from_again_in_queue", "set_reps", "get_metadaten",
                     "set_metadaten", "get_now", "due_fudge_nochmal_aendern", "get_seconds_since_epoch"):
            ersetzen(self.v, name)
        for name in ("set_metadaten_richtige_sammlung", "remove_from_again_in_queue_metadata_richtige_sammlung",
                     "get_index_from_name"):
            ersetzen(self.v.hc, name)
        self.v.schedule(card=self.karte(), response="again")                   # into the again queue
        self.v.schedule(card=self.karte(), response="easy")                    # out of it
        self.v.schedule(card=self.gelernt(name="Kurs-2"), response="again")    # forgotten now
        self.assertEqual(sorted(aufrufe), [
            ("add_cardid_to_schon_gelernt", 0, ("card", "key")),
            ("add_cardid_to_schon_gelernt", 1, ("key",)),
            ("due_fudge_nochmal_aendern", 1, ()),
            ("get_index_from_name", 0, ("name",)),
            ("get_metadaten", 1, ()),
            ("get_now", 0, ()),
            ("get_seconds_since_epoch", 0, ()),
            ("remove_from_again_in_queue", 1, ()),
            ("remove_from_again_in_queue_metadata_richtige_sammlung", 0, ("key", "name", "wert")),
            ("set_metadaten", 2, ()),
            ("set_metadaten_richtige_sammlung", 0, ("key", "name", "wert")),
            ("set_metadaten_richtige_sammlung", 1, ("key", "wert")),
            ("set_reps", 0, ("reizung",)),
        ])


class HeapNamedCalls(unittest.TestCase):

    def test_a_replaced_check_int_or_do_decides(self):
        tripel = [(5, {"fudge": 5}, "K-1"), (2, {"fudge": 2}, "K-2")]

        class Paare(karteikarten.Heap_umwandler):
            def check_int(self):
                return 0          # false: the path of pairs, through do

            def do(self):
                return "do"
        self.assertEqual(Paare(tripel).do_from_list(), "do")
        h = karteikarten.Heap_umwandler(tripel)
        h.check_int = lambda: "ja"    # true: the caller's own tuples
        self.assertEqual(h.do_from_list(), [tripel[1]])
        h = karteikarten.Heap_umwandler([({"fudge": 1}, "K-1")])
        h.do = lambda: "auf der Instanz"
        self.assertEqual(h.do_from_list(), "auf der Instanz")


if __name__ == "__main__":
    unittest.main()
