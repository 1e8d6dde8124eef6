# -*- coding: utf-8 -*-
"""The loader's two settings files, get_module_name.eps and
gespielte_module.eps, as a named pipe, a character device, a directory or a
symbolic link: nothing waits or reads without end, what is no regular file
reads as a missing file, and a write replaces a link, never writes through
it. Each case runs in a process of its own with a time limit."""
import json
import os
import shutil
import stat
import sys
import tempfile
import textwrap
import unittest

import kx7test

KIND = r"""
import json, sys
import getcwd, tkMessageBox
getcwd.set_app_data_dir(sys.argv[1])
from kx7 import blattkunde
for art in ("askyesno", "askyesnocancel"):
    setattr(tkMessageBox, art, lambda *a, **k: False)
tkMessageBox.showinfo = lambda *a, **k: "ok"
lader = blattkunde.ModulLader(version=2.0)
ergebnis = {"historie": lader.get_json_bereits_gespielt()}
try:
    lader.schreibe_json_bereits_gespielt(["Kurs.qlx"])
    ergebnis["geschrieben"] = True
except EnvironmentError as fehler:
    ergebnis["geschrieben"] = str(fehler)
ergebnis["laden"] = lader.modul_laden()
print json.dumps(ergebnis)
"""

INHALT = '["Alt.qlx"]'


def fifo(pfad, draussen):
    os.mkfifo(pfad)


def geraet(pfad, draussen):
    try:
        os.mknod(pfad, stat.S_IFCHR | 0o666, os.makedev(1, 5))
    except OSError:
        os.symlink("/dev/zero", pfad)


def verzeichnis(pfad, draussen):
    os.mkdir(pfad)


def link(pfad, draussen):
    ziel = os.path.join(draussen, os.path.basename(pfad))
    with open(ziel, "wb") as f:
        f.write(INHALT)
    os.symlink(ziel, pfad)


def link_ins_leere(pfad, draussen):
    os.symlink(os.path.join(draussen, "fehlt"), pfad)


class OddSettingsFiles(unittest.TestCase):

    def test_each_odd_file_at_each_settings_file(self):
        basis = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, basis, True)
        for name in ("get_module_name.eps", "gespielte_module.eps"):
            for art in (fifo, geraet, verzeichnis, link, link_ins_leere):
                fall = (name, art.__name__)
                d = tempfile.mkdtemp(dir=basis) + "/"
                for unter in ("settings", "modules", "moduldata", "logging", "draussen"):
                    os.mkdir(d + unter)
                art(d + "settings/" + name, d + "draussen")
                status, ausgabe, fehler, _ = kx7test.mit_frist(
                    [sys.executable, "-c", textwrap.dedent(KIND), d], frist=30,
                    env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))
                self.assertEqual(status, 0, (fall, fehler))
                self.assertNotIn("Traceback", fehler, fall)
                ergebnis = json.loads(ausgabe)
                self.assertEqual(ergebnis["laden"], -1, fall)       # no module installed
                pfad = d + "settings/" + name
                if name == "gespielte_module.eps":
                    self.assertEqual(ergebnis["historie"], ["Alt.qlx"] if art is link else [], fall)
                    if art is not verzeichnis:
                        self.assertEqual(ergebnis["geschrieben"], True, fall)
                        self.assertTrue(stat.S_ISREG(os.lstat(pfad).st_mode), fall)
                        with open(pfad, "rb") as f:
                            self.assertEqual(f.read(), '["Kurs.qlx"]', fall)
                # Nothing outside the settings directory was written.
                draussen = os.listdir(d + "draussen")
                if art is link:
                    with open(os.path.join(d + "draussen", name), "rb") as f:
                        self.assertEqual(f.read(), INHALT, fall)
                    draussen.remove(name)
                self.assertEqual(draussen, [], fall)
                self.assertFalse([n for n in os.listdir(d + "settings") if n.endswith(".tmp")], fall)


if __name__ == "__main__":
    unittest.main()
