# -*- coding: utf-8 -*-
"""The demo's console speaks UTF-8: unicode texts (umlauts, suit symbols) are
written as UTF-8 whatever the console's or the pipe's encoding, byte
strings as they are. Output into a pipe that its reader has closed
(`tools/run-demo | head`) ends the program quietly, as a shell tool ends.

    import konsole
    konsole.utf8()

``konsole.Optionen`` is the option parser of the demo and the tools: help
and errors in German, each error one line naming the command the user typed,
with exit status 2.
"""
import errno
import optparse
import os
import re
import sys


# The reasons of failed file operations that a user meets, in German.
GRUENDE = {errno.ENOTDIR: u"ein Teil des Pfades ist eine Datei", errno.EACCES: u"keine Zugriffsrechte",
           errno.EPERM: u"keine Zugriffsrechte", errno.ENOSPC: u"kein Platz mehr auf dem Datentr\xe4ger",
           errno.EROFS: u"nur lesbares Dateisystem", errno.ENOENT: u"ein Teil des Pfades fehlt",
           errno.EEXIST: u"der Name ist schon vergeben", errno.EBUSY: u"das Verzeichnis ist in Benutzung",
           errno.EXDEV: u"ein anderes Dateisystem", errno.EIO: u"Ein-/Ausgabefehler des Datentr\xe4gers",
           errno.EDQUOT: u"das Speicherkontingent ist ersch\xf6pft", errno.ENAMETOOLONG: u"der Name ist zu lang",
           errno.ELOOP: u"zu viele symbolische Verkn\xfcpfungen", errno.EISDIR: u"das ist ein Verzeichnis",
           errno.ENOTEMPTY: u"das Verzeichnis ist nicht leer"}


def grund(fehler):
    """The reason of a failed file operation (an OSError or IOError) in German
    where it is a common one, else the system's own words."""
    return GRUENDE.get(getattr(fehler, "errno", None), text(getattr(fehler, "strerror", None) or fehler))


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


class Optionen(optparse.OptionParser):
    """An option parser whose help and errors speak German. `prog` is the
    command as the user types it (tools/run-demo); a wrong option or value
    ends with one line "<prog>: Fehler: ... (Hilfe: --help)" and status 2."""

    def __init__(self, *args, **kwargs):
        kwargs.setdefault("add_help_option", False)
        optparse.OptionParser.__init__(self, *args, **kwargs)
        if not self.has_option("--help"):
            self.add_option("-h", "--help", action="help", help=u"diese Hilfe zeigen und beenden")

    def get_usage(self):
        return u"Aufruf: %s\n" % self.expand_prog_name(self.usage)

    def format_option_help(self, formatter=None):
        return optparse.OptionParser.format_option_help(self, formatter).replace("Options:", u"Optionen:", 1)

    def print_help(self, datei=None):
        (datei or sys.stdout).write(text(self.format_help()).encode("utf-8"))

    # optparse's own messages, in German.
    MELDUNGEN = (
        (r"^no such option: (.*)$", u"unbekannte Option: \\1"),
        (r"^option (\S+): invalid choice: '(.*)' \(choose from (.*)\)$",
         lambda m: u"Option %s: %s ist keine der Wahlen %s" % (m.group(1), m.group(2), m.group(3).replace("'", ""))),
        (r"^(\S+) option requires (an argument|\d+ arguments)$", u"Option \\1 verlangt einen Wert"),
        (r"^(\S+) option does not take a value$", u"Option \\1 nimmt keinen Wert"),
        (r"^ambiguous option: (\S+) \((.*)\?\)$", u"Option \\1 ist mehrdeutig: \\2"),
        (r"^option (\S+): invalid integer value: '(.*)'$", u"Option \\1 verlangt eine ganze Zahl, nicht \\2"),
    )

    def error(self, meldung):
        meldung = text(meldung)
        for muster, deutsch in self.MELDUNGEN:
            meldung = re.sub(muster, deutsch, meldung)
        self.exit(2, (u"%s: Fehler: %s (Hilfe: --help)\n" % (text(self.get_prog_name()), meldung)).encode("utf-8"))
