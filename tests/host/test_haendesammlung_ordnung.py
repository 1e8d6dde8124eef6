# -*- coding: utf-8 -*-
"""The collection store's card order where identifiers or card mappings are
unusual: identifiers that name the same hand number ("K-7", "K-007"), and a
card mapping that reads its records through its own item access."""
import unittest

from hilfen import AppDataTestCase, karteikarten_modul, lokal

from haendesammlung import Haendesammlung

KK = karteikarten_modul()

JETZT = lokal(2026, 12, 26, 14, 20, 5)


def gleiche_nummern(anzahl=40):
    """Identifiers in pairs naming the same number ("K-3", "K-003"), all cards
    alike, so only the identifiers decide their order; and that order."""
    bezeichner = []
    for i in range(1, anzahl + 1):
        bezeichner += ["K-%d" % i, "K-%03d" % i]
    erwartet = sorted(bezeichner, key=lambda b: (int(b.rpartition("-")[2]), b))
    return bezeichner, erwartet


class GleicheNummernTest(AppDataTestCase):
    JETZT = JETZT

    def sammlung(self, due, reihenfolge):
        karten = {}
        for b in reihenfolge:
            karten[b] = {"due": due, "learnstatus": "learned", "fudge": 1,
                         "permanent_fudge_neu": 1, "permanent_fudge_wdh": 1}
        return Haendesammlung(name="K", karten=karten)

    def test_same_number_identifiers_come_in_the_order_of_their_texts(self):
        bezeichner, erwartet = gleiche_nummern()
        # Built in both orders, so the dict's own order cannot give the answer.
        for reihenfolge in (bezeichner, bezeichner[::-1]):
            neu = self.sammlung(None, reihenfolge)
            faellig = self.sammlung(JETZT - 60, reihenfolge)
            faelle = [
                ("get_due_none", neu.get_due_none().get_bezeichner()),
                ("finde_beste_neue_karte", [t[2] for t in neu.finde_beste_neue_karte(anzahl=len(erwartet))]),
                ("get_faellige_cards", faellig.get_faellige_cards(voraus=0).get_bezeichner()),
                ("finde_beste_wiederholbare_karte",
                 [t[2] for t in faellig.finde_beste_wiederholbare_karte(anzahl=len(erwartet))]),
                ("get_neue_karten_im_umlauf", neu.get_neue_karten_im_umlauf()["gesamt"]),
            ]
            for name, erhalten in faelle:
                self.assertEqual(erhalten, erwartet, name)
            # set_due_to_now makes the first ones in that order due
            self.assertEqual(neu.set_due_to_now(limit=3, minimum=1, diff=JETZT), 3)
            self.assertEqual(sorted(b for b, k in neu.karten.items() if k["due"] is not None),
                             sorted(erwartet[:3]))
            # fudge_erneuern gives the numbers in that order
            neu.fudge_erneuern(position=0, rs=range(len(erwartet)))
            self.assertEqual([neu.karten[b]["fudge"] for b in erwartet], range(len(erwartet)))


class Aufwertend(dict):
    """A card mapping that reads records stored in an old form ({"faellig": t}) as cards ({"due": t})."""

    def __getitem__(self, bezeichner):
        roh = dict.__getitem__(self, bezeichner)
        if isinstance(roh, dict) and "faellig" in roh:
            roh["due"] = roh.pop("faellig")
        return roh


class EigenerZugriffTest(AppDataTestCase):
    JETZT = JETZT

    def test_a_card_mapping_with_its_own_item_access_is_read_through_it(self):
        karten = Aufwertend(("K-%d" % i, {"faellig": JETZT - 60 * i, "learnstatus": "learned"}) for i in range(1, 4))
        s = Haendesammlung(name="K", karten=karten)
        self.assertEqual((s.get_due_today(), s.anzahl_due_none()), (3, 0))
        self.assertEqual(s.get_faellige_cards(voraus=0).get_bezeichner(), ["K-3", "K-2", "K-1"])
        s.karten["K-9"] = {"faellig": JETZT - 5}
        self.assertEqual(s.get_due_today(), 4)


if __name__ == "__main__":
    unittest.main()
