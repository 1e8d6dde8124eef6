# -*- coding: utf-8 -*-
"""The chain of loads of the lesson-module loader ends on the installed
modules: a module whose files cannot be read leads to the next installed
module that has not failed, whether or not the lesson choice file can be
written, each module is tried at most once, and with nothing readable the
user is asked once. Old-profile paths, refused module names and the chooser
load the module that is really there, and ``geladenes_modul`` names it."""
import json
import os
import shutil
import subprocess
import sys
import unittest

import kx7test
from hilfen import LOGDATEI, Umgebung, lesen

KEIN_MODUL = ["askyesnocancel", "Kein Modul erkannt"]

# Runs one get_haendenrdictalt in a fresh interpreter (a runaway chain may
# crash it) with message boxes answered from a list and every Lade.lade
# counted; prints what happened as JSON.
KIND = r"""
import json, sys
import getcwd
getcwd.set_app_data_dir(sys.argv[1])
antworten = json.loads(sys.argv[2])
import tkMessageBox
boxen = []
def box(art):
    def zeigen(titel, text, **optionen):
        boxen.append([art, titel])
        if art.startswith("show"):
            return "ok"
        return antworten.pop(0) if antworten else None
    return zeigen
for art in ("askyesno", "askyesnocancel", "showinfo", "showwarning", "showerror"):
    setattr(tkMessageBox, art, box(art))
from kx7 import blattkunde
from kx7.lade import Lade
laden = []
class Zaehlend(object):
    def __init__(self):
        self.echt = Lade()
    def lade(self, modul_name=None, pfad=None):
        laden.append(pfad.replace("\\", "/").rsplit("/", 1)[-1])
        return self.echt.lade(modul_name=modul_name, pfad=pfad)
    def lade_explanation(self, modul_name=None, pfad=None):
        return self.echt.lade_explanation(modul_name=modul_name, pfad=pfad)
blattkunde.Lade = Zaehlend
lader = blattkunde.ModulLader(version=2.0)
lader.modul_auswaehlen = lambda: -1
ergebnis = lader.get_haendenrdictalt()
print json.dumps({"ergebnis": sorted(ergebnis) if isinstance(ergebnis, dict) else ergebnis,
                  "laden": laden, "boxen": boxen, "geladen": lader.geladenes_modul})
"""


def kind_starten(appdata, antworten, nutzer=None, zeitlimit=120):
    """(exit code, output) of the child; it is killed after `zeitlimit` seconds."""
    vorher = (lambda: os.setuid(nutzer)) if nutzer is not None else None
    return kx7test.run_python(KIND, argumente=[appdata, json.dumps(antworten)], zeitlimit=zeitlimit,
                              preexec_fn=vorher, PYTHONDONTWRITEBYTECODE="1")


class Schreibgeschuetzt(object):
    """Makes a file impossible to write while it stays readable, also for
    root, for whom permission bits do not count: the immutable attribute, or
    where that is not to be had, the child runs as an unprivileged user."""

    def __init__(self, testfall, pfad, basis):
        self.nutzer = None
        os.chmod(pfad, 0o444)
        if os.geteuid() == 0:
            try:
                unveraenderlich = subprocess.call(["chattr", "+i", pfad], stderr=open(os.devnull, "w")) == 0
            except OSError:              # no chattr here
                unveraenderlich = False
            if unveraenderlich:
                testfall.addCleanup(subprocess.call, ["chattr", "-i", pfad])
            else:
                self.nutzer = 65534      # nobody: the tree must be open to it, the file stays read-only
                for ort, verzeichnisse, dateien in os.walk(basis):
                    os.chmod(ort, 0o777)
                    for d in dateien:
                        if os.path.join(ort, d) != pfad:
                            os.chmod(os.path.join(ort, d), 0o666)
                try:
                    probe = subprocess.call([sys.executable, "-c", "import kx7.blattkunde; open(%r)" % pfad],
                                            env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)),
                                            preexec_fn=lambda: os.setuid(self.nutzer), stderr=open(os.devnull, "w"))
                except OSError:          # the interpreter is not open to that user
                    probe = 1
                if probe != 0:
                    raise unittest.SkipTest("neither the immutable attribute nor an unprivileged user can be had here")
        if self.nutzer is None:
            with testfall.assertRaises(IOError):     # the premise of the test
                open(pfad, "a")


class KetteUeberInstallierteModule(Umgebung):

    def installieren(self, lesbar):
        """Modules A1, B2, C3; those not in `lesbar` lose their information file and its copy.
        The lesson choice file names A1 and cannot be written."""
        for name in ("A1", "B2", "C3"):
            self.modul(name=name)
            if name not in lesbar:
                _, _, info, kopie, _ = self.pfade(name)
                os.remove(info)
                os.remove(kopie)
        reihenfolge = [d[:-4] for d in os.listdir(self.appdata + "modules")]
        self.wahl_schreiben(self.appdata + "modules\\A1.qlx")
        return reihenfolge, Schreibgeschuetzt(self, self.appdata + "settings/get_module_name.eps", self.basis)

    def lauf(self, lesbar, antworten=()):
        reihenfolge, schutz = self.installieren(lesbar)
        code, ausgabe = kind_starten(self.appdata, list(antworten), schutz.nutzer)
        self.assertEqual(code, 0, ausgabe[-2000:])
        return reihenfolge, json.loads(ausgabe.strip().splitlines()[-1])

    def test_an_unreadable_module_leads_to_the_next_readable_one(self):
        reihenfolge, lauf = self.lauf(lesbar=("B2", "C3"))
        # A1 once, then the first readable module of the listing.
        erster = [m for m in reihenfolge if m != "A1"][0]
        self.assertEqual(lauf["laden"], ["A1.qlx", erster + ".qlx"])
        self.assertEqual((lauf["ergebnis"], lauf["geladen"], lauf["boxen"]), ([1], erster + "dat", []))
        self.assertIn("A1.qlx", lesen(self.appdata + "settings/get_module_name.eps"))    # never written

    def test_nothing_readable_tries_each_module_once_then_asks(self):
        reihenfolge, lauf = self.lauf(lesbar=(), antworten=[False])
        self.assertEqual(sorted(lauf["laden"]), ["A1.qlx", "B2.qlx", "C3.qlx"])
        self.assertEqual(lauf["laden"][0], "A1.qlx")
        self.assertEqual((lauf["ergebnis"], lauf["boxen"], lauf["geladen"]), (-1, [KEIN_MODUL], None))


class GemerkteModule(Umgebung):

    def test_a_path_of_an_old_profile_loads_the_installed_module_of_its_name(self):
        self.modul(name="Anders")
        self.modul(name="Kurs")
        alt = "C:\\Users\\Alt\\AppData\\Roaming\\Velmora\\modules\\Kurs.qlx"
        self.wahl_schreiben(alt)
        lader = self.lader()
        self.assertEqual(sorted(lader.get_haendenrdictalt()), [1])
        self.assertEqual((lader.geladenes_modul, lader.display_name_modul, self.boxen), ("Kursdat", "Kurs Kurs", []))
        self.assertEqual(lesen(self.appdata + "settings/get_module_name.eps"),
                         self.appdata + "\\modules\\\\Kurs.qlx")

    def test_a_refused_module_name_takes_the_fall_back(self):
        self.modul(name="Kurs1")
        for zeile in (self.appdata + "modules\\Ku\x00rs1.qlx", "Ku\x00rs1.qlx"):
            self.wahl_schreiben(zeile)
            del self.boxen[:]
            lader = self.lader()
            self.assertEqual(sorted(lader.get_haendenrdictalt()), [1], repr(zeile))
            self.assertEqual((lader.geladenes_modul, self.boxen), ("Kurs1dat", []), repr(zeile))

    def test_after_the_chooser_the_loaded_module_is_named(self):
        self.modul(name="Gut")
        kaputt = self.modul(name="Kaputt")
        with open(kaputt, "wb") as f:
            f.write("kein Chiffrat")          # an error in both attempts: the no-module question
        self.wahl_schreiben(self.appdata + "modules\\Kaputt.qlx")
        lader = self.lader()

        def auswaehlen():                     # what the chooser does with the user's pick "Gut"
            with open(self.appdata + "settings/get_module_name.eps", "w") as f:
                f.write(self.appdata + "modules/Gut.qlx")
            return lader.wert_modul_laden()
        lader.modul_auswaehlen = auswaehlen
        self.antworten[:] = [True]
        self.assertEqual(sorted(lader.get_haendenrdictalt()), [1])
        self.assertEqual((lader.geladenes_modul, lader.display_name_modul), ("Gutdat", "Kurs Gut"))

    def test_a_missing_modules_directory_gives_one_notice(self):
        self.modul(name="Kurs1")
        _, _, info, kopie, _ = self.pfade("Kurs1")
        os.remove(info)
        os.remove(kopie)
        self.wahl_schreiben(self.appdata + "modules\\Kurs1.qlx")
        shutil.rmtree(self.appdata + "modules")
        self.antworten[:] = [False]
        self.assertEqual(self.lader().get_haendenrdictalt(), -1)
        self.assertEqual([b[0] for b in self.boxen], ["showinfo", "askyesnocancel"])


class ErsterStart(Umgebung):
    """At the first start the offer of new modules needs the module history
    and the modules directory; when either cannot be read or written the
    start goes on with the remembered module (or to the no-module question),
    with a warning in the log, and the history file stays as it is."""

    def unveraenderlich(self, pfad):
        if os.geteuid() != 0:
            os.chmod(os.path.dirname(pfad), 0o555)
            self.addCleanup(os.chmod, os.path.dirname(pfad), 0o755)
            return True
        try:
            if subprocess.call(["chattr", "+i", pfad], stderr=open(os.devnull, "w")) != 0:
                return False
        except OSError:
            return False
        self.addCleanup(subprocess.call, ["chattr", "-i", pfad])
        return True

    def test_a_history_or_modules_directory_that_fails_does_not_stop_the_start(self):
        faelle = [
            # (case, damage of the history file h, result of the load, boxes shown)
            ("the history is a directory", lambda t, h: os.mkdir(h), [1], []),
            ("the history is a link to nowhere", lambda t, h: os.symlink(t.draussen + "weg/x", h), [1], []),
            ("the history cannot be written",
             lambda t, h: (open(h, "w").write('["Kurs1.qlx"]'), t.unveraenderlich(h))[1], [1], []),
            ("the modules directory is missing", lambda t, h: shutil.rmtree(t.appdata + "modules"), -1,
             ["showinfo", "askyesnocancel"]),
        ]
        for fall, schaden, ergebnis, boxen in faelle:
            self.setUp()
            historie = self.appdata + "settings/gespielte_module.eps"
            self.modul(name="Kurs1")
            self.modul(name="Neu2")
            self.wahl_schreiben(self.appdata + "modules\\Kurs1.qlx")
            if schaden(self, historie) is False:
                continue                      # no way to make the file read-only here
            vorher = os.path.isfile(historie) and lesen(historie)
            groesse = os.path.getsize(LOGDATEI)
            self.antworten[:] = [False, False]   # keep the remembered module; then no chooser
            lader = self.lader(erster_start=True)
            erhalten = lader.get_haendenrdictalt()
            self.assertEqual(sorted(erhalten) if isinstance(erhalten, dict) else erhalten, ergebnis, fall)
            self.assertEqual([b[0] for b in self.boxen if b[0] != "askyesno"], boxen, fall)
            if ergebnis != -1:
                self.assertEqual(lader.geladenes_modul, "Kurs1dat", fall)
            if os.path.lexists(historie) and not os.path.isdir(historie) and "link" in fall:
                # A link is replaced by a file of its own, never written through.
                self.assertFalse(os.path.islink(historie), fall)
                self.assertEqual(os.listdir(self.draussen), [], fall)
                self.doCleanups()
                continue
            if ergebnis != -1:                # (the search reads the history first, creating it empty)
                self.assertEqual(os.path.isfile(historie) and lesen(historie), vorher, fall)
            self.assertEqual(os.listdir(self.draussen), [], fall)
            with open(LOGDATEI, "rb") as f:
                f.seek(groesse)
                self.assertIn("gespielte_module.eps" if ergebnis != -1 else "modules", f.read(), fall)
            self.doCleanups()


if __name__ == "__main__":
    unittest.main()
