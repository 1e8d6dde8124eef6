# -*- coding: utf-8 -*-
"""Hand: the four hands and the West variants, the defender variants, the
discard and lead preferences and their value tables."""
import unittest

from test_hand import NORD, SUED, WEST, OST_NAMEN, blattkunde, hand, karten, namen, record
from symbols import Direction

# West's second variant: the seven of spades changes places with East's four.
WEST2 = "654.876.8765.765"
OST = "432.5432.432.432"


def objekt(**aenderungen):
    """The card-object form of a hand, with the keys that every such form needs."""
    o = {"nord": karten(*namen(NORD)), "westabwuerfe": [], "ostabwuerfe": [], "leadost": []}
    o.update(aenderungen)
    return o


class Haende(unittest.TestCase):

    def test_hand_schluessel_und_ausspiel(self):
        r = record(zu_schuetzende_verteilung=[4, 4], zutauschendessingle="Pik", zutauschendekarte="Pik 2")
        h = hand(r)
        self.assertIs(h.spieler, r["spieler"])
        self.assertIs(h.lead, h.ausspiel)
        self.assertEqual((h.zu_schuetzende_verteilung, h.zutauschendessingle, h.zutauschendekarte),
                         ([4, 4], "Pik", "Pik 2"))
        self.assertEqual((h.nord, h.sued), (namen(NORD), namen(SUED)))
        self.assertEqual((h.leadnord, h.leadsued, h.leadwest), ([], [], []))
        self.assertIsNot(h.leadnord, h.leadsued)
        self.assertIs(h.entpickelt, False)

    def test_zwei_westvarianten_und_ost_je_variante(self):
        h = hand(record(westhaupt=WEST2))
        self.assertEqual(h.varianten, [namen(WEST), namen(WEST2)])
        self.assertEqual((h.westvar1, h.westhaupt), (namen(WEST), namen(WEST2)))
        self.assertEqual(h.west, {0: namen(WEST), 1: namen(WEST2)})
        self.assertIs(h.west[1], h.varianten[1])
        ost2 = [k for k in OST_NAMEN if k != "Pik 4"]
        ost2.insert(0, "Pik 7")
        self.assertEqual(h.ost, {0: OST_NAMEN, 1: ost2})

    def test_eine_variante_nimmt_nie_die_karten_einer_anderen(self):
        # The second variant's text equals East: its cards are East's, and
        # the first variant's cards are not handed over a second time.
        h = hand(record(ost=OST, westhaupt=OST))
        self.assertEqual(h.varianten, [namen(WEST)])
        self.assertEqual(h.westhaupt, OST)
        self.assertEqual(h.west, {0: namen(WEST)})
        self.assertEqual(h.ost, namen(OST))

    def test_westvar1_ohne_west(self):
        h = hand(record(west=None, ost=list(OST_NAMEN)))
        self.assertEqual((h.west, h.westvar1, h.varianten), (namen(WEST), WEST, []))
        self.assertFalse(hasattr(h, "westhaupt"))

    def test_ersatzschluessel_der_haende(self):
        h = hand(record(nord=None, nordvar1=NORD, sued=None, suedvar1=SUED))
        self.assertEqual((h.nord, h.sued), (namen(NORD), namen(SUED)))
        with self.assertRaises(KeyError):
            hand(record(sued=None))

    def test_entpickelt_wandelt_karten_in_namen(self):
        r = record(entpickelt=True, west=tuple(karten(*namen(WEST))), ost=karten(*OST_NAMEN), westvar1=None,
                   leadwest=karten("Herz 8", "Herz 7"), leadost=karten("Pik 4"), leadsued=[], leadnord={})
        h = hand(r)
        self.assertEqual((h.west, h.ost), (namen(WEST), OST_NAMEN))
        self.assertEqual((h.leadwest, h.leadsued, h.leadnord), (["Herz 8", "Herz 7"], [], {1: []}))
        self.assertEqual(h.leadost.keys(), ("Pik 4",))           # East again from the record's raw list
        self.assertEqual(h.valuedictleadwest, {karten("Herz 8")[0]: 0, karten("Herz 7")[0]: 1})
        for ohne in ("leadsued", "leadnord"):
            r = record(entpickelt=True, ost=list(OST_NAMEN), leadwest=[], leadost=[], leadsued=[], leadnord=[])
            del r[ohne]
            with self.assertRaises(KeyError):
                hand(r)

    def test_entpickelt_nur_bei_gleichheit_mit_true(self):
        namensliste = namen(WEST)
        for wert, gewandelt in ((1, True), ("True", False), ("ja", False)):
            r = record(entpickelt=wert, west=karten(*namensliste), ost=list(OST_NAMEN), westvar1=None,
                       leadwest=karten("Herz 8"), leadost=[], leadsued=[], leadnord=[])
            if not gewandelt:
                r["west"] = list(namensliste)
            h = hand(r)
            self.assertEqual(h.west, namensliste)
            # Without the flag, no lead of West is read; the flag 1 reads it through make_lead.
            self.assertEqual(h.leadwest, ["Herz 8"] if gewandelt else [])


class Verteidigervarianten(unittest.TestCase):

    def test_textform_west_als_alleinspieler_bleibt(self):
        h = hand(record(spieler=Direction[3], westhaupt=WEST2))
        self.assertEqual((h.west, h.ost), ({}, {}))
        self.assertEqual(h.nord, namen(NORD))

    def test_textform_ersetzt_vorhandene_schluessel(self):
        h = hand(record(west={0: "alt", 1: "alt", 5: "bleibt"}, westhaupt=WEST2, ost=list(OST_NAMEN)))
        self.assertEqual(h.west, {0: namen(WEST), 1: namen(WEST2), 5: "bleibt"})
        with self.assertRaises(TypeError):
            hand(record(west="765.876.8765.765x"))

    def test_objektform_sued_als_alleinspieler(self):
        o = objekt(varianten=["var1", "haupt"], westvar1=karten("Pik 7"), westhaupt=karten("Pik 6", "Herz 8"),
                   ostvar1=karten("Pik 4"), osthaupt=["Pik 3"])
        h = hand(objekt=o)
        self.assertEqual(h.west, {0: ["Pik 7"], 1: ["Pik 6", "Herz 8"]})
        self.assertEqual(h.ost, {0: ["Pik 4"], 1: []})           # card names count for nothing
        self.assertEqual((h.sued, h.nord), (SUED, NORD))
        del o["osthaupt"]
        with self.assertRaises(KeyError):
            hand(objekt=o)

    def test_objektform_west_als_alleinspieler(self):
        o = objekt(varianten=["var1", 2], ostvar1=karten("Pik 4"), sued2=karten("Herz 9"), ost2=karten("Pik 3"))
        h = hand(record(spieler=Direction[3]), objekt=o)
        self.assertEqual(h.sued, {0: [], 1: ["Herz 9"]})
        self.assertEqual(h.ost, {0: ["Pik 4"], 1: ["Pik 3"]})

    def test_objektform_ost_als_alleinspieler_laesst_unvollstaendige_varianten_weg(self):
        # b has a South hand and no West hand: b leaves the record's list,
        # its South hand read first keeps its entry 1, and c keeps number 2.
        ids = ["a", "b", "c"]
        o = objekt(varianten=ids, suedvar1=[], sueda=karten("Herz 9"), westa=karten("Pik 7"), suedb=karten("Herz 10"),
                   suedc=karten("Karo 9"), westc=karten("Pik 6"))
        h = hand(record(spieler=Direction[1]), objekt=o)
        self.assertEqual(h.sued, {0: ["Herz 9"], 1: ["Herz 10"], 2: ["Karo 9"]})
        self.assertEqual(h.west, {0: ["Pik 7"], 2: ["Pik 6"]})
        self.assertIs(o["varianten"], ids)
        self.assertEqual(ids, ["a", "c"])
        o["varianten"] = ("a", "b")
        with self.assertRaises(AttributeError):
            hand(record(spieler=Direction[1]), objekt=o)

    def test_objektform_anderer_alleinspieler(self):
        h = hand(record(spieler=Direction[0]), objekt=objekt())
        self.assertEqual((h.west, h.ost), ({}, ""))
        with self.assertRaises(ValueError) as fehler:
            hand(record(spieler=Direction[0]), objekt=objekt(ostvar1=[], varianten=[]))
        self.assertEqual(fehler.exception.args, ("self.spieler in handinfo nicht deklariert!",))
        with self.assertRaises(KeyError):
            hand(objekt=objekt(ostvar1=[]))


class Abwuerfe(unittest.TestCase):

    def test_methoden(self):
        h = hand()
        pa, h2, t2 = karten("Pik As", "Herz 2", "Treff 2")
        faelle = [(h.erstelle_abwuerfe, ({},), {1: []}),
                  (h.erstelle_abwuerfe, ({2: [pa]},), {1: [], 2: ["Pik As"]}),
                  (h.erstelle_abwuerfe, ({1: None, 3: []},), {1: [], 3: []}),
                  (h.erstelle_abwuerfe, ([pa, "Herz 2", t2],), ["Pik As", "Treff 2"]),
                  (h.erstelle_abwuerfe, (["Herz 2"],), []),
                  (h.check_cardliste, ([pa, "x"],), True),
                  (h.check_cardliste, (["Pik As"],), False),
                  (h.check_cardliste, ((pa,),), False),
                  (h.check_cardliste, (None,), False),
                  (h.card_to_str, ([t2, h2],), ["Treff 2", "Herz 2"])]
        for methode, argumente, erwartet in faelle:
            self.assertEqual(methode(*argumente), erwartet, (methode.__name__, argumente))
        for methode, argument, fehler in ((h.erstelle_abwuerfe, None, TypeError), (h.check_cardliste, [], IndexError),
                                          (h.card_to_str, ["Treff 2"], KeyError), (h.card_to_str, None, TypeError)):
            with self.assertRaises(fehler):
                methode(argument)

    def test_aus_dem_datensatz(self):
        alternativen = {1: ["Herz 2"], 2: ["Pik As"]}
        h = hand(record(westabwuerfe=["Herz 2", "Pik As"], suedabwuerfe=alternativen, ostabwuerfe="kaputt"))
        self.assertEqual(h.westabwuerfe.keys(), ("Herz 2", "Pik As"))
        self.assertIs(type(h.westabwuerfe), blattkunde.Enum)
        self.assertIs(h.suedabwuerfe, alternativen)
        self.assertEqual(h.nordabwuerfe, [])
        self.assertEqual(h.ostabwuerfe, "kaputt")                # refused by the enumeration: kept

    def test_aus_dem_objekt(self):
        o = objekt(ostabwuerfe=karten("Karo 2", "Pik As"), nordabwuerfe={2: karten("Herz 9")},
                   westabwuerfe=[], suedabwuerfe=None)
        o["nord"] = list(karten(*namen(NORD)))
        r = record(west=karten(*namen(WEST)))
        h = hand(r, objekt=o)
        self.assertEqual(h.ostabwuerfe.keys(), ("Karo 2", "Pik As"))
        self.assertEqual(h.nordabwuerfe, {1: [], 2: ["Herz 9"]})
        self.assertIsNone(h.suedabwuerfe)                         # cannot be normalised: the raw value stays
        self.assertEqual(h.west, namen(WEST))
        del o["suedabwuerfe"]
        self.assertEqual(list(hand(objekt=o).suedabwuerfe), [])   # the empty list, as an enumeration
        del o["westabwuerfe"]
        with self.assertRaises(KeyError):
            hand(objekt=o)
        with self.assertRaises(IndexError):
            hand(record(west=[]), objekt=objekt())


class Ausspiele(unittest.TestCase):

    def karte(self, name):
        return blattkunde.kartdict_str_obj[name]

    def test_wertetabellen_aus_dem_datensatz(self):
        r = record(leadwest=["Pik As", "Herz 2"], leadsued=karten("Karo 3", "Karo 2"),
                   leadost=karten("Treff 4", "Treff 3"), leadnord={1: ["Karo 3", 7, "Pik As"], 2: ["Herz 2"]})
        h = hand(r)
        self.assertEqual(h.leadwest.keys(), ("Pik As", "Herz 2"))
        self.assertEqual(h.valuedictleadwest, {self.karte("Pik As"): 0, self.karte("Herz 2"): 1})
        self.assertIs(h.minvaluedictwest, h.valuedictleadwest)
        self.assertIs(h.leadsued, r["leadsued"])                  # card objects: no enumeration
        self.assertEqual(h.valuedictleadsued, {self.karte("Karo 3"): 0, self.karte("Karo 2"): 1})
        self.assertEqual(h.leadost.keys(), ("Treff 4", "Treff 3"))
        self.assertIs(h.leadnord, r["leadnord"])
        self.assertEqual(h.valuedictleadnord, {self.karte("Karo 3"): 0, self.karte("Pik As"): 2})

    def test_leere_tabellen(self):
        for leadwest in ({"1": ["Pik As"]}, ["Pik As", "Pik Eins"], [], None):
            r = record() if leadwest is None else record(leadwest=leadwest)
            h = hand(r)
            self.assertEqual(h.valuedictleadwest, {})
            for tabelle in ("valuedictnordabwuerfe", "valuedictsuedabwuerfe", "valuedictwestabwuerfe",
                            "valuedictostabwuerfe"):
                self.assertEqual(getattr(h, tabelle), {})
        self.assertEqual(hand(record(leadwest=["Herz 2", "Pik As", "Herz 2"])).valuedictleadwest,
                         {self.karte("Herz 2"): 0, self.karte("Pik As"): 1})

    def test_abwurftabellen(self):
        h = hand(record(westabwuerfe=["Herz 2", "Pik As"], entpickelt=False))
        self.assertEqual(h.valuedictwestabwuerfe, {self.karte("Herz 2"): 0, self.karte("Pik As"): 1})
        self.assertIs(h.minvaluedictabwuerfewest, h.westabwuerfe)

    def test_entpickelt_weder_wahr_noch_falsch(self):
        h = hand(record(entpickelt="ja", leadwest=["Pik As"], leadsued=["Pik As"], leadost=["Herz 2"]))
        self.assertEqual((h.leadwest, h.leadsued), ([], []))
        self.assertEqual(h.leadost.keys(), ("Herz 2",))

    def test_aus_dem_objekt(self):
        o = objekt(leadost=karten("Herz 2"), leadwest=karten("Pik As"), zutauschendekarte="Karo 2")
        h = hand(record(zutauschendekarte="Pik 2"), objekt=o)
        self.assertEqual(h.leadost.keys(), ("Herz 2",))
        self.assertEqual(h.leadwest.keys(), ("Pik As",))
        self.assertEqual((h.leadnord, h.leadsued), (None, None))
        self.assertEqual((h.valuedictleadnord, h.valuedictleadsued), ({}, {}))
        self.assertEqual(h.zutauschendekarte, "Karo 2")
        del o["leadost"]
        with self.assertRaises(KeyError):
            hand(objekt=o)

    def test_make_lead(self):
        h = hand()
        r = {"leadwest": karten("Pik As"), "leadost": [], "leadnord": {}}
        with self.assertRaises(KeyError):
            h.make_lead(hand=r, zahl=1)
        self.assertEqual((h.leadwest, h.leadost), (["Pik As"], []))
        r["leadsued"] = []
        self.assertIsNone(h.make_lead(r))
        self.assertEqual((h.leadwest, h.leadost, h.leadsued, h.leadnord), (["Pik As"], [], [], {1: []}))
        with self.assertRaises(TypeError):
            h.make_lead()


if __name__ == "__main__":
    unittest.main()
