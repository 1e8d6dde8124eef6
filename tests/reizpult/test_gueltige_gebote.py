# -*- coding: utf-8 -*-
"""The call grid offers only what the auction allows: the double button,
the levels below the last bid, and the strains the chosen level allows."""
import unittest

from pult_hilfen import PultTestCase, NORD, SUED

STRAINS = ["btnclub", "btndiamond", "btnheart", "btnspade", "btnnt"]


class GueltigeGebote(PultTestCase):

    def darstellen(self, gebote, level, teiler=NORD):
        r = self.neues_pult(teiler=teiler, player=SUED)
        self.auktion(r, *gebote)
        r.level = level
        r.valid_bids_graphisch_darstellen()
        return r

    def ohne_grid(self, r):
        return [n for n in range(1, 8) if not self.im_grid(getattr(r, "btnlevel%d" % n))]

    def normal(self, r):
        return [s for s in STRAINS if self.zustand(getattr(r, s)) == "normal"]

    def test_levels_and_strains_after_a_bid(self):
        alle = STRAINS
        for gebote, level, weg, frei in [
                (["3Herz"], "3", [1, 2], ["btnspade", "btnnt"]),
                (["3Herz"], "4", [1, 2], alle),
                (["3Herz"], "", [1, 2], []),
                (["3Herz"], "x", [1, 2], ["btnspade", "btnnt"]),   # a level that is no number
                (["2NT"], "3", [1], alle),
                (["2NT"], "", [1, 2], []),
                (["7Pik"], "", [1, 2, 3, 4, 5, 6], []),
                (["7Pik"], "7", [1, 2, 3, 4, 5, 6], ["btnnt"]),
                # A level left over from before the auction moved on composes no
                # insufficient bid: below the last bid's level, and at the level
                # of a bid in no trump, no strain is offered.
                (["2Pik"], "1", [1], []),
                (["2NT"], "2", [1, 2], []),
                (["2NT"], "1", [1, 2], []),
                (["7NT"], "7", [1, 2, 3, 4, 5, 6], []),
        ]:
            r = self.darstellen(gebote, level)
            self.assertEqual((self.ohne_grid(r), self.normal(r)), (weg, frei), (gebote, level))
            for s in STRAINS:
                if s not in frei and level:
                    self.assertEqual(self.hintergrund(getattr(r, s)), "#F0F0F0")
            self.assertTrue(self.im_grid(r.btnlevel7))

    def test_no_bid_yet_touches_only_the_double_button(self):
        for gebote in ([], ["pass", "pass"]):
            r = self.neues_pult()
            self.auktion(r, *gebote)
            r.btnheart.config(state="disabled", background="yellow")
            r.valid_bids_graphisch_darstellen()
            self.assertFalse(self.im_grid(r.btndouble))
            self.assertEqual(self.ohne_grid(r), [])
            self.assertEqual((self.zustand(r.btnheart), self.hintergrund(r.btnheart)), ("disabled", "yellow"))
            self.assertEqual(len(self.normal(r)), 4)

    def test_double_and_redouble(self):
        # East may double North's bid.
        r = self.darstellen(["1Herz"], "")
        self.assertEqual((self.im_grid(r.btndouble), r.btndouble.cget("text"), self.zustand(r.btndouble)),
                         (True, "X", "normal"))
        # South may redouble East's double; the button keeps its cell.
        r = self.darstellen(["1Herz", "X"], "")
        info = r.btndouble.grid_info()
        self.assertEqual((r.btndouble.cget("text"), int(info["row"]), int(info["column"])), ("XX", 1, 2))
        # At the next call with neither legal the text goes back before the button leaves.
        r.bidding.calls = r.bidding.calls[:1]
        r.bidding.makeCall(call=r.gebot_in_objekt(None, "pass"), player=r.bidding.whoseTurn())
        r.valid_bids_graphisch_darstellen()
        self.assertEqual((self.im_grid(r.btndouble), r.btndouble.cget("text")), (False, "X"))

    def test_after_the_users_own_call_the_button_shows_what_the_user_could_call(self):
        r = self.darstellen(["1Herz", "X", "XX"], "")
        # West is due; judged for South on the auction without South's redouble.
        self.assertEqual((self.im_grid(r.btndouble), r.btndouble.cget("text")), (True, "XX"))
        self.assertEqual(len(r.bidding.calls), 3)
        # With only one call (South's own opening) the answers for West stand.
        r = self.darstellen(["1Herz"], "", teiler=SUED)
        self.assertEqual((self.im_grid(r.btndouble), r.btndouble.cget("text")), (True, "X"))

    def test_marks_of_disabled_strains(self):
        r = self.neues_pult()
        self.auktion(r, "3Herz")
        r.level = "3"
        for s in STRAINS:
            getattr(r, s).config(background="yellow")
        r.valid_bids_graphisch_darstellen()
        self.assertEqual([self.hintergrund(getattr(r, s)) for s in STRAINS],
                         ["#F0F0F0", "#F0F0F0", "#F0F0F0", "yellow", "yellow"])
        r.level = ""
        r.valid_bids_graphisch_darstellen()
        self.assertEqual(self.hintergrund(r.btnnt), "yellow")
        self.assertEqual(self.normal(r), [])

    def test_takes_no_argument(self):
        r = self.neues_pult()
        self.assertRaises(TypeError, r.valid_bids_graphisch_darstellen, None)


if __name__ == "__main__":
    unittest.main()
