# -*- coding: utf-8 -*-
import cPickle
import copy
import json
import logging
import os
import shutil
import sys
import tempfile
import unittest

from handinfo_hilfen import blattkunde, LogLeser
import getcwd
from kx7test import run_python


def python_in_neuem_prozess(skript, app_data):
    """Runs ``skript`` in a fresh interpreter with the test's sys.path and the
    application-data directory ``app_data``; returns (exit code, output)."""
    return run_python(skript, [p for p in sys.path if p], KX7_APPDATA=app_data)


class ModulGlobaleTest(unittest.TestCase):

    def test_imported_globals(self):
        b = blattkunde
        self.assertEqual(b.haende, {2: "hand2"})
        self.assertIs(b.json, json)
        self.assertIs(b.pickle, cPickle)
        self.assertIs(b.os, os)
        self.assertIs(b.logging, logging)
        self.assertIs(b.deepcopy, copy.deepcopy)
        self.assertIs(b.RotatingFileHandler, logging.handlers.RotatingFileHandler)
        self.assertIs(b.GetCwd, getcwd.GetCwd)
        import Tkinter
        self.assertIs(b.Toplevel, Tkinter.Toplevel)
        import kx7.lade
        self.assertIs(b.Lade, kx7.lade.Lade)
        import call, enum, symbols, card
        for name in ("Bid", "Pass", "Double", "Redouble"):
            self.assertIs(getattr(b, name), getattr(call, name))
        self.assertIs(b.Enum, enum.Enum)
        self.assertIs(b.EnumValue, enum.EnumValue)
        for name in ("Rank", "Suit", "Direction", "Level", "Strain", "WeakEnumValue"):
            self.assertIs(getattr(b, name), getattr(symbols, name))
        self.assertIs(b.Card, card.Card)

    def test_log_file_set_up(self):
        b = blattkunde
        self.assertEqual(b.datei_logger, b.datei + "\\logging\\zzzhandinfo.log")
        self.assertIs(b.logger, logging.getLogger("test logging"))
        self.assertEqual(b.logger.level, logging.DEBUG)
        self.assertEqual(b.logger.handlers, [b.fh])
        self.assertEqual((b.fh.maxBytes, b.fh.backupCount, b.fh.level), (2500000, 5, logging.DEBUG))
        self.assertIsNone(b.fh.formatter)
        self.assertEqual(b.fh.baseFilename,
                         os.path.join(b.datei.rstrip("/"), "logging", "zzzhandinfo.log"))

    def test_records_are_bare_lines_of_the_log_file(self):
        leser = LogLeser()
        blattkunde.logger.debug("erste Zeile")
        blattkunde.logger.warning(u"L\xe4nge 3")
        self.assertEqual(leser.zeilen(), [u"erste Zeile", u"L\xe4nge 3"])


class FrischerImportTest(unittest.TestCase):

    def setUp(self):
        self.verzeichnis = tempfile.mkdtemp(prefix="kx7setup_")

    def tearDown(self):
        shutil.rmtree(self.verzeichnis, ignore_errors=True)

    def test_without_logging_directory_the_import_fails(self):
        code, ausgabe = python_in_neuem_prozess("""
            try:
                import kx7.blattkunde
            except IOError as e:
                print("IOError")
            import sys
            print("kx7.blattkunde" in sys.modules)
        """, self.verzeichnis)
        self.assertEqual(code, 0, ausgabe)
        self.assertEqual(ausgabe.split(), ["IOError", "False"])

    def test_a_logger_with_a_handler_gets_none_but_the_file_is_made(self):
        os.mkdir(os.path.join(self.verzeichnis, "logging"))
        code, ausgabe = python_in_neuem_prozess("""
            import logging
            eigener = logging.StreamHandler()
            logging.getLogger("test logging").addHandler(eigener)
            import kx7.blattkunde as b
            print(b.logger.handlers == [eigener])
        """, self.verzeichnis)
        self.assertEqual((code, ausgabe.split()), (0, ["True"]), ausgabe)
        self.assertTrue(os.path.exists(os.path.join(self.verzeichnis, "logging", "zzzhandinfo.log")))


if __name__ == "__main__":
    unittest.main()
