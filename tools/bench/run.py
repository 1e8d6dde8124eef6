# -*- coding: utf-8 -*-
"""Runs every benchmark file tools/bench/bench_*.py and prints, per operation
and size, the time of the C++ module, the time of its plain-Python twin and
the ratio Python/C++ (above 1: the module is faster). The two take turns
round by round, and the cyclic garbage collector is off while a round runs.

A benchmark file defines `cases(n)`, which yields (name, cpp, python): two
callables without arguments that do the same work over n items and return a
result. The results of the two are compared before anything is timed; a
difference stops the run.

    tools/benchmark [--sizes 1000,10000,100000] [--only karteikarten]
"""
import gc
import glob
import imp
import optparse
import os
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


def best_times(cpp, python, budget=0.2, repeat=5):
    """Seconds per call of each: the best of `repeat` rounds, the two taking
    turns so that a busy moment of the machine falls on both alike. As with
    timeit, the cyclic garbage collector is off while a round runs."""
    calls = [calls_for(cpp, budget), calls_for(python, budget)]
    best = [None, None]
    for _ in range(repeat):
        for i, fn in enumerate((cpp, python)):
            gc.collect()
            gc.disable()
            try:
                start = time.time()
                for _ in range(calls[i]):
                    fn()
                spent = (time.time() - start) / calls[i]
            finally:
                gc.enable()
            best[i] = spent if best[i] is None else min(best[i], spent)
    return best


def main():
    parser = optparse.OptionParser()
    parser.add_option("--sizes", default="1000,10000,100000")
    parser.add_option("--only", default="")
    options, _ = parser.parse_args()
    sizes = [int(s) for s in options.sizes.split(",")]
    here = os.path.dirname(os.path.abspath(__file__))
    print "%-14s %-44s %8s %12s %12s %8s" % ("module", "operation", "n", "C++ s", "Python s", "Py/C++")
    worst = None
    for path in sorted(glob.glob(os.path.join(here, "bench_*.py"))):
        modul = os.path.basename(path)[len("bench_"):-len(".py")]
        if options.only and modul != options.only:
            continue
        bench = imp.load_source("bench_" + modul, path)
        # A benchmark file with sizes of its own (SIZES) runs with those.
        for n in getattr(bench, "SIZES", sizes):
            for name, cpp, python in bench.cases(n):
                if cpp() != python():
                    sys.exit("%s %s (n=%d): the C++ and the Python result differ" % (modul, name, n))
                t_cpp, t_py = best_times(cpp, python)
                ratio = t_py / t_cpp if t_cpp else float("inf")
                worst = ratio if worst is None else min(worst, ratio)
                print "%-14s %-44s %8d %12.6f %12.6f %8.2f" % (modul, name, n, t_cpp, t_py, ratio)
                sys.stdout.flush()
    if worst is not None:
        print "lowest ratio Python/C++: %.2f" % worst


if __name__ == "__main__":
    main()
