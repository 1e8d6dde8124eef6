# -*- coding: utf-8 -*-
"""Version texts read as numbers give what float() gives, and fail as it fails."""
import unittest

from kx7.lade import Lade


class Versionstexte(unittest.TestCase):

    def test_texts_as_float_reads_them(self):
        lade = Lade()
        for text in ["1.5", "007.25", ".5", "5.", "0.1", "2.675", "123456789012345", "1234567890123456789.5",
                     " 2.5 ", "\t3\n", "1e3", "-1.5", "+2", "inf", "1.10", u"2.25", u" 4 "]:
            ergebnis = lade.get_float(text)
            self.assertIs(type(ergebnis), float, text)
            self.assertEqual(repr(ergebnis), repr(float(text)), text)

    def test_texts_float_refuses_fail_alike(self):
        for text in [".", "1.2.3", "1,5", "1.5a", "..5", "1\x002"]:
            with self.assertRaises(ValueError, msg=repr(text)):
                Lade().get_float(text)


if __name__ == "__main__":
    unittest.main()
