# -*- coding: utf-8 -*-
"""The explanation text: the writer of the read-only text widgets, the
explanation with its feedback line, and the system notes of a call."""
import unittest

import Tkinter

from pult_hilfen import PultTestCase
from kx7 import reizpult


class AufgezeichneteRueckmeldung(object):
    """Records the keywords of each feedback request and answers one line."""

    def __init__(self, zeile=u"K\u00f6nnte besser sein!\n"):
        self.aufrufe = []
        self.zeile = zeile

    def __call__(self, **argumente):
        self.aufrufe.append(argumente)
        return self.zeile


class TextEinfuegen(PultTestCase):

    def test_replaces_content_keeps_state_and_copies(self):
        r = self.neues_pult()
        r.text_einfuegen(text="erst", widget=r.erklaerung_text)
        r.text_einfuegen("dann\n", r.erklaerung_text)
        self.assertEqual(self.inhalt(r.erklaerung_text), "dann\n")
        self.assertEqual(self.zustand(r.erklaerung_text), "disabled")
        self.assertEqual(r.copy_erklaerung_text, "dann\n")
        r.system_text.config(state="normal")
        r.text_einfuegen(text="System", widget=r.system_text)
        self.assertEqual((self.inhalt(r.system_text), self.zustand(r.system_text)), ("System", "normal"))
        self.assertEqual(r.copy_system_text, "System")
        anderes = Tkinter.Text(self.container)
        r.text_einfuegen(text="woanders", widget=anderes)
        self.assertEqual(self.inhalt(anderes), "woanders")
        self.assertEqual((r.copy_erklaerung_text, r.copy_system_text), ("dann\n", "System"))

    def test_a_destroyed_widget_is_no_error(self):
        r = self.neues_pult()
        r.erklaerung_text.destroy()
        self.assertIsNone(r.text_einfuegen(text="weg", widget=r.erklaerung_text))
        self.assertEqual(r.copy_erklaerung_text, "weg")

    def test_another_widget_needs_the_system_text(self):
        r = self.neues_pult()
        del r.system_text
        self.assertRaises(AttributeError, r.text_einfuegen, text="x", widget=Tkinter.Text(self.container))


class ErklaerungAnzeigen(PultTestCase):

    def setUp(self):
        PultTestCase.setUp(self)
        self.r = self.neues_pult()
        self.rueckmeldung = AufgezeichneteRueckmeldung()
        self.r.feedback_text_randomisieren = self.rueckmeldung

    def test_feedback_requests_by_verdict(self):
        for argumente, anfrage in [
                (dict(richtig=True, modus=2, eigentlich_richtig=True,
                      eigentlich_richtig_existiert_und_ist_anders=True),
                 dict(gewonnen=True, modus=2, eigentlich_richtig_existiert_und_ist_anders=True)),
                (dict(richtig=1, gratulation=1), dict(gewonnen=True, modus=None,
                                                      eigentlich_richtig_existiert_und_ist_anders=False)),
                (dict(richtig=False, eigentlich_richtig=True, modus=3),
                 dict(gewonnen=False, eigentlich_richtig=True)),
                (dict(richtig=0, eigentlich_richtig="irrelevant"), dict(gewonnen=False)),
                (dict(richtig=False, eigentlich_richtig=None), dict(gewonnen=False))]:
            self.r.erklaerung_anzeigen(erklaerung="Grund.", **argumente)
            self.assertEqual(self.rueckmeldung.aufrufe.pop(), anfrage, argumente)
            self.assertEqual(self.inhalt(self.r.erklaerung_text), self.rueckmeldung.zeile + "Grund.")
        for argumente in (dict(), dict(richtig="irrelevant"), dict(richtig=None), dict(richtig=2),
                          dict(richtig=True, gratulation=False), dict(richtig=True, gratulation="ja"),
                          dict(richtig=False, gratulation=None)):
            self.r.erklaerung_anzeigen(erklaerung="Nur.", **argumente)
            self.assertEqual(self.inhalt(self.r.erklaerung_text), "Nur.", argumente)
        self.assertEqual(self.rueckmeldung.aufrufe, [])

    def test_text_state_copies_and_red_symbols(self):
        r = self.r
        r.erklaerung_text.config(state="normal")
        r.erklaerung_anzeigen(erklaerung="Mit \xe2\x99\xa5 und \xe2\x99\xa6\nzwei Zeilen.", richtig=True)
        text = self.rueckmeldung.zeile + u"Mit \u2665 und \u2666\nzwei Zeilen."
        self.assertEqual(self.inhalt(r.erklaerung_text), text)
        self.assertEqual((r.alter_text, r.copy_erklaerung_text), (text, text))
        self.assertIs(type(r.alter_text), unicode)
        self.assertEqual(self.rote_zeichen(r.erklaerung_text), u"\u2665\u2666")
        self.assertEqual(self.zustand(r.erklaerung_text), "disabled")
        r.erklaerung_anzeigen(erklaerung="")
        self.assertEqual((self.inhalt(r.erklaerung_text), r.alter_text, r.copy_erklaerung_text), ("", "", ""))

    def test_explanation_that_is_no_valid_utf8_is_shown(self):
        # Bytes of another encoding beside a unicode feedback line.
        self.r.erklaerung_anzeigen(erklaerung="Gr\xfcn ist gut.", richtig=False)
        self.assertEqual(self.inhalt(self.r.erklaerung_text), self.rueckmeldung.zeile + u"Gr\ufffdn ist gut.")

    def test_no_text_fails_and_changes_nothing(self):
        r = self.r
        r.erklaerung_anzeigen(erklaerung="bleibt")
        for wert in (None, 5):
            self.assertRaises(TypeError, r.erklaerung_anzeigen, erklaerung=wert, richtig=True)
            self.assertEqual((self.inhalt(r.erklaerung_text), r.alter_text, r.copy_erklaerung_text),
                             ("bleibt", "bleibt", "bleibt"))


class Systemangaben(PultTestCase):

    def pult_mit(self, notizen, gezeigt=u"Gut gemacht!\nErkl\u00e4rung \u2665"):
        eintrag = ["1NT", {}, "", notizen] if notizen is not None else ["1NT", {}, ""]
        r = self.neues_pult(erklaerung=[eintrag])
        r.erklaerung_anzeigen(erklaerung=gezeigt)
        return r

    def test_notes_with_content_replace_the_explanation(self):
        for notizen in (" Multi-Landy gilt\n", "\t"):
            r = self.pult_mit(notizen)
            self.assertIs(r.system_angaben_vorhanden(), True)
            alt = r.erklaerung_text
            r.system_vorgaben_einsetzen()
            self.assertIs(r.erklaerung_text, alt)
            self.assertEqual(self.inhalt(r.erklaerung_text), "Angaben zur Reizung\n" + notizen)
            self.assertEqual(self.zustand(r.erklaerung_text), "disabled")
            r.anmerkungen_anzeigen()
            self.assertEqual(self.inhalt(r.erklaerung_text), notizen)
            self.assertEqual(r.get_system(), notizen)

    def test_without_notes_the_area_is_rebuilt_with_its_text(self):
        for notizen, anmerkung in [("", "Es gibt keine Anmerkungen."), (" \n \n", " \n \n"), (None, None)]:
            r = self.pult_mit(notizen)
            self.assertIs(r.system_angaben_vorhanden(), False)
            alt = r.erklaerung_text
            r.system_vorgaben_einsetzen()
            self.assertIsNot(r.erklaerung_text, alt)
            self.assertEqual(self.inhalt(r.erklaerung_text), u"Gut gemacht!\nErkl\u00e4rung \u2665")
            if anmerkung is None:
                # The entry has no notes at all: the lookup error goes to the caller.
                self.assertRaises(IndexError, r.anmerkungen_anzeigen)
                self.assertRaises(IndexError, r.get_system)
                self.assertEqual(self.inhalt(r.erklaerung_text), u"Gut gemacht!\nErkl\u00e4rung \u2665")
            else:
                r.erklaerung_text.config(state="normal")
                r.anmerkungen_anzeigen("ereignis")
                self.assertEqual(self.inhalt(r.erklaerung_text), anmerkung)
                self.assertEqual(self.zustand(r.erklaerung_text), "disabled")

    def test_counter_past_the_last_entry(self):
        r = self.pult_mit("Notizen")
        r.counter = 1
        self.assertIs(r.system_angaben_vorhanden(), False)
        self.assertRaises(IndexError, r.get_system)


if __name__ == "__main__":
    unittest.main()
