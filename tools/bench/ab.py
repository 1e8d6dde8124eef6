# -*- coding: utf-8 -*-
"""A/B of two builds of kx7 over the rows of the benchmark files
(tools/bench/bench_<modul>.py): per row, the instructions of one call of the
C++ side (valgrind's callgrind: the run with 1 + K calls less the run with 1,
divided by K, so that building the fixture and the first call fall out) and
its time (best of 5 rounds, each process pinned to one core with taskset,
the builds taking turns three times). Prints a Markdown table.

    python2.7 tools/bench/ab.py --a build --b /tmp/ohne/build \\
        --module karteikarten,lernpult --size 1000 [--core 7] [--calls 2]

Both builds are measured with this checkout's host/ and tools/bench/.
"""
import gc
import imp
import optparse
import os
import re
import subprocess
import sys
import time
from multiprocessing.pool import ThreadPool

HIER = os.path.dirname(os.path.abspath(__file__))
WURZEL = os.path.dirname(os.path.dirname(HIER))


def zeilen(modul, n):
    bench = imp.load_source("bench_" + modul, os.path.join(HIER, "bench_%s.py" % modul))
    return [(fall[0], fall[1]) for fall in bench.cases(n)]


def arbeiter(modul, n, zeile, aufrufe):
    """Calls row `zeile`'s C++ side `aufrufe` times."""
    name, cpp = zeilen(modul, n)[zeile]
    for _ in range(aufrufe):
        cpp()


def zeiten(modul, n):
    """Best of 5 rounds, seconds per call, of every row's C++ side."""
    ergebnis = []
    for name, cpp in zeilen(modul, n):
        aufrufe, start = 1, time.time()
        while True:
            start = time.time()
            for _ in range(aufrufe):
                cpp()
            if time.time() - start >= 0.2 or aufrufe >= 1 << 16:
                break
            aufrufe *= 2
        beste = None
        for _ in range(5):
            gc.collect()
            gc.disable()
            start = time.time()
            for _ in range(aufrufe):
                cpp()
            dauer = (time.time() - start) / aufrufe
            gc.enable()
            beste = dauer if beste is None else min(beste, dauer)
        ergebnis.append(beste)
    print(repr(ergebnis))


def umgebung(build):
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([os.path.join(WURZEL, "host"), os.path.abspath(build), HIER])
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    return env


def instruktionen(build, modul, n, zeile, aufrufe):
    befehl = ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", sys.executable,
              os.path.abspath(__file__), "--arbeiter", modul, str(n), str(zeile), str(aufrufe)]
    p = subprocess.Popen(befehl, env=umgebung(build), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    aus, fehler = p.communicate()
    treffer = re.search(r"Collected : (\d+)", fehler)
    if p.returncode != 0 or not treffer:
        raise SystemExit("callgrind run failed (%s, row %d):\n%s" % (modul, zeile, fehler[-2000:]))
    return int(treffer.group(1))


def main():
    parser = optparse.OptionParser()
    parser.add_option("--a")
    parser.add_option("--b")
    parser.add_option("--module", default="karteikarten")
    parser.add_option("--size", type=int, default=1000)
    parser.add_option("--core", default="7")
    parser.add_option("--calls", type=int, default=2)
    parser.add_option("--parallel", type=int, default=4, help="callgrind runs at once")
    parser.add_option("--turns", type=int, default=3, help="timing turns of each build")
    parser.add_option("--rows", default="", help="only the rows whose name holds one of these texts (a,b)")
    parser.add_option("--arbeiter", action="store_true")
    parser.add_option("--zeiten", action="store_true")
    options, args = parser.parse_args()
    if options.arbeiter:
        arbeiter(args[0], int(args[1]), int(args[2]), int(args[3]))
        return
    if options.zeiten:
        zeiten(args[0], int(args[1]))
        return
    n, k = options.size, options.calls
    print("| row | Ir/call A | Ir/call B | B/A Ir | time A | time B | B/A time |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for modul in options.module.split(","):
        alle = [name for name, _ in zeilen_ohne_modul(options.a, modul, n)]
        gewaehlt = [i for i, name in enumerate(alle) if any(t in name for t in options.rows.split(","))]
        namen = [alle[i] for i in gewaehlt]
        auftraege = [(seite, i, aufrufe) for seite in ("a", "b") for i in gewaehlt for aufrufe in (1, 1 + k)]
        pool = ThreadPool(options.parallel)
        gezaehlt = dict(zip(auftraege, pool.map(
            lambda a: instruktionen(getattr(options, a[0]), modul, n, a[1], a[2]), auftraege)))
        pool.close()
        ir = dict((seite, [(gezaehlt[(seite, i, 1 + k)] - gezaehlt[(seite, i, 1)]) / float(k)
                           for i in gewaehlt]) for seite in ("a", "b"))
        t = {"a": None, "b": None}
        for _ in range(options.turns):
            for seite in ("a", "b"):
                befehl = ["taskset", "-c", options.core, sys.executable, os.path.abspath(__file__), "--zeiten",
                          modul, str(n)]
                werte = eval(subprocess.check_output(befehl, env=umgebung(getattr(options, seite))))
                werte = [werte[i] for i in gewaehlt]
                t[seite] = werte if t[seite] is None else [min(x, y) for x, y in zip(t[seite], werte)]
        for i, name in enumerate(namen):
            a, b = ir["a"][i], ir["b"][i]
            print("| %s: %s (n=%d) | %.0f | %.0f | %.3f | %.2f us | %.2f us | %.3f |" % (
                modul, name, n, a, b, b / a if a else float("nan"), t["a"][i] * 1e6, t["b"][i] * 1e6,
                t["b"][i] / t["a"][i]))
        sys.stdout.flush()


def zeilen_ohne_modul(build, modul, n):
    """The row names, read in a process of build `build` (the module is not imported here)."""
    ausgabe = subprocess.check_output(
        [sys.executable, "-c", "import sys; sys.path.insert(0, %r); import ab; "
                               "print(repr([name for name, _ in ab.zeilen(%r, %d)]))" % (HIER, modul, n)],
        env=umgebung(build))
    return [(name, None) for name in eval(ausgabe)]


if __name__ == "__main__":
    main()
