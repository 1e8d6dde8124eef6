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
    """A tooltip of many lines on a button at y 390 of 1024 (the same share
    of the screen on 1080): it fits neither below nor above."""

    SCHMAL = u"Zeile %d: \u2665 vor \u2660"
    BREIT = u"Zeile %d: \u2665 vor \u2660, dann die Farbe des Partners, wenn er sie zweimal gereizt hat"

    def pruefen(self, schirm, zeilen, muster):
        """Shows the tooltip under the real pointer; returns its window's
        rectangle, the button's, and the size the window asks for."""
        root = schirm.tk()
        self.addCleanup(root.destroy)
        bildschirme.nachholen(root)
        knopf = tk.Button(root, text="Hinweis", font=("Helvetica", 14))
        knopf.pack()
        root.geometry("+400+%d" % (390 * schirm.hoehe // 1024))
        abarbeiten(root)
        blase = Hinweisblase(knopf, text=u"\n".join(muster % n for n in range(zeilen)))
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
        self.assertEqual((str(blase.tw), offen(blase), zaehler.stand()), (fenster, True, (1, 0, 0)), fall)
        self.assertFalse(enthaelt(r, *mitte), fall)
        self.assertFalse(ueberlappen(r, k), fall)
        self.assertTrue(auf_dem_schirm(r, root), fall)
        # every line the window shows, it shows to its end
        label = blase.tw.winfo_children()[0]
        for z in range(1, zeilen + 1):
            if label.dlineinfo("%d.0" % z) is not None:
                bbox = label.bbox("%d.end -1c" % z)
                self.assertTrue(bbox and bbox[0] + bbox[2] <= label.winfo_width(), fall + (z, bbox))
        schirm.xdotool("click", 1)
        pumpen(root, 0.2)
        self.assertEqual(zaehler.stand(), (1, 0, 1), fall)
        gewuenscht = (blase.tw.winfo_reqwidth(), blase.tw.winfo_reqheight())
        schirm.xdotool("mousemove", 5, schirm.hoehe - 5)
        pumpen(root, 0.2)
        self.assertFalse(blase.tw.winfo_exists())
        return r, k, gewuenscht

    def test_beside_its_button_when_it_fits_neither_below_nor_above(self):
        for breite, hoehe in bildschirme.GROESSEN:
            r, k, gewuenscht = self.pruefen(bildschirme.bildschirm(breite, hoehe), 20, self.SCHMAL)
            self.assertTrue(gewuenscht[1] > max(k[1], hoehe - k[1] - k[3]), (r, k, gewuenscht))
            self.assertEqual((r[0], r[2:]), (k[0] + k[2], gewuenscht), (r, k))     # right of it, whole

    def test_shortened_where_it_fits_nowhere_whole(self):
        for breite, hoehe in bildschirme.GROESSEN:
            # wider than the room beside the button: its lines stay whole, lines at its foot go
            r, k, gewuenscht = self.pruefen(bildschirme.bildschirm(breite, hoehe), 20, self.BREIT)
            self.assertEqual(r[2], gewuenscht[0], (r, k, gewuenscht))
            self.assertLess(r[3], gewuenscht[1], (r, k, gewuenscht))
            # taller than the screen: beside the button, as tall as the screen
            r, k, gewuenscht = self.pruefen(bildschirme.bildschirm(breite, hoehe), 40, self.SCHMAL)
            self.assertEqual((r[0], r[1], r[3]), (k[0] + k[2], 0, hoehe), (r, k, gewuenscht))


if __name__ == "__main__":
    unittest.main()
