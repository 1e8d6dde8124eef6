# -*- coding: utf-8 -*-
"""A history write leaves its index on the disk as a rename over the old
index leaves it: where the file system writes a renamed file out before the
rename counts (ext4's replace-by-rename), the store's index and its backup
index have their data placed when the write returns, never only in memory
while the index before them is already gone (a power cut would then leave
the store with no index at all)."""
import os
import shutil
import subprocess
import tempfile
import unittest

from test_verwaltung_auswahl import VerwaltungTestCase


def verzoegert(pfad):
    """Whether filefrag says the file's data have no place on the disk yet;
    None when the file system does not tell."""
    try:
        aus = subprocess.check_output(["filefrag", "-v", pfad], stderr=subprocess.STDOUT)
    except (OSError, subprocess.CalledProcessError):
        return None
    umfaenge = [z for z in aus.splitlines() if z.strip()[:2] in ("0:", "1:", "2:")]
    if not umfaenge:
        return None
    return any("delalloc" in z or "unknown_loc" in z for z in umfaenge)


def umbenennen_legt_ab(verzeichnis):
    """Whether this file system places a file's data when it is renamed over
    another: only then is there a guarantee to keep."""
    alt, neu = os.path.join(verzeichnis, "probe"), os.path.join(verzeichnis, "probe.neu")
    with open(alt, "w") as f:
        f.write("alt\n" * 100)
    subprocess.call(["sync"])
    with open(neu, "w") as f:
        f.write("neu\n" * 100)
    os.rename(neu, alt)
    try:
        return verzoegert(alt) is False
    finally:
        os.remove(alt)


class IndexOnDisk(VerwaltungTestCase):

    def test_index_and_backup_index_are_placed_like_a_rename(self):
        probe = tempfile.mkdtemp(dir=self.verzeichnis)
        try:
            if not umbenennen_legt_ab(probe):
                self.skipTest("the file system gives no replace-by-rename guarantee")
        finally:
            shutil.rmtree(probe, ignore_errors=True)
        self.sammlung("Kurs")
        for wert in (1, 2, 3):  # answers in quick succession, as in a session
            self.v.add_to_shelve(sammlungsname="Kurs", key=(2026, 12, 26, wert), name="heute_falsch_anzahl")
        indexe = []
        for wurzel, _, dateien in os.walk(self.app_data):
            indexe += [os.path.join(wurzel, d) for d in dateien if d == "lzv_alle.dat.dir" or d == "lzv_alle.dat.bak"]
        self.assertEqual(len(indexe), 2, indexe)
        for pfad in indexe:
            self.assertIs(verzoegert(pfad), False, pfad)


if __name__ == "__main__":
    unittest.main()
