# -*- coding: utf-8 -*-
"""Mutated explanation files for KX7_FUZZ_SECONDS (default 5): plain-data
pickles of every protocol with bytes changed, inserted, removed, cut off or
spliced with opcodes. Each either loads as cPickle (without globals) reads
it, or is refused with cPickle.UnpicklingError; nothing else, no crash. A
failing case prints its seed, to replay with KX7_FUZZ_SEED."""
import cPickle
import cStringIO
import os
import random
import shutil
import tempfile
import time
import unittest

import getcwd

SEKUNDEN = float(os.environ.get("KX7_FUZZ_SECONDS", "5"))

VORLAGEN = [{"1": [u"Erkl\xe4rung", ("Pik", 10, 2.5, None, True)], 2: {"tief": [[], ()]}, "lang": 1 << 70},
            [u"\u2660" * 40, -3, 1e300, (1, (2, (3,))), {}], {(1, "a"): [False, None, 0L]}, "x" * 300]
OPCODES = "(.012NI\nL\nF\nJKMG\x8a\x8bSVTXU])}ltd\x85\x86\x87aesupqrghj\x80cRb\xff"


def plain_loads(strom):
    leser = cPickle.Unpickler(cStringIO.StringIO(strom))
    leser.find_global = None
    return leser.load()


def mutieren(rnd, strom):
    strom = bytearray(strom)
    for _ in range(rnd.randint(1, 4)):
        art = rnd.random()
        stelle = rnd.randint(0, len(strom))
        if art < 0.3 and strom:
            strom[min(stelle, len(strom) - 1)] = rnd.randint(0, 255)
        elif art < 0.5:
            strom[stelle:stelle] = rnd.choice(OPCODES) * rnd.choice([1, 1, 2, 50])
        elif art < 0.7:
            del strom[stelle:stelle + rnd.randint(1, 8)]
        elif art < 0.8:
            del strom[stelle:]
        else:
            strom[stelle:stelle] = chr(rnd.randint(0, 255)) * rnd.randint(1, 4)
    return str(strom)


class Erklaerungen(unittest.TestCase):

    def test_mutated_streams_load_as_cpickle_or_are_refused(self):
        appdata = tempfile.mkdtemp(prefix="kx7fuzz_erkl_") + "/"
        self.addCleanup(shutil.rmtree, appdata, True)
        os.makedirs(appdata + "moduldata/Kursdat")
        getcwd.set_app_data_dir(appdata)
        self.addCleanup(getcwd.reset_app_data_dir)
        from kx7.lade import Lade
        lade = Lade()
        datei = appdata + "moduldata/Kursdat/explanation.dat"
        saat = int(os.environ.get("KX7_FUZZ_SEED", random.randint(0, 10 ** 9)))
        rnd = random.Random(saat)
        ende = time.time() + SEKUNDEN
        anzahl = geladen = 0
        while time.time() < ende or anzahl < 200:
            strom = mutieren(rnd, cPickle.dumps(rnd.choice(VORLAGEN), rnd.randint(0, 2)))
            with open(datei, "wb") as f:
                f.write(strom)
            try:
                wert = lade.lade_explanation(modul_name="Kurs", pfad=appdata + "modules\\Kurs.qlx")
            except cPickle.UnpicklingError:
                anzahl += 1
                continue
            except Exception as fehler:
                self.fail("seed %d, %r: %s: %s" % (saat, strom, type(fehler).__name__, fehler))
            # Compared by repr: a mutation may make a list that holds itself.
            self.assertEqual(repr(wert), repr(plain_loads(strom)), "seed %d, %r" % (saat, strom))
            anzahl += 1
            geladen += 1
        self.assertGreater(anzahl, geladen)
        if os.environ.get("KX7_FUZZ_BERICHT"):
            print "\n%d streams, %d loaded" % (anzahl, geladen)


if __name__ == "__main__":
    unittest.main()
