# -*- coding: utf-8 -*-
"""tools/benchmark's argument errors: one line, a non-zero exit, no traceback;
the cores its parallel modules are pinned to."""
import os
import subprocess
import sys
import unittest

RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "bench", "run.py")


class Argumente(unittest.TestCase):

    def test_bad_arguments_give_one_line_and_exit_status_2(self):
        python = os.environ.get("KX7_PYTHON", sys.executable)
        for argumente, text in [(["--sizes", "abc"], "--sizes verlangt ganze Zahlen"),
                                (["--sizes", "1000,-5"], "--sizes verlangt positive Zahlen"),
                                (["--sizes", "1000,"], "--sizes verlangt ganze Zahlen"),
                                (["--only", "nix"], "kein Benchmark zu nix"),
                                (["--jobs", "viele"], "--jobs verlangt eine ganze Zahl"),
                                (["--jobs", "0"], "--jobs verlangt eine positive Zahl"),
                                (["extra"], "unerwartetes Argument: extra")]:
            p = subprocess.Popen([python, RUN] + argumente, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            aus, fehler = p.communicate()
            self.assertEqual(p.returncode, 2, argumente)
            self.assertEqual(aus, "", argumente)
            self.assertEqual(len(fehler.splitlines()), 1, (argumente, fehler))
            self.assertIn(text, fehler)


class Kerne(unittest.TestCase):

    def test_modules_go_to_the_allowed_cores_but_core_0(self):
        sys.path.insert(0, os.path.dirname(RUN))
        try:
            import run
        finally:
            sys.path.pop(0)
        for erlaubt, kerne in [("0-14\n", range(1, 15)), ("8-14", range(8, 15)), ("0", [0]),
                               ("0,3,5-6", [3, 5, 6]), ("2", [2])]:
            self.assertEqual(run.kernliste(erlaubt), kerne, erlaubt)
        from distutils.spawn import find_executable
        if os.path.exists("/proc/self/status") and find_executable("taskset"):
            # This process's own affinity as taskset would set it.
            p = subprocess.Popen(["taskset", "-c", "0", os.environ.get("KX7_PYTHON", sys.executable), "-c",
                                  "import sys; sys.path.insert(0, %r); import run; print run.erlaubte_kerne()"
                                  % os.path.dirname(RUN)], stdout=subprocess.PIPE)
            self.assertEqual(p.communicate()[0].strip(), "[0]")


if __name__ == "__main__":
    unittest.main()
