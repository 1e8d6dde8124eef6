# -*- coding: utf-8 -*-
"""Collections of flash cards (one per lesson topic).

A collection has

* ``name``: the topic; card identifiers are ``name + "-" + hand number``;
* ``karten``: identifier -> stored card dict (the learning fields of a card);
* ``metadata``: per-day records, ``{key: {day text: value}}``, where a value
  is a list of card identifiers or a count; a few keys hold a plain value
  (``anzahl_neue_karten_in_sammlung_vorhanden``).

The key "metadata" inside ``karten`` is no card and every walk skips it.

Terms used by the queries:

* new card: ``due`` is None (never made due);
* made due today: listed in today's ``neue_karte_heute_faellig_gestellt``;
* due within v seconds: ``due`` is a time not later than now + v;
* still due today: ``due`` is a time before the start of the next learning
  day; a card made due today that is no longer so has been learned today;
* step card: a card in its learning or relearning steps (``learnstatus``
  "learning" or "relearning"); the daily review limit does not hold it back.

"Now" and the day text come from the engine's time service
(``kx7.karteikarten.cf`` when that module is loaded, else a
``Common_functions`` of this program), so both follow the same clock.
Queries that answer card holders build ``kx7.karteikarten.Kartenhalter``
objects; that module is imported inside the methods because it imports this
one while it is being set up.
"""

import copy
import datetime
import heapq
import sys
import time

import common_functions

# Learning fields of a card and their values for a card never answered.
RESET_WERTE = (
    ("due", None),
    ("faellig_erstes_mal", None),
    ("reps", 0),
    ("lapses", 0),
    ("ease_factor", 130),
    ("steps_index", 0),
    ("interval", 0),
    ("zuletzt_vergessen", None),
    ("last_interval_no_lapse", []),
    ("last_interval", []),
    ("beantwortungszeiten", []),
    ("karte_ist_neu", True),
    ("letzte_antwort", None),
    ("learnstatus", "learning"),
)

# Fields that a flash card object carries and writes back into its record.
KARTEN_FELDER = (
    "fragetext", "antworttext",
    "learnstatus", "reps", "lapses", "due", "ease_factor", "steps_index", "interval",
    "zuletzt_vergessen", "faellig_erstes_mal", "last_interval_no_lapse", "last_interval",
    "beantwortungszeiten", "karte_ist_neu", "letzte_antwort",
    "permanent_fudge_wdh", "permanent_fudge_neu",
)

# Fields of a record that hand information never overwrites.
_GESCHUETZTE_FELDER = frozenset([f for f, _ in RESET_WERTE] +
                                ["fudge", "permanent_fudge_wdh", "permanent_fudge_neu", "nur_reizung"])

VERGESSEN_ENDUNG = "_vergessen"

_KEIN_WERT = object()


def _cf():
    """The engine's time service, looked up at each use."""
    modul = sys.modules.get("kx7.karteikarten")
    cf = getattr(modul, "cf", None) if modul is not None else None
    if cf is None:
        cf = common_functions.Common_functions()
    return cf


def _pd():
    """The engine's settings store, looked up at each use."""
    modul = sys.modules.get("kx7.karteikarten")
    pd = getattr(modul, "pd", None) if modul is not None else None
    if pd is None:
        from pickle_dump import PickleDump
        pd = PickleDump()
    return pd


def _neuer_halter():
    from kx7.karteikarten import Kartenhalter
    return Kartenhalter()


def _ist_zeit(wert):
    return isinstance(wert, (int, long, float)) and not isinstance(wert, bool)


def _ordnung(bezeichner):
    """Sort key: identifiers in hand-number order ("K-2" before "K-10"); two
    that name the same number ("K-7", "K-007") in the order of their texts,
    so that the order never depends on the dict's."""
    text = bezeichner if isinstance(bezeichner, basestring) else str(bezeichner)
    kopf, _, nummer = text.rpartition("-")
    if nummer.isdigit():
        return (kopf, 0, int(nummer), text)
    return (text, 1, 0, text)


def _eindeutig(liste):
    gesehen = set()
    ergebnis = []
    for element in liste:
        if element not in gesehen:
            gesehen.add(element)
            ergebnis.append(element)
    return ergebnis


def _kartenpaare(karten):
    """(identifier, card dict) of every card of ``karten``, in hand-number order.

    Each card is read through ``karten``'s own item access, so a mapping
    that is no plain dict answers as it reads."""
    paare = [(b, karten[b]) for b in sorted((b for b in karten if b != "metadata"), key=_ordnung)]
    return [(b, k) for b, k in paare if isinstance(k, dict)]


def _naechster_tagesbeginn(beginn):
    moment = datetime.datetime.fromtimestamp(beginn) + datetime.timedelta(days=1)
    return time.mktime((moment.year, moment.month, moment.day, moment.hour,
                        moment.minute, moment.second, 0, 0, -1))


def _zahl(wert):
    """A per-day count: false values count as 0, lists by their length."""
    if not wert:
        return 0
    if isinstance(wert, (list, tuple, set)):
        return len(wert)
    return wert


class Haendesammlung(object):
    """One collection of flash cards with its per-day records."""

    def __init__(self, zeitberechnung=None, vorauslernen=0, name=None, startzeit_tag=3,
                 metadata=None, karten=None):
        self.zeitberechnung = zeitberechnung
        self.vorauslernen = vorauslernen
        # learning-ahead days given by the manager; 0 means off
        self.vorauslernen_tage = vorauslernen or 0
        self.name = name
        self.startzeit_tag = startzeit_tag
        self.metadata = {} if metadata is None else metadata
        self.karten = {} if karten is None else karten
        self.neue_dict = None

    def __repr__(self):
        return "<%s %r: %d Karten>" % (type(self).__name__, self.name, self.get_anzahl_karten())

    # ---- helpers ----------------------------------------------------------

    def _karten(self):
        """(identifier, card dict) of every card, in hand-number order."""
        return _kartenpaare(self.karten)

    def _heute(self):
        return _cf().get_datum_string_startzeit(startzeit=self.startzeit_tag)

    def _jetzt(self):
        return _cf().get_now()

    def _tagesbeginn(self):
        return _cf().get_startzeit_tag_today(self.startzeit_tag)

    def _tagesende(self):
        return _naechster_tagesbeginn(self._tagesbeginn())

    def _tageswert(self, key, tag=None):
        eintrag = self.metadata.get(key)
        if not isinstance(eintrag, dict):
            return None
        return eintrag.get(self._heute() if tag is None else tag)

    def _tagesliste(self, key, tag=None):
        wert = self._tageswert(key, tag)
        if isinstance(wert, (list, tuple, set)):
            return list(wert)
        return []

    def _alle_tage_anzahl(self, key):
        eintrag = self.metadata.get(key)
        if not isinstance(eintrag, dict):
            return 0
        return sum(len(v) for v in eintrag.itervalues() if isinstance(v, (list, tuple, set)))

    def _heute_neu_faellig(self):
        """Identifiers of the cards made due today as new cards (that exist)."""
        return [b for b in _eindeutig(self._tagesliste("neue_karte_heute_faellig_gestellt"))
                if b in self.karten and b != "metadata"]

    def _faellig_bis(self, grenze):
        """The cards whose due time is a number up to ``grenze``, in hand-number order."""
        paare = []
        for bezeichner, karte in self._karten():
            due = karte.get("due")
            if _ist_zeit(due) and due <= grenze:
                paare.append((bezeichner, karte))
        return paare

    def _vorauslernen_sekunden(self):
        tage = self.vorauslernen_tage or 0
        if self.zeitberechnung is not None and hasattr(self.zeitberechnung, "vorauslernen_sekunden_berechnen"):
            return self.zeitberechnung.vorauslernen_sekunden_berechnen(vorauslernen_tage=tage)
        return tage * 86400

    def _faellige_bezeichner(self, voraus):
        return [b for b, _ in self._faellig_bis(self._jetzt() + voraus)]

    def _noch_faellig_heute(self, karte, tagesende):
        return _ist_zeit(karte.get("due")) and karte["due"] < tagesende

    def _halter(self, paare):
        halter = _neuer_halter()
        for bezeichner, karte in paare:
            halter.add_karte(bezeichner=bezeichner, data=karte)
        return halter

    def _tripel(self, paare):
        return [(k.get("fudge") if isinstance(k.get("fudge"), (int, long)) else 0, k, b) for b, k in paare]

    def _erfolgreich_heute(self):
        """Today's correct answers that count against the review limit."""
        return _zahl(self._tageswert("wiederholt_richtig")) + _zahl(self._tageswert("alt_richtig"))

    @staticmethod
    def _ist_stufenkarte(karte):
        return karte.get("learnstatus") in ("learning", "relearning")

    @staticmethod
    def _bezeichner_von(card):
        name = getattr(card, "name", _KEIN_WERT)
        if name is _KEIN_WERT:
            if isinstance(card, basestring):
                return card
            raise AttributeError("Karte %r hat keinen Namen" % (card,))
        return name

    # ---- building -----------------------------------------------------------

    def haendesammlung_karteikarten_info_neu_erstellen(self, modul, name):
        """Fresh card dicts for the hands of lesson module ``modul`` (hand number or identifier -> record).

        Every card gets the values of a card never answered, the question and
        answer texts of its record when it has them, and a provisional fudge
        number.  ``modul`` itself is not changed.
        """
        if not isinstance(modul, dict):
            raise TypeError("Lektionsmodul muss ein dict sein: %r" % (modul,))
        karten = {}
        for schluessel, eintrag in modul.iteritems():
            if isinstance(schluessel, basestring) and "-" in schluessel:
                bezeichner = schluessel
            else:
                bezeichner = "%s-%s" % (name, schluessel)
            karte = dict((feld, copy.copy(wert)) for feld, wert in RESET_WERTE)
            if isinstance(eintrag, dict):
                for feld in ("fragetext", "antworttext"):
                    if feld in eintrag:
                        karte[feld] = eintrag[feld]
            karten[bezeichner] = karte
        for nummer, bezeichner in enumerate(sorted(karten, key=_ordnung), 1):
            karten[bezeichner]["fudge"] = nummer
        return karten

    def test_karten_enthaelt_falsche_bezeichner(self, name):
        """True when a card identifier does not begin with ``name`` and "-"."""
        if name.endswith(VERGESSEN_ENDUNG):
            name = name[:-len(VERGESSEN_ENDUNG)]
        return any(not (isinstance(b, basestring) and b.startswith(name + "-")) for b, _ in self._karten())

    def set_permanent_fudge(self, key):
        """Give every card a fixed ordering number under ``key``.

        A card that holds a number keeps it; the others get the next numbers
        in hand order.  A card that lacks a learning field (a hand added to
        the lesson after the state was stored) gets the value of a card never
        answered, so that it can be chosen and answered.
        """
        karten = self._karten()
        vorhanden = [k[key] for _, k in karten if isinstance(k.get(key), (int, long)) and not isinstance(k.get(key), bool)]
        naechste = (max(vorhanden) if vorhanden else 0) + 1
        for _, karte in karten:
            for feld, wert in RESET_WERTE:
                if feld not in karte:
                    karte[feld] = copy.copy(wert)
            if "fudge" not in karte:
                karte["fudge"] = 0
            if not (isinstance(karte.get(key), (int, long)) and not isinstance(karte.get(key), bool)):
                karte[key] = naechste
                naechste += 1

    def clone(self):
        """An independent copy of this collection."""
        return copy.deepcopy(self)

    def remove_card(self, bezeichner):
        """Drop one card (nothing happens when it is not there)."""
        self.karten.pop(bezeichner, None)

    def set_vorauslernen_tage(self, zahl):
        self.vorauslernen_tage = zahl

    def fudge_erneuern(self, position, rs):
        """Give the cards, in hand order, the fudge numbers ``rs[position:position + n]``."""
        karten = self._karten()
        if position < 0 or position + len(karten) > len(rs):
            raise ValueError("Zufallsfolge zu kurz fuer %d Karten ab Position %d (Laenge %d)"
                             % (len(karten), position, len(rs)))
        for versatz, (_, karte) in enumerate(karten):
            karte["fudge"] = rs[position + versatz]

    def set_handinfo_nur_reizung(self, cardpointer, handinfo):
        """Mark the card as a bidding-only card and add the hand information to its record.

        The learning fields and the ordering numbers of the record are kept.
        """
        if cardpointer not in self.karten:
            raise KeyError("Sammlung %r hat keine Karte %r" % (self.name, cardpointer))
        if not isinstance(handinfo, dict):
            raise TypeError("Handinformation muss ein dict sein: %r" % (handinfo,))
        karte = self.karten[cardpointer]
        for feld, wert in handinfo.iteritems():
            if feld not in _GESCHUETZTE_FELDER:
                karte[feld] = wert
        karte["nur_reizung"] = True

    def aendere_karteikarte_in_dictionary(self, karteikarte):
        """Write the fields of a flash card object back into its record."""
        bezeichner = karteikarte.name
        if bezeichner not in self.karten:
            raise KeyError("Sammlung %r hat keine Karte %r" % (self.name, bezeichner))
        karte = self.karten[bezeichner]
        for feld in KARTEN_FELDER:
            wert = getattr(karteikarte, feld, _KEIN_WERT)
            if wert is not _KEIN_WERT:
                karte[feld] = wert

    def dictionary_speichern(self, name, dictionary=None, modus=False):
        """Store the cards and per-day records of ``dictionary`` (this collection by default) under ``name``.

        ``modus`` is accepted for the callers' sake; every save stores the
        whole state.
        """
        if dictionary is None:
            dictionary = self
        _pd().save_haendesammlung(name=name or self.name, dictionary=dictionary)

    # ---- per-day records --------------------------------------------------

    def get_metadata_heute(self, key):
        """Today's value under ``key`` (lists as a new list), or None."""
        wert = self._tageswert(key)
        if isinstance(wert, list):
            return list(wert)
        return wert

    def set_metadata(self, key, wert):
        """Book ``wert`` for today under ``key``.

        A text (a card identifier) is added to today's list, once; any other
        value (a count, a list, None) becomes today's value.
        """
        tag = self._heute()
        eintrag = self.metadata.get(key)
        if not isinstance(eintrag, dict):
            eintrag = self.metadata[key] = {}
        if isinstance(wert, basestring):
            liste = eintrag.get(tag)
            if not isinstance(liste, list):
                liste = eintrag[tag] = []
            if wert not in liste:
                liste.append(wert)
        else:
            eintrag[tag] = wert

    def append_to_metadata(self, key, wert, now=None):
        """Append ``wert`` to the list of day ``now`` (today by default) under ``key``."""
        tag = self._heute() if now is None else now
        eintrag = self.metadata.get(key)
        if not isinstance(eintrag, dict):
            eintrag = self.metadata[key] = {}
        liste = eintrag.get(tag)
        if isinstance(liste, list):
            liste.append(wert)
        else:
            eintrag[tag] = [wert]

    def remove_from_metadata(self, key, card):
        """Take the card (a flash card object or an identifier) out of today's list under ``key``."""
        bezeichner = self._bezeichner_von(card)
        eintrag = self.metadata.get(key)
        if not isinstance(eintrag, dict):
            return
        liste = eintrag.get(self._heute())
        if isinstance(liste, list):
            liste[:] = [b for b in liste if b != bezeichner]

    # ---- card holders -----------------------------------------------------

    def get_due_none(self):
        """Holder of the new cards."""
        return self._halter((b, k) for b, k in self._karten() if k.get("due") is None)

    def _faellig_grenze(self, voraus, vorauslernen):
        """The latest due time that counts as due: now plus ``voraus`` seconds,
        widened by the learning-ahead days when ``vorauslernen`` equals True."""
        grenze = self._jetzt() + voraus
        if vorauslernen == True:
            grenze += self._vorauslernen_sekunden()
        return grenze

    def get_faellige_cards(self, voraus=0, vorauslernen=True):
        """Holder of the cards due within ``voraus`` seconds, earliest first.

        With ``vorauslernen`` equal to True the collection's learning-ahead
        days widen the window.
        """
        grenze = self._faellig_grenze(voraus, vorauslernen)
        paare = sorted(self._faellig_bis(grenze), key=lambda p: p[1]["due"])  # stable: hand-number order kept
        return self._halter(paare)

    def get_due_aber_nicht_heute_faellig(self, voraus=0, vorauslernen=True):
        """Holder of the cards that were made due but are not due within the
        window of ``get_faellige_cards`` with the same arguments (due later, or
        "done"): with the new cards and those due cards they make up the whole
        collection, for every learning-ahead setting."""
        grenze = self._faellig_grenze(voraus, vorauslernen)
        jetzt_faellig = set(b for b, _ in self._faellig_bis(grenze))
        return self._halter((b, k) for b, k in self._karten()
                            if k.get("due") is not None and b not in jetzt_faellig)

    def get_due_vor_heute(self):
        """Holder of the cards that were due before today's learning day began."""
        beginn = self._tagesbeginn()
        return self._halter((b, k) for b, k in self._karten() if _ist_zeit(k.get("due")) and k["due"] < beginn)

    def finde_beste_neue(self, anzahl, voraus=10):
        """Holder of the ``anzahl`` best new cards (see ``finde_beste_neue_karte``)."""
        return self._halter((b, k) for _, k, b in self.finde_beste_neue_karte(anzahl=anzahl))

    # ---- choosing -----------------------------------------------------------

    def get_anzahl_karten(self):
        return len(self._karten())

    def anzahl_due_none(self):
        return sum(1 for _, k in self._karten() if k.get("due") is None)

    def get_anzahl_vormals_neu_heute(self):
        """Number of the cards made due today as new cards."""
        return len(self._heute_neu_faellig())

    def heute_faellig_gestellt_kleiner_grenzwert(self, grenzwert):
        """False once the new cards made due today reach ``grenzwert`` (None: no limit)."""
        if grenzwert is None:
            return True
        return self.get_anzahl_vormals_neu_heute() < grenzwert

    def berechne_anzahl_neue_karten_faellig_stellbar(self, grenzwert_neue_karten,
                                                      modus_vergessene_karten=False, neue_karten_soll=None):
        """How many new cards may still be made due today.

        The day's limit less the new cards made due today, at most the new
        cards left and at most ``neue_karten_soll``; 0 in forgotten-cards mode.
        """
        if modus_vergessene_karten == True:
            return 0
        verfuegbar = self.anzahl_due_none()
        if grenzwert_neue_karten is None:
            anzahl = verfuegbar
        else:
            anzahl = min(grenzwert_neue_karten - self.get_anzahl_vormals_neu_heute(), verfuegbar)
        if neue_karten_soll is not None:
            anzahl = min(anzahl, neue_karten_soll)
        return max(0, anzahl)

    def anzahl_neue_karten_faellig_stellbar(self, grenzwert_neue_karten):
        """(new cards the limit still allows today, of them the ones the collection can make due)."""
        if grenzwert_neue_karten is None:
            erlaubt = self.anzahl_due_none()
        else:
            erlaubt = max(0, grenzwert_neue_karten - self.get_anzahl_vormals_neu_heute())
        return erlaubt, min(erlaubt, self.anzahl_due_none())

    def finde_beste_neue_karte(self, anzahl, neue_im_umlauf=None):
        """The best new cards as (fudge, card, identifier): the first in the permanent new-card order.

        At most ``anzahl`` of them, and at most ``neue_im_umlauf`` when given.
        """
        anzahl = anzahl if neue_im_umlauf is None else min(anzahl, neue_im_umlauf)
        if anzahl <= 0:
            return []
        # The pairs come in hand-number order and nsmallest is stable: equal
        # permanent numbers keep that order, as a sort by both would.
        neue = heapq.nsmallest(anzahl, (p for p in self._karten() if p[1].get("due") is None),
                               key=lambda p: p[1].get("permanent_fudge_neu"))
        return self._tripel(neue)

    def get_anzahl_moegliche_wiederholungen(self, grenzwert_wiederholungen, voraus=600,
                                            heute_erfolgreich_wiederholt=None):
        """How many cards can still be repeated today within ``voraus`` seconds.

        Step cards always count; the other due cards count up to the review
        limit less today's correct answers (``heute_erfolgreich_wiederholt``
        when given, a number or a list).
        """
        stufen = reviews = 0
        for _, karte in self._faellig_bis(self._jetzt() + voraus):
            if self._ist_stufenkarte(karte):
                stufen += 1
            else:
                reviews += 1
        if grenzwert_wiederholungen is None:
            return stufen + reviews
        if heute_erfolgreich_wiederholt is None:
            erledigt = self._erfolgreich_heute()
        else:
            erledigt = _zahl(heute_erfolgreich_wiederholt)
        return stufen + min(reviews, max(0, grenzwert_wiederholungen - erledigt))

    def set_states_wiederholbare_in_x(self):
        """Nothing to prepare: the review queries look at the cards afresh."""
        return None

    def finde_beste_wiederholbare_karte(self, anzahl, voraus=0, wiederholbare_im_umlauf_anzahl=None):
        """The cards to repeat next as (fudge, card, identifier), due within ``voraus`` seconds.

        Step cards first, then the others, each in the permanent review order;
        at most ``anzahl`` and at most ``wiederholbare_im_umlauf_anzahl``.
        """
        if wiederholbare_im_umlauf_anzahl is not None:
            anzahl = min(anzahl, wiederholbare_im_umlauf_anzahl)
        if anzahl <= 0:
            return []
        stufe = self._ist_stufenkarte
        faellige = heapq.nsmallest(anzahl, self._faellig_bis(self._jetzt() + voraus),
                                   key=lambda p: (0 if stufe(p[1]) else 1, p[1].get("permanent_fudge_wdh")))
        return self._tripel(faellige)

    def bezeichner_liste_to_identifier_liste(self, liste):
        """(fudge, card, identifier) for each identifier of ``liste`` that names a card."""
        return self._tripel((b, self.karten[b]) for b in (liste or []) if b in self.karten and b != "metadata")

    def wandle_bezeichner_liste_in_karten_liste_um(self, liste):
        return self.bezeichner_liste_to_identifier_liste(liste=liste)

    def get_noch_faellige_cards(self, grenzwert_wiederholungen, grenzwert_neue_karten=None):
        """(today's correct answers, those plus the repetitions still possible now)."""
        erfolgreich = self._erfolgreich_heute()
        moeglich = self.get_anzahl_moegliche_wiederholungen(
            grenzwert_wiederholungen=grenzwert_wiederholungen, voraus=0,
            heute_erfolgreich_wiederholt=erfolgreich)
        return erfolgreich, erfolgreich + moeglich

    def wiederholbare_ueber_grenzwert(self, grenzwert_neu, grenzwert_wiederholungen, voraus):
        """Due cards (not step cards) beyond what the review limit still allows."""
        reviews = sum(1 for _, k in self._faellig_bis(self._jetzt() + voraus) if not self._ist_stufenkarte(k))
        if grenzwert_wiederholungen is None:
            return 0
        return max(0, reviews - max(0, grenzwert_wiederholungen - self._erfolgreich_heute()))

    # ---- making new cards due in bulk ---------------------------------------

    def reset_due_to_none_if_not_faellig(self):
        """New cards that were made due but never answered become new again."""
        for _, karte in self._karten():
            if karte.get("karte_ist_neu") == True and karte.get("letzte_antwort") is None \
                    and _ist_zeit(karte.get("due")):
                karte["due"] = None

    def fudge_liste_erstellen(self):
        """The fudge numbers of the new cards, lowest first."""
        return sorted(k.get("fudge") for _, k in self._karten() if k.get("due") is None)

    def set_due_to_now(self, limit, minimum, diff):
        """Make at most ``limit`` new cards with fudge up to ``minimum`` due at ``diff``; return how many."""
        neue = sorted(((b, k) for b, k in self._karten()
                       if k.get("due") is None and k.get("fudge") <= minimum),
                      key=lambda p: p[1].get("fudge"))  # stable: hand-number order kept
        neue = neue[:max(0, limit)]
        for _, karte in neue:
            karte["due"] = diff
        return len(neue)

    # ---- identifier lists ---------------------------------------------------

    def get_neue_karten_im_umlauf(self):
        """The new cards in play today.

        "gesamt": the new cards and the cards made due today as new cards;
        "gesamt_nicht_angesehen": of these, the ones not seen today;
        "heute_erstmalig_faellig_gestellt_noch_faellig": the cards made due
        today that are still due today.
        """
        heute_neu = self._heute_neu_faellig()
        gesamt = [b for b, k in self._karten() if k.get("due") is None]
        gesamt += [b for b in heute_neu if b not in set(gesamt)]
        angesehen = set(self._tagesliste("heute_schon_angesehen"))
        return {
            "gesamt": gesamt,
            "gesamt_nicht_angesehen": [b for b in gesamt if b not in angesehen],
            "heute_erstmalig_faellig_gestellt_noch_faellig": self.get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig(),
        }

    def set_state_neue_dict(self):
        """Compute ``neue_dict`` (see ``get_neue_karten_im_umlauf``) and return it."""
        self.neue_dict = self.get_neue_karten_im_umlauf()
        return self.neue_dict

    def get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig(self):
        tagesende = self._tagesende()
        return [b for b in self._heute_neu_faellig() if self._noch_faellig_heute(self.karten[b], tagesende)]

    def get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner(self):
        """Cards made due today as new cards that are learned (no longer due today)."""
        tagesende = self._tagesende()
        return [b for b in self._heute_neu_faellig() if not self._noch_faellig_heute(self.karten[b], tagesende)]

    def get_bezeichner_neu_erfolgreich(self):
        return self.get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner()

    def get_bezeichner_heute_faellig_noch_nie_angesehen(self):
        angesehen = set(self._tagesliste("heute_schon_angesehen"))
        return [b for b in self._heute_neu_faellig() if b not in angesehen]

    def get_bezeichner_heute_erstes_mal_angesehen(self):
        """New cards seen for the first time today."""
        return [b for b in _eindeutig(self._tagesliste("neue_karten_heute_angesehen")) if b in self.karten]

    def get_heute_angesehen(self):
        return [b for b in _eindeutig(self._tagesliste("heute_schon_angesehen")) if b in self.karten]

    def _erfolgreich_liste(self):
        return [b for b in _eindeutig(self._tagesliste("karte_erfolgreich_wiederholt")) if b in self.karten]

    def get_bezeichner_wiederholt_erfolgreich(self, voraus=0):
        """Cards (not made due today) repeated successfully today and not due again within ``voraus``."""
        heute_neu = set(self._heute_neu_faellig())
        faellig = set(self._faellige_bezeichner(voraus))
        return [b for b in self._erfolgreich_liste() if b not in heute_neu and b not in faellig]

    def get_bezeichner_wiederholt_erfolgreich_nicht_mehr_faellig(self, faellige=None):
        if faellige is None:
            faellige = self._faellige_bezeichner(600)
        return self.set1_minus_set2(self._erfolgreich_liste(), faellige)

    def get_bezeichner_wiederholt_erfolgreich_noch_faellig(self, faellig=None):
        if faellig is None:
            faellig = self._faellige_bezeichner(600)
        return self.set1_intersection_set2(self._erfolgreich_liste(), faellig)

    def get_bezeichner_heute_wiederholt_nicht_erfolgreich(self, faellig=None):
        """Cards repeated today without success (restricted to ``faellig`` when given)."""
        ergebnis = self.set1_minus_set2(self.get_bezeichner_wiederholte_karten(), self._erfolgreich_liste())
        if faellig is not None:
            ergebnis = self.set1_intersection_set2(ergebnis, faellig)
        return ergebnis

    def get_bezeichner_wiederholte_karten(self):
        return [b for b in _eindeutig(self._tagesliste("wiederholte_karten")) if b in self.karten]

    def get_bezeichner_neu_erfolglos(self):
        """Cards made due today, seen, and still due today."""
        angesehen = set(self._tagesliste("heute_schon_angesehen"))
        return [b for b in self.get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig() if b in angesehen]

    def get_bezeichner_heute_angesehen_nicht_erfolgreich_wiederholt(self):
        """Cards seen today, not yet repeated successfully, and still due today."""
        tagesende = self._tagesende()
        erfolgreich = set(self._erfolgreich_liste())
        return [b for b in self.get_heute_angesehen()
                if b not in erfolgreich and self._noch_faellig_heute(self.karten[b], tagesende)]

    def _faellig_aber_nicht_heute(self, bezeichner):
        if bezeichner is None:
            return self.get_due_aber_nicht_heute_faellig(600).get_bezeichner()
        return bezeichner

    def get_bezeichner_heute_nicht_faellig_nicht_heute_angesehen(self, faellig_aber_nicht_heute_bezeichner=None,
                                                                 heute_angesehen=None):
        """Due cards not made due today that were not seen today."""
        if heute_angesehen is None:
            heute_angesehen = self.get_heute_angesehen()
        return self.set1_minus_set2(self._faellig_aber_nicht_heute(faellig_aber_nicht_heute_bezeichner),
                                    heute_angesehen)

    def get_bezeichner_heute_nicht_faellig_heute_angesehen(self, faellig_aber_nicht_heute_bezeichner=None,
                                                           heute_angesehen=None):
        """Due cards not made due today that were seen today."""
        if heute_angesehen is None:
            heute_angesehen = self.get_heute_angesehen()
        return self.set1_intersection_set2(self._faellig_aber_nicht_heute(faellig_aber_nicht_heute_bezeichner),
                                           heute_angesehen)

    def get_heute_due_nicht_heute_faellig_gestellt(self, voraus=0):
        return self.get_due_aber_nicht_heute_faellig(voraus).get_bezeichner()

    def set1_minus_set2(self, a, b):
        """The entries of ``a`` that are not in ``b``, in the order of ``a`` (None counts as empty)."""
        ausschluss = set(b or [])
        return [x for x in (a or []) if x not in ausschluss]

    def set1_intersection_set2(self, a, b):
        """The entries of ``a`` that are in ``b``, in the order of ``a`` (None counts as empty)."""
        enthalten = set(b or [])
        return [x for x in (a or []) if x in enthalten]

    def get_vergessene_karten(self, zeitpunkt_vergangenheit):
        """Identifiers of the cards forgotten after ``zeitpunkt_vergangenheit`` (seconds since the epoch)."""
        return set(b for b, k in self._karten()
                   if k.get("zuletzt_vergessen") and k["zuletzt_vergessen"] > zeitpunkt_vergangenheit)

    # ---- counts -------------------------------------------------------------

    def get_due_today(self, voraus=0):
        """Number of cards due within ``voraus`` seconds."""
        return len(self._faellig_bis(self._jetzt() + voraus))

    def anzahl_karte_erfolgreich_gelernt(self):
        """Cards learned today: repeated successfully or, made due today, no longer due."""
        return len(set(self._erfolgreich_liste()) |
                   set(self.get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner()))

    def anzahl_erfolgreich_wiederholte_karten(self):
        return len(self._erfolgreich_liste())

    def get_anzahl_karte_alt_erfolgreich_wiederholt_heute(self):
        heute_neu = set(self._heute_neu_faellig())
        return sum(1 for b in self._erfolgreich_liste() if b not in heute_neu)

    def anzahl_wiederholte_karten(self):
        return len(self.get_bezeichner_wiederholte_karten())

    def anzahl_alte_karten_gleich_richtig_heute(self):
        return len(_eindeutig(self._tagesliste("alte_karten_gleich_richtig")))

    def anzahl_alte_karten_gleich_richtig_alle_daten(self):
        return self._alle_tage_anzahl("alte_karten_gleich_richtig")

    def anzahl_heute_falsch(self):
        return len(_eindeutig(self._tagesliste("heute_falsch")))

    def anzahl_karten_heute_falsch_alle_daten(self):
        return self._alle_tage_anzahl("heute_falsch")

    def get_anzahl_neue_karten_heute_angesehen(self):
        return len(self.get_bezeichner_heute_erstes_mal_angesehen())

    def get_anzahl_karten_heute_zum_ersten_mal_angesehen(self):
        return self.get_anzahl_neue_karten_heute_angesehen()

    def get_anzahl_neue_karten_gleich_richtig(self):
        """New cards seen today that were never answered wrong today."""
        falsch = set(self._tagesliste("heute_falsch"))
        return sum(1 for b in self.get_bezeichner_heute_erstes_mal_angesehen() if b not in falsch)

    def anzahl_again_in_queue(self):
        return len(_eindeutig(self._tagesliste("again_in_queue")))

    def anzahl_heute_planmaessig_wiederholte_karten(self):
        """Cards repeated today that were not made due today."""
        heute_neu = set(self._heute_neu_faellig())
        return sum(1 for b in self.get_bezeichner_wiederholte_karten() if b not in heute_neu)

    def anzahl_insgesamt_planmaessig_wiederholte_karten(self):
        return self._alle_tage_anzahl("wiederholte_karten")

    def get_anzahl_heute_angesehen_nicht_erfolgreich_wiederholt(self):
        return len(self.get_bezeichner_heute_angesehen_nicht_erfolgreich_wiederholt())

    def get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt(self):
        return len(self.get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig())

    def get_anzahl_heute_faellig_gestellt_noch_nicht_gelernt_due_heute(self):
        """Cards made due today, not yet learned, and due now."""
        jetzt = self._jetzt()
        return sum(1 for b in self.get_bezeichner_heute_erstmalig_faellig_gestellt_noch_faellig()
                   if self.karten[b]["due"] <= jetzt)

    def get_anzahl_karten_reizung_karteikarte(self):
        """(bidding-only cards, other cards)."""
        reizung = sum(1 for _, k in self._karten() if k.get("nur_reizung") == True or "fragetext" not in k)
        return reizung, self.get_anzahl_karten() - reizung

    def statistik_erfolgreich_prozent_berechnen(self, grenzwert_neu, grenzwert_wiederholungen, voraus=600):
        """Today's success statistics of this collection (the engine's computation)."""
        from kx7.karteikarten import Statistik_erfolgreich_prozent_berechnen
        return Statistik_erfolgreich_prozent_berechnen(
            grenzwert_neu=grenzwert_neu, grenzwert_wiederholungen=grenzwert_wiederholungen,
            voraus=voraus, sammlung=self).do()


class Haendesammlung_vergessen(Haendesammlung):
    """The recently forgotten cards of one collection.

    Its name is the source's name with "_vergessen" appended, so that it is
    stored apart from its source.
    """

    def __init__(self, zeitberechnung=None, vorauslernen=0, name=None, startzeit_tag=3,
                 metadata=None, karten=None):
        if name is not None and not name.endswith(VERGESSEN_ENDUNG):
            name = name + VERGESSEN_ENDUNG
        super(Haendesammlung_vergessen, self).__init__(
            zeitberechnung=zeitberechnung, vorauslernen=vorauslernen, name=name,
            startzeit_tag=startzeit_tag, metadata=metadata, karten=karten)

    def clone_haendesammlung(self, source):
        """Take over copies of the forgotten cards (``zuletzt_vergessen`` set) and the records of ``source``."""
        self.karten = dict((b, copy.deepcopy(k)) for b, k in _kartenpaare(source.karten)
                           if k.get("zuletzt_vergessen"))
        self.metadata = copy.deepcopy(source.metadata)
        if self.name is None and source.name is not None:
            self.name = source.name if source.name.endswith(VERGESSEN_ENDUNG) else source.name + VERGESSEN_ENDUNG
