# -*- coding: utf-8 -*-
"""The registry's fresh random order (fudge_erneuern) when the generator's
random() is replaced by another C function: the order, or the error, that
random.sample gives with the same generator, never a crash."""
import os
import random
import unittest

import kx7test
from kx7 import karteikarten

from test_container_loading import FudgeSammlung

HIER = os.path.dirname(os.path.abspath(__file__))

# C functions without arguments that return numbers outside [0, 1) or no float.
ZUFALL = ["(0.25).conjugate", "(0).conjugate", "float('nan').conjugate", "float('inf').conjugate",
          "(1e300).conjugate", "(1.5).conjugate", "(-0.7).conjugate", "(-3.0).conjugate"]


def mit_kx7(zufall, anzahl=40):
    """The renewed order of a registry of one collection, drawn from a
    generator whose random is `zufall`, or the error as "Type: message"."""
    sammlung = FudgeSammlung("A", anzahl, [])
    c = karteikarten.HaendesammlungContainer(None, 0, 3)
    c.add(sammlung)
    generator = random.Random(5)
    generator.random = zufall
    alt = karteikarten.random
    karteikarten.random = generator
    try:
        c.fudge_erneuern()
        return sammlung.rs
    except Exception as e:
        return "%s: %s" % (type(e).__name__, e)
    finally:
        karteikarten.random = alt


def mit_python(zufall, anzahl=40):
    generator = random.Random(5)
    generator.random = zufall
    try:
        return generator.sample(range(1, anzahl + 1), anzahl)
    except Exception as e:
        return "%s: %s" % (type(e).__name__, e)


class ReplacedRandom(unittest.TestCase):

    def test_each_replacement_draws_as_random_sample(self):
        # Each case in a fresh interpreter: a wrong index into the pool would kill this one.
        for zufall in ZUFALL:
            code, aus = kx7test.run_python("""
                import sys
                sys.path.insert(0, %r)
                import test_pruefung_zufall as t
                z = eval(sys.argv[1])
                print repr((t.mit_kx7(z), t.mit_python(z)))
                """ % HIER, argumente=[zufall], zeitlimit=60)
            self.assertEqual(code, 0, (zufall, aus))
            kx7, python = eval(aus.strip().splitlines()[-1])
            self.assertEqual(kx7, python, zufall)

    def test_a_sampler_replaced_before_the_first_draw_is_called(self):
        # Random.sample wrapped (and the module's sample bound anew) before kx7
        # draws for the first time: each renewal calls the wrapper, as in Python.
        code, aus = kx7test.run_python("""
            import random, sys
            sys.path.insert(0, %r)
            echt = random.Random.sample
            aufrufe = []

            def spion(self, population, k):
                aufrufe.append(k)
                return echt(self, population, k)
            random.Random.sample = spion
            random.sample = random._inst.sample
            from test_container_loading import FudgeSammlung
            from kx7 import karteikarten
            c = karteikarten.HaendesammlungContainer(None, 0, 3)
            c.add(FudgeSammlung("A", 30, []))
            c.fudge_erneuern()
            c.fudge_erneuern()
            print repr(aufrufe)
            """ % HIER, zeitlimit=60)
        self.assertEqual(code, 0, aus)
        self.assertEqual(aus.strip().splitlines()[-1], "[30, 30]")

    def test_the_standard_generator_still_draws_the_same_order(self):
        for seed in (1, 99):
            random.seed(seed)
            erwartet = random.sample(range(1, 41), 40)
            random.seed(seed)
            sammlung = FudgeSammlung("A", 40, [])
            c = karteikarten.HaendesammlungContainer(None, 0, 3)
            c.add(sammlung)
            c.fudge_erneuern()
            self.assertEqual(sammlung.rs, erwartet)


if __name__ == "__main__":
    unittest.main()
