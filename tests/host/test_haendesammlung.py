# -*- coding: utf-8 -*-
import copy
import pickle
import sys
import unittest

from hilfen import AppDataTestCase, karteikarten_modul, lokal

from haendesammlung import RESET_WERTE, Haendesammlung, Haendesammlung_vergessen
from pickle_dump import PickleDump

KK = karteikarten_modul()

HEUTE = "2026-12-26"
JETZT = lokal(2026, 12, 26, 14, 20, 5)
TAGESENDE = lokal(2026, 12, 27, 3)


def karte(due, status="learned", pfn=0, pfw=0, **felder):
    daten = dict((f, copy.copy(w)) for f, w in RESET_WERTE)
    daten.update(due=due, learnstatus=status, fudge=0, permanent_fudge_neu=pfn, permanent_fudge_wdh=pfw,
                 fragetext="F", antworttext="A")
    daten.update(felder)
    return daten


def beispiel():
    """A collection at 2026-12-26 14:20:05 with one card of each kind."""
    karten = {
        "K-1": karte(None, "learning", pfn=2, pfw=6),                  # new
        "K-2": karte(None, "learning", pfn=1, pfw=5),                  # new
        "K-3": karte(JETZT - 60, "learning", pfw=4),                   # made due today, in its steps
        "K-4": karte(TAGESENDE + 86400, pfw=3),                        # made due today, learned
        "K-5": karte(lokal(2026, 12, 25, 3), pfw=2),                   # review, due since yesterday
        "K-6": karte(JETZT + 300, pfw=1),                              # review, due in 5 minutes
        "K-7": karte(JETZT + 4 * 86400, pfw=8),                        # repeated today, due in 4 days
        "K-10": karte("done", pfw=7),
        "metadata": {"heute_falsch": {}},                              # no card
    }
    del karten["K-10"]["fragetext"]                                    # a bidding-only card
    metadata = {
        "neue_karte_heute_faellig_gestellt": {HEUTE: ["K-3", "K-4"], "2026-12-25": ["K-1"]},
        "heute_schon_angesehen": {HEUTE: ["K-3", "K-4", "K-5"]},
        "karte_erfolgreich_wiederholt": {HEUTE: ["K-4", "K-7"]},
        "anzahl_neue_karten_in_sammlung_vorhanden": 8,
    }
    return Haendesammlung(zeitberechnung=None, vorauslernen=0, name="K", startzeit_tag=3,
                          metadata=metadata, karten=karten)


class EigenerZustand(Haendesammlung):
    """A collection whose own __getstate__ hands out its attribute dict."""

    def __getstate__(self):
        return dict(self.__dict__)


class Karte(object):
    """A flash card object as the engine hands it back."""

    def __init__(self, name, **felder):
        self.name = name
        self.__dict__.update(felder)


class SammlungTestCase(AppDataTestCase):
    JETZT = JETZT

    def setUp(self):
        AppDataTestCase.setUp(self)
        self.s = beispiel()


class KartenhalterTest(SammlungTestCase):

    def test_holder_queries(self):
        faelle = [
            (lambda s: s.get_due_none(), ["K-1", "K-2"]),
            (lambda s: s.get_faellige_cards(voraus=0), ["K-5", "K-3"]),
            (lambda s: s.get_faellige_cards(voraus=600, vorauslernen=True), ["K-5", "K-3", "K-6"]),
            (lambda s: s.get_due_vor_heute(), ["K-5"]),
            (lambda s: s.get_due_aber_nicht_heute_faellig(600), ["K-4", "K-7", "K-10"]),
            (lambda s: s.finde_beste_neue(anzahl=1, voraus=10), ["K-2"]),
        ]
        for abfrage, erwartet in faelle:
            halter = abfrage(self.s)
            self.assertIsInstance(halter, KK.Kartenhalter)
            self.assertEqual(halter.get_bezeichner(), erwartet)

            # the holder carries the collection's own card dicts, not copies
            for data, bezeichner in zip(halter.get_karten(), halter.get_bezeichner()):
                self.assertIs(data, self.s.karten[bezeichner])

    def test_queries_see_cards_added_removed_or_replaced_after_the_last_one(self):
        self.assertEqual(self.s.get_due_none().get_bezeichner(), ["K-1", "K-2"])
        self.s.karten["K-0"] = karte(None, "learning")       # a new card in a known dict
        self.assertEqual(self.s.get_due_none().get_bezeichner(), ["K-0", "K-1", "K-2"])
        del self.s.karten["K-1"]
        self.s.karten["K-9"] = karte(None, "learning")       # the same number of cards, other keys
        self.assertEqual(self.s.get_due_none().get_bezeichner(), ["K-0", "K-2", "K-9"])
        self.s.karten["K-9"] = "kein Datensatz"              # a value that is no card dict
        self.s.karten["K-2"] = karte(JETZT - 1)              # a card dict replaced by another
        self.assertEqual(self.s.get_due_none().get_bezeichner(), ["K-0"])
        self.assertEqual(self.s.get_faellige_cards(voraus=0).get_bezeichner(), ["K-5", "K-3", "K-2"])
        self.s.karten = {"A-1": karte(None, "learning")}    # a new card dict
        self.assertEqual(self.s.get_due_none().get_bezeichner(), ["A-1"])

    def test_a_record_replaced_by_one_with_a_value_that_cannot_be_compared(self):
        class Unvergleichbar(object):
            def __eq__(self, anderes):
                raise TypeError("nicht vergleichbar")
        self.assertEqual(self.s.get_due_none().get_bezeichner(), ["K-1", "K-2"])
        self.s.karten["K-2"] = dict(self.s.karten["K-2"], fragetext=Unvergleichbar(), due=Unvergleichbar())
        self.assertEqual(self.s.get_due_none().get_bezeichner(), ["K-1"])
        self.assertEqual(self.s.anzahl_due_none(), 1)

    def test_new_due_now_and_due_later_split_the_collection(self):
        # For every learning-ahead setting, as the distribution analyzer reads them.
        for tage in (0, 2, 30):
            self.s.set_vorauslernen_tage(zahl=tage)
            teile = [self.s.get_due_none(), self.s.get_due_aber_nicht_heute_faellig(600),
                     self.s.get_faellige_cards(600)]
            bezeichner = sum((h.get_bezeichner() for h in teile), [])
            self.assertEqual(sorted(bezeichner), sorted(b for b in self.s.karten if b != "metadata"), tage)

    def test_learning_ahead_widens_the_due_window(self):
        self.s.set_vorauslernen_tage(zahl=2)
        self.assertEqual(self.s.get_faellige_cards(voraus=0).get_bezeichner(), ["K-5", "K-3", "K-6", "K-4"])
        self.assertEqual(self.s.get_faellige_cards(voraus=0, vorauslernen=False).get_bezeichner(), ["K-5", "K-3"])
        self.assertEqual(self.s.get_due_today(voraus=0), 2)


class TagesstandTest(SammlungTestCase):

    def test_counts_and_identifier_lists_of_the_day(self):
        s = self.s
        self.assertEqual(s.get_anzahl_karten(), 8)
        self.assertEqual(s.anzahl_due_none(), 2)
        self.assertEqual(s.get_anzahl_vormals_neu_heute(), 2)
        self.assertEqual(s.get_neue_karten_im_umlauf(), {
            "gesamt": ["K-1", "K-2", "K-3", "K-4"],
            "gesamt_nicht_angesehen": ["K-1", "K-2"],
            "heute_erstmalig_faellig_gestellt_noch_faellig": ["K-3"],
        })
        self.assertEqual(s.get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner(), ["K-4"])
        self.assertEqual(s.get_bezeichner_heute_angesehen_nicht_erfolgreich_wiederholt(), ["K-3", "K-5"])
        self.assertEqual(s.get_anzahl_heute_angesehen_nicht_erfolgreich_wiederholt(), 2)
        self.assertEqual(s.get_bezeichner_wiederholt_erfolgreich(voraus=600), ["K-7"])
        self.assertEqual(s.anzahl_karte_erfolgreich_gelernt(), 2)
        self.assertEqual(s.get_anzahl_karte_alt_erfolgreich_wiederholt_heute(), 1)
        self.assertEqual(s.get_anzahl_karten_reizung_karteikarte(), (1, 7))
        self.assertEqual(s.set1_minus_set2(["a", "b", "a"], None), ["a", "b", "a"])
        self.assertEqual(s.set1_intersection_set2(["a", "b", "a"], ["a"]), ["a", "a"])

    def test_a_new_card_waiting_for_its_next_step_is_not_learned_yet(self):
        self.s.karten["K-3"]["due"] = JETZT + 600
        self.assertEqual(self.s.get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig(), ["K-3"])
        self.assertEqual(self.s.get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner(), ["K-4"])
        self.assertEqual(self.s.get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt_due_heute(), 0)

    def test_the_day_ends_at_the_start_hour(self):
        self.uhr_stellen(lokal(2026, 12, 27, 2, 59, 59))
        self.assertEqual(self.s.get_anzahl_vormals_neu_heute(), 2)
        self.uhr_stellen(lokal(2026, 12, 27, 3))
        self.assertEqual(self.s.get_anzahl_vormals_neu_heute(), 0)
        self.assertEqual(self.s.get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner(), [])


class NeueKartenTest(SammlungTestCase):

    def test_new_cards_that_may_still_be_made_due(self):
        faelle = [
            (dict(grenzwert_neue_karten=3), 1),
            (dict(grenzwert_neue_karten=10), 2),               # only two new cards are left
            (dict(grenzwert_neue_karten=10, neue_karten_soll=1), 1),
            (dict(grenzwert_neue_karten=2), 0),
            (dict(grenzwert_neue_karten=1), 0),                # never below 0
            (dict(grenzwert_neue_karten=None), 2),
            (dict(grenzwert_neue_karten=10, modus_vergessene_karten=True), 0),
        ]
        for argumente, erwartet in faelle:
            self.assertEqual(self.s.berechne_anzahl_neue_karten_faellig_stellbar(**argumente), erwartet, argumente)
        self.assertEqual(self.s.anzahl_neue_karten_faellig_stellbar(grenzwert_neue_karten=5), (3, 2))
        self.assertEqual([self.s.heute_faellig_gestellt_kleiner_grenzwert(grenzwert=g) for g in (2, 3, None)],
                         [False, True, True])

    def test_best_new_cards_follow_the_permanent_new_card_order(self):
        s = self.s
        s.karten["K-2"]["fudge"] = 17
        self.assertEqual(s.finde_beste_neue_karte(anzahl=5, neue_im_umlauf=5),
                         [(17, s.karten["K-2"], "K-2"), (0, s.karten["K-1"], "K-1")])
        self.assertEqual([t[2] for t in s.finde_beste_neue_karte(anzahl=5, neue_im_umlauf=1)], ["K-2"])
        self.assertEqual(s.finde_beste_neue_karte(anzahl=0, neue_im_umlauf=3), [])


class WiederholungenTest(SammlungTestCase):

    def test_possible_repetitions_hold_back_reviews_but_not_step_cards(self):
        faelle = [
            (dict(grenzwert_wiederholungen=0, voraus=0), 1),
            (dict(grenzwert_wiederholungen=5, voraus=0), 2),
            (dict(grenzwert_wiederholungen=5, voraus=600), 3),
            (dict(grenzwert_wiederholungen=5), 3),             # voraus defaults to 600
            (dict(grenzwert_wiederholungen=5, voraus=600, heute_erfolgreich_wiederholt=4), 2),
        ]
        for argumente, erwartet in faelle:
            self.assertEqual(self.s.get_anzahl_moegliche_wiederholungen(**argumente), erwartet, argumente)
        # today's correct answers count against the limit
        self.s.set_metadata(key="wiederholt_richtig", wert=4)
        self.s.set_metadata(key="alt_richtig", wert=1)
        self.assertEqual(self.s.get_anzahl_moegliche_wiederholungen(grenzwert_wiederholungen=5, voraus=600), 1)
        self.assertEqual(self.s.get_noch_faellige_cards(grenzwert_wiederholungen=5, grenzwert_neue_karten=None),
                         (5, 6))

    def test_best_cards_to_repeat(self):
        s = self.s
        ids = lambda **a: [t[2] for t in s.finde_beste_wiederholbare_karte(**a)]
        self.assertEqual(ids(anzahl=5, voraus=600, wiederholbare_im_umlauf_anzahl=5), ["K-3", "K-6", "K-5"])
        self.assertEqual(ids(anzahl=2, voraus=600, wiederholbare_im_umlauf_anzahl=5), ["K-3", "K-6"])
        self.assertEqual(ids(anzahl=5, voraus=600, wiederholbare_im_umlauf_anzahl=1), ["K-3"])
        self.assertEqual(ids(anzahl=5, voraus=0, wiederholbare_im_umlauf_anzahl=5), ["K-3", "K-5"])
        tripel = s.bezeichner_liste_to_identifier_liste(liste=["K-5", "fehlt", "metadata"])
        self.assertEqual(tripel, [(0, s.karten["K-5"], "K-5")])


    def test_a_subclass_with_step_cards_of_its_own_is_followed(self):
        class AlleStufen(Haendesammlung):
            @staticmethod
            def _ist_stufenkarte(karte):
                return True
        s = AlleStufen(name="K", karten=self.s.karten, metadata=self.s.metadata)
        self.assertEqual(s.get_anzahl_moegliche_wiederholungen(grenzwert_wiederholungen=0, voraus=600), 3)
        self.assertEqual([t[2] for t in s.finde_beste_wiederholbare_karte(anzahl=5, voraus=600)],
                         ["K-6", "K-5", "K-3"])


class MetadatenTest(SammlungTestCase):

    def test_set_metadata_adds_identifiers_once_and_replaces_other_values(self):
        s = Haendesammlung(name="K")
        s.set_metadata(key="heute_falsch", wert="K-1")
        s.set_metadata(key="heute_falsch", wert="K-1")
        s.set_metadata(key="heute_falsch", wert=u"K-2")
        self.assertEqual(s.metadata, {"heute_falsch": {HEUTE: ["K-1", u"K-2"]}})
        for wert in (5, [0, 30, 0, 0], [], 0):
            s.set_metadata(key="reps", wert=wert)
            self.assertEqual(s.get_metadata_heute("reps"), wert)
        kopie = s.get_metadata_heute(key="heute_falsch")
        kopie.append("K-9")
        self.assertEqual(s.get_metadata_heute(key="heute_falsch"), ["K-1", u"K-2"])
        self.assertIsNone(s.get_metadata_heute(key="gibt_es_nicht"))
        self.assertIsNone(s.get_metadata_heute(key="anzahl_neue_karten_in_sammlung_vorhanden"))

    def test_values_belong_to_their_learning_day(self):
        s = Haendesammlung(name="K")
        self.uhr_stellen(lokal(2026, 12, 27, 2, 59))
        s.set_metadata(key="neu", wert=3)
        self.uhr_stellen(lokal(2026, 12, 27, 3))
        self.assertIsNone(s.get_metadata_heute(key="neu"))
        s.set_metadata(key="neu", wert=1)
        self.assertEqual(s.metadata["neu"], {"2026-12-26": 3, "2026-12-27": 1})

    def test_remove_and_append(self):
        s = self.s
        s.metadata["again_in_queue"] = {HEUTE: ["K-3", "K-5", "K-3"], "2026-12-25": ["K-3"]}
        s.remove_from_metadata(key="again_in_queue", card=Karte("K-3"))
        self.assertEqual(s.metadata["again_in_queue"], {HEUTE: ["K-5"], "2026-12-25": ["K-3"]})
        s.remove_from_metadata(key="again_in_queue", card="K-5")
        s.remove_from_metadata(key="gibt_es_nicht", card=Karte("K-5"))
        self.assertEqual(s.get_metadata_heute(key="again_in_queue"), [])
        s.append_to_metadata(key="faellig_liste", wert=7, now="2026-12-20")
        s.append_to_metadata(key="faellig_liste", wert=7, now="2026-12-20")
        self.assertEqual(s.metadata["faellig_liste"], {"2026-12-20": [7, 7]})

    def test_day_comes_from_the_engines_time_service(self):
        class FesterDienst(object):
            def get_datum_string_startzeit(self, startzeit):
                return "2030-1-1"
        alt = getattr(KK, "cf", None)
        KK.cf = FesterDienst()
        try:
            self.s.set_metadata(key="reps", wert=2)
        finally:
            KK.cf = alt
        self.assertEqual(self.s.metadata["reps"], {"2030-1-1": 2})


class FudgeTest(SammlungTestCase):

    def test_fudge_numbers_from_the_shared_random_order(self):
        rs = [9, 8, 7, 6, 5, 4, 3, 2, 1, 0]
        self.s.fudge_erneuern(position=2, rs=rs)
        reihenfolge = ["K-1", "K-2", "K-3", "K-4", "K-5", "K-6", "K-7", "K-10"]
        self.assertEqual([self.s.karten[b]["fudge"] for b in reihenfolge], rs[2:10])
        self.assertEqual(rs, [9, 8, 7, 6, 5, 4, 3, 2, 1, 0])
        self.assertEqual(self.s.karten["metadata"], {"heute_falsch": {}})

    def test_too_short_an_order_changes_nothing(self):
        with self.assertRaises(ValueError):
            self.s.fudge_erneuern(position=5, rs=range(10))
        self.assertEqual(set(k["fudge"] for b, k in self.s.karten.items() if b != "metadata"), set([0]))


class LadenTest(SammlungTestCase):

    def test_fresh_cards_from_a_lesson_module(self):
        modul = {3: {"fragetext": "F3", "antworttext": "A3", "teiler": 0}, "4": {}, "Alpha-5": {}}
        karten = Haendesammlung(name="Beta").haendesammlung_karteikarten_info_neu_erstellen(modul=modul, name="Beta")
        self.assertEqual(sorted(karten), ["Alpha-5", "Beta-3", "Beta-4"])
        erwartet = dict(RESET_WERTE, fragetext="F3", antworttext="A3")
        self.assertEqual(dict((k, v) for k, v in karten["Beta-3"].items() if k != "fudge"), erwartet)
        self.assertIsNot(karten["Beta-3"]["beantwortungszeiten"], karten["Beta-4"]["beantwortungszeiten"])
        self.assertEqual(sorted(modul, key=str), [3, "4", "Alpha-5"])

    def test_permanent_order_numbers_and_missing_learning_fields(self):
        s = Haendesammlung(name="K", karten={
            "K-10": karte(None, pfn=None), "K-2": karte(None, pfn=None),
            "K-1": karte(7, pfn=5, reps=4), "K-3": {"fragetext": "neu im Modul"}})
        s.set_permanent_fudge(key="permanent_fudge_neu")
        self.assertEqual([s.karten[b]["permanent_fudge_neu"] for b in ("K-1", "K-2", "K-3", "K-10")], [5, 6, 7, 8])
        self.assertEqual((s.karten["K-1"]["due"], s.karten["K-1"]["reps"]), (7, 4))
        self.assertEqual((s.karten["K-3"]["due"], s.karten["K-3"]["learnstatus"]), (None, "learning"))

    def test_identifier_check(self):
        self.assertFalse(self.s.test_karten_enthaelt_falsche_bezeichner("K"))
        self.assertFalse(self.s.test_karten_enthaelt_falsche_bezeichner("K_vergessen"))
        self.s.karten["X-1"] = karte(None)
        self.assertTrue(self.s.test_karten_enthaelt_falsche_bezeichner("K"))


class ZurueckschreibenTest(SammlungTestCase):

    def test_card_object_is_written_back(self):
        antwortzeiten = [12]
        self.s.aendere_karteikarte_in_dictionary(karteikarte=Karte(
            "K-3", due=JETZT + 600, reps=1, steps_index=1, beantwortungszeiten=antwortzeiten,
            letzte_antwort="good"))
        record = self.s.karten["K-3"]
        self.assertEqual((record["due"], record["reps"], record["steps_index"], record["letzte_antwort"]),
                         (JETZT + 600, 1, 1, "good"))
        self.assertIs(record["beantwortungszeiten"], antwortzeiten)
        self.assertEqual(record["permanent_fudge_wdh"], 4)
        with self.assertRaises(KeyError):
            self.s.aendere_karteikarte_in_dictionary(karteikarte=Karte("K-99"))

    def test_bidding_hand_information_keeps_the_learning_fields(self):
        self.s.set_handinfo_nur_reizung(cardpointer="K-10", handinfo={"teiler": 2, "due": 0, "reps": 99,
                                                                      "fudge": -5, "nur_reizung": "nein"})
        record = self.s.karten["K-10"]
        self.assertEqual((record["teiler"], record["due"], record["reps"], record["fudge"], record["nur_reizung"]),
                         (2, "done", 0, 0, True))
        with self.assertRaises(KeyError):
            self.s.set_handinfo_nur_reizung(cardpointer="K-99", handinfo={})
        with self.assertRaises(TypeError):
            self.s.set_handinfo_nur_reizung(cardpointer="K-10", handinfo=["teiler"])


class SpeichernTest(SammlungTestCase):

    def test_saving_goes_through_the_engines_store(self):
        aufrufe = []

        class Speicher(object):
            def save_haendesammlung(self, name, dictionary):
                aufrufe.append((name, dictionary))
        alt = getattr(KK, "pd", None)
        KK.pd = Speicher()
        try:
            self.s.dictionary_speichern(name="K", dictionary=self.s, modus=True)
        finally:
            KK.pd = alt
        self.assertEqual(aufrufe, [("K", self.s)])

    def test_saving_without_an_engine_store_uses_the_program_store(self):
        alt = getattr(KK, "pd", None)
        KK.pd = None
        try:
            self.s.dictionary_speichern(name="K", dictionary=self.s, modus=False)
        finally:
            KK.pd = alt
        geladen, _ = PickleDump().get_haendesammlung(name="K")
        self.assertEqual(geladen.karten["K-5"], self.s.karten["K-5"])
        self.assertEqual(geladen.metadata, self.s.metadata)


class KopienTest(SammlungTestCase):

    def test_copies_are_independent(self):
        # after queries
        self.s.get_faellige_cards(voraus=600)
        self.s.finde_beste_neue_karte(anzahl=1)
        for kopie in (copy.deepcopy(self.s), pickle.loads(pickle.dumps(self.s, 2)), self.s.clone()):
            self.assertIs(type(kopie), Haendesammlung)
            self.assertEqual(kopie.karten, self.s.karten)
            self.assertEqual(kopie.get_faellige_cards(voraus=600).get_bezeichner(), ["K-5", "K-3", "K-6"])
            kopie.karten["K-1"]["reps"] = 50
            kopie.remove_card("K-2")
            kopie.metadata["heute_schon_angesehen"][HEUTE].append("K-1")
        self.assertEqual(self.s.karten["K-1"]["reps"], 0)
        self.assertIn("K-2", self.s.karten)
        self.assertEqual(self.s.metadata["heute_schon_angesehen"][HEUTE], ["K-3", "K-4", "K-5"])

    def test_the_attributes_and_a_subclass_state_copy_after_queries(self):
        s = EigenerZustand(name="K", karten=beispiel().karten, metadata=beispiel().metadata)
        for sammlung in (self.s, s):
            vorher = sorted(vars(sammlung))
            sammlung.get_faellige_cards(voraus=600)
            sammlung.finde_beste_wiederholbare_karte(anzahl=1)
            sammlung.get_anzahl_moegliche_wiederholungen(grenzwert_wiederholungen=1)
            # queries leave the collection's attributes as they were
            self.assertEqual(sorted(vars(sammlung)), vorher)
            for kopie in (copy.deepcopy(vars(sammlung)), pickle.loads(pickle.dumps(vars(sammlung), 2)),
                          pickle.loads(pickle.dumps(vars(sammlung), 0))):
                self.assertEqual(kopie, vars(sammlung))
        for kopie in (copy.deepcopy(s), pickle.loads(pickle.dumps(s, 2)), pickle.loads(pickle.dumps(s, 0))):
            self.assertIs(type(kopie), EigenerZustand)
            self.assertEqual(kopie.get_faellige_cards(voraus=600).get_bezeichner(), ["K-5", "K-3", "K-6"])
            kopie.karten["K-6"]["due"] = None
            self.assertEqual(kopie.get_faellige_cards(voraus=600).get_bezeichner(), ["K-5", "K-3"])
        self.assertEqual(s.get_faellige_cards(voraus=600).get_bezeichner(), ["K-5", "K-3", "K-6"])

    def test_nothing_of_a_collection_is_kept_once_it_is_gone(self):
        karten = beispiel().karten
        vorher = sys.getrefcount(karten)
        s = Haendesammlung(name="K", karten=karten)
        s.get_faellige_cards(voraus=600)
        s.finde_beste_neue_karte(anzahl=1)
        del s
        self.assertEqual(sys.getrefcount(karten), vorher)

    def test_a_collection_that_its_cards_refer_to_is_freed_by_the_collector(self):
        import gc
        import weakref
        verweise = []
        for _ in range(3):
            s = beispiel()
            for karte in s.karten.values():
                karte["sammlung"] = s  # a cycle through the cards
            s.get_faellige_cards(voraus=600)
            s.finde_beste_neue_karte(anzahl=1)
            verweise.append(weakref.ref(s))
            del s, karte
        gc.collect()
        self.assertEqual([v() for v in verweise], [None] * 3)

    def test_forgotten_cards_collection(self):
        self.s.karten["K-5"]["zuletzt_vergessen"] = JETZT - 3600
        self.s.karten["K-6"]["zuletzt_vergessen"] = JETZT - 7200
        self.assertEqual(self.s.get_vergessene_karten(zeitpunkt_vergangenheit=JETZT - 7200), set(["K-5"]))

        v = Haendesammlung_vergessen(zeitberechnung=None, vorauslernen=0, name="K", startzeit_tag=3)
        self.assertEqual(v.name, "K_vergessen")
        self.assertEqual(Haendesammlung_vergessen(name="K_vergessen").name, "K_vergessen")
        v.clone_haendesammlung(self.s)
        self.assertEqual(sorted(v.karten), ["K-5", "K-6"])
        v.karten["K-5"]["reps"] = 9
        v.metadata["heute_schon_angesehen"][HEUTE] = []
        self.assertEqual(self.s.karten["K-5"]["reps"], 0)
        self.assertEqual(self.s.metadata["heute_schon_angesehen"][HEUTE], ["K-3", "K-4", "K-5"])
        v.dictionary_speichern(name=v.name, dictionary=v, modus=False)
        self.assertIn("sammlung_K_vergessen.eps", self.settings_dateien())
        self.assertNotIn("sammlung_K.eps", self.settings_dateien())


class StatistikTest(SammlungTestCase):

    def test_statistics_are_built_on_the_engines_class(self):
        aufrufe = []

        class Statistik(object):
            def __init__(self, **argumente):
                aufrufe.append(argumente)

            def do(self):
                return {"ergebnis": 1}
        alt = KK.Statistik_erfolgreich_prozent_berechnen
        KK.Statistik_erfolgreich_prozent_berechnen = Statistik
        try:
            ergebnis = self.s.statistik_erfolgreich_prozent_berechnen(grenzwert_neu=5, grenzwert_wiederholungen=0)
        finally:
            KK.Statistik_erfolgreich_prozent_berechnen = alt
        self.assertEqual(ergebnis, {"ergebnis": 1})
        self.assertEqual(aufrufe, [dict(grenzwert_neu=5, grenzwert_wiederholungen=0, voraus=600, sammlung=self.s)])


if __name__ == "__main__":
    unittest.main()
