# -*- coding: utf-8 -*-
"""Playing cards.

``Card(rank, suit)`` takes a value of ``Rank`` and one of ``Suit``.  Cards
of the same rank and suit are equal and hash alike, wherever they were
made, so they serve as dict keys.  A card cannot be changed; ``vars(card)``
gives ``{"rank": ..., "suit": ...}``.  Cards order by suit, then rank.
``str(card)`` is the rank letter and the suit letter: "AS", "TH", "2C".
"""

from symbols import Rank, Suit, RANK_LETTERS, STRAIN_LETTERS, _pruefe

__all__ = ["Card"]


class Card(object):
    """One playing card with ``rank`` and ``suit``."""

    def __init__(self, rank, suit):
        _pruefe(rank, Rank, "Rank")
        _pruefe(suit, Suit, "Suit")
        self.__dict__["rank"] = rank
        self.__dict__["suit"] = suit

    def __setattr__(self, name, wert):
        raise AttributeError("cards cannot be changed")

    __delattr__ = __setattr__

    def _schluessel(self):
        return (self.suit.index, self.rank.index)

    def __eq__(self, andere):
        if not isinstance(andere, Card):
            return NotImplemented
        return self._schluessel() == andere._schluessel()

    def __ne__(self, andere):
        if not isinstance(andere, Card):
            return NotImplemented
        return self._schluessel() != andere._schluessel()

    def __lt__(self, andere):
        if not isinstance(andere, Card):
            return NotImplemented
        return self._schluessel() < andere._schluessel()

    def __le__(self, andere):
        if not isinstance(andere, Card):
            return NotImplemented
        return self._schluessel() <= andere._schluessel()

    def __gt__(self, andere):
        if not isinstance(andere, Card):
            return NotImplemented
        return self._schluessel() > andere._schluessel()

    def __ge__(self, andere):
        if not isinstance(andere, Card):
            return NotImplemented
        return self._schluessel() >= andere._schluessel()

    def __hash__(self):
        return hash(("Card",) + self._schluessel())

    def __str__(self):
        return RANK_LETTERS[self.rank.index] + STRAIN_LETTERS[self.suit.index]

    def __repr__(self):
        return "Card(Rank.%s, Suit.%s)" % (self.rank.key, self.suit.key)
