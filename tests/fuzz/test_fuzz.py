# -*- coding: utf-8 -*-
"""Random inputs for the text-list wrapper, the bid-text parser and the bidding
box's call texts, for a bounded time (KX7_FUZZ_SECONDS per target, default 5).
Every input either works or fails with a clear Python exception of an expected
kind; nothing crashes. A failing case prints its seeds and the input, so it
can be replayed with KX7_FUZZ_SEED."""
import atexit
import collections
import os
import random
import shutil
import sys
import tempfile
import time
import unittest

import getcwd

if "kx7.blattkunde" not in sys.modules:
    _verzeichnis = tempfile.mkdtemp(prefix="kx7fuzz_")
    atexit.register(shutil.rmtree, _verzeichnis, True)
    os.mkdir(os.path.join(_verzeichnis, "logging"))
    getcwd.set_app_data_dir(_verzeichnis)

import kx7.blattkunde as blattkunde  # noqa: E402
from kx7 import Zeilenfalter  # noqa: E402

SEKUNDEN = float(os.environ.get("KX7_FUZZ_SECONDS", "5"))

MARKE = u"$Zeilenumbruch$"
BAUSTEINE = [u"Pik", u"Herz", u" ", u"  ", u"\u2660", u"\u2665", u"\u2666", u"\u2663", u"(", u")", u"[", u"]",
             MARKE, u"\n", u"\xe4\xf6\xfc\xdf", u"As", u"K", u"D", u"B", u"10", u"5+", u"-", u",", u".", u"...",
             u"Ausspiel", u"Gegenspieler", u"x" * 90, u"\t", u"$", u"\u20ac", u"\U0001f0a1"]
FORMATE = ["", "(fett)", "(seq)", "(innseq)", "(seqtausche)", "(innseqtausche)", "(fett)(seq)", None]

STRAINWORTE = ["NT", "SA", "Ohne", "nt", "nT", "Nt", "Treff", "T", "Cl", "Karo", "K", "Herz", "H", "Coeur", "C",
               "Pik", "P", "sa", " SA", "SA ", "Pik\x00", u"Pik", u"\u2660", u"Herz\xe9"]
GEBOTSWORTE = ["pass", "p", "x", "X", "double", "Double", "kontra", "Kontra", "xx", "XX", "redouble", "Redouble",
               "rekontra", "Rekontra", "P", "Pass", "PASS", "", " ", u"pass", u"1Pik", u"\u2660", "1 Pik", "8SA",
               "0SA", "9SA", "-1SA", "1", "7", "77SA", "\xff\xfe", "1Pik\x00", u"\u0661SA", u"\uff11SA",
               u"\U0001d7cfSA", None, 3, 1.5, [], ["1SA", "Erklaerung"], ()]


def zufallstext(rnd):
    text = u"".join(rnd.choice(BAUSTEINE) for _ in range(rnd.randint(0, 12)))
    r = rnd.random()
    if r < 0.05:
        # Bytes that are no UTF-8: refused with UnicodeDecodeError.
        return text.encode("utf-8") + chr(rnd.randint(0x80, 0xff))
    return text.encode("utf-8") if r < 0.4 else text


def zufallsgebot(rnd):
    r = rnd.random()
    if r < 0.4:
        return "%d%s" % (rnd.randint(1, 7), rnd.choice(STRAINWORTE)) if rnd.random() < 0.9 else \
            u"%d%s" % (rnd.randint(0, 9), rnd.choice(STRAINWORTE))
    if r < 0.8:
        return rnd.choice(GEBOTSWORTE)
    if r < 0.9:
        return (zufallsgebot(rnd), "Erklaerung")
    return "".join(chr(rnd.randint(0, 255)) for _ in range(rnd.randint(0, 4)))


def laufe(testfall, ziel):
    seed = int(os.environ.get("KX7_FUZZ_SEED", random.SystemRandom().randint(0, 2 ** 31)))
    rnd = random.Random(seed)
    ende = time.time() + SEKUNDEN
    n = 0
    while time.time() < ende:
        fall_seed = rnd.randint(0, 2 ** 31)
        try:
            ziel(random.Random(fall_seed))
        except Exception as e:
            testfall.fail("KX7_FUZZ_SEED=%d, case seed %d: %s: %s" % (seed, fall_seed, type(e).__name__, e))
        n += 1
    testfall.assertGreater(n, 0)


def als_unicode(text):
    return text.decode("utf-8") if isinstance(text, str) else text


def nicht_leer(text):
    return [c for c in text if not c.isspace()]


def ohne_marken(zeichen):
    """The characters without the line-break marker texts, and how many
    markers were taken out.

    The wrapper turns every line break into the marker and the marker back
    into a line break, but a fragment longer than 30 characters that ends
    with a marker keeps it, and a marker that follows a held-back suit
    symbol is wrapped as a word of the text, so that it can also be cut
    over two lines; with the blanks and line breaks left out it reads
    whole again."""
    text = u"".join(zeichen)
    return list(text.replace(MARKE, u"")), text.count(MARKE)


def erfunden(textliste, zeilen):
    """The non-blank characters that the wrapped pieces `zeilen` show more
    often than the text list holds them (character -> how many), and the
    markers beyond the input's markers and line breaks."""
    eingabe = collections.Counter()
    marken_und_umbrueche = 0
    for text, _ in textliste:
        text = als_unicode(text)
        eingabe.update(nicht_leer(text))
        marken_und_umbrueche += text.count(MARKE) + text.count(u"\n")
    gezeigt = [c for text, _ in zeilen for c in nicht_leer(text)]
    zeichen, marken = ohne_marken(gezeigt)
    return dict(collections.Counter(zeichen) - eingabe), max(0, marken - marken_und_umbrueche)


class TestWrapper(unittest.TestCase):

    def test_pieces_outside_the_contract_fail_cleanly(self):
        schlecht = [None, 5, (u"nur Text",), [], (None, None), (5, "(fett)"), ([u"a"], None), u"Text", (u"a", None, 3)]

        def ziel(rnd):
            textliste = [(zufallstext(rnd), rnd.choice(FORMATE)) for _ in range(rnd.randint(0, 4))]
            textliste.insert(rnd.randint(0, len(textliste)), rnd.choice(schlecht))
            try:
                Zeilenfalter.Zeilenfalter(laenge=rnd.choice([30, 70])).zerkleinere_textliste(textliste)
            except (TypeError, IndexError, AttributeError, ValueError, KeyError):
                pass
        laufe(self, ziel)

    def test_random_text_lists(self):
        def ziel(rnd):
            laenge = rnd.choice([30, 40, 68, 70, 100])
            textliste = [(zufallstext(rnd), rnd.choice(FORMATE)) for _ in range(rnd.randint(0, 8))]
            try:
                for text, _ in textliste:
                    als_unicode(text)
            except UnicodeDecodeError:
                with self.assertRaises(UnicodeDecodeError):
                    Zeilenfalter.Zeilenfalter(laenge=laenge).zerkleinere_textliste(textliste)
                return
            zeilen, letzte = Zeilenfalter.Zeilenfalter(laenge=laenge).zerkleinere_textliste(textliste)
            self.assertIsInstance(zeilen, list)
            self.assertIsInstance(letzte, list)
            formate = [f for _, f in textliste]
            for stueck in zeilen:
                self.assertIsInstance(stueck, tuple, stueck)
                self.assertEqual(len(stueck), 2, stueck)
                self.assertIn(stueck[1], formate, (textliste, zeilen))     # no format is invented
                self.assertIsInstance(stueck[0], unicode, (textliste, zeilen))
            # The wrapper moves and drops characters where pieces meet; it
            # never shows one twice or invents one.
            self.assertEqual(erfunden(textliste, zeilen), ({}, 0), (laenge, textliste, zeilen))
            # and what it shows keeps the reading order of the input
            eingabe = iter(u"".join(nicht_leer(u"".join(als_unicode(t) for t, _ in textliste))).replace(MARKE, u""))
            gezeigt = u"".join(nicht_leer(u"".join(t for t, _ in zeilen))).replace(MARKE, u"")
            self.assertTrue(all(c in eingabe for c in gezeigt), (laenge, textliste, zeilen))
        laufe(self, ziel)

    def test_the_check_finds_repeated_and_invented_characters(self):
        textliste = [(u"Mit 5+\u2660 und ", None), (u"mehr" + u"x" * 80 + u"\n", "(fett)")]
        mehr = u" mehr" + u"x" * 80
        for zeilen, befund in [
                ([(u" Mit 5+\u2660 und", None), (mehr, "(fett)")], ({}, 0)),
                ([(u" Mit 5+\u2660 und", None), (mehr + u" \u20ac", "(fett)")], ({u"\u20ac": 1}, 0)),
                ([(u" Mit 5+\u2660 und", None), (u" \u2660 " + mehr, "(fett)")], ({u"\u2660": 1}, 0)),
                ([(u" Mit 5+\u2660 und $Zeilenumbruch$", None), (mehr + u"$Zeilenumbruch$", "(fett)")], ({}, 1)),
                ([(u" Mit 5+\u2660 und $Zeilenumbruch$", None), (mehr, "(fett)")], ({}, 0))]:
            self.assertEqual(erfunden(textliste, zeilen), befund, zeilen)


class TestBidTexts(unittest.TestCase):
    """The parser against the rules of bid texts: every element becomes
    the call its text names, or the whole run fails with the error of the
    first element that names none, keeping the calls before it."""

    PASS = ("pass", "p")
    KONTRA = ("x", "X", "double", "Double", "kontra", "Kontra")
    REKONTRA = ("xx", "XX", "redouble", "Redouble", "rekontra", "Rekontra")

    def erwartet(self, element):
        """(kind, level index, strain) of the call the element names; raises the parser's error otherwise."""
        text = element[0] if type(element) is tuple else element
        if text in self.PASS:
            return ("Pass",)
        if text in self.KONTRA:
            return ("Double",)
        if text in self.REKONTRA:
            return ("Redouble",)
        stufe = blattkunde.leveldict[int(text[0])]
        return ("Bid", stufe.index, blattkunde.straindict[str(text[1:])])

    @staticmethod
    def art(call):
        if isinstance(call, blattkunde.Bid):
            return ("Bid", call.level.index, call.strain)
        return (type(call).__name__,)

    def test_random_auctions(self):
        class Lektion:
            pass

        def ziel(rnd):
            h = blattkunde.handinfogetter.__new__(blattkunde.handinfogetter) \
                if isinstance(blattkunde.handinfogetter, type) else \
                __import__("types").InstanceType(blattkunde.handinfogetter)
            h.hand = Lektion()
            liste = [zufallsgebot(rnd) for _ in range(rnd.randint(0, 10))]
            erwartet, fehler = [], None
            for element in liste:
                try:
                    erwartet.append(self.erwartet(element))
                except Exception as e:
                    fehler = e
                    break
            try:
                h.uebersetze_reizung(liste)
            except Exception as e:
                self.assertIsNotNone(fehler, "%r raised %r" % (liste, e))
                self.assertIsInstance(e, type(fehler), "%r raised %r, expected %r" % (liste, e, fehler))
            else:
                self.assertIsNone(fehler, "%r gave %r, expected %r" % (liste, h.hand.calls, fehler))
                if h.hand.gebote:
                    self.assertEqual(h.hand.trumps, h.hand.gebote[-1].strain)
                else:                         # a passed-out auction names no trump strain
                    self.assertFalse(hasattr(h.hand, "trumps"))
            self.assertEqual([self.art(c) for c in h.hand.calls], erwartet, repr(liste))
            self.assertEqual([id(c) for c in h.hand.gebote],
                             [id(c) for c in h.hand.calls if isinstance(c, blattkunde.Bid)])
        laufe(self, ziel)


class TestBiddingBoxCallTexts(unittest.TestCase):
    """The bidding box's split of a lesson call text and its conversion to
    a call, against the box's word table: a word it knows gives its call,
    anything else fails with an ordinary exception."""

    WOERTER = {"p": ("Pass",), "pass": ("Pass",), "x": ("Double",), "kontra": ("Double",), "xx": ("Redouble",),
               "rekontra": ("Redouble",), "treff": 0, "karo": 1, "herz": 2, "coeur": 2, "couer": 2, "pik": 3,
               "nt": 4}
    ZUSAETZE = ["Pik", "PIK", "Couer", "NT", "nt", "Rekontra", "KONTRA", "XX", "Pass", "SA", u"Karo", u"\u2660"]

    def erwartet(self, gebot):
        if type(gebot) is not tuple and not isinstance(gebot, basestring):
            raise AssertionError()            # neither a call text nor a pair
        text = gebot[0] if type(gebot) is tuple else gebot
        if not isinstance(text, basestring):
            raise TypeError(text)
        level, wort = (text[0], text[1:]) if text[0] in "01234567" else (None, text)
        art = self.WOERTER[wort.lower()]
        if isinstance(art, tuple):
            return art
        stufe = int(level)
        if not 1 <= stufe <= 7:
            raise ValueError(level)
        return ("Bid", stufe - 1, art)

    @staticmethod
    def art(call):
        if isinstance(call, blattkunde.Bid):
            return ("Bid", call.level.index, call.strain.index)
        return (type(call).__name__,)

    def test_random_call_texts(self):
        import kx7.reizpult as reizpult
        pult = reizpult.Reizpult()

        def ziel(rnd):
            r = rnd.random()
            if r < 0.5:
                gebot = rnd.choice(["", "0", "1", "7", "8", "x", u"3"]) + rnd.choice(self.ZUSAETZE)
            elif r < 0.8:
                gebot = zufallsgebot(rnd)
            else:
                gebot = rnd.choice(GEBOTSWORTE + self.ZUSAETZE)
            try:
                erwartet = self.erwartet(gebot)
            except Exception as e:
                erwartet = e
            try:
                level, wort = pult.gebot_uebersetzen(gebot)
                call = pult.gebot_in_objekt(level=level, farbe=wort)
            except Exception as e:
                self.assertIsInstance(erwartet, Exception, "%r raised %r, expected %r" % (gebot, e, erwartet))
                if isinstance(erwartet, AssertionError):
                    self.assertIsInstance(e, AssertionError, "%r raised %r" % (gebot, e))
                return
            self.assertNotIsInstance(erwartet, Exception, "%r gave %r, expected %r" % (gebot, call, erwartet))
            self.assertEqual(self.art(call), erwartet, repr(gebot))
        laufe(self, ziel)


if __name__ == "__main__":
    unittest.main()
