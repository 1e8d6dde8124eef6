# -*- coding: utf-8 -*-
"""Statistik_erfolgreich_prozent_berechnen: the figure methods and do, against
a fake collection that records which queries are made with which arguments."""
import unittest

from kx7 import karteikarten

Statistik = karteikarten.Statistik_erfolgreich_prozent_berechnen


def halter(*bezeichner):
    h = karteikarten.Kartenhalter()
    for nr, b in enumerate(bezeichner):
        h.add_karte(b, {"fudge": nr})
    return h


class FakeSammlung(object):
    """Answers each query from `antworten` (a callable is called with the
    query's arguments) and records (name, args, kwargs) of every call."""

    def __init__(self, **antworten):
        self.antworten = antworten
        self.aufrufe = []

    def __getattr__(self, name):
        if name.startswith("_") or name not in self.antworten:
            raise AttributeError("unexpected query %s" % name)

        def abfrage(*args, **kwargs):
            self.aufrufe.append((name, args, kwargs))
            antwort = self.antworten[name]
            return antwort(*args, **kwargs) if callable(antwort) else antwort
        return abfrage


class Figuren(unittest.TestCase):
    """The pure figure methods, with the values they must give."""

    def setUp(self):
        self.s = Statistik(grenzwert_neu=10, grenzwert_wiederholungen=20, voraus=600, sammlung=FakeSammlung())

    def test_figure_table(self):
        s = self.s
        faelle = [
            (s.GW_neu_begrenzen_durch_karten_im_umlauf, [(4,), (12,), (10,)], [4, 10, 10]),
            (s.gw_anheben_mehr_erfolgreich_gelernt_als_vorgesehen, [(5, 7), (5, 3), (5, 5)], [7, 5, 5]),
            (s.bestimme_wiederholbare_anzahl, [(None,), ([],), (["a", "b", "a"],), ({"a", "b"},)], [0, 0, 3, 2]),
            (s.bestimme_noch_wiederholbar_grenzwert, [(30, 5), (8, 5), (15, 5), (3, 25), (0, 5)], [15, 8, 15, 0, 0]),
            (s.bestimme_tatsaechliche_wiederholungen, [(15, 5), (0, 5), (-3, 5)], [20, 5, 5]),
            (s.bestimme_erfolgreiche, [(4, 2)], [6]),
            (s.bestimme_gesamt, [(4, 2)], [6]),
            (s.teile_erfolgreiche_auf, [([], ["a", "b", "a"]), (["a"], []), (["a"], None),
                                        (["a", "c"], ["a", "b", "a"]), (None, None)],
             [(3, 0), (0, 0), (0, 0), (2, 1), (0, 0)]),
        ]
        for methode, argumente, erwartet in faelle:
            self.assertEqual([methode(*a) for a in argumente], erwartet, methode.__name__)
        self.assertEqual(s.bestimme_wiederholbare_anzahl(["a"]).__class__, int)
        self.assertEqual(self.s.sammlung.aufrufe, [])

    def test_keywords_including_capital_W(self):
        s = self.s
        self.assertEqual(s.bestimme_gesamt(Wiederholungen=4, neue_angehoben_durch_mehr_gelernt=3), 7)
        self.assertEqual(s.GW_neu_begrenzen_durch_karten_im_umlauf(neue_verfuegbar=3), 3)
        self.assertEqual(s.teile_erfolgreiche_auf(wiederholte_karten=["a"], heute_faellig_gestellt=["b"]), (1, 0))
        self.assertRaises(TypeError, s.bestimme_gesamt, 4)
        self.assertRaises(TypeError, s.bestimme_erfolgreiche, 1, 2, 3)

    def test_anzahl_karten_im_umlauf(self):
        vier = halter("a", "b", "c", "d")
        faelle = [(None, (0, 4)), (["a", "b"], (2, 6)), (["a", "a"], (2, 6)), ([], (0, 4))]
        for heute, erwartet in faelle:
            self.assertEqual(self.s.bestimme_anzahl_karten_im_umlauf(vier, heute), erwartet)

    def test_documentation_texts(self):
        self.assertEqual(Statistik.GW_neu_begrenzen_durch_karten_im_umlauf.__doc__,
                         "Grenzwert kann nicht groesser sein als verfuegbare neue Karten")
        self.assertEqual(Statistik.bestimme_neue_karten_im_umlauf.__doc__.split("\n"), [
            "hier geht es darum:", "wenn mehr Karten bereits im Umlauf sind als der GW erlaubt,",
            "muss dieser hochgesetzt werden", "also werden alle Karten im Umlauf gesucht, aber auch nur diese",
            "", "return heute_faellig_bezeichner", "neue_karten Typ nicht sicher", "", "",
            "bei vorauslernen = False",
            "es geht um statistische Zwecke, diese werden stets ohne vorauslernen",
            "getan, daher sollte es hier schlichtweg egal sein"])
        self.assertEqual(Statistik.gw_anheben_mehr_erfolgreich_gelernt_als_vorgesehen.__doc__,
                         "Anpassung fuer Fall: mehr Karten erfolgreich gelernt als Grenzwert\nvorsieht")
        self.assertIsNone(Statistik.__doc__)
        self.assertIsNone(Statistik.bestimme_gesamt.__doc__)


class FigurenMitAbfragen(unittest.TestCase):
    """The figure methods that ask the collection."""

    def test_neue_karten_im_umlauf_gives_the_holder_and_due_identifiers(self):
        neu = halter("n1")
        s = Statistik(1, 2, 900, FakeSammlung(get_due_none=neu, get_faellige_cards=halter("f1", "f2")))
        ergebnis = s.bestimme_neue_karten_im_umlauf()
        self.assertIs(type(ergebnis), tuple)
        self.assertIs(ergebnis[0], neu)
        self.assertEqual(ergebnis[1], ["f1", "f2"])
        self.assertEqual(s.sammlung.aufrufe, [("get_due_none", (), {}),
                                              ("get_faellige_cards", (), {"voraus": 900, "vorauslernen": True})])

    def test_erfolgreich_wiederholte_karten(self):
        faelle = [(["a", "b", "a"], ["b"], {"a"}), (None, ["b"], set()), ([], [], set())]
        for wert, heute, erwartet in faelle:
            s = Statistik(1, 2, 600, FakeSammlung(get_metadata_heute=wert))
            self.assertEqual(s.bestimme_erfolgreich_wiederholte_karten(heute_faellig_gestellt=heute), erwartet)
            self.assertEqual(s.sammlung.aufrufe, [("get_metadata_heute", ("karte_erfolgreich_wiederholt",), {})])
        for wert, heute in [(None, None), (["a"], 3), (7, ["a"])]:
            s = Statistik(1, 2, 600, FakeSammlung(get_metadata_heute=wert))
            self.assertRaises(TypeError, s.bestimme_erfolgreich_wiederholte_karten, heute)

    def test_wiederholbare_karten_im_umlauf(self):
        class OhneBezeichner(object):
            def get_bezeichner(self):
                return None
        faelle = [(halter("a", "b", "c"), ["b"], {"a", "c"}),
                  (halter("a", "b", "c"), None, {"a", "b", "c"}),
                  (halter("a", "b", "c"), [], {"a", "b", "c"}),
                  (OhneBezeichner(), ["a"], set())]
        for faellig, neue, erwartet in faelle:
            s = Statistik(1, 2, 300, FakeSammlung(get_faellige_cards=faellig))
            ergebnis = s.bestimme_wiederholbare_karten_im_umlauf(neue=neue)
            self.assertEqual(ergebnis, erwartet)
            self.assertIsInstance(ergebnis, set)
            # only voraus, so that the query's own default for vorauslernen applies
            self.assertEqual(s.sammlung.aufrufe, [("get_faellige_cards", (), {"voraus": 300})])


def tagessammlung(**abweichend):
    """A collection's day: 3 new cards, h1 made due today and still due,
    r1..r3 due repetitions, 2 new cards learned, 4 repetitions successful."""
    antworten = dict(
        get_neue_karten_im_umlauf={"gesamt": ["n1", "n2", "n3"],
                                   "gesamt_nicht_angesehen": ["n3"],
                                   "heute_erstmalig_faellig_gestellt_noch_faellig": ["h1"]},
        get_due_none=halter("n1", "n2", "n3"),
        get_faellige_cards=halter("h1", "r1", "r2", "r3"),
        get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner=["s1", "s2"],
        get_bezeichner_wiederholt_erfolgreich=["w1", "w2", "w3", "w4"],
        set1_minus_set2=lambda a, b: [x for x in a if x not in b],
        get_bezeichner_neu_erfolgreich=["s1", "s2"],
    )
    antworten.update(abweichend)
    return FakeSammlung(**antworten)


class Do(unittest.TestCase):

    def test_construction_asks_nothing(self):
        sammlung = FakeSammlung()
        s = Statistik(5, 20, 600, sammlung)
        self.assertEqual((s.grenzwert_neu, s.grenzwert_wiederholungen, s.voraus, s.startzeit_tag), (5, 20, 600, 3))
        self.assertIs(s.sammlung, sammlung)
        self.assertEqual(s.dict_return, {})
        self.assertEqual(sammlung.aufrufe, [])
        self.assertRaises(TypeError, Statistik, 5, 20, 600)

    def test_day_figures_and_the_queries_made(self):
        sammlung = tagessammlung()
        s = Statistik(grenzwert_neu=5, grenzwert_wiederholungen=20, voraus=600, sammlung=sammlung)
        ergebnis = s.do()
        self.assertEqual(ergebnis, {
            "neue_begrenzt_durch_verfuegbare_karten": 3,
            "anzahl_neu_erfolgreich": 2,
            "erfolgreich_wiederholte_karten": ["w1", "w2", "w3", "w4"],
            "neue_verfuegbar": 3,
            "heute_faellig_gestellt_anzahl": 1,
            "anzahl_wiederholungen_erfolgreich": 4,
            "neue_angehoben_durch_mehr_gelernt": 3,
            "wiederholbare_im_umlauf": {"h1"},            # the due cards not repeatable
            "anzahl_wiederholbare_im_umlauf": 3,          # counted from the step-9 list
            "noch_wiederholbar_grenzwert": 3,
            "tatsaechliche_Wiederholungen": 7,
            "anzahl_erfolgreich": 6,
            "gesamt": 10,
        })
        self.assertIs(ergebnis["erfolgreich_wiederholte_karten"],
                      sammlung.antworten["get_bezeichner_wiederholt_erfolgreich"])
        self.assertEqual(sammlung.aufrufe, [
            ("get_neue_karten_im_umlauf", (), {}),
            ("get_due_none", (), {}),
            ("get_faellige_cards", (), {"voraus": 600, "vorauslernen": True}),
            ("get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner", (), {}),
            ("get_bezeichner_wiederholt_erfolgreich", (), {"voraus": 600}),
            ("set1_minus_set2", (["h1", "r1", "r2", "r3"], ["h1"]), {}),
            ("get_faellige_cards", (), {"voraus": 600}),
        ])
        erstmalig = sammlung.antworten["get_neue_karten_im_umlauf"]["heute_erstmalig_faellig_gestellt_noch_faellig"]
        self.assertIs(sammlung.aufrufe[5][1][1], erstmalig)

    def test_new_cards_learned_beyond_the_limit_raise_it(self):
        sammlung = tagessammlung(get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner=["s1", "s2", "s3", "s4"],
                                 get_bezeichner_wiederholt_erfolgreich=["w1"] * 25)
        ergebnis = Statistik(2, 20, 600, sammlung).do()
        self.assertEqual(ergebnis["neue_begrenzt_durch_verfuegbare_karten"], 2)
        self.assertEqual(ergebnis["neue_angehoben_durch_mehr_gelernt"], 4)
        self.assertEqual(ergebnis["noch_wiederholbar_grenzwert"], 0)
        self.assertEqual(ergebnis["tatsaechliche_Wiederholungen"], 25)
        self.assertEqual(ergebnis["anzahl_erfolgreich"], 29)
        self.assertEqual(ergebnis["gesamt"], 29)

    def test_empty_collection(self):
        sammlung = tagessammlung(
            get_neue_karten_im_umlauf={"gesamt": [], "heute_erstmalig_faellig_gestellt_noch_faellig": []},
            get_due_none=halter(), get_faellige_cards=halter(),
            get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner=[],
            get_bezeichner_wiederholt_erfolgreich=[])
        ergebnis = Statistik(5, 20, 600, sammlung).do()
        self.assertEqual(len(ergebnis), 13)
        for key, wert in ergebnis.items():
            self.assertFalse(wert, key)

    def test_empty_step_nine_list_counts_zero(self):
        sammlung = tagessammlung(set1_minus_set2=[])
        ergebnis = Statistik(5, 20, 600, sammlung).do()
        self.assertEqual(ergebnis["wiederholbare_im_umlauf"], {"h1", "r1", "r2", "r3"})
        self.assertEqual(ergebnis["anzahl_wiederholbare_im_umlauf"], 0)
        self.assertEqual(ergebnis["noch_wiederholbar_grenzwert"], 0)

    def test_each_call_measures_anew_into_a_new_dict(self):
        sammlung = tagessammlung()
        s = Statistik(5, 20, 600, sammlung)
        erstes = s.do()
        sammlung.antworten["get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner"] = ["s1"]
        zweites = s.do()
        self.assertIsNot(erstes, zweites)
        self.assertIsNot(erstes, s.dict_return)
        self.assertEqual((erstes["anzahl_neu_erfolgreich"], zweites["anzahl_neu_erfolgreich"]), (2, 1))
        self.assertEqual(s.dict_return, {})
        self.assertEqual(len(sammlung.aufrufe), 14)

    def test_only_the_second_element_of_the_circulation_pair_counts(self):
        class MitEigenemUmlauf(Statistik):
            def bestimme_neue_karten_im_umlauf(self):
                return iter([object(), ["x", "y"]])      # any pair of two items

        sammlung = tagessammlung(set1_minus_set2=lambda a, b: a)
        ergebnis = MitEigenemUmlauf(5, 20, 600, sammlung).do()
        self.assertEqual(ergebnis["anzahl_wiederholbare_im_umlauf"], 2)
        self.assertNotIn("get_due_none", [a[0] for a in sammlung.aufrufe])

    def test_failures_reach_the_caller(self):
        class Umlauf(Statistik):
            paar = None

            def bestimme_neue_karten_im_umlauf(self):
                return self.paar

        faelle = [
            (dict(get_neue_karten_im_umlauf={"gesamt": []}), None, KeyError),
            (dict(get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner=None), None, TypeError),
            (dict(get_bezeichner_wiederholt_erfolgreich=None), None, TypeError),
            ({}, (1, 2, 3), ValueError),
            ({}, (1,), ValueError),
            ({}, 5, TypeError),
        ]
        for abweichend, paar, fehler in faelle:
            klasse = Statistik if paar is None else Umlauf
            s = klasse(5, 20, 600, tagessammlung(**abweichend))
            s.paar = paar
            self.assertRaises(fehler, s.do)
            self.assertEqual(s.dict_return, {})


class DebugStatus(unittest.TestCase):

    def setUp(self):
        self.alt = karteikarten.debug_status

    def tearDown(self):
        karteikarten.debug_status = self.alt

    def abfragen(self, sammlung):
        return [a[0] for a in sammlung.aufrufe]

    def test_check_runs_only_when_debug_status_equals_true(self):
        for status, geprueft in [(True, True), (1, True), (False, False), ("ja", False), (None, False)]:
            karteikarten.debug_status = status
            sammlung = tagessammlung()
            Statistik(5, 20, 600, sammlung).do()
            self.assertEqual("get_bezeichner_neu_erfolgreich" in self.abfragen(sammlung), geprueft, status)
            if geprueft:
                self.assertEqual(self.abfragen(sammlung)[4], "get_bezeichner_neu_erfolgreich")

    @unittest.skipUnless(__debug__, "asserts are off under python -O")
    def test_a_wrong_count_fails_the_assert(self):
        karteikarten.debug_status = True
        sammlung = tagessammlung(get_bezeichner_neu_erfolgreich=["s1"])
        self.assertRaises(AssertionError, Statistik(5, 20, 600, sammlung).do)
        karteikarten.debug_status = False
        self.assertEqual(Statistik(5, 20, 600, sammlung).do()["anzahl_neu_erfolgreich"], 2)


if __name__ == "__main__":
    unittest.main()
