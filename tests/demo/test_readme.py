# -*- coding: utf-8 -*-
"""The README's commands typed as a newcomer types them, through
tools/run-demo, with the usual mistakes: each run is a subprocess with a
time limit, ends with the status and the words the README promises, and
leaves nothing in the temporary directory."""
import os
import shutil
import subprocess
import tempfile
import unittest

import kx7test
from test_demo_strasse import BEISPIEL, HOST

WURZEL = os.path.normpath(os.path.join(HOST, ".."))
FRIST = 120    # tools/run-demo checks the build first


def build_verzeichnis():
    import kx7
    return os.path.dirname(os.path.dirname(os.path.abspath(kx7.__file__)))


class ReadmeBefehle(unittest.TestCase):

    def setUp(self):
        self.basis = tempfile.mkdtemp(prefix="kx7readme-test-")
        self.addCleanup(shutil.rmtree, self.basis, True)
        self.tmp = os.path.join(self.basis, "tmp")
        self.heim = os.path.join(self.basis, "heim")
        os.mkdir(self.tmp)
        os.mkdir(self.heim)

    def tippen(self, befehl, **umgebung):
        """`befehl` typed into bash in the repository; (status, output, errors)."""
        env = dict(os.environ, KX7_BUILD_DIR=build_verzeichnis(), TMPDIR=self.tmp, HOME=self.heim,
                   PYTHONDONTWRITEBYTECODE="1")
        env.pop("KX7_APPDATA", None)
        env.update(umgebung)
        status, aus, fehler, dauer = kx7test.mit_frist(["bash", "-c", befehl], FRIST, cwd=WURZEL, env=env)
        self.assertLess(dauer, FRIST, befehl)
        return status, aus.decode("utf-8"), fehler.decode("utf-8")

    def test_the_commands_and_their_mistakes(self):
        d = os.path.join(self.basis, "stand")
        kopie = os.path.join(self.basis, "kopie")
        shutil.copytree(BEISPIEL, kopie)
        tot = {"DISPLAY": ":4711"}
        for befehl, umgebung, status, worte in (
                ("tools/run-demo --nur karteikarten", {}, 0, [u"Zahlen des Lerntags", u"Lernfortschritt"]),
                ("tools/run-demo --nur karteikarten --appdata %s" % d, {}, 0, [u"Kopie der Beispieldaten"]),
                ("tools/run-demo --nur karteikarten --appdata %s" % d, {}, 0, [u"Karteikarten in %s" % d]),
                ("tools/run-demo --nur karteikarten", {"KX7_APPDATA": d}, 0, [u"Karteikarten in %s" % d]),
                ("tools/run-demo --nur karteikarten --beispiel", {"KX7_APPDATA": kopie}, 0, [u"Zahlen des Lerntags"]),
                ("tools/run-demo --nur=karteikarten --appdata=~/lernstand", {}, 0, [u"Kopie der Beispieldaten"]),
                ("tools/run-demo --nur karteikarten | head -n 3", {}, 0, [u"=== Karteikarten"]),
                ("tools/run-demo --auto --nur lektion", tot, 0,
                 [u"Der Bildschirm :4711 antwortet nicht", u"Reizung beendet: ja"]),
                # mistakes
                ("tools/run-demo --nur lektionen", {}, 2, [u"tools/run-demo: Fehler:", u"keine der Wahlen"]),
                ("tools/run-demo --appdata", {}, 2, [u"Option --appdata verlangt einen Wert"]),
                ("tools/run-demo nur karteikarten", {}, 2, [u"unerwartetes Argument: nur"]),
                ("tools/run-demo --nur lektion --interaktiv", {}, 2, [u"--interaktiv gilt den Karteikarten"]),
                ("tools/run-demo --beispiel --appdata %s" % d, {}, 2, [u"--beispiel", u"--appdata"]),
                ("tools/run-demo --appdata ''", {}, 2, [u"--appdata verlangt ein Verzeichnis"]),
                ("tools/run-demo --screenshots %s/fotos" % os.path.join(BEISPIEL, "modules", "Reizung1.qlx"), {},
                 2, [u"l\xe4sst sich nicht anlegen"])):
            ist, aus, fehler = self.tippen(befehl, **umgebung)
            self.assertEqual(ist, status, (befehl, aus[-1500:], fehler))
            for wort in worte:
                self.assertIn(wort, aus + fehler, befehl)
            self.assertNotIn(u"Traceback", fehler, befehl)
            if status == 2:
                self.assertEqual(len(fehler.strip().splitlines()), 1, (befehl, fehler))
            self.assertEqual(os.listdir(self.tmp), [], befehl)
        self.assertTrue(os.path.isdir(os.path.join(self.heim, "lernstand", "settings")))
        self.assertFalse(os.path.exists(os.path.join(WURZEL, "~")))
        self.assertEqual(sorted(os.listdir(os.path.join(kopie, "settings"))),
                         sorted(os.listdir(os.path.join(BEISPIEL, "settings"))))    # --beispiel left it alone


if __name__ == "__main__":
    unittest.main()
