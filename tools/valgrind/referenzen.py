# -*- coding: utf-8 -*-
"""Looks for reference leaks: runs every test of one Python suite several
times in one process and reports the tests after which the number of
objects the collector tracks grows on every further run.

    python2.7 referenzen.py [--laeufe N] [--nur MUSTER] SUITE_VERZEICHNIS

An object whose reference count an extension module raises once too often
is never freed, so a test that runs such a call leaves more objects behind
on each run; a test that only fills a cache grows on its first runs and
then stops. The first two runs settle caches and are not counted. For each
suspect the types that grew are listed. Only objects the collector tracks
(containers, instances, functions; not plain numbers and texts) are seen,
so this complements memcheck's definite leaks rather than replacing them;
under an interpreter built for debugging, the total reference count is
watched as well.
Exit status 1 when a test is suspect.
"""
import collections
import gc
import optparse
import os
import sys
import unittest


def einzelne_tests(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            for t in einzelne_tests(test):
                yield t
        else:
            yield test


def zaehlen(eigene):
    """Tracked objects by type name, without the `eigene` counts kept so far."""
    gc.collect()
    stand = collections.Counter(type(o).__name__ for o in gc.get_objects())
    stand["Counter"] -= eigene
    if hasattr(sys, "gettotalrefcount"):
        stand["(Referenzen)"] = sys.gettotalrefcount()
    return stand


class Stumm(unittest.TestResult):
    pass


def main(argumente):
    parser = optparse.OptionParser(usage=__doc__)
    parser.add_option("--laeufe", type="int", default=6, help="runs per test (the first two settle)")
    parser.add_option("--nur", default="", help="only tests whose id contains this text")
    optionen, rest = parser.parse_args(argumente)
    if len(rest) != 1:
        parser.error("ein Suite-Verzeichnis angeben")
    verzeichnis = os.path.abspath(rest[0])
    os.chdir(verzeichnis)
    sys.path.insert(0, verzeichnis)
    gefunden = unittest.TestLoader().discover(verzeichnis, pattern="test_*.py")
    tests = [t for t in einzelne_tests(gefunden) if optionen.nur in t.id()]
    verdaechtig = 0
    for test in tests:
        if test.__class__.__name__ in ("ModuleImportFailure", "_FailedTest"):
            print "%s: kann nicht geladen werden" % test.id()
            verdaechtig += 1
            continue
        stande = []
        fehler = False
        for _ in range(optionen.laeufe):
            neu = test.__class__(test._testMethodName)
            ergebnis = Stumm()
            neu.run(ergebnis)
            fehler = fehler or bool(ergebnis.errors or ergebnis.failures)
            del neu, ergebnis
            sys.exc_clear()
            stande.append(zaehlen(len(stande)))
        summen = [sum(s.values()) for s in stande]
        zuwachs = [b - a for a, b in zip(summen[2:], summen[3:])]
        if zuwachs and all(z > 0 for z in zuwachs):
            verdaechtig += 1
            typen = stande[-1] - stande[2]
            print "%s: +%s Objekte je Lauf%s; gewachsen: %s" % (
                test.id(), zuwachs, " (der Test schlaegt fehl)" if fehler else "",
                ", ".join("%s %d" % (n, z) for n, z in typen.most_common(6)))
    print "%d Tests, %d verdaechtig" % (len(tests), verdaechtig)
    return 1 if verdaechtig else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
