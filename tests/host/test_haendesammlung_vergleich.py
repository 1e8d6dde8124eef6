# -*- coding: utf-8 -*-
"""The collection store against a plain reference that passes over all cards
on every query (haendesammlung_vorbild): random collections, random changes
made in place by other code between the queries, every answer compared.

Answers are compared with the card dicts replaced by the identifier under
which the store holds that very object, so that a query that hands out a
card dict the store no longer holds (a write to it would be lost) fails."""
import copy
import random
import unittest
import UserDict

from hilfen import AppDataTestCase, karteikarten_modul, lokal

from haendesammlung import RESET_WERTE, Haendesammlung
from haendesammlung_vorbild import Vorbild

KK = karteikarten_modul()

JETZT = lokal(2026, 12, 26, 14, 20, 5)
TAG = 86400
NAN = float("nan")


class Unterdict(dict):
    """A card record of a dict subclass (no lookups of its own)."""


class Lernend(dict):
    """A card record whose own get reads the card as being in its learning steps."""

    def get(self, feld, standard=None):
        return u"learning" if feld == u"learnstatus" else dict.get(self, feld, standard)


class Aufwertend(dict):
    """A card dict that reads records stored in an old form ({"faellig": t}) as cards ({"due": t})."""

    def __getitem__(self, bezeichner):
        roh = dict.__getitem__(self, bezeichner)
        if isinstance(roh, dict) and "faellig" in roh:
            roh["due"] = roh.pop("faellig")
        return roh


class Jeder(object):
    """A stored value equal to every other value."""

    def __eq__(self, anderer):
        return True

    def __ne__(self, anderer):
        return False

    __hash__ = object.__hash__


def zeit(r):
    return JETZT + r.choice([r.randint(-3 * TAG, 3 * TAG), r.uniform(-TAG, TAG), r.choice([-600, 0, 300, 600])])


# Values that other code or stored data may leave in a card.
WERTE = {
    "due": [None, None, None, zeit, zeit, zeit, lambda r: int(zeit(r)), lambda r: long(zeit(r)),
            "done", u"done", True, False, NAN, float("inf"), float("-inf"), 0, 1, 1.0, 10 ** 30, -10 ** 30,
            [], "x"],
    "learnstatus": ["learning", "relearning", "learned", "learned", u"learning", None, 3],
    "permanent_fudge_neu": [lambda r: r.randint(0, 20), lambda r: r.randint(0, 20), None, 2.5, True, "a", NAN],
    "permanent_fudge_wdh": [lambda r: r.randint(0, 20), lambda r: r.randint(0, 20), None, 7L, False, u"b"],
    "fudge": [lambda r: r.randint(0, 30), lambda r: r.randint(0, 30), None, 4.5, "f", True],
    "karte_ist_neu": [True, False, 1, None],
    "letzte_antwort": [None, "good", "again"],
    "zuletzt_vergessen": [None, zeit, 0, "gestern"],
    "nur_reizung": [True, False, None],
}


# Only the values a card takes in use, with due times that are often equal.
SCHLICHT = dict(WERTE, due=[None, None, "done", lambda r: JETZT + r.choice([-3 * TAG, -600, -60, 0, 300, 600, TAG]),
                            lambda r: float(int(zeit(r)))],
                learnstatus=["learning", "relearning", "learned"], permanent_fudge_neu=[lambda r: r.randint(0, 9)],
                permanent_fudge_wdh=[lambda r: r.randint(0, 9)], fudge=[lambda r: r.randint(0, 30)])


def wert(r, feld, werte=WERTE):
    w = r.choice(werte[feld])
    return w(r) if callable(w) else w


def karte(r, werte=WERTE):
    daten = dict((f, copy.copy(w)) for f, w in RESET_WERTE)
    for feld in werte:
        if r.random() < 0.8:
            daten[feld] = wert(r, feld, werte)
    daten["fragetext"] = "F"
    if r.random() < 0.05:
        del daten["due"]
    if r.random() < 0.1:
        del daten["fragetext"]
    return daten


def bezeichner(r):
    return r.choice(["K-%d" % r.randint(1, 80)] * 6 + ["K-%03d" % r.randint(1, 80), "K-x", u"K-%d" % r.randint(1, 80),
                                                    "X-%d" % r.randint(1, 5), r.randint(1, 9)])


def sammlung(r, werte=WERTE):
    karten = {}
    for _ in range(r.randint(0, 40)):
        karten[bezeichner(r)] = karte(r, werte)
    if r.random() < 0.3:
        karten["metadata"] = {"heute_falsch": {}}
    return karten


TAGESLISTEN = ("neue_karte_heute_faellig_gestellt", "heute_schon_angesehen", "karte_erfolgreich_wiederholt",
               "wiederholte_karten", "neue_karten_heute_angesehen", "heute_falsch", "again_in_queue",
               "alte_karten_gleich_richtig")


def tagesdaten(r, karten, tag):
    metadata = {}
    namen = list(karten) + ["fehlt", "metadata"]
    for key in TAGESLISTEN:
        if r.random() < 0.7:
            metadata[key] = {tag: [r.choice(namen) for _ in range(r.randint(0, 8))], "2026-12-20": ["K-1"]}
    for key in ("wiederholt_richtig", "alt_richtig"):
        metadata[key] = {tag: r.choice([0, 2, 5, ["K-1", "K-2"], None])}
    return metadata


def voraus(r):
    return r.choice([0, 0, 600, 600, 10, -300, 3 * TAG, 0.5, 10 ** 12, NAN])


def grenzwert(r):
    return r.choice([None, 0, 2, 5, 50])


# Query name -> its arguments drawn from r (and the collection's identifiers).
ABFRAGEN = [
    ("get_due_none", lambda r, ids: {}),
    ("get_faellige_cards", lambda r, ids: dict(voraus=voraus(r), vorauslernen=r.choice([True, False, 1, None]))),
    ("get_due_aber_nicht_heute_faellig", lambda r, ids: dict(voraus=voraus(r), vorauslernen=r.choice([True, False]))),
    ("get_due_vor_heute", lambda r, ids: {}),
    ("finde_beste_neue", lambda r, ids: dict(anzahl=r.randint(0, 5))),
    ("get_anzahl_karten", lambda r, ids: {}),
    ("anzahl_due_none", lambda r, ids: {}),
    ("get_anzahl_vormals_neu_heute", lambda r, ids: {}),
    ("heute_faellig_gestellt_kleiner_grenzwert", lambda r, ids: dict(grenzwert=grenzwert(r))),
    ("berechne_anzahl_neue_karten_faellig_stellbar", lambda r, ids: dict(
        grenzwert_neue_karten=grenzwert(r), modus_vergessene_karten=r.choice([False, False, True]),
        neue_karten_soll=r.choice([None, 1, 5]))),
    ("anzahl_neue_karten_faellig_stellbar", lambda r, ids: dict(grenzwert_neue_karten=grenzwert(r))),
    ("finde_beste_neue_karte", lambda r, ids: dict(anzahl=r.randint(-1, 8), neue_im_umlauf=r.choice([None, 0, 2, 100]))),
    ("get_anzahl_moegliche_wiederholungen", lambda r, ids: dict(
        grenzwert_wiederholungen=grenzwert(r), voraus=voraus(r),
        heute_erfolgreich_wiederholt=r.choice([None, 0, 3, ["a", "b"]]))),
    ("finde_beste_wiederholbare_karte", lambda r, ids: dict(
        anzahl=r.randint(-1, 8), voraus=voraus(r), wiederholbare_im_umlauf_anzahl=r.choice([None, 1, 3, 100]))),
    ("bezeichner_liste_to_identifier_liste", lambda r, ids: dict(
        liste=r.choice([None, [r.choice(ids + ["fehlt", "metadata"]) for _ in range(r.randint(0, 6))]]))),
    ("get_noch_faellige_cards", lambda r, ids: dict(grenzwert_wiederholungen=grenzwert(r))),
    ("wiederholbare_ueber_grenzwert", lambda r, ids: dict(grenzwert_neu=5, grenzwert_wiederholungen=grenzwert(r),
                                                          voraus=voraus(r))),
    ("fudge_liste_erstellen", lambda r, ids: {}),
    ("get_neue_karten_im_umlauf", lambda r, ids: {}),
    ("set_state_neue_dict", lambda r, ids: {}),
    ("get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig", lambda r, ids: {}),
    ("get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner", lambda r, ids: {}),
    ("get_bezeichner_heute_faellig_noch_nie_angesehen", lambda r, ids: {}),
    ("get_bezeichner_heute_erstes_mal_angesehen", lambda r, ids: {}),
    ("get_heute_angesehen", lambda r, ids: {}),
    ("get_bezeichner_wiederholt_erfolgreich", lambda r, ids: dict(voraus=voraus(r))),
    ("get_bezeichner_wiederholt_erfolgreich_nicht_mehr_faellig", lambda r, ids: {}),
    ("get_bezeichner_wiederholt_erfolgreich_noch_faellig", lambda r, ids: {}),
    ("get_bezeichner_heute_wiederholt_nicht_erfolgreich", lambda r, ids: dict(faellig=r.choice([None, ids[:3]]))),
    ("get_bezeichner_neu_erfolglos", lambda r, ids: {}),
    ("get_bezeichner_heute_angesehen_nicht_erfolgreich_wiederholt", lambda r, ids: {}),
    ("get_bezeichner_heute_nicht_faellig_nicht_heute_angesehen", lambda r, ids: {}),
    ("get_bezeichner_heute_nicht_faellig_heute_angesehen", lambda r, ids: {}),
    ("get_heute_due_nicht_heute_faellig_gestellt", lambda r, ids: dict(voraus=voraus(r))),
    ("get_vergessene_karten", lambda r, ids: dict(zeitpunkt_vergangenheit=JETZT - r.randint(0, 4 * TAG))),
    ("get_due_today", lambda r, ids: dict(voraus=voraus(r))),
    ("anzahl_karte_erfolgreich_gelernt", lambda r, ids: {}),
    ("get_anzahl_karte_alt_erfolgreich_wiederholt_heute", lambda r, ids: {}),
    ("anzahl_heute_planmaessig_wiederholte_karten", lambda r, ids: {}),
    ("get_anzahl_neue_karten_gleich_richtig", lambda r, ids: {}),
    ("get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt_due_heute", lambda r, ids: {}),
    ("get_anzahl_karten_reizung_karteikarte", lambda r, ids: {}),
    ("test_karten_enthaelt_falsche_bezeichner", lambda r, ids: dict(name=r.choice(["K", "K_vergessen", "X"]))),
    # the store's own writes
    ("fudge_erneuern", lambda r, ids: dict(position=r.randint(-1, 3),
                                          rs=[r.randint(0, 99) for _ in range(len(ids) + r.randint(-2, 4))])),
    ("set_due_to_now", lambda r, ids: dict(limit=r.randint(-1, 4), minimum=r.randint(0, 30), diff=zeit(r))),
    ("reset_due_to_none_if_not_faellig", lambda r, ids: {}),
    ("set_permanent_fudge", lambda r, ids: dict(key=r.choice(["permanent_fudge_neu", "permanent_fudge_wdh"]))),
]


def aenderung(r, ids, werte=WERTE):
    """A change made in place by other code, as a function of a store."""
    art = r.randint(0, 11) if werte is WERTE else r.choice([0, 0, 0, 0, 0, 5, 6, 7, 10])
    b = r.choice(ids) if ids else "K-1"
    if art <= 4:                                     # a learning field set or dropped
        feld = r.choice(["due"] * 3 + list(werte))
        neu = wert(r, feld, werte)
        loeschen = r.random() < 0.1 and werte is WERTE

        def f(s):
            k = s.karten.get(b)
            if isinstance(k, dict):
                if loeschen:
                    k.pop(feld, None)
                else:
                    k[feld] = copy.copy(neu)
    elif art == 5:                                   # a card added or replaced by a new record
        neu_b, neu_k = bezeichner(r), karte(r, werte)

        def f(s):
            s.karten[neu_b] = copy.deepcopy(neu_k)
    elif art == 6:                                   # a card dropped
        def f(s):
            s.karten.pop(b, None)
    elif art == 7:                                   # a record replaced by an equal copy (or a subclass copy)
        art_der_kopie = r.choice([dict, Unterdict, copy.deepcopy, UserDict.UserDict, Lernend])

        def f(s):
            if isinstance(s.karten.get(b), (dict, UserDict.UserDict)):
                s.karten[b] = art_der_kopie(s.karten[b])
    elif art == 8:                                   # a value that is no card, or the "metadata" entry
        neu = r.choice(["kein Datensatz", None, 5, [], {"heute_falsch": {}}])
        ziel = r.choice([b, "metadata"])

        def f(s):
            s.karten[ziel] = copy.copy(neu)
    elif art == 9:                                   # one record under two identifiers
        zweit = r.choice(ids) if ids else "K-2"

        def f(s):
            if b in s.karten:
                s.karten[zweit] = s.karten[b]
    elif art == 10:                                  # the whole card dict replaced
        def f(s):
            s.karten = dict(s.karten)
    else:                                            # today's records or the learning-ahead days
        tag = r.choice(["2026-12-26", "2026-12-27"])
        metadata = tagesdaten(r, dict.fromkeys(ids), tag)
        tage = r.choice([0, 0, 2, None])

        def f(s):
            s.metadata = copy.deepcopy(metadata)
            s.vorauslernen_tage = tage
    return f


def kennung(s, karte):
    """The identifiers under which store s holds this very object."""
    return ("karte", sorted(repr(b) for b, k in s.karten.items() if k is karte))


def form(s, wert):
    """An answer in comparable form: card dicts by identity, NaN by text."""
    if isinstance(wert, KK.Kartenhalter):
        return ("halter", [(kennung(s, d), b) for d, b in zip(wert.get_karten(), wert.get_bezeichner())])
    if isinstance(wert, dict) and any(wert is k for k in s.karten.values()):
        return kennung(s, wert)
    if isinstance(wert, dict):
        return dict((k, form(s, v)) for k, v in wert.items())
    if isinstance(wert, (list, tuple)):
        return (type(wert).__name__, [form(s, v) for v in wert])
    if isinstance(wert, set):
        return ("set", sorted(repr(v) for v in wert))
    if isinstance(wert, float) and wert != wert:
        return "nan"
    return (type(wert).__name__, wert)


def zustand(s):
    """The cards held, by identifier, with the type and the fields of each record."""
    return sorted((repr(b), type(k).__name__, sorted((f, repr(w)) for f, w in k.items()) if isinstance(k, dict)
                   else repr(k)) for b, k in s.karten.items())


def antwort(s, name, argumente):
    """(the answer, its comparable form)."""
    try:
        ergebnis = getattr(s, name)(**argumente)
    except Exception as fehler:
        return None, ("Fehler", type(fehler).__name__, str(fehler))
    return ergebnis, form(s, ergebnis)


def erste_karte(ergebnis):
    """The card dict of the first (fudge, card, identifier) of an answer, if it is such a list."""
    if isinstance(ergebnis, list) and ergebnis and isinstance(ergebnis[0], tuple) and len(ergebnis[0]) == 3:
        return ergebnis[0][1]
    return None


class VergleichTest(AppDataTestCase):
    JETZT = JETZT

    def test_every_query_answers_as_the_reference_through_random_changes(self):
        for seed in range(150):
            self.durchlauf(seed, WERTE)

    def test_collections_with_the_values_of_use_and_many_equal_due_times(self):
        for seed in range(100):
            self.durchlauf(seed, SCHLICHT)

    def durchlauf(self, seed, werte):
        """Random queries and changes on one random collection, each answer compared."""
        r = random.Random(seed)
        self.uhr_stellen(JETZT)
        karten = sammlung(r, werte)
        metadata = tagesdaten(r, karten, "2026-12-26")
        tage = r.choice([0, 2])
        alt = Vorbild(name="K", vorauslernen=tage, karten=copy.deepcopy(karten), metadata=copy.deepcopy(metadata))
        neu = Haendesammlung(name="K", vorauslernen=tage, karten=copy.deepcopy(karten),
                             metadata=copy.deepcopy(metadata))
        verlauf = []
        for schritt in range(60):
            ids = sorted(b for b in neu.karten if b != "metadata")
            wahl = r.random()
            if wahl < 0.3:
                f = aenderung(r, ids, werte)
                f(alt)
                f(neu)
                verlauf.append("Aenderung")
            elif wahl < 0.35:
                self.uhr_stellen(JETZT + r.choice([-3600, 60, 600, 13 * 3600, TAG]))
                verlauf.append("Uhr %s" % (self.jetzt - JETZT))
            else:
                # with many equal due times, the order of the due cards is asked for often
                name, argumente = r.choice(ABFRAGEN if werte is WERTE else ABFRAGEN + [ABFRAGEN[1]] * 8)
                argumente = argumente(r, ids)
                roh_alt, erwartet = antwort(alt, name, copy.deepcopy(argumente))
                roh_neu, erhalten = antwort(neu, name, copy.deepcopy(argumente))
                verlauf.append("%s(%r)" % (name, argumente))
                self.assertEqual(erhalten, erwartet, "seed %d: %s" % (seed, "\n".join(verlauf[-8:])))
                # the engine writes into a card it was handed
                if erste_karte(roh_alt) is not None:
                    erste_karte(roh_alt)["due"] = erste_karte(roh_neu)["due"] = JETZT - 7
            self.assertEqual(zustand(neu), zustand(alt), "seed %d: %s" % (seed, "\n".join(verlauf[-8:])))

    def test_the_same_query_again_after_one_field_changed_in_place(self):
        # the due times stay the same, so only the changed field can tell the answers apart
        faelle = [
            ("finde_beste_neue_karte", dict(anzahl=2), "permanent_fudge_neu", [-1, 99, None, "z", 2.5]),
            ("finde_beste_wiederholbare_karte", dict(anzahl=2, voraus=600), "permanent_fudge_wdh", [-1, 99, None]),
            ("finde_beste_wiederholbare_karte", dict(anzahl=2, voraus=600), "learnstatus",
             ["learned", "relearning", None]),
            ("get_anzahl_moegliche_wiederholungen", dict(grenzwert_wiederholungen=1), "learnstatus",
             ["learned", "learning", u"relearning"]),
            ("get_anzahl_karten_reizung_karteikarte", {}, "nur_reizung", [True, False]),
        ]
        r = random.Random(7)
        for name, argumente, feld, werte in faelle:
            karten = {}
            for i in range(1, 13):
                karten["K-%d" % i] = dict(karte(r), due=r.choice([None, JETZT - 60, JETZT + 300, JETZT + TAG]),
                                          learnstatus=r.choice(["learning", "learned"]),
                                          permanent_fudge_neu=i % 5, permanent_fudge_wdh=i % 4)
            alt, neu = Vorbild(name="K", karten=copy.deepcopy(karten)), Haendesammlung(name="K", karten=karten)
            for wert in werte:
                for b in ("K-3", "K-8", "K-11"):
                    self.assertEqual(antwort(neu, name, argumente)[1], antwort(alt, name, argumente)[1],
                                     (name, feld, wert, b))
                    alt.karten[b][feld] = neu.karten[b][feld] = wert

    def test_a_due_value_replaced_by_an_equal_value_of_another_meaning(self):
        # True == 1 and False == 0, yet neither is a due time; equal texts stay no time
        faelle = [(1, True), (True, 1), (0, False), (False, 0L), (1.0, True), (1L, True), ("done", u"done"),
                  (JETZT - 60, JETZT - 60.0), (NAN, float("nan"))]
        abfragen = [("get_due_today", dict(voraus=0)), ("get_faellige_cards", {}), ("get_due_vor_heute", {}),
                    ("finde_beste_wiederholbare_karte", dict(anzahl=5)), ("anzahl_due_none", {}),
                    ("get_anzahl_moegliche_wiederholungen", dict(grenzwert_wiederholungen=None, voraus=0)),
                    ("get_due_aber_nicht_heute_faellig", {})]
        r = random.Random(5)
        for vorher, nachher in faelle:
            karten = dict(("K-%d" % i, karte(r)) for i in range(2, 8))
            karten["K-1"] = dict(karte(r), due=vorher)
            alt, neu = Vorbild(name="K", karten=copy.deepcopy(karten)), Haendesammlung(name="K", karten=karten)
            for wert in (vorher, nachher):
                alt.karten["K-1"]["due"] = neu.karten["K-1"]["due"] = wert
                for name, argumente in abfragen:
                    self.assertEqual(antwort(neu, name, argumente)[1], antwort(alt, name, argumente)[1],
                                     (vorher, nachher, wert, name))


# Queries whose answers depend on which entries are cards, how their fields read and which are step cards.
FOLGEABFRAGEN = [
    ("get_anzahl_karten", {}), ("get_due_today", dict(voraus=0)), ("anzahl_due_none", {}),
    ("get_faellige_cards", {}), ("get_due_none", {}), ("finde_beste_neue_karte", dict(anzahl=5)),
    ("finde_beste_wiederholbare_karte", dict(anzahl=5)), ("fudge_liste_erstellen", {}),
    ("get_anzahl_moegliche_wiederholungen", dict(grenzwert_wiederholungen=None, voraus=0)),
    ("get_anzahl_moegliche_wiederholungen", dict(grenzwert_wiederholungen=0, voraus=0,
                                                 heute_erfolgreich_wiederholt=0)),
    ("get_neue_karten_im_umlauf", {}),
]


def vier_karten(art=dict, **anders):
    """Cards K-1..K-4 due in the past (K-4 new), learned, of record type ``art``; ``anders`` replaces records."""
    karten = {}
    for i in range(1, 5):
        karten["K-%d" % i] = {"due": None if i == 4 else JETZT - 60 * i, "learnstatus": "learned",
                              "permanent_fudge_wdh": i, "permanent_fudge_neu": i, "fudge": i}
    for b, record in anders.items():
        karten[b] = record(karten[b])
    return art(karten)


class FolgenTest(AppDataTestCase):
    """Records, card dicts and walks of other kinds, met between two queries, answer as the reference."""
    JETZT = JETZT

    def vergleichen(self, fall, alt, neu):
        for name, argumente in FOLGEABFRAGEN:
            self.assertEqual(antwort(neu, name, dict(argumente))[1], antwort(alt, name, dict(argumente))[1],
                             (fall, name, argumente))

    def test_records_replaced_by_equal_records_of_another_kind(self):
        faelle = [
            ("dict -> equal UserDict", {}, "K-2", UserDict.UserDict),
            ("UserDict -> equal dict", {"K-2": UserDict.UserDict}, "K-2", dict),
            ("dict -> equal subclass with its own get", {}, "K-3", Lernend),
            ("subclass with its own get -> equal dict", {"K-3": Lernend}, "K-3", dict),
            ("new dict -> equal subclass with its own get", {}, "K-4", Lernend),
        ]
        for fall, anders, b, art in faelle:
            alt, neu = Vorbild(name="K", karten=vier_karten(**anders)), \
                Haendesammlung(name="K", karten=vier_karten(**anders))
            self.vergleichen(fall, alt, neu)
            alt.karten[b], neu.karten[b] = art(alt.karten[b]), art(neu.karten[b])
            self.vergleichen(fall, alt, neu)

    def test_a_learnstatus_equal_to_both_step_texts_counts_once(self):
        alt, neu = Vorbild(name="K", karten=vier_karten()), Haendesammlung(name="K", karten=vier_karten())
        self.vergleichen("learned", alt, neu)
        alt.karten["K-1"]["learnstatus"], neu.karten["K-1"]["learnstatus"] = Jeder(), Jeder()
        self.vergleichen("equal to every text", alt, neu)
        self.assertEqual(neu.get_anzahl_moegliche_wiederholungen(grenzwert_wiederholungen=0, voraus=0,
                                                                 heute_erfolgreich_wiederholt=0), 1)

    def test_records_with_their_own_item_access_sorted_as_they_read_their_due_time(self):
        class Rueckwaerts(dict):
            """Item access reads "due" as the time last shown; get gives the due time."""
            def __getitem__(self, feld):
                return dict.__getitem__(self, "zuletzt" if feld == "due" else feld)

        class OhneDue(dict):
            def __getitem__(self, feld):
                if feld == "due":
                    raise KeyError(feld)
                return dict.__getitem__(self, feld)

        def karten(art):
            return dict(("K-%d" % i, art({"due": JETZT - 60 * i, "zuletzt": JETZT - 600 + 60 * i,
                                          "learnstatus": "learned", "fudge": i})) for i in range(1, 5))
        for art in (Rueckwaerts, OhneDue):
            alt, neu = Vorbild(name="K", karten=karten(art)), Haendesammlung(name="K", karten=karten(art))
            self.vergleichen(art.__name__, alt, neu)

    def test_a_card_dict_that_reads_records_through_its_own_item_access(self):
        def karten():
            return Aufwertend(("K-%d" % i, {"faellig": JETZT - 60, "learnstatus": "learned"}) for i in range(1, 4))
        alt, neu = Vorbild(name="K", karten=karten()), Haendesammlung(name="K", karten=karten())
        self.vergleichen("old form", alt, neu)
        self.assertEqual((neu.get_due_today(), neu.anzahl_due_none()), (3, 0))
        alt.karten["K-9"] = {"faellig": JETZT - 5}
        neu.karten["K-9"] = {"faellig": JETZT - 5}
        self.vergleichen("a record of the old form added", alt, neu)

    def test_walks_replaced_on_the_instance_or_on_the_class(self):
        # each with the value set on an instance and the value set on the class
        ersatz = [
            ("_ist_stufenkarte", lambda karte: False, staticmethod(lambda karte: False)),
            ("_ist_stufenkarte", lambda karte: True, staticmethod(lambda karte: True)),
            ("_faellig_bis", lambda grenze: [], lambda self, grenze: []),
            ("_karten", lambda: [], lambda self: []),
        ]
        for name, auf_instanz, auf_klasse in ersatz:
            alt, neu = Vorbild(name="K", karten=vier_karten()), Haendesammlung(name="K", karten=vier_karten())
            self.vergleichen(name, alt, neu)
            setattr(alt, name, auf_instanz)
            setattr(neu, name, auf_instanz)
            self.vergleichen(name + " on the instance", alt, neu)
            alt, neu = Vorbild(name="K", karten=vier_karten()), Haendesammlung(name="K", karten=vier_karten())
            self.vergleichen(name, alt, neu)
            bisher = [(klasse, vars(klasse)[name]) for klasse in (Vorbild, Haendesammlung)]
            try:
                for klasse, _ in bisher:
                    setattr(klasse, name, auf_klasse)
                self.vergleichen(name + " on the class", alt, neu)
            finally:
                for klasse, wert in bisher:
                    setattr(klasse, name, wert)
            self.vergleichen(name + " restored", alt, neu)


if __name__ == "__main__":
    unittest.main()
