# -*- coding: utf-8 -*-
"""A tooltip shows all of its text, on 1280x1024 and 1920x1080 screens: its
lines fit the width it is given (wrapped again where the fitting leaves one
too long), its maximum size never cuts them, and it stands on the screen by
the width it shows."""
import tkFont
import unittest

import bildschirme
from bildschirme import abarbeiten, rechteck, auf_dem_schirm
from kx7.hinweisblase import Hinweisblase

# the demo's tooltips on the double and heart buttons, and plain ones
KONTRA = [(u"Kontra", "(fett)"), (u" nach einem Gebot des Gegners, ", ""), (u"Rekontra", "(fett)"),
          (u" nach einem Kontra des Gegners, etwa nach 1\u2665 X.", "")]
COEUR = [(u"\u2665 Coeur", "(fett)"), (u": die Farbe des Partners; mit vier Karten und "
                                       u"10 Punkten zuerst Rekontra, dann \u2665.", "")]
FETT = [(u"Wer die Reizung er\xf6ffnet, zeigt zw\xf6lf oder mehr Punkte und eine Farbe mit "
         u"mindestens vier Karten", "(fett)"), (u".", "")]
KURZ = u"Beginnt die Reizung von vorn."
LANG = u"Beginnt die Reizung von vorn, mit allen Geboten, die schon gefallen sind. " * 5  # about 3,000 px


def ohne_leerraum(text):
    return u"".join(text.split())


class GanzerText(unittest.TestCase):

    def pruefen(self, schirm):
        root = schirm.tk()
        self.addCleanup(root.destroy)
        bildschirme.nachholen(root)
        root.geometry("+0+0")
        import Tkinter as tk
        knopf = tk.Button(root, text="Hinweis")
        knopf.pack()
        abarbeiten(root)
        fehler = []
        breite = root.winfo_screenwidth()
        for max_width in (breite // 2, breite, None):
            for text in (KONTRA, COEUR, FETT, KURZ, LANG):
                # the rule's place, also near the right edge, and places far off the screen
                for relx in (100, breite - 300, 2 ** 62, -2 ** 62):
                    blase = Hinweisblase(knopf, text=text, max_width=max_width)
                    blase.relx = relx
                    blase.enter()
                    label = blase.tw.winfo_children()[0]
                    blase.tw.update()
                    fall = (schirm, max_width, relx, (text if isinstance(text, unicode) else text[0][0])[:12])
                    gezeigt = label.get("1.0", "end-1c")
                    gegeben = text if isinstance(text, unicode) else u"".join(t for t, _ in text)
                    if ohne_leerraum(gezeigt) != ohne_leerraum(gegeben):
                        fehler.append(fall + ("text", gezeigt))
                    # the last character of every line and of the text is in view, whole
                    zeilen = int(label.index("end").split(".")[0]) - 1
                    for index in ["%d.end -1c" % z for z in range(1, zeilen + 1)] + ["end -2c"]:
                        if label.get(index) in (u"", u"\n"):
                            continue
                        bbox = label.bbox(index)
                        if bbox is None or bbox[0] + bbox[2] > label.winfo_width():
                            fehler.append(fall + ("cut at", index, bbox, label.winfo_width()))
                            break
                    r = rechteck(blase.tw)
                    if not auf_dem_schirm(r, root):
                        fehler.append(fall + ("off the screen", r))
                    if label.winfo_width() > r[2]:
                        fehler.append(fall + ("text wider than its window", label.winfo_width(), r))
                    # beyond the width it is given it grows only as far as its widest line needs
                    # (its border, padding and a character to spare); a widget that breaks its
                    # lines itself is as wide as the screen
                    erlaubt = max_width - 100 - 20 if max_width else None
                    if erlaubt and r[2] > erlaubt and str(label.cget("wrap")) == "none":
                        null = tkFont.Font(font=label.cget("font")).measure("0")
                        breiteste = max(int(label.tk.call(label._w, "count", "-xpixels", "%d.0" % z, "%d.end" % z))
                                        for z in range(1, zeilen + 1))
                        if r[2] - breiteste > 3 * null + 8:
                            fehler.append(fall + ("wider than it may be and its lines need", r[2], erlaubt, breiteste))
                    blase.close()
        self.assertEqual(fehler, [], "\n".join(repr(f) for f in fehler))

    def test_all_text_shows_on_1280x1024(self):
        self.pruefen(bildschirme.bildschirm(1280, 1024))

    def test_all_text_shows_on_1920x1080(self):
        self.pruefen(bildschirme.bildschirm(1920, 1080))


if __name__ == "__main__":
    unittest.main()
