# -*- coding: utf-8 -*-
"""The history writer and the flash-card road killed with SIGKILL at random
moments: nothing that a write had confirmed is lost (the loop itself is in
verlauf_killschleife.py; tools/killschleife runs it for many more rounds)."""
import unittest

import verlauf_killschleife


class KillLoop(unittest.TestCase):

    def test_kills_lose_at_most_the_write_in_flight(self):
        ergebnis = verlauf_killschleife.schleife(25, seed=23)
        self.assertGreater(ergebnis["werte"], 0)


if __name__ == "__main__":
    unittest.main()
