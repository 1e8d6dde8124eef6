# -*- coding: utf-8 -*-
"""No call button shows the mark of a chosen call, at rest or under the
pointer (its active background), unless the user chose that call."""
import unittest

from pult_hilfen import PultTestCase

RUFE = ["btnlevel%d" % n for n in range(1, 8)] + ["btnpass", "btndouble", "btnclub", "btndiamond", "btnheart",
                                                    "btnspade", "btnnt"]
WORTE = {"btnclub": "Treff", "btndiamond": "Karo", "btnheart": "Herz", "btnspade": "Pik", "btnnt": "SA",
         "btnpass": "pass", "btndouble": "Rekontra"}


class Marken(PultTestCase):

    def druecken(self, r, knopf):
        """The press handler of the button, as the main program binds it."""
        b = getattr(r, knopf)
        if knopf.startswith("btnlevel"):
            r.set_level(None, knopf[-1], b)
        else:
            r.set_farbe(None, WORTE[knopf], b)

    def marken(self, r):
        """Buttons yellow at rest, and buttons yellow under the pointer."""
        gelb = lambda option: [k for k in RUFE if str(getattr(r, k).cget(option)) == "yellow"]
        return gelb("background"), gelb("activebackground")

    def test_only_the_chosen_calls_are_marked(self):
        fehler = []
        # after 1H X (the user redoubles or bids): the presses in order, then the marked buttons
        for druecke, markiert in [
                (["btnlevel2", "btnclub", "btnlevel1", "btnlevel2"], ["btnlevel2"]),
                (["btnlevel2", "btnheart", "btnlevel1", "btnlevel2"], ["btnlevel2"]),
                (["btnlevel2", "btnclub", "btnlevel1"], ["btnlevel1"]),
                (["btnlevel1", "btnspade", "btnlevel2", "btnlevel1"], ["btnlevel1"]),
                (["btnlevel3", "btnnt", "btnlevel2", "btnclub"], ["btnlevel2", "btnclub"]),
                (["btnlevel2", "btnclub"], ["btnlevel2", "btnclub"]),
                (["btnlevel2", "btnclub", "btnpass"], ["btnpass"]),
        ]:
            r = self.neues_pult()
            self.auktion(r, "1Coeur", "X")
            for knopf in druecke:
                self.druecken(r, knopf)
            if self.marken(r) != (markiert, markiert):
                fehler.append((druecke, self.marken(r)))
        self.assertEqual(fehler, [])


if __name__ == "__main__":
    unittest.main()
