# -*- coding: utf-8 -*-
"""ModulLader with real windows: the module chooser in a maximised Tk window,
and the whole road from installed lesson modules to the hand number dict and
a lesson hand.

With KX7_SCREENSHOTS set to a directory, the chooser's screenshot is saved
there as modulwahl.png."""
import os
import subprocess
import unittest

import Tkinter
import tkMessageBox

import dynamischebuttons
import modulschreiber
from test_modullader import Umgebung, geladen, blattkunde

ECHTE_BOXEN = dict((art, getattr(tkMessageBox, art)) for art in ("askyesno", "askyesnocancel", "showinfo"))


def widgets(fenster):
    for kind in fenster.winfo_children():
        yield kind
        for enkel in widgets(kind):
            yield enkel


def knopf(fenster, text):
    for w in widgets(fenster):
        if isinstance(w, Tkinter.Button) and w.cget("text") == text:
            return w
    raise AssertionError("kein Knopf %r" % text)


class Fenster(Umgebung):

    @classmethod
    def setUpClass(cls):
        cls.root = Tkinter.Tk()
        cls.root.withdraw()

    @classmethod
    def tearDownClass(cls):
        cls.root.destroy()

    def nachher(self, aktion):
        """Runs `aktion` once the chooser shows; a failure closes the window and is raised afterwards."""
        fehler = []

        def ausfuehren():
            try:
                aktion()
            except BaseException as e:
                fehler.append(e)
                self.lader.buttonladefenster.destroy()
        self.root.after(300, ausfuehren)
        self.addCleanup(lambda: fehler and self.fail("im Fenster: %r" % fehler[0]))
        return fehler


class EchteModulwahl(Fenster):
    """Modules written by the installer's tool, read by the real data loader."""

    def setUp(self):
        Fenster.setUp(self)
        self._ersetzen(blattkunde, "Lade", self.echte_lade)
        modulschreiber.schluessel_schreiben(self.d, "Testschluessel16")
        self.haende = [{"spieler": 2, "ausspiel": "Herz 8", "teiler": 0, "reizung": ["1SA"], "nord": "AKQJ.AKQ.AKQ.AKQ",
                        "sued": "T98.JT9.JT9.JT98", "west": {}, "westvar1": "765.876.8765.765", "ost": "",
                        "loesung": {"ende": "1", "1": [["Herz 8"], u"Herz vom Turm"]}, "gethypstate": {},
                        "spiel_tip": u"Zählen Sie die Stiche"} for _ in range(3)]
        modulschreiber.modul_schreiben(self.d, "Kurs", u"Kurs für Anfänger", self.haende, benoetigte_version="1.5",
                                       erklaerungen={"1": u"Erklärung"})
        modulschreiber.modul_schreiben(self.d, "Test", "Test", self.haende[:1])

    echte_lade = blattkunde.Lade

    def test_modulwahl_zeigt_die_module_und_laedt_das_gewaehlte(self):
        self.lader = blattkunde.ModulLader(version=2.0, root=self.root)
        gesehen = {}

        def waehlen():
            fenster = self.lader.buttonladefenster
            fenster.update()
            gesehen["titel"] = fenster.title()
            gesehen["groesse"] = (fenster.winfo_width(), fenster.winfo_height())
            gesehen["bildschirm"] = (fenster.winfo_screenwidth(), fenster.winfo_screenheight())
            gesehen["knoepfe"] = [w.cget("text") for w in widgets(fenster) if isinstance(w, Tkinter.Button)]
            ziel = os.environ.get("KX7_SCREENSHOTS")
            if ziel:
                subprocess.check_call(["import", "-window", "root", os.path.join(ziel, "modulwahl.png")])
            knopf(fenster, "Kurs").invoke()
        self.nachher(waehlen)
        self.assertEqual(self.lader.modul_auswaehlen(), 3)
        self.assertEqual(gesehen["titel"], u"Händesammlung auswählen")
        self.assertEqual(gesehen["groesse"], gesehen["bildschirm"])          # maximised
        self.assertEqual(gesehen["knoepfe"], ["Kurs", "Test", "Abbrechen"])
        self.assertEqual(self.wahl(), self.d + "modules\\Kurs.qlx")
        self.assertEqual(self.lader.get_display_name(), u"Kurs für Anfänger")
        self.assertEqual((self.lader.benoetigte_version, self.lader.geladenes_modul), (1.5, "Kursdat"))
        self.assertEqual(self.lader.explanation, {"1": u"Erklärung"})

        # The next start finds the remembered module, numbers its hands, and
        # a lesson hand is built from one of them.
        lader = blattkunde.ModulLader(version=2.0, root=self.root)
        haende = lader.get_haendenrdictalt()
        self.assertEqual(sorted(haende), [1, 2, 3])
        self.assertEqual(haende[2]["spiel_tip"], u"Zählen Sie die Stiche")
        hand = blattkunde.Hand(zahl=2, hand=haende[2])
        self.assertEqual(hand.getstate(1), ([u"Herz 8"], u"Herz vom Turm", None))
        self.assertEqual(len(hand.ost[0]), 13)

    def test_abbrechen_laesst_die_wahl(self):
        self.wahl_schreiben("bleibt")
        self.lader = blattkunde.ModulLader(version=2.0, root=self.root)
        self.nachher(lambda: knopf(self.lader.buttonladefenster, "Abbrechen").invoke())
        self.assertEqual(self.lader.modul_auswaehlen(), -1)
        self.assertEqual(self.wahl(), "bleibt")

    def test_fortschritt_zeigt_die_bekannten_module(self):
        self.historie_schreiben('["Test.qlx", "Weg.qlx"]')
        fenster = Tkinter.Toplevel(self.root)
        self.addCleanup(fenster.destroy)
        waehler = dynamischebuttons.ModuleButtonsLader(root=fenster)
        waehler.create_window(root=fenster)
        self.assertEqual(waehler.progressbar_anpassen(), 0.5)
        self.assertEqual(waehler.fortschritt_text.cget("text"), u"1 von 2 Händesammlungen bekannt")


class EchteBoxen(Fenster):
    """The questions as real Tk message boxes, answered by pressing their buttons."""

    def setUp(self):
        Fenster.setUp(self)
        for art, box in ECHTE_BOXEN.items():
            self._ersetzen(tkMessageBox, art, box)

    def druecken(self, knopf_name, gesehen):
        def druecken():
            gesehen.append(self.root.tk.call("wm", "title", ".__tk__messagebox"))
            self.root.tk.call(".__tk__messagebox." + knopf_name, "invoke")
        self.root.after(300, druecken)

    def test_kein_modul_frage_und_angebot(self):
        gesehen = []
        self.wahl_schreiben("Kurs.qlx")
        self.druecken("no", gesehen)
        self.assertEqual(blattkunde.ModulLader(version=2.0, root=self.root).modul_laden(), -1)
        self.druecken("yes", gesehen)
        self.assertEqual(blattkunde.ModulLader().open_module_auswaehlen_window(["Kurs.qlx"]), "Kurs.qlx")
        self.assertEqual(gesehen, ["Kein Modul erkannt", u"Neue Händesammlung starten oder mit alter fortfahren?"])


class Waehlerattrappe(object):
    """A chooser that closes its window itself, leaving a given path."""
    aufrufe = []
    pfad = None

    def __init__(self, **kw):
        self.aufrufe.append(("neu", kw))

    def create_window(self, **kw):
        self.aufrufe.append(("create_window", kw))
        fenster = kw["root"]
        fenster.after(10, fenster.destroy)

    def progressbar_anpassen(self):
        self.aufrufe.append(("progressbar_anpassen", {}))
        self.path = self.pfad


class Modulwahl(Fenster):

    def setUp(self):
        Fenster.setUp(self)
        self._ersetzen(dynamischebuttons, "ModuleButtonsLader", Waehlerattrappe)
        Waehlerattrappe.aufrufe = []

    def test_gewaehlter_pfad_wird_gemerkt_und_geladen(self):
        self.modul("Kurs.qlx")
        self.ergebnisse["Kurs.qlx"] = geladen(2)
        Waehlerattrappe.pfad = self.d + "modules\\Kurs.qlx"
        self.lader = blattkunde.ModulLader(version=2.0, root=self.root)
        self.assertEqual(self.lader.modul_auswaehlen(), 2)
        self.assertEqual(self.wahl(), self.d + "modules\\Kurs.qlx")
        fenster = self.lader.buttonladefenster
        self.assertEqual([a for a, _ in Waehlerattrappe.aufrufe], ["neu", "create_window", "progressbar_anpassen"])
        self.assertEqual([kw for _, kw in Waehlerattrappe.aufrufe[:2]], [{"root": fenster}, {"root": fenster}])
        self.assertFalse(fenster.winfo_exists())

    def test_ohne_wahl_minus1_und_die_datei_bleibt(self):
        for pfad in ("", None, False):
            self.wahl_schreiben("alt")
            Waehlerattrappe.pfad = pfad
            self.lader = blattkunde.ModulLader(version=2.0, root=self.root)
            self.lader.wert_modul_laden = lambda: self.fail("nothing to load")
            self.assertEqual(self.lader.modul_auswaehlen(), -1)
            self.assertEqual(self.wahl(), "alt")


if __name__ == "__main__":
    unittest.main()
