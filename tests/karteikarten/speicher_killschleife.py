# -*- coding: utf-8 -*-
"""Two processes that book into one history store at once, both killed
with SIGKILL at random moments, round after round on the same store; every
few rounds, before the writers start, index lines that x.bak still names are
cut out of x.dir, so the writers' first open repairs the store while they
may be killed.

After each kill, before kx7 opens the store again: Python's own shelve reads
every entry that the store's index names (the store is whole at every
moment), and the backup too unless a marked refresh waits for the next open.
After the next open by kx7: every value that either process reported as
booked is there, in its own record and in the shared one.

    schleife(runden, seed) -> {"runden": n, "kills": n, "werte": n, "reparaturen": n}

raises AssertionError naming the round when anything reported was lost.
"""
import os
import random
import shelve
import shutil
import signal
import subprocess
import sys
import tempfile
import textwrap
import time

import kx7test

KIND = r"""
import os, sys
pfad, name, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
from kx7 import karteikarten
v = karteikarten.Karteikartenverwaltung.__new__(karteikarten.Karteikartenverwaltung)
v.get_shelve_main_directory = lambda zusatz: pfad
os.write(1, "bereit\n")
while True:
    wert = "%s%d" % (name, n)
    v.add_to_shelve(sammlungsname=name, key=(2026, 12, 26, [wert]), name="gesehen")
    v.add_to_shelve(sammlungsname="gemeinsam", key=(2026, 12, 26, [wert]), name="gesehen")
    os.write(1, "wert %s\n" % wert)
    n += 1
"""


def ganz_lesen(basis):
    """Every entry that the index names, as Python's shelve reads it."""
    s = shelve.open(basis, flag="r")
    try:
        return dict((k, s[k]) for k in s.keys())
    finally:
        s.close()


def zeilen_schneiden(pfad, zufall):
    """Cuts out of x.dir some lines that x.bak names alike: lost index lines
    whose values x.bak still names, so nothing reported may be lost."""
    try:
        with open(pfad + ".dir") as f:
            dir_zeilen = f.readlines()
        with open(pfad + ".bak") as f:
            bak_zeilen = set(f.readlines())
    except IOError:
        return False
    gleich = [z for z in dir_zeilen if z in bak_zeilen]
    if not gleich:
        return False
    weg = set(zufall.sample(gleich, max(1, len(gleich) // 2)))
    # x.dir and x.bak may be one file (a hard link): the damaged index is a file of its own.
    with open(pfad + ".dir.schaden", "w") as f:
        f.writelines(z for z in dir_zeilen if z not in weg)
    os.rename(pfad + ".dir.schaden", pfad + ".dir")
    return True


def schleife(runden, seed=1):
    zufall = random.Random(seed)
    basis = tempfile.mkdtemp(prefix="kx7zwei_")
    pfad = os.path.join(basis, "lzv_alle.dat")
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path), PYTHONDONTWRITEBYTECODE="1")
    gemeldet = {"A": set(), "B": set()}
    naechster = {"A": 0, "B": 0}
    kills = reparaturen = 0
    try:
        for runde in range(runden):
            if runde % 4 == 3 and zeilen_schneiden(pfad, zufall):
                reparaturen += 1
            kinder = {}
            for name in ("A", "B"):
                ausgabe = open(os.path.join(basis, "ausgabe_" + name), "w+")
                kind = subprocess.Popen([sys.executable, "-c", textwrap.dedent(KIND), pfad, name,
                                         str(naechster[name])], env=env, stdout=ausgabe)
                kinder[name] = (kind, ausgabe)
            # Both are started; kill each at its own moment.
            beginn = time.time()
            enden = dict((name, beginn + zufall.uniform(0.05, 0.4)) for name in kinder)
            for name in sorted(kinder, key=lambda n: enden[n]):
                time.sleep(max(0, enden[name] - time.time()))
                kind = kinder[name][0]
                if kind.poll() is None:
                    os.kill(kind.pid, signal.SIGKILL)
                    kills += 1
                kind.wait()
            for name, (kind, ausgabe) in kinder.items():
                ausgabe.seek(0)
                for zeile in ausgabe.read().splitlines():
                    if zeile.startswith("wert "):
                        gemeldet[name].add(zeile[5:])
                        naechster[name] = max(naechster[name], int(zeile[6:]) + 1)
                ausgabe.close()
            # Before kx7 opens it again: whole for Python's shelve.
            if os.path.exists(pfad + ".dir"):
                try:
                    ganz_lesen(pfad)
                except Exception as fehler:
                    raise AssertionError("Runde %d: shelve liest den Speicher nicht ganz: %r" % (runde, fehler))
            if os.path.exists(pfad + "old.dir") and not os.path.exists(pfad + "old.unvollstaendig"):
                try:
                    ganz_lesen(pfad + "old")
                except Exception as fehler:
                    raise AssertionError("Runde %d: shelve liest die Sicherung nicht ganz: %r" % (runde, fehler))
            # After kx7's next open: nothing reported is lost.
            from kx7 import karteikarten
            karteikarten.HaendesammlungContainer(None, 0, 3).add_shelve_file(pfad).close()
            inhalt = ganz_lesen(pfad)
            for name, werte in gemeldet.items():
                eigene = set()
                gemeinsam = set()
                for satz, ziel in ((inhalt.get(name) or {}, eigene), (inhalt.get("gemeinsam") or {}, gemeinsam)):
                    for tag in satz.values():
                        ziel.update(tag.get("gesehen", []))
                fehlt = werte - eigene
                assert not fehlt, "Runde %d: %s verlor %s" % (runde, name, sorted(fehlt)[:5])
                fehlt = werte - gemeinsam
                assert not fehlt, "Runde %d: gemeinsam verlor %s von %s" % (runde, sorted(fehlt)[:5], name)
        return {"runden": runden, "kills": kills, "werte": sum(len(w) for w in gemeldet.values()),
                "reparaturen": reparaturen}
    finally:
        shutil.rmtree(basis, True)


if __name__ == "__main__":
    runden = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    ergebnis = schleife(runden, seed=int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    print ("%(runden)d Runden, zwei Schreiber, %(kills)d SIGKILL, %(reparaturen)d Reparaturen mitten im Lauf: "
           "%(werte)d gemeldete Werte, nichts verloren" % ergebnis)
