# -*- coding: utf-8 -*-
"""Marker values: lowered card sequences, chosen alternatives, the pass over a text list."""
import unittest

from kx7.hinweisblase import Hinweisblase


def blase(markierung_seq=None, markierung_innere_seq=None):
    """A tooltip object without a widget: the marker pass needs only its markers."""
    objekt = Hinweisblase.__new__(Hinweisblase)
    objekt.markierung_seq = markierung_seq
    objekt.markierung_innere_seq = markierung_innere_seq
    return objekt


class KartenfolgeTest(unittest.TestCase):

    def test_only_the_trigger_value_rewrites(self):
        for marker in (None, 0, 2, 3, "1"):
            text = "Karo A K D"
            self.assertIs(Hinweisblase.change_seq(text, markierung_seq=marker), text)
        for marker in (1, True, 1.0):
            self.assertEqual(Hinweisblase.change_seq("Karo A K D", markierung_seq=marker), "Karo K D B")
        for marker in (None, 1, "3"):
            text = "KB10"
            self.assertIs(Hinweisblase.change_inn_seq(text, markierung_innere_seq=marker), text)
        for marker in (3, 3.0):
            self.assertEqual(Hinweisblase.change_inn_seq("KB10", markierung_innere_seq=marker), "K109")
        # an unselected non-text comes back too
        self.assertIsNone(Hinweisblase.change_seq(None, markierung_seq=2))

    def test_rewrites_keep_the_kind_of_the_text(self):
        faelle = [("Ass", "K\xc3\xb6nig"), (u"Ass", u"K\xf6nig"), (u"K\xf6nig \u2665", u"Dame \u2665"),
                  ("K\xc3\xb6nig", "Dame"), (u"x K\n", u"x D\n")]
        for text, erwartet in faelle:
            ergebnis = Hinweisblase.change_seq(text, markierung_seq=1)
            self.assertEqual(ergebnis, erwartet)
            self.assertIs(type(ergebnis), type(text))
        self.assertEqual(Hinweisblase.change_inn_seq(u"Dame 10", markierung_innere_seq=3), u"Bube 9")

    def test_a_selected_non_text_fails(self):
        with self.assertRaises(AttributeError):
            Hinweisblase.change_seq(markierung_seq=1)
        with self.assertRaises(AttributeError):
            Hinweisblase.change_inn_seq(5, markierung_innere_seq=3)


class AlternativenTest(unittest.TestCase):

    def test_choice_table(self):
        faelle = [("A//B", " B", "A"), ("A//B//C", " B", "A"), ("//B", " B", ""), ("A//", " ", "A"),
                  (u"\u2665K//\u2666D", u" \u2666D", u"\u2665K")]
        for text, zweite, erste in faelle:
            for marker in (1, True, 1.0):
                self.assertEqual(Hinweisblase.tausche_seq(text, markierung_seq=marker), zweite)
            for marker in (None, 0, 3, "1"):
                self.assertEqual(Hinweisblase.tausche_seq(text, markierung_seq=marker), erste)
            for marker in (3, 3.0):
                self.assertEqual(Hinweisblase.tausche_innere_seq(text, markierung_innere_seq=marker), zweite)
            for marker in (None, 1, "3"):
                self.assertEqual(Hinweisblase.tausche_innere_seq(text, markierung_innere_seq=marker), erste)
        text = "ohne Trenner"
        self.assertIs(Hinweisblase.tausche_seq(text, markierung_seq=1), text)
        with self.assertRaises(AttributeError):
            Hinweisblase.tausche_seq(None, markierung_seq=1)


class TextlisteRichtigeMarkierungTest(unittest.TestCase):

    LISTE = [("Spiele ", None), ["A", "(seq)", "mehr"], ("hoch//tief", "(seqtausche)"),
             ("B//D", "(innseqtausche)"), ("B", "(innseq)"), ("fett", "(fett)"), ("x//y", "(seqtausche) ")]

    def test_markers_pick_per_kind(self):
        faelle = [
            ((None, None), ["Spiele ", "A", "hoch", "B", "B", "fett", "x//y"]),
            ((1, 1), ["Spiele ", "K", " tief", "B", "B", "fett", "x//y"]),
            ((3, 3), ["Spiele ", "A", "hoch", " D", "10", "fett", "x//y"]),
        ]
        for (seq, innen), texte in faelle:
            ergebnis = blase(seq, innen).textliste_richtige_markierung(self.LISTE)
            self.assertEqual([t for t, _ in ergebnis], texte)
            self.assertEqual([f for _, f in ergebnis], [s[1] for s in self.LISTE])
            self.assertTrue(all(type(s) is list and len(s) == 2 for s in ergebnis))

    def test_result_shares_nothing_mutable(self):
        format_ = ["(fett)"]
        liste = [("a", format_)]
        ergebnis = blase().textliste_richtige_markierung(textliste=liste)
        ergebnis[0][1].append("x")
        self.assertEqual(format_, ["(fett)"])
        self.assertEqual(blase().textliste_richtige_markierung([]), [])

    def test_bad_lists(self):
        for liste, fehler in [(None, TypeError), ([("nur",)], IndexError)]:
            with self.assertRaises(fehler):
                blase().textliste_richtige_markierung(liste)


if __name__ == "__main__":
    unittest.main()
