# -*- coding: utf-8 -*-
"""The symbols of the game: ranks, suits, seats, bid levels and strains.

Each is an ``Enum``; a value's ``index`` is its position:

* ``Rank``: 0 the two ... 8 the ten, 9 the jack, 10 the queen, 11 the king,
  12 the ace.
* ``Suit``: 0 clubs, 1 diamonds, 2 hearts, 3 spades.
* ``Direction``: 0 North, 1 East, 2 South, 3 West; the seat after seat ``d``
  is ``Direction[(d.index + 1) % 4]`` (see ``next_direction``).
* ``Level``: 0 to 6 are the bid levels 1 to 7.
* ``Strain``: 0 clubs, 1 diamonds, 2 hearts, 3 spades, 4 no trump.

The key (``str``) of a suit equals the key of the strain of the same
denomination: ``str(Suit[2]) == Strain[2].key == "Heart"``; no trump has the
key "NoTrump", which no suit has.
"""

from enum import Enum, EnumValue, WeakEnumValue

__all__ = ["Rank", "Suit", "Direction", "Level", "Strain", "WeakEnumValue",
           "next_direction", "partner", "same_side"]

Rank = Enum("Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine",
            "Ten", "Jack", "Queen", "King", "Ace")
Suit = Enum("Club", "Diamond", "Heart", "Spade")
Direction = Enum("North", "East", "South", "West")
Level = Enum("One", "Two", "Three", "Four", "Five", "Six", "Seven")
Strain = Enum("Club", "Diamond", "Heart", "Spade", "NoTrump")

# One letter per rank and per strain, for short texts such as "AS" or "3NT".
RANK_LETTERS = "23456789TJQKA"
STRAIN_LETTERS = ("C", "D", "H", "S", "NT")


def _pruefe(wert, enum, name):
    if not (isinstance(wert, EnumValue) and wert in enum):
        raise TypeError("%s must be a value of %s, not %r" % (name, name, wert))
    return wert


def next_direction(direction):
    """The seat that calls or plays after ``direction``."""
    return Direction[(_pruefe(direction, Direction, "Direction").index + 1) % 4]


def partner(direction):
    """The partner of ``direction``."""
    return Direction[(_pruefe(direction, Direction, "Direction").index + 2) % 4]


def same_side(eins, zwei):
    """True when the two seats are partners or the same seat."""
    return (_pruefe(eins, Direction, "Direction").index % 2
            == _pruefe(zwei, Direction, "Direction").index % 2)
