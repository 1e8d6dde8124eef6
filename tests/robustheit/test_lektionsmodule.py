# -*- coding: utf-8 -*-
"""Damaged lesson modules on the loading road: the data loader Lade gives a
clear error (or its result code -3), the module loader ModulLader ends
with -1 after asking for another module, and no file of the module, the
settings or anywhere else is changed, created or removed. The data key
never shows in an error, a message box or the log."""
import cPickle
import logging
import os
import pickle
import unittest

import hilfen
from hilfen import (Umgebung, Lade, bestand, lesen, schreiben, referenzen_bleiben, SCHLUESSEL,
                    ANDERER_SCHLUESSEL, LOGDATEI)
import modulschreiber

KEIN_MODUL = ("askyesnocancel", "Kein Modul erkannt")


def gekuerzt(pfad):
    schreiben(pfad, lesen(pfad)[:len(lesen(pfad)) // 2])


def entfernt(*pfade):
    for pfad in pfade:
        os.remove(pfad)


class Schaden(object):
    """The damages: name -> (how to damage (test, module file, info file, copy),
    what Lade.lade gives: an exception type or a result code)."""

    FAELLE = [
        ("module file cut in half", lambda t, m, i, k: gekuerzt(m), ValueError),
        ("module file empty", lambda t, m, i, k: schreiben(m, ""), ValueError),
        ("module file missing", lambda t, m, i, k: entfernt(m), -3),
        ("information file cut in half, its copy intact", lambda t, m, i, k: gekuerzt(i), ValueError),
        ("information file cut in half, no copy", lambda t, m, i, k: (gekuerzt(i), entfernt(k)), ValueError),
        ("information file and its copy missing", lambda t, m, i, k: entfernt(i, k), -3),
        ("data key of another installation",
         lambda t, m, i, k: modulschreiber.schluessel_schreiben(t.appdata, ANDERER_SCHLUESSEL), ValueError),
        ("data key one character short",
         lambda t, m, i, k: schreiben(t.appdata + "settings/datenschluessel", SCHLUESSEL[:15]), ValueError),
        ("data key with a blank",
         lambda t, m, i, k: schreiben(t.appdata + "settings/datenschluessel", SCHLUESSEL[:8] + " " + SCHLUESSEL[9:]),
         ValueError),
        ("data key followed by more text",
         lambda t, m, i, k: schreiben(t.appdata + "settings/datenschluessel", SCHLUESSEL + "\nmehr\n"), ValueError),
        ("data key file missing", lambda t, m, i, k: entfernt(t.appdata + "settings/datenschluessel"), IOError),
        ("module file of JSON cut short, correctly encrypted",
         lambda t, m, i, k: schreiben(m, Lade().verschluesseln(string='["1.0", "[]", ')), ValueError),
        ("module file of a JSON object instead of an array",
         lambda t, m, i, k: schreiben(m, Lade().verschluesseln(string='{"1": "[]"}')), KeyError),
        ("module file whose hand list is no JSON",
         lambda t, m, i, k: t.verschluesselt(m, ["1.0", "[{", "Kurs"]), ValueError),
        ("module file whose hand list holds no records",
         lambda t, m, i, k: t.verschluesselt(m, ["1.0", "[1, 2]", "Kurs"]), ValueError),
        ("information file of JSON cut short, correctly encrypted",
         lambda t, m, i, k: schreiben(i, Lade().verschluesseln(string='["1.0", "x"')), ValueError),
        ("information file with a version that is no number",
         lambda t, m, i, k: t.verschluesselt(i, ["1.0", "", "", "1.0a"]), ValueError),
        ("information file of text that is no JSON",
         lambda t, m, i, k: schreiben(i, Lade().verschluesseln(string="\xff\xfe kein JSON")), ValueError),
    ]


class BeschaedigteModule(Umgebung):

    def installieren(self, schaden):
        modul, _, info, kopie, _ = self.pfade()
        self.modul()
        self.wahl_schreiben(self.appdata + "modules\\Kurs1.qlx")
        schaden(self, modul, info, kopie)
        return modul

    def test_data_loader_gives_a_clear_error_and_changes_nothing(self):
        for name, schaden, erwartet in Schaden.FAELLE:
            self.setUp()
            modul = self.installieren(schaden)
            vorher = bestand(self.appdata)
            if isinstance(erwartet, int):
                self.assertEqual(Lade().lade(modul_name="Kurs1", pfad=modul)[6], erwartet, name)
            else:
                fehler = self.wirft(erwartet, lambda: Lade().lade(modul_name="Kurs1", pfad=modul), name)
                self.assertNotIn(SCHLUESSEL[2:14], str(fehler), name)
                self.assertNotIn(ANDERER_SCHLUESSEL[2:14], str(fehler), name)
            self.assertBestandGleich(vorher)
            self.doCleanups()

    def test_module_loader_asks_for_another_module_and_changes_nothing(self):
        for name, schaden, _ in Schaden.FAELLE:
            self.setUp()
            self.installieren(schaden)
            vorher, draussen = bestand(self.appdata), bestand(self.basis)
            lader = self.lader()
            lader.haendenrdictalt = {"alt": "bleibt"}
            self.assertEqual(lader.get_haendenrdictalt(), -1, name)
            self.assertEqual([b[:2] for b in self.boxen][-1:], [KEIN_MODUL], name)
            self.assertEqual(lader.haendenrdictalt, {"alt": "bleibt"}, name)
            self.assertIsNone(lader.geladenes_modul, name)
            for _, titel, text in self.boxen:
                self.assertNotIn(SCHLUESSEL[2:14], titel + text, name)
            self.assertBestandGleich(vorher)
            self.assertEqual(bestand(self.basis), draussen, name)
            self.doCleanups()
        self.assertNotIn(SCHLUESSEL[2:14], lesen(LOGDATEI))
        self.assertNotIn(ANDERER_SCHLUESSEL[2:14], lesen(LOGDATEI))

    def test_a_failed_load_is_logged_as_a_warning_without_the_data_key(self):
        aufzeichnungen = []
        sammler = logging.Handler()
        sammler.emit = aufzeichnungen.append
        for name, schaden, erwartet in Schaden.FAELLE:
            if isinstance(erwartet, int):
                continue
            self.setUp()
            logging.getLogger("test logging").addHandler(sammler)
            self.addCleanup(logging.getLogger("test logging").removeHandler, sammler)
            modul = self.installieren(schaden)
            fehler = self.wirft(erwartet, lambda: Lade().lade(modul_name="Kurs1", pfad=modul), name)
            del aufzeichnungen[:]
            groesse = os.path.getsize(LOGDATEI)
            self.assertEqual(self.lader().get_haendenrdictalt(), -1, name)
            warnungen = [r.getMessage() for r in aufzeichnungen if r.levelno == logging.WARNING]
            self.assertTrue(warnungen, name)
            self.assertIn("Kurs1", warnungen[0], name)
            self.assertIn(u"%s: %s" % (erwartet.__name__, str(fehler).decode("utf-8")), warnungen[0], name)
            with open(LOGDATEI, "rb") as f:
                f.seek(groesse)
                neu = f.read()
            self.assertIn(erwartet.__name__, neu, name)
            for text in warnungen + [neu]:
                self.assertNotIn(SCHLUESSEL[2:14], text, name)
                self.assertNotIn(ANDERER_SCHLUESSEL[2:14], text, name)
            self.doCleanups()

    def test_a_damaged_module_is_passed_over_for_a_sound_one(self):
        self.modul(name="Gut")
        modul = self.installieren(lambda t, m, i, k: entfernt(i, k))
        vorher = bestand(self.appdata)
        lader = self.lader()
        haende = lader.get_haendenrdictalt()
        self.assertEqual(sorted(haende), [1])
        self.assertEqual((lader.geladenes_modul, lader.display_name_modul), ("Gutdat", "Kurs Gut"))
        # Only the lesson choice file changes: it now names the module that loaded.
        self.assertBestandGleich(vorher, ausser=["settings/get_module_name.eps"])
        self.assertTrue(lesen(self.appdata + "settings/get_module_name.eps").endswith("Gut.qlx"))
        self.assertTrue(os.path.exists(modul))

    def test_deeply_nested_data_ends_in_a_clear_error(self):
        tief = "[" * 100000 + "]" * 100000
        for inhalt in ('["1.0", %s, "Kurs"]' % tief, '["1.0", "%s", "Kurs"]' % tief):
            self.setUp()
            modul = self.installieren(lambda t, m, i, k: schreiben(m, Lade().verschluesseln(string=inhalt)))
            self.wirft(RuntimeError, lambda: Lade().lade(modul_name="Kurs1", pfad=modul), inhalt[:12])
            self.assertEqual(self.lader().get_haendenrdictalt(), -1)
            self.doCleanups()
        self.setUp()
        modul = self.installieren(lambda t, m, i, k: schreiben(t.pfade()[4], "(" * 100000 + "t" * 100000 + "."))
        # Nesting that no explanation needs is refused before anything is built.
        self.wirft(cPickle.UnpicklingError, lambda: Lade().lade_explanation(modul_name="Kurs1", pfad=modul),
                   "nested tuples")

    def test_failing_loads_keep_no_reference_to_their_arguments(self):
        modul = self.installieren(lambda t, m, i, k: gekuerzt(m))
        name = "".join(["Kurs", "1"])
        referenzen_bleiben(self, lambda: Lade().lade(modul_name=name, pfad=modul), name, modul)
        referenzen_bleiben(self, lambda: Lade().lade(modul_name=name + "/x", pfad=modul), modul)
        text = "".join(["kein ", "Bytetext"])
        referenzen_bleiben(self, lambda: Lade().entschluesseln(string=[text]), text)


class Ausfuehrbar(object):
    """Calls into this module mean that an explanation file ran code."""
    gelaufen = []

    def __init__(self, *argumente):
        Ausfuehrbar.gelaufen.append(("init", argumente))

    def __setstate__(self, zustand):
        Ausfuehrbar.gelaufen.append(("setstate", zustand))

    def __reduce__(self):
        return (merke, ("reduce",))


def merke(*argumente):
    Ausfuehrbar.gelaufen.append(argumente)
    return argumente


class Altmodisch:
    def __init__(self):
        self.wert = 1


class FeindlicheErklaerung(Umgebung):
    """explanation.dat arrives with a downloaded module and is read as plain data only."""

    def stroeme(self):
        zeuge = os.path.join(self.basis, "gelaufen")
        return [
            ("a shell command", "cos\nsystem\n(S'touch %s'\ntR." % zeuge),
            ("a function of the trainer", "c%s\nmerke\n(S'global'\ntR." % __name__),
            ("an instance, old style", pickle.dumps(Altmodisch(), 0)),
            ("an instance, new style with state", cPickle.dumps(Ausfuehrbar.__new__(Ausfuehrbar), 2)),
            ("a reduce hidden in plain data",
             cPickle.dumps({"1": ["Erklaerung", (Ausfuehrbar.__new__(Ausfuehrbar),)]}, 2)),
            ("an extension registry code", "\x80\x02\x82\x01)\x81."),
            ("a persistent id", "P1\n."),
        ], zeuge

    def test_nothing_runs_and_the_module_is_not_loaded(self):
        stroeme, zeuge = self.stroeme()
        for name, strom in stroeme:
            self.setUp()
            modul, _, _, _, erklaerung = self.pfade()
            self.modul()
            self.wahl_schreiben(self.appdata + "modules\\Kurs1.qlx")
            schreiben(erklaerung, strom)
            vorher = bestand(self.appdata)
            del Ausfuehrbar.gelaufen[:]
            self.wirft(cPickle.UnpicklingError, lambda: Lade().lade_explanation(modul_name="Kurs1", pfad=modul),
                       name)
            lader = self.lader()
            self.assertEqual(lader.get_haendenrdictalt(), -1, name)
            self.assertEqual([b[:2] for b in self.boxen][-1:], [KEIN_MODUL], name)
            self.assertEqual(Ausfuehrbar.gelaufen, [], name)
            self.assertFalse(os.path.exists(zeuge), name)
            self.assertBestandGleich(vorher)
            self.doCleanups()

    def test_plain_data_of_every_kind_still_loads(self):
        modul, _, _, _, erklaerung = self.pfade()
        self.modul()
        self.wahl_schreiben(self.appdata + "modules\\Kurs1.qlx")
        daten = {"1": [u"Erkl\xe4rung", ("Pik", 10, 2.5, None, True), {"tief": [[]]}], 2: u"\u2660", "lang": 1 << 70}
        for protokoll in (0, 1, 2):
            schreiben(erklaerung, cPickle.dumps(daten, protokoll))
            lader = self.lader()
            self.assertEqual(sorted(lader.get_haendenrdictalt()), [1])
            self.assertEqual(lader.explanation, daten)


if __name__ == "__main__":
    unittest.main()
