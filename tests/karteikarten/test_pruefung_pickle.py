# -*- coding: utf-8 -*-
"""The history store's record reading (get_data_from_shelve) against
shelve's own reading of the same bytes: for every pickle the same value
(types and shared lists and dicts included) or the same error, never a
crash. Inputs that name a global are left out: shelve's reading would run it.
Each batch runs in a fresh interpreter, so a crash shows as a failed test;
the random part draws from a seed (KX7_PRUEFUNG_SEED) for a bounded time
(KX7_PRUEFUNG_SEKUNDEN, about ten seconds by default)."""
import cPickle
import new
import os
import pickle
import pickletools
import random
import shelve
import shutil
import struct
import sys
import tempfile
import time
import unittest
from cStringIO import StringIO

import kx7test

HIER = os.path.dirname(os.path.abspath(__file__))
SEKUNDEN = float(os.environ.get("KX7_PRUEFUNG_SEKUNDEN", "10"))
SEED = int(os.environ.get("KX7_PRUEFUNG_SEED", "20261227"))


def form(wert):
    """The value as a flat list: each part's type and repr, lists, dicts and
    tuples numbered at their first sight and named by number after it."""
    aus, gesehen, stapel = [], {}, [wert]
    while stapel:
        x = stapel.pop()
        if type(x) in (list, dict, tuple) and len(x):
            if id(x) in gesehen:
                aus.append(("ref", gesehen[id(x)]))
                continue
            gesehen[id(x)] = len(gesehen)
            aus.append((type(x).__name__, len(x)))
            if type(x) is dict:
                teile = sorted(x.items(), key=lambda kv: (type(kv[0]).__name__, repr(kv[0])))
                stapel.extend(reversed([t for kv in teile for t in kv]))
            else:
                stapel.extend(reversed(list(x)))
        else:
            aus.append((type(x).__name__, repr(x)))
    return aus


def von_shelve(bytes):
    """store[key] as Shelf.__getitem__ reads the bytes."""
    return shelve.Unpickler(StringIO(bytes)).load()


def ergebnis(lies, bytes):
    try:
        return ("wert", form(lies(bytes)))
    except Exception as e:
        return ("fehler", type(e).__name__, str(e))


class Leser(object):
    """A history keeper whose store is a shelve store in memory, holding the
    bytes under test under one key."""

    def __init__(self):
        sys.path.insert(0, os.path.join(HIER, "..", "host"))
        import getcwd
        from kx7 import karteikarten

        self.verzeichnis = tempfile.mkdtemp(prefix="kx7pruefpickle_")
        getcwd.set_app_data_dir(os.path.join(self.verzeichnis, "appdata"))
        leser = self

        class ImSpeicher(karteikarten.Karteikartenverwaltung):
            def add_shelve_file(self, filename, writeback=False, copy=False):
                store = new.instance(shelve.DbfilenameShelf)
                shelve.Shelf.__init__(store, {"X": leser.bytes})
                return store

        self.verwaltung = ImSpeicher()

    def __call__(self, bytes):
        self.bytes = bytes
        return self.verwaltung.get_data_from_shelve("X")

    def aufraeumen(self):
        shutil.rmtree(self.verzeichnis, True)


def leser_des_laufs():
    """One reader for the whole child process, its directory removed at exit."""
    return kx7test.einer_je_prozess(Leser)


# Opcodes that make an unpickler look up or call a global: shelve's reading
# would run it, so such inputs are not read by either side here.
RUFEN = frozenset(["GLOBAL", "INST", "OBJ", "REDUCE", "NEWOBJ", "BUILD", "EXT1", "EXT2", "EXT4"])


def ruft_global(bytes):
    """Whether reading the bytes would reach an opcode that names a global."""
    try:
        for op, _, _ in pickletools.genops(bytes):
            if op.name in RUFEN:
                return True
    except Exception:
        pass
    return False


def vergleichen(alle, fall_datei=None):
    """The pickles whose reading differs: (bytes, kx7's, shelve's)."""
    leser = leser_des_laufs()
    abweichungen = []
    for bytes in alle:
        if ruft_global(bytes):
            continue
        if fall_datei:
            with open(fall_datei, "wb") as f:
                f.write(bytes)
        kx7, python = ergebnis(leser, bytes), ergebnis(von_shelve, bytes)
        if kx7 != python:
            abweichungen.append((bytes[:300], str(kx7)[:300], str(python)[:300]))
    return abweichungen


# --- the records -----------------------------------------------------------------

def satz():
    """A history record as the trainer keeps it, with odd stored values."""
    reihe = [("2026-12-%02d" % t, t % 4) for t in range(1, 27)]
    return {"reps": reihe, "reps_neu": [("2026-12-26", 3)], u"zeitdauer_heute": [("2026-12-26", 12.5, 3, 0, 1)],
            "heute_falsch_anzahl": [["2026-12-25", 1], ["2026-12-26", 2]],
            u"\xdcberstiche": {"2026-12-26": {"richtig": 2 ** 40, "lang": 2 ** 70, "neg": -2 ** 63}},
            "werte": [0, -1, 255, 256, 65535, 65536, 2 ** 31 - 1, -2 ** 31, 2 ** 31, 2 ** 63 - 1, -2 ** 63, 2 ** 63,
                      0L, -1L, 1.5, -0.0, float("nan"), float("inf"), -float("inf"), 1e-310, 1e308],
            "texte": ["", "a", "a\nb", "'\"", "\\", "\xe4\xff\x00", u"", u"\xe4\u20ac\U0001F0A1", u"\\u0041",
                      u"a\nb\r", u"\x00"],
            "sonst": [None, True, False, (), (1,), (1, 2), (1, 2, 3), (1, 2, 3, 4), [], {}, [[[]]]]}


def geteilt():
    liste = [1, "a"]
    innen = {"k": liste}
    kreis = []
    kreis.append(kreis)
    return {"a": liste, "b": liste, "c": (liste, innen), "d": innen, "e": kreis, "t": ((1,), (1,))}


def pickles(wert):
    """The value as pickle, cPickle and shelve's own writer pickle it, in protocols 0 to 2."""
    alle = []
    for protokoll in (0, 1, 2):
        alle.append(pickle.dumps(wert, protokoll))
        alle.append(cPickle.dumps(wert, protokoll))
        f = StringIO()
        shelve.Pickler(f, protokoll).dump(wert)
        alle.append(f.getvalue())
    return alle


def grosse_laengen():
    alle = []
    for n in (0x7fffffff, 0xffffffff, 0x80000000, 2 ** 31 - 2, 1000):
        alle.append("T" + struct.pack("<I", n) + "abc.")
        alle.append("X" + struct.pack("<I", n) + "abc.")
        alle.append("\x80\x02]r" + struct.pack("<I", n) + "h\x00.")
        alle.append("\x80\x02]r" + struct.pack("<I", n) + "j" + struct.pack("<I", n) + ".")
        alle.append("\x80\x02]q\x00j" + struct.pack("<I", n) + ".")
    alle += ["U\xffabc.", "(lp%d\n." % (10 ** 8), "(lp1\ng%d\n." % (10 ** 8), "(lp4194303\n.", "(lp4194304\n.",
             "]r\xff\xff\x3f\x00.", "]r\x00\x00\x40\x00."]
    return alle


def tief(n):
    return ["(" * n + "l" * n + ".", "]" + "(]" * n + "e" * n + ".", "\x80\x02" + "]" * n + "a" * (n - 1) + ".",
            "(" * n + ".", "(" * n + "t" * n + ".", "\x80\x02" + ")" + "\x85" * n + ".",
            "\x80\x02}" + "U\x01k}" * n + "s" * n + ".", "(" * n + "d" * n + "."]


def veraendert(rng, bytes):
    b = bytearray(bytes)
    for _ in range(rng.choice([1, 1, 2, 3])):
        stelle = rng.randrange(len(b))
        art = rng.randrange(5)
        if art == 0:
            b[stelle] = rng.randrange(256)
        elif art == 1:
            b[stelle] ^= 1 << rng.randrange(8)
        elif art == 2:
            b[stelle:stelle] = rng.choice(["(", ")", "]", "}", "t", "l", "d", "s", "u", "a", "e", "0", "\n",
                                           "\xff", "\x00", "p0\n", "g0\n", "q\x00", "h\x00", "h\x05", ".", "\x85"])
        elif art == 3:
            del b[stelle:stelle + rng.randrange(1, 4)]
        else:
            b = b[:stelle]
        if not b:
            break
    return str(b)


# --- what the child runs -------------------------------------------------------

def werte_faelle(fall_datei):
    alle = pickles(satz()) + pickles(geteilt()) + grosse_laengen()
    for wert in [0, 1, -1, 2 ** 62, 2 ** 63, 2 ** 80, -2 ** 80, 0.0, -0.0, float("nan"), float("inf"), 1e308,
                 "", "a", "\n", u"\u20ac", None, True, False, (), [], {}, [None] * 5, {"a": {"b": {"c": [1]}}}]:
        alle += pickles(wert)
    alle += ["I00\n.", "I01\n.", "I-0\n.", "I1\n.", "I0\n.", "I010\n.", "I 1\n.", "I1 \n.", "I1\r\n.", "F1.5\n.",
             "Fnan\n.", "F-inf\n.", "F1e400\n.", "F 1\n.", "F1\r\n.", "S'a'\r\n.", "S'a' \n.", "S\"a\"\n.",
             "S'a\"\n.", "S''\n.", "S'\n.", "Va\xe4\n.", "V\n.", "Va\\u0041\n.", "X\x00\x00\x00\x00.",
             "X\x03\x00\x00\x00\xed\xa0\x80.", "X\x02\x00\x00\x00\xc3(.", "U\x00.", "K\xff.", "M\xff\xff.",
             "J\xff\xff\xff\xff.", "J\x00\x00\x00\x80.", "G\x7f\xf8\x00\x00\x00\x00\x00\x00.", "G\x80" + "\0" * 7 + ".",
             "\x80\x02N.", "\x80\x03N.", "\x80\x00N.", "\x80\x02\x80\x01N.", "N", "", ".", "N.extra", "NN.",
             "(N.", "(Nt.", "(N(Nt.", "N(.", "(l(lp0\n.", "(lp0\nI1\nag0\n.", "(lp0\ng0\na.", "]q\x00h\x00a.",
             "}q\x00(h\x00h\x00u.", "(dp0\nI1\n.", "(I1\nI2\nI3\nd.", "((lp0\nI1\nd.", "N]s.", "NN]s.", "]NNs.",
             "}NNNs.", "}(NNNu.", "}(NNu.", "(}NNu.", "]Na.", "N]a.", "](Na.", "](Ne.", "(]Ne.", "(e.", "N(e.",
             "]N\x85.", "(N\x85.", "(N\x86.", "\x85.", "NN\x87.", "p0\n.", "Np0\n.", "(p0\n.", "Np-1\n.",
             "Nq\x00h\x00\x86.", "Nr\xff\xff\xff\xffj\xff\xff\xff\xff\x86.", "Np0\ng0\n\x86.", "Np0\nh\x00\x86.",
             "Nq\x00g0\n\x86.", "Np 0\ng 0\n\x86.", "Np0 \ng0 \n\x86.", "]q\x00(h\x00h\x00e.", "I1\nI1\nd.",
             "(]I1\n]s.", "(S'a'\nI1\nS'a'\nI2\nd.", "(V\xe4\nI1\nS'\xe4'\nI2\nd.", "(S'\xe4'\nI1\nV\xe4\nI2\nd."]
    return vergleichen(alle, fall_datei)


def abgeschnitten(fall_datei):
    alle = []
    for bytes in pickles(satz()) + pickles(geteilt()):
        alle += [bytes[:n] for n in range(len(bytes))]
    return vergleichen(alle, fall_datei)


def tiefe_faelle(fall_datei):
    alle = []
    for n in (1, 2, 100, 1000, 100000):
        alle += tief(n)
    return vergleichen(alle, fall_datei)


def zufall(fall_datei, seed, sekunden):
    rng = random.Random(seed)
    vorlagen = pickles(satz()) + pickles(geteilt()) + pickles([1, (2, 3), {"a": [u"\xe4"]}])
    ende = time.time() + sekunden
    anzahl = 0
    while time.time() < ende:
        alle = [veraendert(rng, rng.choice(vorlagen)) for _ in range(200)]
        anzahl += len(alle)
        abweichungen = vergleichen(alle, fall_datei)
        if abweichungen:
            return anzahl, abweichungen
    return anzahl, []


def im_kindprozess(test, auftrag, *argumente):
    """Runs <auftrag>(*argumente) of this file in a fresh interpreter; a crash fails the test."""
    return kx7test.im_kindprozess(test, __file__, auftrag, argumente, zeitlimit=max(120, 6 * SEKUNDEN))


class RecordsReadAsShelveReadsThem(unittest.TestCase):

    def test_every_value_kind_in_every_protocol_and_odd_opcodes(self):
        self.assertEqual(im_kindprozess(self, "werte_faelle"), [])

    def test_records_cut_at_every_byte(self):
        self.assertEqual(im_kindprozess(self, "abgeschnitten"), [])

    def test_deep_nesting(self):
        self.assertEqual(im_kindprozess(self, "tiefe_faelle"), [])

    def test_random_changes(self):
        anzahl, abweichungen = im_kindprozess(self, "zufall", SEED, SEKUNDEN)
        self.assertEqual(abweichungen, [], "seed %d" % SEED)
        sys.stderr.write("(%d random pickles, seed %d) " % (anzahl, SEED))


if __name__ == "__main__":
    unittest.main()
