# -*- coding: utf-8 -*-
import json
import unittest

from handinfo_hilfen import blattkunde, handinfo, LogLeser, N, E, S, W
from call import Bid, Pass, Double, Redouble
from symbols import Level, Strain


class Gebotstexte(unittest.TestCase):

    def test_worked_example(self):
        h = handinfo()
        leser = LogLeser()
        h.uebersetze_reizung(["1Coeur", "p", "2SA", "pass", "pass", "pass"])
        calls = h.hand.calls
        self.assertEqual(calls, [Bid(Level[0], Strain[2]), Pass(), Bid(Level[1], Strain[4]), Pass(), Pass(), Pass()])
        self.assertEqual(len(h.hand.gebote), 2)
        self.assertIs(h.hand.gebote[0], calls[0])
        self.assertIs(h.hand.gebote[1], calls[2])
        self.assertIs(h.hand.trumps, Strain[4])
        self.assertEqual(leser.zeilen(), [u"fertige Reizung: %s" % calls, u"die Gebote: %s" % h.hand.gebote,
                                          u"trumps: %s" % Strain[4]])

    def test_call_words_and_strain_words(self):
        h = handinfo()
        worte = [("x", Double()), ("X", Double()), ("double", Double()), ("Kontra", Double()),
                 ("xx", Redouble()), ("XX", Redouble()), ("Rekontra", Redouble()), ("p", Pass())]
        h.uebersetze_reizung([w for w, _ in worte])
        self.assertEqual(h.hand.calls, [c for _, c in worte])
        self.assertEqual(h.hand.gebote, [])
        strains = {"C": 2, "H": 2, "Herz": 2, "K": 1, "P": 3, "T": 0, "Cl": 0, "Treff": 0,
                   "NT": 4, "SA": 4, "Ohne": 4, "nt": 4, "nT": 4, "Nt": 4}
        for wort, strain in strains.items():
            h.uebersetze_reizung(["7" + wort, u"x"])
            self.assertEqual(h.hand.gebote, [Bid(Level[6], Strain[strain])], wort)
            self.assertIs(h.hand.trumps, Strain[strain])

    def test_pairs_and_the_last_bid(self):
        h = handinfo()
        h.uebersetze_reizung([("1Pik", "Erklaerung"), "3Karo", ("X", "e"), "XX", "p"])
        self.assertEqual(h.hand.gebote, [Bid(Level[0], Strain[3]), Bid(Level[2], Strain[1])])
        self.assertIs(h.hand.trumps, Strain[1])
        self.assertIsInstance(h.hand.calls[2], Double)

    def test_errors_keep_the_calls_before(self):
        faelle = [("P", ValueError), ("Pass", ValueError), ("", IndexError), (("",), IndexError),
                  ("0Pik", KeyError), ("8Pik", KeyError), ("12Pik", KeyError), ("1 Pik", KeyError),
                  ("1Pik ", KeyError), (["1Pik", "e"], ValueError)]
        for element, fehler in faelle:
            h = handinfo()
            h.hand.trumps = "alt"
            with self.assertRaises(fehler):
                h.uebersetze_reizung(["1Treff", "p", "1Herz", element, "pass"])
            self.assertEqual(len(h.hand.calls), 3, element)
            self.assertEqual(len(h.hand.gebote), 2)
            self.assertEqual(h.hand.trumps, "alt")
        with self.assertRaises(TypeError):
            h.uebersetze_reizung()
        self.assertEqual((h.hand.calls, h.hand.gebote), ([], []))

    def test_auction_without_a_bid_leaves_the_trumps(self):
        for liste in (["p", "p", "p", "p"], [], ["x"]):
            h = handinfo()
            leser = LogLeser()
            h.uebersetze_reizung(liste)
            self.assertFalse(hasattr(h.hand, "trumps"))
            self.assertEqual(len(leser.zeilen()), 2)
            h.hand.trumps = Strain[3]
            h.uebersetze_reizung(liste)
            self.assertIs(h.hand.trumps, Strain[3])
            self.assertEqual(len(h.hand.calls), len(liste))


def text(teiler, gebote, spieler=S):
    h = handinfo(teiler=teiler, spieler=spieler)
    h.erstelle_reizungstext(gebote)
    return h


class Reizungstext(unittest.TestCase):

    def test_dealing_and_rows(self):
        c = ["1Treff", "1Karo", "1Herz", "1Pik", "1NT", "2Treff"]
        h = text(E, c)
        self.assertEqual((h.ostgebote, h.suedgebote, h.westgebote, h.nordgebote),
                         ([c[0], c[4]], [c[1], c[5]], [c[2]], [c[3]]))
        self.assertIs(h.ostgebote[0], c[0])
        faelle = [(E, 6, 2), (N, 4, 2), (W, 4, 1), (S, 2, 2), (N, 0, 1), (E, 0, 1), (S, 0, 1), (W, 0, 0)]
        for teiler, anzahl, zeilen in faelle:
            self.assertEqual(text(teiler, ["p"] * anzahl).laengereizung, zeilen, (teiler, anzahl))

    def test_rows_follow_the_column_order_of_declarer_east(self):
        # Columns South, West, North, East: dealer North leaves two empty cells.
        faelle = [(N, 3, 2), (N, 2, 1), (E, 1, 1), (E, 2, 2), (S, 4, 1), (W, 3, 1), (W, 4, 2)]
        for teiler, anzahl, zeilen in faelle:
            self.assertEqual(text(teiler, ["p"] * anzahl, spieler=E).laengereizung, zeilen, (teiler, anzahl))

    def test_column_example_with_alert(self):
        h = handinfo(teiler=S, spieler=S)
        h.erstelle_reizungstext(["p", "p", "p", "p", "p", "p", ("2Herz", "e"), "p", "p", "p", "4Pik"])
        self.assertEqual(h.nordreizungy, u"Nord\n\npass\nalert62\u2665\n4\u2660\n")
        self.assertEqual(h.erklaerunggebote, {"alert6": "e"})
        self.assertIs(type(h.nordreizungy), unicode)
        self.assertEqual(h.suedreizungy, u"S\xfcd\npass\npass\npass\n")

    def test_cells(self):
        faelle = [("1Herz", u"1\u2665\n"), ("1Coeur", u"1\u2665\n"), ("3NT", u"3SA\n"), ("3SA", u"3SA\n"),
                  ("2Ohne", u"2SA\n"), ("4H", u"4\u2665\n"), ("5C", u"5\u2665\n"), ("2K", u"2\u2666\n"),
                  ("1Cl", u"1\u2663\n"), ("6P", u"6\u2660\n"), ("rekontra", u"XX\n"), ("Double", u"X\n"),
                  ("pass", u"pass\n"), ("P", u"P\n"), ("Pass", u"Pass\n"), ("2Blau", u"2Blau\n")]
        for gebot, zelle in faelle:
            h = text(W, [gebot])
            self.assertEqual(h.westreizungy, u"West\n" + zelle, gebot)

    def test_pairs_and_skipped_elements(self):
        h = text(W, [("X", "e0"), "p", "p", "p", [u"1Pik"], "p", "p", "p", None, "p", "p", "p", ("p", "e12")])
        self.assertEqual(h.westreizungy, u"West\nalert0X\nalert12pass\n")
        self.assertEqual(h.erklaerunggebote, {"alert0": "e0", "alert12": "e12"})
        h = text(W, ["1Treff", "p", "p", "p", ("X", "a"), "p", "p", "p", [], "p", "p", "p", ("1Herz", "b")])
        self.assertEqual(h.erklaerunggebote, {"alert4": "a", "alert12": "b"})
        self.assertEqual(h.westreizungy, u"West\n1\u2663\nalert4X\nalert121\u2665\n")

    def test_calls_decoded_from_json_show_like_byte_strings(self):
        reizung = json.loads('["1Coeur", "p", "3Coeur", "p", "4Coeur", "X", "XX", "p", "p", "p"]')
        paar = json.loads('["2Treff", "Stayman"]')
        bytes_ = [g.encode("ascii") for g in reizung]
        for teiler in (N, E, S, W):
            a, b = text(teiler, reizung), text(teiler, bytes_)
            for spalte in ("nordreizungy", "ostreizungy", "suedreizungy", "westreizungy"):
                self.assertEqual(getattr(a, spalte), getattr(b, spalte), (teiler, spalte))
            self.assertEqual(a.laengereizung, b.laengereizung)
        self.assertEqual(text(N, reizung).nordreizungy, u"Nord\n1\u2665\n4\u2665\npass\n")
        h = text(N, [(paar[0], paar[1])])
        self.assertEqual((h.nordreizungy, h.erklaerunggebote), (u"Nord\nalert02\u2663\n", {"alert0": u"Stayman"}))

    def test_rows_are_the_rows_the_columns_show(self):
        spalten = ("nordreizungy", "ostreizungy", "suedreizungy", "westreizungy")
        for spieler in (N, E, S, W):
            for teiler in (N, E, S, W):
                for anzahl in range(1, 14):
                    h = text(teiler, ["1Treff", "p"] * 6 + ["p"] if anzahl == 13 else ["p"] * anzahl, spieler)
                    gezeigt = max(getattr(h, s).count("\n") - 1 for s in spalten)
                    self.assertEqual(h.laengereizung, gezeigt, (spieler, teiler, anzahl))

    def test_empty_first_cells(self):
        erwartet = {
            (W, W): "", (W, N): "W", (W, E): "WN", (W, S): "WNE",
            (S, W): "", (S, N): "W", (S, E): "WN", (S, S): "WNE",
            (E, S): "", (E, W): "S", (E, N): "SW", (E, E): "SWN",
            (N, S): "", (N, N): "", (N, E): "", (N, W): "",
        }
        spalten = [("W", "westreizungy", "West\n"), ("N", "nordreizungy", "Nord\n"), ("E", "ostreizungy", "Ost\n"),
                   ("S", "suedreizungy", u"S\xfcd\n")]
        for (spieler, teiler), leer in erwartet.items():
            h = text(teiler, [], spieler=spieler)
            for kurz, attribut, kopf in spalten:
                self.assertEqual(getattr(h, attribut), kopf + ("\n" if kurz in leer else ""),
                                 (spieler, teiler, kurz))

    def test_log_lines(self):
        leser = LogLeser()
        text(N, ["1Pik", "p"])
        self.assertEqual(leser.zeilen(), [
            u"in erstelle reizungstext", u"gebotliste ['1Pik', 'p']", u"Teiler: %r" % N,
            u"L\xe4nge der Reizung 2", u"laengereizung 2", u"L\xe4nge + Teiler 1", u"Die Gebotslisten sind: ",
            u"Nord: ['1Pik']", u"Ost: ['p']", u"S\xfcd: []", u"West: []"])

    def test_failures(self):
        h = handinfo(teiler=N, spieler=S)
        h.nordgebote = ["alt"]
        with self.assertRaises(TypeError):
            h.erstelle_reizungstext()
        self.assertEqual(h.nordgebote, [])
        with self.assertRaises(UnboundLocalError):
            text("Nord", ["p"])
        h = handinfo(teiler=N, spieler=S)
        with self.assertRaises(IndexError):
            h.erstelle_reizungstext(["1Pik", ("", "e")])
        self.assertEqual((h.nordreizungy, h.ostreizungy, h.westreizungy), ("Nord\n", "", ""))
        with self.assertRaises(AttributeError):
            handinfo().erstelle_reizungstext([])

    def test_a_shorter_second_auction_replaces_the_lists(self):
        h = text(N, ["1Pik", "p", "p", ("2Pik", "e"), "p", "p", "p"])
        h.erstelle_reizungstext(["p"])
        self.assertEqual((h.nordgebote, h.ostgebote, h.suedgebote, h.westgebote), (["p"], [], [], []))
        self.assertEqual(h.laengereizung, 1)
        self.assertEqual(h.erklaerunggebote, {"alert3": "e"})


if __name__ == "__main__":
    unittest.main()
