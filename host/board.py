# -*- coding: utf-8 -*-
"""A board: one deal with its dealer and its four hands.

    board = Board(Direction[2], {Direction[0]: [...13 cards...], ...})
    board.hand(Direction[0])          # North's cards, a list

A hand that is not given is empty.  ``Board`` checks that no card is held
twice and that no hand has more than 13 cards; ``isComplete`` tells whether
all 52 cards are dealt.
"""

from card import Card
from symbols import Direction, _pruefe

__all__ = ["Board"]


class Board(object):
    """One deal: ``dealer`` and the ``hands`` of the four seats."""

    def __init__(self, dealer, hands=None):
        self.dealer = _pruefe(dealer, Direction, "Direction")
        self.hands = dict((seat, []) for seat in Direction)
        gesehen = set()
        for seat, karten in (hands or {}).items():
            seat = _pruefe(seat, Direction, "Direction")
            karten = list(karten)
            if len(karten) > 13:
                raise ValueError("%s holds %d cards, more than 13" % (seat, len(karten)))
            for karte in karten:
                if not isinstance(karte, Card):
                    raise TypeError("a hand holds cards, not %r" % (karte,))
                if karte in gesehen:
                    raise ValueError("%s is dealt twice" % (karte,))
                gesehen.add(karte)
            self.hands[seat] = karten

    def hand(self, seat):
        """The cards of ``seat``, a list."""
        return self.hands[_pruefe(seat, Direction, "Direction")]

    def isComplete(self):
        """True when every seat holds 13 cards."""
        return all(len(karten) == 13 for karten in self.hands.values())
