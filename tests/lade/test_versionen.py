# -*- coding: utf-8 -*-
"""Version values as numbers and the larger of two versions."""
import unittest

from kx7.lade import Lade


class Aufgezeichnet(object):
    """A version value that notes when it is converted."""

    def __init__(self, wert, log):
        self.wert, self.log = wert, log

    def __float__(self):
        self.log.append(self.wert)
        return float(self.wert)


class Versionen(unittest.TestCase):

    def test_get_float(self):
        lade = Lade()
        faelle = [((), 1.0), ((None,), 1.0), ((0,), 1.0), ((0.0,), 1.0), (("",), 1.0), ((u"",), 1.0),
                  (("0",), 0.0), (("2",), 2.0), (("1.00",), 1.0), ((u"1.5",), 1.5), ((3,), 3.0), ((2L,), 2.0),
                  ((True,), 1.0), ((-7,), -7.0), ((2 ** 62 + 1,), float(2 ** 62 + 1)),
                  ((type("F", (float,), {})(2.5),), 2.5), ((type("I", (int,), {})(4),), 4.0)]
        for argumente, erwartet in faelle:
            ergebnis = lade.get_float(*argumente)
            self.assertIs(type(ergebnis), float, argumente)
            self.assertEqual(ergebnis, erwartet, argumente)
        wert = 1.25
        self.assertIs(lade.get_float(zahl=wert), wert)

    def test_get_float_passes_conversion_errors_on(self):
        with self.assertRaises(ValueError):
            Lade().get_float("1.0a")
        with self.assertRaises(TypeError):
            Lade().get_float([1])

    def test_vergleiche_versionen(self):
        faelle = [((), 1.0), (("1.2", 1), 1.2), ((0, 0.5), 1.0), (("0.9", ""), 1.0), (("2.1", "1.5"), 2.1),
                  ((None, "3"), 3.0), (("1.0", "1.00"), 1.0)]
        for argumente, erwartet in faelle:
            self.assertEqual(Lade().vergleiche_versionen(*argumente), erwartet, argumente)

    def test_vergleiche_versionen_asks_the_objects_own_get_float_first_for_version1(self):
        log = []
        self.assertEqual(Lade().vergleiche_versionen(version2=Aufgezeichnet(2, log),
                                                     version1=Aufgezeichnet(1, log)), 2.0)
        self.assertEqual(log, [1, 2])

        class Eigen(Lade):
            def get_float(self, zahl=None):
                return -float(zahl)
        self.assertEqual(Eigen().vergleiche_versionen(1, 2), -1.0)
        auf_der_instanz = Lade()
        auf_der_instanz.get_float = lambda zahl=None: -2 * float(zahl)
        self.assertEqual(auf_der_instanz.vergleiche_versionen(1, 2), -2.0)

        del log[:]
        with self.assertRaises(ValueError):
            Lade().vergleiche_versionen("x", Aufgezeichnet(2, log))
        self.assertEqual(log, [])  # version2 is not looked at


if __name__ == "__main__":
    unittest.main()
