# -*- coding: utf-8 -*-
"""Store of the collections' learning state and of the manager settings.

Each collection is kept in its own file ``sammlung_<name>.eps`` in the
``settings`` directory of the application-data directory, the manager
settings in ``lzv_settings.eps`` beside them.  A file holds one pickle
(protocol 2) of plain data only: dicts, lists, tuples, sets, texts, numbers,
booleans, None and ``datetime`` values.  It is written to a temporary file
first and then renamed over the old one, so a store is never left
half-written.  Reading allows no other globals than the ``datetime`` types
and ``set``, so a changed file cannot run code.

A stored collection is the dict
``{"format": 1, "name": ..., "karten": {...}, "metadata": {...}}``; its
per-day records are complete unless it also holds
``"tagesdaten_vollstaendig": False`` (a collection carried over from an older
per-collection file, which still holds the rest).  A file of the older form
holds the card dict itself (identifier -> card dict, perhaps with the entry
"metadata"), and is answered as that plain dict.

The application-data directory is looked up at each call (``getcwd``).
"""

import cPickle
import datetime
import os
import tempfile
import time

import getcwd
from common_functions import pruefe_sammlungsname

EINSTELLUNGEN_DATEI = "lzv_settings.eps"
FORMAT = 1

_ERLAUBTE_KLASSEN = {
    ("datetime", "datetime"): datetime.datetime,
    ("datetime", "date"): datetime.date,
    ("datetime", "time"): datetime.time,
    ("datetime", "timedelta"): datetime.timedelta,
    ("__builtin__", "set"): set,
    ("__builtin__", "frozenset"): frozenset,
}


def _nur_daten(modul, name):
    try:
        return _ERLAUBTE_KLASSEN[(modul, name)]
    except KeyError:
        raise cPickle.UnpicklingError("Gespeicherte Daten verweisen auf %s.%s; erlaubt sind nur einfache Daten"
                                      % (modul, name))


def schlichte_daten(wert, pfad="wert"):
    """A copy of ``wert`` made of the built-in types only.

    Subclasses of text, number and container types (such as the day text
    ``Lerntag``) become their base type; any other object raises TypeError
    naming where it was found, before anything is written.
    """
    if wert is None or isinstance(wert, bool):
        return wert
    if isinstance(wert, str):
        return str(wert)
    if isinstance(wert, unicode):
        return unicode(wert)
    if isinstance(wert, (int, long)):
        return int(wert) if isinstance(wert, int) else long(wert)
    if isinstance(wert, float):
        return float(wert)
    if isinstance(wert, (datetime.datetime, datetime.date, datetime.time, datetime.timedelta)):
        return wert
    if isinstance(wert, dict):
        return dict((schlichte_daten(k, pfad), schlichte_daten(v, "%s[%r]" % (pfad, k)))
                    for k, v in wert.iteritems())
    if isinstance(wert, list):
        return [schlichte_daten(v, "%s[%d]" % (pfad, i)) for i, v in enumerate(wert)]
    if isinstance(wert, tuple):
        return tuple(schlichte_daten(v, "%s[%d]" % (pfad, i)) for i, v in enumerate(wert))
    if isinstance(wert, frozenset):
        return frozenset(schlichte_daten(v, pfad) for v in wert)
    if isinstance(wert, set):
        return set(schlichte_daten(v, pfad) for v in wert)
    raise TypeError("%s kann nicht gespeichert werden: %s ist kein einfacher Datenwert"
                    % (pfad, type(wert).__name__))


def _dateiname(text):
    if isinstance(text, unicode):
        return text.encode("utf-8")
    return text


def _ist_kartendict(daten):
    """Whether ``daten`` is a plain card dict: identifiers to card dicts (and
    perhaps the entry "metadata"), without the keys of a stored collection."""
    if not isinstance(daten, dict) or "format" in daten or "karten" in daten:
        return False
    return all(isinstance(v, dict) for k, v in daten.iteritems() if k != "metadata")


def _lesen(pfad):
    """The data stored in ``pfad``, or None when the file does not exist."""
    try:
        datei = open(pfad, "rb")
    except IOError as fehler:
        if not os.path.exists(pfad):
            return None
        raise IOError("Speicherdatei %s kann nicht gelesen werden: %s" % (pfad, fehler))
    try:
        leser = cPickle.Unpickler(datei)
        leser.find_global = _nur_daten
        try:
            return leser.load()
        except Exception as fehler:
            raise ValueError("Speicherdatei %s ist beschaedigt oder hat ein fremdes Format: %s"
                             % (pfad, fehler))
    finally:
        datei.close()


# A temporary this old was left by a writer that was killed: no write takes
# that long, so it is removed at the next write into its directory.
_VERWAIST_NACH_S = 600


def _verwaiste_entfernen(verzeichnis):
    grenze = time.time() - _VERWAIST_NACH_S
    for name in os.listdir(verzeichnis):
        if name.startswith(".tmp_") and name.endswith(".eps"):
            pfad = os.path.join(verzeichnis, name)
            try:
                if os.lstat(pfad).st_mtime < grenze:
                    os.remove(pfad)
            except OSError:
                pass    # gone meanwhile, or not ours to remove


def _schreiben(pfad, daten):
    """Write ``daten`` to ``pfad`` atomically (temporary file, then rename)."""
    inhalt = cPickle.dumps(daten, 2)
    verzeichnis = os.path.dirname(pfad)
    _verwaiste_entfernen(verzeichnis)
    fd, temp = tempfile.mkstemp(prefix=".tmp_", suffix=".eps", dir=verzeichnis)
    try:
        with os.fdopen(fd, "wb") as datei:
            datei.write(inhalt)
            datei.flush()
            os.fsync(datei.fileno())
        os.rename(temp, pfad)
    except BaseException:
        if os.path.exists(temp):
            os.remove(temp)
        raise


class PickleDump(object):
    """The settings store of the flash-card engine."""

    def _settings_dir(self):
        return os.path.join(getcwd.GetCwd().get_app_data_dir(), "settings")

    def sammlung_pfad(self, name):
        """File of collection ``name``; the name is checked before the path is built."""
        pruefe_sammlungsname(name)
        return os.path.join(self._settings_dir(), "sammlung_" + _dateiname(name) + ".eps")

    def einstellungen_pfad(self):
        return os.path.join(self._settings_dir(), EINSTELLUNGEN_DATEI)

    # ---- collections ------------------------------------------------------

    def _gespeichert(self, name):
        """What the file of collection ``name`` holds: None, a stored
        collection dict, or (older form) a plain card dict."""
        pfad = self.sammlung_pfad(name)
        daten = _lesen(pfad)
        if daten is None or _ist_kartendict(daten):
            return daten
        if not isinstance(daten, dict) or not isinstance(daten.get("karten"), dict):
            raise ValueError("Speicherdatei %s enthaelt keine Sammlung" % pfad)
        if not isinstance(daten.get("metadata"), dict):
            daten["metadata"] = {}
        return daten

    def lade_haendesammlung_daten(self, name):
        """The stored dict of collection ``name`` (keys "karten", "metadata"), or None."""
        daten = self._gespeichert(name)
        if daten is not None and _ist_kartendict(daten):
            karten = dict((k, v) for k, v in daten.iteritems() if k != "metadata")
            metadata = daten.get("metadata")
            return {"karten": karten, "metadata": metadata if isinstance(metadata, dict) else {}}
        return daten

    def get_haendesammlung(self, name):
        """The stored state of collection ``name`` and a success flag.

        Returns (a ``Haendesammlung`` rebuilt from the stored cards and per-day
        records, flag) when this store holds the collection: the flag is True
        when the stored per-day records are complete, False when an older
        per-collection file holds the rest.  A file of the older form gives
        (the stored plain card dict, True); nothing stored gives (None, False).
        """
        daten = self._gespeichert(name)
        if daten is None:
            return None, False
        if _ist_kartendict(daten):
            return daten, True
        from haendesammlung import Haendesammlung
        vollstaendig = daten.get("tagesdaten_vollstaendig", True) == True
        return Haendesammlung(name=name, karten=daten["karten"], metadata=daten["metadata"]), vollstaendig

    def save_kartendict(self, name, karten):
        """Store collection ``name`` in the older form: the card dict itself
        (an entry "metadata" holds its per-day records)."""
        if not _ist_kartendict(karten):
            raise TypeError("Kartendict der Sammlung %r muss Bezeichner auf Karten-dicts abbilden" % (name,))
        _schreiben(self.sammlung_pfad(name), schlichte_daten(karten, "karten"))

    def save_haendesammlung(self, name, dictionary, tagesdaten_vollstaendig=True):
        """Store the cards and per-day records of collection ``name``.

        ``dictionary`` is the collection itself (anything with ``karten`` and
        ``metadata``) or a dict with the keys "karten" and "metadata".  An
        entry "metadata" among the cards is no card and is not stored there.
        With ``tagesdaten_vollstaendig`` false the stored records are marked
        as incomplete (see ``get_haendesammlung``).
        """
        pfad = self.sammlung_pfad(name)
        if isinstance(dictionary, dict):
            if "karten" not in dictionary:
                raise ValueError("Zu speichernde Sammlung %r hat keine Karten" % (name,))
            karten = dictionary["karten"]
            metadata = dictionary.get("metadata") or {}
        else:
            try:
                karten = dictionary.karten
                metadata = dictionary.metadata
            except AttributeError:
                raise TypeError("Zu speichernde Sammlung %r ist weder eine Sammlung noch ein dict: %r"
                                % (name, dictionary))
        if not isinstance(karten, dict) or not isinstance(metadata, dict):
            raise TypeError("Karten und Metadaten der Sammlung %r muessen dicts sein" % (name,))
        karten = dict((k, v) for k, v in karten.iteritems() if k != "metadata")
        daten = {"format": FORMAT, "name": name,
                 "karten": schlichte_daten(karten, "karten"),
                 "metadata": schlichte_daten(metadata, "metadata")}
        if not tagesdaten_vollstaendig:
            daten["tagesdaten_vollstaendig"] = False
        _schreiben(pfad, daten)

    # ---- manager settings -------------------------------------------------

    def get_lzv_settings(self):
        """The settings dict stored last, or None when nothing was ever stored."""
        pfad = self.einstellungen_pfad()
        daten = _lesen(pfad)
        if daten is not None and not isinstance(daten, dict):
            raise ValueError("Speicherdatei %s enthaelt keine Einstellungen" % pfad)
        return daten

    def save_default_values(self, dictionary):
        """Store the manager settings dict ``dictionary``."""
        if not isinstance(dictionary, dict):
            raise TypeError("Einstellungen muessen ein dict sein: %r" % (dictionary,))
        _schreiben(self.einstellungen_pfad(), schlichte_daten(dictionary, "einstellungen"))
