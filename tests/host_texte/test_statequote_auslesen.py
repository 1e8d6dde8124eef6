# -*- coding: utf-8 -*-
import unittest

from statequote_auslesen import statequote_formatierung_auslesen


class TextUmwandelnTest(unittest.TestCase):

    def setUp(self):
        self.umwandeln = statequote_formatierung_auslesen().text_umwandeln

    def test_markup_becomes_pieces(self):
        faelle = [
            ("Spielen Sie (fett)Pik As(/fett) aus",
             [("Spielen Sie ", None), ("Pik As", "(fett)"), (" aus", None)]),
            ("(seq)A K D(/seq)", [("A K D", "(seq)")]),
            # a new opening word ends the open format
            ("(fett)Ja(innseqtausche)10//B(/innseqtausche).",
             [("Ja", "(fett)"), ("10//B", "(innseqtausche)"), (".", None)]),
            ("(innseq)K B 10", [("K B 10", "(innseq)")]),
            ("a\n(seqtausche)x//y(/seqtausche)\n",
             [("a\n", None), ("x//y", "(seqtausche)"), ("\n", None)]),
            # unknown bracket words are text
            ("(Hinweis) (fett)!(/fett)", [("(Hinweis) ", None), ("!", "(fett)")]),
        ]
        for text, erwartet in faelle:
            self.assertEqual(self.umwandeln(text), erwartet, text)

    def test_plain_text_is_returned_itself(self):
        for text in ("", "Kein Format (Pik)", u"Herz \u2665 K"):
            self.assertIs(self.umwandeln(text), text)

    def test_pieces_keep_the_kind_of_the_input(self):
        stuecke = self.umwandeln(u"\u2665(fett)K\u00f6nig(/fett)")
        self.assertEqual(stuecke, [(u"\u2665", None), (u"K\u00f6nig", "(fett)")])
        self.assertTrue(all(type(t) is unicode for t, _ in stuecke))
        stuecke = self.umwandeln("\xe2\x99\xa5(fett)K(/fett)")
        self.assertTrue(all(type(t) is str for t, _ in stuecke))

    def test_only_markers_give_the_empty_text_not_an_empty_list(self):
        self.assertEqual(self.umwandeln("(fett)(/fett)"), "")
        self.assertIs(type(self.umwandeln(u"(seq)")), unicode)

    def test_bad_input_gives_clear_errors(self):
        with self.assertRaisesRegexp(ValueError, r"\(/seq\).*\(fett\)"):
            self.umwandeln("(fett)A(/seq)")
        with self.assertRaisesRegexp(ValueError, "kein offenes Format"):
            self.umwandeln("A(/fett)")
        with self.assertRaises(TypeError):
            self.umwandeln(["A", None])


if __name__ == "__main__":
    unittest.main()
