# -*- coding: utf-8 -*-
"""The real pointer (xdotool, from another process) on 1280x1024 and
1920x1080 screens enters every call button of the bidding box from each of
its four edges: the button's tooltip opens off the pointer and off the
button, does not jump when the pointer moves on to the middle, stays while
the pointer rests (no Enter/Leave storm), and the click reaches the button."""
import atexit
import os
import shutil
import tempfile
import unittest

import getcwd

_appdata = tempfile.mkdtemp(prefix="kx7-raender-") + "/"
atexit.register(shutil.rmtree, _appdata, True)
os.mkdir(_appdata + "logging")
getcwd.set_app_data_dir(_appdata)  # the bidding box's hand information logs there

import bildschirme  # noqa: E402
from bildschirme import Zaehler, abarbeiten, pumpen, warten_auf, offen, rechteck, enthaelt, ueberlappen, auf_dem_schirm  # noqa: E402,E501
import demo_reizpult  # noqa: E402

RUFKNOEPFE = ["btnlevel%d" % n for n in range(1, 8)] + ["btnpass", "btndouble", "btnclub", "btndiamond",
                                                        "btnheart", "btnspade", "btnnt"]


@unittest.skipUnless(bildschirme.XDOTOOL, "xdotool is not installed (tools/setup installs it)")
class RaenderDerRufknoepfe(unittest.TestCase):
    """Every call button of the box, each with the demo's kind of tooltip
    (half the screen wide at most), entered from each of its four edges."""

    def pruefen(self, schirm):
        root = schirm.tk()
        self.addCleanup(root.destroy)
        bildschirme.nachholen(root)
        root.geometry("+40+40")
        tipps = [(name, [(name, "(fett)"), (u": ein Hinweis zu diesem Knopf mit \u2665 und \u2666.", "")])
                 for name in RUFKNOEPFE]
        pult = demo_reizpult.zeige(root, demo_reizpult.BEISPIEL, tipps=tipps, max_width=schirm.breite // 2)
        lektion = pult.demo_lektion
        abarbeiten(root)
        zaehler = {}
        for name in RUFKNOEPFE:                      # every button usable; a press only counts
            knopf = getattr(lektion.pult, name)
            knopf.config(state="normal")
            zaehler[name] = Zaehler(knopf)
        abarbeiten(root)
        fehler, eintritte = [], 0
        for name in RUFKNOEPFE:
            knopf = getattr(lektion.pult, name)
            blase = lektion.blasen[RUFKNOEPFE.index(name)]
            k = rechteck(knopf)
            mitte = (k[0] + k[2] // 2, k[1] + k[3] // 2)
            for rand, aussen, innen in [("left", (k[0] - 4, mitte[1]), (k[0], mitte[1])),
                                        ("right", (k[0] + k[2] + 3, mitte[1]), (k[0] + k[2] - 1, mitte[1])),
                                        ("top", (mitte[0], k[1] - 4), (mitte[0], k[1])),
                                        ("bottom", (mitte[0], k[1] + k[3] + 3), (mitte[0], k[1] + k[3] - 1))]:
                fall = (schirm, name, rand)
                schirm.xdotool("mousemove", *aussen)
                warten_auf(root, lambda: not offen(blase), 0.3)
                pumpen(root, 0.02)
                vorher = zaehler[name].stand()
                schirm.xdotool("mousemove", *innen)
                if not warten_auf(root, lambda: offen(blase)):
                    fehler.append(fall + ("no tooltip",))
                    continue
                eintritte += 1
                fenster, r = str(blase.tw), rechteck(blase.tw)
                if enthaelt(r, *innen) or ueberlappen(r, k) or not auf_dem_schirm(r, root):
                    fehler.append(fall + ("over the pointer, its button or off the screen", r, k))
                schirm.xdotool("mousemove", *mitte)
                pumpen(root, 0.12)                           # on to the middle, and a rest there
                if str(blase.tw) != fenster or not offen(blase) or enthaelt(rechteck(blase.tw), *mitte):
                    fehler.append(fall + ("the tooltip jumped or closed",))
                schirm.xdotool("click", 1)
                pumpen(root, 0.06)
                ein, aus, gedrueckt = (n - v for n, v in zip(zaehler[name].stand(), vorher))
                if (ein, aus, gedrueckt) != (1, 0, 1):
                    fehler.append(fall + ("Enter, Leave, presses", ein, aus, gedrueckt))
        self.assertEqual((fehler, eintritte), ([], 56), "\n".join(repr(f) for f in fehler))

    def test_every_edge_of_every_call_button_on_1280x1024(self):
        self.pruefen(bildschirme.bildschirm(1280, 1024))

    def test_every_edge_of_every_call_button_on_1920x1080(self):
        self.pruefen(bildschirme.bildschirm(1920, 1080))


if __name__ == "__main__":
    unittest.main()
