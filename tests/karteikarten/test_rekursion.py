# -*- coding: utf-8 -*-
"""Deep and self-referencing data ends in RuntimeError, as Python's own
recursion does, and never in a crash. Each case runs in a fresh interpreter
so that a crash shows as its exit status."""
import shutil
import sys
import tempfile
import textwrap
import unittest

import kx7test

KOPF = """
import sys, threading
from kx7 import karteikarten
def lauf(fn):
    ergebnis = []
    def koerper():
        try:
            ergebnis.append(fn())
        except RuntimeError as e:
            tiefe = str(e).startswith("maximum recursion depth exceeded")
            ergebnis.append("RuntimeError: Rekursionstiefe" if tiefe else "RuntimeError: %s" % e)
    threading.stack_size(STAPEL)
    t = threading.Thread(target=koerper)
    t.start()
    t.join()
    print ergebnis[0]
"""


def run_python(code, stapel=8 << 20):
    # A container makes its settings directory in the application-data
    # directory: one of the child's own, never ~/.velmora.
    appdata = tempfile.mkdtemp(prefix="kx7rekursion_")
    try:
        return kx7test.run_python(KOPF.replace("STAPEL", str(stapel)) + textwrap.dedent(code),
                                  KX7_APPDATA=appdata + "/")
    finally:
        shutil.rmtree(appdata, True)


class Merge(unittest.TestCase):

    def test_self_reference_and_deep_nesting(self):
        code, out = run_python("""
            c = karteikarten.HaendesammlungContainer(None, 0, 3)
            u = {}
            u['a'] = u
            lauf(lambda: c.update({}, u))
            tief = {}
            for _ in range(50000):
                tief = {'a': tief}
            lauf(lambda: c.update({}, tief))
            lauf(lambda: c.update({'x': 1}, {'a': {'b': {'c': 2}}}))
        """)
        self.assertEqual(code, 0, out)
        self.assertEqual(out.splitlines(), ["RuntimeError: Rekursionstiefe",
                                            "RuntimeError: Rekursionstiefe",
                                            "{'a': {'b': {'c': 2}}, 'x': 1}"])

    def test_stored_state_with_a_cycle_in_its_per_day_records(self):
        # Plain data that a restricted unpickler accepts: the load fails, the process lives.
        code, out = run_python("""
            tag = {}
            tag['2026-12-26'] = tag
            class PD(object):
                def get_haendesammlung(self, name):
                    return {'metadata': {'heute_falsch': tag}}, True
            karteikarten.pd = PD()
            c = karteikarten.HaendesammlungContainer(None, 0, 3)
            lauf(lambda: c.add_haendesammlung({}, 'Kurs'))
            print len(c.liste_aller_sammlungen)
        """)
        self.assertEqual((code, out), (0, "RuntimeError: Rekursionstiefe\n0\n"))


class PythonOverrides(unittest.TestCase):

    def test_a_subclass_recursing_through_get_identifier_reaches_pythons_depth(self):
        # The same recursion in plain Python fits this stack at this limit.
        code, out = run_python("""
            class Tief(karteikarten.Kartenhalter):
                tiefe = 0
                def convert_to_identifier(self):
                    Tief.tiefe += 1
                    self.get_identifier()
            sys.setrecursionlimit(10000)
            lauf(lambda: Tief().get_identifier())
            print Tief.tiefe > 4000
        """, stapel=4 << 20)
        self.assertEqual((code, out), (0, "RuntimeError: Rekursionstiefe\nTrue\n"))


if __name__ == "__main__":
    unittest.main()
