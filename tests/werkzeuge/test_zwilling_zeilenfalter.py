# -*- coding: utf-8 -*-
"""The benchmark's plain-Python twin of the text-list wrapper
(tools/bench/bench_zeilenfalter.py) gives the module's results: on random
text lists with suit symbols and their counts, forced line breaks (the
marker and line breaks), brackets, punctuation and long words, the wrapped
list, the last fragments and the line state left afterwards are the same."""
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "bench"))
from bench_zeilenfalter import MARKE, ZeilenfalterPython  # noqa: E402

from kx7.Zeilenfalter import Zeilenfalter  # noqa: E402

WOERTER = [u"Pik", u"Herz", u"Karo", u"zeigt", u"und", u"Reizung.", u"Partner,", u"gereizt:", u"Ende!", u"Wie?",
           u"5+\u2660", u"4\u2665", u"10\u2663", u"\u2666", u"\u2660", u"3\u2666", u"5+\u2665", u"1\u2663",
           u"(siehe", u"oben)", u"(", u")", u".", u",", u"...", u"(5\u2660", u"4\u2665)",
           MARKE, MARKE, u"\n", u"\n ", u"A" + MARKE + u"B", u"5+\u2660" + MARKE, u"\u2665" + MARKE,
           u"Gegenreizungsmoeglichkeit", u"x" * 33, u"y" * 75]


def zufallsliste(rnd):
    stuecke = []
    for _ in range(rnd.randint(1, 4)):
        text = u""
        for i in range(rnd.randint(1, 14)):
            if i:
                text += u"" if rnd.random() < 0.15 else u"  " if rnd.random() < 0.05 else u" "
            text += rnd.choice(WOERTER)
        text += rnd.choice([u"", u"", u" ", u"\n", MARKE])
        stuecke.append((text, rnd.choice([None, None, "(fett)", "(seq)"])))
    return stuecke


def stand(z):
    return (z.letzter_text, z.merke_symbol, z.klammerstart)


class TwinGivesTheModulesResults(unittest.TestCase):

    def test_random_text_lists(self):
        rnd = random.Random(188)
        verschieden = []
        for _ in range(3500):
            breite = rnd.choice([30, 40, 68, 70, 100])
            stuecke = zufallsliste(rnd)
            kx7, zwilling = Zeilenfalter(laenge=breite), ZeilenfalterPython(laenge=breite)
            ist = kx7.zerkleinere_textliste(stuecke), stand(kx7)
            erwartet = zwilling.zerkleinere_textliste(stuecke), stand(zwilling)
            if ist != erwartet:
                verschieden.append((breite, stuecke, ist, erwartet))
        self.assertEqual(verschieden[:3], [], "%d of 3500 differ" % len(verschieden))

    def test_a_symbol_held_before_a_line_break(self):
        """A count and suit symbol that the wrap moved on to the next line,
        right before a line break of the text: it stays on the line the
        break ends."""
        for text in (u"Der Partner zeigt mit seiner Reizung 5+\u2660\nund mehr",
                     u"Der Partner zeigt mit seiner Reizung 10\u2663 \nund mehr",
                     u"Der Partner zeigt mit seiner Reizung \u2666\n(und mehr"):
            kx7, zwilling = Zeilenfalter(laenge=30), ZeilenfalterPython(laenge=30)
            self.assertEqual((zwilling.zerkleinere_textliste([(text, None)]), stand(zwilling)),
                             (kx7.zerkleinere_textliste([(text, None)]), stand(kx7)), text)


if __name__ == "__main__":
    unittest.main()
