# -*- coding: utf-8 -*-
"""Date and time of the learning day.

A learning day begins at a start hour (3 by default), not at midnight: at
02:30 it is still the previous day's learning day.  Per-day records are keyed
by the day text "year-month-day" without leading zeros ("2027-1-3").

Every time value comes from one clock, seconds since the epoch.  It is
``time.time`` unless a test or the demo replaces it:

    set_clock(lambda: 1798254000.0)   # a fixed moment
    reset_clock()                     # back to time.time
"""

import datetime
import os
import shutil
import time

import getcwd

_uhr = time.time


def set_clock(fn):
    """Take "now" from ``fn()`` (seconds since the epoch) from now on."""
    global _uhr
    if not callable(fn):
        raise TypeError("Die Uhr muss aufrufbar sein: %r" % (fn,))
    _uhr = fn


def reset_clock():
    """Take "now" from ``time.time`` again."""
    global _uhr
    _uhr = time.time


def jetzt():
    """The current moment in seconds since the epoch, from the clock."""
    return _uhr()


def pruefe_sammlungsname(name):
    """Reject a collection name that could lead out of the settings directory.

    Collection names come from downloaded lesson modules and become parts of
    file names, so "/", "\\", ".." and the null character are refused before
    any path is built.
    """
    if not isinstance(name, basestring):
        raise TypeError("Sammlungsname muss ein Text sein: %r" % (name,))
    if not name or name.strip() == "":
        raise ValueError("Sammlungsname ist leer")
    for verboten in ("/", "\\", "..", "\x00"):
        if verboten in name:
            raise ValueError("Unzulaessiger Sammlungsname %r (enthaelt %r)" % (name, verboten))
    return name


def _startstunde(startzeit):
    try:
        return int(startzeit)
    except (TypeError, ValueError):
        raise TypeError("Startstunde des Lerntags muss eine ganze Zahl sein: %r" % (startzeit,))


def lerntag_datum(startzeit, zeitpunkt=None):
    """The calendar date of the learning day that contains ``zeitpunkt`` (default: now)."""
    stunde = _startstunde(startzeit)
    if zeitpunkt is None:
        zeitpunkt = _uhr()
    moment = datetime.datetime.fromtimestamp(zeitpunkt)
    if moment.hour < stunde:
        moment = moment - datetime.timedelta(days=1)
    return moment.date()


def tagesbeginn(datum, startzeit):
    """Seconds since the epoch of ``datum`` at the start hour, local time.

    The daylight-saving flag is left to ``time.mktime``, so the start lands on
    the start hour of the local clock also on the days of a change.
    """
    stunde = _startstunde(startzeit)
    return time.mktime((datum.year, datum.month, datum.day, stunde, 0, 0, 0, 0, -1))


class Lerntag(str):
    """The day text of a learning day, "Y-M-D" without leading zeros.

    It is a text (so it serves as a key of the per-day records and compares
    equal to the plain text) and also has the whole-number attributes
    ``year``, ``month`` and ``day``.
    """

    __slots__ = ()

    def __new__(cls, text):
        teile = str(text).split("-")
        try:
            jahr, monat, tag = [int(t) for t in teile]
            datetime.date(jahr, monat, tag)
        except (TypeError, ValueError):
            raise ValueError("Kein Tagestext der Form Jahr-Monat-Tag: %r" % (text,))
        return str.__new__(cls, "%d-%d-%d" % (jahr, monat, tag))

    @classmethod
    def aus_datum(cls, datum):
        return cls("%d-%d-%d" % (datum.year, datum.month, datum.day))

    @property
    def year(self):
        return int(self.split("-")[0])

    @property
    def month(self):
        return int(self.split("-")[1])

    @property
    def day(self):
        return int(self.split("-")[2])

    def datum(self):
        return datetime.date(self.year, self.month, self.day)


class Common_functions(object):
    """Current date and time, and the learning day, from the module's clock."""

    def get_now(self):
        """Seconds since the epoch."""
        return _uhr()

    def get_datetime_now(self):
        """The current local date and time (naive)."""
        return datetime.datetime.fromtimestamp(_uhr())

    def get_time_struct_now(self):
        """The current local time as ``time.struct_time``."""
        return time.localtime(_uhr())

    def get_startzeit_tag_today(self, startzeit_tag):
        """Seconds since the epoch at which the current learning day began.

        That is today at ``startzeit_tag`` o'clock, or yesterday at that hour
        while the clock stands before it.
        """
        return tagesbeginn(lerntag_datum(startzeit_tag), startzeit_tag)

    def get_datum_string_startzeit(self, startzeit):
        """The day text of the current learning day (a ``Lerntag``)."""
        return Lerntag.aus_datum(lerntag_datum(startzeit))

    def get_now_startzeit(self, startzeit_tag):
        """The current learning day as handed to ``append_to_metadata(now=...)``."""
        return self.get_datum_string_startzeit(startzeit_tag)

    def get_modul_name(self, name):
        """Path text of the older per-collection shelve file of collection ``name``.

        The text is built the way the stores expect it: the application-data
        directory, "settings\\" and the file name; the name is checked first.
        """
        pruefe_sammlungsname(name)
        return getcwd.GetCwd().get_app_data_dir() + "settings\\" + name + ".shelve"


class Zeitberechnungen(object):
    """Time spans around a reference moment.

    The reference moment is "now" from the clock until ``set_time`` fixes one.
    """

    def __init__(self, startzeit_tag=3):
        self.startzeit_tag = startzeit_tag
        self.referenzzeit = None

    def set_time(self, t):
        """Fix the reference moment: a ``datetime`` (local time), seconds since the epoch, or None to follow the clock."""
        if t is None:
            self.referenzzeit = None
        elif isinstance(t, datetime.datetime):
            self.referenzzeit = time.mktime(t.timetuple()) + t.microsecond / 1e6
        elif isinstance(t, (int, long, float)) and not isinstance(t, bool):
            self.referenzzeit = float(t)
        else:
            raise TypeError("Bezugszeit muss datetime oder Sekunden sein: %r" % (t,))

    def get_time(self):
        """The reference moment in seconds since the epoch."""
        if self.referenzzeit is None:
            return _uhr()
        return self.referenzzeit

    def get_old_date(self, tage):
        """Seconds since the epoch ``tage`` days before the reference moment."""
        return self.get_time() - float(tage) * 86400

    def vorauslernen_sekunden_berechnen(self, vorauslernen_tage=0):
        """Learning-ahead days as seconds (None and 0 give 0)."""
        if not vorauslernen_tage:
            return 0
        return vorauslernen_tage * 86400

    def get_startzeit_tag_today(self):
        """Start of the learning day that contains the reference moment."""
        return tagesbeginn(lerntag_datum(self.startzeit_tag, self.get_time()), self.startzeit_tag)


class MakeDailyCopy(object):
    """Keeps one copy per learning day of a file, beside it.

    ``kopie_erstellen(datei)`` copies ``datei`` to ``datei + "." + day text``
    unless that day's copy exists already, and returns the copy's path (None
    when ``datei`` does not exist).
    """

    def __init__(self, startzeit_tag=3):
        self.startzeit_tag = startzeit_tag

    def kopie_erstellen(self, datei):
        if not os.path.isfile(datei):
            return None
        ziel = "%s.%s" % (datei, Common_functions().get_datum_string_startzeit(self.startzeit_tag))
        if not os.path.exists(ziel):
            temp = ziel + ".tmp"
            shutil.copyfile(datei, temp)
            os.rename(temp, ziel)
        return ziel
