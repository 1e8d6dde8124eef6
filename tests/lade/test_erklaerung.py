# -*- coding: utf-8 -*-
"""The explanation file arrives with a downloaded module: plain data only."""
import cPickle
import os
import pickle
import unittest

from hilfen import LadeTestCase


class Boese(object):
    def __reduce__(self):
        return (os.system, ("touch %s",))


class Altmodisch:
    pass


class Neu(object):
    pass


class Erklaerungen(LadeTestCase):

    def test_missing_file_gives_none_and_creates_nothing(self):
        name, pfad = self.modul()
        vorher = self.alle_dateien()
        self.assertIsNone(self.lade.lade_explanation(modul_name=name, pfad=pfad))
        self.assertEqual(self.alle_dateien(), vorher)

    def test_plain_data_of_every_kind_and_protocol(self):
        daten = {u"hand1": u"Gegen SA die l\xe4ngste Farbe", "zahlen": [1, 2L ** 70, -3.5, True, None],
                 "paar": (1, ("a", u"b")), "leer": {}, 7: [[], ()]}
        for protokoll in (0, 1, 2):
            name, pfad = self.modul(erklaerungen={})
            self.roh_schreiben(self.pfade()[4], cPickle.dumps(daten, protokoll))
            self.assertEqual(self.lade.lade_explanation(name, pfad), daten, protokoll)
        self.roh_schreiben(self.pfade()[4], cPickle.dumps({}))
        self.assertEqual(self.lade.lade_explanation(name, pfad), {})

    def test_streams_that_ask_for_globals_are_refused_and_run_nothing(self):
        name, pfad = self.modul()
        marke = os.path.join(self.verzeichnis, "ausgefuehrt")
        boese = pickle.dumps(Boese(), 0).replace("touch %s", "touch " + marke)
        faelle = [boese, cPickle.dumps({"a": Boese()}, 2).replace("touch %s", "touch " + marke),
                  cPickle.dumps(Altmodisch(), 0), cPickle.dumps(Neu(), 2), cPickle.dumps(set([1]), 2),
                  "cos\nsystem\n(S'touch %s'\ntR." % marke,
                  "}(dp0\nb.",      # BUILD on a dict
                  "}(t\x85R."]      # REDUCE with a dict as the callable
        for strom in faelle:
            self.roh_schreiben(self.pfade()[4], strom)
            with self.assertRaises(cPickle.UnpicklingError):
                self.lade.lade_explanation(modul_name=name, pfad=pfad)
        self.assertFalse(os.path.exists(marke))

    def test_damaged_stream_raises_the_readers_error(self):
        name, pfad = self.modul()
        self.roh_schreiben(self.pfade()[4], cPickle.dumps({"a": [1, 2, 3]}, 2)[:-4])
        with self.assertRaises(Exception):
            self.lade.lade_explanation(modul_name=name, pfad=pfad)


if __name__ == "__main__":
    unittest.main()
