# -*- coding: utf-8 -*-
import unittest

from handinfo_hilfen import karte, LektionsHand, LogLeser

FEHLER = "Fehler bei Farbzusammsetzung!"


def umgewandelt(text):
    h = LektionsHand(west={}, ost={}, nord=[], sued=[])
    leser = LogLeser()
    h.erstelle_strings_haende(text)
    return h.unbekanntehand, leser.zeilen()


class Handtexte(unittest.TestCase):

    def test_example_hand(self):
        namen, zeilen = umgewandelt("AKT.QJ9.8765.432")
        self.assertEqual(namen, ["Pik As", "Pik Koenig", "Pik 10", "Herz Dame", "Herz Bube", "Herz 9", "Karo 8",
                                 "Karo 7", "Karo 6", "Karo 5", "Treff 4", "Treff 3", "Treff 2"])
        self.assertEqual(zeilen, [])

    def test_table(self):
        faelle = [
            ("AKQJ..T98765.432", 13, 0),       # a void
            (".AKQ.J.", 4, 0),
            ("A.K.D.B.T", 5, 1),               # a fourth point is a wrong character
            ("A10.K.Q.J", 4, 2),               # a ten written with digits
            ("ak.q.j.t", 0, 5),                # lower case is no rank letter
            (u"A\xe4.K.Q.J", 4, 1),            # one warning per character
        ]
        for text, anzahl, warnungen in faelle:
            namen, zeilen = umgewandelt(text)
            self.assertEqual(len(namen), anzahl, text)
            self.assertEqual(zeilen, [FEHLER] * warnungen, text)

    def test_letter_pairs_name_the_same_card(self):
        self.assertEqual(umgewandelt("DQBJ...")[0], ["Pik Dame", "Pik Dame", "Pik Bube", "Pik Bube"])

    def test_fewer_than_three_points_give_empty_suits_and_one_warning(self):
        for text, namen in [("AK.QJ", ["Pik As", "Pik Koenig", "Herz Dame", "Herz Bube"]),
                            ("AKQ", ["Pik As", "Pik Koenig", "Pik Dame"]),
                            ("A.K.Q", ["Pik As", "Herz Koenig", "Karo Dame"])]:
            ergebnis, zeilen = umgewandelt(text)
            self.assertEqual(ergebnis, namen, text)
            self.assertEqual(len(zeilen), 1, text)
            self.assertIn("drei Punkte", zeilen[0])


class Ziel(unittest.TestCase):

    def test_first_equal_seat_is_the_target(self):
        h = LektionsHand(west={}, ost="AK.Q.J.T", nord="AK.Q.J.T", sued=[])
        h.erstelle_strings_haende("AK.Q.J." + "T")        # equal, not the same object
        self.assertEqual(h.ost, ["Pik As", "Pik Koenig", "Herz Dame", "Karo Bube", "Treff 10"])
        self.assertEqual(h.nord, "AK.Q.J.T")
        self.assertFalse(hasattr(h, "unbekanntehand"))

    def test_unmatched_hand_goes_to_the_hand_over(self):
        h = LektionsHand(west={}, ost={}, nord="A...", sued=[])
        h.erstelle_strings_haende(liste="K...")
        h.erstelle_strings_haende([karte("Herz 3"), karte("Pik As")])
        self.assertEqual(h.unbekanntehand, ["Herz 3", "Pik As"])
        self.assertEqual((h.nord, h.west, h.ost, h.sued), ("A...", {}, {}, []))

    def test_card_objects_of_a_seat(self):
        sued = [karte("Karo 7"), karte("Treff As")]
        h = LektionsHand(west={}, ost={}, nord=[], sued=sued)
        h.erstelle_strings_haende(sued)
        self.assertEqual(h.sued, ["Karo 7", "Treff As"])

    def test_failures_change_nothing(self):
        h = LektionsHand(west={}, ost={}, nord=["Pik As"], sued=[])
        for argument, fehler in [(None, TypeError), ("", IndexError), ([], IndexError),
                                 (["Pik As"], AttributeError), ([karte("Pik As"), "Pik As"], KeyError)]:
            with self.assertRaises(fehler):
                h.erstelle_strings_haende(argument)
        self.assertEqual(h.nord, ["Pik As"])
        self.assertFalse(hasattr(h, "unbekanntehand"))


if __name__ == "__main__":
    unittest.main()
