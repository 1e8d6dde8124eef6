# -*- coding: utf-8 -*-
import copy
import pickle
import unittest

from enum import Enum, EnumValue, WeakEnumValue
from symbols import Rank, Suit, Direction, Level, Strain, next_direction, partner, same_side


class EnumTest(unittest.TestCase):

    def test_values_in_order_with_index_and_key(self):
        e = Enum("Pik As", "Treff 2", "Herz 10")
        self.assertIs(type(e), Enum)
        self.assertEqual(len(e), 3)
        self.assertEqual([str(v) for v in e], ["Pik As", "Treff 2", "Herz 10"])
        self.assertEqual([v.index for v in e], [0, 1, 2])
        self.assertEqual(e[1]._EnumValue__key, "Treff 2")
        self.assertEqual(e[-1].key, "Herz 10")
        self.assertIs(e[2].enumtype, e)
        self.assertIs(Enum("Club", "Spade").Spade.index, 1)
        with self.assertRaises(AttributeError):
            Enum("Club").Heart
        self.assertIn(e[0], e)
        with self.assertRaises(IndexError):
            e[3]

    def test_refused_keys(self):
        for keys, fehler in [((1, 2), TypeError), (("a", None), TypeError),
                             (("a", "b", "a"), ValueError)]:
            with self.assertRaises(fehler):
                Enum(*keys)
        with self.assertRaises(TypeError):
            Enum("a", value_type=int)
        with self.assertRaises(TypeError):
            Enum("a", farbe=1)

    def test_immutable(self):
        e = Enum("a", "b")
        with self.assertRaises(AttributeError):
            e.neu = 1
        with self.assertRaises(AttributeError):
            e[0].index = 5

    def test_equality_strict_and_weak(self):
        a, b = Enum("x", "y"), Enum("x", "y")
        self.assertEqual(a[0], b[0])                     # equal enumerations
        self.assertNotEqual(a[0], Enum("y", "x")[1])     # same key, other enumeration
        self.assertNotEqual(a[0], "x")
        self.assertEqual(hash(a[1]), hash(b[1]))
        w = Enum("Pik As", "Karo 3", value_type=WeakEnumValue)
        self.assertIsInstance(w[0], EnumValue)
        self.assertEqual(w[0], "Pik As")
        self.assertEqual(w[1], Enum("Karo 3")[0])
        self.assertEqual(hash(w[0]), hash("Pik As"))
        self.assertNotEqual(w[0], w[1])

    def test_ordering_within_an_enumeration_only(self):
        self.assertLess(Rank[0], Rank[12])
        self.assertGreaterEqual(Direction[3], Direction[1])
        # No ordering against numbers of its own: Python 2 puts numbers first.
        for seat in Direction:
            self.assertFalse(seat < 1)

    def test_copies_and_pickles_are_equal_values(self):
        self.assertIs(copy.deepcopy(Direction[2]), Direction[2])
        self.assertIs(copy.copy(Suit), Suit)
        for protokoll in (0, 2):
            self.assertEqual(pickle.loads(pickle.dumps(Direction[2], protokoll)), Direction[2])
            w = Enum("Pik As", value_type=WeakEnumValue)
            self.assertIs(type(pickle.loads(pickle.dumps(w[0], protokoll))), WeakEnumValue)


class SymbolsTest(unittest.TestCase):

    def test_index_orders(self):
        self.assertEqual([v.key for v in Suit], ["Club", "Diamond", "Heart", "Spade"])
        self.assertEqual(Rank[0].key, "Two")
        self.assertEqual(Rank[12].key, "Ace")
        self.assertEqual([d.key for d in Direction], ["North", "East", "South", "West"])
        self.assertEqual(len(Level), 7)
        self.assertEqual(Strain[4].key, "NoTrump")

    def test_suit_text_matches_strain_key(self):
        for i in range(4):
            self.assertEqual(str(Suit[i]), Strain[i].key)
        self.assertNotIn(Strain[4].key, [str(s) for s in Suit])
        self.assertNotEqual(Suit[2], Strain[2])          # still different values

    def test_seat_helpers(self):
        self.assertEqual(next_direction(Direction[3]), Direction[0])
        self.assertEqual(partner(Direction[1]), Direction[3])
        self.assertTrue(same_side(Direction[0], Direction[2]))
        self.assertFalse(same_side(Direction[0], Direction[3]))
        with self.assertRaises(TypeError):
            next_direction(0)


if __name__ == "__main__":
    unittest.main()
