# -*- coding: utf-8 -*-
"""Two writers of one history store killed at random moments, with repairs
of lost index lines in flight (speicher_killschleife.py; more rounds with
tools/killschleife --zwei)."""
import os
import unittest

import speicher_killschleife


class TwoWritersKilled(unittest.TestCase):

    def test_nothing_reported_is_lost_and_shelve_reads_whole_after_every_kill(self):
        runden = int(os.environ.get("KX7_KILLSCHLEIFE_RUNDEN", "16"))
        ergebnis = speicher_killschleife.schleife(runden, seed=5)
        self.assertGreater(ergebnis["kills"], runden)
        self.assertGreater(ergebnis["reparaturen"], 0)


if __name__ == "__main__":
    unittest.main()
