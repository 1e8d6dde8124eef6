# -*- coding: utf-8 -*-
"""ModulLader.modul_laden restarts as a nested load would: an error that
ends a restarted load is taken by the first attempt it restarted from,
whose load goes on with its second attempt; a restart from the first-start
offer has no such guard; a modul_laden replaced in a subclass is what a
restart calls."""
import unittest

import tkMessageBox

from test_modullader import Umgebung, geladen, blattkunde


class Neustart(Umgebung):

    def test_an_error_of_the_restarted_load_leads_to_the_second_attempt_it_restarted_from(self):
        self.modul("Kurs.qlx")
        self.ergebnisse["Kurs.qlx"] = RuntimeError("kaputt")   # both attempts of the restarted load fail
        self.wahl_schreiben(self.d + "modules\\Alt.qlx")          # not installed: -3, restart with Kurs

        def frage(titel, text):
            self.boxen.append(("askyesnocancel", titel, text))
            raise ValueError("Box kaputt")                      # the restarted load's no-module question
        self._ersetzen(tkMessageBox, "askyesnocancel", frage)
        lader = blattkunde.ModulLader(version=2.0)
        self.assertEqual(lader.modul_laden(), -3)                # the outer load's second attempt
        self.assertEqual([p.rsplit("\\", 1)[1] for _, p in self.ladeaufrufe],
                         ["Alt.qlx", "Kurs.qlx", "Kurs.qlx", "Alt.qlx"])
        self.assertEqual([b[0] for b in self.boxen], ["askyesnocancel", "showinfo"])

    def test_an_error_after_the_offer_reaches_the_caller(self):
        self.modul("Kurs.qlx")
        self.modul("Neu.qlx")
        self.historie_schreiben('["Kurs.qlx"]')
        self.wahl_schreiben(self.d + "modules\\Kurs.qlx")
        self.ergebnisse["Neu.qlx"] = RuntimeError("kaputt")
        self.antworten[:] = [True]                               # yes to the offer of Neu

        def frage(titel, text):
            raise ValueError("Box kaputt")
        self._ersetzen(tkMessageBox, "askyesnocancel", frage)
        with self.assertRaises(ValueError):
            blattkunde.ModulLader(version=2.0, erster_start=True).modul_laden()

    def test_a_restart_calls_the_subclass_method(self):
        self.modul("Kurs.qlx")
        self.ergebnisse["Kurs.qlx"] = geladen(2)
        self.wahl_schreiben(self.d + "modules\\Alt.qlx")
        aufrufe = []

        class Eigener(blattkunde.ModulLader):
            def modul_laden(self, modulname=None, diff_vor_neustart=0):
                aufrufe.append(diff_vor_neustart)
                return blattkunde.ModulLader.modul_laden(self, modulname, diff_vor_neustart)
        lader = Eigener(version=2.0)
        self.assertIsNone(lader.modul_laden(diff_vor_neustart=1))
        self.assertEqual(aufrufe, [1, 0])
        self.assertEqual((len(lader.haendeliste), lader.geladenes_modul), (2, "Kursdat"))


if __name__ == "__main__":
    unittest.main()
