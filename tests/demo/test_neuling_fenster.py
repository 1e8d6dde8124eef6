# -*- coding: utf-8 -*-
"""The demo's lesson road in its windows, each run on an X display of its own
(Xvfb), driven by real pointer events from another process (xdotool): the
module chooser closed or cancelled, the link of a tip double-clicked, the
bidding box after the auction's last call."""
import distutils.spawn
import os
import shutil
import subprocess
import sys
import signal
import tempfile
import textwrap
import threading
import time
import unittest

import kx7test
from test_demo_strasse import BEISPIEL, FRIST, HOST


def eigene_anzeige(test, groesse="1280x1024"):
    """An Xvfb display of the test's own, stopped with SIGTERM so that it
    removes its socket; its name (":N")."""
    for programm in ("Xvfb", "xdotool"):
        if not distutils.spawn.find_executable(programm):
            test.skipTest("no %s" % programm)
    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", groesse + "x24", "-nolisten", "tcp"],
                              stdout=subprocess.PIPE, stderr=open(os.devnull, "w"))
    test.addCleanup(server.wait)
    test.addCleanup(server.terminate)
    return ":" + server.stdout.readline().strip()


def im_fenster(test, code, anzeige, **umgebung):
    """Runs `code` in a fresh interpreter on `anzeige`; (status, output text)."""
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path), PYTHONDONTWRITEBYTECODE="1",
               DISPLAY=anzeige, **umgebung)
    status, aus, fehler, dauer = kx7test.mit_frist([sys.executable, "-c", textwrap.dedent(code)], FRIST, env=env,
                                                   stderr=subprocess.STDOUT)
    test.assertLess(dauer, FRIST, aus)
    return status, aus.decode("utf-8")


# Clicks the middle of a widget with the real pointer, from another process.
KLICKEN = """
import subprocess
def klicken(widget, wiederholt=1, pause=80):
    widget.update()
    x = widget.winfo_rootx() + widget.winfo_width() // 2
    y = widget.winfo_rooty() + widget.winfo_height() // 2
    subprocess.check_call(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "--repeat",
                           str(wiederholt), "--delay", str(pause), "1"])
"""


class Modulwahl(unittest.TestCase):

    def setUp(self):
        self.basis = tempfile.mkdtemp(prefix="kx7demo-test-")
        self.addCleanup(shutil.rmtree, self.basis, True)
        self.appdata = os.path.join(self.basis, "appdata")
        shutil.copytree(BEISPIEL, self.appdata)
        os.mkdir(os.path.join(self.appdata, "logging"))

    def test_closing_or_cancelling_the_chooser_loads_no_module(self):
        anzeige = eigene_anzeige(self)
        for wie in ("abbrechen", "schliessen"):
            status, aus = im_fenster(self, KLICKEN + """
                import Tkinter, getcwd, demo, konsole
                konsole.utf8()
                getcwd.set_app_data_dir(%r)
                echt = Tkinter.Tk
                def antworten(root):
                    for fenster in root.winfo_children():
                        if isinstance(fenster, Tkinter.Toplevel):
                            if %r == "abbrechen":
                                klicken(demo.knopf_mit_text(fenster, u"Abbrechen"))
                            else:      # the window manager's close: the window's WM_DELETE_WINDOW
                                fenster.tk.call(fenster.protocol("WM_DELETE_WINDOW"))
                            return
                    root.after(100, antworten, root)
                def tk():
                    root = echt()
                    root.after(300, antworten, root)
                    return root
                Tkinter.Tk = tk
                status = demo.lektion_strasse(%r, False, None)
                print "Status", status
                """.replace("\n                ", "\n") % (self.appdata + "/", wie, self.appdata + "/"), anzeige)
            self.assertEqual(status, 0, aus)
            self.assertIn(u"Keine H\xe4ndesammlung geladen", aus, wie)
            self.assertIn(u"Status 0", aus)
            self.assertEqual([z for z in aus.splitlines() if z.startswith(u"  geladen: ")], [], wie)
            self.assertNotIn(u"keine Reizlektion", aus, wie)
            self.assertNotIn(u"Traceback", aus)


class Bildschirmfoto(unittest.TestCase):

    def test_a_picture_that_cannot_be_saved_ends_the_demo_with_one_sentence(self):
        # The folder was writable when the demo checked it and is not when the
        # picture is taken (here: a read-only mount from the start).
        from test_neuling import einhaengen
        basis = tempfile.mkdtemp(prefix="kx7demo-test-")
        self.addCleanup(shutil.rmtree, basis, True)
        fotos = os.path.join(basis, "fotos")
        os.mkdir(fotos)
        einhaengen(self, fotos, nur_lesen=True)
        anzeige = eigene_anzeige(self)
        status, aus = im_fenster(self, """
            import Tkinter, demo, konsole
            konsole.utf8()
            root = Tkinter.Tk()
            demo.bildschirmfoto(root, %r)
            """.replace("\n            ", "\n") % os.path.join(fotos, "demo-lektion.png"), anzeige)
        self.assertEqual(status, 1, aus)
        self.assertEqual(len(aus.strip().splitlines()), 1, aus)
        self.assertIn(u"l\xe4sst sich nicht speichern (nur lesbares Dateisystem).", aus)
        self.assertNotIn(u"Traceback", aus)


class SignaleImFenster(unittest.TestCase):

    def test_sigterm_and_ctrl_c_while_the_chooser_waits(self):
        # The chooser waits inside Tk; the signal ends the demo all the same,
        # its temporary copy removed.
        anzeige = eigene_anzeige(self)
        basis = tempfile.mkdtemp(prefix="kx7demo-test-")
        self.addCleanup(shutil.rmtree, basis, True)
        env = dict(os.environ, PYTHONPATH=os.pathsep.join([HOST] + sys.path), PYTHONDONTWRITEBYTECODE="1",
                   TMPDIR=basis, DISPLAY=anzeige)
        env.pop("KX7_APPDATA", None)
        for nummer, status in ((signal.SIGTERM, 143), (signal.SIGINT, 130)):
            p = subprocess.Popen([sys.executable, os.path.join(HOST, "demo.py"), "--nur", "lektion"], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            self.addCleanup(lambda p=p: p.poll() is None and p.kill())
            frist = time.time() + FRIST
            while time.time() < frist and subprocess.call(
                    ["xdotool", "search", "--name", "sammlung ausw"], env=env,
                    stdout=open(os.devnull, "w"), stderr=subprocess.STDOUT):
                time.sleep(0.1)
            time.sleep(0.3)
            p.send_signal(nummer)
            wecker = threading.Timer(10, p.kill)
            wecker.start()
            aus, fehler = p.communicate()
            wecker.cancel()
            self.assertEqual(p.returncode, status, (nummer, fehler))
            self.assertNotIn("Traceback", fehler)
            self.assertEqual(len(fehler.strip().splitlines()), 1 if nummer == signal.SIGINT else 0, fehler)
            self.assertEqual(os.listdir(basis), [], nummer)


class Reizpult(unittest.TestCase):

    def test_after_the_last_call_and_weiter_a_closing_line_stands_in_the_explanation_area(self):
        # On both screens the line stands whole where the user sees it.
        for groesse in ("1280x1024", "1920x1080"):
            anzeige = eigene_anzeige(self, groesse)
            status, aus = im_fenster(self, KLICKEN + """
                import os, shutil, tempfile, Tkinter, getcwd, demo_reizpult
                appdata = tempfile.mkdtemp()
                os.mkdir(os.path.join(appdata, "logging"))
                getcwd.set_app_data_dir(appdata + "/")
                root = Tkinter.Tk()
                root.geometry("+0+0")
                pult = demo_reizpult.zeige(root, demo_reizpult.BEISPIEL)
                root.update()
                # The user's three calls pressed with the pointer, each followed by "Weiter".
                for knoepfe in (["btndouble"], ["btnlevel2", "btnheart"], ["btnpass"]):
                    for name in knoepfe:
                        klicken(getattr(pult, name))
                        root.update()
                    klicken(pult.reizung_weiter_button)
                    root.update()
                feld = pult.erklaerung_text
                x, y, breite, hoehe = feld.bbox("1.end - 1c")
                print "fertig", pult.bidding.isComplete()
                print "sichtbar", feld.winfo_rootx() + x + breite <= root.winfo_screenwidth()
                print feld.get("1.0", "end-1c").encode("utf-8")
                root.destroy()
                shutil.rmtree(appdata)
                """.replace("\n                ", "\n"), anzeige)
            self.assertEqual(status, 0, aus)
            self.assertIn(u"fertig True", aus)
            self.assertIn(u"sichtbar True", aus, groesse)
            self.assertIn(u"Die Reizung ist beendet (Endkontrakt 4\u2665).", aus)


class Tipps(unittest.TestCase):

    def test_the_link_of_tip_2_opens_once_per_click_and_once_per_double_click(self):
        anzeige = eigene_anzeige(self)
        status, aus = im_fenster(self, KLICKEN + """
            import os, shutil, tempfile, time, Tkinter, getcwd, webbrowser
            appdata = tempfile.mkdtemp()
            os.mkdir(os.path.join(appdata, "logging"))
            getcwd.set_app_data_dir(appdata + "/")
            geoeffnet = []
            webbrowser.open_new = lambda url, *a, **k: geoeffnet.append(url)
            from kx7 import tagesrat
            root = Tkinter.Tk()
            root.withdraw()
            tipps = tagesrat.Tipps(tippnr=2, root=root)
            tipps.make_fenster()
            feld = tipps.tipp_textfeld
            root.update()
            def warten(sekunden):
                ende = time.time() + sekunden
                while time.time() < ende:
                    root.update()
                    time.sleep(0.01)
            anfang = feld.tag_ranges("hyper")[0]
            x, y, breite, hoehe = feld.bbox(anfang)
            zeiger = [str(feld.winfo_rootx() + x + breite // 2 + 2), str(feld.winfo_rooty() + y + hoehe // 2)]
            subprocess.check_call(["xdotool", "mousemove", "--sync"] + zeiger)
            for wiederholt, pause in ((1, 80), (2, 80), (2, 900)):
                del geoeffnet[:]
                subprocess.check_call(["xdotool", "click", "--repeat", str(wiederholt), "--delay", str(pause), "1"])
                warten(1.0)
                print "Klicks", wiederholt, pause, "geoeffnet", len(geoeffnet), sorted(set(geoeffnet))
            root.destroy()
            shutil.rmtree(appdata)
            """.replace("\n            ", "\n"), anzeige)
        self.assertEqual(status, 0, aus)
        zeilen = [z for z in aus.splitlines() if z.startswith(u"Klicks")]
        self.assertEqual(len(zeilen), 3, aus)
        self.assertIn(u"Klicks 1 80 geoeffnet 1", zeilen[0])
        self.assertIn(u"Klicks 2 80 geoeffnet 1", zeilen[1])      # a double click: once
        self.assertIn(u"Klicks 2 900 geoeffnet 2", zeilen[2])     # two clicks apart: twice
        self.assertIn(u"https://", zeilen[0])


if __name__ == "__main__":
    unittest.main()
