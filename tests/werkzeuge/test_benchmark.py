# -*- coding: utf-8 -*-
"""tools/benchmark's argument errors: one line, a non-zero exit, no traceback."""
import os
import subprocess
import sys
import unittest

RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "bench", "run.py")


class Argumente(unittest.TestCase):

    def test_bad_arguments_give_one_line_and_exit_status_2(self):
        python = os.environ.get("KX7_PYTHON", sys.executable)
        for argumente, text in [(["--sizes", "abc"], "--sizes takes whole numbers"),
                                (["--sizes", "1000,-5"], "--sizes takes positive numbers"),
                                (["--sizes", "1000,"], "--sizes takes whole numbers"),
                                (["--only", "nix"], "no benchmark of 'nix'"),
                                (["--jobs", "viele"], "--jobs takes a whole number"),
                                (["--jobs", "0"], "--jobs takes a positive number")]:
            p = subprocess.Popen([python, RUN] + argumente, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            aus, fehler = p.communicate()
            self.assertEqual(p.returncode, 2, argumente)
            self.assertEqual(aus, "", argumente)
            self.assertEqual(len(fehler.splitlines()), 1, (argumente, fehler))
            self.assertIn(text, fehler)


if __name__ == "__main__":
    unittest.main()
