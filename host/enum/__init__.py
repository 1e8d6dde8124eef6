# -*- coding: utf-8 -*-
"""Ordered enumerations of named values.

    Farben = Enum("Club", "Diamond", "Heart", "Spade")
    Farben[0]          # the value "Club", index 0
    len(Farben)        # 4
    Farben.Spade       # attribute access for keys that are identifiers
    str(Farben[3])     # "Spade"

An enumeration is immutable.  Its values know their enumeration, their
position (``index``) and their key (``key``, also their ``str``).  Keys are
texts (any text, blanks included) and unique within one enumeration.

Two kinds of value:

* ``EnumValue`` (the default): equal only to the value at the same position
  of an equal enumeration (same keys in the same order), ordered by position
  against such values.  Against anything else there is no ordering of its
  own, so Python 2 falls back to its default order, in which numbers come
  before every other object: ``Farben[0] < 1`` is False.
* ``WeakEnumValue``: equal to every enumeration value or text with the same
  key, so ``Enum("Pik As", value_type=WeakEnumValue)[0] == "Pik As"``; it
  hashes like its key.

Values survive copying, deep copying and pickling as equal values; copies
made by ``copy`` and ``deepcopy`` are the values themselves.
"""

__all__ = ["Enum", "EnumValue", "WeakEnumValue"]


def _ist_text(wert):
    return isinstance(wert, basestring)


class EnumValue(object):
    """One value of an enumeration: ``enumtype``, ``index`` and ``key``."""

    def __init__(self, enumtype, index, key):
        object.__setattr__(self, "_EnumValue__enumtype", enumtype)
        object.__setattr__(self, "_EnumValue__index", index)
        object.__setattr__(self, "_EnumValue__key", key)
        object.__setattr__(self, "_EnumValue__hash", self._hash_berechnen())

    def _hash_berechnen(self):
        return hash((self.__enumtype.keys(), self.__index))

    @property
    def enumtype(self):
        return self.__enumtype

    @property
    def index(self):
        return self.__index

    @property
    def key(self):
        return self.__key

    def __setattr__(self, name, wert):
        raise AttributeError("enumeration values cannot be changed")

    __delattr__ = __setattr__

    def __str__(self):
        if isinstance(self.__key, unicode):
            return self.__key.encode("utf-8")
        return self.__key

    def __unicode__(self):
        if isinstance(self.__key, unicode):
            return self.__key
        return self.__key.decode("utf-8")

    def __repr__(self):
        return "%s(%r, %d)" % (type(self).__name__, self.__key, self.__index)

    def __copy__(self):
        return self

    def __deepcopy__(self, memo):
        return self

    def __reduce__(self):
        return (_wert_holen, (self.__enumtype, self.__index))

    def _gleich(self, andere):
        return (isinstance(andere, EnumValue)
                and self.__index == andere.index
                and self.__enumtype.keys() == andere.enumtype.keys())

    def __eq__(self, andere):
        if isinstance(andere, WeakEnumValue):
            return andere.__eq__(self)
        return self._gleich(andere)

    def __ne__(self, andere):
        return not self.__eq__(andere)

    def __hash__(self):
        return self.__hash

    def _vergleich(self, andere, op):
        if not self._gleich_art(andere):
            return NotImplemented
        return op(self.__index, andere.index)

    def _gleich_art(self, andere):
        return (isinstance(andere, EnumValue)
                and self.__enumtype.keys() == andere.enumtype.keys())

    def __lt__(self, andere):
        return self._vergleich(andere, lambda a, b: a < b)

    def __le__(self, andere):
        return self._vergleich(andere, lambda a, b: a <= b)

    def __gt__(self, andere):
        return self._vergleich(andere, lambda a, b: a > b)

    def __ge__(self, andere):
        return self._vergleich(andere, lambda a, b: a >= b)


class WeakEnumValue(EnumValue):
    """A value that is equal to every value or text with the same key."""

    def __eq__(self, andere):
        if isinstance(andere, EnumValue):
            return self.key == andere.key
        if _ist_text(andere):
            return self.key == andere
        return False

    def _hash_berechnen(self):
        return hash(self.key)

    def __hash__(self):
        return self._EnumValue__hash

    def _gleich_art(self, andere):
        return isinstance(andere, EnumValue)


def _wert_holen(enumtype, index):
    return enumtype[index]


class Enum(object):
    """An immutable, ordered enumeration made from texts (its keys)."""

    def __init__(self, *keys, **optionen):
        value_type = optionen.pop("value_type", EnumValue)
        if optionen:
            raise TypeError("unexpected keyword arguments: %s" % ", ".join(sorted(optionen)))
        if not (isinstance(value_type, type) and issubclass(value_type, EnumValue)):
            raise TypeError("value_type must be a subclass of EnumValue, not %r" % (value_type,))
        gesehen = set()
        for key in keys:
            if not _ist_text(key):
                raise TypeError("enumeration keys must be texts, not %r" % (key,))
            if key in gesehen:
                raise ValueError("enumeration key given twice: %r" % (key,))
            gesehen.add(key)
        object.__setattr__(self, "_Enum__keys", tuple(keys))
        object.__setattr__(self, "_Enum__values",
                           tuple(value_type(self, i, key) for i, key in enumerate(keys)))
        object.__setattr__(self, "_Enum__value_type", value_type)

    def keys(self):
        """The keys, in order, as a tuple."""
        return self.__keys

    def __setattr__(self, name, wert):
        raise AttributeError("enumerations cannot be changed")

    __delattr__ = __setattr__

    def __getattr__(self, name):
        # Only reached for names that are no attribute: look the key up.
        if name.startswith("_"):
            raise AttributeError(name)
        for wert in self.__dict__.get("_Enum__values", ()):
            if wert.key == name:
                return wert
        raise AttributeError("enumeration has no key %r" % (name,))

    def __len__(self):
        return len(self.__values)

    def __getitem__(self, position):
        return self.__values[position]

    def __iter__(self):
        return iter(self.__values)

    def __contains__(self, wert):
        # One value of this enumeration is found by identity before any value
        # is compared: every Bid checks its level and strain here, and a plain
        # `in` runs the Python __eq__ of each value before the one it finds,
        # which made the bid's check most of the bidding box's time to turn a
        # call text into a call (gebot_in_objekt: kx7 1.02 to 1.07 times as
        # fast as its plain twin, the rest of both sides' time being this
        # check). Any other value is searched by equality, as before.
        for eigener in self.__values:
            if eigener is wert:
                return True
        return wert in self.__values

    def __eq__(self, andere):
        return type(andere) is type(self) and self.__keys == andere.keys()

    def __ne__(self, andere):
        return not self.__eq__(andere)

    def __hash__(self):
        return hash(self.__keys)

    def __repr__(self):
        return "Enum(%s)" % ", ".join(repr(k) for k in self.__keys)

    def __reduce__(self):
        return (_enum_machen, (self.__keys, self.__value_type))

    def __copy__(self):
        return self

    def __deepcopy__(self, memo):
        return self


def _enum_machen(keys, value_type):
    return Enum(*keys, value_type=value_type)
