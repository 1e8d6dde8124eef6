# -*- coding: utf-8 -*-
"""The bidding box fits the screen: on 1280x1024 its explanation text is
narrowed until the box, scroll bar included, stands on the screen and every
line shows whole; on 1920x1080 it keeps its 50 characters."""
import atexit
import os
import shutil
import tempfile
import unittest

import getcwd

_appdata = tempfile.mkdtemp(prefix="kx7-breite-") + "/"
atexit.register(shutil.rmtree, _appdata, True)
os.mkdir(_appdata + "logging")
getcwd.set_app_data_dir(_appdata)  # the bidding box's hand information logs there

import bildschirme  # noqa: E402
from bildschirme import abarbeiten, rechteck  # noqa: E402
import demo_reizpult  # noqa: E402

ERKLAERUNG = (u"Rekontra zeigt 10 oder mehr Punkte. Die \u2665-Unterst\u00fctzung folgt, sobald der Gegner "
              u"gesprochen hat; mit vier Karten in \u2665 und elf Punkten reizen Sie danach die Partie an.")


class Bildschirmbreite(unittest.TestCase):

    def pruefen(self, schirm):
        root = schirm.tk()
        self.addCleanup(root.destroy)
        bildschirme.nachholen(root)
        root.geometry("+0+0")
        lektion = demo_reizpult.zeige(root, demo_reizpult.BEISPIEL).demo_lektion
        fehler = []
        for neu_gebaut in (False, True):
            pult = lektion.pult
            if neu_gebaut:
                pult.frame5 = None
                pult.nur_erklaerung_anzeigen_graphisch()
            pult.erklaerung_anzeigen(erklaerung=ERKLAERUNG, richtig=True)
            root.update()
            text = pult.erklaerung_text
            fall = (schirm, neu_gebaut)
            for teil in (text, text.vbar):
                r = rechteck(teil)
                if r[0] + r[2] > schirm.breite:
                    fehler.append(fall + ("off the screen", str(teil), r))
            inhalt = text.get("1.0", "end-1c")
            for i, zeichen in enumerate(inhalt):
                if zeichen == u"\n":
                    continue
                bbox = text.bbox("1.0 + %d chars" % i)
                if bbox is None or bbox[0] + bbox[2] > min(text.winfo_width(), schirm.breite - text.winfo_rootx()):
                    fehler.append(fall + ("cut", inhalt[i:i + 12]))
                    break
            breite = int(text.cget("width"))
            if (breite == 50) != (schirm.breite >= 1920):
                fehler.append(fall + ("width", breite))
        self.assertEqual(fehler, [], "\n".join(repr(f) for f in fehler))

    def test_the_box_fits_1280x1024(self):
        self.pruefen(bildschirme.bildschirm(1280, 1024))

    def test_the_box_keeps_its_size_on_1920x1080(self):
        self.pruefen(bildschirme.bildschirm(1920, 1080))


if __name__ == "__main__":
    unittest.main()
