# -*- coding: utf-8 -*-
import copy
import datetime
import os
import pickle
import time
import unittest

from hilfen import AppDataTestCase, lokal

import common_functions
from common_functions import Common_functions, Lerntag, MakeDailyCopy, Zeitberechnungen


class UhrTest(AppDataTestCase):

    def test_every_time_method_follows_the_injected_clock(self):
        cf = Common_functions()
        self.uhr_stellen(lokal(2027, 1, 3, 9, 15, 30) + 0.25)
        self.assertEqual(cf.get_now(), self.jetzt)
        self.assertEqual(cf.get_datetime_now(), datetime.datetime(2027, 1, 3, 9, 15, 30, 250000))
        self.assertEqual(cf.get_time_struct_now()[:6], (2027, 1, 3, 9, 15, 30))
        self.assertEqual(cf.get_datum_string_startzeit(startzeit=3), "2027-1-3")

    def test_reset_clock_goes_back_to_real_time(self):
        common_functions.reset_clock()
        self.assertLess(abs(Common_functions().get_now() - time.time()), 5)

    def test_clock_must_be_callable(self):
        with self.assertRaises(TypeError):
            common_functions.set_clock(12345.0)


class LerntagTest(AppDataTestCase):

    def test_learning_day_start_and_text(self):
        faelle = [
            # now (local), start hour, day text, start of the learning day (local)
            ((2026, 12, 26, 14, 20, 5), 3, "2026-12-26", (2026, 12, 26, 3)),
            ((2026, 12, 26, 3, 0, 0), 3, "2026-12-26", (2026, 12, 26, 3)),
            ((2026, 12, 27, 2, 59, 59), 3, "2026-12-26", (2026, 12, 26, 3)),
            ((2027, 1, 1, 2, 30, 0), 3, "2026-12-31", (2026, 12, 31, 3)),
            ((2027, 1, 3, 8, 0, 0), 3, "2027-1-3", (2027, 1, 3, 3)),
            ((2027, 1, 3, 8, 0, 0), 10, "2027-1-2", (2027, 1, 2, 10)),
            ((2027, 3, 1, 0, 0, 0), 0, "2027-3-1", (2027, 3, 1, 0)),
            # daylight-saving changes in Berlin: the start stays at 03:00 local time
            ((2026, 3, 29, 12, 0, 0), 3, "2026-3-29", (2026, 3, 29, 3)),
            ((2026, 10, 25, 12, 0, 0), 3, "2026-10-25", (2026, 10, 25, 3)),
        ]
        cf = Common_functions()
        for jetzt, stunde, text, beginn in faelle:
            self.uhr_stellen(lokal(*jetzt))
            tag = cf.get_datum_string_startzeit(stunde)
            self.assertEqual(tag, text, (jetzt, stunde))
            self.assertEqual(cf.get_now_startzeit(stunde), text)
            start = cf.get_startzeit_tag_today(stunde)
            self.assertEqual(datetime.datetime.fromtimestamp(start), datetime.datetime(*beginn), (jetzt, stunde))

    def test_day_text_is_a_plain_key_with_date_attributes(self):
        self.uhr_stellen(lokal(2027, 1, 3, 8))
        tag = Common_functions().get_datum_string_startzeit(startzeit=3)
        self.assertEqual((tag.year, tag.month, tag.day), (2027, 1, 3))
        self.assertEqual({"2027-1-3": 7}[tag], 7)
        for kopie in (copy.deepcopy(tag), pickle.loads(pickle.dumps(tag, 0)), pickle.loads(pickle.dumps(tag, 2))):
            self.assertEqual(kopie, "2027-1-3")
            self.assertEqual(kopie.month, 1)

    def test_day_text_rejects_non_dates(self):
        for text in ("2027-13-1", "2027-1", "heute", "2027-2-30"):
            with self.assertRaises(ValueError):
                Lerntag(text)
        self.assertEqual(Lerntag("2027-01-03"), "2027-1-3")

    def test_start_hour_must_be_a_number(self):
        with self.assertRaises(TypeError):
            Common_functions().get_startzeit_tag_today(None)


class ModulNameTest(AppDataTestCase):

    def test_path_of_an_older_collection_file(self):
        pfad = Common_functions().get_modul_name(name="kurs.dat")
        self.assertEqual(pfad, self.app_data + "/settings\\kurs.dat.shelve")

    def test_names_that_could_leave_the_settings_directory_are_rejected_before_any_path(self):
        cf = Common_functions()
        for name in ("../kurs", "a/b", "a\\b", "..", "kurs..dat", "", "  ", "a\x00b"):
            with self.assertRaises(ValueError, msg=repr(name)):
                cf.get_modul_name(name=name)
        with self.assertRaises(TypeError):
            cf.get_modul_name(name=None)
        # nothing was built: the application-data directory was never created
        self.assertFalse(os.path.exists(self.app_data))


class ZeitberechnungenTest(AppDataTestCase):

    def test_reference_moment_and_spans(self):
        z = Zeitberechnungen(startzeit_tag=3)
        self.assertEqual(z.get_old_date(2), self.JETZT - 2 * 86400)
        z.set_time(datetime.datetime(2026, 12, 1, 12, 0, 0))
        self.uhr_stellen(self.JETZT + 999)
        self.assertEqual(z.get_old_date(1.5), lokal(2026, 12, 1, 12) - 1.5 * 86400)
        self.assertEqual(datetime.datetime.fromtimestamp(z.get_startzeit_tag_today()),
                         datetime.datetime(2026, 12, 1, 3))
        self.assertEqual(z.vorauslernen_sekunden_berechnen(vorauslernen_tage=2), 172800)
        self.assertEqual(z.vorauslernen_sekunden_berechnen(vorauslernen_tage=None), 0)
        with self.assertRaises(TypeError):
            z.set_time("gestern")


class MakeDailyCopyTest(AppDataTestCase):

    def test_one_copy_per_learning_day(self):
        os.makedirs(self.app_data)
        datei = os.path.join(self.app_data, "daten.dat")
        with open(datei, "w") as f:
            f.write("eins")
        kopie = MakeDailyCopy().kopie_erstellen(datei)
        self.assertEqual(kopie, datei + ".2026-12-26")
        with open(datei, "w") as f:
            f.write("zwei")
        MakeDailyCopy().kopie_erstellen(datei)
        self.assertEqual(open(kopie).read(), "eins")
        self.assertIsNone(MakeDailyCopy().kopie_erstellen(datei + "fehlt"))


if __name__ == "__main__":
    unittest.main()
