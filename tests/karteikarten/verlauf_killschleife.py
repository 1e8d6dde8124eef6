# -*- coding: utf-8 -*-
"""A process that answers flash cards and writes the history store, killed
with SIGKILL at random moments, round after round on the same
application-data directory (a copy of host/sample-appdata).

The child answers the demo's cards as the main program does (schedule, the
interval, saving the collection) and, between cards, books a numbered value
into the history store itself. It reports on its stdout each write that
returned. After each kill the store must open with Python's own shelve and
every record must read; every numbered value that was reported must be
there, and each collection's repetition count must be what was reported or
one more (the answer in flight).

    schleife(runden, seed) -> {"runden": n, "karten": n, "werte": n, "verhaeltnis": x}

raises AssertionError naming the round when anything reported was lost.
"""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import textwrap
import time

import kx7test

HOST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host")
PRUEFSAMMLUNG = "Pruefwerte"

KIND = r"""
import os, sys
appdata = sys.argv[1]
melden = lambda text: os.write(1, text + "\n")
# The demo's lines are texts (unicode); the console it prints to takes them as UTF-8.
import codecs
sys.stdout = codecs.getwriter("utf-8")(open(os.devnull, "w"))
import getcwd
getcwd.set_app_data_dir(appdata)
import time
import common_functions
n = int(sys.argv[2])
# Ten minutes pass with every step, over all rounds, so that cards answered
# "again" come back and the clock never goes back.
beginn = float(sys.argv[3])
common_functions.set_clock(lambda: beginn + 600 * n)
import demo_karteikarten
from kx7 import karteikarten as k
v = k.Karteikartenverwaltung()
for name, modul in sorted(demo_karteikarten.lektionen(appdata).items()):
    v.add_haendesammlung(modul=modul, name=name)
melden("bereit")
antworten = ["again", "good", "again", "hard"]
while True:
    karte = v.get_card()
    if karte is not None:
        demo_karteikarten.beantworte(k, v, karte, antworten[n % 4])
        melden("karte %s" % v.sammlungsort_name)
    v.add_to_shelve(sammlungsname="PRUEFSAMMLUNG", key=(2026, 12, 26, [n]), name="gesehen")
    melden("wert %d" % n)
    n += 1
""".replace("PRUEFSAMMLUNG", PRUEFSAMMLUNG)


def _verlauf(appdata):
    """The history store as Python's own shelve reads it: name -> record."""
    return kx7test.shelve_inhalt(os.path.join(appdata, "settings", "lzv_alle.dat"))


def _reps(verlauf):
    return dict((name, satz["reps"][-1][1]) for name, satz in verlauf.items()
                if isinstance(satz, dict) and satz.get("reps"))


def _werte(verlauf):
    satz = verlauf.get(PRUEFSAMMLUNG) or {}
    werte = set()
    for tag in satz.values():
        if isinstance(tag, dict):
            werte.update(tag.get("gesehen", []))
    return werte


def schleife(runden, seed=1, hoechstens_ms=400):
    zufall = random.Random(seed)
    basis = tempfile.mkdtemp(prefix="kx7kill_")
    appdata = os.path.join(basis, "appdata") + "/"
    shutil.copytree(os.path.join(HOST, "sample-appdata"), appdata)
    for unter in ("settings", "logging"):
        if not os.path.isdir(appdata + unter):
            os.makedirs(appdata + unter)
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path))
    karten = werte_gesamt = 0
    gemeldet = set()
    reps_vorher = _reps(_verlauf(appdata)) if os.path.exists(appdata + "settings/lzv_alle.dat.dir") else {}
    naechster = 0
    hoechstes_verhaeltnis = 0.0
    beginn = time.time()
    try:
        for runde in range(runden):
            kind = subprocess.Popen([sys.executable, "-c", textwrap.dedent(KIND), appdata, str(naechster),
                                     repr(beginn)],
                                    env=env, stdout=subprocess.PIPE, cwd=basis)
            zeile = kind.stdout.readline()
            assert zeile == "bereit\n", "Runde %d: das Kind meldet %r" % (runde, zeile)
            time.sleep(zufall.uniform(0, hoechstens_ms / 1000.0))
            os.kill(kind.pid, signal.SIGKILL)
            kind.wait()
            # A child that ended by itself (an error) kills nothing.
            assert kind.returncode == -signal.SIGKILL, "Runde %d: das Kind endete mit %s" % (runde, kind.returncode)
            antworten = {}
            for zeile in kind.stdout.read().splitlines():
                art, _, wert = zeile.partition(" ")
                if art == "karte":
                    antworten[wert] = antworten.get(wert, 0) + 1
                    karten += 1
                elif art == "wert":
                    gemeldet.add(int(wert))
                    werte_gesamt += 1
                    naechster = int(wert) + 1
            kind.stdout.close()
            naechster += 1          # the value in flight may have landed

            verlauf = _verlauf(appdata)
            fehlend = gemeldet - _werte(verlauf)
            assert not fehlend, "Runde %d: gemeldete Werte fehlen: %s" % (runde, sorted(fehlend)[:10])
            reps = _reps(verlauf)
            for name, anzahl in antworten.items():
                if name not in reps_vorher:
                    continue        # a series starts at the collection's own count of the day
                erwartet = reps_vorher.get(name, 0) + anzahl
                assert erwartet <= reps.get(name, 0) <= erwartet + 1, (
                    "Runde %d: %s zaehlt %s Wiederholungen, gemeldet %d" % (runde, name, reps.get(name), erwartet))
            for name, anzahl in reps_vorher.items():
                assert reps.get(name, 0) >= anzahl, "Runde %d: %s verlor Wiederholungen" % (runde, name)
            reps_vorher = reps
            # The values file stays within about twice its live values plus the
            # largest; a kill between a value's write and the compaction that
            # follows it leaves that value's blocks on top.
            pfad = appdata + "settings/lzv_alle.dat"
            with open(pfad + ".dir") as f:
                groessen = [int(z.rsplit(",", 1)[1].strip(" )\n")) for z in f if z.strip()]
            lebend = sum((g + 511) // 512 * 512 for g in groessen)
            groesse = os.path.getsize(pfad + ".dat")
            groesster = (max(groessen) + 511) // 512 * 512
            assert groesse <= 2 * lebend + 2 * groesster + 1024, (
                "Runde %d: %d Bytes fuer %d lebende, groesster %d" % (runde, groesse, lebend, max(groessen)))
            hoechstes_verhaeltnis = max(hoechstes_verhaeltnis, float(groesse) / lebend)
            uebrig = [n for n in os.listdir(appdata + "settings") if n.endswith((".kopie", ".neu"))]
            # Temporaries of a write in flight are removed by the next open, never read.
            for name in uebrig:
                assert not name.startswith("lzv_alle.dat.dir") or name.endswith(".neu"), name
        return {"runden": runden, "karten": karten, "werte": werte_gesamt, "verhaeltnis": hoechstes_verhaeltnis}
    finally:
        shutil.rmtree(basis, True)


if __name__ == "__main__":
    runden = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    ergebnis = schleife(runden, seed=int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    print ("%(runden)d Runden mit SIGKILL: %(karten)d beantwortete Karten, %(werte)d Verlaufswerte, nichts "
           "verloren; lzv_alle.dat.dat höchstens %(verhaeltnis).2f mal so groß wie seine lebenden Werte" % ergebnis)
