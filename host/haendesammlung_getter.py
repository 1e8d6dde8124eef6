# -*- coding: utf-8 -*-
"""Reads a collection's stored per-day records and cards without loading it."""

from pickle_dump import PickleDump


class HaendesammlungGetter(object):

    def get_haendesammlung(self, modulname):
        """(per-day records, card dict, provisional name) of the collection ``modulname``.

        A collection that was never stored gives two empty dicts; the name is
        ``modulname`` itself.
        """
        daten = PickleDump().lade_haendesammlung_daten(modulname)
        if daten is None:
            return {}, {}, modulname
        return daten["metadata"], daten["karten"], modulname
