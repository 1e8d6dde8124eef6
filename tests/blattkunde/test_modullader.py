# -*- coding: utf-8 -*-
"""ModulLader: the object, the installed module files, the module history,
the offer of a new module and the hand number dict.

Also the shared fixtures of the loader tests: a fresh application-data
directory, message boxes answered by the test, and a data loader that
answers from a table."""
import atexit
import logging
import ntpath
import os
import shutil
import sys
import tempfile
import unittest

import getcwd


def neues_verzeichnis():
    """A new application-data directory with the directories the trainer expects."""
    d = tempfile.mkdtemp(prefix="kx7-lader-") + "/"
    atexit.register(shutil.rmtree, d, True)
    for unter in ("settings", "modules", "moduldata", "logging"):
        os.mkdir(d + unter)
    return d


# The module body opens its log file in the application-data directory.
getcwd.set_app_data_dir(neues_verzeichnis())

import tkMessageBox  # noqa: E402

from kx7 import blattkunde  # noqa: E402

NICHT_LESBAR = (None, None, None, None, None, "", -3, None, False)


def geladen(anzahl, version="1.0", anzeige="Kurs"):
    """A data loader result for a module of `anzahl` hand records."""
    return ([{"nr": i} for i in range(1, anzahl + 1)], version, "2.1", anzeige, "x", "y", 0, "1.00", True)


class Umgebung(unittest.TestCase):
    """A test case on its own application-data directory, with the data
    loader replaced by a table and the message boxes by recorded answers.

    `self.ergebnisse` maps a module file name (the last part of the path the
    loader passes) to the data loader's result or an exception; a name not
    in it is not readable. `self.antworten` holds the answers of the
    questions in order; an unexpected question answers None (no)."""

    def setUp(self):
        self.d = neues_verzeichnis()
        getcwd.set_app_data_dir(self.d)
        self.addCleanup(shutil.rmtree, self.d, True)
        suchpfad = list(sys.path)   # loads append the lesson directories
        self.addCleanup(lambda: sys.path.__setitem__(slice(None), suchpfad))
        self.ergebnisse = {}
        self.erklaerungen = {}
        self.ladeaufrufe = []
        self.antworten = []
        self.boxen = []
        self._ersetzen(blattkunde, "Lade", self._lade_klasse())
        for art in ("askyesno", "askyesnocancel", "showinfo"):
            self._ersetzen(tkMessageBox, art, self._box(art))

    def _ersetzen(self, ziel, name, wert):
        alt = getattr(ziel, name)
        setattr(ziel, name, wert)
        self.addCleanup(setattr, ziel, name, alt)

    def _box(self, art):
        def box(titel, text):
            self.boxen.append((art, titel, text))
            if art == "showinfo":
                return "ok"
            return self.antworten.pop(0) if self.antworten else None
        return box

    def _lade_klasse(self):
        test = self

        class TabellenLade(object):
            def lade(self, modul_name=None, pfad=None):
                test.ladeaufrufe.append((modul_name, pfad))
                ergebnis = test.ergebnisse.get(ntpath.basename(pfad), NICHT_LESBAR)
                if isinstance(ergebnis, Exception):
                    raise ergebnis
                return ergebnis

            def lade_explanation(self, modul_name=None, pfad=None):
                return test.erklaerungen.get(ntpath.basename(pfad))
        return TabellenLade

    # --- files ----------------------------------------------------------------
    def modul(self, datei, daten=True):
        """Installs the module file `datei`, with its data directory unless `daten` is false."""
        open(self.d + "modules/" + datei, "w").close()
        if daten:
            os.mkdir(self.d + "moduldata/" + datei.split(".qlx")[0] + "dat")

    def wahl_schreiben(self, text):
        with open(self.d + "settings/get_module_name.eps", "w") as f:
            f.write(text)

    def wahl(self):
        """The lesson choice file's content, or None without the file."""
        try:
            with open(self.d + "settings/get_module_name.eps") as f:
                return f.read()
        except IOError:
            return None

    def historie(self):
        try:
            with open(self.d + "settings/gespielte_module.eps", "rb") as f:
                return f.read()
        except IOError:
            return None

    def historie_schreiben(self, inhalt):
        with open(self.d + "settings/gespielte_module.eps", "wb") as f:
            f.write(inhalt)

    def titel(self):
        return [(art, titel) for art, titel, _ in self.boxen]


class LaderObjekt(unittest.TestCase):

    def test_neuer_lader(self):
        lader = blattkunde.ModulLader()
        self.assertEqual((lader.version, lader.zq_modus, lader.erster_start, lader.root, lader.geladenes_modul),
                         (None, False, False, None, None))
        self.assertEqual((lader.haendeliste, lader.haendenrdictalt, lader.dictalt), ([], {}, {}))
        self.assertIs(type(lader.benoetigte_version), float)
        self.assertEqual(lader.benoetigte_version, 1.0)
        with self.assertRaises(AttributeError):
            lader.get_display_name()

    def test_argumente_der_reihe_nach_und_eigene_listen(self):
        a = blattkunde.ModulLader(2.5, "m", 1, "wurzel")
        b = blattkunde.ModulLader(version=2.5)
        self.assertEqual((a.version, a.zq_modus, a.erster_start, a.root), (2.5, "m", 1, "wurzel"))
        a.haendeliste.append(1)
        a.haendenrdictalt[1] = 1
        self.assertEqual((b.haendeliste, b.haendenrdictalt), ([], {}))
        self.assertIsNone(a.nichts())
        with self.assertRaises(TypeError):
            a.nichts(1)
        with self.assertRaises(TypeError):
            blattkunde.ModulLader(1, 2, 3, 4, 5)

    def test_anzeigename_ist_das_gespeicherte_objekt(self):
        lader = blattkunde.ModulLader()
        name = u"Kurs für Anfänger"
        lader.display_name_modul = name
        self.assertIs(lader.get_display_name(), name)


class Moduldateien(Umgebung):

    def test_nur_qlx_mit_datenverzeichnis_in_verzeichnisreihenfolge(self):
        for datei in ("Kurs.qlx", "Test.qlx", "Kurs.qlx.qlx", "Ordner.qlx"):
            if datei == "Ordner.qlx":
                os.mkdir(self.d + "modules/Ordner.qlx")
                os.mkdir(self.d + "moduldata/Ordnerdat")
            elif datei == "Kurs.qlx.qlx":
                open(self.d + "modules/" + datei, "w").close()   # its data directory is Kursdat
            else:
                self.modul(datei)
        self.modul("Ohne.qlx", daten=False)
        self.modul("KURS.QLX")
        self.modul("Kurs.qlx.bak", daten=False)   # Kursdat exists
        open(self.d + "moduldata/Dateidat", "w").close()          # a plain file, no directory
        open(self.d + "modules/Datei.qlx", "w").close()
        verzeichnis, dateien = blattkunde.ModulLader().get_module_files()
        self.assertEqual(verzeichnis, self.d + "\\modules\\")
        erwartet = [n for n in os.listdir(self.d + "modules")
                    if n in ("Kurs.qlx", "Test.qlx", "Kurs.qlx.qlx", "Ordner.qlx")]
        self.assertEqual(dateien, erwartet)

    def test_leeres_und_fehlendes_modulverzeichnis(self):
        self.assertEqual(blattkunde.ModulLader().get_module_files(), (self.d + "\\modules\\", []))
        os.rmdir(self.d + "modules")
        with self.assertRaises(OSError):
            blattkunde.ModulLader().get_module_files()


class Historie(Umgebung):

    def test_erstes_lesen_legt_die_datei_leer_an(self):
        lader = blattkunde.ModulLader()
        self.assertEqual(lader.access_gespielte_module(write=False), [])
        self.assertEqual(self.historie(), "")
        self.assertEqual(lader.get_json_bereits_gespielt(), [])
        self.assertEqual(lader.access_gespielte_module(write=None), "")

    def test_schreiben_und_lesen_im_json_format(self):
        lader = blattkunde.ModulLader()
        lader.schreibe_json_bereits_gespielt(liste=["Kurs.qlx", "Test.qlx"])
        self.assertEqual(self.historie(), '["Kurs.qlx", "Test.qlx"]')
        self.assertEqual(lader.get_json_bereits_gespielt(), ["Kurs.qlx", "Test.qlx"])
        lader.schreibe_json_bereits_gespielt([u"Übung.qlx"])
        self.assertEqual(self.historie(), '["\\u00dcbung.qlx"]')
        lader.schreibe_json_bereits_gespielt(liste=[])
        self.assertEqual(self.historie(), "[]")
        self.assertEqual(lader.get_json_bereits_gespielt(), [])
        lader.schreibe_json_bereits_gespielt()            # no list: an empty history
        self.assertEqual(self.historie(), "[]")

    def test_schreiben_ersetzt_die_datei_ganz_oder_gar_nicht(self):
        self.historie_schreiben('["Kurs.qlx"]')
        lader = blattkunde.ModulLader()

        class Unschreibbar(object):
            def __str__(self):
                raise IOError("Platte voll")
        with self.assertRaises(TypeError):
            lader.access_gespielte_module(write=True, neu=Unschreibbar())
        self.assertEqual(self.historie(), '["Kurs.qlx"]')
        self.assertEqual(os.listdir(self.d + "settings"), ["gespielte_module.eps"])

    def test_neue_module_sind_die_nicht_gemerkten(self):
        self.modul("Kurs.qlx")
        self.modul("Test.qlx")
        self.modul("Übung.qlx")
        self.historie_schreiben('["Kurs.qlx", "Weg.qlx", "\\u00dcbung.qlx"]')
        historie, neu = blattkunde.ModulLader().check_neue_module()
        self.assertEqual(historie, ["Kurs.qlx", "Weg.qlx", u"Übung.qlx"])
        self.assertEqual(neu, ["Test.qlx"])
        self.assertEqual(self.historie(), '["Kurs.qlx", "Weg.qlx", "\\u00dcbung.qlx"]')

    def test_ohne_historie_sind_alle_neu(self):
        self.modul("Kurs.qlx")
        self.assertEqual(blattkunde.ModulLader().check_neue_module(), ([], ["Kurs.qlx"]))
        self.assertEqual(self.historie(), "")

    def test_damaged_history_is_kept_aside_and_starts_empty(self):
        warnungen = []
        sammler = logging.Handler()
        sammler.emit = lambda r: warnungen.append(r.getMessage()) if r.levelno == logging.WARNING else None
        logging.getLogger("test logging").addHandler(sammler)
        self.addCleanup(logging.getLogger("test logging").removeHandler, sammler)
        datei = self.d + "settings/gespielte_module.eps"
        faelle = ["kein json", "null", "3", '{"Kurs.qlx": 1}', '["Kurs.qlx", 3]', '["Kurs.qlx"', "\xff\xfe"]
        for i, inhalt in enumerate(faelle):
            self.historie_schreiben(inhalt)
            del warnungen[:]
            self.assertEqual(blattkunde.ModulLader().get_json_bereits_gespielt(), [], inhalt)
            aufbewahrt = datei + ".beschaedigt" + (str(i) if i else "")
            with open(aufbewahrt, "rb") as f:           # kept byte for byte; earlier ones untouched
                self.assertEqual(f.read(), inhalt)
            self.assertIsNone(self.historie())
            self.assertEqual(len(warnungen), 1, inhalt)
            self.assertIn(datei, warnungen[0])
            self.assertIn(aufbewahrt, warnungen[0])
        with open(datei + ".beschaedigt", "rb") as f:
            self.assertEqual(f.read(), faelle[0])

    def test_a_first_start_goes_on_after_a_damaged_history(self):
        self.modul("Kurs.qlx")
        self.historie_schreiben('["Kurs.qlx", ')
        self.wahl_schreiben(self.d + "modules\\Kurs.qlx")
        self.ergebnisse["Kurs.qlx"] = geladen(2)
        self.antworten[:] = [False]                      # keep the remembered module
        lader = blattkunde.ModulLader(version=2.0, erster_start=True)
        self.assertEqual(sorted(lader.get_haendenrdictalt()), [1, 2])
        self.assertEqual(self.historie(), '["Kurs.qlx"]')
        with open(self.d + "settings/gespielte_module.eps.beschaedigt", "rb") as f:
            self.assertEqual(f.read(), '["Kurs.qlx", ')

    def test_file_names_that_are_no_utf8_are_compared_as_bytes(self):
        for name in ("K\xfcrs.qlx", "K\xc3\xbcrs.qlx", "Kurs.qlx"):
            self.setUp()
            self.modul(name)
            lader = blattkunde.ModulLader()
            historie, neu = lader.check_neue_module()
            self.assertEqual(neu, [name])
            lader.schreibe_json_bereits_gespielt(liste=historie + neu)
            self.assertEqual(lader.check_neue_module()[1], [], repr(name))
            self.assertEqual(lader.get_json_bereits_gespielt(), [name.decode("utf-8" if name != "K\xfcrs.qlx"
                                                                             else "latin-1")])
            self.doCleanups()

    def test_fehlende_ordner(self):
        lader = blattkunde.ModulLader()
        shutil.rmtree(self.d + "settings")
        self._ersetzen(getcwd.GetCwd, "get_app_data_dir", lambda s: self.d)   # creates nothing
        with self.assertRaises(IOError):
            lader.access_gespielte_module(write=False)
        with self.assertRaises(IOError):
            lader.schreibe_json_bereits_gespielt(liste=[])
        self.assertFalse(os.path.exists(self.d + "settings"))


class Angebot(Umgebung):
    TITEL = u"Neue Händesammlung starten oder mit alter fortfahren?"

    def test_nichts_anzubieten(self):
        lader = blattkunde.ModulLader()
        for liste in (None, [], ()):
            self.assertEqual(lader.open_module_auswaehlen_window(modulliste=liste), -1)
        self.assertEqual(lader.open_module_auswaehlen_window(), -1)
        self.assertEqual(self.boxen, [])

    def test_ein_modul_wird_mit_namen_angeboten(self):
        lader = blattkunde.ModulLader()
        faelle = [("Kurs.qlx", True, "Kurs.qlx", u"Kurs"),
                  ("Kurs.qlx", False, -1, u"Kurs"),
                  ("Kurs.qlx", 0, -1, u"Kurs"),
                  ("Kurs.qlx", -1, -1, u"Kurs"),
                  ("A.qlx.qlx", "ja", "A.qlx.qlx", u"A"),
                  ("Ohne", 1, "Ohne", u"Ohne"),
                  ("Übung.qlx", True, "Übung.qlx", u"Übung")]
        for datei, antwort, ergebnis, gezeigt in faelle:
            self.boxen[:] = []
            self.antworten[:] = [antwort]
            self.assertEqual(lader.open_module_auswaehlen_window(modulliste=[datei]), ergebnis)
            self.assertEqual(self.boxen, [("askyesno", self.TITEL,
                                           u"Sie haben die neue Händesammlung %s installiert. \nMöchten Sie die neue "
                                           u"Händesammlung starten \n(nein für zuletzt gespielte)?" % gezeigt)])

    def test_mehrere_module_ohne_namen_das_erste_startet(self):
        self.antworten[:] = [True]
        ergebnis = blattkunde.ModulLader().open_module_auswaehlen_window(["B.qlx", "A.qlx", "C.qlx"])
        self.assertEqual(ergebnis, "B.qlx")
        self.assertEqual(self.boxen, [("askyesno", self.TITEL,
                                       u"Sie haben mehrere neue Händesammlungen installiert. \nMöchten Sie eine neue "
                                       u"Händesammlung starten \n(nein für zuletzt gespielte)?")])


class Handnummern(Umgebung):

    def test_handliste_von_eins_an_nummeriert(self):
        erste, dritte = {"teiler": 0}, {"teiler": 2}
        lader = blattkunde.ModulLader()
        lader.haendeliste = [erste, " \t{'teiler': 1, 'x': [1, (2, -3.5)], u'u': None}", dritte, u"{'a': 1}"]
        lader.dictalt_bestimmen()
        d = lader.haendenrdictalt
        self.assertEqual(sorted(d), [1, 2, 3, 4])
        self.assertIs(d[1], erste)
        self.assertIs(d[3], dritte)
        self.assertEqual(d[2], {"teiler": 1, "x": [1, (2, -3.5)], u"u": None})
        self.assertEqual(d[4], {"a": 1})                        # a unicode text (from JSON) parses alike
        self.assertIsInstance(lader.haendeliste[1], str)

    def test_text_wird_nie_ausgefuehrt(self):
        lader = blattkunde.ModulLader()
        merker = []
        blattkunde.merker = merker
        self.addCleanup(delattr, blattkunde, "merker")
        for text in ("__import__('os').system('true')", "merker.append(1)", "{'a': merker}", "[1, 2"):
            lader.haendeliste = [{"ok": 1}, text]
            lader.haendenrdictalt = {}
            with self.assertRaises((ValueError, SyntaxError)):
                lader.dictalt_bestimmen()
            self.assertEqual(lader.haendenrdictalt, {1: {"ok": 1}})
        self.assertEqual(merker, [])

    def test_alte_eintraege_bleiben_ohne_leeren(self):
        lader = blattkunde.ModulLader()
        lader.haendeliste = [1, 2, 3]
        lader.dictalt_bestimmen()
        lader.haendeliste = [9]
        lader.dictalt_bestimmen()
        self.assertEqual(lader.haendenrdictalt, {1: 9, 2: 2, 3: 3})
        self.assertIsNone(lader.haende_bestimmen())

    def test_get_haendenrdictalt_gibt_ein_neues_dict(self):
        self.modul("Kurs.qlx")
        self.wahl_schreiben(self.d + "modules\\Kurs.qlx")
        self.ergebnisse["Kurs.qlx"] = geladen(2)
        lader = blattkunde.ModulLader(version=2.0)
        erstes = lader.get_haendenrdictalt()
        self.assertEqual(erstes, {1: {"nr": 1}, 2: {"nr": 2}})
        self.assertIs(erstes, lader.haendenrdictalt)
        self.ergebnisse["Kurs.qlx"] = geladen(1)
        zweites = lader.get_haendenrdictalt()
        self.assertIsNot(zweites, erstes)
        self.assertEqual((zweites, erstes), ({1: {"nr": 1}}, {1: {"nr": 1}, 2: {"nr": 2}}))

    def test_leere_handliste_gibt_leeres_dict(self):
        self.wahl_schreiben("Kurs.qlx")
        self.ergebnisse["Kurs.qlx"] = geladen(1)
        lader = blattkunde.ModulLader(version=2.0)
        lader.modul_laden = lambda: (setattr(lader, "haendeliste", []), 0)[1]
        self.assertEqual(lader.get_haendenrdictalt(), {})


class Ergebniscodes(Umgebung):
    """wert_modul_laden with a scripted modul_laden."""

    def lader_mit(self, ergebnisse):
        lader = blattkunde.ModulLader(version=2.0)
        laeufe = []

        def modul_laden():
            laeufe.append(self.wahl())
            return ergebnisse.pop(0)
        lader.modul_laden = modul_laden
        return lader, laeufe

    def test_minus3_leert_die_wahl_und_laedt_neu(self):
        self.wahl_schreiben("alt")
        lader, laeufe = self.lader_mit([-3, -3, 5])
        self.assertEqual(lader.wert_modul_laden(), 5)
        self.assertEqual(laeufe, ["alt", "", ""])

    def test_minus1_und_andere_werte(self):
        for ergebnisse, erwartet in (([-1], -1), ([None], None), ([0], 0), ([-3, -1], -1), ([False], False)):
            lader, _ = self.lader_mit(list(ergebnisse))
            self.assertEqual(lader.wert_modul_laden(), erwartet)

    def test_minus1_laesst_das_alte_dict(self):
        lader, _ = self.lader_mit([-3, -1])
        alt = lader.haendenrdictalt = {1: "alt"}
        self.assertEqual(lader.get_haendenrdictalt(), -1)
        self.assertIs(lader.haendenrdictalt, alt)

    def test_fehlender_settings_ordner_wird_still_uebergangen(self):
        shutil.rmtree(self.d + "settings")
        self._ersetzen(getcwd.GetCwd, "get_app_data_dir", lambda s: self.d)
        lader, laeufe = self.lader_mit([-3, 7])
        self.assertEqual(lader.wert_modul_laden(), 7)
        self.assertEqual(len(laeufe), 2)

    def test_wiederholungen_sind_begrenzt(self):
        # A module that never reads: five repetitions, then the user is asked.
        for antwort, erwartet in ((False, -1), (None, -1), (True, 4)):
            lader, laeufe = self.lader_mit([-3] * 6)
            lader.modul_auswaehlen = lambda: 4
            self.boxen[:] = []
            self.antworten[:] = [antwort]
            self.assertEqual(lader.wert_modul_laden(), erwartet)
            self.assertEqual(len(laeufe), 6)
            self.assertEqual(self.titel(), [("askyesnocancel", "Kein Modul erkannt")])
            self.assertEqual(self.wahl(), "")


if __name__ == "__main__":
    unittest.main()
