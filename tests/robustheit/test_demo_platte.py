# -*- coding: utf-8 -*-
"""The demo on an application-data directory whose disk cannot take the
learning state: full, mounted read-only, immutable files. It ends with
status 1 and one German sentence naming the cause, no traceback on stdout
or stderr, and the stores read as before. Needs root (mount, chattr)."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import kx7test
from hilfen import platte_fuellen

HOST = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "host")
DEMO = os.path.join(HOST, "demo.py")
BEISPIEL = os.path.join(HOST, "sample-appdata")
FRIST = 120

VOLL = u"Der Lernstand kann nicht gespeichert werden \\(kein Platz mehr auf dem Datentr\xe4ger\\), darum endet die " \
       u"Demo hier\\."
# Where the sample's copy itself finds no room, the start says so.
VOLL_BEIM_ANLEGEN = u"(%s|Im Anwendungsdatenverzeichnis .* l\xe4sst sich nichts anlegen \\(kein Platz mehr auf dem " \
                    u"Datentr\xe4ger\\)\\.)" % VOLL
GESPERRT = u"Der Lernstand kann nicht gespeichert werden \\(keine Zugriffsrechte\\), darum endet die Demo hier\\."
LEKTION_VOLL = u"Im Anwendungsdatenverzeichnis .* l\xe4sst sich die Wahl der Lektion nicht speichern \\(kein Platz " \
               u"mehr auf dem Datentr\xe4ger\\), darum endet die Demo hier\\."
NUR_LESBAR = u"Das Anwendungsdatenverzeichnis .* ist nicht beschreibbar \\(.*\\), dort l\xe4sst sich kein Lernstand " \
             u"speichern\\."


def demo(appdata, strasse="karteikarten"):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path), PYTHONDONTWRITEBYTECODE="1")
    env.pop("KX7_APPDATA", None)
    return kx7test.mit_frist([sys.executable, DEMO, "--auto", "--nur", strasse, "--appdata", appdata], FRIST, env=env)


def lernstand(appdata):
    """What the demo keeps in settings/: each store as shelve reads it, every other file with its bytes."""
    settings = os.path.join(appdata, "settings")
    stores = set(d[:-len(".dir")] for d in glob.glob(os.path.join(settings, "*.dir")))
    stand = dict((os.path.basename(s), kx7test.shelve_inhalt(s)) for s in stores)
    for pfad in glob.glob(os.path.join(settings, "*")):
        if not any(pfad.startswith(s + ".") for s in stores):
            stand[os.path.basename(pfad)] = open(pfad, "rb").read()
    return stand


class DemoOnADiskThatCannotBeWritten(unittest.TestCase):

    def setUp(self):
        if os.getuid() != 0:
            self.skipTest("mount und chattr brauchen root")
        self.basis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.basis, True)

    def einhaengen(self, *argumente):
        if subprocess.call(["mount"] + list(argumente)) != 0:
            self.skipTest("mount %s geht hier nicht" % " ".join(argumente))
        self.addCleanup(subprocess.call, ["umount", "-l", argumente[-1]])

    def unveraenderlich(self, *muster):
        namen = [n for m in muster for n in glob.glob(m)]
        if subprocess.call(["chattr", "+i"] + namen, stderr=open(os.devnull, "w")) != 0:
            self.skipTest("chattr +i geht hier nicht")
        self.addCleanup(subprocess.call, ["chattr", "-i"] + namen)

    def fuellen(self, ordner):
        platte_fuellen(ordner)

    # (case, whether a first run of the demo made the stores, how the disk is
    # made unwritable, the sentence)
    FAELLE = [
        ("voll, neues Verzeichnis", False, lambda t, p: (os.mkdir(p), t.einhaengen("-t", "tmpfs", "-o", "size=96k",
                                                                                  "tmpfs", p)), VOLL_BEIM_ANLEGEN),
        ("voll nach einem Lauf", True, lambda t, p: t.fuellen(p), VOLL),
        ("voll nach einem Lauf, die Lektion", True, lambda t, p: t.fuellen(p), LEKTION_VOLL),
        ("nur lesbar eingeh\xc3\xa4ngt", True, lambda t, p: t.einhaengen("--bind", "-o", "ro", p, p), NUR_LESBAR),
        ("settings nur lesbar", True, lambda t, p: t.einhaengen("--bind", "-o", "ro", p + "/settings",
                                                                p + "/settings"), NUR_LESBAR),
        ("unver\xc3\xa4nderliche Dateien", True, lambda t, p: t.unveraenderlich(p + "/settings/*", p + "/logging/*"),
         GESPERRT),
        ("unver\xc3\xa4nderliche Beispieldateien", False, lambda t, p: t.unveraenderlich(p + "/settings/*"), GESPERRT),
    ]

    def test_one_sentence_status_1_and_the_stores_as_they_were(self):
        for fall, erster_lauf, sperren, satz in self.FAELLE:
            appdata = os.path.join(self.basis, "P%d" % len(os.listdir(self.basis)))
            if fall.startswith("voll nach"):
                os.mkdir(appdata)
                self.einhaengen("-t", "tmpfs", "-o", "size=400k", "tmpfs", appdata)
            if not fall.startswith("voll, neu"):
                shutil.copytree(BEISPIEL, appdata + "/kopie")
                for name in os.listdir(appdata + "/kopie"):
                    os.rename(os.path.join(appdata, "kopie", name), os.path.join(appdata, name))
                os.rmdir(appdata + "/kopie")
                os.mkdir(appdata + "/logging")
            if erster_lauf:
                status, aus, fehler, _ = demo(appdata)
                self.assertEqual(status, 0, (fall, fehler))
                # A warning written into the log, so it is there to be refused too.
                with open(appdata + "/logging/demo.log", "a") as f:
                    f.write("erster Lauf\n")
            vorher = lernstand(appdata) if os.path.isdir(appdata + "/settings") else {}
            sperren(self, appdata)
            status, aus, fehler, _ = demo(appdata, "lektion" if fall.endswith("Lektion") else "karteikarten")
            self.assertNotIn("Traceback", aus + fehler, fall)
            self.assertEqual(status, 1, (fall, aus, fehler))
            zeilen = fehler.decode("utf-8").splitlines()
            self.assertTrue(zeilen, fall)
            self.assertTrue(re.match(u"demo: %s$" % satz, zeilen[-1]), (fall, zeilen[-1]))
            self.assertEqual([z for z in zeilen if z.startswith(u"demo:")], zeilen[-1:], fall)
            # What was there stays (a store the demo could make beside immutable files may be new).
            nachher = lernstand(appdata)
            self.assertEqual(dict((n, nachher.get(n)) for n in vorher), vorher, fall)


if __name__ == "__main__":
    unittest.main()
