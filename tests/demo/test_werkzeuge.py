# -*- coding: utf-8 -*-
"""The tools' argument and display checks, as a user meets them."""
import os
import subprocess
import unittest

WURZEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def bash(befehl, **umgebung):
    p = subprocess.Popen(["bash", "-c", befehl], cwd=WURZEL, env=dict(os.environ, **umgebung),
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    aus, fehler = p.communicate()
    return p.returncode, aus, fehler


class Werkzeuge(unittest.TestCase):

    def test_valgrind_tests_refuses_unknown_suites_and_options_in_one_line(self):
        for argumente in ("nix", "--bla", "--referenzen nix", "reizpult ../tests"):
            status, aus, fehler = bash("tools/valgrind-tests " + argumente)
            self.assertEqual((status, aus), (2, ""), argumente)
            self.assertEqual(len(fehler.strip().splitlines()), 1, fehler)

    def test_run_demo_without_a_display_keeps_the_users_arguments_as_typed(self):
        # Without a display the demo runs scripted; that option must not become
        # the value of an option the user left without one.
        import kx7
        build = os.path.dirname(os.path.dirname(os.path.abspath(kx7.__file__)))
        status, aus, fehler = bash("tools/run-demo --nur", DISPLAY="", KX7_BUILD_DIR=build)
        self.assertEqual(status, 2, fehler)
        self.assertIn("Option --nur verlangt einen Wert", fehler)

    def test_a_dead_display_counts_as_none(self):
        pruefung = "source tools/anzeige; kx7_anzeige_lebt && echo lebt || echo tot"
        self.assertEqual(bash(pruefung, DISPLAY=":4711")[1].strip(), "tot")
        self.assertEqual(bash(pruefung, DISPLAY="")[1].strip(), "tot")
        if os.environ.get("DISPLAY"):
            self.assertEqual(bash(pruefung)[1].strip(), "lebt")


if __name__ == "__main__":
    unittest.main()
