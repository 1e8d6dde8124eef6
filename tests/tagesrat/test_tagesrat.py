# -*- coding: utf-8 -*-
"""The start-up tips window kx7.tagesrat: the built-in tips, their preparation,
the display with links, browsing, and the window itself in a real Tk."""
import os
import subprocess
import sys
import textwrap
import unittest

import Tkinter

import kx7
from kx7 import tagesrat

WEB = "www.velmora.example"
SUPPORT = "support@velmora.example"


class FakeBrowser(object):
    def __init__(self):
        self.geoeffnet = []

    def open_new(self, url):
        self.geoeffnet.append(url)
        return True


class TkTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = Tkinter.Tk()

    @classmethod
    def tearDownClass(cls):
        cls.root.destroy()

    def setUp(self):
        self.browser = FakeBrowser()
        self.echter_browser = tagesrat.webbrowser
        tagesrat.webbrowser = self.browser

    def tearDown(self):
        tagesrat.webbrowser = self.echter_browser
        for kind in self.root.winfo_children():
            kind.destroy()

    def feldtext(self, tipps):
        return tipps.tipp_textfeld.get("1.0", "end-1c")


class TestModul(unittest.TestCase):
    def test_tk_names_are_tkinters_own_and_no_underscore_names(self):
        for name in ("Toplevel", "Frame", "Label", "Text", "Button", "Checkbutton", "BooleanVar",
                     "WORD", "RIGHT", "BOTTOM", "DISABLED", "NORMAL", "END", "INSERT"):
            self.assertIs(getattr(tagesrat, name), getattr(Tkinter, name))
        self.assertFalse([n for n in vars(tagesrat) if n.startswith("_") and not n.startswith("__")])
        self.assertEqual(tagesrat.tkFont.__name__, "tkFont")
        self.assertEqual(tagesrat.webbrowser.__name__, "webbrowser")

    def test_class_shape(self):
        T = tagesrat.Tipps
        self.assertEqual(T.__bases__, (object,))
        self.assertIsNone(T.__doc__)
        self.assertEqual(T.__module__, "kx7.tagesrat")
        self.assertEqual(T.__qualname__, "Tipps")
        methoden = ["__init__", "get_hoechsten_tipp", "get_kleinsten_tipp", "get_tippdict", "get_tip",
                    "text_trennen", "beautify_tipp", "tipp_weiter", "naechsten_tipp_anzeigen",
                    "tipp_graphisch_anzeigen", "tipp_zurueck", "make_new_tipp", "click", "make_fenster"]
        self.assertEqual(sorted(k for k in vars(T) if not k.startswith("__") or k == "__init__"), sorted(methoden))

    def test_import_makes_no_window_and_fails_without_hyperlinkmanager(self):
        skript = textwrap.dedent("""
            import sys, Tkinter
            sys.path.insert(0, %r)
            if sys.argv[1] == "ohne":
                sys.modules["hyperlinkmanager"] = None
                try:
                    import kx7.tagesrat
                except ImportError:
                    sys.exit(7 if "kx7.tagesrat" not in sys.modules else 1)
            from kx7 import tagesrat
            assert tagesrat.Tipps and Tkinter._default_root is None
            sys.exit(5)
        """ % os.path.dirname(os.path.dirname(os.path.abspath(kx7.__file__))))
        self.assertEqual(subprocess.call([sys.executable, "-c", skript, "mit"]), 5)
        self.assertEqual(subprocess.call([sys.executable, "-c", skript, "ohne"]), 7)


class TestTipps(TkTest):
    def test_construction(self):
        t = tagesrat.Tipps()
        self.assertEqual((t.tippnr, t.gui, t.root), (1, None, None))
        self.assertEqual((t.font.actual("family") is not None, t.font.cget("size"), t.font18.cget("size")),
                         (True, 24, 18))
        self.assertEqual(t.font.cget("family"), "Segoe Print")

        class Gui(object):
            root = self.root
        gui = Gui()
        t = tagesrat.Tipps(3, gui, "ignoriert", "auch ignoriert")
        self.assertEqual((t.tippnr, t.gui, t.root), (3, gui, self.root))
        t = tagesrat.Tipps(gui=0, root=self.root)
        self.assertEqual((t.gui, t.root), (None, self.root))
        self.assertIsNot(tagesrat.Tipps().tipps, t.tipps)

    def test_builtin_tips(self):
        t = tagesrat.Tipps()
        # number: (characters, bytes, lines), addresses counted in
        laengen = {1: (125, 127, 1), 2: (128 + len(WEB), 129 + len(WEB), 2), 3: (241, 246, 3),
                   4: (231, 240, 2), 5: (245, 253, 2), 6: (138, 142, 1), 7: (235, 240, 2),
                   8: (223, 227, 3), 9: (171 + len(SUPPORT), 173 + len(SUPPORT), 1)}
        self.assertEqual(sorted(t.tipps), range(1, 10))
        for nr, (zeichen, bytes_, zeilen) in laengen.items():
            text = t.get_tip(nr)
            self.assertIs(type(text), str)
            self.assertEqual((len(text.decode("utf-8")), len(text), text.count("\n") + 1),
                             (zeichen, bytes_, zeilen), nr)
        self.assertIn("$link$xx" + WEB + "$link", t.get_tip(2))
        self.assertTrue(t.get_tip(9).endswith(SUPPORT + "."))
        self.assertEqual(t.get_tip(3).count("$n$"), 2)

    def test_get_tip_lookup(self):
        t = tagesrat.Tipps()
        self.assertEqual((t.get_tip(), t.get_tip(0), t.get_tip(nr=None)), ("", "", ""))
        for falsch in (10, -1, "1"):
            with self.assertRaises(KeyError) as e:
                t.get_tip(falsch)
            self.assertEqual(e.exception.args, (falsch,))
        self.assertRaises(TypeError, t.get_tip, [1])
        t.tipps[10] = "neu"
        self.assertEqual(t.get_tip(10), "neu")
        self.assertNotIn(10, tagesrat.Tipps().get_tippdict())

    def test_preparation(self):
        t = tagesrat.Tipps()
        faelle = [
            (None, ""), ("", ""), (0, ""), ([], ""),
            ("Erster Satz.$n$$n$Zweiter\n  Satz mit $link$xxZiel$link am Ende.",
             ["Erster Satz.\n\nZweiter Satz mit ", "$xxZiel", " am Ende."]),
            ("ohne", ["ohne"]),
            ("\n\n", [""]),
            ("a   b    c     d", ["a  b  c   d"]),
            ("a\n b", ["a b"]), ("a\n  b", ["a b"]), ("a \n b", ["a  b"]), ("a\nb", ["ab"]),
            (" a\r\tb ", [" a\r\tb "]),
            ("$linka$link$linkb$link", ["", "a", "", "b", ""]),
            ("$n\n$x", ["\nx"]), ("a$li\nnkb", ["a", "b"]),
            ("$n$link", ["\nlink"]), ("$n$$link", ["\n", ""]),
            (u"ü$link$xxz", [u"ü", u"$xxz"]),
        ]
        for gespeichert, erwartet in faelle:
            self.assertEqual(t.beautify_tipp(textstring=gespeichert), erwartet, repr(gespeichert))
        self.assertEqual(t.text_trennen("Vorne $link$xxZiel$link hinten"), ["Vorne ", "$xxZiel", " hinten"])
        # Longer texts, the patterns at every place of a 16-byte stretch and across its end, against str's own.
        for laenge in range(14, 40):
            for stelle in range(laenge):
                for muster in ("  ", "   ", "\n", "$n$", "$n", "$link", "$lin", "\n$n$ ", " \n "):
                    text = ("x" * stelle + muster + "y" * laenge)[:laenge + len(muster)]
                    erwartet = text.replace("  ", " ").replace("\n", "").replace("$n$", "\n").split("$link")
                    self.assertEqual(t.beautify_tipp(textstring=text), erwartet, repr(text))
        # A replaced text_trennen is what beautify_tipp calls.
        t.text_trennen = lambda text=None: ["auf der Instanz", text]
        self.assertEqual(t.beautify_tipp(textstring="a$n$b"), ["auf der Instanz", "a\nb"])
        del t.text_trennen

        class Eigen(tagesrat.Tipps):
            def text_trennen(self, text=None):
                return ["Unterklasse", text]
        self.assertEqual(Eigen().beautify_tipp(textstring="a  b"), ["Unterklasse", "a b"])
        self.assertRaises(AttributeError, t.beautify_tipp, 5)
        self.assertRaises(AttributeError, t.text_trennen)
        self.assertRaises(TypeError, t.make_new_tipp, 1)
        self.assertRaises(TypeError, t.beautify_tipp, text="x")
        t.tippnr = 2
        self.assertEqual(t.make_new_tipp(), ["Auf ", "$xx" + WEB, " finden Sie Artikel, z. B., wie man sich gegen "
                                             "Sperransagen sch\xc3\xbctzen kann. Das Angebot wird laufend erweitert."])

    def test_display_and_links(self):
        t = tagesrat.Tipps(root=self.root)
        t.tipp_textfeld = Tkinter.Text(self.root)
        t.tipp_textfeld.insert("1.0", "alt")
        t.tipp_textfeld["state"] = "disabled"
        for nichts in (None, "", []):
            t.tipp_graphisch_anzeigen(text=nichts)
            self.assertEqual((self.feldtext(t), t.tipp_textfeld["state"]), ("alt", "disabled"))

        t.tipp_graphisch_anzeigen(text="schlicht $xxkein Link")
        self.assertEqual((self.feldtext(t), t.tipp_textfeld["state"]), ("schlicht $xxkein Link", "disabled"))
        self.assertFalse([n for n in t.tipp_textfeld.tag_names() if n.startswith("hyper-")])

        t.tipp_textfeld.pack()
        t.tipp_graphisch_anzeigen(["a ", "$xx" + WEB, "", " b ", "$xxerster$xx.example", " $xxkein", "$xx"])
        self.assertEqual(self.feldtext(t), "a %s b erster.example $xxkein" % WEB)
        links = sorted((n for n in t.tipp_textfeld.tag_names() if n.startswith("hyper-")),
                       key=lambda n: int(n.split("-")[1]))
        self.assertEqual([t.tipp_textfeld.get(*t.tipp_textfeld.tag_ranges(n)) if t.tipp_textfeld.tag_ranges(n)
                          else "" for n in links], [WEB, "erster.example", ""])
        # Each link opens its own address; only the maker's site gets https://.
        t.tipp_textfeld.update()
        for n in links[:2]:
            start = t.tipp_textfeld.tag_ranges(n)[0]
            x, y, _, _ = t.tipp_textfeld.bbox(start)
            t.tipp_textfeld.event_generate("<Motion>", x=x + 1, y=y + 1)
            t.tipp_textfeld.event_generate("<Button-1>", x=x + 1, y=y + 1)
            t.tipp_textfeld.update()
        self.assertEqual(self.browser.geoeffnet, ["https://" + WEB, "erster.example"])

    def test_link_callback_takes_its_own_default_or_an_argument(self):
        t = tagesrat.Tipps()
        gesehen = []
        t.click = lambda link=None: gesehen.append(link)

        class Manager(object):
            def __init__(self, feld):
                self.rueckrufe = Manager.rueckrufe = []

            def add(self, rueckruf):
                self.rueckrufe.append(rueckruf)
                return ("hyper",)
        echter = tagesrat.hyperlinkmanager
        tagesrat.hyperlinkmanager = type("M", (), {"HyperlinkManager": Manager})
        try:
            t.tipp_textfeld = Tkinter.Text(self.root)
            t.tipp_graphisch_anzeigen(text=["$xxeins", "$xxzwei"])
        finally:
            tagesrat.hyperlinkmanager = echter
        eins, zwei = Manager.rueckrufe
        eins()
        zwei()
        eins("anders")
        zwei(link="auch")
        self.assertEqual(gesehen, ["eins", "zwei", "anders", "auch"])
        self.assertRaises(TypeError, eins, 1, 2)

    def test_click(self):
        t = tagesrat.Tipps()
        t.click(link=WEB)
        t.click("www.velmora.de/artikel")
        t.click("andere.example")
        self.assertEqual(self.browser.geoeffnet, ["https://" + WEB, "https://www.velmora.de/artikel", "andere.example"])
        for falsch in (None, ""):
            self.assertRaises(AssertionError, t.click, falsch)
        self.assertRaises(AttributeError, t.click, 5)
        self.assertEqual(len(self.browser.geoeffnet), 3)

    def test_browsing(self):
        t = tagesrat.Tipps()
        self.assertEqual((t.get_hoechsten_tipp(), t.get_kleinsten_tipp()), (9, 1))
        folge = []
        t.tippnr = 8
        for _ in range(3):
            t.tipp_weiter()
            folge.append(t.tippnr)
        for _ in range(3):
            self.assertIsNone(t.tipp_zurueck())
            folge.append(t.tippnr)
        self.assertEqual(folge, [9, 1, 2, 1, 9, 8])
        for start in range(1, 10):
            t.tippnr = start
            for _ in range(9):
                t.tipp_weiter()
            self.assertEqual(t.tippnr, start)

        gezeigt = []
        t.tipp_graphisch_anzeigen = lambda text=None: gezeigt.append(text)
        t.tippnr = 5
        for weiter, erwartet in [((), 6), ((1,), 7), ((None,), 6), ((0,), 5), ((2,), 4), (("ja",), 3), ((True,), 4)]:
            t.naechsten_tipp_anzeigen(*weiter)
            self.assertEqual(t.tippnr, erwartet, weiter)
        self.assertEqual(gezeigt[-1], t.make_new_tipp())

        # Outside the range: forward from above wraps to 1, backward fails until it is back in range.
        t.tippnr = 12
        t.naechsten_tipp_anzeigen(True)
        self.assertEqual(t.tippnr, 1)
        t.tippnr = 12
        self.assertRaises(KeyError, t.naechsten_tipp_anzeigen, False)
        self.assertEqual(t.tippnr, 11)
        t.tippnr = -1
        vorher = len(gezeigt)
        t.naechsten_tipp_anzeigen()
        self.assertEqual((t.tippnr, gezeigt[vorher:]), (0, [""]))
        t.tippnr = "x"
        self.assertRaises(TypeError, t.tipp_weiter)
        self.assertEqual(t.tippnr, "x")
        t.tipps = {}
        self.assertEqual((t.get_hoechsten_tipp(), t.get_kleinsten_tipp()), (None, None))

    def test_window_without_gui(self):
        t = tagesrat.Tipps(tippnr=3)
        t.make_fenster()
        self.root.update()
        self.assertEqual(t.window.wm_title(), "Der Tipp des Tages")
        self.assertEqual(self.feldtext(t), t.make_new_tipp()[0].decode("utf-8"))
        self.assertEqual(t.tipp_textfeld["state"], "disabled")
        self.assertEqual(str(t.tipp_textfeld.cget("wrap")), "word")
        self.assertEqual(t.hinweis_anzeigen.get(), True)
        t.hinweis_ausstellen_checkbutton.invoke()
        self.assertEqual(t.hinweis_anzeigen.get(), False)
        buttons = [w for w in t.window.winfo_children()[2].winfo_children()]
        self.assertEqual([b["text"] for b in buttons], [u"N\xe4chster Tipp", "Voriger Tipp"])
        # A press of "Naechster Tipp" by the pointer: enter, press, release.
        buttons[0].event_generate("<Enter>", x=5, y=5)
        buttons[0].event_generate("<ButtonPress-1>", x=5, y=5)
        buttons[0].event_generate("<ButtonRelease-1>", x=5, y=5)
        self.root.update()
        self.assertEqual((t.tippnr, self.feldtext(t)), (4, t.make_new_tipp()[0].decode("utf-8")))
        buttons[1].invoke()
        buttons[1].invoke()
        self.assertEqual(t.tippnr, 2)
        self.assertEqual(self.feldtext(t), "Auf %s finden Sie Artikel, z. B., wie man sich gegen Sperransagen "
                         u"sch\xfctzen kann. Das Angebot wird laufend erweitert." % WEB)
        t.window.destroy()
        self.assertEqual(t.hinweis_anzeigen.get(), False)

    def test_window_with_gui_and_failing_lookup(self):
        class Gui(object):
            root = Tkinter.Toplevel(self.root)
        t = tagesrat.Tipps(gui=Gui())
        t.make_fenster()
        self.assertEqual(t.window.winfo_parent(), str(Gui.root))
        self.assertFalse(hasattr(t, "hinweis_anzeigen") or hasattr(t, "hinweis_ausstellen_checkbutton"))
        self.assertEqual(t.frame4.winfo_children(), [])

        t = tagesrat.Tipps(tippnr=42, root=self.root)
        self.assertRaises(KeyError, t.make_fenster)
        self.assertEqual(len(t.window.winfo_children()), 4)
        self.assertFalse(hasattr(t, "tipp_textfeld"))


if __name__ == "__main__":
    unittest.main()


class TestBildschirmbreite(unittest.TestCase):
    """The tips window never runs off a narrow screen (its own Xvfb, 1024 px wide)."""

    def test_text_field_fits_the_screen(self):
        import atexit
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                  stdout=subprocess.PIPE, stderr=open(os.devnull, "w"))
        # Tk keeps its connection to a display until the process ends.
        atexit.register(lambda: (server.terminate(), server.wait()))
        root = Tkinter.Tk(screenName=":" + server.stdout.readline().strip())
        self.addCleanup(root.destroy)
        t = tagesrat.Tipps(tippnr=1, root=root)
        t.make_fenster()
        root.update()
        self.assertLessEqual(t.window.winfo_width(), 1024)
        self.assertLess(int(t.tipp_textfeld.cget("width")), 80)
        self.assertGreaterEqual(int(t.tipp_textfeld.cget("width")), 20)
        # where the screen has room the field keeps its 80 characters
        normal = Tkinter.Tk()
        self.addCleanup(normal.destroy)
        breit = tagesrat.Tipps(tippnr=1, root=normal)
        breit.make_fenster()
        if normal.winfo_screenwidth() >= 1400:
            self.assertEqual(int(breit.tipp_textfeld.cget("width")), 80)
