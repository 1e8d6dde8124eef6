# -*- coding: utf-8 -*-
import os
import shutil
import tempfile
import unittest

import hilfen  # noqa: F401  (fixes the time zone)
import getcwd
from getcwd import GetCwd


class AppDataDirTest(unittest.TestCase):

    def setUp(self):
        self.verzeichnis = tempfile.mkdtemp(prefix="kx7host_")
        self.alte_umgebung = dict((k, os.environ.get(k)) for k in ("KX7_APPDATA", "HOME", "KX7_PROGRAMDIR"))

    def tearDown(self):
        getcwd.reset_app_data_dir()
        getcwd.reset_program_dir()
        for k, v in self.alte_umgebung.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v
        shutil.rmtree(self.verzeichnis, ignore_errors=True)

    def test_source_order_and_created_directories(self):
        os.environ["HOME"] = os.path.join(self.verzeichnis, "home")
        os.environ.pop("KX7_APPDATA", None)
        self.assertEqual(GetCwd().get_app_data_dir(), os.path.join(self.verzeichnis, "home", ".velmora") + "/")

        os.environ["KX7_APPDATA"] = os.path.join(self.verzeichnis, "env")
        self.assertEqual(GetCwd().get_app_data_dir(), os.path.join(self.verzeichnis, "env") + "/")

        # an injected directory wins and is looked up at each call
        cwd = GetCwd()
        getcwd.set_app_data_dir(os.path.join(self.verzeichnis, "gesetzt") + "/")
        pfad = cwd.get_app_data_dir()
        self.assertEqual(pfad, os.path.join(self.verzeichnis, "gesetzt") + "/")
        self.assertTrue(os.path.isdir(pfad + "settings"))

        getcwd.reset_app_data_dir()
        self.assertEqual(cwd.get_app_data_dir(), os.path.join(self.verzeichnis, "env") + "/")

    def test_invalid_directories_are_refused(self):
        for pfad in ("", None, "a\x00b"):
            with self.assertRaises(ValueError):
                getcwd.set_app_data_dir(pfad)

    def test_program_dir(self):
        getcwd.set_program_dir(self.verzeichnis)
        self.assertEqual(GetCwd().get_program_dir(), self.verzeichnis + "/")
        getcwd.reset_program_dir()
        os.environ["KX7_PROGRAMDIR"] = "/opt/velmora"
        self.assertEqual(GetCwd().get_program_dir(), "/opt/velmora/")


if __name__ == "__main__":
    unittest.main()
