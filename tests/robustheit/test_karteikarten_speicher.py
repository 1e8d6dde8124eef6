# -*- coding: utf-8 -*-
"""Damaged flash-card stores on the road of one flash card, driven through
the statistics view KarteikartenGui as the main program drives it: a
damaged history store lzv_alle.dat is restored from a whole backup or left
exactly as it is, with a warning; a damaged collection state or settings
file gives a clear error and is never overwritten; a damaged older
per-collection store is passed over and left alone."""
import logging
import os
import shutil
import time
import unittest

import kx7test

os.environ["TZ"] = "Europe/Berlin"
time.tzset()

import common_functions  # noqa: E402
from hilfen import Lernumgebung, Umgebung, bestand, lesen, schreiben, referenzen_bleiben  # noqa: E402
from kx7 import lernpult  # noqa: E402

JETZT = time.mktime((2026, 12, 26, 14, 20, 5, 0, 0, -1))
THEMA = dict((n, {"fragetext": "Frage %d" % n, "antworttext": "Antwort %d" % n}) for n in (1, 2, 3))
ENDUNGEN = (".dat", ".dir", ".bak")
NICHTS_HEUTE = "Heute noch keine Wiederholungen!"


class Karteikartenstrasse(Lernumgebung):

    JETZT = JETZT

    def lernen(self):
        """One answered card, as the main program answers and saves it; returns the view."""
        gui = lernpult.KarteikartenGui()
        gui.erstelle_neue_karteikartenverwaltung()
        v = gui.lzv
        v.add_haendesammlung(modul=dict(THEMA), name="Kurs1")
        karte = gui.make_karteikarte()
        intervall = v.schedule(card=karte, response="good")
        karte.change_due(intervall)
        karte.set_letzte_antwort(response="good", test=False)
        karte.set_last_interval(due=karte.get_due())
        v.hc.aendere_karteikarte_in_dictionary_richtige_sammlung(name=v.sammlungsort_name, karteikarte=karte)
        v.hc.dictionary_speichern_richtige_sammlung(name=v.sammlungsort_name, modus=True)
        return gui

    def heute(self, gui):
        return gui.lernerfolg(heute=True)["text"]

    def sichern(self, quelle=None, ziel=None):
        for endung in ENDUNGEN:
            shutil.copyfile((quelle or self.verlauf) + endung, (ziel or self.verlauf + "old") + endung)

    def verlaufsdateien(self):
        return dict((n, v) for n, v in bestand(self.settings).items() if n.startswith("lzv_alle"))


def kuerzen(pfad):
    schreiben(pfad, lesen(pfad)[:len(lesen(pfad)) // 2])


VERLAUFSSCHAEDEN = [
    ("values cut in half", lambda p: kuerzen(p + ".dat")),
    ("values overwritten", lambda p: schreiben(p + ".dat", "x" * 50)),
    ("index lost", lambda p: os.remove(p + ".dir")),
    ("index overwritten", lambda p: schreiben(p + ".dir", "kein Index\n")),
]


class Verlaufsspeicher(Karteikartenstrasse):

    def test_a_damaged_history_without_a_whole_backup_is_left_as_it_is(self):
        for name, schaden in VERLAUFSSCHAEDEN:
            for sicherung in ("none", "torn"):
                self.setUp()
                self.lernen()
                for endung in ENDUNGEN:     # the backup that the first write of the run made
                    if os.path.exists(self.verlauf + "old" + endung):
                        os.remove(self.verlauf + "old" + endung)
                if sicherung == "torn":
                    self.sichern()
                    kuerzen(self.verlauf + "old.dat")
                schaden(self.verlauf)
                # dumbdbm's previous index, which would repair the store, goes too.
                os.remove(self.verlauf + ".bak")
                vorher = self.verlaufsdateien()
                gui = self.lernen()
                fall = (name, sicherung)
                self.assertEqual(self.verlaufsdateien(), vorher, fall)
                self.assertTrue(self.warnungen.meldungen, fall)
                self.assertTrue(all("unbrauchbar" in m for m in self.warnungen.meldungen), fall)
                self.assertEqual(self.heute(gui), NICHTS_HEUTE, fall)
                # The card itself was answered and its collection saved.
                gespeichert = gui.lzv.hc.liste_aller_sammlungen[0].karten
                self.assertEqual(sum(k.get("reps") or 0 for k in gespeichert.values()), 2, fall)
                self.doCleanups()

    def test_a_damaged_history_is_restored_from_a_whole_backup_and_keeps_the_new_entry(self):
        for name, schaden in VERLAUFSSCHAEDEN:
            self.setUp()
            self.lernen()
            self.sichern()
            sicherung = dict((n, v) for n, v in self.verlaufsdateien().items() if "old" in n)
            schaden(self.verlauf)
            gui = self.lernen()
            self.assertEqual(self.warnungen.meldungen, [], name)
            self.assertTrue(self.heute(gui).startswith("Heute 2 Karten"), (name, self.heute(gui)))
            self.assertEqual(dict((n, v) for n, v in self.verlaufsdateien().items() if "old" in n), sicherung)
            self.assertFalse([n for n in os.listdir(self.settings) if "tmp" in n.lower()], name)
            self.doCleanups()


class VerlaufssatzFremderForm(Karteikartenstrasse):
    """A readable record of lzv_alle.dat in another shape than the history
    writes: the booking that meets the odd part fails with Python's own
    error, the stored record stays as it was, and nothing is logged; the
    exact errors against a plain Python twin are tested in the karteikarten
    suite (test_verlauf_python_form)."""

    TAG = "2026-12-26"
    PYTHON_FEHLER = (TypeError, IndexError, KeyError, AttributeError)
    # (case, record, the answers whose booking meets the odd part)
    SAETZE = [
        ("a number for a series", {"reps": 5}, ("good", "again")),
        ("a text", "kaputt", ("good", "again")),
        ("nothing", None, ("good", "again")),
        ("a series entry too short", {"reps": [(TAG,)]}, ("good", "again")),
        ("a series of a text total", {"reps": [(TAG, "drei")]}, ("good", "again")),
        ("a series as a dict", {"reps": {TAG: 4}}, ("good", "again")),
        ("a wrong-answer count that is no series", {"heute_falsch_anzahl": 3}, ("again",)),
        ("a wrong-answer entry too short", {"heute_falsch_anzahl": [(TAG,)]}, ("again",)),
    ]

    def beantworten(self, response):
        gui = lernpult.KarteikartenGui()
        gui.erstelle_neue_karteikartenverwaltung()
        v = gui.lzv
        v.add_haendesammlung(modul=dict(THEMA), name="Kurs1")
        karte = gui.make_karteikarte()
        v.schedule(card=karte, response=response)
        return gui, v, karte

    def test_the_answer_fails_with_pythons_error_and_the_record_stays(self):
        import shelve
        for name, satz, trifft in self.SAETZE:
            for response in ("good", "again"):
                self.setUp()
                speicher = shelve.open(self.verlauf)
                speicher["Kurs1"] = satz
                speicher.close()
                fall = (name, response)
                if response in trifft:
                    self.assertRaises(self.PYTHON_FEHLER, self.beantworten, response)
                else:
                    gui, v, karte = self.beantworten(response)
                    self.assertEqual(karte.reps, 1, fall)
                speicher = shelve.open(self.verlauf)
                gespeichert = speicher["Kurs1"]
                speicher.close()
                if isinstance(satz, dict):
                    for schluessel, wert in satz.items():
                        self.assertEqual(gespeichert[schluessel], wert, fall)
                else:
                    self.assertEqual(gespeichert, satz, fall)
                self.assertEqual(self.warnungen.meldungen, [], fall)
                self.doCleanups()

    # Direct bookings: (record, key booked, its value)
    BUCHUNGEN = [
        ({"reps": 5}, "reps", 1),
        ({"zeitdauer_heute": [("2026-12-25", 1, 2)]}, "zeitdauer_heute", [5, 0, 0, 0]),
        ({"zeitdauer_heute": "kaputt"}, "zeitdauer_heute", [5, 0, 0, 0]),
        ({TAG: "kaputt"}, "heute_schon_angesehen", ["Kurs1-1"]),
        ({TAG: {"heute_schon_angesehen": "abc"}}, "heute_schon_angesehen", ["Kurs1-1"]),
        ({TAG: {"heute_schon_angesehen": None}}, "heute_schon_angesehen", ["Kurs1-1"]),
    ]

    def test_a_direct_booking_fails_and_writes_nothing(self):
        import shelve
        for satz, schluessel, wert in self.BUCHUNGEN:
            self.setUp()
            speicher = shelve.open(self.verlauf)
            speicher["Kurs1"] = satz
            speicher.close()
            vorher = self.verlaufsdateien()
            gui = lernpult.KarteikartenGui()
            gui.erstelle_neue_karteikartenverwaltung()
            self.assertRaises(self.PYTHON_FEHLER, gui.lzv.add_to_shelve, sammlungsname="Kurs1",
                              key=(2026, 12, 26, wert), name=schluessel)
            speicher = shelve.open(self.verlauf)
            self.assertEqual(speicher["Kurs1"], satz, repr(satz))
            speicher.close()
            self.assertEqual(dict((n, v) for n, v in self.verlaufsdateien().items() if "old" not in n),
                             dict((n, v) for n, v in vorher.items() if "old" not in n), repr(satz))
            self.assertEqual(self.warnungen.meldungen, [], repr(satz))
            self.doCleanups()

    def test_readers_beside_a_sound_record_give_its_figures_or_pythons_error(self):
        import shelve
        self.lernen()
        for satz in ("kaputt", None, {"reps": 5}, {"reps": [(self.TAG,)]}, {"reps": [(self.TAG, "drei")]},
                     {"heute_falsch_anzahl": [(self.TAG, "x")]}, {"zeitdauer_heute": [(self.TAG, 1)]},
                     {self.TAG: "kaputt"}, {self.TAG: {"heute_schon_angesehen": 5}}):
            speicher = shelve.open(self.verlauf)
            speicher["Kaputt"] = satz
            speicher.close()
            gui = lernpult.KarteikartenGui()
            gui.erstelle_neue_karteikartenverwaltung()
            v = gui.lzv
            sound = [(lambda: v.iterate_key_shelve(key="reps", heute=True)["anzahl"], 1),
                     (lambda: v.iterate_key_shelve(key="reps")["anzahl"], 1),
                     (lambda: v.get_anzahl_falsch(), (0, 0)),
                     (lambda: v.anzahl_lerntage_gesamt(), 1)]
            for lesen, zahl in sound:
                try:
                    self.assertEqual(lesen(), zahl, repr(satz))
                except self.PYTHON_FEHLER:
                    pass
            self.assertEqual(self.warnungen.meldungen, [], repr(satz))


class Sammlungsstand(Karteikartenstrasse):

    SCHAEDEN = [
        ("cut in half", kuerzen),
        ("empty", lambda p: schreiben(p, "")),
        ("a shell command", lambda p: schreiben(p, "cos\nsystem\n(S'touch %s'\ntR." % os.path.join(
            os.path.dirname(p), "..", "..", "gelaufen"))),
        ("a list, not a collection", lambda p: schreiben(p, "]q\x01.")),
    ]

    def test_a_damaged_collection_state_stops_the_load_and_is_kept(self):
        for name, schaden in self.SCHAEDEN:
            self.setUp()
            self.lernen()
            schaden(self.settings + "sammlung_Kurs1.eps")
            vorher = bestand(self.appdata)
            gui = lernpult.KarteikartenGui()
            gui.erstelle_neue_karteikartenverwaltung()
            fehler = self.wirft(ValueError, lambda: gui.lzv.add_haendesammlung(modul=dict(THEMA), name="Kurs1"),
                                name)
            self.assertIn("sammlung_Kurs1.eps", str(fehler), name)
            self.assertEqual(gui.lzv.hc.liste_aller_sammlungen, [], name)
            self.assertFalse(os.path.exists(os.path.join(self.basis, "gelaufen")), name)
            self.assertBestandGleich(vorher)
            self.doCleanups()

    def test_a_damaged_settings_file_stops_the_manager_and_is_kept(self):
        for name, schaden in self.SCHAEDEN:
            self.setUp()
            self.lernen()
            schaden(self.settings + "lzv_settings.eps")
            vorher = bestand(self.appdata)
            gui = lernpult.KarteikartenGui()
            fehler = self.wirft(ValueError, gui.erstelle_neue_karteikartenverwaltung, name)
            self.assertIn("lzv_settings.eps", str(fehler), name)
            self.assertFalse(os.path.exists(os.path.join(self.basis, "gelaufen")), name)
            self.assertBestandGleich(vorher)
            self.doCleanups()

    def test_a_damaged_older_store_is_passed_over_and_left_alone(self):
        alt = common_functions.Common_functions().get_modul_name(name="Kurs1").replace("\\", "/")
        import shelve
        speicher = shelve.open(alt)
        speicher["Kurs1"] = {"reps": {"2026-12-20": 4}}
        speicher.close()
        schreiben(alt + ".dir", "kein Index\n")
        vorher = bestand(self.settings)
        gui = self.lernen()
        self.assertEqual([s.name for s in gui.lzv.hc.liste_aller_sammlungen], ["Kurs1"])
        jetzt = bestand(self.settings)
        for datei, inhalt in vorher.items():
            self.assertEqual(jetzt[datei], inhalt, datei)
        self.assertFalse([n for n in jetzt if n.startswith("Kurs1.shelveold")])

    def test_a_failing_load_keeps_no_reference_to_its_arguments(self):
        self.lernen()
        kuerzen(self.settings + "sammlung_Kurs1.eps")
        gui = lernpult.KarteikartenGui()
        gui.erstelle_neue_karteikartenverwaltung()
        modul, name = dict(THEMA), "".join(["Kurs", "1"])
        referenzen_bleiben(self, lambda: gui.lzv.add_haendesammlung(modul=modul, name=name), modul, name)


if __name__ == "__main__":
    unittest.main()
