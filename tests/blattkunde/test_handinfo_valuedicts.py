# -*- coding: utf-8 -*-
import unittest

from handinfo_hilfen import blattkunde, karte, handinfo, LektionsHand
from enum import Enum, WeakEnumValue
from card import Card
from symbols import Strain


class EigenesDict(dict):
    pass


class UnterCard(Card):
    pass


def aufzaehlung(*namen):
    return Enum(*namen, value_type=WeakEnumValue)


def ausspielhand(**specs):
    attribute = dict(("lead" + s, None) for s in ("nord", "ost", "sued", "west"))
    attribute.update(("valuedictlead" + s, {}) for s in ("nord", "ost", "sued", "west"))
    attribute.update(specs)
    return LektionsHand(**attribute)


def abwurfhand(**specs):
    attribute = dict((s + "abwuerfe", None) for s in ("nord", "ost", "sued", "west"))
    attribute.update(specs)
    return LektionsHand(**attribute)


def in_namen(tabelle):
    return dict((blattkunde.kartdict_str_obj_inv[k], v) for k, v in tabelle.items())


class Ausspieltabellen(unittest.TestCase):

    def ausspiel(self, spec, **nr):
        h = ausspielhand(leadnord=spec)
        h.erstelle_valuedict_fuer_lead(**nr)
        return in_namen(h.valuedictleadnord)

    def test_specification_table(self):
        faelle = [
            (None, {}), ([], {}), ({}, {}),
            (["Pik As", "Herz Dame"], {"Pik As": 0, "Herz Dame": 1}),
            ([None, "Pik As"], {"Pik As": 1}),
            (["Pik As", "Pik As"], {"Pik As": 0}),
            ([karte("Karo 2"), "Treff 3"], {"Karo 2": 0, "Treff 3": 1}),
            ({1: ["Karo 7"]}, {"Karo 7": 0}),
            (["Pik As", "Pik Ass"], {}),               # one bad name empties the table
            ([u"Pik As", u"Herz 2"], {"Pik As": 0, "Herz 2": 1}),   # names decoded from JSON
            ("Pik As", {}),
            (aufzaehlung("Treff 2", "Pik As"), {"Treff 2": 0, "Pik As": 1}),
            ({1: aufzaehlung("Treff 2")}, {}),
            (EigenesDict({1: ["Pik As"]}), {}),
            ([UnterCard(karte("Pik As").rank, karte("Pik As").suit)], {}),
            (set(["Pik As"]), {}),
            (5, {}),
        ]
        for spec, erwartet in faelle:
            self.assertEqual(self.ausspiel(spec), erwartet, repr(spec))

    def test_variant_numbers(self):
        spec = {1: ["Karo 7"], 2: ["Pik 3", "Karo 7"]}
        self.assertEqual(self.ausspiel(spec, dict_nr_nord=2), {"Pik 3": 0, "Karo 7": 1})
        self.assertEqual(self.ausspiel(spec, dict_nr_nord=None), {})
        self.assertEqual(self.ausspiel(spec, dict_nr_nord=3), {})
        h = ausspielhand(leadsued=spec, leadwest=spec)
        h.erstelle_valuedict_fuer_lead(1, 1, 2)
        self.assertEqual((in_namen(h.valuedictleadsued), in_namen(h.valuedictleadwest)),
                         ({"Pik 3": 0, "Karo 7": 1}, {"Karo 7": 0}))

    def test_names_and_identities_on_the_lesson_hand(self):
        spec = ["Pik As"]
        alt = {"alt": 1}
        h = ausspielhand(leadnord=spec, valuedictleadnord=alt)
        h.erstelle_valuedict_fuer_lead()
        self.assertIs(h.leadnord, spec)
        self.assertIs(h.minvaluedictnord, h.valuedictleadnord)
        self.assertIsNot(h.valuedictleadnord, alt)
        self.assertEqual(alt, {"alt": 1})
        self.assertTrue(callable(blattkunde.handinfogetter.minvaluedictnord))
        erste = h.valuedictleadost
        h.erstelle_valuedict_fuer_lead()
        self.assertIsNot(h.valuedictleadost, erste)

    def test_missing_attribute_stops_at_that_seat(self):
        h = ausspielhand(leadnord=["Pik As"])
        del h.valuedictleadost
        with self.assertRaises(AttributeError):
            h.erstelle_valuedict_fuer_lead()
        self.assertEqual(in_namen(h.valuedictleadnord), {"Pik As": 0})
        self.assertFalse(hasattr(h, "minvaluedictsued") and isinstance(h.minvaluedictsued, dict))


class Abwurftabellen(unittest.TestCase):

    def abwurf(self, spec, trumps=None, **nr):
        h = abwurfhand(westabwuerfe=spec)
        if trumps is not None:
            h.trumps = trumps
        h.erstelle_valuedict_fuer_abwuerfe(**nr)
        return in_namen(h.valuedictwestabwuerfe)

    def test_trump_bonus_in_a_variant_list(self):
        spec = {1: ["Pik As", "Herz Dame"]}
        for trumps, erwartet in [(Strain[3], {"Pik As": 100, "Herz Dame": 1}), (Strain[2], {"Pik As": 0, "Herz Dame": 101}),
                                 (Strain[4], {"Pik As": 0, "Herz Dame": 1}), (None, {"Pik As": 0, "Herz Dame": 1})]:
            self.assertEqual(self.abwurf(spec, trumps), erwartet, trumps)

    def test_specification_table(self):
        pik = Strain[3]
        faelle = [
            (None, {}), ([], {}), ({}, {}),
            ({1: [karte("Pik As"), karte("Herz 2")]}, {"Pik As": 0, "Herz 2": 1}),   # card objects: no bonus
            ({1: aufzaehlung("Treff 2", "Pik As")}, {"Treff 2": 0, "Pik As": 101}),
            ({1: ("Pik As", "Herz 2")}, {}),
            ({1: (karte("Herz 2"), karte("Pik 4"))}, {"Herz 2": 0, "Pik 4": 1}),
            ({1: "Pik As"}, {}),
            ({2: ["Karo 7"]}, {}),
            (["Pik As", None], {}),
            (["Pik As", "Pik As"], {"Pik As": 0}),
            (["Pik As", "Herz 3"], {"Pik As": 0, "Herz 3": 1}),                    # a sequence: no bonus
            ([u"Pik As"], {"Pik As": 0}),
            ([UnterCard(karte("Karo 5").rank, karte("Karo 5").suit)], {"Karo 5": 0}),
            (aufzaehlung("Treff 2", "Pik As"), {"Treff 2": 0, "Pik As": 1}),
            ("Pik As", {}),
            (set(["Pik As"]), {}),
        ]
        for spec, erwartet in faelle:
            self.assertEqual(self.abwurf(spec, pik), erwartet, repr(spec))

    def test_names_order_and_failure(self):
        spec = {2: ["Karo 7"], 1: []}
        h = abwurfhand(westabwuerfe=spec, suedabwuerfe=["Pik 2"])
        alt = {"alt": 1}
        h.valuedictwestabwuerfe = alt
        h.erstelle_valuedict_fuer_abwuerfe(dict_nr_west=2)
        self.assertIs(h.westabwuerfe, spec)
        self.assertIs(h.minvaluedictabwuerfewest, spec)
        self.assertEqual(in_namen(h.valuedictwestabwuerfe), {"Karo 7": 0})
        self.assertEqual(in_namen(h.valuedictsuedabwuerfe), {"Pik 2": 0})
        self.assertEqual(alt, {"alt": 1})
        del h.ostabwuerfe
        h.minvaluedictabwuerfesued = "alt"
        with self.assertRaises(AttributeError):
            h.erstelle_valuedict_fuer_abwuerfe()
        self.assertEqual(in_namen(h.valuedictwestabwuerfe), {})           # variant 1 is empty
        self.assertEqual((h.valuedictostabwuerfe, h.valuedictsuedabwuerfe), ({}, {}))
        self.assertEqual(h.minvaluedictabwuerfesued, "alt")

    def test_on_an_object_without_specifications(self):
        h = LektionsHand()
        with self.assertRaises(AttributeError):
            h.erstelle_valuedict_fuer_abwuerfe()
        self.assertEqual([h.valuedictnordabwuerfe, h.valuedictostabwuerfe, h.valuedictsuedabwuerfe,
                          h.valuedictwestabwuerfe], [{}, {}, {}, {}])


class Zusammenspiel(unittest.TestCase):

    def test_trump_bonus_after_the_bid_translation(self):
        info = handinfo()
        for s in ("nord", "ost", "sued", "west"):
            setattr(info.hand, s + "abwuerfe", None)
        info.hand.westabwuerfe = {1: ["Herz As", "Pik 2"]}
        info.hand.erstelle_valuedict_fuer_abwuerfe()
        self.assertEqual(info.minvaluedictabwuerfewest(karte("Herz As")), 0)
        info.uebersetze_reizung(["1Pik", "p", "4Herz", "p", "p", "p"])
        info.hand.erstelle_valuedict_fuer_abwuerfe()
        self.assertEqual(info.minvaluedictabwuerfewest(karte("Herz As")), 100)
        self.assertEqual(info.minvaluedictabwuerfewest(karte("Pik 2")), 1)
        self.assertEqual(info.minvaluedictabwuerfewest(karte("Treff 4")), 10001)
        self.assertIs(info.hand.minvaluedictabwuerfewest, info.hand.westabwuerfe)


if __name__ == "__main__":
    unittest.main()
