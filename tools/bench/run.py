# -*- coding: utf-8 -*-
"""Runs every benchmark file tools/bench/bench_*.py and prints, per operation
and size, the time of the C++ module, the time of its plain-Python twin and
the ratio Python/C++ (above 1: the module is faster), and how far the ratio of
single rounds strays from it (the noise of the machine during that row). The
two take turns round by round, and the cyclic garbage collector is off while
a round runs.

A benchmark file defines `cases(n)`, which yields (name, cpp, python) or
(name, cpp, python, floor): callables without arguments that do the same
work over n items and return a result. The floor, where there is one, does
only the C-API work of the operation (tools/bench/boden.cpp); its column
shows how close kx7 comes to what the C API allows. The results are compared
before anything is timed; a difference stops the run.

    tools/benchmark [--sizes 1000,10000,100000] [--only karteikarten] [--jobs 4]

Each module is measured in a fresh interpreter of its own. With --jobs N,
up to N modules are measured at once, each pinned to a core of its own (with
taskset, where there is one) among the cores the run may use, core 0 left to
the system where there are others (`taskset -c 8-14 tools/benchmark --jobs 4`
keeps the run to cores 8 to 14); the rows come out in the same order as
without.

A benchmark file may also define `rows(n)`, which yields rows it has timed
itself: (name, kx7 rounds, Python rounds) with the seconds of each round, or
with a fourth element, a line printed after the row. The road does this: its
row is each side's own part of an answer, which a plain timing of the two
callables cannot tell from the stand-ins' share.

With --markdown the run ends with the rows again as one markdown table, one
line per operation and three columns per size (Py/kx7, Py/floor, noise), the
table docs/performance.md shows, and then in short, one line per module with
the lowest and highest Py/kx7 of its rows at each size, the table the README
shows.

A size that is no positive number, a module that has no benchmark file, or
any other wrong argument stops the run before it measures, with one German
line and exit status 2.
"""
import gc
import glob
import imp
import json
import optparse
import os
import subprocess
import sys
import time


def calls_for(fn, budget):
    """How many calls of fn fill about a quarter of `budget` seconds."""
    calls = 1
    while True:
        start = time.time()
        for _ in range(calls):
            fn()
        if time.time() - start >= budget / 4 or calls >= 1 << 20:
            return calls
        calls *= 4


def round_times(funktionen, budget=0.2, repeat=5):
    """Seconds per call of each callable in each of `repeat` rounds, the
    callables taking turns so that a busy moment of the machine falls on all
    alike. As with timeit, the cyclic garbage collector is off while a round
    runs."""
    calls = [calls_for(fn, budget) for fn in funktionen]
    runden = [[] for _ in funktionen]
    for _ in range(repeat):
        for i, fn in enumerate(funktionen):
            gc.collect()
            gc.disable()
            try:
                start = time.time()
                for _ in range(calls[i]):
                    fn()
                runden[i].append((time.time() - start) / calls[i])
            finally:
                gc.enable()
    return runden


def best_times(funktionen, budget=0.2, repeat=5):
    """Seconds per call of each: the best of `repeat` rounds (see round_times)."""
    return [min(r) for r in round_times(funktionen, budget, repeat)]


def streuung(runden_cpp, runden_py):
    """How far the ratio Python/C++ of single rounds strays: half the range of
    the rounds' ratios, in per cent of their median."""
    quoten = sorted(p / c for c, p in zip(runden_cpp, runden_py) if c)
    if not quoten:
        return 0.0
    return (quoten[-1] - quoten[0]) / 2 / quoten[len(quoten) // 2] * 100


HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HIER, "..", "..", "host"))
import konsole  # noqa: E402  (the option parser in German, the demo's own)


def zeile(modul, name, n, runden, zeilen):
    """Prints the row of one operation and size from the rounds of each side
    (kx7, Python and perhaps the floor), records it in `zeilen` and returns
    its ratio Python/kx7."""
    zeiten = [min(r) for r in runden]
    t_cpp, t_py = zeiten[0], zeiten[1]
    ratio = t_py / t_cpp if t_cpp else float("inf")
    boden_ratio = None
    if len(zeiten) > 2:
        boden = "%11.6f" % zeiten[2]
        boden_ratio = t_py / zeiten[2] if zeiten[2] else float("inf")
        boden_text = "%8.2f" % boden_ratio
    else:
        boden, boden_text = "%11s" % "", "%8s" % ""
    rauschen = streuung(runden[0], runden[1])
    print "%-14s %-52s %8d %11.6f %11.6f %s %8.2f %s %7s" % (
        modul, name, n, t_cpp, t_py, boden, ratio, boden_text, "+-%.0f%%" % rauschen)
    zeilen.append([modul, name, n, ratio, boden_ratio, rauschen])
    return ratio


def operation(name):
    """The operation's name without the figures of one size ("(1000 cards, 40 answers)")."""
    if name.endswith(")") and " (" in name:
        return name[:name.rindex(" (")]
    return name


def markdown(zeilen, sizes):
    """The rows as one markdown table: an operation per line, three columns
    per size; a row measured at a size of its own goes into the first."""
    kopf = ["module", "operation"]
    for n in sizes:
        kopf += ["{:,} Py/kx7".format(n), "Py/floor", "noise"]
    reihen, felder = [], {}
    for modul, name, n, ratio, boden_ratio, rauschen in zeilen:
        schluessel = (modul, operation(name))
        if schluessel not in felder:
            reihen.append(schluessel)
            felder[schluessel] = {}
        spalte = sizes.index(n) if n in sizes else 0
        felder[schluessel][spalte] = ["%.2f" % ratio, "" if boden_ratio is None else "%.2f" % boden_ratio,
                                      "\xc2\xb1%.0f%%" % rauschen]
    def zeile(zellen):
        # Row names come as str or unicode (a module's own texts); the table
        # goes out as UTF-8 whatever stdout is.
        texte = [z if isinstance(z, unicode) else z.decode("utf-8") for z in zellen]
        sys.stdout.write((u"| " + u" | ".join(texte) + u" |\n").encode("utf-8"))

    zeile(kopf)
    print "|" + "---|" * len(kopf)
    for schluessel in reihen:
        zellen = list(schluessel)
        for spalte in range(len(sizes)):
            zellen += felder[schluessel].get(spalte, ["", "", ""])
        zeile(zellen)


def kurzfassung(zeilen, sizes):
    """The rows in short, as the README shows them: per module how many
    operations it times and, at each size, the lowest and the highest
    Py/kx7 of its rows, and its lowest row by name."""
    kopf = ["module", "operations"] + ["{:,} Py/kx7".format(n) for n in sizes] + ["lowest row"]
    reihen, felder = [], {}
    for modul, name, n, ratio, _boden, _rauschen in zeilen:
        if modul not in felder:
            reihen.append(modul)
            felder[modul] = {"namen": [], "spalten": {}, "tiefste": None}
        f = felder[modul]
        if operation(name) not in f["namen"]:
            f["namen"].append(operation(name))
        f["spalten"].setdefault(sizes.index(n) if n in sizes else 0, []).append(ratio)
        if f["tiefste"] is None or ratio < f["tiefste"][0]:
            f["tiefste"] = (ratio, operation(name), n)
    print "| " + " | ".join(kopf) + " |"
    print "|" + "---|" * len(kopf)
    for modul in reihen:
        f = felder[modul]
        zellen = [modul, str(len(f["namen"]))]
        for spalte in range(len(sizes)):
            werte = f["spalten"].get(spalte)
            zellen.append("" if not werte else
                          "%.2f" % werte[0] if len(werte) == 1 else "%.2f to %.2f" % (min(werte), max(werte)))
        ratio, name, n = f["tiefste"]
        zellen.append("%s (%s): %.2f" % (name, "{:,}".format(n) if n in sizes else "own size", ratio))
        texte = [z if isinstance(z, unicode) else z.decode("utf-8") for z in zellen]
        sys.stdout.write((u"| " + u" | ".join(texte) + u" |\n").encode("utf-8"))


def fehler(text):
    """Stops the run with a one-line message."""
    sys.stderr.write((u"%s: Fehler: %s (Hilfe: --help)\n" % (aufruf(), text)).encode("utf-8"))
    sys.exit(2)


def aufruf():
    """The command as the user typed it (tools/benchmark passes its name on)."""
    return os.environ.get("KX7_AUFRUF") or "python2.7 %s" % sys.argv[0]


def kernliste(erlaubt):
    """The cores to pin the modules to, from a list of allowed cores as Linux
    writes it ("0-3,8"): all of them but core 0, unless that is the only one."""
    kerne = []
    for teil in erlaubt.strip().split(","):
        if "-" in teil:
            von, bis = teil.split("-")
            kerne.extend(range(int(von), int(bis) + 1))
        elif teil:
            kerne.append(int(teil))
    return [k for k in kerne if k != 0] or kerne


def erlaubte_kerne():
    """The cores this process may run on (its affinity, which `taskset` sets),
    or None where the system does not tell."""
    try:
        with open("/proc/self/status") as status:
            for zeile in status:
                if zeile.startswith("Cpus_allowed_list:"):
                    return kernliste(zeile.split(":", 1)[1]) or None
    except (IOError, ValueError):
        pass
    return None


def nebeneinander(module, options, zeilen):
    """Measures the modules in parallel processes, at most options.jobs at
    once, each pinned to a core of its own; prints their rows in order,
    records them in `zeilen` and returns the lowest ratio."""
    kerne = erlaubte_kerne() or []
    taskset = any(os.access(os.path.join(d, "taskset"), os.X_OK) for d in os.environ.get("PATH", "").split(os.pathsep))
    laufend, worst = [], None
    warteschlange = list(enumerate(module))
    while warteschlange or laufend:
        while warteschlange and len(laufend) < options.jobs:
            i, modul = warteschlange.pop(0)
            befehl = [sys.executable, os.path.abspath(__file__), "--only", modul, "--sizes", options.sizes,
                      "--ohne-kopf"] + (["--markdown"] if options.markdown else [])
            if taskset and len(kerne) > 1 and options.jobs > 1:
                befehl = ["taskset", "-c", str(kerne[i % len(kerne)])] + befehl
            laufend.append((modul, subprocess.Popen(befehl, stdout=subprocess.PIPE, stderr=subprocess.PIPE)))
        modul, prozess = laufend.pop(0)
        aus, fehlertext = prozess.communicate()
        if prozess.returncode:
            sys.stderr.write(fehlertext)
            for _, p in laufend:
                p.kill()
            sys.exit(prozess.returncode)
        # The modules are waited for in their order: each one's rows as soon as it is done.
        for zeile in aus.splitlines():
            if zeile.startswith("lowest ratio Python/C++: "):
                wert = float(zeile.split(": ")[1])
                worst = wert if worst is None else min(worst, wert)
            elif zeile.startswith(ZEILE_DATEN):
                zeilen.extend(json.loads(zeile[len(ZEILE_DATEN):]))
            else:
                print zeile
        sys.stdout.flush()
    return worst


# A module measured in a process of its own hands its rows to the parent on a line of this start.
ZEILE_DATEN = "rows as data: "


def main():
    dateien = sorted(glob.glob(os.path.join(HIER, "bench_*.py")))
    module = [os.path.basename(p)[len("bench_"):-len(".py")] for p in dateien]
    parser = konsole.Optionen(
        prog=aufruf(), usage=u"%prog [--sizes N,N,...] [--only MODUL] [--jobs N] [--markdown]",
        description=u"Vergleicht jede hei\xdfe Operation der Module mit ihrem Zwilling in reinem Python: Zeit "
                    u"von C++ und Python je Aufruf und ihr Verh\xe4ltnis Python/C++ (\xfcber 1: das Modul ist "
                    u"schneller).")
    parser.add_option("--sizes", default="1000,10000,100000", metavar="N,N,...",
                      help=u"die Gr\xf6\xdfen n, \xfcber die jede Operation l\xe4uft, positive ganze Zahlen durch "
                           u"Kommas getrennt (Vorgabe: 1000,10000,100000)")
    parser.add_option("--only", default="", metavar="MODUL",
                      help=u"nur die Operationen dieses Moduls messen, eines von: %s" % u", ".join(module))
    parser.add_option("--jobs", default="1", metavar="N",
                      help=u"bis zu N Module zugleich messen, jedes auf einem Kern f\xfcr sich (Vorgabe: 1)")
    parser.add_option("--markdown", action="store_true",
                      help=u"am Ende die Zeilen noch einmal als eine Markdown-Tabelle ausgeben (drei Spalten je "
                           u"Gr\xf6\xdfe)")
    parser.add_option("--ohne-kopf", action="store_true", help=optparse.SUPPRESS_HELP)
    parser.add_option("--nur-pruefen", action="store_true", help=optparse.SUPPRESS_HELP)
    options, rest = parser.parse_args()
    if rest:
        fehler(u"unerwartetes Argument: %s" % konsole.text(rest[0]))
    try:
        options.jobs = int(options.jobs)
    except ValueError:
        fehler(u"--jobs verlangt eine ganze Zahl, nicht %s" % konsole.text(options.jobs))
    if options.jobs < 1:
        fehler(u"--jobs verlangt eine positive Zahl, nicht %s" % konsole.text(options.jobs))
    try:
        sizes = [int(s) for s in options.sizes.split(",")]
    except ValueError:
        fehler(u"--sizes verlangt ganze Zahlen, durch Kommas getrennt, nicht %s" % konsole.text(options.sizes))
    if not sizes or min(sizes) < 1:
        fehler(u"--sizes verlangt positive Zahlen, nicht %s" % konsole.text(options.sizes))
    if options.only and options.only not in module:
        fehler(u"kein Benchmark zu %s; es gibt: %s" % (konsole.text(options.only), u", ".join(module)))
    if options.nur_pruefen:  # tools/benchmark checks the arguments before it builds and starts a display
        return
    if not options.ohne_kopf:
        print "%-14s %-52s %8s %11s %11s %11s %8s %8s %8s" % (
            "module", "operation", "n", "C++ s", "Python s", "floor s", "Py/C++", "Py/floor", "rounds")
        sys.stdout.flush()
    # Every module in a fresh interpreter of its own: a module measured after
    # others in the same process meets a heap that their rounds have
    # fragmented, which slowed a later row to half its speed alone.
    zeilen = []
    if not options.only:
        worst = nebeneinander(module, options, zeilen)
        if worst is not None:
            print "lowest ratio Python/C++: %.2f" % worst
        if options.markdown:
            markdown(zeilen, sizes)
            print
            kurzfassung(zeilen, sizes)
        return
    worst = None
    for path, modul in zip(dateien, module):
        if options.only and modul != options.only:
            continue
        bench = imp.load_source("bench_" + modul, path)
        # A benchmark file with sizes of its own (SIZES) runs with those.
        for n in getattr(bench, "SIZES", sizes):
            for case in getattr(bench, "cases", lambda n: ())(n):
                name, funktionen = case[0], list(case[1:])
                erwartet = funktionen[1]()
                for fn, seite in zip(funktionen, ("C++", None, "floor")):
                    if seite and fn() != erwartet:
                        sys.exit("%s %s (n=%d): the %s and the Python result differ" % (modul, name, n, seite))
                # A file whose rows swing with the machine may ask for more rounds (REPEAT).
                runden = round_times(funktionen, repeat=getattr(bench, "REPEAT", 5))
                ratio = zeile(modul, name, n, runden, zeilen)
                worst = ratio if worst is None else min(worst, ratio)
                sys.stdout.flush()
            for reihe in getattr(bench, "rows", lambda n: ())(n):
                ratio = zeile(modul, reihe[0], n, list(reihe[1:3]), zeilen)
                worst = ratio if worst is None else min(worst, ratio)
                if len(reihe) > 3:
                    print reihe[3]
                sys.stdout.flush()
    if worst is not None:
        print "lowest ratio Python/C++: %.2f" % worst
    if options.markdown:
        if options.ohne_kopf:
            print ZEILE_DATEN + json.dumps(zeilen)
        else:
            markdown(zeilen, sizes)
            print
            kurzfassung(zeilen, sizes)


if __name__ == "__main__":
    main()
