# -*- coding: utf-8 -*-
"""Today's per-day metadata entries and the due cards of a plain card dict."""
import unittest

import common_functions
from hilfen import TAGESBEGINN, FakeVerwaltung, LernpultTestCase, kartendaten, lokal


class Datum(object):
    """A learning-day date that is no text: it differs from the day text as a key."""

    def __init__(self, jahr, monat, tag):
        self.year, self.month, self.day = jahr, monat, tag

    def __eq__(self, anderes):
        return isinstance(anderes, Datum) and (self.year, self.month, self.day) == \
            (anderes.year, anderes.month, anderes.day)

    def __hash__(self):
        return hash((self.year, self.month, self.day))


HEUTE = Datum(2026, 5, 3)
TEXT = "2026-5-3"


class Tageswerte(LernpultTestCase):

    def setUp(self):
        LernpultTestCase.setUp(self)
        self.gefragt = []

        class Zeit(common_functions.Common_functions):
            def get_datum_string_startzeit(zeit, startzeit):
                self.gefragt.append(startzeit)
                return HEUTE
        self.ersetzen(self.lernpult, "cf", Zeit())

    def alle_drei(self, metadata, key):
        return (self.gui.get_cards_metadata(metadata=metadata, key=key),
                self.gui.get_karten_metadata_heute(metadata, key),
                self.gui.get_anzahl_metadata_heute(metadata=metadata, key=key))

    def test_set_methods(self):
        metadata = {"heute_falsch": {HEUTE: ["a", "b", "a"], Datum(2026, 5, 2): ["z"], TEXT: ["t"]},
                    "leer": {HEUTE: []}, "gestern": {Datum(2026, 5, 2): ["z"]}, "nichts": {HEUTE: None}}
        faelle = [("heute_falsch", set(["a", "b"]), 2), ("leer", set(), 0), ("gestern", set(), 0),
                  ("fehlt", set(), 0), ("nichts", set(), 0)]
        for key, menge, anzahl in faelle:
            self.assertEqual(self.alle_drei(metadata, key), (menge, menge, anzahl), key)
        self.assertEqual(set(self.gefragt), set([0]))  # no manager: start hour 0

    def test_the_start_hour_is_the_managers(self):
        self.gui.lzv = FakeVerwaltung(startzeit_tag=5)
        self.gui.get_cards_metadata({}, "k")
        self.gui.get_anzahl_metadata_heute_nur_zahl({}, "k")
        self.assertEqual(self.gefragt, [5, 5])

    def test_empty_result_of_get_karten_metadata_heute_is_a_new_set(self):
        leer = set()
        self.gui.get_cards_metadata = lambda metadata, key: leer
        self.assertIsNot(self.gui.get_karten_metadata_heute({}, "k"), leer)
        voll = set([1])
        self.gui.get_cards_metadata = lambda metadata, key: voll
        self.assertIs(self.gui.get_karten_metadata_heute({}, "k"), voll)

    def test_number_under_todays_day_text(self):
        liste = ["wie", "gespeichert"]
        metadata = {"anzahl": {TEXT: 4, HEUTE: 9}, "liste": {TEXT: liste}, "nur_datum": {HEUTE: 9}}
        faelle = [(metadata, "anzahl", 4), (metadata, "nur_datum", 0), (metadata, "fehlt", 0),
                  ({}, "anzahl", 0), (None, "anzahl", 0)]
        for daten, key, erwartet in faelle:
            self.assertEqual(self.gui.get_anzahl_metadata_heute_nur_zahl(metadata=daten, key=key), erwartet, key)
        self.assertIs(self.gui.get_anzahl_metadata_heute_nur_zahl(metadata, "liste"), liste)

    def test_errors_reach_the_caller(self):
        with self.assertRaises(TypeError):
            self.gui.get_cards_metadata(None, "k")
        with self.assertRaises(TypeError):
            self.gui.get_anzahl_metadata_heute({"k": {HEUTE: 3}}, "k")


class AnonymeSammlung(LernpultTestCase):

    def test_cards_due_by_the_end_of_the_learn_ahead_window(self):
        self.gui.lzv = FakeVerwaltung()
        tag = 86400
        karten = {"genau": kartendaten(due=TAGESBEGINN), "spaeter": kartendaten(due=TAGESBEGINN + 1),
                  "frueh": kartendaten(due=TAGESBEGINN - tag), "done": kartendaten(due="done"),
                  "nie": kartendaten(due=None), "null": kartendaten(due=0), "metadata": {"heute_falsch": {}}}
        self.assertEqual(self.gui.get_due_anonyme_haendesammlung(haendesammlung=karten), 2)
        self.assertEqual(self.gui.get_due_anonyme_haendesammlung({}), 0)
        # the view's own learn-ahead days move the limit, not the manager's
        self.gui.vorauslernen = 1
        self.gui.lzv.vorauslernen_tage = 5
        karten["morgen"] = kartendaten(due=TAGESBEGINN + tag)
        self.assertEqual(self.gui.get_due_anonyme_haendesammlung(karten), 4)

    def test_the_start_of_the_day_is_asked_before_the_learn_ahead_seconds(self):
        self.gui.lzv = FakeVerwaltung()
        gefragt = []

        class Zeit(object):
            def vorauslernen_sekunden_berechnen(self, vorauslernen_tage):
                gefragt.append("zeitberechnung")
                raise KeyError("zeitberechnung")
        self.gui.lzv.zeitberechnung = Zeit()
        alt = common_functions.Common_functions.get_startzeit_tag_today

        def tagesbeginn(cf, startzeit):
            gefragt.append("cf")
            raise KeyError("cf")
        common_functions.Common_functions.get_startzeit_tag_today = tagesbeginn
        try:
            with self.assertRaises(KeyError) as fehler:
                self.gui.get_due_anonyme_haendesammlung({})
        finally:
            common_functions.Common_functions.get_startzeit_tag_today = alt
        self.assertEqual((gefragt, fehler.exception.args), (["cf"], ("cf",)))

    def test_odd_collections_count_as_the_python_loop_counts_them(self):
        # Unicode and other keys, a key that equals "metadata" by its own __eq__, a
        # subclass of dict, and due values whose comparison changes the collection.
        self.gui.lzv = FakeVerwaltung()

        class Schluessel(object):
            def __init__(self, text):
                self.text = text

            def __eq__(self, anderer):
                return self.text == anderer

            def __hash__(self):
                return hash(self.text) + 1

        def python(karten):
            grenze = TAGESBEGINN
            return sum(1 for k in karten if not k == "metadata" and karten[k]["due"] != "done"
                       and karten[k]["due"] and karten[k]["due"] <= grenze)

        karten = {u"u": kartendaten(due=TAGESBEGINN), 7: kartendaten(due=1.0), (1, 2): kartendaten(due=2),
                  Schluessel("metadata"): {}, u"metadata": {}, Schluessel("x"): kartendaten(due=3)}
        karten.update(("k%d" % i, kartendaten(due=[None, "done", 5, TAGESBEGINN + 1][i % 4])) for i in range(40))
        self.assertEqual(self.gui.get_due_anonyme_haendesammlung(karten), python(karten))
        self.assertEqual(self.gui.get_due_anonyme_haendesammlung(type("D", (dict,), {})(karten)), python(karten))

        class Wachsend(object):
            # A due value whose comparison adds a card, as the loop meets it.
            def __init__(self, karten):
                self.karten = karten

            def __le__(self, anderer):
                self.karten["neu%d" % len(self.karten)] = kartendaten(due=1)
                return True
        wachsend = dict(("k%d" % i, kartendaten(due=1)) for i in range(20))
        wachsend["w"] = kartendaten(due=Wachsend(wachsend))
        with self.assertRaises(RuntimeError) as fehler:
            self.gui.get_due_anonyme_haendesammlung(wachsend)
        self.assertEqual(str(fehler.exception), "dictionary changed size during iteration")

        class Tauschend(object):
            # A due value whose comparison puts other cards in place of the others, the size kept.
            def __init__(self, karten, selbst):
                self.karten, self.selbst = karten, selbst

            def __le__(self, anderer):
                for k in self.karten:
                    if k != self.selbst:
                        self.karten[k] = kartendaten(due="done")
                return True

        def tauschend():
            karten = dict(("k%d" % i, kartendaten(due=1)) for i in range(12))
            erster = next(iter(karten))  # met first, so the cards it replaces are met after it
            karten[erster] = kartendaten(due=Tauschend(karten, erster))
            return karten
        gezaehlt = self.gui.get_due_anonyme_haendesammlung(tauschend())
        self.assertEqual((gezaehlt, python(tauschend())), (1, 1))

    def test_card_without_due(self):
        self.gui.lzv = FakeVerwaltung()
        karte = kartendaten()
        del karte["due"]
        with self.assertRaises(KeyError):
            self.gui.get_due_anonyme_haendesammlung({"a": karte})


if __name__ == "__main__":
    unittest.main()
