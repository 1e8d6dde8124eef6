# -*- coding: utf-8 -*-
"""A damaged explanation file in the demo's lesson modules: a module whose
explanations do not read is passed over; with every one damaged the demo
ends with one sentence that names the explanation file, no traceback."""
import os
import shutil
import tempfile
import unittest

from test_demo_strasse import BEISPIEL, demo


class BeschaedigteErklaerung(unittest.TestCase):

    def test_a_damaged_explanation_file_is_said_in_one_sentence(self):
        basis = tempfile.mkdtemp(prefix="kx7demo-erkl-")
        self.addCleanup(shutil.rmtree, basis, True)
        ziel = os.path.join(basis, "appdata")
        shutil.copytree(BEISPIEL, ziel)
        daten = os.path.join(ziel, "moduldata")
        for ordner in [o for o in os.listdir(daten) if o.endswith("dat")]:
            with open(os.path.join(daten, ordner, "explanation.dat"), "wb") as f:
                f.write("\x80\x02}(")                  # cut off after its first opcodes
        status, aus, fehler, _ = demo(["--appdata", ziel, "--nur", "lektion", "--auto"])
        self.assertEqual(status, 1, (aus, fehler))
        self.assertNotIn(u"Traceback", fehler)
        satz = [z for z in fehler.splitlines() if z.startswith(u"demo: ")]
        self.assertEqual(len(satz), 1, fehler)
        self.assertIn(u"Erkl\xe4rungsdatei", satz[0])
        self.assertIn(u"besch\xe4digt", satz[0])


if __name__ == "__main__":
    unittest.main()
