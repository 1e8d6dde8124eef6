# -*- coding: utf-8 -*-
"""Fakes shared by the container tests."""
from kx7 import karteikarten


class Sammlung(object):
    """A fake collection that records its calls.

    `antworten` maps an operation to its answer: a value, a function of the
    call's arguments, or an exception to raise. An operation without an answer
    is missing, unless `alle` is true: then it answers None. Every call is
    logged as (collection, operation, args, kwargs) in `protokoll`, which
    several collections can share.
    """

    def __init__(self, protokoll, name="A", karten=None, alle=False, **antworten):
        self.name = name
        self.karten = karten if karten is not None else {}
        self.protokoll = protokoll
        self.alle = alle
        self.antworten = antworten

    def __getattr__(self, operation):
        if operation.startswith("__") or not (self.alle or operation in self.antworten):
            raise AttributeError(operation)

        def aufruf(*args, **kwargs):
            self.protokoll.append((self, operation, args, kwargs))
            antwort = self.antworten.get(operation)
            if isinstance(antwort, Exception):
                raise antwort
            return antwort(*args, **kwargs) if callable(antwort) else antwort
        return aufruf


def container(*sammlungen):
    """A container whose registry holds the given collections."""
    c = karteikarten.HaendesammlungContainer(zeitberechnung=None, vorauslernen=0, startzeit_tag=3)
    c.liste_aller_sammlungen = list(sammlungen)
    return c


def halter(*karten):
    """A real holder of the given card dicts, named K-0, K-1, ..."""
    h = karteikarten.Kartenhalter()
    for i, karte in enumerate(karten):
        h.add_karte("K-%d" % i, karte)
    return h
