# -*- coding: utf-8 -*-
"""ModulLader.modul_laden: the remembered module, the first-start offer,
loading through the data loader, the fall-backs when a module cannot be
read, the version check, and the module search path."""
import sys
import unittest

from test_modullader import Umgebung, geladen, NICHT_LESBAR, blattkunde

KEIN_MODUL = ("askyesnocancel", "Kein Modul erkannt")
MEHRERE = ("showinfo", u"Mehrere Händesammlungen verfügbar!")
VERSION = ("askyesnocancel", u"Neuere Version des Players benötigt")


class Laden(Umgebung):

    def lader(self, **kw):
        kw.setdefault("version", 2.0)
        return blattkunde.ModulLader(**kw)

    def test_gemerktes_modul_wird_geladen(self):
        self.modul("Kurs.qlx")
        self.wahl_schreiben(self.d + "modules\\Kurs.qlx\nzweite Zeile\n")
        self.ergebnisse["Kurs.qlx"] = geladen(12, version="1.5")
        self.erklaerungen["Kurs.qlx"] = {"1": "Erklaerung"}
        lader = self.lader(erster_start=False)
        self.assertEqual(lader.modul_laden(modulname="wird nicht gelesen"), 12)
        self.assertEqual(self.ladeaufrufe, [("Kurs", self.d + "modules\\Kurs.qlx")])
        self.assertEqual(self.wahl(), self.d + "modules\\Kurs.qlx\n")     # only the first line stays
        self.assertEqual((lader.benoetigte_version, lader.geladenes_modul), (1.5, "Kursdat"))
        self.assertEqual((lader.required_version, lader.modul_version, lader.haendesammlung_version, lader.lzv_on),
                         ("1.5", "2.1", "1.00", True))
        self.assertEqual(lader.get_display_name(), "Kurs")
        self.assertEqual(lader.explanation, {"1": "Erklaerung"})
        self.assertIsInstance(lader.lade, blattkunde.Lade)
        self.assertEqual(self.boxen, [])
        self.assertIsNone(self.historie())            # no first start: the history is not touched

    def test_benoetigte_version_und_anzeigename(self):
        self.wahl_schreiben("Kurs.qlx")
        for version, anzeige, benoetigt, name in ((None, "", 1.0, None), ("keine Zahl", "K", 1.0, "K"),
                                                  (1.75, u"Kü", 1.75, u"Kü"), ("2", 0, 2.0, None)):
            self.ergebnisse["Kurs.qlx"] = geladen(3, version=version, anzeige=anzeige)
            lader = self.lader()
            self.assertEqual(lader.modul_laden(), 3)
            self.assertEqual((lader.benoetigte_version, lader.display_name_modul), (benoetigt, name))

    def test_leere_handliste_gibt_minus1(self):
        self.wahl_schreiben("Kurs.qlx")
        self.ergebnisse["Kurs.qlx"] = ([], "1.0", "1", "Kurs", None, "", 0, "1", False)
        lader = self.lader()
        self.assertEqual(lader.modul_laden(), -1)
        self.assertIsNone(lader.geladenes_modul)

    def test_zu_neues_modul_fragt_nach_einem_anderen(self):
        self.wahl_schreiben("Kurs.qlx")
        self.ergebnisse["Kurs.qlx"] = geladen(4, version="3.0")
        for antwort in (False, None):
            self.boxen[:] = []
            self.antworten[:] = [antwort]
            lader = self.lader()
            self.assertEqual(lader.modul_laden(), -1)
            self.assertEqual(self.titel(), [VERSION])
            self.assertEqual(len(lader.haendeliste), 4)
            self.assertEqual(lader.display_name_modul, "Kurs")
        self.assertIn(u"www.velmora.example eine neuere Version", self.boxen[0][2])

        # Yes: the loader starts afresh (root kept) and the chooser loads another module.
        self.antworten[:] = [True]
        lader = self.lader(zq_modus=True, root="wurzel")
        gewaehlt = []

        def auswaehlen():
            gewaehlt.append((lader.haendeliste, lader.root, lader.zq_modus, lader.benoetigte_version))
            lader.haendeliste = [{"a": 1}, {"b": 2}]
            lader.geladenes_modul = "Gutdat"       # as the chooser's own load names its module
            return 2
        lader.modul_auswaehlen = auswaehlen
        self.assertEqual(lader.modul_laden(), 2)
        self.assertEqual(gewaehlt, [([], "wurzel", False, 1.0)])
        self.assertEqual(lader.geladenes_modul, "Gutdat")     # the module the chooser loaded

        lader = self.lader()
        self.antworten[:] = [True]
        lader.modul_auswaehlen = lambda: None
        self.assertEqual(lader.modul_laden(), -1)

    def test_fehler_dann_minus3_meldet_die_infodatei(self):
        self.wahl_schreiben("Kurs.qlx")
        antworten = [IOError("kaputt"), NICHT_LESBAR]
        test = self

        class ZweiVersuche(object):
            def lade(self, modul_name=None, pfad=None):
                test.ladeaufrufe.append(pfad)
                a = antworten.pop(0)
                if isinstance(a, Exception):
                    raise a
                return a

            def lade_explanation(self, **kw):
                return None
        blattkunde.Lade = ZweiVersuche
        self.assertEqual(self.lader().modul_laden(), -3)
        self.assertEqual(len(self.ladeaufrufe), 2)
        self.assertEqual([b[0] for b in self.boxen], ["showinfo"])

    def test_fehler_in_beiden_versuchen_fragt_nach_einem_modul(self):
        self.wahl_schreiben("Kurs.qlx")
        for fehlerhaft in (RuntimeError("weg"), geladen(2)[:8], "kein Tupel"):
            self.ergebnisse["Kurs.qlx"] = fehlerhaft
            for antwort, auswahl, erwartet in ((False, None, -1), (None, None, -1), (True, -1, -1), (True, 5, 5)):
                self.boxen[:] = []
                self.antworten[:] = [antwort]
                lader = self.lader()
                lader.display_name_modul = "alt"
                laeufe = []

                def auswaehlen():
                    laeufe.append(1)
                    lader.haendeliste = [1, 2, 3, 4, 5]
                    return auswahl
                lader.modul_auswaehlen = auswaehlen
                self.assertEqual(lader.modul_laden(), erwartet)
                self.assertEqual(self.titel(), [KEIN_MODUL])
                self.assertEqual(len(laeufe), 1 if antwort else 0)


class NichtLesbar(Umgebung):
    """The data loader reports -3 in the first attempt."""

    def test_ohne_installierte_module_die_frage(self):
        self.wahl_schreiben("Kurs.qlx")
        for antwort in (False, None, -1):
            self.boxen[:] = []
            self.antworten[:] = [antwort]
            lader = blattkunde.ModulLader(version=2.0)
            lader.modul_auswaehlen = lambda: self.fail("no chooser after no")
            self.assertEqual(lader.modul_laden(), -1)
            self.assertEqual(self.titel(), [KEIN_MODUL])
            self.assertEqual(self.boxen[0][2], u"Möchten Sie ein Modul auswählen, um Velmora Trainer zu starten?")

    def test_neustart_mit_einem_anderen_installierten_modul(self):
        self.modul("Kurs.qlx")
        self.modul("Test.qlx")
        erster = blattkunde.ModulLader().get_module_files()[1][0]
        self.ergebnisse[erster] = geladen(3)
        for diff, boxen in ((2, [MEHRERE]), (1, []), (0, [])):
            self.boxen[:] = []
            self.ladeaufrufe[:] = []
            self.wahl_schreiben(self.d + "modules\\Alt.qlx")
            lader = blattkunde.ModulLader(version=2.0)
            self.assertIsNone(lader.modul_laden(diff_vor_neustart=diff))
            neuer_pfad = self.d + "\\modules\\" + "\\" + erster
            self.assertEqual(self.ladeaufrufe, [("Alt", self.d + "modules\\Alt.qlx"), (erster[:-4], neuer_pfad)])
            self.assertEqual(self.wahl(), neuer_pfad)
            self.assertEqual(self.titel(), boxen)
            self.assertEqual(len(lader.haendeliste), 3)     # what the restarted load stored
            if boxen:
                self.assertEqual(self.boxen[0][2].split("\n")[1], u"Gestartet wird: " + erster[:-4])

    def test_neustart_nimmt_den_gelisteten_dateinamen(self):
        self.modul("Kurs.v2.qlx")
        self.ergebnisse["Kurs.v2.qlx"] = geladen(1)
        self.wahl_schreiben("Weg.qlx")
        self.assertIsNone(blattkunde.ModulLader(version=2.0).modul_laden())
        self.assertEqual(self.ladeaufrufe[-1], ("Kurs", self.d + "\\modules\\\\Kurs.v2.qlx"))

    def test_neustart_nie_auf_das_gescheiterte_modul(self):
        # The remembered module is the first one listed and cannot be read.
        self.modul("Kurs.qlx")
        self.modul("Test.qlx")
        liste = blattkunde.ModulLader().get_module_files()[1]
        erster, zweiter = liste
        self.wahl_schreiben(self.d + "modules\\" + erster)
        self.ergebnisse[zweiter] = geladen(2)
        lader = blattkunde.ModulLader(version=2.0)
        self.assertEqual(lader.wert_modul_laden(), None)
        self.assertEqual([p.rsplit("\\", 1)[1] for _, p in self.ladeaufrufe], [erster, zweiter])
        self.assertEqual(len(lader.haendeliste), 2)

    def test_nichts_lesbar_endet_mit_der_frage(self):
        for module in ([], ["A.qlx"], ["A.qlx", "B.qlx", "C.qlx"]):
            self.setUp()
            for m in module:
                self.modul(m)
            self.wahl_schreiben(self.d + "modules\\" + (module[0] if module else "A.qlx"))
            self.antworten[:] = [False]
            lader = blattkunde.ModulLader(version=2.0)
            self.assertEqual(lader.get_haendenrdictalt(), -1)
            self.assertEqual(self.titel(), [KEIN_MODUL])
            # Each installed module is tried once, the remembered one first.
            self.assertEqual(sorted(p.rsplit("\\", 1)[1] for _, p in self.ladeaufrufe), sorted(module or ["A.qlx"]))

    def test_ohne_modulverzeichnis_endet_die_wiederholung(self):
        import shutil
        shutil.rmtree(self.d + "modules")
        self.wahl_schreiben("Kurs.qlx")
        self.antworten[:] = [False]
        lader = blattkunde.ModulLader(version=2.0)
        self.assertEqual(lader.get_haendenrdictalt(), -1)
        infos = [b for b in self.boxen if b[0] == "showinfo"]
        self.assertEqual(len(infos), 1)                    # one notice, not one per repetition
        self.assertEqual(self.titel()[-1], KEIN_MODUL)
        # The remembered module's two attempts; the repetitions that follow
        # have no module name and never reach the data loader (it would look
        # for files relative to the working directory).
        self.assertEqual([n for n, _ in self.ladeaufrufe], ["Kurs", "Kurs"])


class ErsterStart(Umgebung):
    """At a first start newly installed modules are noted and one is offered."""

    def vorbereiten(self, gemerkt):
        for m in ("Kurs.qlx", "Test.qlx", "Neu.qlx"):
            self.modul(m)
        self.historie_schreiben('["Kurs.qlx"]')
        self.wahl_schreiben(gemerkt)
        for m in ("Kurs.qlx", "Test.qlx", "Neu.qlx"):
            self.ergebnisse[m] = geladen(len(m))
        self.neu = [n for n in blattkunde.ModulLader().get_module_files()[1] if n != "Kurs.qlx"]

    def test_ja_startet_das_erste_neue_modul(self):
        self.vorbereiten(self.d + "modules\\Kurs.qlx\n")
        self.antworten[:] = [True]
        lader = blattkunde.ModulLader(version=2.0, erster_start=True)
        self.assertIsNone(lader.modul_laden())
        self.assertEqual(self.historie(), '["Kurs.qlx", "%s", "%s"]' % tuple(self.neu))
        self.assertEqual(self.titel(), [("askyesno", u"Neue Händesammlung starten oder mit alter fortfahren?"),
                                        MEHRERE])
        self.assertIn(u"Gestartet wird: %s\n" % self.neu[0][:-4], self.boxen[1][2])
        self.assertEqual(self.boxen[1][2].count("\n"), 2)
        pfad = self.d + "\\modules\\" + "\\" + self.neu[0]
        self.assertEqual(self.wahl(), pfad)
        self.assertEqual(self.ladeaufrufe, [(self.neu[0][:-4], pfad)])
        self.assertEqual(lader.erster_start, False)

    def test_nein_behaelt_das_gemerkte_modul(self):
        self.vorbereiten(self.d + "modules\\Kurs.qlx\n")
        self.antworten[:] = [False]
        lader = blattkunde.ModulLader(version=2.0, erster_start=1)
        diffs = []
        original = lader.modul_laden
        lader.modul_laden = lambda **kw: (diffs.append(kw), original(**kw))[1]
        self.assertIsNone(original())
        self.assertEqual(diffs, [{"diff_vor_neustart": 2}])
        self.assertEqual(self.wahl(), self.d + "modules\\Kurs.qlx")
        self.assertEqual(self.titel(), [("askyesno", u"Neue Händesammlung starten oder mit alter fortfahren?")])
        self.assertEqual(self.ladeaufrufe, [("Kurs", self.d + "modules\\Kurs.qlx")])

    def test_ohne_gemerktes_modul_wird_nur_notiert(self):
        self.vorbereiten("")
        lader = blattkunde.ModulLader(version=2.0, erster_start=True)
        self.assertEqual(lader.modul_laden(), None)          # "" cannot be read: restart with a listed module
        self.assertEqual(self.historie(), '["Kurs.qlx", "%s", "%s"]' % tuple(self.neu))
        self.assertNotIn("askyesno", [b[0] for b in self.boxen])

    def test_kein_text_als_erster_start(self):
        self.vorbereiten(self.d + "modules\\Kurs.qlx")
        lader = blattkunde.ModulLader(version=2.0, erster_start="ja")
        self.assertEqual(lader.modul_laden(), len("Kurs.qlx"))
        self.assertEqual(self.historie(), '["Kurs.qlx"]')
        self.assertEqual(self.boxen, [])


class Suchpfad(Umgebung):

    def test_lektionsverzeichnisse_hinten_einmal_und_nie_leer(self):
        vorher = list(sys.path)
        self.wahl_schreiben(self.d + "modules\\Kurs.qlx")
        self.ergebnisse["Kurs.qlx"] = geladen(1)
        blattkunde.ModulLader(version=2.0).modul_laden()
        blattkunde.ModulLader(version=2.0).modul_laden()
        self.assertEqual(sys.path[:len(vorher)], vorher)
        self.assertEqual(sys.path[len(vorher):], [self.d + "modules/", self.d + "modules/Kursdat/",
                                                  self.d + "moduldata/Kursdat/", self.d + "moduldata/"])

    def test_ohne_gemerktes_modul_nur_das_modulverzeichnis(self):
        vorher = list(sys.path)
        self.antworten[:] = [False]
        blattkunde.ModulLader(version=2.0).modul_laden()
        self.assertEqual(sys.path, vorher + [self.d + "modules/"])
        self.assertIsNone(self.wahl())


if __name__ == "__main__":
    unittest.main()
