# -*- coding: utf-8 -*-
"""A small main program that drives kx7 along its two roads on an
application-data directory.

The road of one flash card (console): the lesson topics under
``demo-lektionen/`` become flash-card collections of a card manager; card
by card it fetches the next card, shows the four button labels, answers,
applies the interval and saves, then prints the day's figures; the
statistics view ``lernpult`` reports learning time and progress over the
installed lesson modules.

The road of one lesson hand (a real Tk window): the lesson-module loader
offers the installed modules in its chooser, loads the chosen one and hands
over its hands; each hand becomes a hand-information object with its hand
and auction texts; the bidding box of a bidding lesson is shown with
tooltips on its buttons, and the start-up tips window opens beside it.

    python2.7 host/demo.py [--beispiel] [--appdata DIR] [--nur karteikarten|lektion]
                           [--auto] [--interaktiv] [--screenshots DIR]

--beispiel   work on a fresh copy of host/sample-appdata/, removed at the
             end (the default when neither --appdata nor KX7_APPDATA is given;
             with --appdata DIR a second run continues from the saved state)
--auto       script the lesson-hand road: choose the bidding lesson, bid
             the whole auction by button presses, open a tooltip and browse
             the tips, then close (also without a display, under Xvfb)
--interaktiv answer the flash cards yourself
"""
import atexit
import logging
import optparse
import os
import shutil
import subprocess
import sys
import tempfile

import getcwd

HIER = os.path.dirname(os.path.abspath(__file__))
SPIELERVERSION = 2.0


def anwendungsdaten(optionen):
    """The application-data directory to work on (ending in "/")."""
    if optionen.appdata:
        verzeichnis = optionen.appdata
    elif optionen.beispiel or not os.environ.get("KX7_APPDATA"):
        verzeichnis = tempfile.mkdtemp(prefix="kx7demo_")
        atexit.register(shutil.rmtree, verzeichnis, True)
        shutil.rmtree(verzeichnis)
        shutil.copytree(os.path.join(HIER, "sample-appdata"), verzeichnis)
    else:
        verzeichnis = os.environ["KX7_APPDATA"]
    for unter in ("settings", "logging"):
        if not os.path.isdir(os.path.join(verzeichnis, unter)):
            os.makedirs(os.path.join(verzeichnis, unter))
    getcwd.set_app_data_dir(verzeichnis)
    return getcwd.GetCwd().get_app_data_dir()


# --- the road of one flash card ----------------------------------------------

def karteikarten_strasse(appdata, interaktiv):
    import demo_karteikarten
    print "=== Karteikarten: %s" % appdata
    demo_karteikarten.lerne(appdata, interaktiv=interaktiv)
    print "\n=== Lernpult: Lernzeit und Fortschritt ueber die installierten Module"
    statistik_zeigen(module_laden(appdata))


def module_laden(appdata):
    """Module name -> hand-number dict of every installed lesson module, read by Lade."""
    import glob
    from kx7.lade import Lade
    module = {}
    for pfad in sorted(glob.glob(os.path.join(appdata, "modules", "*.qlx"))):
        name = os.path.splitext(os.path.basename(pfad))[0]
        lade = Lade()
        haende, _, version, anzeigename, _, _, fehlercode, _, _ = lade.lade(modul_name=name, pfad=pfad)
        if fehlercode == -3:
            print "  %s: nicht lesbar" % name
            continue
        erklaerung = lade.lade_explanation(modul_name=name, pfad=pfad)
        print "  %s: %s (Version %s, %d Haende, %d Erklaerungen)" % (
            name, anzeigename.encode("utf-8"), version, len(haende), len(erklaerung or {}))
        module[name] = dict(enumerate(haende, 1))
    return module


def statistik_zeigen(themen):
    from kx7 import lernpult
    gui = lernpult.KarteikartenGui()
    gui.erstelle_neue_karteikartenverwaltung()
    for name in sorted(themen):
        gui.lzv.add_haendesammlung(modul=themen[name], name=name)
    karten = sum(len(s.karten) for s in gui.lzv.hc.liste_aller_sammlungen)
    text = gui.lernerfolg(heute=True)["text"]
    print "  " + (text.encode("utf-8") if isinstance(text, unicode) else text)
    erfolge, gesamt, prozent, _ = gui.get_prozent_karten_ausstehend_heute_alle()
    print "  Heute geschafft: %s von %s Karten (%s %%)" % (erfolge, gesamt, prozent)
    anteil, sekunden = gui.gesamte_lerndauer_berechnen(reizungsanzahl=0, karteikartenanzahl=karten)
    print "  Lernfortschritt: %s %%, noch etwa %s Minuten" % (round(anteil * 100, 2), round(sekunden / 60.0, 1))


# --- the road of one lesson hand ------------------------------------------------

def alle_widgets(widget):
    yield widget
    for kind in widget.winfo_children():
        for w in alle_widgets(kind):
            yield w


def knopf_mit_text(fenster, text):
    import Tkinter
    for w in alle_widgets(fenster):
        if isinstance(w, Tkinter.Button) and text in w.cget("text"):
            return w
    return None


def bildschirmfoto(fenster, pfad):
    """The screen region of `fenster` (with what lies above it, e.g. a tooltip) as a PNG."""
    fenster.update()
    breite, hoehe = fenster.winfo_width(), fenster.winfo_height()
    x, y = fenster.winfo_rootx(), fenster.winfo_rooty()
    subprocess.check_call(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (breite, hoehe, x, y),
                           "+repage", pfad])
    print "  Bildschirmfoto: %s" % pfad


def modul_waehlen(root, auto, modul="Reizung1"):
    """Loads a lesson module through the loader's chooser; returns (loader, hand dict)."""
    from kx7 import blattkunde
    lader = blattkunde.ModulLader(SPIELERVERSION, 0, 0, root)
    if auto:
        def waehlen():
            for fenster in root.winfo_children():
                knopf = knopf_mit_text(fenster, modul)
                if knopf is not None:
                    knopf.invoke()
                    return
            root.after(100, waehlen)
        root.after(300, waehlen)
    lader.modul_auswaehlen()
    return lader, lader.get_haendenrdictalt()


def hand_texte(nummer, record):
    from kx7 import blattkunde
    info = blattkunde.handinfogetter(handnr=nummer, hand=record)
    info.getinfo()
    print "  Hand %d: Teiler %s, Alleinspieler %s" % (nummer, info.hand.teiler, info.hand.spieler)
    for sitz in ("nord", "sued"):
        print "    %-5s %s" % (sitz, ", ".join(getattr(info, sitz)).encode("utf-8"))
    reizung = record.get("reizung") or []
    if reizung:
        info.uebersetze_reizung(reizung)
        print "    Reizung: %s" % " ".join(str(c) for c in info.hand.calls)
        # The auction table as the trainer shows it: one column per seat, in the
        # order whose first row the empty cells align (from the dealer when none do).
        info.erstelle_reizungstext(reizung)
        reihe = {1: (2, 3, 0, 1), 2: (3, 0, 1, 2), 3: (3, 0, 1, 2)}.get(
            info.hand.spieler.index, tuple((info.hand.teiler.index + k) % 4 for k in range(4)))
        sitze = ("nordreizungy", "ostreizungy", "suedreizungy", "westreizungy")
        spalten = [getattr(info, sitze[i]).split("\n") for i in reihe]
        for zeile in range(info.laengereizung + 1):
            print "      " + u"".join(u"%-6s" % (s[zeile] if zeile < len(s) else u"") for s in spalten).encode("utf-8")
    return info


def lektion_strasse(auto, screenshots):
    import Tkinter
    import demo_reizpult
    from kx7 import hinweisblase, tagesrat

    root = Tkinter.Tk()
    root.title("Velmora - Lektion")
    root.configure(bg="grey")
    print "=== Lektion: Modul waehlen"
    lader, haende = modul_waehlen(root, auto)
    if not isinstance(haende, dict):
        print "  kein Modul geladen (%r)" % (haende,)
        root.destroy()
        return 1
    print "  geladen: %s, %d Hand/Haende" % (lader.get_display_name().encode("utf-8"), len(haende))
    for nummer in sorted(haende):
        hand_texte(nummer, haende[nummer])

    record = next((haende[n] for n in sorted(haende) if haende[n].get("reizung_erklaerung")), None)
    if record is None:
        print "  keine Reizlektion im Modul"
        root.destroy()
        return 0
    print "\n=== Reizpult"
    pult = demo_reizpult.zeige(root, record)
    tipps_zu_knoepfen = [
        (pult.btndouble, [(u"Kontra", "(fett)"), (u" nach einem Gebot des Gegners, ", ""),
                          (u"Rekontra", "(fett)"), (u" nach einem Kontra des Gegners, etwa nach 1\u2665 X.", "")]),
        (pult.btnheart, [(u"\u2665 Coeur", "(fett)"), (u": die Farbe des Partners; mit vier Karten und "
                                                      u"10 Punkten zuerst Rekontra, dann \u2665.", "")]),
    ]
    blasen = [hinweisblase.Hinweisblase(widget=knopf, text=text) for knopf, text in tipps_zu_knoepfen]
    print "  %d Hinweisblasen an den Knoepfen" % len(blasen)

    tipps = tagesrat.Tipps(tippnr=1, root=root)
    tipps.make_fenster()

    if not auto:
        root.mainloop()
        return 0

    # The tips window stands below the bidding box; the tooltip opens on the double button,
    # which is enabled at the user's first turn (a redouble is due).
    root.geometry("+0+0")
    root.update()
    tipps.window.geometry("+0+%d" % (root.winfo_height() + 40))
    knopf = pult.btndouble
    knopf.event_generate("<Enter>")
    root.update()
    print "  Hinweisblase offen: %s" % bool(blasen[0].tw.winfo_exists())
    if screenshots:
        bildschirmfoto(root, os.path.join(screenshots, "demo-lektion.png"))
    knopf.event_generate("<Leave>")
    for zeile in demo_reizpult.durchspielen(pult):
        print "  " + zeile.encode("utf-8")
    print "  Reizung beendet: %s" % pult.bidding.isComplete()
    weiter = knopf_mit_text(tipps.window, u"N\xe4chster Tipp")
    for _ in range(2):
        weiter.invoke()
    print "  Tipp %d: %s" % (tipps.tippnr, tipps.tipp_textfeld.get("1.0", "end-1c").encode("utf-8")[:70] + "...")
    if screenshots:
        bildschirmfoto(tipps.window, os.path.join(screenshots, "demo-tipps.png"))
    root.destroy()
    return 0


def protokoll_einrichten(appdata):
    """Warnings of kx7 (a damaged store, a booking that was not saved) go to
    the console and into logging/demo.log of the application-data directory."""
    konsole = logging.StreamHandler(sys.stderr)
    konsole.setFormatter(logging.Formatter("%(levelname)s: %(message)s"))
    datei = logging.FileHandler(os.path.join(appdata, "logging", "demo.log"))
    datei.setFormatter(logging.Formatter("%(asctime)s %(name)s %(levelname)s: %(message)s"))
    wurzel = logging.getLogger()
    wurzel.setLevel(logging.WARNING)
    for handler in (konsole, datei):
        wurzel.addHandler(handler)


def main(argv):
    parser = optparse.OptionParser(usage=__doc__)
    parser.add_option("--beispiel", action="store_true")
    parser.add_option("--appdata")
    parser.add_option("--nur", choices=["karteikarten", "lektion"])
    parser.add_option("--auto", action="store_true")
    parser.add_option("--interaktiv", action="store_true")
    parser.add_option("--screenshots")
    optionen, _ = parser.parse_args(argv)
    appdata = anwendungsdaten(optionen)
    protokoll_einrichten(appdata)
    status = 0
    if optionen.nur in (None, "karteikarten"):
        karteikarten_strasse(appdata, optionen.interaktiv)
    if optionen.nur in (None, "lektion"):
        print
        status = lektion_strasse(optionen.auto, optionen.screenshots)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
