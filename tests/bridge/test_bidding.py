# -*- coding: utf-8 -*-
import copy
import unittest

from bidding import Bidding, InvalidCallError
from board import Board
from call import Bid, Pass, Double, Redouble
from card import Card
from game import Game, Contract
from symbols import Direction, Level, Strain, Rank, Suit

N, E, S, W = Direction


def bid(text):
    """'1H' -> Bid(Level[0], Strain[2]); 'p', 'x', 'xx' -> Pass, Double, Redouble."""
    if text == "p":
        return Pass()
    if text == "x":
        return Double()
    if text == "xx":
        return Redouble()
    return Bid(Level[int(text[0]) - 1], Strain["CDHSN".index(text[1])])


def auktion(dealer, texte):
    a = Bidding(dealer)
    for t in texte.split():
        a.makeCall(call=bid(t), player=a.whoseTurn())
    return a


class BiddingTest(unittest.TestCase):

    def test_turns_follow_the_dealer(self):
        a = Bidding(W)
        self.assertEqual(a.calls, [])
        folge = []
        for _ in range(5):
            folge.append(a.whoseTurn())
            a.makeCall(call=Bid(Level[len(folge)], Strain[0]), player=a.whoseTurn())
        self.assertEqual(folge, [W, N, E, S, W])
        self.assertEqual(Bidding(2).dealer, S)   # a seat number as records store it

    def test_legality_table(self):
        # dealer North; (calls so far, call, allowed for the seat whose turn it is)
        faelle = [
            ("", "1C", True),
            ("", "x", False),                   # nothing to double
            ("", "xx", False),
            ("1H", "1S", True),
            ("1H", "1H", False),                # not higher
            ("1H", "1D", False),                # insufficient
            ("1N", "2C", True),
            ("1H", "x", True),                  # opponent's bid
            ("1H p", "x", False),               # partner's bid
            ("1H p p", "x", True),              # opponent's bid, passes between
            ("1H x", "x", False),               # doubled already
            ("1H x", "xx", True),               # opponent's double of our bid
            ("1H x p", "xx", False),            # partner's double
            ("1H x p p", "xx", True),
            ("1H x xx", "xx", False),
            ("1H x xx", "x", False),
            ("1H x xx", "2C", True),
            ("1H p", "xx", False),              # no double to redouble
            ("p p p p", "p", False),            # passed out: over
            ("1C p p p", "1D", False),          # over
            ("1C p p", "p", True),
        ]
        for gemacht, call, erlaubt in faelle:
            a = auktion(N, gemacht)
            self.assertEqual(a.isValidCall(call=bid(call), player=a.whoseTurn()), erlaubt,
                             (gemacht, call))
            self.assertEqual(a.isValidCall(call=bid(call)), erlaubt, (gemacht, call))

    def test_out_of_turn(self):
        a = auktion(N, "1C")
        self.assertFalse(a.isValidCall(call=Pass(), player=N))
        self.assertTrue(a.isValidCall(call=Pass(), player=E))
        with self.assertRaises(InvalidCallError):
            a.makeCall(call=Pass(), player=S)
        self.assertEqual(len(a.calls), 1)

    def test_illegal_call_raises_and_records_nothing(self):
        a = auktion(E, "1S")
        for call in (bid("1H"), Redouble()):
            with self.assertRaises(InvalidCallError):
                a.makeCall(call=call, player=S)
        self.assertEqual(a.calls, [bid("1S")])
        with self.assertRaises(TypeError):
            a.isValidCall(call="1H", player=S)

    def test_completion(self):
        for texte, fertig in [("", False), ("p p p", False), ("p p p p", True),
                              ("1C p p", False), ("1C p p p", True), ("p 1C p p", False),
                              ("1C x p p p", True), ("1C x xx p p p", True)]:
            self.assertEqual(auktion(S, texte).isComplete() == True, fertig, texte)

    def test_current_call(self):
        a = auktion(N, "1C 1H x p")
        self.assertEqual(a.getCurrentCall(calltype=Bid), bid("1H"))
        self.assertEqual(a.getCurrentCall(calltype=Double), Double())
        self.assertIsInstance(a.getCurrentCall(), Pass)
        self.assertFalse(auktion(N, "p p").getCurrentCall(calltype=Bid))

    def test_replaced_calls_and_deep_copy(self):
        # As the bidding box does: a copy without the last call judges the
        # shortened auction, and the original keeps every call.
        a = auktion(N, "1H x")
        kopie = copy.deepcopy(a)
        kopie.calls = kopie.calls[:-1]
        self.assertEqual(kopie.whoseTurn(), E)
        self.assertTrue(kopie.isValidCall(call=Double(), player=E))
        self.assertEqual(len(a.calls), 2)
        self.assertEqual(a.whoseTurn(), S)
        self.assertTrue(a.isValidCall(call=Redouble(), player=S))

    def test_without_dealer(self):
        a = Bidding(None)
        a.calls = []
        self.assertIsNone(a.whoseTurn())
        self.assertFalse(a.isValidCall(call=Pass()))
        with self.assertRaises(InvalidCallError):
            a.makeCall(call=Pass())
        with self.assertRaises(TypeError):
            Bidding("Nord")


class GameTest(unittest.TestCase):

    def test_contract_and_declarer(self):
        spiel = Game(Board(N))
        for t in "1H p 2H p 4H x p p p".split():
            spiel.bidding.makeCall(call=bid(t))
        self.assertEqual(spiel.contract(), Contract(bid("4H"), N, 1))
        passed = Game(Board(E))
        for _ in range(4):
            passed.bidding.makeCall(call=Pass())
        self.assertIsNone(passed.contract())

    def test_board_refuses_a_card_dealt_twice(self):
        ass = Card(Rank[12], Suit[3])
        with self.assertRaises(ValueError):
            Board(N, {N: [ass], S: [Card(Rank[12], Suit[3])]})
        self.assertFalse(Board(N, {N: [ass]}).isComplete())


if __name__ == "__main__":
    unittest.main()
