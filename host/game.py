# -*- coding: utf-8 -*-
"""A game: a board and its auction, and the contract the auction reached.

    spiel = Game(board)
    spiel.bidding.makeCall(call=..., player=...)
    spiel.contract()     # None while the auction runs or after a pass-out
"""

from bidding import Bidding
from call import Bid, Double, Redouble
from symbols import _pruefe
from board import Board

__all__ = ["Game", "Contract"]


class Contract(object):
    """The final contract: its ``bid``, the ``declarer`` and ``doubled``
    (0 undoubled, 1 doubled, 2 redoubled)."""

    def __init__(self, bid, declarer, doubled=0):
        self.bid = bid
        self.declarer = declarer
        self.doubled = doubled

    def __eq__(self, andere):
        return (isinstance(andere, Contract) and self.bid == andere.bid
                and self.declarer == andere.declarer and self.doubled == andere.doubled)

    def __ne__(self, andere):
        return not self.__eq__(andere)

    def __repr__(self):
        return "Contract(%s, %s, %s)" % (self.bid, self.declarer, ("", "X", "XX")[self.doubled])


class Game(object):
    """A board with its auction."""

    def __init__(self, board):
        if not isinstance(board, Board):
            raise TypeError("a game is played on a Board, not %r" % (board,))
        self.board = board
        self.bidding = Bidding(board.dealer)

    def contract(self):
        """The contract of the finished auction, None while it runs or when
        it was passed out."""
        auktion = self.bidding
        if not auktion.isComplete() or auktion.isPassedOut():
            return None
        calls = auktion.calls
        letzte = max(i for i, c in enumerate(calls) if isinstance(c, Bid))
        bid = calls[letzte]
        doubled = 0
        for c in calls[letzte + 1:]:
            if isinstance(c, Double):
                doubled = 1
            elif isinstance(c, Redouble):
                doubled = 2
        seite = auktion._seat_of(letzte).index % 2
        # The declarer is the first of that side to name the strain.
        for i, c in enumerate(calls):
            if (isinstance(c, Bid) and c.strain == bid.strain
                    and auktion._seat_of(i).index % 2 == seite):
                return Contract(bid, auktion._seat_of(i), doubled)
