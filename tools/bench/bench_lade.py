# -*- coding: utf-8 -*-
"""The data loader against the same behaviour in plain Python.

Python 2.7 has no AES of its own, so the twin calls the same primitive,
AES-128 in counter mode from libcrypto, through ctypes; everything around it
(the data key setting, reading files, JSON, the defaults of the information
array, the versions) is plain Python.
"""
import ctypes
import ctypes.util
import json
import os
import shutil
import tempfile
import atexit
import imp

import getcwd
import ih
import modulschreiber
from kx7 import lade

_crypto = ctypes.CDLL(ctypes.util.find_library("crypto"))
_crypto.EVP_CIPHER_CTX_new.restype = ctypes.c_void_p
_crypto.EVP_aes_128_ctr.restype = ctypes.c_void_p
_crypto.EVP_EncryptInit_ex.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_char_p,
                                       ctypes.c_char_p]
_crypto.EVP_EncryptUpdate.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int),
                                      ctypes.c_char_p, ctypes.c_int]
_crypto.EVP_CIPHER_CTX_free.argtypes = [ctypes.c_void_p]


def _aes_ctr(key, data):
    ctx = _crypto.EVP_CIPHER_CTX_new()
    try:
        _crypto.EVP_EncryptInit_ex(ctx, _crypto.EVP_aes_128_ctr(), None, key, "\x00" * 15 + "\x01")
        out = ctypes.create_string_buffer(len(data))
        n = ctypes.c_int(0)
        _crypto.EVP_EncryptUpdate(ctx, out, ctypes.byref(n), data, len(data))
        return out.raw[:len(data)]
    finally:
        _crypto.EVP_CIPHER_CTX_free(ctx)


def _pyaes():
    """Debian's pure-Python AES (package python3-pyaes, which also runs on 2.7), or None."""
    try:
        return imp.load_module("pyaes", *imp.find_module("pyaes", ["/usr/lib/python3/dist-packages"]))
    except ImportError:
        return None


def _schluessel():
    pfad = getcwd.GetCwd().get_app_data_dir() + "settings/datenschluessel"
    with open(pfad, "rb") as f:
        return f.read(64).rstrip("\r\n")


class LadePy(object):
    def entschluesseln(self, string=None):
        if not isinstance(string, str):
            raise TypeError("entschluesseln erwartet einen Bytetext (str)")
        pfad = getcwd.GetCwd().get_app_data_dir() + "settings/datenschluessel"
        with open(pfad, "rb") as f:
            key = f.read(64)
        key = key[:-2] if key.endswith("\r\n") else key[:-1] if key.endswith("\n") else key
        if len(key) != 16 or any(not 33 <= ord(c) <= 126 for c in key):
            raise ValueError("Datenschluessel ungueltig: " + pfad)
        return _aes_ctr(key, string)

    def get_float(self, zahl=None):
        if not zahl:
            return 1.0
        return float(zahl)

    def vergleiche_versionen(self, version1=None, version2=None):
        a = self.get_float(zahl=version1)
        b = self.get_float(zahl=version2)
        return b if b > a else a

    def get_decrypted_json(self, string):
        info = json.loads(self.entschluesseln(string=string))
        eins, null = info[1], info[0]
        try:
            sammlung = info[4]
        except Exception:
            sammlung = "1.00"
        zwei = info[2]
        try:
            modul = info[3]
        except Exception:
            modul = 1.0
        version_max = self.vergleiche_versionen(version1=modul, version2=null)
        lzv = info[7] if len(info) > 7 else False
        return (null, eins, zwei, modul, sammlung, version_max, lzv)

    def _lies(self, pfad):
        try:
            with open(pfad, "rb") as f:
                return f.read()
        except Exception:
            return None

    def lade(self, modul_name=None, pfad=None):
        kurz = modul_name.split(".")[0]
        daten = pfad[:pfad.find("modules")] if "modules" in pfad else pfad
        info = daten + "moduldata/" + modul_name + "dat/" + modul_name + "_info.dat"
        inhalt = self._lies(info)
        if inhalt is None:
            inhalt = self._lies(info + "old")
        if inhalt is None:
            return (None, None, None, None, None, "", -3, None, False)
        null, eins, zwei, _, sammlung, version_max, lzv = self.get_decrypted_json(string=inhalt)
        if not os.path.isfile(info + "old"):
            try:
                shutil.copyfile(info, info + "old")
            except Exception:
                pass
        modul = self._lies(pfad)
        if modul is None:
            return (None, None, None, None, None, "", -3, None, False)
        m = json.loads(self.entschluesseln(string=modul))
        haende = ih.importiere_haende(haendeliste=m[1], modul_kurz=kurz).make_haendeliste()
        return (haende, m[0], version_max, m[2], zwei, eins, 0, sammlung, lzv)


_appdata = []


def _appdata_dir():
    if not _appdata:
        verzeichnis = tempfile.mkdtemp(prefix="kx7bench_lade_")
        atexit.register(shutil.rmtree, verzeichnis, True)
        modulschreiber.schluessel_schreiben(verzeichnis + "/", "Bench#Key-2026!x")
        _appdata.append(verzeichnis + "/")
    getcwd.set_app_data_dir(_appdata[0])
    return _appdata[0]


def cases(n):
    appdata = _appdata_dir()
    cpp, py = lade.Lade(), LadePy()

    daten = os.urandom(n)
    yield ("entschluesseln of n bytes", lambda: cpp.entschluesseln(string=daten),
           lambda: py.entschluesseln(string=daten))

    pyaes = _pyaes()
    if pyaes is not None:
        schluessel = _schluessel()
        yield ("entschluesseln vs pure-Python AES (pyaes)", lambda: cpp.entschluesseln(string=daten),
               lambda: pyaes.AESModeOfOperationCTR(schluessel, counter=pyaes.Counter(1)).decrypt(daten))

    paare = [(str(1 + i % 7) + "." + str(i % 10), [0, "", None, 1.5, u"2.25", 3][i % 6]) for i in range(n)]
    yield ("vergleiche_versionen over n pairs",
           lambda: [cpp.vergleiche_versionen(version1=a, version2=b) for a, b in paare],
           lambda: [py.vergleiche_versionen(version1=a, version2=b) for a, b in paare])

    infos = [cpp.verschluesseln(json.dumps(["1.0", "a", "b", str(1 + i % 3), "1.00", None, None, i % 2 == 0]))
             for i in range(max(1, n // 100))]
    yield ("get_decrypted_json over n/100 information files",
           lambda: [cpp.get_decrypted_json(string=s) for s in infos],
           lambda: [py.get_decrypted_json(string=s) for s in infos])

    hand = {"teiler": 0, "spieler": 2, "reizung": ["1SA", "pass", "3SA", "pass", "pass", "pass"],
            "nord": "742.KD5.ADB3.KT9", "ost": "93.T976.T65.DB72", "sued": "A86.AB2.K84.A853",
            "west": "KDBT5.843.972.64", "ausspiel": "Pik Koenig", "loesung": {"ende": 0}, "gethypstate": {}}
    name = "Bench%d" % n
    pfad = modulschreiber.modul_schreiben(appdata, name, "Bench", [dict(hand, nummer=i) for i in range(max(1, n // 100))])
    yield ("lade of a module of n/100 hands", lambda: cpp.lade(modul_name=name, pfad=pfad),
           lambda: py.lade(modul_name=name, pfad=pfad))
