# -*- coding: utf-8 -*-
"""The real pointer (xdotool, from another process) on 1280x1024 and
1920x1080 screens: a tooltip taller than the room above and below its
button opens beside it, off the pointer and the button, stays while the
pointer rests (no Enter/Leave storm), and the click reaches the button."""
import Tkinter as tk
import unittest

import bildschirme
from bildschirme import Zaehler, abarbeiten, pumpen, warten_auf, offen, rechteck, enthaelt, ueberlappen, auf_dem_schirm
from kx7.hinweisblase import Hinweisblase


@unittest.skipUnless(bildschirme.XDOTOOL, "xdotool is not installed (tools/setup installs it)")
class HoherHinweis(unittest.TestCase):
    """A tooltip of many lines beside a button at y 390 of 1024 (the same
    share of the screen on 1080): it fits neither below nor above."""

    def pruefen(self, schirm, zeilen):
        root = schirm.tk()
        self.addCleanup(root.destroy)
        bildschirme.nachholen(root)
        knopf = tk.Button(root, text="Hinweis", font=("Helvetica", 14))
        knopf.pack()
        root.geometry("+400+%d" % (390 * schirm.hoehe // 1024))
        abarbeiten(root)
        text = u"\n".join(u"Zeile %d: \u2665 vor \u2660, dann die Farbe des Partners" % n for n in range(zeilen))
        blase = Hinweisblase(knopf, text=text)
        zaehler = Zaehler(knopf)
        schirm.xdotool("mousemove", 5, schirm.hoehe - 5)
        pumpen(root, 0.1)
        mitte = (knopf.winfo_rootx() + knopf.winfo_width() // 2, knopf.winfo_rooty() + knopf.winfo_height() // 2)
        schirm.xdotool("mousemove", *mitte)
        self.assertTrue(warten_auf(root, lambda: offen(blase)), "no tooltip under the real pointer")
        fenster = str(blase.tw)
        pumpen(root, 2.0)                                   # the pointer rests for two seconds
        r, k = rechteck(blase.tw), rechteck(knopf)
        fall = (schirm, zeilen, r, k)
        self.assertTrue(r[3] > max(k[1], schirm.hoehe - k[1] - k[3]) or r[3] == schirm.hoehe, fall)
        self.assertEqual((str(blase.tw), offen(blase), zaehler.stand()), (fenster, True, (1, 0, 0)), fall)
        self.assertFalse(enthaelt(r, *mitte), fall)
        self.assertFalse(ueberlappen(r, k), fall)
        self.assertTrue(auf_dem_schirm(r, root), fall)
        schirm.xdotool("click", 1)
        pumpen(root, 0.2)
        self.assertEqual(zaehler.stand(), (1, 0, 1), fall)
        schirm.xdotool("mousemove", 5, schirm.hoehe - 5)
        pumpen(root, 0.2)
        self.assertFalse(blase.tw.winfo_exists())

    def test_taller_than_the_room_above_and_below(self):
        for breite, hoehe in bildschirme.GROESSEN:
            self.pruefen(bildschirme.bildschirm(breite, hoehe), 20)

    def test_taller_than_the_screen(self):
        for breite, hoehe in bildschirme.GROESSEN:
            self.pruefen(bildschirme.bildschirm(breite, hoehe), 40)


if __name__ == "__main__":
    unittest.main()
