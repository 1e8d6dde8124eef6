# -*- coding: utf-8 -*-
"""The tooltip on a real Tk widget, driven by the pointer's events."""
import os
import subprocess
import tempfile
import Tkinter as tk
import unittest

from kx7 import hinweisblase
from kx7.hinweisblase import Hinweisblase

# The picture goes to the directory KX7_SCREENSHOTS names (to docs/screenshots when it
# is set but names none), else to a scratch folder.
SCREENSHOT_ORDNER = (os.environ["KX7_SCREENSHOTS"] if os.path.isdir(os.environ.get("KX7_SCREENSHOTS", ""))
                     else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "screenshots")
                     if os.environ.get("KX7_SCREENSHOTS") else tempfile.gettempdir())
SCREENSHOT = os.path.join(SCREENSHOT_ORDNER, "hinweisblase.png")


class Umwandler(object):
    """A text converter that records what it was given and answers with a fixed value."""

    def __init__(self, antwort):
        self.antwort, self.texte = antwort, []

    def text_umwandeln(self, text):
        self.texte.append(text)
        return self.antwort


class TkTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.root = tk.Tk()
        cls.root.geometry("300x80+40+40")

    @classmethod
    def tearDownClass(cls):
        cls.root.destroy()

    def setUp(self):
        self.knopf = tk.Button(self.root, text="Hinweis")
        self.knopf.pack()
        self.root.update()

    def tearDown(self):
        self.knopf.destroy()

    def zeigen(self, blase):
        self.knopf.event_generate("<Enter>")
        self.root.update()
        return blase.tw.winfo_children()[0]

    def offen(self, fenster):
        return bool(fenster.winfo_exists())


class KonstruktionTest(TkTest):

    def test_defaults_and_placement(self):
        blase = Hinweisblase(self.knopf)
        self.assertEqual((blase.text, blase.zeichen_pro_zeile, blase.relx, blase.rely), ("widget info", 68, 100, 100))
        self.assertEqual((blase.max_width, blase.max_height, blase.markierung_seq, blase.markierung_innere_seq),
                         (None, None, None, None))
        self.assertFalse(any(hasattr(blase, n) for n in ("x", "y", "tw")))
        self.assertIsInstance(blase.statequote_auslesen, hinweisblase.statequote_formatierung_auslesen)
        self.assertIsInstance(blase.rot_faerben, hinweisblase.RotFaerben)
        for option in (2, 3, 4.0):
            self.assertEqual((Hinweisblase(self.knopf, option=option).relx, Hinweisblase(self.knopf).rely), (100, 100))
        blase = Hinweisblase(self.knopf, "t", 5, 10, 20)
        self.assertEqual((blase.x, blase.y), (10 + self.knopf.winfo_rootx() + 525, 20 + self.knopf.winfo_rooty() + 620))
        for option in (0, 6, None):
            blase = Hinweisblase(self.knopf, option=option)
            self.assertFalse(any(hasattr(blase, n) for n in ("relx", "rely", "x", "y")))

    def test_failed_construction_binds_nothing(self):
        with self.assertRaises(AttributeError):
            Hinweisblase()
        with self.assertRaises(TypeError):
            Hinweisblase(self.knopf, option=5)
        self.assertEqual(self.knopf.bind(), ())

    def test_bindings_replace_and_detach(self):
        self.knopf.bind("<Enter>", lambda e: None)
        erste = Hinweisblase(self.knopf)
        zweite = Hinweisblase(self.knopf, text="zwei")
        self.zeigen(zweite)
        self.assertFalse(hasattr(erste, "tw"))
        self.knopf.event_generate("<Leave>")
        self.root.update()
        self.assertFalse(self.offen(zweite.tw))
        erste.destroy()
        erste.destroy()
        self.assertEqual(self.knopf.bind(), ())
        self.knopf.event_generate("<Enter>")
        self.assertFalse(self.offen(zweite.tw))


class AnzeigeTest(TkTest):

    def test_plain_text(self):
        blase = Hinweisblase(self.knopf, text=u"Herz \u2665 und Pik \u2660\nzweite Zeile, etwas l\xe4nger\n\n")
        label = self.zeigen(blase)
        self.assertEqual(blase.tw.wm_overrideredirect(), True)
        self.assertEqual((blase.tw.winfo_rootx(), blase.tw.winfo_rooty()), (100, 100))
        self.assertEqual(label.get("1.0", "end-1c"), u"Herz \u2665 und Pik \u2660\nzweite Zeile, etwas l\xe4nger")
        self.assertEqual((label.cget("state"), label.cget("background"), label.cget("wrap")),
                         ("disabled", "yellow", "none"))
        self.assertEqual((int(label.cget("height")), int(label.cget("width"))), (2, 26))
        self.assertEqual([str(i) for i in label.tag_ranges("rot_faerben")], ["1.5", "1.6"])
        self.assertEqual(label.winfo_manager(), "pack")
        self.assertEqual(blase.wrapper.zeichen_pro_zeile, 68)

    def test_converter_gets_texts_but_not_lists(self):
        liste = [(u"fertig", None)]
        blase = Hinweisblase(self.knopf, text="roh")
        blase.statequote_auslesen = Umwandler(liste)
        label = self.zeigen(blase)
        self.assertEqual(blase.statequote_auslesen.texte, ["roh"])
        self.assertEqual(label.get("1.0", "end-1c"), u" fertig")
        blase = Hinweisblase(self.knopf, text=liste)
        blase.statequote_auslesen = Umwandler("nie")
        self.zeigen(blase)
        self.assertEqual(blase.statequote_auslesen.texte, [])
        self.assertIs(blase.text, liste)

    def test_text_list_with_bold_runs_markers_and_red_symbols(self):
        text = (u"Spielen Sie (fett)\u2665A(/fett)(seq)A(/seq), dann (seqtausche)klein//gro\xdf(/seqtausche) "
                u"\u2666D.")
        blase = Hinweisblase(self.knopf, text=text, markierung_seq=1)
        label = self.zeigen(blase)
        # the ace of the "(seq)" piece is lowered once, to the king
        self.assertEqual(label.get("1.0", "end-1c"), u" Spielen Sie \u2665A K, dann gro\xdf \u2666D.")
        fonts = [(label.get(*label.tag_ranges(t)[:2]), label.tag_cget(t, "font")) for t in "01234"]
        self.assertEqual(fonts, [(u" Spielen Sie", "Purisa, 24"), (u" \u2665A", "Purisa, 24 bold"),
                                 (u" K", "Purisa, 24 bold"), (u", dann", "Purisa, 24"), (u" gro\xdf", "Purisa, 24")])
        self.assertTrue(all(label.tag_cget(t, "wrap") == "none" for t in "01234"))
        rot = [str(i) for i in label.tag_ranges("rot_faerben")]
        self.assertEqual(rot, ["1.13", "1.14", "1.29", "1.30"])

    def test_max_width_fits_the_characters_per_line(self):
        class Schrift(object):
            def __init__(self, **optionen):
                pass

            def measure(self, text):  # 8 pixels a character: 360 usable pixels hold 45
                return 8 * len(text)

        class TkFont(object):
            Font = Schrift

        original = hinweisblase.tkFont
        hinweisblase.tkFont = TkFont
        try:
            blase = Hinweisblase(self.knopf, text=[(u"Wort " * 30, None)], max_width=500)
            label = self.zeigen(blase)
        finally:
            hinweisblase.tkFont = original
        # 380 by 1600 pixels at most, unless the lines in the real font need more: the window never
        # cuts them, and grows no wider than it asks for
        zeilen = int(label.index("end").split(".")[0]) - 1
        breiteste = max(int(label.tk.call(label._w, "count", "-xpixels", "%d.0" % z, "%d.end" % z))
                        for z in range(1, zeilen + 1))
        breite, hoehe = blase.tw.wm_maxsize()
        self.assertEqual(hoehe, 1600)
        self.assertTrue(max(380, breiteste) <= breite <= max(380, blase.tw.winfo_reqwidth()),
                        (breite, breiteste, blase.tw.winfo_reqwidth()))
        self.assertEqual(blase.wrapper.zeichen_pro_zeile, 45 - 8)
        zeilen = label.get("1.0", "end-1c").split(u"\n")
        self.assertTrue(len(zeilen) > 3 and all(len(z) <= 38 for z in zeilen), zeilen)


class BreiteTest(TkTest):

    def test_no_line_is_cut_off(self):
        # lines longer than 70 characters (a wide max_width fits them) and bold runs
        for text, max_width in [([(u"Kontra nach einem Gebot des Gegners, Rekontra", "(fett)"),
                                  (u" nach einem Kontra des Gegners, etwa nach 1\u2665 X.", "")], 1920),
                                ([(u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "(fett)")], None)]:
            blase = Hinweisblase(self.knopf, text=text, max_width=max_width)
            label = self.zeigen(blase)
            blase.tw.update()
            zeilen = int(label.index("end").split(".")[0]) - 1
            breiteste = max(int(label.tk.call(label._w, "count", "-xpixels", "%d.0" % z, "%d.end" % z))
                            for z in range(1, zeilen + 1))
            self.assertLessEqual(breiteste, label.winfo_width(), text)
            blase.close()


class FensterTest(TkTest):

    def test_disabled_widget_shows_nothing(self):
        blase = Hinweisblase(self.knopf)
        self.knopf.configure(state="disabled")
        self.knopf.event_generate("<Enter>")
        self.assertFalse(hasattr(blase, "tw"))

    def test_one_window_at_a_time_and_close_whatever_the_state(self):
        blase = Hinweisblase(self.knopf, text="eins")
        self.zeigen(blase)
        erstes = blase.tw
        self.zeigen(blase)
        self.assertFalse(self.offen(erstes))
        self.assertTrue(self.offen(blase.tw))
        # a button that disables itself under the pointer still loses its tooltip
        self.knopf.configure(state="disabled")
        self.knopf.event_generate("<Leave>")
        self.root.update()
        self.assertFalse(self.offen(blase.tw))
        blase.close()
        Hinweisblase(self.knopf).close()

    def test_other_placements_still_show(self):
        for option, ort in [(5, None), (7, (100, 100))]:
            blase = Hinweisblase(self.knopf, text="da", option=option, x=0, y=0)
            self.zeigen(blase)
            if ort is None:
                ort = (blase.x, blase.y)
            self.assertEqual((blase.tw.winfo_rootx(), blase.tw.winfo_rooty()), ort)
            blase.close()


class BildschirmfotoTest(TkTest):

    def test_screenshot(self):
        text = (u"Spielen Sie (fett)\u2665K(/fett) vor \u2660A. Mit (seq)D(/seq) "
                u"zeigen Sie die Folge, dann (fett)Karo(/fett) \u2666B nach (Partner hat 5+\u2665).")
        blase = Hinweisblase(self.knopf, text=text, markierung_seq=1)
        self.zeigen(blase)
        blase.tw.update()
        tw = blase.tw
        ausschnitt = "%dx%d+%d+%d" % (tw.winfo_width(), tw.winfo_height(), tw.winfo_rootx(), tw.winfo_rooty())
        subprocess.check_call(["import", "-window", "root", "-crop", ausschnitt, "+repage", SCREENSHOT])
        if not os.environ.get("KX7_SCREENSHOTS"):
            self.addCleanup(os.remove, SCREENSHOT)
        self.assertTrue(os.path.getsize(SCREENSHOT) > 0)


if __name__ == "__main__":
    unittest.main()
