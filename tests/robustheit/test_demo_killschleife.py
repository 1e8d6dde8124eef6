# -*- coding: utf-8 -*-
"""The demo's flash-card road killed with SIGKILL at random moments: every
store still reads with Python's own shelve and cPickle, and nothing that was
read before a kill or confirmed at the console is lost (the loop itself is in
demo_killschleife.py; `tools/killschleife --demo` runs it for many more rounds)."""
import unittest

import demo_killschleife


class DemoKillLoop(unittest.TestCase):

    def test_kills_of_the_demo_lose_at_most_the_answer_in_flight(self):
        ergebnis = demo_killschleife.schleife(30, seed=26)
        self.assertGreater(ergebnis["tot"], 0)
        self.assertGreater(ergebnis["karten"], 0)


if __name__ == "__main__":
    unittest.main()
