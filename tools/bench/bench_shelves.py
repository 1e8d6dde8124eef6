# -*- coding: utf-8 -*-
"""The history writer add_to_shelve against a plain shelve update of the same
record, on a history of about 0.4 MB (10 collections, one year) and of about
5.5 MB (30 collections, four years).

* "add_to_shelve <size>": the manager books one repetition of the day into
  one collection's record (the store is checked, the record read, changed
  and written so that a kill loses nothing but this write);
* its twin: shelve.open, read the record, the same change, assign, close.

Both work on their own copy of the same files; the record keeps its size
(the day's entry is replaced), as most writes of a learning day do. The
first write of a run, which also refreshes the backup, is made before the
timing starts.
"""
import atexit
import datetime
import os
import shelve
import shutil
import tempfile

import getcwd
from kx7 import karteikarten as k

# The sizes are those of the histories, not counts: one run each.
SIZES = [0]

TAG = (2026, 12, 26)
HEUTE = "2026-12-26"


def historie(sammlungen, tage):
    """Records as the writer leaves them after `tage` learning days."""
    start = datetime.date(2026, 12, 26) - datetime.timedelta(days=tage - 1)
    daten = {}
    for s in range(sammlungen):
        satz = {"reps": [], "reps_kk": [], "zeitdauer_heute": []}
        for t in range(tage):
            d = start + datetime.timedelta(days=t)
            text = "%d-%d-%d" % (d.year, d.month, d.day)
            satz["reps"].append((text, 12 * (t + 1)))
            satz["reps_kk"].append((text, 9 * (t + 1)))
            satz["zeitdauer_heute"].append((text, 300 * t, 120 * t, 0, 0))
            if t % 3:
                satz[text] = {"heute_falsch": ["Kurs%d-%d" % (s, t % 40)]}
        satz["heute_falsch_anzahl"] = [(HEUTE, 3)]
        daten["Kurs%d" % s] = satz
    return daten


class Historie(object):
    def __init__(self, sammlungen, tage):
        self.verzeichnis = tempfile.mkdtemp(prefix="kx7bench_")
        atexit.register(shutil.rmtree, self.verzeichnis, True)
        self.appdata = os.path.join(self.verzeichnis, "cpp") + "/"
        os.makedirs(self.appdata + "settings")
        self.plain = os.path.join(self.verzeichnis, "plain", "lzv_alle.dat")
        os.makedirs(os.path.dirname(self.plain))
        s = shelve.open(self.plain)
        s.update(historie(sammlungen, tage))
        s.close()
        for endung in (".dat", ".dir", ".bak"):
            if os.path.exists(self.plain + endung):
                shutil.copyfile(self.plain + endung, self.appdata + "settings/lzv_alle.dat" + endung)
        self.megabytes = os.path.getsize(self.plain + ".dat") / 1e6
        getcwd.set_app_data_dir(self.appdata)
        self.v = k.Karteikartenverwaltung()
        self.v.add_to_shelve(sammlungsname="Kurs0", key=TAG + (1,), name="reps")  # first write of the run

    def cpp(self):
        getcwd.set_app_data_dir(self.appdata)
        self.v.add_to_shelve(sammlungsname="Kurs0", key=TAG + (1,), name="reps")

    def python(self):
        s = shelve.open(self.plain)
        try:
            satz = s["Kurs0"]
            serie = satz["reps"]
            tag, zahl = serie[-1]
            serie[-1] = (tag, zahl + 1)
            s["Kurs0"] = satz
        finally:
            s.close()


def cases(n):
    for sammlungen, tage in ((10, 365), (30, 1500)):
        h = Historie(sammlungen, tage)
        yield "add_to_shelve %.1f MB" % h.megabytes, h.cpp, h.python
