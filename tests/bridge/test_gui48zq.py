# -*- coding: utf-8 -*-
import shutil
import tempfile
import unittest

import getcwd
import gui48zq


class GetCwdTest(unittest.TestCase):

    def test_names_the_directory_of_getcwd(self):
        verzeichnis = tempfile.mkdtemp(prefix="kx7bridge_")
        try:
            getcwd.set_app_data_dir(verzeichnis)
            self.assertEqual(gui48zq.GetCwd().get_app_data_dir(), getcwd.GetCwd().get_app_data_dir())
            self.assertEqual(gui48zq.GetCwd().get_app_data_dir(), verzeichnis + "/")
        finally:
            getcwd.reset_app_data_dir()
            shutil.rmtree(verzeichnis, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
