# -*- coding: utf-8 -*-
"""Writes lesson modules in the installer's format, from plain JSON.

An installed lesson module ``NAME`` in an application-data directory ``A``:

    A/modules/NAME.qlx                        module file
    A/moduldata/NAMEdat/NAME_info.dat         module information file
    A/moduldata/NAMEdat/NAME_info.datold      its fall-back copy
    A/moduldata/NAMEdat/explanation.dat       explanations (only when given)

The module file and the information file are JSON arrays encrypted with the
data key of ``A`` (``A/settings/datenschluessel``) by ``kx7.lade``:

    module file:       [required player version, hand-list text, display name]
    information file:  [required player version, extra 1, extra 2,
                        module version, hand-collection version,
                        None, None, flash-card flag]

The hand-list text is the JSON text of the module's lesson hand records, as
the hand importer ``ih`` reads it.  The explanation file is one pickled
object of plain data (dicts, lists, tuples, texts, numbers, booleans, None).

A module source is a JSON object:

    {"name": "Ausspiel1", "anzeigename": "Ausspiel gegen Sans-Atout",
     "benoetigte_version": "1.0", "modulversion": "1.1",
     "haendesammlung_version": "1.00", "karteikarten": true,
     "zusatz": ["", ""], "haende": [{...}, ...], "erklaerungen": {...}}

Only "name", "anzeigename" and "haende" are required.

    python2.7 host/modulschreiber.py --appdata DIR [--schluessel-anlegen] QUELLE.json...

Every file is written to a temporary name beside it and then renamed, so a
module is never left half-written.  The data key is never printed.
"""

import cPickle
import errno
import json
import optparse
import os
import random
import re
import sys

import getcwd
import konsole

SCHLUESSELZEICHEN = "".join(chr(c) for c in range(33, 127))


def _lade_klasse():
    try:
        from kx7.lade import Lade
    except ImportError as fehler:
        raise ImportError("kx7.lade ist nicht zu finden (Build-Verzeichnis in PYTHONPATH?): %s" % fehler)
    return Lade


def pruefe_modulname(name):
    """A module name becomes part of file names: no separators, not empty."""
    if not isinstance(name, basestring) or not name.strip():
        raise ValueError("Modulname muss ein nicht leerer Text sein: %r" % (name,))
    for verboten in ("/", "\\", "\x00"):
        if verboten in name:
            raise ValueError(u"Unzul\xe4ssiger Modulname %r (enth\xe4lt %r)" % (name, verboten))
    return name


def pfade(appdata, name):
    """(module file, data directory, information file, fall-back copy, explanation file)."""
    pruefe_modulname(name)
    daten = os.path.join(appdata, "moduldata", name + "dat")
    info = os.path.join(daten, name + "_info.dat")
    return (os.path.join(appdata, "modules", name + ".qlx"), daten, info, info + "old",
            os.path.join(daten, "explanation.dat"))


def schluessel_schreiben(appdata, schluessel=None):
    """Writes the data key of ``appdata`` (a new random one by default) and returns nothing.

    A given key must be 16 printable ASCII characters without blanks.
    """
    if schluessel is None:
        zufall = random.SystemRandom()
        schluessel = "".join(zufall.choice(SCHLUESSELZEICHEN) for _ in range(16))
    if len(schluessel) != 16 or any(c not in SCHLUESSELZEICHEN for c in schluessel):
        raise ValueError(u"Ein Datenschl\xfcssel besteht aus 16 druckbaren ASCII-Zeichen ohne Leerzeichen")
    _schreiben(os.path.join(appdata, "settings", "datenschluessel"), schluessel + "\n")


def _schreiben(pfad, inhalt):
    verzeichnis = os.path.dirname(pfad)
    if not os.path.isdir(verzeichnis):
        os.makedirs(verzeichnis)
    temp = pfad + ".tmp"
    try:
        with open(temp, "wb") as f:
            f.write(inhalt)
        os.rename(temp, pfad)
    except BaseException:
        if os.path.exists(temp):
            os.remove(temp)
        raise


def json_text(daten):
    """The JSON text the installer writes, as UTF-8 bytes; keys sorted, so the same data gives the same bytes."""
    text = json.dumps(daten, sort_keys=True, ensure_ascii=False, separators=(",", ":"))
    return text.encode("utf-8") if isinstance(text, unicode) else text


def verschluesselt_schreiben(appdata, pfad, daten):
    """Writes ``daten`` as encrypted JSON under the data key of ``appdata``."""
    getcwd.set_app_data_dir(appdata)
    _schreiben(pfad, _lade_klasse()().verschluesseln(string=json_text(daten)))


def erklaerung_schreiben(pfad, erklaerungen):
    """Writes the explanations as one pickled object (protocol 2)."""
    _schreiben(pfad, cPickle.dumps(erklaerungen, 2))


def modul_schreiben(appdata, name, anzeigename, haende, benoetigte_version="1.0", modulversion="1.0",
                    haendesammlung_version="1.00", karteikarten=False, zusatz=("", ""),
                    erklaerungen=None, kopie=True):
    """Installs one lesson module into ``appdata``; returns the module file's path."""
    modul, daten, info, info_kopie, erklaerung = pfade(appdata, name)
    if not isinstance(haende, list) or not all(isinstance(h, dict) for h in haende):
        raise ValueError(u"Die H\xe4nde von Modul %r sind keine Liste von Datens\xe4tzen" % (name,))
    informationen = [benoetigte_version, zusatz[0], zusatz[1], modulversion, haendesammlung_version,
                     None, None, karteikarten]
    verschluesselt_schreiben(appdata, info, informationen)
    if kopie:
        verschluesselt_schreiben(appdata, info_kopie, informationen)
    if erklaerungen is not None:
        erklaerung_schreiben(erklaerung, erklaerungen)
    verschluesselt_schreiben(appdata, modul, [benoetigte_version, json_text(haende).decode("utf-8"),
                                               anzeigename])
    return modul


def aus_quelle(appdata, quelle):
    """Installs the module described by the JSON object ``quelle`` (a dict)."""
    for pflicht in ("name", "anzeigename", "haende"):
        if pflicht not in quelle:
            raise ValueError(u"Modulquelle ohne %r" % pflicht)
    return modul_schreiben(
        appdata, quelle["name"], quelle["anzeigename"], quelle["haende"],
        benoetigte_version=quelle.get("benoetigte_version", "1.0"),
        modulversion=quelle.get("modulversion", "1.0"),
        haendesammlung_version=quelle.get("haendesammlung_version", "1.00"),
        karteikarten=quelle.get("karteikarten", False),
        zusatz=tuple(quelle.get("zusatz", ("", ""))),
        erklaerungen=quelle.get("erklaerungen"))


def quelle_lesen(pfad):
    """The module source at ``pfad`` as a dict; a file that is missing, not
    JSON or no module source raises ValueError with one German sentence."""
    try:
        with open(pfad) as f:
            quelle = json.load(f)
    except IOError as fehler:
        raise ValueError(u"Die Modulquelle %s l\xe4sst sich nicht lesen (%s)"
                         % (konsole.text(pfad), u"es gibt sie nicht" if fehler.errno == errno.ENOENT
                            else konsole.grund(fehler)))
    except ValueError as fehler:
        stelle = re.search(r"line (\d+) column (\d+)", str(fehler))
        raise ValueError(u"Die Modulquelle %s ist kein JSON%s" % (
            konsole.text(pfad), u" (Fehler in Zeile %s, Spalte %s)" % stelle.groups() if stelle else u""))
    if not isinstance(quelle, dict):
        raise ValueError(u"Die Modulquelle %s ist kein JSON-Objekt" % konsole.text(pfad))
    fehlt = [pflicht for pflicht in ("name", "anzeigename", "haende") if pflicht not in quelle]
    if fehlt:
        raise ValueError(u"Der Modulquelle %s fehlt %s" % (konsole.text(pfad), u", ".join(fehlt)))
    if not isinstance(quelle["haende"], list) or not all(isinstance(h, dict) for h in quelle["haende"]):
        raise ValueError(u"In der Modulquelle %s ist \u201ehaende\u201c keine Liste von Datens\xe4tzen"
                         % konsole.text(pfad))
    return quelle


def main(argumente=None):
    parser = konsole.Optionen(
        usage=u"%prog --appdata DIR [--schluessel-anlegen] QUELLE.json...",
        prog=os.environ.get("KX7_AUFRUF") or "python2.7 %s" % sys.argv[0],
        description=u"Schreibt Lektionsmodule im Format des Installationsprogramms aus JSON-Quellen in ein "
                    u"Anwendungsdatenverzeichnis.")
    parser.add_option("--appdata", metavar="DIR", help=u"das Anwendungsdatenverzeichnis, in das die Module kommen")
    parser.add_option("--schluessel-anlegen", action="store_true", default=False,
                      help=u"einen neuen zuf\xe4lligen Datenschl\xfcssel schreiben, wenn das Verzeichnis keinen hat")
    optionen, quellen = parser.parse_args(argumente)
    if not optionen.appdata or not quellen:
        parser.error(u"--appdata und mindestens eine Modulquelle angeben")
    appdata = optionen.appdata
    # Every source is read before anything is written: a bad one installs none.
    try:
        gelesen = [quelle_lesen(pfad) for pfad in quellen]
        for quelle in gelesen:
            pfade(appdata, quelle["name"])
    except ValueError as fehler:
        parser.exit(2, (u"%s: Fehler: %s.\n" % (konsole.text(parser.get_prog_name()),
                                                konsole.text(fehler))).encode("utf-8"))
    try:
        if optionen.schluessel_anlegen and not os.path.isfile(os.path.join(appdata, "settings", "datenschluessel")):
            schluessel_schreiben(appdata)
            print u"Neuer Datenschl\xfcssel angelegt.".encode("utf-8")
        for quelle in gelesen:
            print "Modul geschrieben: %s" % aus_quelle(appdata, quelle)
    except (IOError, OSError) as fehler:
        # Each file is renamed into place whole: what was written before stays whole.
        parser.exit(1, (u"%s: Fehler: In %s l\xe4sst sich nicht schreiben (%s).\n" % (
            konsole.text(parser.get_prog_name()), konsole.text(appdata), konsole.grund(fehler))).encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
