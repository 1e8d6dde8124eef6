# -*- coding: utf-8 -*-
"""Calls of an auction: bids, pass, double and redouble.

``Bid(level, strain)`` takes a value of ``Level`` and one of ``Strain``;
``Pass()``, ``Double()`` and ``Redouble()`` take nothing.  Every call makes a
new object.  Calls of the same kind (and, for bids, the same level and
strain) are equal and hash alike.  Bids order by level, then strain:
``Bid(Level[0], Strain[4]) < Bid(Level[1], Strain[0])``.

``str`` gives the short form: "1C", "3NT", "Pass", "Double", "Redouble".
"""

from symbols import Level, Strain, STRAIN_LETTERS, _pruefe

__all__ = ["Call", "Bid", "Pass", "Double", "Redouble"]


class Call(object):
    """Base class of all calls."""

    def _schluessel(self):
        return (type(self).__name__,)

    def __eq__(self, andere):
        if not isinstance(andere, Call):
            return NotImplemented
        return type(self) is type(andere) and self._schluessel() == andere._schluessel()

    def __ne__(self, andere):
        gleich = self.__eq__(andere)
        if gleich is NotImplemented:
            return gleich
        return not gleich

    def __hash__(self):
        return hash(self._schluessel())

    def __str__(self):
        return type(self).__name__

    def __repr__(self):
        return "%s()" % type(self).__name__


class Pass(Call):
    """Pass."""


class Double(Call):
    """Double of the opponents' last bid."""


class Redouble(Call):
    """Redouble of the opponents' double."""


class Bid(Call):
    """A bid: ``level`` (a ``Level`` value) and ``strain`` (a ``Strain`` value)."""

    def __init__(self, level, strain):
        self.level = _pruefe(level, Level, "Level")
        self.strain = _pruefe(strain, Strain, "Strain")

    def _schluessel(self):
        return ("Bid", self.level.index, self.strain.index)

    def _vergleich(self, andere, op):
        if not isinstance(andere, Bid):
            return NotImplemented
        return op(self._schluessel()[1:], andere._schluessel()[1:])

    def __lt__(self, andere):
        return self._vergleich(andere, lambda a, b: a < b)

    def __le__(self, andere):
        return self._vergleich(andere, lambda a, b: a <= b)

    def __gt__(self, andere):
        return self._vergleich(andere, lambda a, b: a > b)

    def __ge__(self, andere):
        return self._vergleich(andere, lambda a, b: a >= b)

    def __str__(self):
        return "%d%s" % (self.level.index + 1, STRAIN_LETTERS[self.strain.index])

    def __repr__(self):
        return "Bid(Level.%s, Strain.%s)" % (self.level.key, self.strain.key)
