# -*- coding: utf-8 -*-
"""The flash-card manager's road in plain Python 2.7: choosing the next card
(get_card with the choice across collections and inside one collection), the
four button labels (get_interval_responses), booking an answer (schedule with
its day records) and the history store's writer, together with the parts of
the collection registry that the road uses.

It is the twin that the benchmarks hold kx7 against: it calls no code of kx7.
The cards are the plain-Python cards of bench_karteikarten, the collections
are those of the collection store in host/, and "now" comes from the module
global `cf`, the main program's time service, as in kx7.karteikarten (a
benchmark may put a clock of its own there).

The functions take the manager as their first argument, so that the
scheduler's benchmark can run them on a manager of its own; the class
Karteikartenverwaltung below gathers them as the manager's methods.
Learning ahead and forgotten-cards mode are not on the road and are not
twinned: they raise NotImplementedError.
"""
import datetime
import os
import random
import shelve
import shutil
from copy import deepcopy

import common_functions
import getcwd

from bench_karteikarten import Heap_umwandler, Karteikarte, Karten_Identifier

cf = common_functions.Common_functions()


# --- the collection registry ----------------------------------------------------------

def get_index_from_name(hc, name):
    liste = hc.liste_aller_sammlungen
    if not liste:
        return -1
    for i in range(len(liste)):
        if liste[i].name == name:
            return i
    return -1


def set_metadaten_richtige_sammlung(hc, name, key, wert):
    for sammlung in hc.liste_aller_sammlungen:
        if sammlung.name == name:
            sammlung.set_metadata(key=key, wert=wert)


class HaendesammlungContainer(object):
    """The registry of collections, as far as the road uses it."""

    def __init__(self):
        self.liste_aller_sammlungen = []

    def add(self, sammlung):
        self.liste_aller_sammlungen.append(sammlung)

    def get_index_from_name(self, name):
        return get_index_from_name(self, name)

    def set_metadaten_richtige_sammlung(self, name, key, wert):
        set_metadaten_richtige_sammlung(self, name, key, wert)

    def aendere_karteikarte_in_dictionary_richtige_sammlung(self, name, karteikarte):
        for sammlung in self.liste_aller_sammlungen:
            if sammlung.name == name:
                sammlung.aendere_karteikarte_in_dictionary(karteikarte=karteikarte)

    def fudge_erneuern(self):
        """The N cards of all collections get the numbers 1..N in a new random
        order; each collection's stretch begins after the cards that the
        collections before it hold once they are renumbered."""
        gesamt = 0
        for sammlung in self.liste_aller_sammlungen:
            anzahl = sammlung.get_anzahl_karten()
            gesamt += anzahl
            sammlung.metadata["anzahl_neue_karten_in_sammlung_vorhanden"] = anzahl
        rs = random.sample(range(1, gesamt + 1), gesamt)
        position = 0
        for sammlung in self.liste_aller_sammlungen:
            sammlung.fudge_erneuern(position=position, rs=rs)
            position += sammlung.get_anzahl_karten()


# --- the day records that the scheduler books -------------------------------------------

def add_cardid_to_schon_gelernt(v, card, key, name=None):
    set_metadaten_richtige_sammlung(v.hc, v.sammlungsort_name, key, card.name if card else name)


def remove_from_again_in_queue(v, card):
    for sammlung in v.hc.liste_aller_sammlungen:
        if sammlung.name == v.sammlungsort_name:
            sammlung.remove_from_metadata(key="again_in_queue", card=card)


def get_now(v):
    jetzt = cf.get_datetime_now()
    return jetzt - datetime.timedelta(days=1) if jetzt.hour < v.startzeit_tag else jetzt


def zaehler_lesen(v, key):
    antwort = None
    for sammlung in v.hc.liste_aller_sammlungen:
        if sammlung.name == v.sammlungsort_name:
            antwort = sammlung.get_metadata_heute(key=key)
    return antwort or 0


def zaehler_schreiben(v, wert, key):
    jetzt = get_now(v)
    set_metadaten_richtige_sammlung(v.hc, v.sammlungsort_name, key, wert)
    v.add_to_shelve(sammlungsname=v.sammlungsort_name, key=(jetzt.year, jetzt.month, jetzt.day, wert), name=key)


def set_reps(v, reizung=False):
    zaehler_schreiben(v, zaehler_lesen(v, "reps") + 1, "reps")
    art = "reps_reizung" if reizung == True else "reps_kk"
    zaehler_schreiben(v, zaehler_lesen(v, art) + 1, art)


def make_karte_due(v, kartenname, sammlung):
    sammlung.karten[kartenname]["due"] = cf.get_startzeit_tag_today(v.startzeit_tag)
    vorher, v.sammlungsort_name = v.sammlungsort_name, sammlung.name
    add_cardid_to_schon_gelernt(v, None, key="neue_karte_heute_faellig_gestellt", name=kartenname)
    v.sammlungsort_name = vorher


def buchungs_sammlung(v):
    index = get_index_from_name(v.hc, v.sammlungsort_name)
    assert index != -1
    return v.hc.liste_aller_sammlungen[index]


def update_um_1(v, key):
    s = buchungs_sammlung(v)
    wert = s.get_metadata_heute(key=key)
    s.set_metadata(key=key, wert=wert + 1 if wert else 1)


def tage_verspaetet(card):
    jetzt = cf.get_datetime_now()
    if not card.due or card.due == "done":
        return 0
    tage = (jetzt - datetime.datetime.fromtimestamp(card.due)).days
    return tage if tage > 0 else 0


def minutes_to_days(minuten):
    return float(minuten) / 1440.0


def due_fudge_nochmal_aendern(v, card):
    s = buchungs_sammlung(v)
    card.zuletzt_vergessen = cf.get_now()
    s.karten[card.name]["fudge"] = v.fudge_nochmal
    v.fudge_nochmal -= 1


# --- the scheduler --------------------------------------------------------------------

NICHT_ERLAUBT = "you can't press this button / we don't know how to deal with this case"
ERLAUBT = {"learning": ("again", "good", "easy"), "learned": ("again", "hard", "good", "easy"),
           "relearning": ("again", "good")}


def gedeckelt(v, intervall):
    return min(v.MAXIMUM_INTERVAL, intervall)


def uebergang(v, card, response, echt, vergessen_modus, status, delay):
    again = response == "again"
    if again and echt:
        card.lapses += 1
        if v.modus_vergessene_karten == False:
            add_cardid_to_schon_gelernt(v, card, key="heute_falsch")
        update_um_1(v, "heute_falsch_anzahl")
        jetzt = get_now(v)
        v.add_to_shelve(sammlungsname=v.sammlungsort_name, key=(jetzt.year, jetzt.month, jetzt.day, 1),
                        name="heute_falsch_anzahl")
    if vergessen_modus:
        if again:
            if echt:
                due_fudge_nochmal_aendern(v, card)
            return minutes_to_days(float(v.voraus_10_min) / 60.0)
        return "done" if response == "good" else None
    if status == "learning":
        if not card.faellig_erstes_mal:
            card.faellig_erstes_mal = cf.get_datetime_now()
        if again:
            card.steps_index = 0
            if echt:
                due_fudge_nochmal_aendern(v, card)
            return minutes_to_days(v.NEW_STEPS[0])
        if response == "good":
            card.steps_index += 1
            if card.steps_index < len(v.NEW_STEPS):
                return minutes_to_days(v.NEW_STEPS[card.steps_index])
            card.learnstatus = "learned"
            card.interval = v.GRADUATING_INTERVAL
            return card.interval
        if response == "easy":
            card.learnstatus = "learned"
            card.interval = v.EASY_INTERVAL
            return card.interval
        raise ValueError(NICHT_ERLAUBT)
    if status == "learned":
        if again:
            card.learnstatus = "relearning"
            card.steps_index = 0
            card.ease_factor = max(130, card.ease_factor - 20)
            if echt:
                due_fudge_nochmal_aendern(v, card)
            return minutes_to_days(v.LAPSE_STEPS[0])
        i, f, m = float(card.interval), float(card.ease_factor), float(v.INTERVAL_MODIFIER)
        if response == "hard":
            card.interval = (((i + float(delay // 4)) * 1.2) * m) / 100
            card.ease_factor = max(130, card.ease_factor - 15)
        elif response == "good":
            card.interval = ((((i + float(delay) * 0.5) * f) / 100) * m) / 100
        elif response == "easy":
            s = float(card.interval + delay)
            card.interval = (((((s * f) / 100) * m) / 100) * float(v.EASY_BONUS)) / 100
            card.ease_factor += 15
        else:
            raise ValueError(NICHT_ERLAUBT)
        return gedeckelt(v, card.interval)
    if status == "relearning":
        if again:
            card.steps_index = 0
            if echt:
                due_fudge_nochmal_aendern(v, card)
            return minutes_to_days(v.LAPSE_STEPS[0])
        if response == "good":
            card.steps_index += 1
            if card.steps_index < len(v.LAPSE_STEPS):
                return minutes_to_days(v.LAPSE_STEPS[card.steps_index])
            card.learnstatus = "learned"
            card.interval = max(v.MINIMUM_INTERVAL, card.interval * v.NEW_INTERVAL / 100)
            return card.interval
        raise ValueError(NICHT_ERLAUBT)
    return None


def alt_gleich_richtig(metadata, tag, name, again):
    if "neue_karten_heute_angesehen" in metadata:
        neu = metadata["neue_karten_heute_angesehen"]
        if tag not in neu or name in neu[tag]:
            return False
    if again:
        return False
    if "heute_falsch" in metadata:
        falsch = metadata["heute_falsch"]
        if tag not in falsch or name in falsch[tag]:
            return False
    return True


def lernt_voraus(v, card, response):
    due = card.due
    return v.vorauslernen_tage > 0 and response != "again" and due is not None and not isinstance(due, basestring)


def antwort_abgelehnt(v, card, response):
    """Whether schedule refuses the answer at its entry, in the card's state."""
    status = card.learnstatus
    return (not v.modus_vergessene_karten == True and not lernt_voraus(v, card, response)
            and status in ERLAUBT and response not in ERLAUBT[status])


def schedule(v, event=None, card=None, response=None, test=False):
    echt = test == False
    again = response == "again"
    modus = v.modus_vergessene_karten
    normal = modus == False
    voraus = lernt_voraus(v, card, response)
    status = card.learnstatus
    if not modus == True and not voraus and status in ERLAUBT and response not in ERLAUBT[status]:
        raise ValueError(NICHT_ERLAUBT)
    sammlung = name = None
    if echt:
        hc = v.hc
        index = get_index_from_name(hc, v.sammlungsort_name)
        if index == -1:
            raise AssertionError()
        sammlung = hc.liste_aller_sammlungen[index]
        name = card.name
    if echt and card.karte_ist_neu == True:
        add_cardid_to_schon_gelernt(v, card, key="neue_karten_heute_angesehen")
        update_um_1(v, "neu")
        if not again:
            update_um_1(v, "neu_richtig")
    if normal and echt and card.karte_ist_neu == False:
        angesehen = sammlung.get_metadata_heute(key="heute_schon_angesehen")
        if angesehen and name in angesehen:
            update_um_1(v, "erneut_gelernt")
            if not again:
                update_um_1(v, "erneut_gelernt_richtig")
        else:
            add_cardid_to_schon_gelernt(v, card, key="wiederholte_karten")
            if card.interval >= 21:
                update_um_1(v, "alt")
                if not again:
                    update_um_1(v, "alt_richtig")
            else:
                update_um_1(v, "wiederholt")
                if not again or card.interval >= 1:
                    update_um_1(v, "wiederholt_richtig")
    if echt:
        add_cardid_to_schon_gelernt(v, card, key="heute_schon_angesehen")
        if v.make_karte_due_bool == True:
            make_karte_due(v, name, sammlung)
        v.make_karte_due_bool = False
    if normal and echt:
        if again or (response == "good" and card.steps_index + 1 < len(v.NEW_STEPS)):
            add_cardid_to_schon_gelernt(v, card, key="again_in_queue")
        else:
            remove_from_again_in_queue(v, card)
        tag = cf.get_datum_string_startzeit(v.startzeit_tag)
        if alt_gleich_richtig(sammlung.metadata, tag, name, again):
            add_cardid_to_schon_gelernt(v, card, key="alte_karten_gleich_richtig")
    if echt:
        if card.karte_ist_neu == True:
            v.gepruefte_neue_karten += 1
        card.karte_ist_neu = False
        card.reps += 1
        set_reps(v, reizung=card.nur_reizung)
    if voraus:
        raise NotImplementedError("learning ahead is not twinned")
    # How late the answer comes: every answer that gets here, dry run or not.
    delay = tage_verspaetet(card)
    return uebergang(v, card, response, echt, modus == True, status, delay)


# --- the button labels ----------------------------------------------------------------

def human_friendly_time(days):
    if days == "done" or not days:
        return "Ende"
    if days < 1:
        return "< %dmin" % int(round(days * 24 * 60))
    if days < 30:
        return "%d %s" % (int(round(days)), "Tag" if days == 1 else "Tage")
    if days < 365:
        monate = round(days / 30.4375, 1)
        return "%.1f %s" % (monate, "Monat" if monate == 1.0 else "Monate")
    jahre = round(days / 365.25, 1)
    return "%.1f %s" % (jahre, "Jahr" if jahre == 1.0 else "Jahre")


def get_interval_responses(v, card):
    again = schedule(v, event=None, card=deepcopy(card), response="again", test=True)
    good = schedule(v, event=None, card=deepcopy(card), response="good", test=True)
    ergebnis = {}
    for response in ("hard", "easy"):
        kopie = deepcopy(card)
        # An answer that the card's state does not allow gets no run: its label is "Ende".
        if antwort_abgelehnt(v, kopie, response):
            ergebnis[response] = ""
            continue
        try:
            ergebnis[response] = schedule(v, event=None, card=kopie, response=response, test=True)
        except Exception:
            ergebnis[response] = ""
    return (human_friendly_time(again), human_friendly_time(ergebnis["hard"]), human_friendly_time(good),
            human_friendly_time(ergebnis["easy"]))


# --- choosing the next card -----------------------------------------------------------

def get_card(v):
    hc = v.hc
    hc.fudge_erneuern()
    bezeichner, name = waehle_card_aus_mehreren_sammlungen(v)
    if not bezeichner:
        return None
    index = get_index_from_name(hc, name)
    if index == -1:
        raise AssertionError()
    sammlung = hc.liste_aller_sammlungen[index]
    if "fragetext" not in sammlung.karten[bezeichner]:
        sammlung.set_handinfo_nur_reizung(cardpointer=bezeichner, handinfo=get_handinfo_from_cardpointer(bezeichner))
    daten = sammlung.karten[bezeichner]
    if daten:
        karte = Karteikarte(daten, name=bezeichner, startzeit_tag=v.startzeit_tag)
        v.sammlungsort_name = name
        return karte
    v.sammlungsort_name = None
    return None


def get_handinfo_from_cardpointer(cardpointer):
    import ih
    teile = cardpointer.split("-")
    return ih.importiere_haende(["hand" + teile[1]], teile[0].split("dat")[0]).make_haendeliste()[0]


def karte_von(v, bezeichner, name):
    index = get_index_from_name(v.hc, name)
    if index == -1:
        raise AssertionError()
    return v.hc.liste_aller_sammlungen[index].karten[bezeichner]


def erster_gewinnt(v, cardpointer, sammlungsname1, otherpointer, sammlungsname2):
    """Whether the first candidate is due earlier, or equally due with a lower fudge number."""
    if not cardpointer and otherpointer:
        return False
    if cardpointer and not otherpointer:
        return True
    k1 = karte_von(v, cardpointer, sammlungsname1)
    k2 = karte_von(v, otherpointer, sammlungsname2)
    if k1["due"] < k2["due"]:
        return True
    return k1["due"] == k2["due"] and k1["fudge"] < k2["fudge"]


def waehle_card_aus_mehreren_sammlungen(v):
    hc = v.hc
    fudge = sum(len(sammlung.karten) for sammlung in hc.liste_aller_sammlungen) + 1
    bester = bester_name = None
    # The new-card flag that schedule reads goes with the winning candidate.
    bester_neu = v.make_karte_due_bool
    for sammlung in hc.liste_aller_sammlungen:
        if v.modus_vergessene_karten == False:
            bezeichner, name = waehle_card_eine_sammlung(v, sammlung, fudge=fudge)
        else:
            raise NotImplementedError("forgotten-cards mode is not twinned")
        if not bester or not erster_gewinnt(v, bester, bester_name, bezeichner, name):
            bester, bester_name, bester_neu = bezeichner, name, v.make_karte_due_bool
    v.make_karte_due_bool = bester_neu
    return bester, bester_name


def bestimme_grenzwert_neue_karten_heute(v, sammlung):
    grenzwert = sammlung.get_metadata_heute(key="neue_karten_nur_heute")
    if not grenzwert:
        grenzwert = v.neue_karten_nur_heute
    if sammlung.karten and v.modus_vergessene_karten == True:
        grenzwert = len(sammlung.karten)
    if grenzwert is None:
        grenzwert = v.neue_karten_pro_tag
    return grenzwert


def bestimme_grenzwert_wiederholungen(v, sammlung):
    if not sammlung.karten:
        return 0
    if v.modus_vergessene_karten == True:
        return len(sammlung.karten)
    return v.maximale_wiederholungen_pro_tag


def aufteilung_5(neue, wiederholungen, minimum):
    neu = min(5 - wiederholungen, neue) if wiederholungen < 3 else min(2, min(neue, minimum))
    wdh = min(5 - neu, wiederholungen) if neu < 2 else min(wiederholungen, 3)
    return neu, wdh


def finde_beste_karte_alle(liste):
    if not liste:
        return None
    if len(liste) == 1:
        return liste[0]
    if len(liste) == 2:
        return random.choice(liste)
    return Heap_umwandler(liste, anzahl=1).do_from_list()


def korrigiere_typ_ausgewaehlte_karte(ausgewaehlte_karte):
    if ausgewaehlte_karte and isinstance(ausgewaehlte_karte, list) and isinstance(ausgewaehlte_karte[0], tuple):
        return ausgewaehlte_karte[0]
    return ausgewaehlte_karte


def bestimme_ausgewaehlte_karte_info_aus_alle(alle, sammlung):
    wahl = korrigiere_typ_ausgewaehlte_karte(finde_beste_karte_alle(alle))
    if not wahl:
        return wahl, None, None
    if len(wahl) == 3:
        return wahl[1], wahl[2], sammlung.name
    if len(wahl) == 2:
        return wahl[0], wahl[1], sammlung.name
    return wahl, None, sammlung.name


def ausgewaehlte_karte_ist_neu(kartenname, tupelliste):
    if not kartenname or not tupelliste:
        return False
    for eintrag in tupelliste:
        if len(eintrag) == 3 and eintrag[2] == kartenname:
            return True
        if len(eintrag) == 2 and eintrag[1] == kartenname:
            return True
    return False


def waehle_card_eine_sammlung(v, sammlung, fudge=None):
    v.durchlauf_10_erfolgreich = False
    v.make_karte_due_bool = False
    if v.continuous_learning == False and v.durchlauf_10_counter > 9:
        return None, None
    if v.modus_vergessene_karten == True:
        raise NotImplementedError("forgotten-cards mode is not twinned")
    vorher = v.vorauslernen_tage
    try:
        return waehle_in_sammlung(v, sammlung, vorher)
    finally:
        v.vorauslernen_tage = vorher


def waehle_in_sammlung(v, sammlung, vorher):
    neue_grenze = bestimme_grenzwert_neue_karten_heute(v, sammlung)
    wdh_grenze = bestimme_grenzwert_wiederholungen(v, sammlung)
    voraus_1, voraus_10 = v.voraus_1_min, v.voraus_10_min
    v.vorauslernen_tage = 0
    quote = sammlung.get_anzahl_moegliche_wiederholungen(grenzwert_wiederholungen=wdh_grenze,
                                                         heute_erfolgreich_wiederholt=None, voraus=600)
    if v.nur_neue_karten_anzeigen == True:
        quote = 0
    elif quote < 5:
        v.vorauslernen_tage = vorher
        quote = sammlung.get_anzahl_moegliche_wiederholungen(grenzwert_wiederholungen=wdh_grenze,
                                                             heute_erfolgreich_wiederholt=None, voraus=600)
    neue_dict = sammlung.set_state_neue_dict()
    neue_soll, anteil = aufteilung_5(neue_grenze, quote, len(neue_dict["gesamt"]))
    ausstehend = sammlung.berechne_anzahl_neue_karten_faellig_stellbar(
        grenzwert_neue_karten=neue_grenze, modus_vergessene_karten=False, neue_karten_soll=neue_soll)
    eintraege = []
    if ausstehend > 0:
        eintraege = sammlung.finde_beste_neue_karte(anzahl=ausstehend,
                                                    neue_im_umlauf=min(len(neue_dict["gesamt"]), ausstehend))
    identifier = Karten_Identifier(v.sammlungsort_name)
    identifier.add_two_tuple_list(eintraege)
    neue = identifier.get_3er_liste()

    if sammlung.get_anzahl_heute_angesehen_nicht_erfolgreich_wiederholt() >= quote:
        gesehen = sammlung.get_bezeichner_heute_angesehen_nicht_erfolgreich_wiederholt()
        karten = sammlung.karten
        auswahl = sorted(gesehen, key=lambda b: karten[b]["permanent_fudge_wdh"])[:anteil]
        jetzt = sammlung.wandle_bezeichner_liste_in_karten_liste_um(auswahl)
    else:
        sammlung.set_states_wiederholbare_in_x()
        jetzt = sammlung.finde_beste_wiederholbare_karte(anzahl=anteil, voraus=0, wiederholbare_im_umlauf_anzahl=quote)
    if isinstance(jetzt, (set, frozenset)):
        jetzt = list(jetzt)
    rest = anteil - len(jetzt)

    alle = list(neue)
    if v.nur_neue_karten_anzeigen == False:
        alle.extend(jetzt)
    moeglich_1 = sammlung.get_anzahl_moegliche_wiederholungen(grenzwert_wiederholungen=wdh_grenze, voraus=voraus_1)
    anzahl_1 = min(moeglich_1, max(0, rest))
    rest_10 = max(0, rest - anzahl_1)
    moeglich_10 = sammlung.get_anzahl_moegliche_wiederholungen(grenzwert_wiederholungen=wdh_grenze, voraus=voraus_10)
    anzahl_10 = min(moeglich_10, rest_10)
    sammlung.set_states_wiederholbare_in_x()
    in_1 = sammlung.finde_beste_wiederholbare_karte(anzahl=anzahl_1, voraus=voraus_1,
                                                    wiederholbare_im_umlauf_anzahl=moeglich_1)
    if v.nur_neue_karten_anzeigen == False:
        alle.extend(in_1)
    in_10 = sammlung.finde_beste_wiederholbare_karte(anzahl=anzahl_10, voraus=voraus_10,
                                                     wiederholbare_im_umlauf_anzahl=moeglich_10)
    if v.nur_neue_karten_anzeigen == False:
        alle.extend(in_10)

    _, kartenname, sammlungsname = bestimme_ausgewaehlte_karte_info_aus_alle(alle, sammlung)
    if ausgewaehlte_karte_ist_neu(kartenname, neue):
        v.make_karte_due_bool = True
    sammlung.neue_dict = None
    return kartenname, sammlungsname


# --- the history store ------------------------------------------------------------------

VERLAUF = "lzv_alle.dat"


def get_shelve_main_directory(zusatz):
    return getcwd.GetCwd().get_app_data_dir() + "settings\\" + zusatz


def datei(pfad):
    """The path text as this platform names the file."""
    return pfad.replace("\\", os.sep)


def add_to_shelve(v, sammlungsname, key, name):
    pfad = datei(get_shelve_main_directory(VERLAUF))
    try:
        store = shelve.open(pfad, "c", writeback=True)
    except Exception:
        try:
            store = shelve.open(pfad + "old", "c", writeback=True)
            shutil.copyfile(pfad + "old", pfad)
        except Exception:
            return None
    try:
        tag = "%s-%s-%s" % (key[0], key[1], key[2])
        try:
            satz = store[sammlungsname]
        except Exception:
            satz = store[sammlungsname] = {}
        if name.startswith("reps") or name == "heute_falsch_anzahl" or name == "zeitdauer_heute":
            try:
                serie = satz[name]
            except Exception:
                serie = satz[name] = []
            if name == "zeitdauer_heute":
                zeitdauer_buchen(serie, tag, key[3])
            elif not serie:
                serie.append((tag, key[3]))
            else:
                eintrag = (tag, serie[-1][1] + 1)
                if serie[-1][0] == tag:
                    serie[-1] = eintrag
                else:
                    serie.append(eintrag)
            if name == "heute_falsch_anzahl" and len(serie) > 2:
                satz[name] = serie[-2:]
        else:
            tagessatz = satz.setdefault(tag, {})
            liste = tagessatz.setdefault(name, [])
            if key[3]:
                liste.extend(key[3])
            tagessatz[name] = list(set(liste))
    finally:
        store.close()


def zeitdauer_buchen(serie, tag, werte):
    if not serie:
        basis = (tag, 0, 0, 0, 0)
    elif serie[-1][0] != tag:
        basis = serie[-1]
    elif len(serie) >= 2:
        basis = serie[-2]
    else:
        basis = (tag, 0, 0, 0, 0)
    eintrag = (tag, basis[1] + werte[0], basis[2] + werte[1], basis[3] + werte[2], basis[4] + werte[3])
    if serie and serie[-1][0] == tag:
        serie[-1] = eintrag
    else:
        serie.append(eintrag)


# --- the manager ----------------------------------------------------------------------

class Karteikartenverwaltung(object):
    """The manager's settings and state after construction, and its road."""

    NEW_STEPS = [1, 10]
    LAPSE_STEPS = [10, 1440]
    GRADUATING_INTERVAL = 1
    EASY_INTERVAL = 4
    EASY_BONUS = 130
    INTERVAL_MODIFIER = 100
    MAXIMUM_INTERVAL = 36500
    MINIMUM_INTERVAL = 1
    NEW_INTERVAL = 70

    def __init__(self, hc=None, maximale_wiederholungen_pro_tag=3, neue_karten_pro_tag=10):
        self.hc = HaendesammlungContainer() if hc is None else hc
        self.NEW_STEPS = list(self.NEW_STEPS)
        self.LAPSE_STEPS = list(self.LAPSE_STEPS)
        self.startzeit_tag = 3
        self.sammlungsort_name = None
        self.neue_karten_pro_tag = neue_karten_pro_tag
        self.neue_karten_nur_heute = None
        self.maximale_wiederholungen_pro_tag = maximale_wiederholungen_pro_tag
        self.nur_neue_karten_anzeigen = False
        self.modus_vergessene_karten = False
        self.continuous_learning = False
        self.durchlauf_10_counter = 0
        self.durchlauf_10_erfolgreich = False
        self.make_karte_due_bool = False
        self.vorauslernen_tage = 0
        self.fudge_nochmal = -1
        self.gepruefte_neue_karten = 0

    @property
    def voraus_1_min(self):
        return max(60, self.NEW_STEPS[0] * 60)

    @property
    def voraus_10_min(self):
        return max(120, self.NEW_STEPS[1] * 60)

    def get_card(self):
        return get_card(self)

    def get_interval_responses(self, card):
        return get_interval_responses(self, card)

    def schedule(self, event=None, card=None, response=None, test=False):
        return schedule(self, event, card, response, test)

    def add_to_shelve(self, sammlungsname, key, name):
        add_to_shelve(self, sammlungsname, key, name)
