# -*- coding: utf-8 -*-
"""A damaged or hostile explanation file, whatever the damage, gives
cPickle.UnpicklingError that names the file, quickly, and nothing runs;
plain data at the bounds still loads."""
import cPickle
import os
import time
import unittest

from hilfen import LadeTestCase

SAUBER = cPickle.dumps({"1": [u"Erkl\xe4rung", (1, 2.5, None)], 2: {"tief": [[]]}}, 2)


def tupel(tiefe):
    """A tuple nested `tiefe` levels deep, as dict key (protocol 2)."""
    return "\x80\x02}N" + "\x85" * tiefe + "Ns."


def listen(tiefe):
    return "\x80\x02" + "]" * tiefe + "a" * (tiefe - 1) + "."


def versteckt_tief(tiefe):
    """Lists nested `tiefe` deep, each put into the one made before it after
    that one is already inside its parent, through the memo; the stack never
    holds more than three values."""
    strom = "\x80\x02]q\x00"                       # the outer list, memo 0
    for i in range(1, tiefe):
        strom += "j%s]r%sa0" % (_vier(i - 1), _vier(i))     # get the last; new list, memo i; append; pop
    return strom + "0j%s." % _vier(0)


def _vier(i):
    return "".join(chr((i >> s) & 255) for s in (0, 8, 16, 24))


SCHAEDEN = [
    # (damage, stream)
    ("empty", ""),
    ("cut in half", SAUBER[:len(SAUBER) // 2]),
    ("cut before STOP", SAUBER[:-1]),
    ("one byte", "("),
    ("an unknown opcode", "\x80\x02}\xff."),
    ("a protocol beyond 2", "\x80\x03}."),
    ("garbage", "Das ist keine Pickle-Datei.\n"),
    ("binary garbage", "".join(chr((i * 37) & 255) for i in range(300))),
    ("a text without its quotes", "S'abc\np0\n."),
    ("a text length beyond the file", "\x80\x02T\xff\xff\x00\x00ab."),
    ("a negative text length", "\x80\x02T\xff\xff\xff\xffab."),
    ("a bad escape in a text", "S'\\x4'\n."),
    ("bad UTF-8 in a unicode text", "\x80\x02X\x02\x00\x00\x00\xff\xfe."),
    ("STOP on an empty stack", "."),
    ("APPEND without a list", "\x80\x02}Na."),
    ("SETITEM without a dict", "\x80\x02]NNs."),
    ("a key without its value", "(Nd."),
    ("a list as a key", "\x80\x02}]Ns."),
    ("a memo entry that is not there", "\x80\x02h\x05."),
    ("a mark that is missing", "\x80\x02Nt."),
    ("a number of 10^6 digits", "I" + "9" * 10 ** 6 + "\n."),
    ("a long of 10^6 digits", "L" + "9" * 10 ** 6 + "L\n."),
    ("a long of 10^5 bytes", "\x80\x02\x8b\xa0\x86\x01\x00" + "\x01" * 100000 + "."),
    ("a float of 10^6 digits", "F" + "9" * 10 ** 6 + "\n."),
    ("tuples 200,000 deep as a key", tupel(200000)),
    ("lists 200,000 deep", listen(200000)),
    ("lists 1,000 deep through the memo", versteckt_tief(1000)),
    ("a file beyond the size bound", "S'" + "x" * (5 << 20) + "'\n."),
    ("a stack of 200,000 values", "(" + "N" * 200000 + "t."),
]


class Schaeden(LadeTestCase):

    def test_every_damage_gives_unpickling_error_quickly(self):
        name, pfad = self.modul()
        datei = self.pfade()[4]
        for fall, strom in SCHAEDEN:
            self.roh_schreiben(datei, strom)
            beginn = time.time()
            with self.assertRaises(cPickle.UnpicklingError, msg=fall) as fehler:
                self.lade.lade_explanation(modul_name=name, pfad=pfad)
            self.assertLess(time.time() - beginn, 1.0, fall)
            self.assertIn("explanation.dat", str(fehler.exception), fall)

    def test_plain_data_at_the_bounds_still_loads(self):
        name, pfad = self.modul()
        datei = self.pfade()[4]
        tief = []
        for _ in range(98):
            tief = [tief]
        schluessel = ()
        for _ in range(98):
            schluessel = (schluessel,)
        geteilt = [1, 2]
        zyklisch = [geteilt]
        zyklisch.append(zyklisch)
        for wert in ({"zahl": 10 ** 300, "minus": -10 ** 300, "float": 1.7976931348623157e308}, tief,
                     {schluessel: u"tief als Schl\xfcssel"}, {"a": geteilt, "b": geteilt}, "x" * (1 << 20)):
            for protokoll in (0, 2):
                self.roh_schreiben(datei, cPickle.dumps(wert, protokoll))
                self.assertEqual(self.lade.lade_explanation(modul_name=name, pfad=pfad), wert, protokoll)
        self.roh_schreiben(datei, cPickle.dumps(zyklisch, 2))
        geladen = self.lade.lade_explanation(modul_name=name, pfad=pfad)
        self.assertIs(geladen[1], geladen)
        self.assertEqual(geladen[0], [1, 2])


if __name__ == "__main__":
    unittest.main()
