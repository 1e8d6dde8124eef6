# -*- coding: utf-8 -*-
"""A backup refresh killed with SIGKILL at random moments: the store stays
whole, the backup is either whole (old or new) or marked as torn, and the
next open leaves no temporaries behind."""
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
import unittest

from kx7 import karteikarten

NEU = dict(("k%d" % i, "n%d" % i * 400) for i in range(300))
ALT = {"k0": "alt"}

KIND = """
import sys
from kx7 import karteikarten
c = karteikarten.HaendesammlungContainer(None, 0, 3)
sys.stdout.write("bereit\\n")
sys.stdout.flush()
while True:
    c.add_shelve_file(sys.argv[1], copy=True).close()
"""


def schreibe(pfad, daten):
    s = shelve.open(pfad)
    s.update(daten)
    s.close()


def lies(pfad):
    s = shelve.open(pfad, flag="r")
    try:
        return dict(s)
    finally:
        s.close()


class InterruptedRefresh(unittest.TestCase):

    def setUp(self):
        self.verzeichnis = tempfile.mkdtemp()
        self.pfad = os.path.join(self.verzeichnis, "lzv_alle.dat")
        self.kopie = self.pfad + "old"
        schreibe(self.pfad, NEU)

    def tearDown(self):
        shutil.rmtree(self.verzeichnis)

    def alte_kopie(self):
        for name in os.listdir(self.verzeichnis):
            if "old" in name:
                os.remove(os.path.join(self.verzeichnis, name))
        schreibe(self.kopie, ALT)

    def test_kill_during_refresh(self):
        env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
        zufall = random.Random(7)
        zerrissen = 0
        for _ in range(40):
            self.alte_kopie()
            kind = subprocess.Popen([sys.executable, "-c", textwrap.dedent(KIND), self.pfad], env=env,
                                    stdout=subprocess.PIPE)
            self.assertEqual(kind.stdout.readline(), "bereit\n")
            time.sleep(zufall.uniform(0, 0.03))
            os.kill(kind.pid, signal.SIGKILL)
            kind.wait()
            kind.stdout.close()
            self.assertEqual(lies(self.pfad), NEU)
            if os.path.exists(self.kopie + ".unvollstaendig"):
                zerrissen += 1
            # The next open finishes an interrupted refresh or drops its temporaries.
            karteikarten.HaendesammlungContainer(None, 0, 3).add_shelve_file(self.pfad).close()
            self.assertEqual([n for n in os.listdir(self.verzeichnis)
                              if n.endswith((".kopie", ".unvollstaendig", ".neu"))], [])
            self.assertEqual(lies(self.pfad), NEU)
            self.assertIn(lies(self.kopie), [ALT, NEU])
        # The next refresh makes a torn backup whole again.
        karteikarten.HaendesammlungContainer(None, 0, 3).add_shelve_file(self.pfad, copy=True).close()
        self.assertEqual(lies(self.kopie), NEU)
        self.assertFalse(os.path.exists(self.kopie + ".unvollstaendig"))


if __name__ == "__main__":
    unittest.main()
