# -*- coding: utf-8 -*-
"""Symbolic links in a lesson module's data directories: the module still
loads (its files are read through them), but nothing the loader writes
lands outside the application-data directory: no fall-back copy is made
through a linked directory, a link at a file's name is replaced, not
written through, and the clean-up of stray temporaries never runs in a
link's target."""
import os
import shutil
import time
import unittest

from hilfen import Umgebung, Lade, bestand, lesen, schreiben


def verschieben_und_verlinken(quelle, ziel):
    shutil.move(quelle, ziel)
    os.symlink(ziel, quelle)


class Links(Umgebung):

    # (case, how to set it up (test, data directory, information file, copy);
    #  whether a fall-back copy is made inside the application-data directory)
    FAELLE = [
        ("moduldata is a link out",
         lambda t, d, i, k: verschieben_und_verlinken(t.appdata + "moduldata", t.draussen + "moduldata"), False),
        ("the module's data directory is a link out",
         lambda t, d, i, k: verschieben_und_verlinken(d, t.draussen + "Kurs1dat"), False),
        ("the copy's name is a link out",
         lambda t, d, i, k: (schreiben(t.draussen + "alt", "nicht ueberschreiben"), os.symlink(t.draussen + "alt", k)),
         True),
        ("the information file is a link out",
         lambda t, d, i, k: verschieben_und_verlinken(i, t.draussen + "Kurs1_info.dat"), True),
    ]

    def test_nothing_is_written_outside(self):
        for fall, einrichten, kopie_drinnen in self.FAELLE:
            self.setUp()
            modul, daten, info, kopie, _ = self.pfade()
            self.modul()
            inhalt = lesen(info)
            os.remove(kopie)
            einrichten(self, daten, info, kopie)
            # A stray temporary of an interrupted copy where the links lead:
            # the clean-up must not reach it.
            for ort in (self.draussen + "moduldata/Kurs1dat/", self.draussen + "Kurs1dat/", self.draussen):
                if os.path.isdir(ort) and not os.path.islink(ort.rstrip("/")):
                    streuner = ort + "Kurs1_info.datold.0123abcd.tmp"
                    schreiben(streuner, "Rest")
                    os.utime(streuner, (time.time() - 3600, time.time() - 3600))
            draussen = bestand(self.draussen)
            self.assertEqual(Lade().lade(modul_name="Kurs1", pfad=modul)[6], 0, fall)
            self.assertEqual(sorted(self.lader().get_haendenrdictalt()), [1], fall)
            self.assertEqual(bestand(self.draussen), draussen, fall)
            self.assertEqual([os.path.islink(p) for p in (self.appdata + "moduldata", daten.rstrip("/"))],
                             [fall.startswith("moduldata"), fall.startswith("the module's")], fall)
            if kopie_drinnen:
                self.assertFalse(os.path.islink(kopie), fall)
                self.assertEqual(lesen(kopie), inhalt, fall)
            else:
                self.assertFalse(os.path.lexists(kopie.replace(self.appdata, self.draussen)), fall)
            self.doCleanups()

    def test_a_detour_through_a_link_and_dotdot_makes_no_copy(self):
        # ".../verweis/../modules/Kurs1.qlx" with verweis a link out reads the
        # module beside the link's target; its copy must not land in the
        # application-data directory's module of the same name either.
        import modulschreiber
        from hilfen import SCHLUESSEL
        modulschreiber.schluessel_schreiben(self.draussen, SCHLUESSEL)
        self.modul(appdata=self.draussen, kopie=False)
        os.makedirs(self.draussen + "unter")
        os.symlink(self.draussen + "unter", self.appdata + "verweis")
        self.modul()
        modul, _, info, kopie, _ = self.pfade()
        os.remove(kopie)
        vorher, draussen = bestand(self.appdata), bestand(self.draussen)
        umweg = self.appdata + "verweis/../modules/Kurs1.qlx"
        self.assertEqual(Lade().lade(modul_name="Kurs1", pfad=umweg)[6], 0)
        self.assertEqual((bestand(self.appdata), bestand(self.draussen)), (vorher, draussen))


if __name__ == "__main__":
    unittest.main()
