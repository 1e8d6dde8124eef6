# -*- coding: utf-8 -*-
"""The display-state selection on a stand-in controller and lesson hand."""
import unittest

from kx7 import zustandswahl
from steuerung import Steuerung


class Hand(object):
    """The attributes of a lesson hand that the selection reads and writes."""

    def __init__(self, loesung, hypstate="gestartet"):
        self.loesung = loesung
        self.hypstate = hypstate
        self.statekarten = []
        self.statequote = ""


KARTEN = ["S-A", "H-K"]


def steuerung_mit(loesung, **kw):
    hypstate = kw.pop("hypstate", "gestartet")
    return Steuerung(Hand(loesung, hypstate), **kw)


class Option(object):
    """An option menu that fails when asked."""

    def __init__(self, fehler):
        self.fehler = fehler

    def __call__(self):
        raise self.fehler


class EntscheideWelcherStateTest(unittest.TestCase):

    def test_copies_cards_quote_and_instruction_of_the_current_state(self):
        eintrag = [KARTEN, [u"Zitat", {"tief": 1}], u"Spielen Sie Pik"]
        loesung = {"ende": 3, "gethypstate": {2: {1: [[], "", None], 3: eintrag}}}
        st = steuerung_mit(loesung, statenr=2, hypstatenr=3)
        ergebnis = zustandswahl.entscheide_welcher_state(st)
        hand = st.hand
        self.assertEqual(vars(ergebnis), {})
        self.assertIs(hand.statekarten, KARTEN)
        self.assertIs(hand.statekarte, KARTEN)
        self.assertIs(hand.statequote, eintrag[1])
        # the controller's quote is a deep copy
        self.assertEqual(st.statequote, eintrag[1])
        self.assertIsNot(st.statequote, eintrag[1])
        self.assertIsNot(st.statequote[1], eintrag[1][1])
        self.assertEqual(st.state_anweisung, u"Spielen Sie Pik")
        self.assertEqual(loesung["gethypstate"][2][1], [[], "", None])

    def test_missing_levels_are_created_once_and_then_found(self):
        faelle = [
            ({}, {"gethypstate": {1: {2: [[], ""]}}}),
            # the state exists: only its missing hypothetical state is added
            ({"gethypstate": {1: {1: [KARTEN, "a"]}}}, {"gethypstate": {1: {1: [KARTEN, "a"], 2: [[], ""]}}}),
            # keys are used as the controller holds them: "1" is not 1
            ({"gethypstate": {"1": {"2": [KARTEN, "a"]}}},
             {"gethypstate": {"1": {"2": [KARTEN, "a"]}, 1: {2: [[], ""]}}}),
        ]
        for loesung, erwartet in faelle:
            st = steuerung_mit(loesung, statenr=1, hypstatenr=2)
            zustandswahl.entscheide_welcher_state(objekt=st)
            self.assertEqual(loesung, erwartet)
            neu = loesung["gethypstate"][1][2]
            self.assertIs(st.hand.statekarten, neu[0])
            self.assertIs(st.hand.statekarte, neu[0])
            self.assertEqual((st.hand.statequote, st.statequote, st.state_anweisung), ("", "", None))
            zustandswahl.entscheide_welcher_state(st)
            self.assertIs(loesung["gethypstate"][1][2], neu)

    def test_dict_quote_follows_the_option_menu(self):
        zitat = {"Rot": [u"rot"], "Gr\xfcn": u"gr\xfcn"}
        for wert, erwartet in [("Rot", zitat["Rot"]), ("Blau", ""), (None, "")]:
            st = steuerung_mit({"gethypstate": {1: {1: [KARTEN, zitat]}}}, optionmenu_wert=wert)
            zustandswahl.entscheide_welcher_state(st)
            self.assertIs(st.hand.statequote, zitat)
            self.assertEqual(st.statequote, erwartet)
            if erwartet:
                self.assertIs(st.statequote, zitat["Rot"])  # the element itself, no copy
            self.assertIsNone(st.state_anweisung)

    def test_a_dict_subclass_quote_is_copied_not_looked_up(self):
        class Zitat(dict):
            pass
        zitat = Zitat(Rot="rot")
        st = steuerung_mit({"gethypstate": {1: {1: [KARTEN, zitat, "x"]}}}, optionmenu_wert="Rot")
        zustandswahl.entscheide_welcher_state(st)
        self.assertEqual(st.statequote, zitat)
        self.assertIsNot(st.statequote, zitat)

    def test_nothing_happens_outside_normal_mode_or_before_the_line_starts(self):
        for zq_modus, hypstate in [(True, "gestartet"), (None, "gestartet"), ("", "gestartet"), (False, "off")]:
            loesung = {"gethypstate": {1: {1: [KARTEN, "q", "a"]}}}
            st = steuerung_mit(loesung, zq_modus=zq_modus, hypstate=hypstate)
            zustandswahl.entscheide_welcher_state(st)
            self.assertEqual(st.hand.statekarten, [])
            self.assertFalse(hasattr(st.hand, "statekarte"))
            self.assertEqual((st.statequote, st.state_anweisung), ("", None))
        # 0 equals False: the copy runs
        st = steuerung_mit({"gethypstate": {1: {1: [KARTEN, "q", "a"]}}}, zq_modus=0)
        zustandswahl.entscheide_welcher_state(st)
        self.assertEqual((st.statequote, st.state_anweisung), ("q", "a"))

    def test_errors_leave_what_was_written_before(self):
        # the option menu fails: the hand is updated, the controller is not
        st = steuerung_mit({"gethypstate": {1: {1: [KARTEN, {"a": 1}, "x"]}}})
        st.vier_button_optionmenu_wert_ermitteln = Option(RuntimeError("Menue weg"))
        st.statequote, st.state_anweisung = "alt", "alt"
        with self.assertRaisesRegexp(RuntimeError, "Menue weg"):
            zustandswahl.entscheide_welcher_state(st)
        self.assertIs(st.hand.statekarte, KARTEN)
        self.assertEqual(st.hand.statequote, {"a": 1})
        self.assertEqual((st.statequote, st.state_anweisung), ("alt", "alt"))
        # an empty entry: IndexError from the cards, nothing else written
        st = steuerung_mit({"gethypstate": {1: {1: []}}})
        with self.assertRaises(IndexError):
            zustandswahl.entscheide_welcher_state(st)
        self.assertFalse(hasattr(st.hand, "statekarte"))
        # an existing level that is no dict: the creation fails
        with self.assertRaises(TypeError):
            zustandswahl.entscheide_welcher_state(steuerung_mit({"gethypstate": 5}))
        # no controller
        with self.assertRaises(AttributeError):
            zustandswahl.entscheide_welcher_state()

    def test_interrupts_are_not_swallowed_by_the_guards(self):
        st = steuerung_mit({"gethypstate": {1: {1: [KARTEN, {"a": 1}]}}})
        st.vier_button_optionmenu_wert_ermitteln = lambda: "a"

        class Unterbrechung(dict):
            def __getitem__(self, schluessel):
                raise KeyboardInterrupt()
        st.hand.loesung = Unterbrechung()
        with self.assertRaises(KeyboardInterrupt):
            zustandswahl.entscheide_welcher_state(st)


class FactoryKlassenTest(unittest.TestCase):

    def test_classes_bases_and_empty_methods(self):
        namen = ["state_factory", "zq_state_factory", "zq_state_hypstate_factory", "normal_state_factory"]
        for name in namen:
            cls = getattr(zustandswahl, name)
            self.assertEqual(cls.__bases__, (object,) if name == "state_factory" else (zustandswahl.state_factory,))
            self.assertIsNone(cls.__doc__)
            objekt = cls()
            for methode in ("get_statekarte", "get_statequote", "get_stateanweisung"):
                self.assertIsNone(getattr(objekt, methode)())
            self.assertEqual(vars(objekt), {})
        self.assertIs(zustandswahl.normal_state_hypstate_factory.__bases__[0], zustandswahl.state_factory)
        self.assertIs(zustandswahl.entscheide_welcher_state.__bases__[0], object)

    def test_factory_keeps_the_controller_and_deepcopy_is_looked_up_late(self):
        aufrufe = []
        original = zustandswahl.deepcopy
        zustandswahl.deepcopy = lambda x: aufrufe.append(x) or "kopie"
        try:
            st = steuerung_mit({"gethypstate": {1: {1: [KARTEN, "q"]}}})
            fabrik = zustandswahl.normal_state_hypstate_factory(st)
        finally:
            zustandswahl.deepcopy = original
        self.assertIs(fabrik.objekt, st)
        self.assertEqual((aufrufe, st.statequote), (["q"], "kopie"))


if __name__ == "__main__":
    unittest.main()
