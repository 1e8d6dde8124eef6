# -*- coding: utf-8 -*-
"""The panel in a real Tk: widgets, texts, grid cells, the switched button
group, the continue and undo buttons, the marks of chosen buttons and the
rebuilt explanation area."""
import unittest

import Tkinter

from pult_hilfen import PultTestCase, root
from kx7 import reizpult

LEVELS = ["btnlevel%d" % n for n in range(1, 8)]
STRAINS = ["btnpass", "btndouble", "btnclub", "btndiamond", "btnheart", "btnspade", "btnnt"]


class Panel(PultTestCase):

    def test_widgets_texts_and_grid_cells(self):
        r = self.neues_pult()
        self.assertIs(r.innerroot, self.container)
        self.assertIs(r.frame6.master, self.container)
        self.assertIs(r.frame4.master, self.container)
        self.assertIs(r.frame1.master, r.frame6)
        self.assertIs(r.frame2.master, r.frame4)
        texte = [str(n) for n in range(1, 8)] + ["P", "X", u"\u2663", u"\u2666", u"\u2665", u"\u2660", "SA"]
        for i, name in enumerate(LEVELS + STRAINS):
            b = getattr(r, name)
            self.assertIsInstance(b, Tkinter.Button)
            self.assertIs(b.master, r.frame1)
            self.assertEqual(b.cget("text"), texte[i])
            info = b.grid_info()
            self.assertEqual((int(info["row"]), int(info["column"]), str(info["sticky"])),
                             (0 if i < 7 else 1, i % 7 + 1, "e"))
            self.assertEqual(int(b.cget("width")), 2)
            self.assertEqual(self.hintergrund(b), "#F0F0F0")
            self.assertEqual(self.zustand(b), "normal")
            self.assertEqual(str(b.cget("font")), "Purisa, 24")
        self.assertEqual(str(r.btndiamond.cget("foreground")), "red")
        self.assertEqual(str(r.btnheart.cget("foreground")), "red")
        for name, zeile, spalte, breite, text in [
                ("statisch_label", 3, 0, 4, "Ihr Gebot"), ("ihr_gebot_button", 3, 4, 4, None),
                ("zum_spielverlauf_button", 6, 5, 5, "Hand\nspielen"),
                ("erneut_reizen_button", 6, 0, 5, "Reizung\nneu starten"),
                ("undo_button_frame", 7, 1, 7, None)]:
            info = getattr(r, name).grid_info()
            self.assertEqual((int(info["row"]), int(info["column"]), int(info["columnspan"])),
                             (zeile, spalte, breite), name)
            if text:
                self.assertEqual(getattr(r, name).cget("text"), text)
        self.assertEqual(self.zustand(r.ihr_gebot_button), "disabled")
        self.assertEqual(self.zustand(r.erklaerung_text), "disabled")
        if r.erklaerung_text.winfo_screenwidth() >= 1700:  # narrower screens: test_bildschirmbreite
            self.assertEqual(int(r.erklaerung_text.cget("width")), 50)
        self.assertEqual(self.hintergrund(r.erklaerung_text), "grey")
        self.assertEqual(r.undo_button.cget("text"), "Undo")
        self.assertIs(r.undo_button.master, r.undo_button_frame)
        for spalte in range(1, 8):
            self.assertEqual(int(r.frame1.grid_columnconfigure(spalte)["weight"]), 1)
        self.assertEqual(int(r.frame1.grid_columnconfigure(0)["weight"]), 0)
        # No button has a command: the main program binds them.
        self.assertEqual(str(r.btnlevel3.cget("command")), "")

    def test_hand_button_text_and_fonts(self):
        for nur_reizung, text in [(True, "Hand\nansehen"), (1, "Hand\nansehen"), ("ja", "Hand\nspielen"),
                                  (None, "Hand\nspielen")]:
            r = self.neues_pult(nur_reizung=nur_reizung)
            self.assertEqual(r.zum_spielverlauf_button.cget("text"), text)
        r = self.neues_pult(bauen=False, buttonfarbe="white", hintergrundfarbe="blue",
                            hintergrundfarbe_loesungstext="green")
        r.construct(font="Courier 12", innerroot=self.container)
        self.assertEqual(r.font, "Purisa, 24")
        self.assertEqual(str(r.btnnt.cget("font")), "Courier 12")
        self.assertEqual(str(r.erklaerung_text.cget("font")), "Courier 12")
        self.assertEqual(self.hintergrund(r.btnnt), "white")
        self.assertEqual(self.hintergrund(r.frame1), "blue")
        self.assertEqual(self.hintergrund(r.frame2), "green")
        r.reizung_weiter_button_erstellen()
        self.assertEqual(str(r.reizung_weiter_button.cget("font")), "Purisa, 24")

    def test_pointer_over_the_explanation_area(self):
        r = self.neues_pult()
        root().update()
        self.assertIs(r.cursor_in_erklaerung_text, False)
        r.frame4.event_generate("<Enter>")
        self.assertIs(r.cursor_in_erklaerung_text, True)
        r.frame4.event_generate("<Leave>")
        self.assertIs(r.cursor_in_erklaerung_text, False)
        for handler in (r.set_cursor_in_erklaerung_text_true, r.set_cursor_in_erklaerung_text_false):
            handler()
            handler("ereignis")
            handler(event=None)

    def test_construct_refuses_wrong_arguments_before_building(self):
        r = self.neues_pult(bauen=False)
        self.assertRaises(TypeError, r.construct, self.container, None, 3)
        self.assertRaises(TypeError, r.construct, parent=self.container)
        self.assertFalse(hasattr(r, "frame6"))


class Lesbarkeit(PultTestCase):

    def test_words_whole_and_red_under_the_pointer(self):
        r = self.neues_pult()
        self.assertEqual(str(r.erklaerung_text.cget("wrap")), "word")
        for n in ("btnheart", "btndiamond"):
            self.assertEqual((str(getattr(r, n).cget("foreground")), str(getattr(r, n).cget("activeforeground"))),
                             ("red", "red"))
        r.text_einfuegen(text="x", widget=r.erklaerung_text)
        r.nur_erklaerung_anzeigen_graphisch()
        self.assertEqual(str(r.erklaerung_text.cget("wrap")), "word")


class Knopfgruppe(PultTestCase):

    def test_button_list_and_switching(self):
        r = self.neues_pult()
        erwartet = [getattr(r, n) for n in LEVELS + STRAINS] + [r.reizung_loesung_anzeigen_button,
                                                                r.statisch_label]
        liste = r.get_buttonliste()
        self.assertEqual(liste, erwartet)
        self.assertIsNot(liste, r.get_buttonliste())
        r.disable_buttons()
        self.assertEqual(set(self.zustand(w) for w in erwartet), {"disabled"})
        r.btndouble.grid_forget()
        r.enable_buttons()
        self.assertEqual(set(self.zustand(w) for w in erwartet), {"normal"})
        self.assertFalse(self.im_grid(r.btndouble))

    def test_a_missing_solution_button_changes_nothing(self):
        r = self.neues_pult()
        del r.reizung_loesung_anzeigen_button
        self.assertRaises(AttributeError, r.disable_buttons)
        self.assertEqual(self.zustand(r.btnlevel1), "normal")

    def test_continue_button_and_greying_out(self):
        r = self.neues_pult()
        self.assertRaises(AttributeError, r.enable_weiter)
        r.reizung_weiter_button_erstellen()
        w = r.reizung_weiter_button
        info = w.grid_info()
        self.assertEqual((int(info["row"]), int(info["column"]), int(info["columnspan"])), (5, 0, 4))
        self.assertEqual((w.cget("text"), self.zustand(w)), ("Weiter", "disabled"))
        r.enable_weiter("ereignis")
        self.assertEqual(self.zustand(w), "normal")
        r.reizung_buttons_ausgrauen()  # auction not complete: nothing changes
        self.assertEqual(self.zustand(w), "normal")
        self.assertEqual(self.zustand(r.btnpass), "normal")
        self.auktion(r, "pass", "pass", "pass", "pass")
        r.reizung_buttons_ausgrauen(event=None)
        self.assertEqual(self.zustand(w), "disabled")
        self.assertEqual(set(self.zustand(b) for b in r.get_buttonliste()), {"disabled"})

    def test_undo_follows_counter(self):
        r = self.neues_pult()
        self.assertEqual(self.zustand(r.undo_button), "normal")
        for counter, zustand in [(0, "disabled"), (1, "normal"), (3, "normal"), (-1, "disabled")]:
            r.counter = counter
            r.set_undo()
            self.assertEqual(self.zustand(r.undo_button), zustand)

    def test_empty_methods(self):
        r = self.neues_pult(bauen=False)
        self.assertIsNone(r.make_bindings())
        self.assertIsNone(r.color_active_buttons())
        self.assertIsNone(r.erklaerung_anzeigen_text_schoen_machen("x"))
        self.assertRaises(TypeError, r.erklaerung_anzeigen_text_schoen_machen)
        self.assertEqual(reizpult.Reizpult.make_bindings.__doc__, "deprecated")
        self.assertEqual(reizpult.Reizpult.erklaerung_anzeigen_text_schoen_machen.__doc__, " deprecated ")


class Markierung(PultTestCase):

    def farben(self, r):
        return dict((n, self.hintergrund(getattr(r, n))) for n in LEVELS + STRAINS)

    def test_set_color_level(self):
        r = self.neues_pult()
        r.btnheart.config(background="yellow")
        r.btnpass.config(background="yellow")
        r.btnlevel4.config(state="disabled")
        for level, markiert in [("3 ", "btnlevel3"), (" 7 ", "btnlevel7"), (5, "btnlevel5"), (u"2", "btnlevel2"),
                                ("4 ", "btnlevel4"), (None, None), ("", None), ("0", None), ("8", None),
                                ("12", None), ("3 3", None), ("3\t", None)]:
            r.set_color_level(level=level)
            farben = self.farben(r)
            for n in LEVELS + ["btnpass", "btndouble"]:
                self.assertEqual(farben[n], "yellow" if n == markiert else "#F0F0F0", (level, n))
            self.assertEqual(farben["btnheart"], "yellow")

    def test_set_color_farbe(self):
        r = self.neues_pult()
        r.btnspade.config(state="disabled")
        for farbe, markiert, level_bleibt in [("pass", "btnpass", False), ("Kontra", "btndouble", False),
                                              ("kontra", "btndouble", False), ("Herz", "btnheart", True),
                                              ("NT", "btnnt", True), ("nt", "btnnt", True),
                                              ("Pik", None, True), ("rekontra", None, True),
                                              ("SA", None, True), (None, None, True)]:
            r.set_color_level("3 ")
            r.btnclub.config(background="yellow")
            r.set_color_farbe(farbe=farbe)
            farben = self.farben(r)
            for n in STRAINS:
                self.assertEqual(farben[n], "yellow" if n == markiert else "#F0F0F0", (farbe, n))
            self.assertEqual(farben["btnlevel3"], "yellow" if level_bleibt else "#F0F0F0", farbe)

    def test_resets_paint_the_current_colour(self):
        r = self.neues_pult()
        r.set_color_level("2 ")
        r.set_color_farbe("Karo")
        r.buttonfarbe = "white"
        r.reset_strains()
        self.assertEqual(self.hintergrund(r.btndiamond), "white")
        self.assertEqual(self.hintergrund(r.btnlevel2), "yellow")
        r.reset_color_buttons()
        self.assertEqual(set(self.farben(r).values()), {"white"})


class ErklaerungNeuAufbauen(PultTestCase):

    def test_rebuild_shows_the_same_text_in_new_widgets(self):
        r = self.neues_pult()
        r.frame5 = Tkinter.Frame(self.container)
        r.erklaerung_anzeigen(erklaerung=u"Zeile mit \u2665\nund \u2666.", richtig=True)
        vorher = self.inhalt(r.erklaerung_text)
        alte = (r.frame4, r.frame2, r.erklaerung_text, r.frame5)
        r.btnclub.config(state="disabled", background="yellow")
        random_vorher = reizpult.random
        reizpult.random = None  # no new feedback line may be chosen
        try:
            r.nur_erklaerung_anzeigen_graphisch()
            r.nur_erklaerung_anzeigen_graphisch()
        finally:
            reizpult.random = random_vorher
        self.assertEqual(self.inhalt(r.erklaerung_text), vorher)
        self.assertEqual(r.alter_text, vorher)
        self.assertEqual(r.copy_erklaerung_text, vorher)
        self.assertEqual(self.rote_zeichen(r.erklaerung_text), u"\u2665\u2666")
        for alt, neu in zip(alte, (r.frame4, r.frame2, r.erklaerung_text)):
            self.assertIsNot(alt, neu)
        for alt in alte:
            self.assertFalse(alt.winfo_exists())
        self.assertEqual(self.zustand(r.erklaerung_text), "disabled")
        self.assertEqual(int(r.erklaerung_text.grid_info()["column"]), 0)
        self.assertIs(r.frame4.master, self.container)
        self.assertEqual((self.zustand(r.btnclub), self.hintergrund(r.btnclub)), ("disabled", "yellow"))
        root().update()
        r.frame4.event_generate("<Enter>")
        self.assertIs(r.cursor_in_erklaerung_text, True)

    def test_unbuilt_panel_fails_first(self):
        r = self.neues_pult(bauen=False)
        r.frame4 = Tkinter.Frame(self.container)
        self.assertRaises(AttributeError, r.nur_erklaerung_anzeigen_graphisch)
        self.assertTrue(r.frame4.winfo_exists())


class Lesereihenfolge(PultTestCase):
    """Where a widget is made from several of the box's attributes, they are
    read in the order of the call, so the first missing one is named."""

    def test_first_missing_attribute_is_named(self):
        def weiter_button(r):
            r.reizung_weiter_button_erstellen()

        def neu_aufbauen(r):
            r.frame5 = Tkinter.Frame(self.container)
            r.nur_erklaerung_anzeigen_graphisch()

        faelle = [
            (weiter_button, ("font", "buttonfarbe"), "font"),
            (neu_aufbauen, ("font", "zeichen_erklaerungstext"), "font"),
        ]
        for aufruf, fehlende, erwartet in faelle:
            r = self.neues_pult()
            for name in fehlende:
                delattr(r, name)
            with self.assertRaises(AttributeError) as fehler:
                aufruf(r)
            self.assertIn(erwartet, str(fehler.exception), (aufruf.__name__, str(fehler.exception)))


if __name__ == "__main__":
    unittest.main()
