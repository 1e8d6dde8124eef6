# -*- coding: utf-8 -*-
"""Loading a lesson module: its information file with the fall-back copy,
the module file, the hand importer and the nine-item result."""
import copy
import os
import unittest

import ih
import kx7test
from hilfen import HAND, LadeTestCase

FEHLSCHLAG = (None, None, None, None, None, "", -3, None, False)


def in_kindprozess(code, zeitlimit=20):
    """(exit code, output) of `code` in a fresh interpreter, killed after `zeitlimit` seconds."""
    return kx7test.run_python(code, zeitlimit=zeitlimit)


class ErsatzImporteur(object):
    """Records what the loader hands to the hand importer."""
    aufrufe = []

    def __init__(self, haendeliste, modul_kurz):
        ErsatzImporteur.aufrufe.append((haendeliste, modul_kurz))

    def make_haendeliste(self):
        return ["datensatz"]


class Laden(LadeTestCase):

    def test_a_module_loads_with_its_hand_records_and_version_facts(self):
        name, pfad = self.modul(benoetigte_version="1.0", modulversion="1.3", haendesammlung_version="2.00",
                                karteikarten=True, zusatz=("eins", "zwei"), anzeigename=u"Kurs \xfcber SA")
        ergebnis = self.lade.lade(modul_name=name, pfad=pfad)
        hand = ih.sitze_als_richtung([copy.deepcopy(HAND)])[0]
        self.assertEqual(ergebnis, ([hand], u"1.0", 1.3, u"Kurs \xfcber SA", u"zwei", u"eins", 0, u"2.00", True))
        # the hand importer remembers the module's hands under its short name
        self.assertEqual(ih.importiere_haende(["hand1"], "Kurs1").make_haendeliste(), [hand])

    def test_information_file_missing_uses_the_copy_and_writes_nothing(self):
        name, pfad = self.modul()
        _, _, info, kopie, _ = self.pfade()
        os.remove(info)
        vorher = self.alle_dateien()
        self.assertEqual(self.lade.lade(modul_name=name, pfad=pfad)[6], 0)
        self.assertEqual(self.alle_dateien(), vorher)

    def test_files_that_are_no_regular_files_are_unreadable_and_never_waited_for(self):
        # A pipe would block the load for good and a device would be read
        # without end: both count as unreadable, like a missing file. The load
        # runs in a child process that is killed if it hangs.
        faelle = [
            ("the information file is a pipe, its copy intact", "info", os.mkfifo, 0),
            ("the information file is a device, its copy intact", "info", lambda p: os.symlink("/dev/zero", p), 0),
            ("the module file is a pipe", "modul", os.mkfifo, -3),
            ("the module file is a device", "modul", lambda p: os.symlink("/dev/zero", p), -3),
        ]
        for fall, welche, ersetzen, fehlercode in faelle:
            self.setUp()
            name, pfad = self.modul()
            _, _, info, _, _ = self.pfade()
            ziel = info if welche == "info" else pfad
            os.remove(ziel)
            ersetzen(ziel)
            code, ausgabe = in_kindprozess("""
                import resource
                resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))   # a device read fails soon
                import getcwd
                getcwd.set_app_data_dir(%r)
                from kx7.lade import Lade
                print Lade().lade(modul_name=%r, pfad=%r)[6]
                """ % (self.appdata, name, pfad))
            self.assertEqual((code, ausgabe.strip().splitlines()[-1:]), (0, [str(fehlercode)]), fall)

    def test_missing_copy_is_made_from_a_file_that_decoded_even_when_the_module_file_is_gone(self):
        name, pfad = self.modul(kopie=False)
        _, _, info, kopie, _ = self.pfade()
        os.remove(pfad)
        self.assertEqual(self.lade.lade(modul_name=name, pfad=pfad), FEHLSCHLAG)
        self.assertEqual(self.lesen(kopie), self.lesen(info))
        self.assertEqual([d for d in self.alle_dateien() if d.endswith(".tmp")], [])

    def test_temporaries_of_a_copy_cut_off_by_a_kill_go_at_the_next_copy(self):
        name, pfad = self.modul(kopie=False)
        _, daten, _, kopie, _ = self.pfade()
        alt, frisch, link = kopie + ".0badc0de.tmp", kopie + ".12345678.tmp", kopie + ".abcdef01.tmp"
        for p in (alt, frisch):
            self.roh_schreiben(p, "halb")
        os.symlink(alt, link)
        os.utime(alt, (0, 0))
        self.assertEqual(self.lade.lade(modul_name=name, pfad=pfad)[6], 0)
        self.assertFalse(os.path.exists(alt))
        self.assertTrue(os.path.exists(frisch))       # may be another process's copy in flight
        self.assertTrue(os.path.islink(link))

    def test_an_existing_copy_is_kept(self):
        name, pfad = self.modul()
        _, _, info, kopie, _ = self.pfade()
        self.verschluesselt(kopie, ["0.5", "", "", "0.5"])
        alt = self.lesen(kopie)
        self.lade.lade(modul_name=name, pfad=pfad)
        self.assertEqual(self.lesen(kopie), alt)

    def test_a_copy_that_cannot_be_made_does_not_stop_the_load(self):
        name, pfad = self.modul(kopie=False)
        _, daten, _, kopie, _ = self.pfade()
        os.mkdir(kopie)  # a directory stands at the copy's name: it cannot be replaced
        vorher = sorted(os.listdir(daten))
        self.assertEqual(self.lade.lade(modul_name=name, pfad=pfad)[6], 0)
        self.assertTrue(os.path.isdir(kopie))
        self.assertEqual(sorted(os.listdir(daten)), vorher)      # no temporary left behind

    def test_links_in_the_data_directory_are_never_written_through(self):
        # A downloaded module may bring links at the copy's name or at any
        # name its temporary might take; what they point to stays untouched.
        name, pfad = self.modul(kopie=False)
        _, daten, info, kopie, _ = self.pfade()
        ziel = os.path.join(self.verzeichnis, "fremd")
        for link, inhalt in ((kopie + ".tmp", None), (kopie, None), (kopie, "fremder Inhalt")):
            if inhalt is not None:
                self.roh_schreiben(ziel, inhalt)
            for n in os.listdir(daten):
                if n.startswith(os.path.basename(kopie)):
                    os.remove(os.path.join(daten, n))
            os.symlink(ziel, link)
            self.assertEqual(self.lade.lade(modul_name=name, pfad=pfad)[6], 0, link)
            self.assertEqual(os.path.exists(ziel), inhalt is not None, link)
            if inhalt is not None:
                self.assertEqual(self.lesen(ziel), inhalt)
            self.assertFalse(os.path.islink(kopie))
            self.assertEqual(self.lesen(kopie), self.lesen(info))
            self.assertEqual([n for n in os.listdir(daten) if n.endswith(".tmp") and n != os.path.basename(link)],
                             [])

    def test_both_information_files_missing_gives_the_failure_result_and_creates_nothing(self):
        name, pfad = self.modul()
        _, daten, info, kopie, _ = self.pfade()
        os.remove(info)
        os.remove(kopie)
        vorher = self.alle_dateien()
        self.assertEqual(self.lade.lade(modul_name=name, pfad=pfad), FEHLSCHLAG)
        self.assertEqual(self.alle_dateien(), vorher)

    def test_damaged_information_file_raises_and_the_copy_is_not_consulted(self):
        name, pfad = self.modul()
        _, _, info, kopie, _ = self.pfade()
        self.roh_schreiben(info, "kein Chiffrat einer JSON-Liste")
        with self.assertRaises(ValueError):
            self.lade.lade(modul_name=name, pfad=pfad)

    def test_a_wrong_data_key_shows_as_a_json_error(self):
        name, pfad = self.modul()
        self.roh_schreiben(os.path.join(self.appdata, "settings", "datenschluessel"), "falscher.Schl#01")
        with self.assertRaises(ValueError):
            self.lade.lade(modul_name=name, pfad=pfad)

    def test_undecodable_files_say_which_file_and_whether_the_key_fits(self):
        # (damage, loads that meet it, the file named, words the message holds);
        # the error stays the ValueError of the JSON parse and never shows a key.
        falsch = "falscher.Schl#01"
        faelle = [
            ("a data key of another installation", lambda t, i, m: t.roh_schreiben(t.schluesseldatei(), falsch),
             ("lade", "lade_neu"), "info", ["Datenschlüssel", "datenschluessel"]),
            ("an information file cut short", lambda t, i, m: t.roh_schreiben(i, t.lesen(i)[:20]),
             ("lade", "lade_neu"), "info", ["beschädigt"]),
            ("a module file cut short", lambda t, i, m: t.roh_schreiben(m, t.lesen(m)[:20]),
             ("lade",), "modul", ["beschädigt"]),
        ]
        for fall, schaden, aufrufe, datei, woerter in faelle:
            self.setUp()
            name, pfad = self.modul()
            _, _, info, _, _ = self.pfade()
            schluessel = self.lesen(self.schluesseldatei()).strip()
            schaden(self, info, pfad)
            for aufruf in aufrufe:
                with self.assertRaises(ValueError) as fehler:
                    getattr(self.lade, aufruf)(modul_name=name, pfad=pfad)
                text = str(fehler.exception)
                self.assertIn(os.path.basename(info if datei == "info" else pfad), text, fall)
                for wort in woerter:
                    self.assertIn(wort, text, fall)
                if "beschädigt" in woerter:          # a damaged file does not blame the key
                    self.assertNotIn("Datenschlüssel", text, fall)
                self.assertFalse(text.startswith("No JSON object"), fall)
                self.assertNotIn(schluessel[2:14], text, fall)
                self.assertNotIn(falsch[2:14], text, fall)

    def schluesseldatei(self):
        return os.path.join(self.appdata, "settings", "datenschluessel")

    def test_path_without_modules_is_a_base_directory_of_its_own(self):
        name, pfad = self.modul()
        anderswo = os.path.join(self.verzeichnis, "Kurs1.qlx")
        os.rename(pfad, anderswo)
        self.assertEqual(self.lade.lade(modul_name=name, pfad=anderswo), FEHLSCHLAG)

    def test_paths_with_backslashes_reach_the_file_system_with_slashes(self):
        name, pfad = self.modul()
        windowsartig = self.appdata + "modules\\Kurs1.qlx"
        self.assertEqual(self.lade.lade(modul_name=name, pfad=windowsartig)[6], 0)
        self.assertEqual(self.lade.lade_neu(modul_name=name, pfad=windowsartig)[0], u"1.0")

    def test_dotted_name_uses_the_whole_name_for_paths_and_the_short_name_for_the_importer(self):
        name, pfad = self.modul(name="Kurs.2")
        self.assertTrue(os.path.isfile(os.path.join(self.appdata, "moduldata", "Kurs.2dat", "Kurs.2_info.dat")))
        ErsatzImporteur.aufrufe = []
        original = ih.importiere_haende
        ih.importiere_haende = ErsatzImporteur  # looked up at each load
        try:
            ergebnis = self.lade.lade(modul_name=u"Kurs.2", pfad=pfad)
        finally:
            ih.importiere_haende = original
        self.assertEqual(ergebnis[0], ["datensatz"])
        [(haendeliste, modul_kurz)] = ErsatzImporteur.aufrufe
        self.assertEqual((modul_kurz, type(modul_kurz)), (u"Kurs", unicode))
        self.assertIn(u'"ausspiel":"Pik Koenig"', haendeliste)

    def test_module_array_gives_the_required_version_and_name_and_its_fourth_item_is_not_read(self):
        name, pfad = self.modul(benoetigte_version="1.5")
        self.verschluesselt(pfad, ["2.0", "[]", "Anzeige", {"nicht": "gelesen"}])
        ergebnis = self.lade.lade(modul_name=name, pfad=pfad)
        self.assertEqual(ergebnis[:4], ([], "2.0", 1.5, "Anzeige"))

    def test_short_module_array_raises(self):
        name, pfad = self.modul()
        self.verschluesselt(pfad, ["1.0", "[]"])
        with self.assertRaises(IndexError):
            self.lade.lade(modul_name=name, pfad=pfad)

    def test_names_and_paths_must_be_texts_and_names_may_not_hold_separators(self):
        name, pfad = self.modul()
        for methode in (self.lade.lade, self.lade.lade_neu, self.lade.lade_explanation):
            with self.assertRaises(TypeError):
                methode()
            with self.assertRaises(TypeError):
                methode(modul_name=name, pfad=None)
            for boese in ("../Kurs1", "..\\..\\Kurs1", "Kurs\x001"):
                with self.assertRaises(ValueError):
                    methode(modul_name=boese, pfad=pfad)


class Informationsdatei(LadeTestCase):

    def entschluesselt(self, informationen):
        return self.lade.get_decrypted_json(string=self.lade.verschluesseln(
            __import__("modulschreiber").json_text(informationen)))

    def test_defaults_by_length_of_the_information_array(self):
        faelle = [
            (["1.0", "a", "b"], ("1.0", "a", "b", 1.0, "1.00", 1.0, False)),
            (["1.0", "a", "b", "1.2"], ("1.0", "a", "b", "1.2", "1.00", 1.2, False)),
            (["1.0", "a", "b", "1.2", "3.00"], ("1.0", "a", "b", "1.2", "3.00", 1.2, False)),
            (["1.0", "a", "b", "1.2", "3.00", 5, 6], ("1.0", "a", "b", "1.2", "3.00", 1.2, False)),
            (["1.0", "a", "b", "1.2", "3.00", 5, 6, True, 8], ("1.0", "a", "b", "1.2", "3.00", 1.2, True)),
            (["1.5", "", "", "2.1"], ("1.5", "", "", "2.1", "1.00", 2.1, False)),
            (["0.9", "", ""], ("0.9", "", "", 1.0, "1.00", 1.0, False)),
            (["", "", "", "0.5"], ("", "", "", "0.5", "1.00", 1.0, False)),
        ]
        for informationen, erwartet in faelle:
            self.assertEqual(self.entschluesselt(informationen), erwartet, informationen)

    def test_errors(self):
        for informationen, fehler in ((["1.0", "a"], IndexError), ([], IndexError),
                                      (["1.0a", "a", "b"], ValueError), (["1.0", "a", "b", "x"], ValueError)):
            with self.assertRaises(fehler):
                self.entschluesselt(informationen)

    def test_a_replaced_json_decoder_is_what_decodes(self):
        import json
        alt_loads, alt_decoder = json.loads, json._default_decoder
        gerufen = []

        def loads(s, **optionen):
            gerufen.append(s)
            return alt_loads(s, **optionen)
        try:
            json.loads = loads
            self.assertEqual(self.entschluesselt(["1.5", "a", "b"])[0], u"1.5")
            self.assertEqual(len(gerufen), 1)
            json.loads = alt_loads
            json._default_decoder = json.JSONDecoder(parse_float=lambda text: float(text) + 1000)
            self.assertEqual(self.entschluesselt(["1.5", "a", "b", 2.5])[3], 1002.5)
        finally:
            json.loads, json._default_decoder = alt_loads, alt_decoder
        self.assertEqual(self.entschluesselt(["1.5", "a", "b", 2.5])[3], 2.5)

    def test_failing_load_passes_decoding_errors_on(self):
        name, pfad = self.modul()
        _, _, info, _, _ = self.pfade()
        self.verschluesselt(info, ["1.0", "nur zwei"])
        with self.assertRaises(IndexError):
            self.lade.lade(modul_name=name, pfad=pfad)


class PlainReload(LadeTestCase):

    def test_lade_neu_returns_the_array_as_stored(self):
        name, pfad = self.modul()
        _, _, info, kopie, _ = self.pfade()
        zehn = ["1.0", 1, 2, "1.1", "1.00", 5, 6, True, 8, {"neun": 9}]
        self.verschluesselt(info, zehn)
        vorher = self.alle_dateien()
        self.assertEqual(self.lade.lade_neu(modul_name=name, pfad=pfad), zehn)
        os.remove(info)
        self.assertEqual(self.lade.lade_neu(name, pfad), (None, None, None, None, None, "", -3))
        self.assertEqual(self.alle_dateien(), vorher - set(["moduldata/Kurs1dat/Kurs1_info.dat"]))


if __name__ == "__main__":
    unittest.main()
