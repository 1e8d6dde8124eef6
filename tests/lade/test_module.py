# -*- coding: utf-8 -*-
"""Importing kx7.lade: its globals and its class."""
import cPickle
import json
import os
import shutil
import unittest

import common_functions
import getcwd
from kx7 import lade


class ModuleSetUp(unittest.TestCase):

    def test_globals(self):
        self.assertIs(lade.os, os)
        self.assertIs(lade.pickle, cPickle)
        self.assertIs(lade.json, json)
        self.assertIs(lade.copyfile, shutil.copyfile)
        self.assertIs(lade.GetCwd, getcwd.GetCwd)
        self.assertIs(lade.Common_functions, common_functions.Common_functions)
        self.assertIsInstance(lade.cf, common_functions.Common_functions)
        self.assertIs(lade.mdf, common_functions.MakeDailyCopy)
        self.assertIs(lade.debug_status, False)
        self.assertFalse(hasattr(lade, "pyaes"))

    def test_lade_is_a_stateless_new_style_class(self):
        self.assertTrue(issubclass(lade.Lade, object))
        self.assertEqual(lade.Lade.__module__, "kx7.lade")
        objekt = lade.Lade()
        self.assertEqual(vars(objekt), {})
        with self.assertRaises(TypeError):
            lade.Lade(1)


if __name__ == "__main__":
    unittest.main()
