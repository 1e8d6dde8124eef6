# -*- coding: utf-8 -*-
"""The demo main program's flash-card road (host/demo.py --nur karteikarten
--appdata DIR), killed with SIGKILL at random moments, round after round on
the same copy of host/sample-appdata.

Each round the demo runs as the user starts it; only its clock is moved on
(one day a round) so that answered cards come due again. Its console lines
say which answers were confirmed: a card's line names its collection, and
"naechstes Intervall" ("nächstes Intervall") follows once the answer was
booked and saved. After
each kill, and before the next round opens anything, Python's own shelve and
cPickle read every store of the settings directory:

- every shelve store (the history store lzv_alle.dat, its backup, the
  per-collection store Reizung1.shelve, given two years of older per-day
  records first, and its backup) opens and every record reads; a backup
  whose refresh the kill cut off between its renames is marked and left to
  the next open, which finishes it;
- nothing that the state read before the round held is gone: no record, no
  series entry, no booked value of a day, no card's repetition;
- each collection's repetition count in the history store and the sum of
  its cards' repetitions grew at least by the answers confirmed in the
  round, and the history count by at most one more (the answer in flight).

    schleife(runden, seed) -> {"runden": n, "karten": n, "tot": n}

raises AssertionError naming the round when anything was lost.
"""
import cPickle
import glob
import os
import random
import shelve
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import kx7test

HOST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host")

# The demo as `python host/demo.py --nur karteikarten --appdata DIR`, with its
# clock set to the moment given first.
KIND = r"""
import sys
import common_functions
jetzt = float(sys.argv[1])
common_functions.set_clock(lambda: jetzt)
sys.argv = [sys.argv[2], "--nur", "karteikarten", "--appdata", sys.argv[3]]
# Its globals stay alive for its exit functions, as those of a script do.
execfile(sys.argv[0], {"__name__": "__main__", "__file__": sys.argv[0]})
"""


_shelve_lesen = kx7test.shelve_inhalt


def stand(appdata):
    """Every store of the settings directory as Python reads it: file name -> content."""
    settings = os.path.join(appdata, "settings")
    inhalt = {}
    for dir_datei in glob.glob(os.path.join(settings, "*.dir")):
        basis = dir_datei[:-len(".dir")]
        if os.path.exists(basis + ".unvollstaendig"):
            # A backup refresh that the kill cut off between its renames:
            # marked, and finished by the next open before anything reads it.
            inhalt[os.path.basename(basis)] = None
            continue
        try:
            inhalt[os.path.basename(basis)] = _shelve_lesen(basis)
        except Exception as fehler:
            raise AssertionError("shelve liest %s nicht: %r" % (basis, fehler))
    for eps in glob.glob(os.path.join(settings, "*.eps")):
        try:
            with open(eps, "rb") as f:
                inhalt[os.path.basename(eps)] = cPickle.load(f)
        except Exception as fehler:
            raise AssertionError("cPickle liest %s nicht: %r" % (eps, fehler))
    return inhalt


def _enthalten(vorher, nachher, wo):
    """Everything of `vorher` is still in `nachher`: records, series (running
    totals not smaller), day values, card repetitions."""
    if isinstance(vorher, dict):
        assert isinstance(nachher, dict), "%s ist kein dict mehr" % wo
        for key, wert in vorher.items():
            assert key in nachher, "%s: %r fehlt" % (wo, key)
            _enthalten(wert, nachher[key], "%s/%s" % (wo, key))
    elif isinstance(vorher, list) and vorher and isinstance(vorher[-1], tuple):
        # A series of (day, running total, ...): the last entry not smaller.
        assert isinstance(nachher, list) and nachher, "%s: Reihe fehlt" % wo
        assert all(n >= v for n, v in zip(nachher[-1][1:], vorher[-1][1:])), (
            "%s: %r nach %r" % (wo, nachher[-1], vorher[-1]))
    elif isinstance(vorher, list):
        for wert in vorher:
            assert wert in nachher, "%s: %r fehlt" % (wo, wert)


def _reps(verlauf):
    return dict((name, satz["reps"][-1][1]) for name, satz in verlauf.items()
                if isinstance(satz, dict) and satz.get("reps"))


def _karten(satz):
    """The cards of a stored collection, of the present form or of the older one (the card dict itself)."""
    karten = satz["karten"] if "format" in satz else satz
    return dict((name, karte) for name, karte in karten.items() if name != "metadata" and isinstance(karte, dict))


def _kartenreps(inhalt):
    summen = {}
    for datei, satz in inhalt.items():
        if datei.startswith("sammlung_") and satz is not None:
            name = datei[len("sammlung_"):-len(".eps")]
            summen[name] = sum(k.get("reps", 0) for k in _karten(satz).values())
    return summen


def _pruefen(runde, vorher, nachher, bestaetigt):
    for datei, inhalt in vorher.items():
        assert datei in nachher, "Runde %d: %s fehlt" % (runde, datei)
        if inhalt is None or nachher[datei] is None:
            continue
        if datei.startswith("sammlung_"):
            # The learning state of the cards: no repetition lost.
            for karte, satz in _karten(inhalt).items():
                assert _karten(nachher[datei])[karte].get("reps", 0) >= satz.get("reps", 0), (
                    "Runde %d: %s/%s verlor Wiederholungen" % (runde, datei, karte))
        elif not datei.endswith(".eps"):
            _enthalten(inhalt, nachher[datei], "Runde %d: %s" % (runde, datei))
    reps_vorher, reps = _reps(vorher.get("lzv_alle.dat", {})), _reps(nachher.get("lzv_alle.dat", {}))
    karten_vorher, karten = _kartenreps(vorher), _kartenreps(nachher)
    for name, anzahl in bestaetigt.items():
        if name in reps_vorher:
            erwartet = reps_vorher[name] + anzahl
            assert erwartet <= reps[name] <= erwartet + 1, (
                "Runde %d: %s zählt %s Wiederholungen, bestätigt %d" % (runde, name, reps[name], erwartet))
        if name in karten_vorher:
            assert karten[name] >= karten_vorher[name] + anzahl, (
                "Runde %d: die Karten von %s zählen %d Wiederholungen, bestätigt %d" % (
                    runde, name, karten[name], karten_vorher[name] + anzahl))


def alte_tagesdaten(appdata):
    """The older per-collection store of Reizung1 with two years of per-day
    records: every run reads it and refreshes its backup, so kills land in
    those copies too."""
    tage = ["%d-%d-%d" % (2024 + t // 365, 1 + t // 31 % 12, 1 + t % 28) for t in range(730)]
    s = shelve.open(os.path.join(appdata, "settings", "Reizung1.shelve"))
    try:
        s["Reizung1"] = {"heute_falsch": dict((tag, ["Reizung1-%d" % (t % 4 + 1)]) for t, tag in enumerate(tage)),
                         "neu": dict((tag, t % 5) for t, tag in enumerate(tage))}
    finally:
        s.close()


def schleife(runden, seed=1, hoechstens_s=None, aufbewahren=None):
    """`runden` kills at random moments up to `hoechstens_s` seconds (by
    default a little more than one whole run takes)."""
    zufall = random.Random(seed)
    basis = tempfile.mkdtemp(prefix="kx7demokill_")
    appdata = os.path.join(basis, "appdata") + "/"
    shutil.copytree(os.path.join(HOST, "sample-appdata"), appdata)
    alte_tagesdaten(appdata)
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path))
    demo = os.path.join(HOST, "demo.py")
    beginn = time.time()
    karten = tot = 0
    try:
        if hoechstens_s is None:
            # How long a whole first run takes, on a copy of its own.
            probe = os.path.join(basis, "probe") + "/"
            shutil.copytree(os.path.join(HOST, "sample-appdata"), probe)
            alte_tagesdaten(probe)
            start = time.time()
            subprocess.check_call([sys.executable, "-u", "-c", KIND, repr(beginn), demo, probe], env=env,
                                  stdout=open(os.devnull, "w"), cwd=basis)
            hoechstens_s = time.time() - start
        vorher = stand(appdata)
        for runde in range(runden):
            jetzt = beginn + 86400 * runde
            befehl = [sys.executable, "-u", "-c", KIND, repr(jetzt), demo, appdata]
            ausgabe = tempfile.TemporaryFile()
            kind = subprocess.Popen(befehl, env=env, stdout=ausgabe, stderr=subprocess.STDOUT, cwd=basis)
            time.sleep(zufall.uniform(0, hoechstens_s))
            if kind.poll() is None:
                os.kill(kind.pid, signal.SIGKILL)
                tot += 1
            kind.wait()
            ausgabe.seek(0)
            zeilen = ausgabe.read().splitlines()
            assert kind.returncode in (0, -signal.SIGKILL), "Runde %d: Ende %s\n%s" % (
                runde, kind.returncode, "\n".join(zeilen[-20:]))
            bestaetigt = {}
            sammlung = None
            for zeile in zeilen:
                if " aus " in zeile and not zeile.startswith(" ") and zeile.rstrip().endswith(")"):
                    sammlung = zeile.split(" aus ", 1)[1].split(" (", 1)[0]
                elif "chstes Intervall" in zeile:
                    bestaetigt[sammlung] = bestaetigt.get(sammlung, 0) + 1
                    karten += 1
                assert "Traceback" not in zeile and not zeile.startswith(("WARNING", "ERROR", "CRITICAL")), (
                    "Runde %d: %s\n%s" % (runde, zeile, "\n".join(zeilen[-20:])))
            try:
                nachher = stand(appdata)
            except AssertionError as fehler:
                raise AssertionError("Runde %d: %s\n%s" % (runde, fehler, "\n".join(zeilen[-8:])))
            _pruefen(runde, vorher, nachher, bestaetigt)
            vorher = nachher
        # A last whole run finishes what the kills left: no temporaries of
        # the stores stay, and nothing is lost.
        subprocess.check_call([sys.executable, "-u", "-c", KIND, repr(beginn + 86400 * runden), demo, appdata],
                              env=env, stdout=open(os.devnull, "w"), cwd=basis)
        _pruefen(runden, vorher, stand(appdata), {})
        rest = [n for n in os.listdir(os.path.join(appdata, "settings"))
                if n.endswith((".kopie", ".neu", ".unvollstaendig"))]
        assert not rest, "nach dem letzten Lauf: %s" % rest
        # Temporaries of the collections' files that kills left (counted, not read).
        reste = len([n for n in os.listdir(os.path.join(appdata, "settings")) if n.startswith(".tmp_")])
        return {"runden": runden, "karten": karten, "tot": tot, "eps_reste": reste}
    finally:
        if aufbewahren:
            shutil.rmtree(aufbewahren, True)
            shutil.copytree(basis, aufbewahren)
        shutil.rmtree(basis, True)


if __name__ == "__main__":
    runden = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    ergebnis = schleife(runden, seed=int(sys.argv[2]) if len(sys.argv) > 2 else 1,
                        aufbewahren=sys.argv[3] if len(sys.argv) > 3 else None)
    print ("Demo-Straße %(runden)d Runden, davon %(tot)d mit SIGKILL abgebrochen: %(karten)d bestätigte "
           "Antworten, nichts verloren; %(eps_reste)d liegengebliebene .tmp_*.eps" % ergebnis)
