# -*- coding: utf-8 -*-
"""Learning time and success report: the sentence, the outstanding "good"
answers and the estimate of the learning still to do."""
import unittest

from hilfen import FakeSammlung, FakeVerwaltung, LernpultTestCase, kartendaten


class Lernerfolg(LernpultTestCase):

    def test_figures_and_sentence(self):
        faelle = [
            # heute, repetitions, seconds -> count, minutes, text
            (True, 3, 105, 3, 1.75, "Heute 3 Karten in 1.75 Minuten gelernt (35.0 Sekunden/Karte)."),
            (False, 1, 30, 1, 0.5, "Insgesamt 1 Karte in 0.5 Minuten gelernt (30.0 Sekunden/Karte)."),
            (True, 0, 45, 0, 0.75, "Heute noch keine Wiederholungen!"),
            (1, 2, 720, 2, 12.0, "Heute 2 Karten in 12.0 Minuten gelernt (360.0 Sekunden/Karte)."),
            ("ja", 7, 100, 7, 1.67, "Insgesamt 7 Karten in 1.67 Minuten gelernt (14.31 Sekunden/Karte)."),
        ]
        for heute, reps, sekunden, anzahl, minuten, text in faelle:
            lzv = self.gui.lzv = FakeVerwaltung(historie={"reps": {"anzahl": reps},
                                                          "zeitdauer_heute": {"anzahl": sekunden}})
            self.assertEqual(self.gui.lernerfolg(heute=heute),
                             {"anzahl_wiederholungen": anzahl, "dauer_wiederholungen": minuten, "text": text})
            self.assertEqual(lzv.log, [("iterate_key_shelve", ("reps",), {"heute": heute, "alle": True}),
                                       ("gesamte_zeitdauer_heute", (), {"heute": heute})])
        self.assertEqual(self.gui.lernerfolg()["text"][:10], "Insgesamt ")


class PressGoodAusstehend(LernpultTestCase):

    def test_counts_per_kind_over_every_card_of_every_collection(self):
        gesehen = []

        def press_good(karte):
            gesehen.append((karte.name, karte.startzeit_tag))
            return karte.reps
        eins = FakeSammlung("Eins", karten={"a": kartendaten(reps=2), "b": kartendaten(reps=5, nur_reizung=True),
                                            "metadata": {"heute_falsch": {}}})
        zwei = FakeSammlung("Zwei", karten={"c": kartendaten(reps=7, nur_reizung=1),
                                            "d": kartendaten(reps=1, nur_reizung="ja")})
        self.gui.lzv = FakeVerwaltung([eins, FakeSammlung("Leer"), zwei], press_good=press_good, startzeit_tag=4)
        self.assertEqual(self.gui.berechne_press_good_ausstehend(), {"anzahl": 15, "reizung": 12, "kk": 3})
        self.assertEqual(sorted(gesehen), [("test", 4)] * 4)

    def test_walk_over_the_cards_as_pythons_loop(self):
        # In the loop's order, a unicode "metadata" skipped too, a dict
        # subclass read through its own item access, a collection that grows
        # meanwhile refused as the loop refuses it.
        class Protokoll(dict):
            def __getitem__(self, schluessel):
                gelesen.append(schluessel)
                return dict.__getitem__(self, schluessel)

        karten = dict(("k%d" % i, kartendaten(reps=i, nur_reizung=i % 2 == 0)) for i in range(40))
        karten[u"metadata"] = {}
        for sammlung in (karten, Protokoll(karten)):
            gesehen, gelesen = [], []

            def press_good(karte):
                gesehen.append(karte.reps)
                return karte.reps
            self.gui.lzv = FakeVerwaltung([FakeSammlung(karten=sammlung)], press_good=press_good)
            self.assertEqual(self.gui.berechne_press_good_ausstehend(), {"anzahl": 780, "reizung": 380, "kk": 400})
            self.assertEqual(gesehen, [sammlung[k]["reps"] for k in sammlung if k != "metadata"])
        self.assertEqual(len(gelesen), 2 * 40)

        def waechst(karte):
            karten["neu%d" % karte.reps] = kartendaten()
            return 1
        self.gui.lzv = FakeVerwaltung([FakeSammlung(karten=karten)], press_good=waechst)
        with self.assertRaises(RuntimeError):
            self.gui.berechne_press_good_ausstehend()

    def test_a_card_class_put_in_place_or_changed_gets_the_keywords(self):
        from kx7 import karteikarten
        echt = karteikarten.Karteikarte
        original = echt.__dict__["__init__"]
        aufrufe = []

        class Umgekehrt(echt):
            def __init__(self, startzeit_tag, name, hand):
                aufrufe.append((name, startzeit_tag))
                original(self, hand, name, startzeit_tag)

        def bis_mature(karte):
            return karte.reps
        karten = {"a": kartendaten(reps=2), "b": kartendaten(reps=3, nur_reizung=True)}
        self.gui.lzv = FakeVerwaltung([FakeSammlung(karten=karten)], press_good=bis_mature, startzeit_tag=4)
        self.ersetzen(self.lernpult, "Karteikarte", Umgekehrt)
        self.assertEqual(self.gui.berechne_press_good_ausstehend(), {"anzahl": 5, "reizung": 3, "kk": 2})
        self.assertEqual(aufrufe, [("test", 4)] * 2)
        self.lernpult.Karteikarte = echt

        # The class's own __init__ replaced by the counter after the first card.
        def neu(self, startzeit_tag, name, hand):
            aufrufe.append(name)
            original(self, hand, name, startzeit_tag)

        def ersetzt_nach_der_ersten(karte):
            echt.__init__ = neu
            return karte.reps
        self.addCleanup(setattr, echt, "__init__", original)
        del aufrufe[:]
        self.gui.lzv = FakeVerwaltung([FakeSammlung(karten=karten)], press_good=ersetzt_nach_der_ersten)
        self.assertEqual(self.gui.berechne_press_good_ausstehend(), {"anzahl": 5, "reizung": 3, "kk": 2})
        self.assertEqual(aufrufe, ["test"])
        echt.__init__ = original
        self.gui.lzv = FakeVerwaltung([FakeSammlung(karten=karten)], press_good=bis_mature)
        self.assertEqual(self.gui.berechne_press_good_ausstehend(), {"anzahl": 5, "reizung": 3, "kk": 2})

        # A card class whose __init__ gets new code in place, as a reloader
        # does: the class stays the same object with the same version.
        class Nachgeladen(echt):
            def __init__(self, hand, name, startzeit_tag):
                aufrufe.append("alt")
                original(self, hand, name, startzeit_tag)
        self.ersetzen(self.lernpult, "Karteikarte", Nachgeladen)
        del aufrufe[:]
        self.assertEqual(self.gui.berechne_press_good_ausstehend(), {"anzahl": 5, "reizung": 3, "kk": 2})
        self.assertEqual(aufrufe, ["alt"] * 2)
        Nachgeladen.__init__.im_func.func_code = Umgekehrt.__init__.im_func.func_code
        del aufrufe[:]
        self.assertEqual(self.gui.berechne_press_good_ausstehend(), {"anzahl": 5, "reizung": 3, "kk": 2})
        self.assertEqual(aufrufe, [("test", 3)] * 2)

    def test_no_collection_and_a_broken_card(self):
        self.gui.lzv = FakeVerwaltung()
        self.assertEqual(self.gui.berechne_press_good_ausstehend(), {"anzahl": 0, "reizung": 0, "kk": 0})
        karte = kartendaten()
        del karte["due"]
        self.gui.lzv = FakeVerwaltung([FakeSammlung(karten={"a": karte})])
        with self.assertRaises(KeyError):
            self.gui.berechne_press_good_ausstehend()


class GesamteLerndauer(LernpultTestCase):

    def verwaltung(self, historie=None, t=6, reizung=5, kk=7):
        """A manager whose new card needs t answers, with outstanding answers of both kinds."""
        karten = {"r": kartendaten(reps=reizung, nur_reizung=True), "k": kartendaten(reps=kk)}

        def press_good(karte):
            # the record-less test card carries no name
            return karte.reps if hasattr(karte, "name") else t
        lzv = FakeVerwaltung([FakeSammlung(karten=karten)], historie=historie, press_good=press_good)
        return lzv

    def test_worked_example_without_history(self):
        lzv = self.gui.lzv = self.verwaltung()
        self.assertEqual(self.gui.gesamte_lerndauer_berechnen(reizungsanzahl=2, karteikartenanzahl=3), (0.6, 149.0))
        schluessel = [(args[0], kw) for name, args, kw in lzv.log if name == "iterate_key_shelve"]
        self.assertEqual(schluessel, [(k, {"heute": False, "alle": False})
                                      for k in ("zeitdauer_heute", "reps_kk", "reps_reizung")])

    def test_averages_from_the_history(self):
        historie = {"zeitdauer_heute": {"anzahl": 130, "reizung": 90, "kk": 40},
                    "reps_reizung": {"anzahl": 3}, "reps_kk": {"anzahl": 8}}
        self.gui.lzv = self.verwaltung(historie)
        self.assertEqual(self.gui.gesamte_lerndauer_berechnen(2, 3), (0.6, 30.0 * 5 + 5.0 * 7))
        # no bidding cards counted by the caller: the bidding share is 0.0 despite the history
        self.gui.lzv = self.verwaltung(historie)
        self.assertEqual(self.gui.gesamte_lerndauer_berechnen(0, 5), (0.6, 35.0))

    def test_a_time_is_read_only_where_repetitions_are_recorded(self):
        # No bidding repetitions yet: the fixed pace, so a history without a bidding time is fine.
        historie = {"zeitdauer_heute": {"anzahl": 40, "kk": 40}, "reps_reizung": {"anzahl": 0},
                    "reps_kk": {"anzahl": 8}}
        self.gui.lzv = self.verwaltung(historie)
        self.assertEqual(self.gui.gesamte_lerndauer_berechnen(2, 3), (0.6, 20.0 * 5 + 5.0 * 7))

    def test_edge_cases(self):
        self.gui.lzv = lzv = self.verwaltung()
        self.assertEqual(self.gui.gesamte_lerndauer_berechnen(0, 0), (0, 0))
        self.assertNotIn("iterate_key_shelve", lzv.namen())
        self.gui.lzv = self.verwaltung(reizung=20, kk=20)
        self.assertEqual(self.gui.gesamte_lerndauer_berechnen(1, 1)[0], round(1 - 40 / 12.0, 4))
        self.gui.lzv = self.verwaltung(t=0)
        with self.assertRaises(ZeroDivisionError):
            self.gui.gesamte_lerndauer_berechnen(1, 1)
        with self.assertRaises(TypeError):
            self.gui.gesamte_lerndauer_berechnen(None, 1)


if __name__ == "__main__":
    unittest.main()
