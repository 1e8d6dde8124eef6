# -*- coding: utf-8 -*-
"""The system's own bidding lesson Reizung1, loaded as the trainer loads it
(its lesson data decoded from JSON, so unicode): the auction columns show
its calls and count the rows they show."""
import atexit
import os
import shutil
import tempfile
import unittest

import getcwd

HOST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host")

_d = tempfile.mkdtemp(prefix="kx7-beispiel-") + "/"
atexit.register(shutil.rmtree, _d, True)
os.mkdir(_d + "logging")
getcwd.set_app_data_dir(_d)   # the module body opens its log file there

from kx7 import blattkunde  # noqa: E402


class Reizung1(unittest.TestCase):

    def setUp(self):
        basis = tempfile.mkdtemp(prefix="kx7-beispiel-")
        self.addCleanup(shutil.rmtree, basis, True)
        self.appdata = os.path.join(basis, "appdata") + "/"
        shutil.copytree(os.path.join(HOST, "sample-appdata"), self.appdata)
        os.mkdir(self.appdata + "logging")
        getcwd.set_app_data_dir(self.appdata)
        self.addCleanup(getcwd.set_app_data_dir, _d)
        with open(self.appdata + "settings/get_module_name.eps", "w") as f:
            f.write(self.appdata + "modules\\Reizung1.qlx")

    def test_the_auction_columns_show_the_lessons_calls(self):
        lader = blattkunde.ModulLader(version=2.0)
        haende = lader.get_haendenrdictalt()
        self.assertEqual(lader.geladenes_modul, "Reizung1dat")
        record = haende[1]
        self.assertTrue(all(isinstance(g, unicode) for g in record["reizung"]))   # as JSON gives them
        info = blattkunde.handinfogetter(handnr=1, hand=record)
        info.erstelle_reizungstext(record["reizung"])
        # Dealer and declarer North: 1♥ X XX 2♣ / pass pass 2♥ pass / 4♥ pass pass pass.
        self.assertEqual((info.nordreizungy, info.ostreizungy, info.suedreizungy, info.westreizungy),
                         (u"Nord\n1\u2665\npass\n4\u2665\n", u"Ost\nX\npass\npass\n",
                          u"S\xfcd\nXX\n2\u2665\npass\n", u"West\n2\u2663\npass\npass\n"))
        self.assertEqual(info.laengereizung, 3)


if __name__ == "__main__":
    unittest.main()
