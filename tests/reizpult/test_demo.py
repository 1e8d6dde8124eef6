# -*- coding: utf-8 -*-
"""The demo wiring of the bidding box for a sample lesson hand."""
import atexit
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import getcwd

_appdata = tempfile.mkdtemp(prefix="kx7-reizpult-demo-") + "/"
atexit.register(shutil.rmtree, _appdata, True)
os.mkdir(_appdata + "logging")
getcwd.set_app_data_dir(_appdata)  # the hand information logs there

import demo_reizpult  # noqa: E402
from pult_hilfen import PultTestCase

# South deals and opens; the lesson records 3H as the call really made at the
# table where 4H is expected. Decoded from JSON, as lessons arrive.
SUED_GIBT = json.loads(u"""{
    "nur_reizung": true, "teiler": 2, "spieler": 2,
    "reizung": ["1Coeur", "pass", "2Coeur", "pass", "4Coeur", "pass", "pass", "pass"],
    "reizung_erklaerung": [
        ["1Coeur", {"1SA": "Mit f\u00fcnf Coeur er\u00f6ffnen Sie in Coeur."}, "Er\u00f6ffnung in Oberfarbe.", ""],
        ["4Coeur", {"3Herz": "Zu wenig f\u00fcr 17 Punkte."}, "Mit 17 Punkten reizen Sie die Partie.", "", 2,
         "3Coeur"]]}""")


class Demo(PultTestCase):

    def test_sample_hand_through_undo_and_restart(self):
        pult = demo_reizpult.zeige(self.container, demo_reizpult.BEISPIEL)
        self.assertEqual([str(c) for c in pult.bidding.calls], ["1H", "Double"])
        self.assertEqual(pult.zum_spielverlauf_button.cget("text"), "Hand\nansehen")
        pult.btndouble.invoke()
        pult.reizung_weiter_button.invoke()
        self.assertEqual((pult.counter, len(pult.bidding.calls)), (1, 6))
        # Undo rebuilds the box at the user's first turn.
        pult.undo_button.invoke()
        neu = pult.demo_lektion.pult
        self.assertIsNot(neu, pult)
        self.assertEqual((neu.counter, [str(c) for c in neu.bidding.calls]), (0, ["1H", "Double"]))
        # The solution button answers with the expected call.
        neu.reizung_loesung_anzeigen_button.invoke()
        self.assertEqual(self.inhalt(neu.ihr_gebot_button), "XX")
        neu.reizung_weiter_button.invoke()
        neu.btnlevel2.invoke()
        neu.btnheart.invoke()
        neu.reizung_weiter_button.invoke()
        neu.btnpass.invoke()
        neu.reizung_weiter_button.invoke()
        self.assertEqual(neu.counter, 3)
        self.assertTrue(neu.bidding.isComplete())
        self.assertEqual(self.zustand(neu.btnlevel7), "disabled")

    def test_playing_the_lesson_through(self):
        pult = demo_reizpult.zeige(self.container, demo_reizpult.BEISPIEL)
        zeilen = demo_reizpult.durchspielen(pult)
        self.assertEqual([z.split(":")[0] for z in zeilen], [u"Rekontra", u"2\u2665", u"Pass"])
        self.assertTrue(pult.bidding.isComplete())
        self.assertEqual(self.log.count("Gebot ist richtig!"), 3)


    def test_dealer_south_by_button_presses(self):
        pult = demo_reizpult.zeige(self.container, SUED_GIBT)
        self.assertEqual((pult.bidding.calls, pult.counter), ([], 0))    # the first call is the user's
        pult.btnlevel1.invoke()
        pult.btnheart.invoke()
        self.assertEqual([str(c) for c in pult.bidding.calls], ["1H"])
        self.assertTrue(self.inhalt(pult.erklaerung_text).endswith(u"Er\u00f6ffnung in Oberfarbe."))
        # waiting for "Weiter": the call buttons take no call meant for the next turn
        self.assertEqual(set(self.zustand(getattr(pult, n)) for n in ("btnpass", "btnlevel4", "btnheart")),
                         {"disabled"})
        pult.btnpass.invoke()
        self.assertEqual((pult.counter, [str(c) for c in pult.bidding.calls]), (1, ["1H"]))
        pult.reizung_weiter_button.invoke()
        self.assertEqual([str(c) for c in pult.bidding.calls], ["1H", "Pass", "2H", "Pass"])
        self.assertEqual(self.inhalt(pult.erklaerung_text), "")                # the praise is gone
        self.assertEqual(self.inhalt(pult.ihr_gebot_button), "")
        pult.btnlevel3.invoke()
        pult.btnheart.invoke()                                                   # wrong: 3H
        self.assertIn(u"Zu wenig", self.inhalt(pult.erklaerung_text))
        self.assertEqual(self.hintergrund(pult.btnlevel3), "yellow")             # the level held is shown
        pult.btnlevel4.invoke()
        pult.btnheart.invoke()
        zeile = self.inhalt(pult.erklaerung_text).split(u"\n")[0]
        self.assertIn(u"3\u2665", zeile)                                          # the call made at the table
        pult.reizung_weiter_button.invoke()
        self.assertTrue(pult.bidding.isComplete())
        self.assertEqual(self.log.count("Gebot ist richtig!"), 2)

    def test_the_auction_so_far_shows_beside_the_box(self):
        pult = demo_reizpult.zeige(self.container, demo_reizpult.BEISPIEL)
        lektion = pult.demo_lektion
        auktion = lambda: lektion.auktion.text().split(u"\n")
        kopf = u"Nord\tOst\tS\u00fcd\tWest"
        self.assertEqual(auktion(), [kopf, u"1\u2665\tX\t\t"])       # the user's first turn
        pult.btnlevel2.invoke()
        pult.btnheart.invoke()                                           # wrong: nothing new
        self.assertEqual(auktion(), [kopf, u"1\u2665\tX\t\t"])
        pult.btndouble.invoke()
        self.assertEqual(auktion(), [kopf, u"1\u2665\tX\tXX\t"])
        pult.reizung_weiter_button.invoke()
        self.assertEqual(auktion(), [kopf, u"1\u2665\tX\tXX\t2\u2663", u"pass\tpass\t\t"])
        pult.undo_button.invoke()                                        # the rebuilt box has its own
        self.assertEqual(auktion(), [kopf, u"1\u2665\tX\t\t"])
        demo_reizpult.durchspielen(lektion.pult)
        widget = lektion.auktion.widget
        self.assertEqual(auktion(), [kopf, u"1\u2665\tX\tXX\t2\u2663", u"pass\tpass\t2\u2665\tpass",
                                     u"4\u2665\tpass\tpass\tpass"])
        self.assertEqual(self.rote_zeichen(widget), u"\u2665\u2665\u2665")
        widget.update()
        self.assertTrue(widget.winfo_ismapped())

    def test_a_record_with_its_auction_only_shows_no_table(self):
        self.assertIsNone(demo_reizpult.zeige(self.container, SUED_GIBT).demo_lektion.auktion)

    def test_tooltips_on_every_rebuilt_box(self):
        pult = demo_reizpult.zeige(self.container, demo_reizpult.BEISPIEL,
                                   tipps=[("btnheart", u"\u2665 Coeur"), ("btndouble", u"Kontra")], max_width=900)
        pult.btndouble.invoke()
        pult.reizung_weiter_button.invoke()
        for knopf in ("undo_button", "erneut_reizen_button"):
            getattr(pult.demo_lektion.pult, knopf).invoke()
            neu = pult.demo_lektion.pult
            self.assertIn("<Enter>", neu.btnheart.bind())
            self.assertEqual([b.widget for b in pult.demo_lektion.blasen], [neu.btnheart, neu.btndouble])
            self.assertEqual(pult.demo_lektion.blasen[0].max_width, 900)


class AlsProgramm(unittest.TestCase):
    """host/demo_reizpult.py run as the README shows it, with HOME and TMPDIR
    empty: nothing made in the home folder, its passing application-data
    directory gone at the end, also after SIGTERM and SIGHUP."""

    def test_it_leaves_nothing_in_home_or_tmpdir(self):
        programm = os.path.join(os.path.dirname(os.path.abspath(demo_reizpult.__file__)), "demo_reizpult.py")
        for argumente, nummer in (["--durchspielen"], None), ([], signal.SIGTERM), ([], signal.SIGHUP):
            heim, temp = tempfile.mkdtemp(), tempfile.mkdtemp()
            self.addCleanup(shutil.rmtree, heim, True)
            self.addCleanup(shutil.rmtree, temp, True)
            env = dict(os.environ, HOME=heim, TMPDIR=temp, PYTHONPATH=os.pathsep.join(sys.path))
            env.pop("KX7_APPDATA", None)
            p = subprocess.Popen([sys.executable, programm] + argumente, env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT)
            self.addCleanup(lambda p=p: p.poll() is None and p.kill())
            if nummer:
                frist = time.time() + 30
                while not os.listdir(os.path.join(temp, os.listdir(temp)[0], "logging") if os.listdir(temp) else
                                     temp) and time.time() < frist:
                    time.sleep(0.1)                             # the box is up: the hand information logged
                time.sleep(0.5)
                p.send_signal(nummer)
            aus = p.communicate()[0]
            self.assertEqual(p.returncode, 128 + nummer if nummer else 0, aus)
            self.assertEqual((os.listdir(heim), os.listdir(temp)), ([], []), (argumente, nummer, aus))


if __name__ == "__main__":
    unittest.main()
