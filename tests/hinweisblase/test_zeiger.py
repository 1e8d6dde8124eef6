# -*- coding: utf-8 -*-
"""The tooltip under the real pointer: where its window opens, and what the
pointer meets when another process moves it over a bidding-box button."""
import atexit
import os
import time
import Tkinter as tk
import unittest

import shutil
import tempfile

import bildschirme
import getcwd

_appdata = tempfile.mkdtemp(prefix="kx7-zeiger-") + "/"
atexit.register(shutil.rmtree, _appdata, True)
os.mkdir(_appdata + "logging")
getcwd.set_app_data_dir(_appdata)  # the bidding box's hand information logs there

import demo_reizpult  # noqa: E402
from kx7.hinweisblase import Hinweisblase  # noqa: E402

XDOTOOL = bildschirme.XDOTOOL


def setUpModule():
    # a display of this suite's own: windows of suites that run at the same
    # time on the shared display would take the pointer's events away
    BILDSCHIRM[:] = [bildschirme.bildschirm(1920, 1080)]


BILDSCHIRM = []
abarbeiten = bildschirme.abarbeiten
rechteck = bildschirme.rechteck
enthaelt = bildschirme.enthaelt


def zeiger_auf(widget, x, y):
    """Moves the pointer to the screen position (x, y) from inside this process."""
    widget.event_generate("<Motion>", warp=True, x=x - widget.winfo_rootx(), y=y - widget.winfo_rooty())
    for _ in range(10):  # the crossing events arrive from the server a little later
        time.sleep(0.02)
        abarbeiten(widget)


class Platzierung(unittest.TestCase):
    """A window that its rule (100, 100) would put under the pointer goes just
    below its widget, or above it at the bottom of the screen; elsewhere it
    stays where the rule puts it."""

    def setUp(self):
        self.root = BILDSCHIRM[0].tk()
        self.addCleanup(self.root.destroy)
        self.root.geometry("+0+0")
        self.knopf = tk.Button(self.root, text="Hinweis")
        self.knopf.pack()

    def mitte(self, w):
        return w.winfo_rootx() + w.winfo_width() // 2, w.winfo_rooty() + w.winfo_height() // 2

    def eintreten(self, blase, ort):
        """Moves the box to `ort` and the pointer onto the button (it enters the
        button); returns the tooltip's window and the button as rectangles."""
        zeiger_auf(self.root, self.root.winfo_screenwidth() - 1, 0)
        self.root.geometry("+%d+%d" % ort)
        abarbeiten(self.root)
        vorher = getattr(blase, "tw", None)
        zeiger_auf(self.root, *self.mitte(self.knopf))
        ende = time.time() + 3
        while getattr(blase, "tw", None) is vorher and time.time() < ende:
            time.sleep(0.01)
            abarbeiten(self.root)
        self.assertIsNot(getattr(blase, "tw", None), vorher, "the pointer never entered the button")
        time.sleep(0.1)
        return rechteck(blase.tw), rechteck(self.knopf)

    def test_below_above_or_where_the_rule_puts_it(self):
        hoehe = self.root.winfo_screenheight()
        blase = Hinweisblase(self.knopf, text=u"Ein Hinweis auf \u2665 Coeur")
        self.addCleanup(blase.close)
        # the button right under the rule's place, the pointer on it: below the button
        fenster, knopf = self.eintreten(blase, (90, 95))
        self.assertEqual((fenster[0], fenster[1]), (knopf[0], knopf[1] + knopf[3]))
        # the same at the bottom of the screen, with the rule's place moved there: above the button
        blase.x, blase.y = 100, hoehe - 40
        del blase.relx, blase.rely
        fenster, knopf = self.eintreten(blase, (95, hoehe - 45))
        self.assertEqual((fenster[0], fenster[1] + fenster[3]), (knopf[0], knopf[1]))
        # the pointer away from the rule's place, but the rule's window over the button: above the button
        blase.close()
        zeiger_auf(self.root, 10, hoehe - 10)
        blase.enter()
        fenster = rechteck(blase.tw)
        self.assertEqual((fenster[0], fenster[1] + fenster[3]), (knopf[0], knopf[1]))
        # pointer and button away from the rule's place: the window stays where the rule puts it
        blase.close()
        self.root.geometry("+400+300")
        abarbeiten(self.root)
        blase.y = hoehe - 100
        blase.enter()
        self.assertEqual(rechteck(blase.tw)[:2], (100, hoehe - 100))

    def test_never_off_the_right_edge(self):
        breite = self.root.winfo_screenwidth()
        blase = Hinweisblase(self.knopf, text=u"Ein recht langer Hinweis, der viel Platz braucht")
        self.addCleanup(blase.close)
        blase.relx = breite - 50
        fenster, knopf = self.eintreten(blase, (breite - 60, 95))
        self.assertLessEqual(fenster[0] + fenster[2], breite)
        self.assertFalse(enthaelt(fenster, *self.root.winfo_pointerxy()))


@unittest.skipUnless(XDOTOOL, "xdotool is not installed (tools/setup installs it)")
class EchterZeiger(unittest.TestCase):
    """xdotool moves the pointer (XTest) and clicks, from another process."""

    def setUp(self):
        self.root = BILDSCHIRM[0].tk()
        self.addCleanup(self.root.destroy)
        self.root.geometry("+0+0")
        self.pult = demo_reizpult.zeige(self.root, demo_reizpult.BEISPIEL)
        abarbeiten(self.root)

    def xdotool(self, *argumente):
        BILDSCHIRM[0].xdotool(*argumente)

    def pumpen(self, sekunden, beobachten):
        ende = time.time() + sekunden
        while time.time() < ende:
            abarbeiten(self.root)
            beobachten()
            time.sleep(0.01)

    def test_tooltip_stays_mapped_and_the_click_reaches_the_button(self):
        knopf = self.pult.btnheart
        # the box moved so that the heart button lies where the tooltip's rule would open it
        x, y = knopf.winfo_rootx() - self.root.winfo_rootx(), knopf.winfo_rooty() - self.root.winfo_rooty()
        self.root.geometry("+%d+%d" % (110 - x, 105 - y))
        abarbeiten(self.root)
        blase = Hinweisblase(widget=knopf, text=[(u"\u2665 Coeur", "(fett)"), (u": die Farbe des Partners.", "")],
                             max_width=self.root.winfo_screenwidth())
        gedrueckt = []
        knopf.config(command=lambda: gedrueckt.append(True))
        self.pult.btnlevel2.invoke()

        mitte = (knopf.winfo_rootx() + knopf.winfo_width() // 2, knopf.winfo_rooty() + knopf.winfo_height() // 2)
        self.xdotool("mousemove", 5, 1000)
        self.pumpen(0.2, lambda: None)
        self.xdotool("mousemove", *mitte)
        self.pumpen(0.3, lambda: None)
        self.assertTrue(hasattr(blase, "tw"), "no tooltip opened under the real pointer")
        fenster_gesehen, ungezeigt = set(), []

        def beobachten():
            fenster_gesehen.add(str(blase.tw))
            if not (blase.tw.winfo_exists() and blase.tw.winfo_ismapped()):
                ungezeigt.append(time.time())

        self.pumpen(1.0, beobachten)
        self.assertEqual((len(fenster_gesehen), ungezeigt), (1, []))
        self.assertFalse(enthaelt(rechteck(blase.tw), *mitte))
        self.xdotool("click", 1)
        self.pumpen(0.3, lambda: None)
        self.assertEqual(gedrueckt, [True])
        self.xdotool("mousemove", 5, 1000)
        self.pumpen(0.2, lambda: None)
        self.assertFalse(blase.tw.winfo_exists())



RUFKNOEPFE = ["btnlevel%d" % n for n in range(1, 8)] + ["btnpass", "btndouble", "btnclub", "btndiamond",
                                                        "btnheart", "btnspade", "btnnt"]


@unittest.skipUnless(XDOTOOL, "xdotool is not installed (tools/setup installs it)")
class LektionMitDerMaus(unittest.TestCase):
    """The sample bidding lesson as a user meets it: a tooltip on every call
    button (as wide as the demo's, half the screen), the real pointer moved and
    clicked by xdotool from another process."""

    def setUp(self):
        self.root = BILDSCHIRM[0].tk()
        self.addCleanup(self.root.destroy)
        self.root.geometry("+0+0")
        tipps = [(name, [(name, "(fett)"), (u": ein Hinweis zu diesem Knopf mit \u2665 und \u2666.", "")])
                 for name in RUFKNOEPFE]
        self.pult = demo_reizpult.zeige(self.root, demo_reizpult.BEISPIEL, tipps=tipps,
                                        max_width=self.root.winfo_screenwidth() // 2)
        self.lektion = self.pult.demo_lektion
        abarbeiten(self.root)
        self.addCleanup(self.xdotool, "mousemove", 5, 1000)  # the pointer off the next test's windows

    def xdotool(self, *argumente):
        BILDSCHIRM[0].xdotool(*argumente)

    def pumpen(self, sekunden):
        ende = time.time() + sekunden
        while time.time() < ende:
            abarbeiten(self.root)
            time.sleep(0.01)

    def mitte(self, knopf):
        abarbeiten(self.root)
        return knopf.winfo_rootx() + knopf.winfo_width() // 2, knopf.winfo_rooty() + knopf.winfo_height() // 2

    def klicken(self, name):
        """Moves the real pointer onto the current box's button `name` and clicks."""
        self.xdotool("mousemove", *self.mitte(getattr(self.lektion.pult, name)))
        self.pumpen(0.15)
        self.xdotool("click", 1)
        self.pumpen(0.15)

    def test_every_call_buttons_tooltip_beside_the_pointer_and_mapped(self):
        fehler, gezeigt = [], []
        for name in RUFKNOEPFE:
            knopf = getattr(self.lektion.pult, name)
            blase = self.lektion.blasen[RUFKNOEPFE.index(name)]
            self.xdotool("mousemove", 1900, 1060)
            self.pumpen(0.05)
            zeiger = self.mitte(knopf)
            self.xdotool("mousemove", *zeiger)
            self.pumpen(0.25)
            offen = hasattr(blase, "tw") and blase.tw.winfo_exists() and blase.tw.winfo_ismapped()
            if str(knopf.cget("state")) == "disabled":                # a call not allowed now: no tooltip
                if offen:
                    fehler.append((name, "tooltip on a disabled button"))
                continue
            gezeigt.append(name)
            if not offen:
                fehler.append((name, "no tooltip"))
                continue
            fenster = str(blase.tw)
            self.pumpen(0.25)
            r = rechteck(blase.tw)
            if str(blase.tw) != fenster or not blase.tw.winfo_ismapped():
                fehler.append((name, "tooltip closed or reopened"))
            if enthaelt(r, *zeiger):
                fehler.append((name, "under the pointer", r))
            if r[0] + r[2] > self.root.winfo_screenwidth() or r[1] + r[3] > self.root.winfo_screenheight():
                fehler.append((name, "off the screen", r))
        self.assertEqual(fehler, [])
        # at the user's first turn (after 1H X): the levels from 1 (1S is allowed), pass and redouble
        self.assertEqual(gezeigt, ["btnlevel%d" % n for n in range(1, 8)] + ["btnpass", "btndouble"])

    def test_the_lesson_by_clicks_then_undo_and_restart(self):
        zeilen = lambda: self.lektion.auktion.text().split(u"\n")[1:]
        self.klicken("btndouble")                                     # XX, right
        self.assertEqual(self.lektion.pult.counter, 1)
        self.klicken("btnpass")                                       # waiting for "Weiter": not taken
        self.assertEqual(len(self.lektion.pult.bidding.calls), 3)
        self.klicken("reizung_weiter_button")
        self.klicken("btnlevel3")
        self.klicken("btnheart")                                      # 3H: wrong, 3 stays marked
        self.assertEqual(str(self.lektion.pult.btnlevel3.cget("background")), "yellow")
        self.klicken("btnlevel2")
        self.klicken("btnheart")                                      # 2H, right
        self.klicken("reizung_weiter_button")
        self.klicken("btnpass")
        self.klicken("reizung_weiter_button")
        self.assertTrue(self.lektion.pult.bidding.isComplete())
        self.assertEqual(zeilen(), [u"1\u2665\tX\tXX\t2\u2663", u"pass\tpass\t2\u2665\tpass",
                                    u"4\u2665\tpass\tpass\tpass"])
        self.klicken("undo_button")                                   # back to the user's last turn
        self.assertEqual((self.lektion.pult.counter, self.lektion.pult.bidding.isComplete()), (2, False))
        self.assertEqual(zeilen(), [u"1\u2665\tX\tXX\t2\u2663", u"pass\tpass\t2\u2665\tpass",
                                    u"4\u2665\tpass\t\t"])
        self.klicken("erneut_reizen_button")                          # from the start
        self.assertEqual((self.lektion.pult.counter, zeilen()), (0, [u"1\u2665\tX\t\t"]))
        # the rebuilt box's buttons have their tooltips under the real pointer, and take clicks
        self.xdotool("mousemove", *self.mitte(self.lektion.pult.btndouble))
        self.pumpen(0.3)
        blase = self.lektion.blasen[RUFKNOEPFE.index("btndouble")]
        self.assertTrue(blase.tw.winfo_ismapped())
        self.xdotool("click", 1)
        self.pumpen(0.2)
        self.assertEqual(self.lektion.pult.counter, 1)


if __name__ == "__main__":
    unittest.main()
