# -*- coding: utf-8 -*-
"""A small main program that drives kx7.karteikarten on an application-data
directory: loads the lesson topics under demo-lektionen/ as flash-card
collections, learns one new card per topic, saves, loads everything again in
a fresh registry and prints the day's figures and the distribution report.

    KX7_APPDATA=/path/to/appdata/ python2.7 host/demo.py
"""
import glob
import json
import os
import sys

import common_functions
import getcwd
import ih


def lektionen(appdata):
    """Topic name -> hand-number dict of its hand records."""
    themen = {}
    for pfad in sorted(glob.glob(os.path.join(appdata, "demo-lektionen", "*.json"))):
        name = os.path.splitext(os.path.basename(pfad))[0]
        with open(pfad) as f:
            haende = ih.importiere_haende(haendeliste=f.read(), modul_kurz=name).make_haendeliste()
        themen[name] = dict((nummer, hand) for nummer, hand in enumerate(haende, 1))
    return themen


def registry(k, themen):
    hc = k.HaendesammlungContainer(zeitberechnung=k.Zeitberechnungen(startzeit_tag=3),
                                   vorauslernen=0, startzeit_tag=3)
    for name in sorted(themen):
        hc.add_haendesammlung(modul=themen[name], name=name)
    hc.fudge_erneuern()
    return hc


def lerne_eine_neue_karte(k, hc, sammlung):
    """Makes the new card with the lowest fudge due, answers it "good" and saves."""
    kandidaten = sammlung.get_due_none().get_identifier()
    if not kandidaten:
        print "  %s: keine neue Karte" % sammlung.name
        return
    fudge, daten, bezeichner = k.Heap_umwandler(liste=kandidaten).do_from_list()[0]
    daten["due"] = k.cf.get_startzeit_tag_today(hc.startzeit_tag)
    karte = k.Karteikarte(hand=daten, name=bezeichner, startzeit_tag=hc.startzeit_tag)
    print "  %s: %s (fudge %d)" % (sammlung.name, bezeichner, fudge)
    print "    Frage:   %s" % karte.get_frage()
    print "    Antwort: %s" % karte.get_antwort()
    karte.learnstatus, karte.reps, karte.karte_ist_neu = "learning", karte.reps + 1, False
    karte.change_due(10 / 1440.0)
    karte.set_letzte_antwort(response="good", test=False)
    karte.set_last_interval_no_lapse(interval=10 / 1440.0, response="good", test=False)
    karte.set_beantwortungszeit(zeit=12.5)
    hc.aendere_karteikarte_in_dictionary_richtige_sammlung(name=sammlung.name, karteikarte=karte)
    hc.dictionary_speichern_richtige_sammlung(name=sammlung.name, modus=True)
    print "    faellig wieder: %s" % k.datetime.datetime.fromtimestamp(karte.get_due())


def main():
    appdata = getcwd.GetCwd().get_app_data_dir()
    from kx7 import karteikarten as k
    print "kx7-Demo auf %s (Lerntag %s)" % (appdata, k.cf.get_datum_string_startzeit(3))
    themen = lektionen(appdata)

    print "\nErster Durchlauf: Themen laden und je eine neue Karte lernen"
    hc = registry(k, themen)
    for sammlung in hc.liste_aller_sammlungen:
        lerne_eine_neue_karte(k, hc, sammlung)

    print "\nZweiter Durchlauf: gespeicherten Stand neu laden"
    hc = registry(k, themen)
    for sammlung in hc.liste_aller_sammlungen:
        zahlen = k.Statistik_erfolgreich_prozent_berechnen(
            grenzwert_neu=5, grenzwert_wiederholungen=10, voraus=600, sammlung=sammlung).do()
        print "  %s: %d Karten, %d neu, neue Karten heute %d, gesamt geplant %d" % (
            sammlung.name, len(sammlung.karten), sammlung.get_due_none().get_laenge(),
            zahlen["neue_angehoben_durch_mehr_gelernt"], zahlen["gesamt"])

    print "\nVerteilung der Karten von %s" % hc.liste_aller_sammlungen[0].name
    analyzer = k.HaendesammlungVerteilungAnalyzer(sammlung=hc.liste_aller_sammlungen[0])
    analyzer.analyse()
    analyzer.show()
    return 0


if __name__ == "__main__":
    sys.exit(main())
