# -*- coding: utf-8 -*-
import unittest

from handinfo_hilfen import blattkunde, karte, LektionsHand, LogLeser, PIK, HERZ, KARO, TREFF


def deal(**seats):
    return LektionsHand(**seats)


class Kartennummern(unittest.TestCase):

    def test_full_deal_numbers_by_seat_from_south(self):
        h = deal(sued=PIK, west={0: HERZ, 1: KARO}, nord=KARO, ost=TREFF)
        h.erstelle_edict()
        self.assertEqual(sorted(h.edict.values()), range(1, 53))
        self.assertEqual((h.edict["Pik As"], h.edict["Herz As"], h.edict["Karo As"], h.edict["Treff 2"]),
                         (1, 14, 27, 52))
        self.assertEqual(len(h.edict_obj), 52)
        self.assertEqual(h.edict_obj[karte("Pik As")], 1)
        self.assertIs([k for k in h.edict_obj if k == karte("Pik As")][0], blattkunde.kartdict_str_obj["Pik As"])

    def test_short_long_and_shared_hands(self):
        h = deal(sued=["Pik As", "Herz 3"], west=HERZ[:12], nord=KARO + ["Treff As"], ost=["Pik As"])
        h.erstelle_edict()
        self.assertEqual(h.edict["Herz As"], 14)
        self.assertNotIn(26, h.edict.values())
        self.assertNotIn("Treff As", h.edict)          # the fourteenth card of North
        self.assertEqual(h.edict["Pik As"], 40)         # East wins a card held twice
        self.assertEqual(h.edict["Herz 3"], 25)         # West's twelfth card, also South's second

    def test_failure_leaves_the_earlier_numbering(self):
        h = deal(sued=PIK, west=HERZ, nord=KARO, ost=TREFF)
        h.erstelle_edict()
        alt, alt_obj = h.edict, h.edict_obj
        for seats, fehler in [(dict(west={}), KeyError), (dict(nord=None), TypeError),
                              (dict(ost=[["Treff As"]]), TypeError), (dict(ost=["Treff Ass"]), KeyError),
                              (dict(sued=[karte("Pik As")]), KeyError)]:
            kaputt = deal(sued=PIK, west=HERZ, nord=KARO, ost=TREFF)
            kaputt.edict, kaputt.edict_obj = alt, alt_obj
            for name, wert in seats.items():
                setattr(kaputt, name, wert)
            with self.assertRaises(fehler):
                kaputt.erstelle_edict()
            self.assertIs(kaputt.edict, alt)
            self.assertIs(kaputt.edict_obj, alt_obj)
            self.assertEqual(len(alt_obj), 52)

    def test_second_call_replaces_both(self):
        h = deal(sued=PIK, west=HERZ, nord=KARO, ost=TREFF)
        h.erstelle_edict()
        h.ost = TREFF[:12]
        h.erstelle_edict()
        self.assertNotIn("Treff 2", h.edict)
        self.assertNotIn(karte("Treff 2"), h.edict_obj)

    def test_names_from_card_objects(self):
        h = LektionsHand()
        self.assertEqual(h.erstelle_str_aus_obj([karte("Pik As"), "Herz 2", karte("Treff 3")]), ["Pik As", "Treff 3"])
        self.assertEqual(h.erstelle_str_aus_obj(liste=("Pik As", "Herz 2")), [])
        self.assertEqual(h.erstelle_str_aus_obj({karte("Karo 4"): 1}), ["Karo 4"])
        self.assertEqual(h.erstelle_str_aus_obj([]), [])
        with self.assertRaises(TypeError):
            h.erstelle_str_aus_obj()


class OstHand(unittest.TestCase):

    def test_given_east_hands_stay(self):
        for ost in (list(TREFF), TREFF[:12], [], tuple(TREFF)):
            h = deal(ost=ost, west={0: HERZ}, sued=PIK, nord=KARO)
            leser = LogLeser()
            h.erstelle_ost()
            self.assertIs(h.ost, ost)
            self.assertEqual(leser.zeilen(), [])

    def test_east_from_each_west_variant_in_table_order(self):
        for ost in (tuple(TREFF[:12]), "text", None, {5: []}):
            h = deal(ost=ost, sued=PIK, nord=HERZ[:6] + KARO[6:], west={0: KARO[:6] + HERZ[6:], 1: TREFF})
            h.erstelle_ost()
            self.assertEqual(h.ost, {0: TREFF, 1: HERZ[6:] + KARO[:6]})
        self.assertIsNot(h.ost[0], blattkunde.allekarten)
        h.ost[0].append("x")
        self.assertEqual(len(blattkunde.allekarten), 52)

    def test_wrong_card_counts_warn_per_variant(self):
        h = deal(ost={}, sued=PIK, nord=KARO, west={0: HERZ, 1: HERZ[:12]})
        leser = LogLeser()
        h.erstelle_ost()
        self.assertEqual((len(h.ost[0]), len(h.ost[1])), (13, 14))
        self.assertEqual(leser.zeilen(), ["Ost hat keine 13 Karten!"])
        h.west = {}
        h.erstelle_ost()
        self.assertEqual(h.ost, {})

    def test_failures_pass_after_east_was_replaced(self):
        faelle = [(dict(nord=KARO[:12] + ["Herz As"]), ValueError),   # North and West hold one card
                  (dict(west={1: HERZ, 2: HERZ}), KeyError),
                  (dict(west=None), TypeError),
                  (dict(sued="AKQ.JT9.876.5432"), ValueError)]
        for seats, fehler in faelle:
            h = deal(ost="alt", sued=PIK, nord=KARO, west={0: HERZ, 1: HERZ})
            for name, wert in seats.items():
                setattr(h, name, wert)
            with self.assertRaises(fehler):
                h.erstelle_ost()
            self.assertNotEqual(h.ost, "alt")
        self.assertEqual(h.ost.keys(), [0])   # no later variant is built


class Figurentausch(unittest.TestCase):

    def test_accepts_text_and_card_name_and_changes_nothing(self):
        h = deal(west=HERZ, ost={0: TREFF}, nord=KARO, sued=PIK)
        vorher = dict(vars(h))
        for text in ("AKQJ.T98.765.432", "A.K", "", u"AK"):
            self.assertIsNone(h.tausche_figur_gegen_kleine_karte("Pik As", text))
        self.assertEqual(vars(h), vorher)
        for seat in ("west", "ost", "nord", "sued"):
            self.assertIs(getattr(h, seat), vorher[seat])

    def test_refused_arguments(self):
        h = deal()
        with self.assertRaises(AttributeError):
            h.tausche_figur_gegen_kleine_karte()
        with self.assertRaises(AttributeError):
            h.tausche_figur_gegen_kleine_karte("Pik As", ["Pik As"])
        with self.assertRaises(KeyError) as fehler:
            h.tausche_figur_gegen_kleine_karte(liste="AK.Q.J.T")
        self.assertEqual(fehler.exception.args, (None,))
        with self.assertRaises(KeyError):
            h.tausche_figur_gegen_kleine_karte(karte("Pik As"), "AK.Q.J.T")
        with self.assertRaises(TypeError):
            h.tausche_figur_gegen_kleine_karte(["Pik As"], "AK.Q.J.T")


if __name__ == "__main__":
    unittest.main()
