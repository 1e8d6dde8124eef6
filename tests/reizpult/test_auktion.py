# -*- coding: utf-8 -*-
"""The lesson's auction: the replay of the call list, the checking of a call
against the lesson, submitting a call, and one whole lesson driven by button
presses."""
import json
import unittest

from pult_hilfen import (PultTestCase, NORD, OST, SUED, WEST, GEBOTSLISTE, LOESUNG_1, LOESUNG_2,
                         KOMMENTAR_2HERZ, lektion_erklaerung, root)
from kx7 import reizpult

GUT = ["Richtig.", "Korrekt.", "Gut gemacht!", "Nicht schlecht!", "Perfekt gereizt!",
       "Genau. Hierzu gibt es keine sinnvollen Alternativen.",
       "Richtig. Andere Gebote sind keine ernsthafte Alternative."]
SCHLECHT = ["Leider falsch!", "Ihr Vorschlag ist leider falsch!", "Ihr Vorschlag ist leider nicht richtig!",
            u"Das k\u00f6nnen Sie doch besser!", "Versuchen Sie es noch einmal!"]
GEWAEHLT = "Ausgew\xc3\xa4hltes Gebot: "


def zeilen(text):
    zeile, _, rest = text.partition("\n")
    return zeile, rest


class Abarbeiten(PultTestCase):

    def lauf(self, liste, teiler=WEST, muss=True, **argumente):
        r = self.neues_pult(gebotsliste=liste, teiler=teiler, player=SUED, bauen=False,
                            spieler_muss_gebot_abgeben=muss)
        vorher = list(liste)
        eingegeben, rest = r.gebotsliste_abarbeiten(gebotsliste=liste, **argumente)
        self.assertEqual(liste, vorher)
        rest.append("neu")
        self.assertEqual(liste, vorher)
        rest.pop()
        return eingegeben, rest, [str(c) for c in r.bidding.calls]

    def test_table(self):
        liste = ["pass", "1Herz", "pass", "2Herz", "pass", "3Herz", "pass", "4Herz"]
        for argumente, erwartet in [
                # West, North, East, then the user South: stop before the user's call.
                (dict(), (liste[:3], liste[3:], ["Pass", "1H", "Pass"])),
                (dict(muss=None), (liste[:4], liste[4:], ["Pass", "1H", "Pass", "2H"])),
                (dict(muss=False), (liste[:4], liste[4:], ["Pass", "1H", "Pass", "2H"])),
                (dict(wie_oft_soll_spieler_reizen=2), (liste[:7], liste[7:], ["Pass", "1H", "Pass", "2H",
                                                                              "Pass", "3H", "Pass"])),
                (dict(wie_oft_soll_spieler_reizen=0), (liste, [], ["Pass", "1H", "Pass", "2H", "Pass", "3H",
                                                                   "Pass", "4H"])),
                (dict(muss=False, wie_oft_soll_spieler_reizen=5), (liste, [], ["Pass", "1H", "Pass", "2H",
                                                                               "Pass", "3H", "Pass", "4H"])),
        ]:
            muss = argumente.pop("muss", True)
            self.assertEqual(self.lauf(list(liste), muss=muss, **argumente), erwartet, (muss, argumente))

    def test_the_users_own_call_first(self):
        liste = [("1Herz", "Eroeffnung"), "pass", "2Herz"]
        # A run started with 0 enters the user's call and ends after it.
        self.assertEqual(self.lauf(list(liste), teiler=SUED), (liste[:1], liste[1:], ["1H"]))
        # Started with 1 it stops before it.
        self.assertEqual(self.lauf(list(liste), teiler=SUED, wie_oft_hat_spieler_gereizt=1), ([], liste, []))

    def test_empty_and_failing_lists(self):
        self.assertEqual(self.lauf([]), ([], [], []))
        r = self.neues_pult(teiler=WEST, bauen=False, spieler_muss_gebot_abgeben=True)
        self.assertRaises(TypeError, r.gebotsliste_abarbeiten)
        # The entry at which the run would stop must be convertible too.
        self.assertRaises(ValueError, r.gebotsliste_abarbeiten, None, ["pass", "1Herz", "pass", "2SA"])
        self.assertEqual(len(r.bidding.calls), 3)
        self.assertRaises(AssertionError, self.lauf, [["pass"]])

    def test_doc(self):
        doc = reizpult.Reizpult.gebotsliste_abarbeiten.__doc__
        self.assertTrue(doc.startswith(" temp_gebotsliste noch verbleibende Gebote\n        bereits_gereizt"))
        self.assertTrue(doc.endswith("bei undo kongruiert Wert mit self.counter\n\n        "))


class Pruefen(PultTestCase):

    def pruefen(self, eintrag, gebot, counter=0):
        r = self.neues_pult(erklaerung=[eintrag], bauen=False)
        r.counter = counter
        del self.log[:]
        return r.gebot_pruefen(gebot=gebot), list(self.log)

    def test_table(self):
        herz = ["1 Coeur", {"2Karo": "Zu hoch.", "1 Pik": "nie gefunden"}, "Loesung.", "Notizen"]
        RICHTIG, FALSCH, WEDER = ["Gebot ist richtig!"], ["Gebot ist falsch!"], [
            "Gebot ist nicht richtig und nicht in Alternativen!"]
        for eintrag, gebot, erwartet, log in [
                (herz, "1Herz", (True, "Loesung.", False, False), RICHTIG),
                (herz, "1 coeur", (True, "Loesung.", False, False), RICHTIG),
                (herz, "2 Karo", (False, "Zu hoch.", False, False), FALSCH),
                (herz, "1Pik", (False, "", False, False), WEDER),
                (herz, u"1Herz", (True, "Loesung.", False, False), RICHTIG),
                (["Pass", {}, "L", ""], "p", (True, "L", False, False), RICHTIG),
                (["Pass", {}, "L", ""], "PASS", (True, "L", False, False), RICHTIG),
                (["1SA", {}, "L", ""], "1NT", (False, "", False, False), WEDER),
                (["2Karo", {"2Karo": "K"}, "L", ""], "2Karo", (True, "K", False, False), FALSCH),
                (herz + [0, "1Pik"], "1Herz", (True, "Loesung.", False, True), RICHTIG),
                (herz + [0, "1 coeur"], "1Herz", (True, "Loesung.", True, False), RICHTIG),
                (herz + [0, "1Pik"], "1Pik", (False, "", True, False), WEDER),
                (herz + [0, "1Pik"], "2Karo", (False, "Zu hoch.", False, False), FALSCH),
                (herz + [0, ""], "1Herz", (True, "Loesung.", False, False), RICHTIG),
                (herz + [0, None], "1Herz", (True, "Loesung.", False, False), RICHTIG),
        ]:
            ergebnis, zeilen_ = self.pruefen(eintrag, gebot)
            self.assertEqual(ergebnis, erwartet, (eintrag, gebot))
            self.assertEqual([type(v) for v in ergebnis[::2]], [bool, bool])
            self.assertEqual(zeilen_, log, (eintrag, gebot))

    def test_no_entry_counts_as_right(self):
        self.assertEqual(self.pruefen(["1NT", {}, "", ""], "7NT", counter=1), ((True, "", False, False), []))
        self.assertEqual(reizpult.Reizpult(erklaerung=None).gebot_pruefen("p"), (True, "", False, False))

    def test_malformed_entries_fail_before_logging(self):
        for eintrag in (["1NT", {}, "L"], ["1NT", None, "L", ""], [5, {}, "", ""]):
            r = self.neues_pult(erklaerung=[eintrag], bauen=False)
            self.assertRaises((IndexError, TypeError, AttributeError), r.gebot_pruefen, "1NT")
        self.assertRaises(AttributeError, r.gebot_pruefen)
        self.assertEqual(self.log, [])


class Abgeben(PultTestCase):

    def am_zug(self, **optionen):
        """The lesson box at the user's first turn (North 1H, East double)."""
        r = self.neues_pult(spieler_muss_gebot_abgeben=True, **optionen)
        r.gebotsliste = r.gebotsliste_abarbeiten(gebotsliste=r.gebotsliste)[1]
        del self.log[:]
        return r

    def test_right_call_goes_on_and_shows_the_notes(self):
        r = self.am_zug()
        r.set_farbe(None, "Kontra", r.btndouble)      # a redouble while one is legal
        self.assertEqual(self.inhalt(r.ihr_gebot_button), "Rekontra")
        alt, rest, richtig = r.gebot_abgeben()
        self.assertEqual((alt, rest, richtig), (["XX"], GEBOTSLISTE[3:], True))
        self.assertEqual(r.gebotsliste, GEBOTSLISTE[3:])
        self.assertEqual(self.log, [GEWAEHLT + "Rekontra", "Gebot ist richtig!"])
        self.assertEqual(str(r.bidding.calls[-1]), "Redouble")
        self.assertEqual(r.counter, 0)
        self.assertEqual(self.inhalt(r.erklaerung_text), "Angaben zur Reizung\nRekontra: 10+ Punkte")
        self.assertEqual((r.alter_text, r.copy_system_text), ("", ""))
        self.assertEqual(self.hintergrund(r.btndouble), "#F0F0F0")

    def test_wrong_call_stays(self):
        r = self.am_zug()
        r.set_level(None, "2", r.btnlevel2)
        r.set_farbe(None, "Herz", r.btnheart)
        ergebnis = r.gebot_abgeben("ereignis")
        self.assertEqual(ergebnis, (None, GEBOTSLISTE[2:], False))
        self.assertIs(ergebnis[2], False)
        self.assertEqual(self.log, [GEWAEHLT + "2Herz", "Gebot ist falsch!"])
        zeile, rest = zeilen(self.inhalt(r.erklaerung_text))
        self.assertIn(zeile, SCHLECHT)
        self.assertEqual(rest, KOMMENTAR_2HERZ)
        self.assertEqual((len(r.bidding.calls), r.counter), (2, 0))
        self.assertEqual((r.level, r.farbe), ("2", "Herz"))
        self.assertEqual(self.inhalt(r.ihr_gebot_button), u"2\u2665")

    def test_the_level_of_a_wrong_call_stays_marked(self):
        r = self.am_zug()
        r.set_level(None, "2", r.btnlevel2)
        r.set_farbe(None, "Herz", r.btnheart)
        r.gebot_abgeben()
        marken = [n for n in ["btnlevel%d" % i for i in range(1, 8)] + ["btnheart", "btnpass"]
                  if self.hintergrund(getattr(r, n)) == "yellow"]
        self.assertEqual(marken, ["btnlevel2"])
        self.assertEqual(str(r.btnlevel2.cget("activebackground")), "yellow")
        # pass takes the level away, and its mark with it
        r.set_farbe(None, "pass", r.btnpass)
        self.assertEqual((r.level, self.hintergrund(r.btnlevel2), self.hintergrund(r.btnpass)),
                         ("", "#F0F0F0", "yellow"))
        self.assertNotEqual(str(r.btnlevel2.cget("activebackground")), "yellow")

    def test_right_call_where_the_table_bid_another(self):
        erklaerung = [["XX", {}, "Rekontra zeigt Kraft.", "", 2, "2Coeur"]]
        r = self.am_zug(erklaerung=erklaerung)
        r.set_farbe(None, "Kontra", r.btndouble)
        r.gebot_abgeben(spieler_trifft_auswahl=True)
        zeile, rest = zeilen(self.inhalt(r.erklaerung_text))
        self.assertIn(u"2\u2665", zeile)
        self.assertNotIn("gleiche", zeile)
        self.assertEqual(rest, u"Rekontra zeigt Kraft.")

    def test_moving_on_to_the_next_call(self):
        r = self.am_zug()
        r.set_farbe(None, "Kontra", r.btndouble)
        r.gebot_abgeben(spieler_trifft_auswahl=True)
        self.assertEqual(r.counter, 1)
        zeile, rest = zeilen(self.inhalt(r.erklaerung_text))
        self.assertIn(zeile, GUT)
        self.assertEqual(rest, LOESUNG_1)

    def test_right_without_checking(self):
        for flag, gratulation, text in [(True, True, "zeile"), (None, True, "zeile"), ("", False, "")]:
            r = self.am_zug()
            r.set_level(None, "7", r.btnlevel7)
            r.set_farbe(None, "NT", r.btnnt)
            ergebnis = r.gebot_abgeben(richtig_ohne_pruefung=flag, gratulation=gratulation)
            self.assertEqual(ergebnis[2], True)
            self.assertEqual(self.log, [GEWAEHLT + "7NT"])
            del self.log[:]
        r = self.am_zug()
        r.set_farbe(None, "pass", r.btnpass)
        self.assertIs(r.gebot_abgeben(richtig_ohne_pruefung=0)[2], False)

    def test_right_without_checking_shows_only_the_feedback_line(self):
        r = self.am_zug()
        r.set_farbe(None, "pass", r.btnpass)
        r.gebot_abgeben(richtig_ohne_pruefung=True, spieler_trifft_auswahl=True)
        zeile, rest = zeilen(self.inhalt(r.erklaerung_text))
        self.assertIn(zeile, GUT)
        self.assertEqual(rest, "")
        r = self.am_zug()
        r.set_farbe(None, "pass", r.btnpass)
        r.gebot_abgeben(richtig_ohne_pruefung=True, spieler_trifft_auswahl=True, gratulation=False)
        self.assertEqual(self.inhalt(r.erklaerung_text), "")

    def test_expected_call_mode(self):
        r = self.am_zug()
        r.set_farbe(None, "pass", r.btnpass)
        ergebnis = r.gebot_abgeben(richtig_ohne_pruefung_mit_erklaerung=True, spieler_trifft_auswahl=True)
        self.assertEqual(ergebnis, (["XX"], GEBOTSLISTE[3:], True))
        self.assertEqual(self.log, [GEWAEHLT + "pass", "Gebot ist falsch!", "Gebot ist falsch!"])
        zeile, rest = zeilen(self.inhalt(r.erklaerung_text))
        self.assertIn(zeile, GUT)
        self.assertEqual(rest, LOESUNG_1)
        self.assertEqual((r.level, r.farbe), (None, "XX"))
        self.assertEqual(self.inhalt(r.ihr_gebot_button), "pass")

    def test_expected_call_shown_when_nothing_was_composed(self):
        for gratulation, feld, mit_zeile in [(False, "XX", False), (True, "", True)]:
            r = self.am_zug()
            r.gebot_abgeben(richtig_ohne_pruefung_mit_erklaerung=True, spieler_trifft_auswahl=True,
                            gratulation=gratulation)
            self.assertEqual(self.inhalt(r.ihr_gebot_button), feld)
            zeile, rest = zeilen(self.inhalt(r.erklaerung_text))
            if mit_zeile:
                self.assertIn(zeile, GUT)
            else:
                self.assertEqual(self.inhalt(r.erklaerung_text), LOESUNG_1)

    def test_a_level_left_none_is_no_level(self):
        # The expected-call mode leaves level None; submitting again is "XX", not "NoneXX".
        r = self.am_zug()
        r.counter = 0
        r.set_farbe(None, "pass", r.btnpass)
        r.gebot_abgeben(richtig_ohne_pruefung_mit_erklaerung=True, gratulation=False)
        r.bidding.calls = r.bidding.calls[:2]
        r.gebotsliste = GEBOTSLISTE[2:]
        del self.log[:]
        self.assertIs(r.gebot_abgeben()[2], True)
        self.assertEqual(self.log[0], GEWAEHLT + "XX")

    def test_expected_call_mode_past_the_last_entry(self):
        r = self.am_zug()
        r.counter = 2
        r.set_farbe(None, "pass", r.btnpass)
        r.cursor_in_erklaerung_text = True
        r.erklaerung_anzeigen(erklaerung="vorher")
        self.assertEqual(r.gebot_abgeben(richtig_ohne_pruefung_mit_erklaerung=True),
                         (None, GEBOTSLISTE[2:], False))
        self.assertEqual((r.cursor_in_erklaerung_text, r.copy_erklaerung_text), (False, ""))
        self.assertEqual((r.level, r.farbe, self.inhalt(r.erklaerung_text)), ("", "pass", "vorher"))
        self.assertEqual(self.hintergrund(r.btnpass), "yellow")

    def test_defaults(self):
        self.assertEqual(reizpult.Reizpult.gebot_abgeben.__doc__, " grossbefehl ")
        r = self.am_zug()
        self.assertRaises(TypeError, r.gebot_abgeben, None, False, False, False, True, 6)


class GanzeLektion(PultTestCase):
    """One lesson hand from the first call to the end of the auction, driven
    by button presses as the main program binds them."""

    WORTE = {"btnpass": "pass", "btndouble": "Kontra", "btnclub": "Treff", "btndiamond": "Karo",
             "btnheart": "Herz", "btnspade": "Pik", "btnnt": "SA"}

    def verdrahten(self, r):
        self.urteile = []

        def stufe(n):
            return lambda: r.set_level(None, str(n), getattr(r, "btnlevel%d" % n))

        def farbe(name):
            def gedrueckt():
                r.set_farbe(None, self.WORTE[name], getattr(r, name))
                if r.gebot_vollstaendig():
                    self.urteile.append(r.gebot_abgeben(spieler_trifft_auswahl=True)[2])
                    if self.urteile[-1]:
                        r.enable_weiter()
            return gedrueckt

        def weiter():
            r.gebotsliste = r.gebotsliste_abarbeiten(gebotsliste=r.gebotsliste)[1]
            r.reizung_weiter_button.config(state="disabled")
            r.valid_bids_graphisch_darstellen()
            r.set_undo()
            r.reizung_buttons_ausgrauen()

        for n in range(1, 8):
            getattr(r, "btnlevel%d" % n).config(command=stufe(n))
        for name in self.WORTE:
            getattr(r, name).config(command=farbe(name))
        r.reizung_weiter_button_erstellen()
        r.reizung_weiter_button.config(command=weiter)
        weiter()  # the replay up to the user's first turn

    def test_whole_lesson(self):
        r = self.neues_pult(spieler_muss_gebot_abgeben=True)
        self.verdrahten(r)
        root().update()
        self.assertEqual([str(c) for c in r.bidding.calls], ["1H", "Double"])
        self.assertEqual(self.zustand(r.undo_button), "disabled")

        # A wrong call first: two hearts, for which the lesson has a comment.
        r.btnlevel2.invoke()
        r.btnheart.invoke()
        self.assertEqual(self.urteile, [False])
        zeile, rest = zeilen(self.inhalt(r.erklaerung_text))
        self.assertIn(zeile, SCHLECHT)
        self.assertEqual(rest, KOMMENTAR_2HERZ)
        self.assertEqual(self.zustand(r.reizung_weiter_button), "disabled")

        # The double button is a redouble now.
        self.assertEqual(r.btndouble.cget("text"), "XX")
        r.btndouble.invoke()
        self.assertEqual(self.urteile, [False, True])
        zeile, rest = zeilen(self.inhalt(r.erklaerung_text))
        self.assertIn(zeile, GUT)
        self.assertEqual(rest, LOESUNG_1)
        self.assertEqual(self.zustand(r.reizung_weiter_button), "normal")

        r.reizung_weiter_button.invoke()
        self.assertEqual([str(c) for c in r.bidding.calls], ["1H", "Double", "Redouble", "2C", "Pass", "Pass"])
        self.assertEqual(self.zustand(r.undo_button), "normal")
        # At level two after two clubs only the strains above clubs are offered.
        r.btnlevel2.invoke()
        self.assertEqual([self.zustand(getattr(r, b)) for b in ("btnclub", "btndiamond", "btnheart")],
                         ["disabled", "normal", "normal"])
        r.btnheart.invoke()
        self.assertEqual(self.urteile, [False, True, True])
        zeile, rest = zeilen(self.inhalt(r.erklaerung_text))
        self.assertIn(zeile, GUT)
        self.assertEqual(rest, LOESUNG_2)
        self.assertEqual(self.rote_zeichen(r.erklaerung_text), u"\u2665")
        self.assertEqual(r.counter, 2)

        r.reizung_weiter_button.invoke()
        self.assertTrue(r.bidding.isComplete())
        self.assertEqual(r.gebotsliste, [])
        self.assertEqual(set(self.zustand(b) for b in r.get_buttonliste()), {"disabled"})
        self.assertEqual(self.zustand(r.reizung_weiter_button), "disabled")
        self.assertEqual(self.log, [GEWAEHLT + "2Herz", "Gebot ist falsch!",
                                    GEWAEHLT + "Rekontra", "Gebot ist richtig!",
                                    GEWAEHLT + "2Herz", "Gebot ist richtig!"])


    def test_lesson_decoded_from_json(self):
        # Lesson data from JSON: every text is unicode.
        liste = json.loads(json.dumps(GEBOTSLISTE))
        erklaerung = json.loads(json.dumps(lektion_erklaerung()))
        self.assertIs(type(liste[0]), unicode)
        r = self.neues_pult(gebotsliste=liste, erklaerung=erklaerung, spieler_muss_gebot_abgeben=True)
        self.verdrahten(r)
        for knopf in ("btnlevel2", "btnheart", "btndouble"):
            getattr(r, knopf).invoke()
        r.reizung_weiter_button.invoke()
        r.btnlevel2.invoke()
        r.btnheart.invoke()
        self.assertEqual(self.urteile, [False, True, True])
        self.assertEqual(zeilen(self.inhalt(r.erklaerung_text))[1], LOESUNG_2)
        r.reizung_weiter_button.invoke()
        self.assertTrue(r.bidding.isComplete())
        self.assertEqual(self.log[2:4], [GEWAEHLT + "Rekontra", "Gebot ist richtig!"])


if __name__ == "__main__":
    unittest.main()
