# -*- coding: utf-8 -*-
"""The display-state selection on a real lesson hand of kx7.blattkunde."""
import atexit
import os
import shutil
import tempfile
import unittest

import getcwd

_verzeichnis = tempfile.mkdtemp(prefix="kx7-zustandswahl-") + "/"
atexit.register(shutil.rmtree, _verzeichnis, True)
os.mkdir(_verzeichnis + "logging")
getcwd.set_app_data_dir(_verzeichnis)  # blattkunde opens its log file there when imported

from kx7 import blattkunde  # noqa: E402
from kx7 import zustandswahl  # noqa: E402
from steuerung import Steuerung  # noqa: E402
from symbols import Direction  # noqa: E402


def lektionshand():
    return {"spieler": Direction[2], "ausspiel": "Herz 8", "teiler": Direction[0], "reizung": ["1SA", "P", "3SA"],
            "nord": "AKQJ.AKQ.AKQ.AKQ", "sued": "T98.JT9.JT9.JT98", "west": {}, "westvar1": "765.876.8765.765",
            "ost": "",
            "loesung": {"ende": 2, 1: [["Herz 8"], "Zuerst Herz", "Spielen Sie Herz"], 2: [["Pik As"], "Dann Pik"],
                        "gethypstate": {1: {1: [["Karo 8"], {"Rot": u"Rot gew\xe4hlt"}, "Karo"]}}},
            # the hand's own table of hypothetical states, which the selection never reads
            "gethypstate": {1: {1: [["Karo 7"], "Eigener Zweig"]}}}


class MitHandTest(unittest.TestCase):

    def test_started_line_takes_the_solutions_hypothetical_state(self):
        record = lektionshand()
        hand = blattkunde.Hand(hand=record)
        steuerung = Steuerung(hand, statenr=1, hypstatenr=1, optionmenu_wert="Rot")
        zustandswahl.entscheide_welcher_state(steuerung)
        self.assertEqual(hand.statekarten, [])  # "off": nothing happens

        hand.getstate(1)
        hand.gethypstate(1, 1)
        self.assertEqual((hand.hypstate, hand.statekarten), ("gestartet", ["Karo 7"]))
        zustandswahl.entscheide_welcher_state(steuerung)
        eintrag = record["loesung"]["gethypstate"][1][1]
        self.assertIs(hand.statekarten, eintrag[0])
        self.assertIs(hand.statekarte, eintrag[0])
        self.assertIs(hand.statequote, eintrag[1])
        self.assertEqual((steuerung.statequote, steuerung.state_anweisung), (u"Rot gew\xe4hlt", "Karo"))

        # a hypothetical state the solution lacks is created in the lesson's own record
        steuerung.hypstatenr = 2
        zustandswahl.entscheide_welcher_state(steuerung)
        self.assertEqual(record["loesung"]["gethypstate"][1][2], [[], ""])
        self.assertEqual((hand.statequote, steuerung.statequote, steuerung.state_anweisung), ("", "", None))


if __name__ == "__main__":
    unittest.main()
