# -*- coding: utf-8 -*-
"""The demo's console speaks UTF-8: unicode texts (umlauts, suit symbols) are
written as UTF-8 whatever the console's or the pipe's encoding, byte
strings as they are.

    import konsole
    konsole.utf8()
"""
import sys


class Utf8Ausgabe(object):
    """A stream that writes unicode as UTF-8 into the stream it wraps."""

    def __init__(self, ziel):
        self.ziel = ziel

    def write(self, text):
        if isinstance(text, unicode):
            text = text.encode("utf-8")
        self.ziel.write(text)

    def writelines(self, zeilen):
        for zeile in zeilen:
            self.write(zeile)

    def __getattr__(self, name):
        return getattr(self.ziel, name)


def utf8():
    """Makes sys.stdout and sys.stderr write unicode as UTF-8 (once)."""
    for name in ("stdout", "stderr"):
        strom = getattr(sys, name)
        if not isinstance(strom, Utf8Ausgabe):
            setattr(sys, name, Utf8Ausgabe(strom))
