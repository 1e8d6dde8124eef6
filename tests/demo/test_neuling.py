# -*- coding: utf-8 -*-
"""The demo as a newcomer meets it: the README's commands typed with their
mistakes, odd application-data directories, signals and Ctrl-C, damaged
lessons. Each run is a subprocess with a time limit; each case ends with one
sentence that names the real cause, never a traceback, and leaves nothing
behind."""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import kx7test
from test_demo_strasse import BEISPIEL, DEMO, FRIST, HOST, demo

WURZEL = os.path.normpath(os.path.join(HOST, ".."))
UMLAUTE = ((u"ae", u"\xe4"), (u"oe", u"\xf6"), (u"ue", u"\xfc"))


def umlaute(satz):
    """kx7's loader may still spell "beschaedigt": compared with umlauts."""
    for alt, neu in UMLAUTE:
        satz = satz.replace(alt, neu)
    return satz


def satz_von(fehler):
    """The demo's one sentence on standard error (the lines "demo: ...")."""
    return [z for z in fehler.splitlines() if z.startswith(u"demo: ")]


def build_verzeichnis():
    import kx7
    return os.path.dirname(os.path.dirname(os.path.abspath(kx7.__file__)))


def einhaengen(test, ziel, nur_lesen=False):
    """A tmpfs of its own at `ziel` (root only): an empty mount point."""
    if os.getuid() != 0:
        test.skipTest("mounting needs root")
    optionen = "size=4m" + (",ro" if nur_lesen else "")
    if subprocess.call(["mount", "-t", "tmpfs", "-o", optionen, "tmpfs", ziel], stderr=open(os.devnull, "w")):
        test.skipTest("no tmpfs mount here")
    test.addCleanup(subprocess.call, ["umount", "-l", ziel])


class Grundlage(unittest.TestCase):

    def setUp(self):
        self.basis = tempfile.mkdtemp(prefix="kx7demo-test-")
        self.addCleanup(shutil.rmtree, self.basis, True)

    def kopie(self, name="appdata"):
        ziel = os.path.join(self.basis, name)
        shutil.copytree(BEISPIEL, ziel)
        return ziel


class Aufrufe(Grundlage):

    def test_options_that_do_not_go_together_give_one_line_and_status_2(self):
        for argumente, worte in (
                (["--appdata", ""], [u"--appdata verlangt ein Verzeichnis"]),
                (["--appdata", "  "], [u"--appdata verlangt ein Verzeichnis"]),
                (["--beispiel", "--appdata", os.path.join(self.basis, "a")], [u"--beispiel", u"--appdata"]),
                (["--nur", "lektion", "--interaktiv"], [u"--interaktiv", u"--nur lektion"]),
                (["--nur", "lektion", "--screenshots", os.path.join(self.basis, "datei", "x")], [u"anlegen"])):
            if "datei" in argumente[-1]:
                open(os.path.join(self.basis, "datei"), "w").close()
            status, aus, fehler, _ = demo(argumente)
            self.assertEqual((status, aus), (2, u""), (argumente, fehler))
            self.assertEqual(len(fehler.strip().splitlines()), 1, fehler)
            for wort in worte:
                self.assertIn(wort, fehler)
            self.assertFalse(os.path.exists(os.path.join(self.basis, "a")))

    def test_screenshots_into_a_read_only_directory_are_refused_before_the_road(self):
        fotos = os.path.join(self.basis, "fotos")
        os.mkdir(fotos)
        einhaengen(self, fotos, nur_lesen=True)
        status, aus, fehler, dauer = demo(["--beispiel", "--nur", "lektion", "--screenshots", fotos])
        self.assertEqual(status, 2, fehler)
        self.assertEqual(len(fehler.strip().splitlines()), 1, fehler)
        self.assertIn(u"nur lesbares Dateisystem", fehler)
        self.assertNotIn(u"Traceback", fehler)

    def test_tools_run_demo_names_itself_and_speaks_german(self):
        env = dict(KX7_BUILD_DIR=build_verzeichnis(), DISPLAY=":4711")
        for argumente, worte in ((["--help"], [u"Aufruf: tools/run-demo [Optionen]", u"Optionen:"]),
                                 (["--bla"], [u"tools/run-demo: Fehler: unbekannte Option: --bla",
                                              u"Der Bildschirm :4711 antwortet nicht, die Demo l\xe4uft unter Xvfb."])):
            status, aus, fehler, _ = kx7test.mit_frist(["tools/run-demo"] + argumente, 120, cwd=WURZEL,
                                                       env=dict(os.environ, **env))
            alles = (aus + fehler).decode("utf-8")
            for wort in worte:
                self.assertIn(wort, alles)
            for englisch in (u"does not answer", u"demo.py", u"Usage", u"error:"):
                self.assertNotIn(englisch, alles)
            self.assertEqual(status, 0 if argumente == ["--help"] else 2, alles)


class Verzeichnisse(Grundlage):

    def test_an_unrelated_directory_is_refused_and_left_as_it_was(self):
        fremd = os.path.join(self.basis, "fotos")
        os.mkdir(fremd)
        with open(os.path.join(fremd, "urlaub.jpg"), "w") as f:
            f.write("x")
        os.mkdir(os.path.join(fremd, "alben"))
        for argumente, umgebung in ((["--appdata", fremd], {}), ([], {"KX7_APPDATA": fremd})):
            status, aus, fehler, _ = demo(argumente + ["--nur", "karteikarten"], **umgebung)
            self.assertEqual(status, 1, fehler)
            self.assertEqual(len(satz_von(fehler)), 1, fehler)
            self.assertIn(u"kein Anwendungsdatenverzeichnis", satz_von(fehler)[0])
            self.assertNotIn(u"Traceback", fehler)
            self.assertEqual(sorted(os.listdir(fremd)), ["alben", "urlaub.jpg"])

    def test_an_existing_empty_directory_is_filled_in_place(self):
        leer = os.path.join(self.basis, "leer")
        os.mkdir(leer)
        vorher = os.stat(leer).st_ino
        status, aus, fehler, _ = demo(["--appdata", leer, "--nur", "karteikarten"])
        self.assertEqual(status, 0, fehler)
        self.assertEqual(os.stat(leer).st_ino, vorher)      # the same directory, not one renamed over it
        self.assertTrue(os.path.isfile(os.path.join(leer, "modules", "Reizung1.qlx")))
        self.assertEqual([n for n in os.listdir(leer) if n.startswith(".kx7")], [])
        self.assertEqual([n for n in os.listdir(self.basis) if n.startswith(".kx7")], [])

    def test_an_empty_mount_point_is_filled(self):
        punkt = os.path.join(self.basis, "punkt")
        os.mkdir(punkt)
        einhaengen(self, punkt)
        status, aus, fehler, _ = demo(["--appdata", punkt, "--nur", "karteikarten"])
        self.assertEqual(status, 0, fehler)
        self.assertIn(u"Kopie der Beispieldaten", aus)
        self.assertIn(u"Zahlen des Lerntags", aus)
        self.assertTrue(os.path.isfile(os.path.join(punkt, "settings", "datenschluessel")))

    def test_beispiel_with_kx7_appdata_works_on_a_fresh_copy(self):
        ziel = self.kopie()
        vorher = kx7test.dateiinhalte(os.path.join(ziel, "settings"))
        status, aus, fehler, _ = demo(["--beispiel", "--nur", "karteikarten"], KX7_APPDATA=ziel, TMPDIR=self.basis)
        self.assertEqual(status, 0, fehler)
        self.assertNotIn(u"Karteikarten in %s" % ziel, aus)
        self.assertEqual(kx7test.dateiinhalte(os.path.join(ziel, "settings")), vorher)
        self.assertEqual(sorted(os.listdir(self.basis)), ["appdata"])    # the fresh copy is gone

    def test_kills_during_the_first_copy_leave_nothing_the_next_start_keeps(self):
        # Killed while it copies the sample (into a new directory, and into an
        # existing empty one filled in place): as soon as its temporary shows,
        # after a random few milliseconds. The next start removes the
        # temporaries and makes a whole copy.
        zufall = random.Random(35)
        env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path), PYTHONDONTWRITEBYTECODE="1")
        env.pop("KX7_APPDATA", None)
        getroffen = 0
        for runde in range(24):
            eltern = os.path.join(self.basis, "r%d" % runde)
            os.mkdir(eltern)
            ziel = os.path.join(eltern, "appdata")
            if runde % 2:
                os.mkdir(ziel)
            p = subprocess.Popen([sys.executable, DEMO, "--appdata", ziel, "--nur", "karteikarten"], env=env,
                                 stdout=open(os.devnull, "w"), stderr=open(os.devnull, "w"))
            frist = time.time() + FRIST
            while p.poll() is None and time.time() < frist:
                orte = [eltern] + ([ziel] if os.path.isdir(ziel) else [])
                if any(n.startswith(".kx7-neu-") for ort in orte for n in os.listdir(ort)):
                    time.sleep(zufall.uniform(0, 0.004))
                    getroffen += p.poll() is None
                    break
            if p.poll() is None:
                try:
                    p.kill()
                except OSError:        # it ended meanwhile
                    pass
            p.wait()
            status, aus, fehler, _ = demo(["--appdata", ziel, "--nur", "karteikarten"])
            self.assertEqual(status, 0, (runde, fehler))
            self.assertEqual([n for n in os.listdir(eltern) if n != "appdata"], [], runde)
            self.assertEqual([n for n in os.listdir(ziel) if n.startswith(".kx7")], [], runde)
            for teil in ("modules/Reizung1.qlx", "moduldata/Reizung1dat", "settings/datenschluessel",
                         "demo-lektionen/Reizung1.json"):
                self.assertTrue(os.path.exists(os.path.join(ziel, teil)), (runde, teil))
            self.assertIn(u"Zahlen des Lerntags", aus)
        self.assertGreater(getroffen, 12)     # most kills fell inside the copy


class Abbruch(Grundlage):
    """Signals at an --interaktiv prompt, the temporary copy of the sample in TMPDIR."""

    def am_prompt(self, nummer):
        env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path), PYTHONDONTWRITEBYTECODE="1",
                   TMPDIR=self.basis)
        env.pop("KX7_APPDATA", None)
        p = subprocess.Popen([sys.executable, "-u", DEMO, "--nur", "karteikarten", "--interaktiv"], env=env,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(lambda: p.poll() is None and p.kill())
        gelesen = ""
        frist = time.time() + FRIST
        while "Eingabetaste" not in gelesen and time.time() < frist:
            zeichen = p.stdout.read(1)
            if not zeichen:
                break
            gelesen += zeichen
        self.assertIn("Eingabetaste", gelesen)
        self.assertEqual(len(os.listdir(self.basis)), 1)         # its kx7demo_ copy
        p.send_signal(nummer)
        aus, fehler = p.communicate()
        return p.returncode, fehler.decode("utf-8")

    def test_sigterm_and_sighup_remove_the_temporary_copy(self):
        for nummer in (signal.SIGTERM, signal.SIGHUP):
            status, fehler = self.am_prompt(nummer)
            self.assertEqual(status, 128 + nummer, fehler)
            self.assertEqual(os.listdir(self.basis), [], nummer)

    def test_a_signal_to_tools_run_demo_under_its_xvfb_ends_the_demo_too(self):
        """`kill` of the command the user typed (or a closed terminal that
        signals it alone), without a display: the demo under its Xvfb goes
        with it, its copy removed."""
        env = dict(os.environ, KX7_BUILD_DIR=build_verzeichnis(), DISPLAY=":4711", TMPDIR=self.basis)
        env.pop("KX7_APPDATA", None)
        for nummer in (signal.SIGTERM, signal.SIGHUP):
            ausgabe = tempfile.TemporaryFile()
            # the input stays open: at its end the demo would end by itself
            p = subprocess.Popen(["tools/run-demo", "--nur", "karteikarten", "--interaktiv"], cwd=WURZEL, env=env,
                                 stdin=subprocess.PIPE, stdout=ausgabe, stderr=subprocess.STDOUT)
            self.addCleanup(lambda p=p: p.poll() is None and p.kill())
            self.addCleanup(p.stdin.close)
            gelesen = lambda: (ausgabe.seek(0), ausgabe.read())[1]
            frist = time.time() + 120
            while "Eingabetaste" not in gelesen() and time.time() < frist and p.poll() is None:
                time.sleep(0.1)
            self.assertIn("Eingabetaste", gelesen())
            p.send_signal(nummer)                               # to tools/run-demo alone
            self.assertIn(p.wait(), (128 + nummer, -nummer), gelesen())     # as a shell shows it: 143, 129
            # an orphaned demo would keep its copy until it ends by itself
            frist = time.time() + 5
            while os.listdir(self.basis) and time.time() < frist:
                time.sleep(0.1)
            self.assertEqual(os.listdir(self.basis), [], (nummer, gelesen()))
            p.stdin.close()

    def test_input_without_line_ends_ends_the_session(self):
        """`--interaktiv < /dev/zero`: no line ever ends; the session ends with
        the day's figures instead of reading on into all the memory."""
        env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path), PYTHONDONTWRITEBYTECODE="1",
                   TMPDIR=self.basis)
        env.pop("KX7_APPDATA", None)
        with open("/dev/zero") as null:
            p = subprocess.Popen([sys.executable, DEMO, "--nur", "karteikarten", "--interaktiv"], env=env,
                                 stdin=null, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(lambda: p.poll() is None and p.kill())
        frist = time.time() + FRIST
        while p.poll() is None and time.time() < frist:
            time.sleep(0.1)
        self.assertIsNotNone(p.poll(), "the demo still reads /dev/zero")
        aus, fehler = p.communicate()
        self.assertEqual(p.returncode, 0, fehler)
        self.assertIn(u"ohne Zeilenende", aus.decode("utf-8"))
        self.assertNotIn(u"Traceback", fehler.decode("utf-8"))

    def test_ctrl_c_at_the_prompt_ends_with_one_line(self):
        status, fehler = self.am_prompt(signal.SIGINT)
        self.assertEqual(status, 130, fehler)
        self.assertNotIn(u"Traceback", fehler)
        self.assertNotIn(u"KeyboardInterrupt", fehler)
        self.assertEqual(len(fehler.strip().splitlines()), 1, fehler)
        self.assertIn(u"Strg-C", fehler)
        self.assertEqual(os.listdir(self.basis), [])


class Lektionen(Grundlage):
    """What keeps --auto from the lesson: the sentence names the cause that kx7's loader knows."""

    def test_damaged_modules_and_key_files_are_named_as_such(self):
        def gekuerzt(d):
            pfad = os.path.join(d, "modules", "Reizung1.qlx")
            with open(pfad, "rb") as f:
                inhalt = f.read()
            with open(pfad, "wb") as f:
                f.write(inhalt[:len(inhalt) // 3])

        def leere_module(d):
            for name in os.listdir(os.path.join(d, "modules")):
                if name.endswith(".qlx"):
                    open(os.path.join(d, "modules", name), "w").close()

        def schluessel(inhalt):
            def schreiben(d):
                with open(os.path.join(d, "settings", "datenschluessel"), "w") as f:
                    f.write(inhalt)
            schreiben.__name__ = "schluessel %r" % inhalt
            return schreiben

        for verderben, worte, nicht in (
                (gekuerzt, [u"Reizung1", u"besch\xe4digt"], [u"wartet ein Fenster", u"passt nicht"]),
                (leere_module, [u"oder die Datei ist besch\xe4digt"], []),
                (schluessel("abc"), [u"Datenschl\xfcssel ung\xfcltig", u"16 druckbare"], [u"passt nicht"]),
                (schluessel(""), [u"Datenschl\xfcssel ung\xfcltig", u"16 druckbare"], [u"passt nicht"])):
            ziel = self.kopie(verderben.__name__.replace(" ", "_").replace("'", ""))
            verderben(ziel)
            status, aus, fehler, dauer = demo(["--appdata", ziel, "--nur", "lektion", "--auto"])
            self.assertEqual(status, 1, (verderben.__name__, fehler))
            self.assertLess(dauer, 15)
            saetze = satz_von(fehler)
            self.assertEqual(len(saetze), 1, fehler)
            satz = umlaute(saetze[0])
            for wort in worte:
                self.assertIn(wort, satz, verderben.__name__)
            for wort in nicht:
                self.assertNotIn(wort, satz, verderben.__name__)
            self.assertNotIn(u"Error", satz)       # the decoder's inner error is for a developer
            self.assertTrue(satz.endswith(u"."), satz)
            self.assertNotIn(u"Traceback", fehler)


if __name__ == "__main__":
    unittest.main()
