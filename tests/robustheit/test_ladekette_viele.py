# -*- coding: utf-8 -*-
"""A chain over very many installed modules that cannot be read: the loader
tries each one once, in listing order, and ends with -1 after one question
(or with the first readable module), without nesting one load per module,
so no recursion limit is reached, and in a time that grows with the number
of modules, not with its square."""
import json
import os
import time
import unittest

from hilfen import Umgebung, lesen
from test_ladekette import kind_starten

ANZAHL = 1000


class VieleModule(Umgebung):

    def installieren(self, lesbar=None):
        """ANZAHL modules M0000...; each has its module file and data directory,
        none its information file, except `lesbar`, which is whole."""
        if lesbar:
            self.modul(name=lesbar)
        for i in range(ANZAHL):
            name = "M%04d" % i
            if name == lesbar:
                continue
            open(self.appdata + "modules/%s.qlx" % name, "wb").close()
            os.mkdir(self.appdata + "moduldata/%sdat" % name)
        reihenfolge = [d[:-4] for d in os.listdir(self.appdata + "modules") if d.endswith(".qlx")]
        return reihenfolge

    def lauf(self, gemerkt, antworten):
        self.wahl_schreiben(self.appdata + "modules\\%s.qlx" % gemerkt)
        beginn = time.time()
        code, ausgabe = kind_starten(self.appdata, antworten, zeitlimit=120)
        dauer = time.time() - beginn
        self.assertEqual(code, 0, ausgabe[-3000:])
        self.assertFalse("recursion" in ausgabe or "Traceback" in ausgabe, ausgabe[:3000])
        log = self.appdata + "logging/zzzhandinfo.log"       # the child's log
        self.assertFalse(os.path.exists(log) and "recursion" in lesen(log))
        return json.loads(ausgabe.strip().splitlines()[-1]), dauer

    def test_nothing_readable_ends_with_minus_one_after_one_question(self):
        reihenfolge = self.installieren()
        gemerkt = reihenfolge[len(reihenfolge) // 2]
        lauf, dauer = self.lauf(gemerkt, [False])
        self.assertEqual((lauf["ergebnis"], lauf["geladen"]), (-1, None))
        self.assertEqual(lauf["boxen"], [["askyesnocancel", "Kein Modul erkannt"]])
        # The remembered module first, then every other one once, in listing order.
        self.assertEqual(lauf["laden"], [gemerkt + ".qlx"] + [m + ".qlx" for m in reihenfolge if m != gemerkt])
        self.assertLess(dauer, 30, "%d modules took %.1f s" % (ANZAHL, dauer))

    def test_the_first_readable_module_in_the_listing_loads(self):
        reihenfolge = self.installieren(lesbar="M0500")
        gemerkt = [m for m in reihenfolge if m != "M0500"][0]
        lauf, dauer = self.lauf(gemerkt, [])
        bis = reihenfolge.index("M0500")
        erwartet = [gemerkt] + [m for m in reihenfolge[:bis + 1] if m != gemerkt]
        self.assertEqual(lauf["laden"], [m + ".qlx" for m in erwartet])
        self.assertEqual((lauf["ergebnis"], lauf["geladen"], lauf["boxen"]), ([1], "M0500dat", []))
        self.assertLess(dauer, 30, "%d modules took %.1f s" % (ANZAHL, dauer))


if __name__ == "__main__":
    unittest.main()
