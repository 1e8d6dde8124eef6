# -*- coding: utf-8 -*-
import copy
import pickle
import unittest

from card import Card
from call import Call, Bid, Pass, Double, Redouble
from symbols import Rank, Suit, Level, Strain


class CardTest(unittest.TestCase):

    def test_equal_and_hashed_by_rank_and_suit(self):
        tabelle = {Card(Rank[12], Suit[3]): "Pik As"}
        neu = Card(Rank[12], Suit[3])
        self.assertEqual(tabelle[neu], "Pik As")
        self.assertFalse(neu != Card(Rank[12], Suit[3]))
        self.assertNotEqual(neu, Card(Rank[12], Suit[2]))
        self.assertNotEqual(neu, "Pik As")
        self.assertEqual(tabelle[copy.deepcopy(neu)], "Pik As")
        self.assertEqual(tabelle[pickle.loads(pickle.dumps(neu))], "Pik As")

    def test_attributes_text_and_order(self):
        karte = Card(Rank[8], Suit[1])
        self.assertIs(type(karte), Card)
        self.assertEqual(vars(karte), {"rank": Rank[8], "suit": Suit[1]})
        self.assertEqual("{}".format(karte), "TD")
        self.assertEqual(sorted([Card(Rank[0], Suit[3]), Card(Rank[12], Suit[0])]),
                         [Card(Rank[12], Suit[0]), Card(Rank[0], Suit[3])])
        with self.assertRaises(AttributeError):
            karte.rank = Rank[0]

    def test_wrong_arguments(self):
        for args in [(Suit[0], Rank[0]), (12, 3), (Rank[0], Strain[0])]:
            with self.assertRaises(TypeError):
                Card(*args)


class CallTest(unittest.TestCase):

    def test_new_objects_equal_by_kind(self):
        self.assertIsNot(Pass(), Pass())
        self.assertEqual(Pass(), Pass())
        self.assertNotEqual(Double(), Redouble())
        self.assertEqual(Bid(Level[2], Strain[1]), Bid(Level[2], Strain[1]))
        self.assertNotEqual(Bid(Level[2], Strain[1]), Bid(Level[2], Strain[2]))
        self.assertEqual(len({Pass(), Pass(), Bid(Level[0], Strain[0])}), 2)
        for c in (Pass(), Double(), Redouble(), Bid(Level[0], Strain[0])):
            self.assertIsInstance(c, Call)

    def test_bid_parts_order_and_text(self):
        b = Bid(Level[6], Strain[4])
        self.assertIs(b.level, Level[6])
        self.assertIs(b.strain, Strain[4])
        self.assertLess(Bid(Level[0], Strain[4]), Bid(Level[1], Strain[0]))
        self.assertLess(Bid(Level[1], Strain[2]), Bid(Level[1], Strain[3]))
        self.assertEqual([str(c) for c in (b, Bid(Level[0], Strain[0]), Pass(), Double(), Redouble())],
                         ["7NT", "1C", "Pass", "Double", "Redouble"])

    def test_bid_refuses_other_values(self):
        for args in [(Strain[0], Level[0]), (1, Strain[0]), (Level[0], Suit[0])]:
            with self.assertRaises(TypeError):
                Bid(*args)


if __name__ == "__main__":
    unittest.main()
