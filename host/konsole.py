# -*- coding: utf-8 -*-
"""The demo's console speaks UTF-8: unicode texts (umlauts, suit symbols) are
written as UTF-8 whatever the console's or the pipe's encoding, byte
strings as they are. Output into a pipe that its reader has closed
(`tools/run-demo | head`) ends the program quietly, as a shell tool ends.

    import konsole
    konsole.utf8()
"""
import errno
import os
import sys


def text(wert):
    """A value as unicode; byte strings are read as UTF-8."""
    if isinstance(wert, unicode):
        return wert
    if isinstance(wert, str):
        return wert.decode("utf-8", "replace")
    return unicode(wert)


class Utf8Ausgabe(object):
    """A stream that writes unicode as UTF-8 into the stream it wraps."""

    def __init__(self, ziel):
        self.ziel = ziel

    def write(self, text):
        if isinstance(text, unicode):
            text = text.encode("utf-8")
        try:
            self.ziel.write(text)
        except IOError as fehler:
            if fehler.errno != errno.EPIPE:
                raise
            self.verstummen()

    def verstummen(self):
        """The reader is gone: further output goes nowhere (also the flush at
        exit, which would report the closed pipe again), and the program ends
        through SystemExit, so its exit functions still clean up."""
        leer = os.open(os.devnull, os.O_WRONLY)
        os.dup2(leer, self.ziel.fileno())
        os.close(leer)
        raise SystemExit(141)  # what a shell reports for a process ended by SIGPIPE

    def flush(self):
        try:
            self.ziel.flush()
        except IOError as fehler:
            if fehler.errno != errno.EPIPE:
                raise
            self.verstummen()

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
