# -*- coding: utf-8 -*-
"""The module's lifetime: leaving the process after the module is dropped or
failed to import, and a re-imported module's globals."""
import unittest

from kx7test import run_python


class ProcessExit(unittest.TestCase):
    """The exit status is the one the script chose: nothing crashes on the way out."""

    def test_exit_after_the_module_left_sys_modules(self):
        code, out = run_python("""
            import sys
            import kx7.karteikarten
            kx7.karteikarten.Karteikarte(None, None, 3)
            del sys.modules['kx7.karteikarten']
            del kx7.karteikarten
            sys.exit(7)
        """)
        self.assertEqual((code, out), (7, ""))

    def test_exit_after_a_failed_import(self):
        # The main program's first calls succeed, then the clock fails.
        code, out = run_python("""
            import sys
            import common_functions
            def kaputt(self):
                raise ValueError("keine Uhr")
            common_functions.Common_functions.get_datetime_now = kaputt
            try:
                import kx7.karteikarten
            except ValueError as e:
                print e
            print 'kx7.karteikarten' in sys.modules
            sys.exit(5)
        """)
        self.assertEqual((code, out), (5, "keine Uhr\nFalse\n"))


class ReImport(unittest.TestCase):

    def test_methods_read_the_globals_of_the_new_module(self):
        code, out = run_python("""
            import sys
            import kx7.karteikarten as alt
            del sys.modules['kx7.karteikarten']
            import kx7.karteikarten as neu
            class Uhr(object):
                def get_now(self):
                    return 1234.0
            neu.cf = Uhr()
            print neu is not alt, neu.Karteikarte(None, None, 3).due
        """)
        self.assertEqual((code, out), (0, "True 1234.0\n"))


if __name__ == "__main__":
    unittest.main()
