# -*- coding: utf-8 -*-
"""The demo main program as a user starts it: in a subprocess, on new, empty
and broken application-data directories, typed answers and wrong options.
Whatever blocks the road ends the demo within seconds with one sentence."""
import distutils.spawn
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import kx7test
HOST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host")
DEMO = os.path.join(HOST, "demo.py")
BEISPIEL = os.path.join(HOST, "sample-appdata")
FRIST = 30  # seconds after which a demo counts as hanging


def demo(argumente, eingabe="", **umgebung):
    """Runs the demo; returns (exit status, stdout, stderr, seconds). A demo
    still running after FRIST seconds is killed and reported as hanging."""
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path), PYTHONDONTWRITEBYTECODE="1")
    env.pop("KX7_APPDATA", None)
    env.update(umgebung)
    code, aus, fehler, dauer = kx7test.mit_frist([sys.executable, DEMO] + argumente, FRIST, eingabe, env=env,
                                                 cwd=tempfile.gettempdir())
    if dauer >= FRIST:
        raise AssertionError("the demo hung: %r\n%s\n%s" % (argumente, aus[-2000:], fehler[-2000:]))
    return code, aus.decode("utf-8"), fehler.decode("utf-8"), dauer


class Verzeichnisse(unittest.TestCase):

    def setUp(self):
        self.basis = tempfile.mkdtemp(prefix="kx7demo-test-")
        self.addCleanup(shutil.rmtree, self.basis, True)

    def kopie(self):
        ziel = os.path.join(self.basis, "appdata")
        shutil.copytree(BEISPIEL, ziel)
        return ziel

    def test_a_new_or_empty_directory_starts_as_a_copy_of_the_sample(self):
        os.makedirs(os.path.join(self.basis, "wirklich"))
        os.symlink(os.path.join(self.basis, "wirklich"), os.path.join(self.basis, "verweis"))
        for name, anlegen in (("neu", False), ("leer", True), ("verweis", False)):
            ziel = os.path.join(self.basis, name, "") if anlegen else os.path.join(self.basis, name, "tief")
            if name == "verweis":                       # a link to an empty directory
                ziel = os.path.join(self.basis, name)
            if anlegen:
                os.makedirs(ziel)
            status, aus, fehler, _ = demo(["--appdata", ziel, "--nur", "karteikarten"])
            self.assertEqual(status, 0, fehler)
            zeilen = [z for z in aus.splitlines() if u"Kopie der Beispieldaten" in z]
            self.assertEqual(len(zeilen), 1, aus)
            self.assertTrue(os.path.isfile(os.path.join(ziel, "modules", "Reizung1.qlx")))
            self.assertIn(u"Zahlen des Lerntags", aus)
            # a second run continues on the saved state and says nothing of a copy
            status, aus, fehler, _ = demo(["--nur", "karteikarten"], KX7_APPDATA=ziel)
            self.assertEqual(status, 0, fehler)
            self.assertNotIn(u"Kopie der Beispieldaten", aus)
            self.assertIn(u"Karteikarten in %s" % ziel.rstrip("/"), aus)

    def test_a_directory_that_cannot_be_made_or_written_is_said_in_one_sentence(self):
        datei = os.path.join(self.basis, "eine-datei")
        open(datei, "w").close()
        faelle = [os.path.join(datei, "neu")]                       # below a file: cannot be made
        if os.getuid() != 0:                                        # root writes everywhere
            gesperrt = os.path.join(self.basis, "gesperrt")
            os.mkdir(gesperrt)
            os.chmod(gesperrt, 0o555)
            self.addCleanup(os.chmod, gesperrt, 0o755)
            faelle += [os.path.join(gesperrt, "neu"), gesperrt]
        for ziel in faelle:
            status, aus, fehler, _ = demo(["--appdata", ziel, "--nur", "karteikarten"])
            self.assertEqual(status, 1, (ziel, fehler))
            self.assertNotIn(u"Traceback", fehler)
            satz = [z for z in fehler.splitlines() if z.startswith(u"demo: ")]
            self.assertEqual(len(satz), 1, fehler)
            self.assertIn(u"Anwendungsdatenverzeichnis", satz[0])
            self.assertFalse(os.path.exists(os.path.join(datei, "neu")))

    def test_output_into_a_pipe_closed_early_ends_quietly(self):
        # tools/run-demo | head: the demo stops without a traceback, and its
        # fresh copy of the sample is removed as at every end.
        env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path), PYTHONDONTWRITEBYTECODE="1",
                   TMPDIR=self.basis)
        p = subprocess.Popen([sys.executable, DEMO, "--nur", "karteikarten"], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
        p.stdout.readline()
        p.stdout.close()
        fehler = p.stderr.read()
        p.wait()
        self.assertNotIn("Traceback", fehler)
        self.assertNotIn("Broken pipe", fehler)
        self.assertEqual(os.listdir(self.basis), [])

    def test_a_copy_cut_short_leaves_no_half_directory(self):
        # The sample is copied beside the new directory and renamed into place:
        # a copy that fails leaves the directory new, so the next run copies again.
        code = ("import sys, shutil, optparse; sys.argv = ['demo']\n"
                "import demo\n"
                "echt = shutil.copy2\n"
                "def kaputt(a, b):\n"
                "    if 'modules' in a: raise IOError(28, 'No space left on device')\n"
                "    return echt(a, b)\n"
                "shutil.copy2 = kaputt\n"
                "demo.anwendungsdaten(optparse.Values({'appdata': %r, 'beispiel': False}))\n"
                % os.path.join(self.basis, "neu"))
        env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path), PYTHONDONTWRITEBYTECODE="1")
        p = subprocess.Popen([sys.executable, "-c", code], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        aus, fehler = p.communicate()
        self.assertEqual(p.returncode, 1, fehler)
        self.assertIn(u"Anwendungsdatenverzeichnis", fehler.decode("utf-8"))
        self.assertEqual(os.listdir(self.basis), [])

    def test_what_blocks_the_lesson_road_is_said_in_one_sentence(self):
        def ohne_schluessel(d):
            os.remove(os.path.join(d, "settings", "datenschluessel"))

        def falscher_schluessel(d):
            with open(os.path.join(d, "settings", "datenschluessel"), "w") as f:
                f.write("ABCDEFGHIJKLMNOP\n")

        def ohne_module(d):
            for datei in os.listdir(os.path.join(d, "modules")):
                os.remove(os.path.join(d, "modules", datei))

        for verderben, worte in [(ohne_schluessel, [u"Datenschl\xfcssel", u"fehlt"]),
                                 (falscher_schluessel, [u"Datenschl\xfcssel", u"nicht entschl\xfcsseln"]),
                                 (ohne_module, [u"keine H\xe4ndesammlung installiert"])]:
            ziel = self.kopie()
            verderben(ziel)
            status, aus, fehler, dauer = demo(["--appdata", ziel, "--nur", "lektion", "--auto"])
            self.assertEqual(status, 1, (verderben.__name__, aus, fehler))
            self.assertLess(dauer, 15)
            satz = [z for z in fehler.splitlines() if z.startswith(u"demo: ")]
            self.assertEqual(len(satz), 1, fehler)
            for wort in worte:    # kx7's loader may still write "Datenschluessel"
                self.assertIn(wort, satz[0].replace(u"ue", u"\xfc"))
            self.assertTrue(satz[0].endswith(u"."), satz)
            self.assertNotIn(u"Traceback", fehler)
            self.assertNotIn(u"ABCDEFGHIJKLMNOP", aus + fehler)   # the key is never shown
            shutil.rmtree(ziel)

    def test_a_window_the_script_cannot_answer_ends_the_demo(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("no display")
        ziel = self.kopie()
        os.mkdir(os.path.join(ziel, "logging"))
        code = ("import Tkinter, getcwd, demo\n"
                "getcwd.set_app_data_dir(%r)\n"
                "demo.WARTEZEIT_CHOOSER = 1\n"
                "demo.modul_waehlen(Tkinter.Tk(), True, modul='Gibtsnicht')\n" % (ziel + "/"))
        env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path))
        ende, _, fehler, dauer = kx7test.mit_frist([sys.executable, "-c", code], FRIST, env=env, cwd=self.basis)
        self.assertLess(dauer, FRIST / 2)
        self.assertEqual(ende, 1, fehler)
        satz = fehler.decode("utf-8").strip()
        self.assertTrue(satz.startswith(u"demo: Die Modulwahl bietet das Modul Gibtsnicht nicht an"), satz)
        self.assertIn(u"Reizung1", satz)    # what the window offers instead

    def test_screenshots_folder_is_made_and_the_window_shows_the_auction(self):
        if not distutils.spawn.find_executable("Xvfb"):
            self.skipTest("no Xvfb")
        # A display of its own: for the picture the demo moves the real pointer.
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                  stdout=subprocess.PIPE, stderr=open(os.devnull, "w"))
        # SIGTERM: Xvfb then removes its socket in /tmp/.X11-unix, which SIGKILL leaves behind.
        self.addCleanup(server.wait)
        self.addCleanup(server.terminate)
        anzeige = ":" + server.stdout.readline().strip()
        ordner = os.path.join(self.basis, "fotos", "neu")
        # as the README gives it, without --auto: the pictures are of the scripted road
        status, aus, fehler, _ = demo(["--beispiel", "--nur", "lektion", "--screenshots", ordner], DISPLAY=anzeige)
        self.assertEqual(status, 0, fehler)
        self.assertEqual(sorted(os.listdir(ordner)), ["demo-lektion.png", "demo-tipps.png"])
        self.assertIn(u"Hinweisblase offen: ja", aus)
        self.assertIn(u"Reizung beendet: ja", aus)
        # The lesson window's auction table: the calls before the user's first turn, then all of them.
        self.assertEqual([z.split(u": ", 1)[1] for z in aus.splitlines() if u"Reizung neben dem Reizpult" in z],
                         [u"1\u2665 X", u"1\u2665 X XX 2\u2663 | pass pass 2\u2665 pass | 4\u2665 pass pass pass"])


class Karteikarten(unittest.TestCase):

    def setUp(self):
        self.basis = tempfile.mkdtemp(prefix="kx7demo-test-")
        self.addCleanup(shutil.rmtree, self.basis, True)
        self.ziel = os.path.join(self.basis, "appdata")
        shutil.copytree(BEISPIEL, self.ziel)

    def interaktiv(self, eingabe):
        status, aus, fehler, _ = demo(["--appdata", self.ziel, "--nur", "karteikarten", "--interaktiv"], eingabe)
        self.assertEqual(status, 0, fehler)
        self.assertNotIn(u"Traceback", fehler)
        return aus

    def test_question_then_answer_a_typo_asked_again_and_the_end_of_input(self):
        # Enter shows the answer; "agian" is no rating, "schwer" not allowed in
        # the learning phase; "gut" is booked; the input ends at the next card.
        aus = self.interaktiv("\nagian\nschwer\ngut\n")
        erste = aus[aus.index(u"Frage:"):]
        self.assertLess(erste.index(u"(Eingabetaste zeigt die Antwort)"), erste.index(u"Antwort:"))
        self.assertIn(u"\u201eagian\u201c ist keine Bewertung", aus)
        self.assertIn(u"\u201eschwer\u201c ist bei dieser Karte nicht m\xf6glich", aus)
        self.assertNotIn(u"you can't", aus)
        self.assertEqual(aus.count(u"n\xe4chstes Intervall"), 1)
        self.assertIn(u"gut: n\xe4chstes Intervall", aus)
        self.assertIn(u"Schluss f\xfcr heute.", aus)
        self.assertIn(u"Zahlen des Lerntags", aus)
        self.assertIn(u"Lernverlauf (lzv_alle.dat): Wiederholungen", aus)

    def test_end_of_input_at_once(self):
        aus = self.interaktiv("")
        self.assertIn(u"Schluss f\xfcr heute.", aus)
        self.assertIn(u"Zahlen des Lerntags", aus)
        self.assertNotIn(u"n\xe4chstes Intervall", aus)


class Aufruf(unittest.TestCase):

    def test_wrong_options_give_one_german_line_and_status_2(self):
        for argumente, satz in ((["--bla"], u"unbekannte Option: --bla"),
                                (["--nur", "alles"], u"Option --nur: alles ist keine der Wahlen karteikarten, lektion"),
                                (["--nur"], u"Option --nur verlangt einen Wert"),
                                (["--auto=ja"], u"Option --auto nimmt keinen Wert"),
                                (["--a"], u"Option --a ist mehrdeutig: --appdata, --auto"),
                                (["ueberzaehlig"], u"unerwartetes Argument: ueberzaehlig"),
                                (["--screenshots", DEMO], u"ist kein Verzeichnis"),
                                (["--screenshots", os.path.join(DEMO, "fotos")],
                                 u"l\xe4sst sich nicht anlegen (ein Teil des Pfades ist eine Datei)")):
            status, aus, fehler, _ = demo(argumente)
            self.assertEqual(status, 2, argumente)
            self.assertEqual(len(fehler.strip().splitlines()), 1, fehler)
            self.assertIn(u"Fehler", fehler)
            self.assertIn(satz, fehler)

    def test_help_explains_every_option(self):
        status, aus, _, _ = demo(["--help"])
        self.assertEqual(status, 0)
        for option, hilfe in [("--beispiel", u"frischen Kopie"), ("--appdata", u"Lernstand"),
                              ("--nur", u"nur die Karteikarten"), ("--auto", u"Modul w\xe4hlen"),
                              ("--interaktiv", u"Strg-D"), ("--screenshots", u"Bildschirmfotos")]:
            self.assertIn(option, aus)
            self.assertIn(hilfe, u" ".join(aus.split()), option)

    def test_a_dead_display_is_said(self):
        basis = tempfile.mkdtemp(prefix="kx7demo-test-")
        self.addCleanup(shutil.rmtree, basis, True)
        for anzeige, satz in ((":4711", u"Der Bildschirm :4711 antwortet nicht"),
                              ("", u"Kein Bildschirm: DISPLAY ist nicht gesetzt")):
            status, aus, fehler, _ = demo(["--appdata", os.path.join(basis, "a"), "--nur", "lektion"],
                                          DISPLAY=anzeige)
            self.assertEqual(status, 1, fehler)
            self.assertIn(satz, fehler)
            self.assertIn(u"tools/run-demo", fehler)
            self.assertNotIn(u"Traceback", fehler)
            self.assertNotIn(u"couldn't connect", fehler)   # Tk's own English words stay out
            self.assertNotIn(u"no display name", fehler)


@unittest.skipUnless(os.environ.get("DISPLAY"), "no display")
class Fenster(unittest.TestCase):
    """The demo's windows as a user finds them on the screen."""

    def test_the_tips_window_leaves_the_bidding_box_free(self):
        import Tkinter
        import getcwd
        appdata = tempfile.mkdtemp(prefix="kx7demo-test-") + "/"
        self.addCleanup(shutil.rmtree, appdata, True)
        os.mkdir(appdata + "logging")
        getcwd.set_app_data_dir(appdata)
        sys.path.insert(0, HOST)
        self.addCleanup(sys.path.remove, HOST)
        import demo
        import demo_reizpult
        from kx7 import tagesrat
        root = Tkinter.Tk()
        self.addCleanup(root.destroy)
        root.geometry("+0+0")
        demo_reizpult.zeige(root, demo_reizpult.BEISPIEL)
        tipps = tagesrat.Tipps(tippnr=1, root=root)
        tipps.make_fenster()
        demo.fenster_anordnen(root, tipps.window)
        box = (root.winfo_rootx(), root.winfo_rooty(), root.winfo_width(), root.winfo_height())
        w = tipps.window
        tip = (w.winfo_rootx(), w.winfo_rooty(), w.winfo_width(), w.winfo_height())
        ueberlappen = (tip[0] < box[0] + box[2] and box[0] < tip[0] + tip[2] and
                       tip[1] < box[1] + box[3] and box[1] < tip[1] + tip[3])
        self.assertFalse(ueberlappen, (box, tip))
        self.assertLessEqual(tip[1] + tip[3], root.winfo_screenheight())


if __name__ == "__main__":
    unittest.main()
