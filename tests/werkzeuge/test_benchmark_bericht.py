# -*- coding: utf-8 -*-
"""What tools/benchmark reports: the road of a flash card as each side's own
part of an answer with each side's whole time per answer, and the rows as
one markdown table (--markdown)."""
import os
import re
import subprocess
import sys
import unittest

WURZEL = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BENCH = os.path.join(WURZEL, "tools", "bench")
RUN = os.path.join(BENCH, "run.py")


def run_modul():
    sys.path.insert(0, BENCH)
    try:
        import run
    finally:
        sys.path.pop(0)
    return run


def ausgabe_von(funktion, *argumente):
    """The lines `funktion` prints."""
    from StringIO import StringIO
    alt = sys.stdout
    try:
        sys.stdout = puffer = StringIO()
        funktion(*argumente)
        return puffer.getvalue().splitlines()
    finally:
        sys.stdout = alt


class Markdown(unittest.TestCase):

    def test_one_line_per_operation_three_columns_per_size(self):
        run = run_modul()
        zeilen = [["m", "a (1000 cards)", 1000, 1.5, None, 3.0],
                  ["m", "a (10000 cards)", 10000, 2.25, 2.5, 12.4],
                  ["m", "b", 1000, 0.9, None, 0.0],
                  ["s", "eigene Groesse", 0, 1.47, None, 13.0]]
        aus = ausgabe_von(run.markdown, zeilen, [1000, 10000])
        self.assertEqual(aus, [
            "| module | operation | 1,000 Py/kx7 | Py/floor | noise | 10,000 Py/kx7 | Py/floor | noise |",
            "|---|---|---|---|---|---|---|---|",
            "| m | a | 1.50 |  | \xc2\xb13% | 2.25 | 2.50 | \xc2\xb112% |",
            "| m | b | 0.90 |  | \xc2\xb10% |  |  |  |",
            # a row measured at a size of its own goes into the first column
            "| s | eigene Groesse | 1.47 |  | \xc2\xb113% |  |  |  |",
        ])

    def test_in_short_one_line_per_module_with_its_range_and_lowest_row(self):
        run = run_modul()
        zeilen = [["m", "a (1000 cards)", 1000, 1.5, None, 3.0],
                  ["m", "a (10000 cards)", 10000, 2.25, 2.5, 12.4],
                  ["m", u"b \xfcber n", 1000, 0.9, None, 0.0],
                  ["s", "eigene Groesse", 0, 1.47, None, 13.0]]
        aus = ausgabe_von(run.kurzfassung, zeilen, [1000, 10000])
        self.assertEqual(aus, [
            "| module | operations | 1,000 Py/kx7 | 10,000 Py/kx7 | lowest row |",
            "|---|---|---|---|---|",
            "| m | 2 | 0.90 to 1.50 | 2.25 | b \xc3\xbcber n (1,000): 0.90 |",
            "| s | 1 | 1.47 |  | eigene Groesse (own size): 1.47 |",
        ])


class Strasse(unittest.TestCase):

    def test_the_road_is_reported_as_each_sides_own_part_per_answer(self):
        umgebung = dict(os.environ, PYTHONPATH=os.pathsep.join(
            [os.path.join(WURZEL, "host"), os.environ.get("PYTHONPATH", ""), BENCH]))
        python = os.environ.get("KX7_PYTHON", sys.executable)
        p = subprocess.Popen([python, RUN, "--only", "strasse", "--sizes", "100", "--markdown"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=umgebung)
        aus, fehler = p.communicate()
        self.assertEqual(p.returncode, 0, fehler)
        zeilen = aus.splitlines()
        reihe = [z for z in zeilen if z.startswith("strasse ")]
        self.assertEqual(len(reihe), 1, aus)
        self.assertIn("road: own part per answer (100 cards, 40 answers)", reihe[0])
        # C++ s, Python s and their ratio
        cpp, py, quote = [float(x) for x in re.findall(r"\s(\d+\.\d+)", reihe[0])[:3]]
        self.assertAlmostEqual(quote, py / cpp, delta=0.01 * quote + 0.01)
        # the row's figures are the own parts that the line after it names
        danach = zeilen[zeilen.index(reihe[0]) + 1]
        gefunden = re.search(r"kx7 ([\d.]+) ms, own share ([\d.]+) ms \((\d+) %\); "
                             r"twin ([\d.]+) ms, own share ([\d.]+) ms \((\d+) %\)", danach)
        self.assertTrue(gefunden, danach)
        ganz_cpp, eigen_cpp, _, ganz_py, eigen_py, _ = [float(x) for x in gefunden.groups()]
        self.assertAlmostEqual(eigen_cpp, cpp * 1000, delta=0.01)
        self.assertAlmostEqual(eigen_py, py * 1000, delta=0.01)
        self.assertLess(eigen_cpp, ganz_cpp)
        self.assertLess(eigen_py, ganz_py)
        self.assertIn("| strasse | road: own part per answer | ", aus)
        self.assertTrue(any(z.startswith("lowest ratio Python/C++: ") for z in zeilen))


if __name__ == "__main__":
    unittest.main()
