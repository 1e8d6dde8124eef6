# -*- coding: utf-8 -*-
"""The auction of one deal.

    auktion = Bidding(Direction[0])                  # North deals
    auktion.whoseTurn()                              # Direction North
    auktion.isValidCall(call=Double(), player=...)   # False: no bid yet
    auktion.makeCall(call=Bid(Level[0], Strain[2]), player=Direction[0])

``calls`` is a plain list of the calls made so far, the dealer's first; it
may be replaced by any list of calls, and every operation works from the
list as it is at that moment (the seat of call i is the dealer's seat moved
on i times).  The auction survives ``copy.deepcopy``.

Rules checked by ``isValidCall`` and enforced by ``makeCall``:

* calls are made in turn, starting with the dealer, and not after the end;
* a bid must be higher than the last bid;
* a double only of a bid of the opponents that is not doubled yet (passes
  may stand between);
* a redouble only of a double of the opponents, of a bid of one's own side,
  not redoubled yet;
* the auction is over after four passes at the start, or after three passes
  following any other call.
"""

from call import Call, Bid, Pass, Double, Redouble
from symbols import Direction, _pruefe

__all__ = ["Bidding", "InvalidCallError"]


class InvalidCallError(ValueError):
    """A call that the auction does not allow at this point."""


def _seat(wert):
    """A seat given as a ``Direction`` value or as its number 0 to 3."""
    if isinstance(wert, (int, long)) and not isinstance(wert, bool) and 0 <= wert <= 3:
        return Direction[wert]
    return _pruefe(wert, Direction, "Direction")


class Bidding(object):
    """An auction: the ``dealer`` and the ``calls`` made so far."""

    def __init__(self, dealer):
        # None stands for a dealer that is not known yet: such an auction
        # has nobody to call and accepts no call.
        self.dealer = None if dealer is None else _seat(dealer)
        self.calls = []

    def _seat_of(self, position):
        return Direction[(self.dealer.index + position) % 4]

    def whoseTurn(self):
        """The seat to call next (also after the end: the seat in rotation);
        None while the dealer is not known."""
        if self.dealer is None:
            return None
        return self._seat_of(len(self.calls))

    def isComplete(self):
        """True when the auction is over."""
        calls = self.calls
        if len(calls) < 4:
            return False
        return all(isinstance(c, Pass) for c in calls[-3:])

    def isPassedOut(self):
        """True when all four seats passed without a bid."""
        return len(self.calls) >= 4 and all(isinstance(c, Pass) for c in self.calls[:4])

    def getCurrentCall(self, calltype=None):
        """The last call of the class ``calltype`` (any call when None), or
        None when there is none."""
        if calltype is None:
            calltype = Call
        for call in reversed(self.calls):
            if isinstance(call, calltype):
                return call
        return None

    def _letzter_wirksamer(self):
        """(position, call) of the last call that is not a pass, or (None, None)."""
        for position in range(len(self.calls) - 1, -1, -1):
            if not isinstance(self.calls[position], Pass):
                return position, self.calls[position]
        return None, None

    def whyInvalid(self, call, player=None):
        """The reason why ``player`` may not make ``call`` now, or None when
        the call is allowed.  ``player`` None means the seat whose turn it is."""
        if not isinstance(call, Call):
            raise TypeError("call must be a Call, not %r" % (call,))
        if self.dealer is None:
            return "the auction has no dealer"
        if self.isComplete():
            return "the auction is over"
        am_zug = self.whoseTurn()
        if player is not None and _seat(player) != am_zug:
            return "it is %s's turn, not %s's" % (am_zug, _seat(player))
        if isinstance(call, Pass):
            return None
        if isinstance(call, Bid):
            letztes = self.getCurrentCall(Bid)
            if letztes is not None and not call > letztes:
                return "%s is not higher than %s" % (call, letztes)
            return None
        position, wirksam = self._letzter_wirksamer()
        if position is None:
            return "there is no bid to %s" % ("double" if isinstance(call, Double) else "redouble")
        vom_gegner = (self._seat_of(position).index - am_zug.index) % 2 == 1
        if isinstance(call, Double):
            if not isinstance(wirksam, Bid):
                return "only a bid can be doubled, not %s" % (wirksam,)
            if not vom_gegner:
                return "a bid of one's own side cannot be doubled"
            return None
        if isinstance(call, Redouble):
            if not isinstance(wirksam, Double):
                return "only a double can be redoubled, not %s" % (wirksam,)
            if not vom_gegner:
                return "a double of one's own side cannot be redoubled"
            return None
        return "unknown kind of call: %r" % (call,)

    def isValidCall(self, call, player=None):
        """True when ``player`` (default: the seat whose turn it is) may make
        ``call`` now."""
        return self.whyInvalid(call, player) is None

    def makeCall(self, call, player=None):
        """Record ``call`` for ``player`` (default: the seat whose turn it is);
        an illegal call raises ``InvalidCallError`` and records nothing."""
        grund = self.whyInvalid(call, player)
        if grund is not None:
            raise InvalidCallError("%s not allowed: %s" % (call, grund))
        self.calls.append(call)

    def __repr__(self):
        return "Bidding(%r, calls=%r)" % (self.dealer, self.calls)
