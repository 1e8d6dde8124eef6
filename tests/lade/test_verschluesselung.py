# -*- coding: utf-8 -*-
"""The cipher methods of Lade and the data key they read from the settings."""
import json
import os
import random
import subprocess
import sys
import unittest

import modulschreiber
from hilfen import LadeTestCase, TESTSCHLUESSEL

# An independent AES-128-CTR: Python 3's cryptography package, counter block 00..01.
GEGENPROBE = r"""
import json, sys
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
auftrag = json.load(sys.stdin)
key = auftrag["key"].encode("ascii")
aus = []
for text in auftrag["eingaben"]:
    enc = Cipher(algorithms.AES(key), modes.CTR(b"\x00" * 15 + b"\x01")).encryptor()
    aus.append((enc.update(bytes.fromhex(text)) + enc.finalize()).hex())
json.dump(aus, sys.stdout)
"""


class Verschluesselung(LadeTestCase):

    def test_matches_an_independent_aes_ctr_on_random_inputs(self):
        zufall = random.Random(20261226)
        eingaben = ["".join(chr(zufall.randrange(256)) for _ in range(n)) for n in range(101)]
        umgebung = dict((k, v) for k, v in os.environ.items() if not k.startswith("PYTHON"))
        p = subprocess.Popen(["/usr/bin/python3", "-I", "-c", GEGENPROBE], stdin=subprocess.PIPE, env=umgebung,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        aus, fehler = p.communicate(json.dumps({"key": TESTSCHLUESSEL,
                                                "eingaben": [e.encode("hex") for e in eingaben]}))
        self.assertEqual(p.returncode, 0, "python3-cryptography fehlt? " + fehler)
        erwartet = [h.decode("hex") for h in json.loads(aus)]
        self.assertEqual(len(erwartet), len(eingaben))
        for eingabe, soll in zip(eingaben, erwartet):
            self.assertEqual(self.lade.verschluesseln(string=eingabe), soll, len(eingabe))
            self.assertEqual(self.lade.entschluesseln(soll), eingabe, len(eingabe))

    def test_every_call_starts_at_counter_one(self):
        text = "x" * 17
        eins = self.lade.verschluesseln(text)
        self.assertEqual(self.lade.verschluesseln(text), eins)
        self.assertEqual(self.lade.verschluesseln(text[:16]), eins[:16])
        self.assertEqual(self.lade.verschluesseln(""), "")

    def test_only_byte_strings(self):
        for wert in (None, u"text", 17, bytearray("ab")):
            with self.assertRaises(TypeError):
                self.lade.verschluesseln(string=wert)
            with self.assertRaises(TypeError):
                self.lade.entschluesseln(wert)
        with self.assertRaises(TypeError):
            self.lade.entschluesseln()


class Datenschluessel(LadeTestCase):

    def schluesseldatei(self):
        return os.path.join(self.appdata, "settings", "datenschluessel")

    def test_key_is_read_at_every_call(self):
        eins = self.lade.verschluesseln("geheim")
        modulschreiber.schluessel_schreiben(self.appdata, "ANDERER-key_2027")
        self.assertNotEqual(self.lade.verschluesseln("geheim"), eins)

    def test_line_end_after_the_key_is_allowed(self):
        eins = self.lade.verschluesseln("geheim")
        for inhalt in (TESTSCHLUESSEL, TESTSCHLUESSEL + "\r\n"):
            self.roh_schreiben(self.schluesseldatei(), inhalt)
            self.assertEqual(self.lade.verschluesseln("geheim"), eins)

    def test_missing_or_malformed_key_names_the_file_never_the_key(self):
        faelle = [(None, IOError),
                  (TESTSCHLUESSEL[:15], ValueError),
                  (TESTSCHLUESSEL + "z", ValueError),
                  (TESTSCHLUESSEL[:8] + " " + TESTSCHLUESSEL[9:], ValueError),
                  (TESTSCHLUESSEL + "\n\n", ValueError),
                  (TESTSCHLUESSEL[:15] + "\xe4", ValueError)]
        for inhalt, fehlerart in faelle:
            if inhalt is None:
                os.remove(self.schluesseldatei())
            else:
                self.roh_schreiben(self.schluesseldatei(), inhalt)
            with self.assertRaises(fehlerart) as fall:
                self.lade.entschluesseln("chiffrat")
            text = str(fall.exception)
            self.assertIn("settings/datenschluessel", text)
            self.assertNotIn(TESTSCHLUESSEL[:8], text)
            self.assertNotIn(TESTSCHLUESSEL[8:], text)

    def test_a_directory_or_a_pipe_at_the_key_path_is_not_readable(self):
        for anlegen in (os.mkdir, os.mkfifo):
            self.setUp()
            os.remove(self.schluesseldatei())
            anlegen(self.schluesseldatei())
            with self.assertRaises(IOError) as fall:     # at once: a pipe is not waited on
                self.lade.verschluesseln("geheim")
            self.assertIn("nicht lesbar", str(fall.exception))
            self.assertIn("settings/datenschluessel", str(fall.exception))
            self.doCleanups()

    def test_no_copy_of_the_key_stays_in_the_process_memory(self):
        # A fresh interpreter that never sees the key itself runs the cipher
        # a few times and then searches its own writable memory for the key.
        suche = r"""
import re, sys
import getcwd
getcwd.set_app_data_dir(sys.argv[1])
from kx7.lade import Lade
verdeckt = sys.stdin.read()           # the key with one byte changed
for _ in range(5):
    Lade().verschluesseln("x" * 100)
    Lade().entschluesseln("y" * 10)
# The key's two halves, never joined here: a place where they stand side by
# side is a copy of the key.
vorne, hinten = verdeckt[:7] + chr(ord(verdeckt[7]) ^ 1), verdeckt[8:]
funde = 0
with open("/proc/self/maps") as karte, open("/proc/self/mem", "rb", 0) as speicher:
    bereiche = [zeile.split() for zeile in karte]
    for teile in bereiche:
        if not teile[1].startswith("rw"):
            continue
        von, bis = [int(x, 16) for x in teile[0].split("-")]
        try:
            speicher.seek(von)
            inhalt = speicher.read(bis - von)
        except (IOError, OSError, OverflowError, ValueError):
            continue
        i = inhalt.find(vorne)
        while i >= 0:
            funde += inhalt[i + 8:i + 16] == hinten
            i = inhalt.find(vorne, i + 1)
        inhalt = None
print funde
"""
        umgebung = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
        p = subprocess.Popen([sys.executable, "-c", suche, self.appdata], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=umgebung)
        # Handed over with one byte changed, so that the searching process holds no copy of its own.
        verdeckt = TESTSCHLUESSEL[:7] + chr(ord(TESTSCHLUESSEL[7]) ^ 1) + TESTSCHLUESSEL[8:]
        aus = p.communicate(verdeckt)[0]
        self.assertEqual(p.returncode, 0, aus)
        self.assertEqual(aus.split()[-1], "0", aus)


if __name__ == "__main__":
    unittest.main()
