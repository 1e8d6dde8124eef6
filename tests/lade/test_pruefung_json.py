# -*- coding: utf-8 -*-
"""The loader's JSON reading of decrypted module and information files
against json.loads: for every text the same value (types included: unicode,
int and long, float, -0.0) or the same error, never a crash. Each batch runs
in a fresh interpreter, so a crash shows as a failed test; the random part
draws from a seed (KX7_PRUEFUNG_SEED) for a bounded time
(KX7_PRUEFUNG_SEKUNDEN, about ten seconds by default)."""
import json
import os
import random
import shutil
import sys
import tempfile
import time
import unittest

import kx7test

HIER = os.path.dirname(os.path.abspath(__file__))
SEKUNDEN = float(os.environ.get("KX7_PRUEFUNG_SEKUNDEN", "10"))
SEED = int(os.environ.get("KX7_PRUEFUNG_SEED", "20261227"))


def lesson_text():
    """A real lesson module's decrypted text, as the installer writes it."""
    import modulschreiber
    with open(os.path.join(HIER, "beispielmodule", "Ausspiel1.json")) as f:
        quelle = json.load(f)
    return modulschreiber.json_text([quelle.get("benoetigte_version", "1.0"),
                                     modulschreiber.json_text(quelle["haende"]).decode("utf-8"),
                                     quelle["anzeigename"]])


def ergebnis(lies, text):
    """("wert", repr) of the value, or ("fehler", type name, message)."""
    try:
        wert = lies(text)
    except Exception as e:
        return ("fehler", type(e).__name__, str(e))
    alt = sys.getrecursionlimit()
    sys.setrecursionlimit(max(alt, 10000))
    try:
        # repr tells str from unicode, int from long and float, -0.0 from 0.0.
        return ("wert", repr(wert))
    finally:
        sys.setrecursionlimit(alt)


WERTFEHLER = ("ValueError", "UnicodeDecodeError")
TIEFENFEHLER = "maximum recursion depth exceeded"


def gleich(kx7, python):
    """The loader turns json's ValueError (and UnicodeDecodeError, a kind of
    it) into a ValueError that names the file and ends in json's message.
    Python's recursion error names the guard that tripped first, and the
    loader's call of json.loads runs a few frames deeper than the direct one
    here: near the recursion limit it may fail first, with that error."""
    if kx7[0] == "fehler" and python[0] == "fehler" and python[1] in WERTFEHLER:
        return kx7[1] == "ValueError" and kx7[2].endswith("(%s: %s)" % python[1:])
    if kx7[0] == "fehler" and kx7[1] == "RuntimeError" and kx7[2].startswith(TIEFENFEHLER):
        if python[0] == "fehler":
            return python[1] == "RuntimeError" and python[2].startswith(TIEFENFEHLER)
        return python[1].count("[") + python[1].count("{") > sys.getrecursionlimit() - 30
    return kx7 == python


class Leser(object):
    """A loader whose decryption hands over the text under test, read through
    lade_neu (the information file's reading) of an installed module name."""

    def __init__(self):
        import getcwd
        import modulschreiber
        from kx7.lade import Lade

        self.verzeichnis = tempfile.mkdtemp(prefix="kx7pruefjson_")
        appdata = os.path.join(self.verzeichnis, "appdata") + "/"
        modulschreiber.schluessel_schreiben(appdata, "T3st!Key#2026-xy")
        getcwd.set_app_data_dir(appdata)
        modul, daten, info, _, _ = modulschreiber.pfade(appdata, "Kurs1")
        os.makedirs(daten)
        with open(info, "wb") as f:
            f.write("egal")
        self.modul = modul
        leser = self

        class Durchreichend(Lade):
            def entschluesseln(self, string):
                return leser.text

        self.lade = Durchreichend()

    def __call__(self, text):
        self.text = text
        return self.lade.lade_neu("Kurs1", self.modul)

    def aufraeumen(self):
        shutil.rmtree(self.verzeichnis, True)


def leser_des_laufs():
    """One reader for the whole child process, its directory removed at exit."""
    return kx7test.einer_je_prozess(Leser)


def vergleichen(texte, fall_datei=None):
    """The texts whose reading differs: (text, kx7's, json's)."""
    leser = leser_des_laufs()
    abweichungen = []
    for text in texte:
        if fall_datei:
            with open(fall_datei, "wb") as f:
                f.write(text)
        kx7, python = ergebnis(leser, text), ergebnis(json.loads, text)
        if not gleich(kx7, python):
            abweichungen.append((text[:300], kx7[:2] + (kx7[-1][:300],), python[:2] + (python[-1][:300],)))
    return abweichungen


# --- the cases ---------------------------------------------------------------

FESTE = [
    # values and types
    '0', '-0', '1', '-1', '2147483647', '2147483648', '-9223372036854775808', '9223372036854775807',
    '9223372036854775808', '-9223372036854775809', '1' * 63, '1' * 64, '1' * 65, '-' + '9' * 300,
    '0.0', '-0.0', '-0', '1.5', '1e5', '1E5', '1e+5', '1e-5', '1.5e3', '-0e0', '1e400', '-1e400', '1e-400',
    '4.9e-324', '2.2250738585072014e-308', '1.7976931348623157e308', '1.7976931348623159e308',
    '0.1000000000000000055511151231257827', '1.' + '0' * 70 + '1',
    'NaN', 'Infinity', '-Infinity', '[NaN, Infinity, -Infinity]', 'nan', 'inf', '-inf', '-I', '-N',
    'true', 'false', 'null', 'True', 'nul', 'tru', 'fals', 'nulll',
    '01', '00', '-01', '1.', '.5', '1e', '1e+', '1E-', '1.e5', '+1', '--1', '1.5.5', '0x10', '1_000',
    '[1e]', '[1.]', '[-]', '[1e5e5]', '{"a":1e}',
    # texts and escapes
    '""', '"a"', '"\xc3\xa4"', '"\xe4"', '"\xff"', '"\xed\xa0\x80"', '"\xf0\x9f\x82\xa1"', '"\xc3"',
    r'"\u0041"', r'"\u00e4"', r'"\u2665"', r'"\uD83C\uDCA1"', r'"\ud83c\udca1"', r'"\ud83c"', r'"\udca1"',
    r'"\ud83c\u0041"', r'"\ud83c\ud83c"', r'"\udca1\ud83c"', r'"\ud83c\"', r'"\ud83c\u"', r'"\ud83c\uDCA"',
    r'"\ud83cx"', r'"\ud83c\n"', r'"\u"', r'"\u00"', r'"\u004"', r'"\u004g"', r'"\U00000041"',
    r'"\"\\\/\b\f\n\r\t"', r'"\a"', r'"\x41"', r'"\0"', r'"\'"', '"\\', '"\\"', '"a', '"\\u0041',
    '"\x00"', '"\x01"', '"\x1f"', '"\t"', '"\n"', '"\x7f"', '"\x80"', '["\x1f"]', '{"\x00":1}',
    r'"\u0000"', r'"\u001f"', r'"\ufeff"', r'"\uffff"', r'"\ufffe"',
    # containers
    '[]', '{}', '[[]]', '[{}]', '{"a":{}}', '[ ]', '{ }', '[1,]', '[,1]', '[1,,2]', '{"a":1,}', '{,}',
    '{"a"}', '{"a":}', '{"a" 1}', '{1:1}', "{'a':1}", '{"a":1 "b":2}', '[1 2]', '[', ']', '{', '}',
    '{"a":1,"a":2}', '{"a":1,"b":2,"a":3}', '{"a":[1],"a":{}}', '[{"k":1},{"k":2}]', '{"":0}',
    '{"\xc3\xa4":1,"\\u00e4":2}', '{"a":1,"\\u0061":2}',
    # blanks, BOM and what follows the value
    '', ' ', '\t\n\r ', ' [1] ', '\t{"a" :\n1 ,\r"b":2}\n', '\x0b1', '1\x0b', '\x0c[]', '[\x0c]', '\xa01',
    '\xc2\xa01', '\xef\xbb\xbf[1]', '\xef\xbb\xbf"a"', '\xfe\xff[]', '[1]x', '[1] [2]', '1 2', '"a""b"',
    '[1]\x00', 'null null', '{}{}', '[]]', '[1]]', '0 ', ' 0',
]


def tief(n, auf="[", zu="]", mitte=""):
    return auf * n + mitte + zu * n


def zufallswert(rng, tiefe=0):
    art = rng.randrange(10 if tiefe < 4 else 6)
    if art == 0:
        return rng.choice([0, -1, 1, 2 ** 31, -2 ** 63, 2 ** 64, 10 ** 25, rng.randrange(-10 ** 9, 10 ** 9)])
    if art == 1:
        return rng.choice([0.0, -0.0, 0.1, 1e-300, 1e300, 5e-324, rng.uniform(-1e6, 1e6), rng.random()])
    if art in (2, 3):
        return u"".join(rng.choice(u"aZ \\\"/\b\f\n\r\t\x7f\xe4\u2665\U0001F0A1\ufeff\uffff\u20ac")
                        for _ in range(rng.randrange(8)))
    if art == 4:
        return rng.choice([None, True, False])
    if art == 5:
        return "plain"
    if art in (6, 7):
        return [zufallswert(rng, tiefe + 1) for _ in range(rng.randrange(5))]
    return dict((rng.choice(["k", "a", u"\xe4", "", "k2"]) + str(rng.randrange(3)), zufallswert(rng, tiefe + 1))
                for _ in range(rng.randrange(5)))


EINSCHUEBE = ['"', '\\', '\\u', '\\ud800', '\\udc00', '\\uD83C\\uDCA1', ',', ':', '[', ']', '{', '}', ' ', '\t',
              '\x00', '\x1f', '\x7f', '\x80', '\xc3', '\xff', '\xef\xbb\xbf', '-', '-0', '0', '1e400', 'e', 'E',
              '.', '+', 'NaN', 'Infinity', '-Infinity', 'null', 'true', '9' * 70, '\\x', '\\/']


def zufallstext(rng, vorlage):
    """A JSON text of a random value, or `vorlage`, changed at a few places."""
    if vorlage is None or rng.random() < 0.5:
        optionen = rng.choice([{}, {"ensure_ascii": False}, {"indent": 1}, {"separators": (",", ":")}])
        text = json.dumps(zufallswert(rng), **optionen)
        if isinstance(text, unicode):
            text = text.encode("utf-8")
    else:
        text = vorlage
    text = bytearray(text)
    for _ in range(rng.choice([0, 1, 1, 2, 3])):
        stelle = rng.randrange(len(text) + 1)
        art = rng.randrange(4)
        if art == 0 and text:
            text[min(stelle, len(text) - 1)] = rng.randrange(256)
        elif art == 1:
            text[stelle:stelle] = rng.choice(EINSCHUEBE)
        elif art == 2:
            del text[stelle:stelle + rng.randrange(1, 4)]
        else:
            text = text[:stelle]
    return str(text)


def im_kindprozess(test, auftrag, *argumente):
    """Runs <auftrag>(*argumente) of this file in a fresh interpreter; a crash fails the test."""
    return kx7test.im_kindprozess(test, __file__, auftrag, argumente, zeitlimit=max(120, 6 * SEKUNDEN))


# --- what the child runs -------------------------------------------------------

def feste_faelle(fall_datei):
    return vergleichen(FESTE, fall_datei)


def lesson_faelle(fall_datei):
    text = lesson_text()
    return vergleichen([text] + [text[:n] for n in range(len(text))], fall_datei)


def tiefe_faelle(fall_datei):
    texte = [tief(n) for n in (10, 199, 200, 201, 202, 5000, 100000)]
    texte += [tief(n, '{"a":', "}", "1") for n in (199, 200, 201, 1000, 100000)]
    texte += [tief(n, '[{"a":', "}]", "1") for n in (99, 100, 101, 50000)]
    texte += [tief(100000, "[", "")]
    return vergleichen(texte, fall_datei)


def tiefe_bei_grenze(fall_datei, grenze):
    """Nesting near a lowered recursion limit: json fails with RuntimeError
    where the limit is reached, and so must the loader."""
    texte = [tief(n) for n in range(1, grenze + 5)] + [tief(n, '{"a":', "}", "1") for n in range(1, grenze + 5)]
    sys.setrecursionlimit(grenze)
    return vergleichen(texte, fall_datei)


def zufall(fall_datei, seed, sekunden):
    rng = random.Random(seed)
    vorlage = lesson_text()
    ende = time.time() + sekunden
    anzahl = 0
    while time.time() < ende:
        texte = [zufallstext(rng, vorlage if rng.random() < 0.3 else None) for _ in range(200)]
        anzahl += len(texte)
        abweichungen = vergleichen(texte, fall_datei)
        if abweichungen:
            return anzahl, abweichungen
    return anzahl, []


class JsonReadingAsJsonLoads(unittest.TestCase):

    def test_fixed_texts(self):
        self.assertEqual(im_kindprozess(self, "feste_faelle"), [])

    def test_a_lesson_file_whole_and_cut_at_every_byte(self):
        self.assertEqual(im_kindprozess(self, "lesson_faelle"), [])

    def test_deep_nesting_ends_in_jsons_error(self):
        self.assertEqual(im_kindprozess(self, "tiefe_faelle"), [])

    def test_nesting_at_a_lowered_recursion_limit(self):
        for grenze in (40, 120):
            self.assertEqual((grenze, im_kindprozess(self, "tiefe_bei_grenze", grenze)), (grenze, []))

    def test_random_texts_and_damaged_lesson_files(self):
        anzahl, abweichungen = im_kindprozess(self, "zufall", SEED, SEKUNDEN)
        self.assertEqual(abweichungen, [], "seed %d" % SEED)
        sys.stderr.write("(%d random texts, seed %d) " % (anzahl, SEED))


if __name__ == "__main__":
    unittest.main()
