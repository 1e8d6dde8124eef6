# -*- coding: utf-8 -*-
"""The demo main program on a history store that cannot be repaired: the
cards are answered all the same, and the person at the console and the
demo's log file are told, in one German sentence naming the file."""
import os
import shelve
import shutil
import subprocess
import sys
import tempfile
import unittest

HOST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host")


class DemoWithDamagedHistory(unittest.TestCase):

    def setUp(self):
        self.basis = tempfile.mkdtemp(prefix="kx7demo_verlauf_")
        self.appdata = os.path.join(self.basis, "appdata") + "/"
        shutil.copytree(os.path.join(HOST, "sample-appdata"), self.appdata)
        for unter in ("settings", "logging"):
            if not os.path.isdir(self.appdata + unter):
                os.makedirs(self.appdata + unter)

    def tearDown(self):
        shutil.rmtree(self.basis, True)

    def test_the_damage_is_said_at_the_console_and_in_the_log(self):
        verlauf = self.appdata + "settings/lzv_alle.dat"
        s = shelve.open(verlauf)
        s["Reizung1"] = {"reps": [("2026-12-25", 4)]}
        s.close()
        with open(verlauf + ".dir", "w") as f:     # the index overwritten, no older index, no backup
            f.write("kein Index\n")
        os.remove(verlauf + ".bak")
        env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path))
        demo = subprocess.Popen([sys.executable, os.path.join(HOST, "demo.py"), "--appdata", self.appdata,
                                 "--nur", "karteikarten"], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        ausgabe, fehler = demo.communicate()
        self.assertEqual(demo.returncode, 0, fehler)
        self.assertIn("n\xc3\xa4chstes Intervall", ausgabe)
        self.assertNotIn("No handlers could be found", fehler)
        meldungen = [z for z in fehler.splitlines() if "lzv_alle.dat" in z]
        self.assertTrue(meldungen, fehler)
        for zeile in meldungen:
            self.assertIn("besch\xc3\xa4digt", zeile)
            self.assertEqual(zeile.rstrip().count(". "), 0, zeile)   # one sentence
            self.assertTrue(zeile.rstrip().endswith("."), zeile)
        with open(self.appdata + "logging/demo.log") as f:
            self.assertIn("lzv_alle.dat", f.read())
        with open(verlauf + ".dir") as f:
            self.assertEqual(f.read(), "kein Index\n")


if __name__ == "__main__":
    unittest.main()
