# -*- coding: utf-8 -*-
import sys
import types
import unittest

from handinfo_hilfen import blattkunde, karte, LektionsHand, LogLeser, handinfo


class AufgezeichneteHand(blattkunde.handinfogetter):
    """Stands in for the lesson hand: records its keywords."""
    aufrufe = []
    mode = 1

    def __init__(self, **kw):
        AufgezeichneteHand.aufrufe.append(kw)
        self.fehler = (kw.get("hand") or {}).get("fehler", False)
        self.nord, self.sued = ["Pik As"], ["Herz As"]
        self.ost, self.west = {0: ["Karo As"]}, {0: ["Treff As"]}
        self.ausspiel = "Karo As"


class OhneMode(AufgezeichneteHand):
    mode = property(lambda self: 1 / 0)


class Konstruktion(unittest.TestCase):

    def setUp(self):
        self.alte_hand = blattkunde.Hand
        blattkunde.Hand = AufgezeichneteHand
        AufgezeichneteHand.aufrufe = []

    def tearDown(self):
        blattkunde.Hand = self.alte_hand

    def test_attributes_and_lesson_hand(self):
        h = blattkunde.handinfogetter(7, hand={"x": 1})
        self.assertEqual(AufgezeichneteHand.aufrufe,
                         [{"zahl": 7, "zq_modus": False, "erster_start": None, "hand": {"x": 1}}])
        self.assertIsInstance(h.hand, AufgezeichneteHand)
        self.assertEqual((h.fehler, h.mode, h.akzeptiere_ausspiel, h.ausspiel), (False, 1, "nein", None))
        self.assertEqual((h.sued, h.ost, h.west, h.nord), ([], {}, {}, []))
        for name in ("edict", "edict_obj", "edict_obj_inv", "edict_inv", "erklaerunggebote"):
            self.assertEqual(getattr(h, name), {})
        for name in ("nordgebote", "ostrot", "westreizung", "suedgebote"):
            self.assertEqual(getattr(h, name), [])
        self.assertIs(h.leveldict, blattkunde.leveldict)
        self.assertIs(h.straindict, blattkunde.straindict)
        self.assertIn("gui48zq", sys.modules)
        self.assertIsNot(blattkunde.handinfogetter().nordgebote, h.nordgebote)

    def test_hand_object_passed_unless_equal_to_none(self):
        for objekt in ({}, 0, False, ""):
            AufgezeichneteHand.aufrufe = []
            blattkunde.handinfogetter(handobjekt=objekt)
            self.assertIs(AufgezeichneteHand.aufrufe[0]["objekt"], objekt)
        AufgezeichneteHand.aufrufe = []
        blattkunde.handinfogetter(1, None, True, 5)
        self.assertNotIn("objekt", AufgezeichneteHand.aufrufe[0])
        self.assertEqual(AufgezeichneteHand.aufrufe[0]["zq_modus"], True)

    def test_error_flag_counts_only_values_equal_to_true(self):
        for wert, fehler in [(1, True), (True, True), (2, False), ("ja", False), (None, False)]:
            self.assertIs(blattkunde.handinfogetter(hand={"fehler": wert}).fehler, fehler)

    def test_missing_mode_gives_zero_and_one_debug_line(self):
        blattkunde.Hand = OhneMode
        leser = LogLeser()
        self.assertEqual(blattkunde.handinfogetter().mode, 0)
        self.assertEqual(leser.zeilen(), ["self.mode kann nicht aufgerufen werden!"])

    def test_lesson_hand_failure_passes(self):
        def kaputt(**kw):
            raise KeyError("spieler")
        blattkunde.Hand = kaputt
        with self.assertRaises(KeyError):
            blattkunde.handinfogetter()

    def test_missing_window_module_ends_construction(self):
        gesichert = sys.modules.pop("gui48zq")
        sys.modules["gui48zq"] = None   # an import of it fails
        try:
            with self.assertRaises(ImportError):
                blattkunde.handinfogetter()
        finally:
            sys.modules["gui48zq"] = gesichert

    def test_getinfo_shares_the_seat_hands(self):
        h = blattkunde.handinfogetter()
        h.getinfo()
        for seat in ("sued", "ost", "west", "nord"):
            self.assertIs(getattr(h, seat), getattr(h.hand, seat))
        self.assertEqual(h.ausspiel, "Karo As")
        h.nord.append("Pik Koenig")
        self.assertEqual(h.hand.nord, ["Pik As", "Pik Koenig"])
        del h.hand.ausspiel
        h.getinfo()
        self.assertIsNone(h.ausspiel)
        del h.hand.west
        with self.assertRaises(AttributeError):
            h.getinfo()


class Kartenwerte(unittest.TestCase):

    def setUp(self):
        self.h = handinfo(
            valuedictleadwest={karte("Pik As"): 0}, valuedictleadost={}, valuedictleadnord={},
            valuedictleadsued={karte("Herz 3"): 2},
            valuedictwestabwuerfe={karte("Herz As"): 100}, valuedictostabwuerfe={karte("Pik 2"): 0},
            valuedictsuedabwuerfe={}, valuedictnordabwuerfe={})

    def test_listed_cards_give_their_value(self):
        leser = LogLeser()
        self.assertEqual(self.h.minvaluedictwest(karte("Pik As")), 0)
        self.assertEqual(self.h.minvaluedictsued(karte=karte("Herz 3")), 2)
        self.assertEqual(self.h.minvaluedictabwuerfewest(karte("Herz As")), 100)
        self.assertEqual(self.h.minvaluedictabwuerfeost(karte("Pik 2")), 0)
        self.assertEqual(leser.zeilen(), ["b ist: 0", "b ist: 100", "b ist: 0"])

    def test_unlisted_leads_tie_at_9999_with_the_seats_log_lines(self):
        faelle = [("minvaluedictwest", ["B ist 9999", "karte: 7D"]), ("minvaluedictost", ["B ist 9999"]),
                  ("minvaluedictnord", ["B ist 9999"]), ("minvaluedictsued", [])]
        for methode, zeilen in faelle:
            leser = LogLeser()
            self.assertEqual(getattr(self.h, methode)(karte("Karo 7")), 9999)
            self.assertEqual(leser.zeilen(), zeilen, methode)
        for falsch in (None, "Pik As"):
            self.assertEqual(self.h.minvaluedictwest(falsch), 9999)

    def test_unlisted_discards_rank_by_rank(self):
        leser = LogLeser()
        self.assertEqual(self.h.minvaluedictabwuerfesued(karte("Treff 2")), 9999)
        self.assertEqual(self.h.minvaluedictabwuerfenord(karte("Karo As")), 10011)
        self.assertEqual(self.h.minvaluedictabwuerfenord(karte("Pik As")), 10011)
        zeilen = leser.zeilen()
        self.assertEqual(zeilen[:5], ["karte: 2C", repr(vars(karte("Treff 2"))).decode("ascii"), "0", "B ist 9999",
                                      "karte: AD"])
        self.assertEqual(zeilen[-1], "B ist 10011")

    def test_discard_of_something_that_is_no_card_raises(self):
        leser = LogLeser()
        with self.assertRaises(TypeError):
            self.h.minvaluedictabwuerfeost()
        self.assertEqual(leser.zeilen(), ["karte: None"])
        with self.assertRaises(TypeError):
            self.h.minvaluedictabwuerfeost("Pik As")

    def test_missing_tables_count_as_missing_cards(self):
        h = handinfo()
        self.assertEqual(h.minvaluedictost(karte("Pik As")), 9999)
        self.assertEqual(h.minvaluedictabwuerfewest(karte("Pik 3")), 10000)
        self.assertEqual(LektionsHand().minvaluedictsued(karte("Pik As")), 9999)   # no `hand` at all


if __name__ == "__main__":
    unittest.main()
