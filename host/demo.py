# -*- coding: utf-8 -*-
"""A small main program that drives kx7 along its two roads on an
application-data directory.

The road of one flash card (console): the lesson topics under
``demo-lektionen/`` become flash-card collections of a card manager; card
by card it fetches the next card, shows its question and then its answer
with the four buttons, takes the rating, applies the interval, books the
answer time and saves, then prints the day's figures; the statistics view
``lernpult`` reports learning time and progress over the installed lesson
modules.

The road of one lesson hand (a real Tk window): the lesson-module loader
offers the installed modules in its chooser, loads the chosen one and hands
over its hands; each hand becomes a hand-information object with its hand
and auction texts; the bidding box of a bidding lesson is shown with
tooltips on its buttons, and the start-up tips window opens beside it.

With --auto nothing waits for an answer nobody gives: what keeps the lesson
road from going on (no lesson module installed, a missing or wrong data key,
a window the script cannot answer) is said in one sentence, and the demo
ends with exit status 1.
"""
import atexit
import cPickle
import errno
import fcntl
import glob
import logging
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import getcwd
import konsole

HIER = os.path.dirname(os.path.abspath(__file__))
BEISPIEL = os.path.join(HIER, "sample-appdata")
SPIELERVERSION = 2.0
SITZ = {"North": u"Nord", "East": u"Ost", "South": u"S\xfcd", "West": u"West"}
# The module --auto chooses, the sample's bidding lesson.
MODUL = "Reizung1"
# How long --auto waits for the module chooser before it says what blocks it.
WARTEZEIT_CHOOSER = 8.0

_aufraeumen = []


text = konsole.text


def aufraeumen():
    for verzeichnis in _aufraeumen:
        shutil.rmtree(verzeichnis, True)
    del _aufraeumen[:]


atexit.register(aufraeumen)


def abbrechen(satz):
    """Says what blocks the road in one sentence and ends the demo with status 1,
    also from inside a window's wait loop."""
    sys.stdout.flush()
    sys.stderr.write((u"demo: %s\n" % satz).encode("utf-8"))
    sys.stderr.flush()
    aufraeumen()
    os._exit(1)


# The temporaries of a copy of the sample: ".kx7-neu-<pid>-<random>", so a
# later start knows whether the process that made one still runs.
NEU_PRAEFIX = ".kx7-neu-"
# What a file system puts into a new directory (an empty mount point): such a
# directory still counts as empty.
SCHON_DA = ("lost+found",)


def prozess_laeuft(pid):
    if pid is None:
        return False
    try:
        os.kill(pid, 0)
    except OSError as fehler:
        return fehler.errno == errno.EPERM
    return True


def reste_entfernen(ordner):
    """Removes the temporaries that a copy of the sample cut short (a kill, a
    power cut) left in `ordner`, those of processes that no longer run;
    whether there were any."""
    try:
        namen = os.listdir(ordner)
    except OSError:
        return False
    gefunden = False
    for name in namen:
        if not name.startswith(NEU_PRAEFIX):
            continue
        pid = name[len(NEU_PRAEFIX):].split("-", 1)[0]
        if prozess_laeuft(int(pid) if pid.isdigit() else None):
            continue
        shutil.rmtree(os.path.join(ordner, name), True)
        gefunden = True
    return gefunden


def eintraege(verzeichnis):
    """The entries that make a directory non-empty (not those a file system
    puts into a new one, nor a copy still running into it)."""
    if not os.path.isdir(verzeichnis):
        return []
    return [n for n in os.listdir(verzeichnis) if n not in SCHON_DA and not n.startswith(NEU_PRAEFIX)]


def nur_aus_dem_beispiel(verzeichnis, name):
    """Whether the entry `name` of `verzeichnis` holds only what the sample's
    entry of that name holds (paths, not contents)."""
    pfad, vorbild = os.path.join(verzeichnis, name), os.path.join(BEISPIEL, name)
    if os.path.islink(pfad) or not os.path.exists(vorbild) or os.path.isdir(pfad) != os.path.isdir(vorbild):
        return False
    for ordner, unterordner, dateien in os.walk(pfad):
        for eintrag in unterordner + dateien:
            relativ = os.path.relpath(os.path.join(ordner, eintrag), verzeichnis)
            if not os.path.lexists(os.path.join(BEISPIEL, relativ)):
                return False
    return True


def halbe_fuellung_entfernen(verzeichnis):
    """A directory filled in place whose fill was cut short holds some entries
    of the sample and no settings/ (copied last): those entries go, so the
    directory counts as empty and is filled again."""
    uebrig = eintraege(verzeichnis)
    if "settings" in uebrig or not all(nur_aus_dem_beispiel(verzeichnis, name) for name in uebrig):
        return   # something of the user's own: left as it is
    for name in uebrig:
        pfad = os.path.join(verzeichnis, name)
        if os.path.isdir(pfad) and not os.path.islink(pfad):
            shutil.rmtree(pfad)
        else:
            os.remove(pfad)


def verzeichnis_anlegen(pfad):
    """Makes the directory `pfad` with its parents; one that another process
    (a second demo on the same directory) made meanwhile is as good."""
    try:
        os.makedirs(pfad)
    except OSError as fehler:
        if fehler.errno != errno.EEXIST or not os.path.isdir(pfad):
            raise


# How long a start waits while another process sets up the same
# application-data directory (copies the sample into it).
WARTEZEIT_EINRICHTEN = 60.0


def einrichtung_sperren(verzeichnis):
    """Waits until no other start of the demo sets up beside `verzeichnis`
    (an advisory lock on its parent directory, released when the process
    ends, also by a kill), then holds it; returns the open descriptor, or
    None where the parent cannot be opened for it. After a bounded wait the
    demo ends with one sentence."""
    eltern = os.path.dirname(os.path.realpath(verzeichnis))
    try:
        nummer = os.open(eltern, os.O_RDONLY | os.O_DIRECTORY)
    except OSError:
        return None   # made by the copy itself, or not readable: no other start can hold it either
    frist = time.time() + WARTEZEIT_EINRICHTEN
    while True:
        try:
            fcntl.flock(nummer, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return nummer
        except IOError as fehler:
            if fehler.errno not in (errno.EWOULDBLOCK, errno.EAGAIN, errno.EINTR):
                os.close(nummer)
                return None   # a file system without locks
        if time.time() > frist:
            abbrechen(u"Ein anderes Programm richtet das Anwendungsdatenverzeichnis %s seit %d Sekunden ein, die "
                      u"Demo wartet nicht l\xe4nger." % (text(verzeichnis), WARTEZEIT_EINRICHTEN))
        time.sleep(0.05)


def anwendungsdaten(optionen):
    """The application-data directory to work on (ending in "/"). A new or
    empty directory starts as a copy of the sample directory; one that cannot
    be made or written, or one that holds other things than an
    application-data directory, ends the demo with one sentence."""
    if optionen.appdata:
        verzeichnis = optionen.appdata
    elif not optionen.beispiel and os.environ.get("KX7_APPDATA"):
        verzeichnis = os.environ["KX7_APPDATA"]
    else:
        verzeichnis = tempfile.mkdtemp(prefix="kx7demo_")
        _aufraeumen.append(verzeichnis)
    sperre = einrichtung_sperren(verzeichnis)
    try:
        return anwendungsdaten_einrichten(verzeichnis)
    finally:
        if sperre is not None:
            os.close(sperre)


def anwendungsdaten_einrichten(verzeichnis):
    """The work of anwendungsdaten() while it holds the lock of the set-up:
    another start sees the directory before its copy or after it, whole."""
    neu = not os.path.isdir(verzeichnis)
    try:
        reste_entfernen(os.path.dirname(os.path.realpath(verzeichnis)))
        if not neu and reste_entfernen(verzeichnis):
            halbe_fuellung_entfernen(verzeichnis)
        vorhanden = eintraege(verzeichnis)
        if vorhanden and not any(os.path.isdir(os.path.join(verzeichnis, n)) for n in ("settings", "modules")):
            abbrechen(u"Das Verzeichnis %s ist kein Anwendungsdatenverzeichnis: darin liegen andere Dateien, aber "
                      u"weder settings/ noch modules/; die Demo legt dort nichts an." % text(verzeichnis))
        if not vorhanden:
            if neu:
                beispiel_kopieren(verzeichnis)
            else:
                beispiel_einfuellen(verzeichnis)
            if verzeichnis not in _aufraeumen:
                print u"Neues Anwendungsdatenverzeichnis %s: als Kopie der Beispieldaten angelegt." % text(verzeichnis)
        for unter in ("settings", "logging"):
            verzeichnis_anlegen(os.path.join(verzeichnis, unter))
    except (OSError, IOError, shutil.Error) as fehler:
        satz = (u"Das Anwendungsdatenverzeichnis %s l\xe4sst sich nicht anlegen (%s)." if neu else
                u"Im Anwendungsdatenverzeichnis %s l\xe4sst sich nichts anlegen (%s).")
        abbrechen(satz % (text(verzeichnis), grund(fehler)))
    for ordner in (verzeichnis, os.path.join(verzeichnis, "settings"), os.path.join(verzeichnis, "logging")):
        if not os.access(ordner, os.W_OK):
            abbrechen(u"Das Anwendungsdatenverzeichnis %s ist nicht beschreibbar (%s), dort l\xe4sst sich kein "
                      u"Lernstand speichern." % (text(verzeichnis), text(ordner)))
    getcwd.set_app_data_dir(verzeichnis)
    return getcwd.GetCwd().get_app_data_dir()


def zwischenverzeichnis(ordner):
    """A temporary directory for a copy of the sample in `ordner`, removed at
    every end of the demo (also by SIGTERM or SIGHUP)."""
    zwischen = tempfile.mkdtemp(prefix="%s%d-" % (NEU_PRAEFIX, os.getpid()), dir=ordner)
    _aufraeumen.append(zwischen)
    return zwischen


def beispiel_kopieren(verzeichnis):
    """Copies the sample directory to the new directory `verzeichnis` through
    a temporary beside it that is renamed into place: a copy cut short (a
    full disk, a kill) leaves no directory, and the next start removes the
    temporary and copies again."""
    verzeichnis = os.path.realpath(verzeichnis)  # a dangling link points at the copy
    eltern = os.path.dirname(verzeichnis)
    if os.path.exists(eltern) and not os.path.isdir(eltern):
        raise OSError(errno.ENOTDIR, os.strerror(errno.ENOTDIR), eltern)
    verzeichnis_anlegen(eltern)
    zwischen = zwischenverzeichnis(eltern)
    try:
        kopie = os.path.join(zwischen, "kopie")
        shutil.copytree(BEISPIEL, kopie)
        try:
            os.rename(kopie, verzeichnis)
        except OSError as fehler:
            # Another process renamed its whole copy into place first (where
            # the lock does not reach): that copy is the one to use.
            if fehler.errno not in (errno.EEXIST, errno.ENOTEMPTY) or not eintraege(verzeichnis):
                raise
    finally:
        shutil.rmtree(zwischen, True)


def beispiel_einfuellen(verzeichnis):
    """Fills the existing empty directory `verzeichnis` (a mount point, a
    link to one) with a copy of the sample, made in a temporary inside it
    and moved in entry by entry, settings/ last. The directory itself stays
    where it is; a fill cut short is known at the next start by its
    temporary and done again."""
    zwischen = zwischenverzeichnis(verzeichnis)
    try:
        kopie = os.path.join(zwischen, "kopie")
        shutil.copytree(BEISPIEL, kopie)
        for name in sorted(os.listdir(kopie), key=lambda n: n == "settings"):
            os.rename(os.path.join(kopie, name), os.path.join(verzeichnis, name))
    finally:
        shutil.rmtree(zwischen, True)


GRUENDE = konsole.GRUENDE


def grund(fehler):
    """The reason of a failed file operation, in German where it is a common one."""
    if isinstance(fehler, shutil.Error):  # copytree: the list of (source, target, reason)
        erster = fehler.args[0][0] if fehler.args and fehler.args[0] else None
        nummer = re.match(r"\[Errno (\d+)\]", str(erster[2])) if erster else None
        if nummer and int(nummer.group(1)) in GRUENDE:
            return GRUENDE[int(nummer.group(1))]
        return text(erster[2] if erster else fehler)
    return GRUENDE.get(getattr(fehler, "errno", None), text(getattr(fehler, "strerror", None) or fehler))


# --- the road of one flash card ----------------------------------------------

def karteikarten_strasse(appdata, interaktiv):
    """A disk that cannot take the learning state (full, read-only) ends the
    demo here with one sentence: what was saved before stays."""
    import demo_karteikarten
    print u"=== Karteikarten: %s" % text(appdata)
    try:
        demo_karteikarten.lerne(appdata, interaktiv=interaktiv)
        print u"\n=== Lernpult: Lernzeit und Fortschritt \xfcber die installierten Module"
        statistik_zeigen(module_laden(appdata))
    except demo_karteikarten.NichtGespeichert as fehler:
        abbrechen(fehler.satz(u"die Demo"))
    except EnvironmentError as fehler:
        if not demo_karteikarten.nicht_schreibbar(fehler):
            raise
        abbrechen(demo_karteikarten.NichtGespeichert(fehler).satz(u"die Demo"))


def schluessel_satz(appdata, fehler, name):
    """Why a lesson module does not open, in one sentence: a missing key file
    said here, every other cause (a key file that is no key, a key that does
    not fit, a damaged file) in the words of kx7's loader, which knows it."""
    schluessel = os.path.join(appdata, "settings", "datenschluessel")
    if isinstance(fehler, cPickle.UnpicklingError):
        return u"Die Erkl\xe4rungsdatei der Lektion %s ist besch\xe4digt." % text(name)
    if isinstance(fehler, IOError):
        return (u"Der Datenschl\xfcssel %s fehlt oder ist nicht lesbar, ohne ihn \xf6ffnet sich keine Lektion."
                % text(schluessel))
    grund = text(fehler.args[0] if len(fehler.args) == 1 else fehler).strip()
    # The inner error of the decoder ("(ValueError: Unterminated string ...)") is for a developer.
    grund = re.sub(r"\s*\(\w+(Error|Exception): .*\)$", u"", grund).rstrip(u".")
    return u"Die Lektion %s \xf6ffnet sich nicht: %s." % (text(name), grund)


def lektionsdateien(appdata):
    return sorted(glob.glob(os.path.join(appdata, "modules", "*.qlx")))


def module_laden(appdata, melden=True):
    """Module name -> hand-number dict of every installed lesson module, read
    by Lade; with the reason of each module that does not open."""
    from kx7.lade import Lade
    module, gruende = {}, []
    for pfad in lektionsdateien(appdata):
        name = os.path.splitext(os.path.basename(pfad))[0]
        lade = Lade()
        try:
            haende, _, version, anzeigename, _, _, fehlercode, _, _ = lade.lade(modul_name=name, pfad=pfad)
            erklaerung = lade.lade_explanation(modul_name=name, pfad=pfad) if fehlercode != -3 else None
        except (IOError, ValueError, cPickle.UnpicklingError) as fehler:
            gruende.append(schluessel_satz(appdata, fehler, name))
            if melden:
                print u"  %s: nicht lesbar. %s" % (text(name), gruende[-1])
            continue
        if fehlercode == -3:
            gruende.append(u"Die Lektion %s \xf6ffnet sich nicht: ihre Dateien sind nicht lesbar." % text(name))
            if melden:
                print u"  %s: nicht lesbar" % text(name)
            continue
        if melden:
            print u"  %s: %s (Version %s, %s, %s)" % (
                text(name), text(anzeigename), text(version), anzahl(len(haende), u"Hand", u"H\xe4nde"),
                anzahl(len(erklaerung or {}), u"Erkl\xe4rung", u"Erkl\xe4rungen"))
        module[name] = dict(enumerate(haende, 1))
    return module, gruende


def anzahl(n, einzahl, mehrzahl):
    """A count with its noun: 1 Hand, 2 H\xe4nde, 5.6 Minuten (decimals as kx7's own texts write them)."""
    zahl = u"%d" % n if n == int(n) else text(n)
    return u"%s %s" % (zahl, einzahl if n == 1 else mehrzahl)


def statistik_zeigen(geladen):
    from kx7 import lernpult
    themen = geladen[0]
    gui = lernpult.KarteikartenGui()
    gui.erstelle_neue_karteikartenverwaltung()
    for name in sorted(themen):
        gui.lzv.add_haendesammlung(modul=themen[name], name=name)
    karten = sum(len(s.karten) for s in gui.lzv.hc.liste_aller_sammlungen)
    print u"  " + text(gui.lernerfolg(heute=True)["text"])
    erfolge, gesamt, prozent, _ = gui.get_prozent_karten_ausstehend_heute_alle()
    print u"  Heute geschafft: %s von %s (%s %%)" % (erfolge, anzahl(gesamt, u"Karte", u"Karten"), prozent)
    anteil, sekunden = gui.gesamte_lerndauer_berechnen(reizungsanzahl=0, karteikartenanzahl=karten)
    print u"  Lernfortschritt: %s %%, noch etwa %s" % (
        round(anteil * 100, 2), anzahl(round(sekunden / 60.0, 1), u"Minute", u"Minuten"))


def hindernis(appdata, modul=None):
    """What keeps the lesson road from opening a module, in one sentence; None
    when at least one installed module opens and `modul`, the one the script
    chooses, opens too (or is not installed: the chooser then says so)."""
    if not lektionsdateien(appdata):
        return (u"Es ist keine H\xe4ndesammlung installiert: im Verzeichnis %s liegt keine Lektionsdatei (*.qlx)."
                % text(os.path.join(appdata, "modules")))
    module, gruende = module_laden(appdata, melden=False)
    if not module:
        return gruende[0]
    for satz in gruende:
        if modul is not None and satz.startswith(u"Die Lektion %s " % modul):
            return satz
    return None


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


def bildschirmfoto(fenster, pfad, auch=()):
    """The screen region of `fenster` and of the windows `auch` (e.g. an open
    tooltip), with what lies above them, as a PNG."""
    fenster.update()
    rechtecke = [(w.winfo_rootx(), w.winfo_rooty(), w.winfo_rootx() + w.winfo_width(),
                  w.winfo_rooty() + w.winfo_height()) for w in (fenster,) + tuple(auch) if w.winfo_ismapped()]
    x, y = min(r[0] for r in rechtecke), min(r[1] for r in rechtecke)
    breite, hoehe = max(r[2] for r in rechtecke) - x, max(r[3] for r in rechtecke) - y
    try:
        aufnahme = subprocess.Popen(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (breite, hoehe, x, y),
                                     "+repage", pfad], stderr=subprocess.PIPE)
        aufnahme.communicate()
    except OSError as fehler:
        abbrechen(u"Das Bildschirmfoto %s l\xe4sst sich nicht aufnehmen: ImageMagicks import fehlt (%s)."
                  % (text(pfad), grund(fehler)))
    if aufnahme.returncode != 0 or not os.path.isfile(pfad):
        # The folder became unwritable or the disk full: a file of our own there names the reason.
        try:
            nummer, probe = tempfile.mkstemp(prefix=".kx7-probe-", dir=os.path.dirname(os.path.abspath(pfad)))
            os.close(nummer)
            os.remove(probe)
            ursache = u"ImageMagicks import ist gescheitert"
        except (OSError, IOError) as fehler:
            ursache = grund(fehler)
        abbrechen(u"Das Bildschirmfoto %s l\xe4sst sich nicht speichern (%s)." % (text(pfad), ursache))
    print u"  Bildschirmfoto: %s" % text(pfad)


def fenster_anordnen(root, tippfenster):
    """Puts the tips window below the lesson window (at the screen's bottom
    when there is no room below), so it never covers the bidding box."""
    root.update()
    y = root.winfo_rooty() + root.winfo_height() + 40
    frei = root.winfo_screenheight() - tippfenster.winfo_reqheight()
    tippfenster.geometry("+%d+%d" % (root.winfo_rootx(), max(0, min(y, frei))))
    root.update()


def reizung_im_fenster(pult):
    """The rows of the auction table beside the box, as one line."""
    zeilen = pult.demo_lektion.auktion.text().split(u"\n")[1:]
    return u" | ".join(u" ".join(z.split()) for z in zeilen)


def zeiger_auf(widget):
    """Moves the real pointer onto the middle of `widget` (xdotool); whether it did."""
    widget.update()
    x = widget.winfo_rootx() + widget.winfo_width() // 2
    y = widget.winfo_rooty() + widget.winfo_height() // 2
    try:
        return subprocess.call(["xdotool", "mousemove", "--sync", str(x), str(y)]) == 0
    except OSError:
        return False


def fenstertexte(root):
    """The texts of the buttons and labels of every window open besides the root."""
    import Tkinter
    texte = []
    for fenster in root.winfo_children():
        if isinstance(fenster, Tkinter.Toplevel):
            for w in alle_widgets(fenster):
                try:
                    t = w.cget("text")
                except Exception:
                    continue
                if t:
                    texte.append(text(t).replace(u"\n", u" "))
    return texte


def modul_waehlen(root, auto, modul=MODUL):
    """Loads a lesson module through the loader's chooser; returns (loader, hand
    dict), the hand dict None when the chooser closed without a choice (its
    window closed, "Abbrechen") or the chosen module did not load. With
    `auto` the chooser is answered by pressing the module's button; a window
    that the script cannot answer ends the demo with the sentence of what it
    shows."""
    from kx7 import blattkunde
    lader = blattkunde.ModulLader(SPIELERVERSION, 0, 0, root)
    zustand = {"fertig": False, "gewaehlt": False, "seit": time.time()}
    if auto:
        def waehlen():
            if zustand["fertig"]:
                return
            if not zustand["gewaehlt"]:
                for fenster in root.winfo_children():
                    knopf = knopf_mit_text(fenster, modul)
                    if knopf is not None:
                        zustand["gewaehlt"], zustand["seit"] = True, time.time()
                        knopf.invoke()
                        break
            # Still waiting: for the chooser, or for a question after the choice.
            if not zustand["fertig"] and time.time() - zustand["seit"] > WARTEZEIT_CHOOSER:
                gezeigt = u" / ".join(fenstertexte(root)) or u"kein Fenster"
                if zustand["gewaehlt"]:
                    abbrechen(u"Nach der Wahl des Moduls %s wartet ein Fenster auf eine Antwort, die im Modus --auto "
                              u"niemand gibt (%s)." % (text(modul), gezeigt))
                abbrechen(u"Die Modulwahl bietet das Modul %s nicht an, und im Modus --auto beantwortet niemand "
                          u"ihr Fenster (%s)." % (text(modul), gezeigt))
            if not zustand["fertig"]:
                root.after(100, waehlen)
        root.after(300, waehlen)
    try:
        ergebnis = lader.modul_auswaehlen()
    finally:
        zustand["fertig"] = True
    if ergebnis == -1:
        # Asking for the hands now would load whatever the choice file names.
        return lader, None
    return lader, lader.get_haendenrdictalt()


def gebot_name(gebot):
    """A call of the auction (call object or its text) as the box names it: 1\u2665, Kontra, 2SA."""
    t = text(gebot)
    namen = {u"Pass": u"Pass", u"Double": u"Kontra", u"Redouble": u"Rekontra"}
    if t in namen:
        return namen[t]
    farben = {u"C": u"\u2663", u"D": u"\u2666", u"H": u"\u2665", u"S": u"\u2660", u"NT": u"SA"}
    if t[:1].isdigit() and t[1:] in farben:
        return t[:1] + farben[t[1:]]
    return t


def hand_texte(nummer, record):
    from kx7 import blattkunde
    info = blattkunde.handinfogetter(handnr=nummer, hand=record)
    info.getinfo()
    print u"  Hand %d: Teiler %s, Alleinspieler %s" % (nummer, SITZ.get(str(info.hand.teiler), text(info.hand.teiler)),
                                                   SITZ.get(str(info.hand.spieler), text(info.hand.spieler)))
    for sitz, name in (("nord", u"Nord"), ("sued", u"S\xfcd")):
        print u"    %-5s %s" % (name, u", ".join(text(k) for k in getattr(info, sitz)))
    reizung = record.get("reizung") or []
    if reizung:
        info.uebersetze_reizung(reizung)
        print u"    Reizung: %s" % u" ".join(gebot_name(c) for c in info.hand.calls)
        # The auction table as the lesson window shows it: one column per seat.
        import demo_reizpult
        spalten = demo_reizpult.reizungsspalten(info, reizung)
        for zeile in range(len(spalten[0])):
            print u"      " + u"".join(u"%-6s" % s[zeile] for s in spalten).rstrip()
    return info


def lektion_strasse(appdata, auto, screenshots):
    import Tkinter
    import demo_reizpult
    from kx7 import tagesrat

    if auto:
        satz = hindernis(appdata, MODUL)
        if satz:
            abbrechen(satz)
    try:
        root = Tkinter.Tk()
    except Tkinter.TclError:
        anzeige = text(os.environ.get("DISPLAY", u""))
        if anzeige:
            abbrechen(u"Der Bildschirm %s antwortet nicht, das Fenster der Lektion l\xe4sst sich nicht \xf6ffnen; "
                      u"tools/run-demo startet die Demo dann unter Xvfb." % anzeige)
        abbrechen(u"Kein Bildschirm: DISPLAY ist nicht gesetzt, das Fenster der Lektion l\xe4sst sich nicht "
                  u"\xf6ffnen; tools/run-demo startet die Demo dann unter Xvfb.")
    root.title("Velmora - Lektion")
    root.configure(bg="grey")
    signale_im_fenster(root)
    print u"=== Lektion: Modul w\xe4hlen"
    lader, haende = modul_waehlen(root, auto)
    if haende is None:
        print u"  Keine H\xe4ndesammlung geladen: die Modulwahl endete ohne Wahl."
        root.destroy()
        return 0
    if not isinstance(haende, dict):
        print u"  kein Modul geladen"
        root.destroy()
        return 1
    print u"  geladen: %s, %s" % (text(lader.get_display_name()), anzahl(len(haende), u"Hand", u"H\xe4nde"))
    infos = dict((nummer, hand_texte(nummer, haende[nummer])) for nummer in sorted(haende))

    nummer = next((n for n in sorted(haende) if haende[n].get("reizung_erklaerung")), None)
    record = haende.get(nummer)
    if record is None:
        print u"  keine Reizlektion im Modul"
        root.destroy()
        return 0
    print u"\n=== Reizpult"
    tipps_zu_knoepfen = [
        ("btndouble", [(u"Kontra", "(fett)"), (u" nach einem Gebot des Gegners, ", ""),
                       (u"Rekontra", "(fett)"), (u" nach einem Kontra des Gegners, etwa nach 1\u2665 X.", "")]),
        ("btnheart", [(u"\u2665 Coeur", "(fett)"), (u": die Farbe des Partners; mit vier Karten und "
                                                    u"10 Punkten zuerst Rekontra, dann \u2665.", "")]),
    ]
    # The tooltips may reach across half the screen, so they never run off it
    # and their lines stay short enough to read.
    root.geometry("+0+0")
    # Beside the box the auction so far, from the hand's information.
    pult = demo_reizpult.zeige(root, record, tipps=tipps_zu_knoepfen, max_width=root.winfo_screenwidth() // 2,
                               info=infos[nummer])
    print u"  %d Hinweisblasen an den Kn\xf6pfen" % len(pult.demo_lektion.blasen)

    tipps = tagesrat.Tipps(tippnr=1, root=root)
    tipps.make_fenster()
    fenster_anordnen(root, tipps.window)

    if not auto:
        root.mainloop()
        return 0

    # The tooltip opens on the double button, which is enabled at the user's
    # first turn (a redouble is due).
    knopf = pult.btndouble
    blase = pult.demo_lektion.blasen[0]
    offen = lambda: hasattr(blase, "tw") and blase.tw.winfo_exists() and blase.tw.winfo_ismapped()
    zeiger = screenshots and zeiger_auf(knopf)
    if zeiger:
        # For the picture the real pointer rests on the button, so the tooltip
        # stands where a user sees it.
        frist = time.time() + 3
        while not offen() and time.time() < frist:
            root.update()
            time.sleep(0.02)
        zeiger = offen()  # another window over the button: the event opens it
    if not zeiger:
        knopf.event_generate("<Enter>")
    root.update()
    print u"  Reizung neben dem Reizpult: %s" % reizung_im_fenster(pult)
    print u"  Hinweisblase offen: %s" % (u"ja" if offen() else u"nein")
    if screenshots:
        bildschirmfoto(root, os.path.join(screenshots, "demo-lektion.png"), [blase.tw] if offen() else [])
    if zeiger:
        subprocess.call(["xdotool", "mousemove", "--sync", str(root.winfo_screenwidth() - 1),
                         str(root.winfo_screenheight() - 1)])
        root.update()
    else:
        knopf.event_generate("<Leave>")
    for zeile in demo_reizpult.durchspielen(pult):
        print u"  " + text(zeile)
    print u"  Reizung neben dem Reizpult: %s" % reizung_im_fenster(pult)
    pult = pult.demo_lektion.pult
    print u"  Reizung beendet: %s" % (u"ja" if pult.bidding.isComplete() else u"nein")
    weiter = knopf_mit_text(tipps.window, u"N\xe4chster Tipp")
    for _ in range(2):
        weiter.invoke()
    print u"  Tipp %d: %s..." % (tipps.tippnr, text(tipps.tipp_textfeld.get("1.0", "end-1c"))[:70])
    if screenshots:
        bildschirmfoto(tipps.window, os.path.join(screenshots, "demo-tipps.png"))
    root.destroy()
    return 0


class Protokolldatei(logging.FileHandler):
    """logging/demo.log, opened at the first warning. A disk that cannot take
    it (full, read-only, an immutable file) silences it, without a traceback:
    the console still shows every warning, and `fehler` keeps why."""

    def __init__(self, pfad):
        logging.FileHandler.__init__(self, pfad, delay=True)
        self.fehler = None

    def emit(self, record):
        if self.fehler is not None:
            return
        try:
            if self.stream is None:
                self.stream = self._open()
            logging.StreamHandler.emit(self, record)
        except EnvironmentError as fehler:
            self.verstummen(fehler)

    def handleError(self, record):
        fehler = sys.exc_info()[1]
        if not isinstance(fehler, EnvironmentError):
            return logging.FileHandler.handleError(self, record)
        self.verstummen(fehler)

    def verstummen(self, fehler):
        self.fehler = fehler
        stream, self.stream = self.stream, None
        try:
            if stream is not None:
                stream.close()  # what it still holds cannot be written either
        except EnvironmentError:
            pass


_protokolldatei = []


def protokoll_einrichten(appdata):
    """Warnings of kx7 (a damaged store, a booking that was not saved) go to
    the console and into logging/demo.log of the application-data directory."""
    konsole = logging.StreamHandler(sys.stderr)
    konsole.setFormatter(logging.Formatter("%(levelname)s: %(message)s"))
    konsole.setLevel(logging.WARNING)  # loggers of their own at a lower level stay off the console
    datei = Protokolldatei(os.path.join(appdata, "logging", "demo.log"))
    _protokolldatei[:] = [datei]
    datei.setFormatter(logging.Formatter("%(asctime)s %(name)s %(levelname)s: %(message)s"))
    wurzel = logging.getLogger()
    wurzel.setLevel(logging.WARNING)
    for handler in (konsole, datei):
        wurzel.addHandler(handler)


def optionen_lesen(argv):
    # The command as the user typed it: tools/run-demo passes its own name on.
    aufruf = os.environ.pop("KX7_AUFRUF", None) or "python2.7 %s" % sys.argv[0]
    parser = konsole.Optionen(usage=u"%prog [Optionen]", prog=aufruf,
                              description=u"Das Demo-Hauptprogramm von kx7: der Weg einer Karteikarte in der "
                                          u"Konsole, dann der Weg einer Lektionshand im Fenster.")
    parser.add_option("--beispiel", action="store_true",
                      help=u"auf einer frischen Kopie von host/sample-appdata arbeiten, die am Ende entfernt wird, "
                           u"auch wenn KX7_APPDATA gesetzt ist (ohne --appdata und ohne KX7_APPDATA die Vorgabe; "
                           u"mit --appdata nicht m\xf6glich)")
    parser.add_option("--appdata", metavar="DIR",
                      help=u"dieses Anwendungsdatenverzeichnis benutzen und den Lernstand dort behalten; ein neues "
                           u"oder leeres Verzeichnis beginnt als Kopie der Beispieldaten (Vorgabe: KX7_APPDATA)")
    parser.add_option("--nur", choices=["karteikarten", "lektion"], metavar="karteikarten|lektion",
                      help=u"nur die Karteikarten (Konsole) oder nur die Lektion (Fenster) zeigen")
    parser.add_option("--auto", action="store_true",
                      help=u"die Lektion geskriptet durchspielen: Modul w\xe4hlen, die Reizung per Knopfdruck, "
                           u"Hinweisblase \xf6ffnen, Tipps bl\xe4ttern, dann beenden (auch unter Xvfb)")
    parser.add_option("--interaktiv", action="store_true",
                      help=u"die Karteikarten selbst beantworten: Frage, Eingabetaste, Antwort, dann die Bewertung "
                           u"(nochmal, schwer, gut, leicht); leer oder Strg-D beendet")
    parser.add_option("--screenshots", metavar="DIR",
                      help=u"Bildschirmfotos der Lektion in DIR ablegen (wird angelegt); die Lektion l\xe4uft dazu "
                           u"geskriptet wie mit --auto")
    optionen, rest = parser.parse_args(argv)
    if rest:
        parser.error(u"unerwartetes Argument: %s" % text(rest[0]))
    if optionen.appdata is not None and not optionen.appdata.strip():
        parser.error(u"--appdata verlangt ein Verzeichnis, der leere Name ist keines")
    if optionen.appdata and optionen.appdata.startswith("~"):
        # --appdata=~/kx7: the shell leaves a tilde after "=" as it is.
        optionen.appdata = os.path.expanduser(optionen.appdata)
    if optionen.beispiel and optionen.appdata is not None:
        parser.error(u"--beispiel arbeitet auf einer frischen Kopie, die am Ende entfernt wird, und l\xe4sst "
                     u"sich nicht mit --appdata verbinden, dessen Lernstand bleibt")
    if optionen.interaktiv and optionen.nur == "lektion":
        parser.error(u"--interaktiv gilt den Karteikarten, die mit --nur lektion nicht gezeigt werden")
    if optionen.screenshots:
        if os.path.exists(optionen.screenshots) and not os.path.isdir(optionen.screenshots):
            parser.error(u"--screenshots %s ist kein Verzeichnis" % text(optionen.screenshots))
        if not os.path.isdir(optionen.screenshots):
            try:
                verzeichnis_anlegen(optionen.screenshots)
            except OSError as fehler:
                parser.error(u"--screenshots %s l\xe4sst sich nicht anlegen (%s)" % (text(optionen.screenshots),
                                                                                 grund(fehler)))
        # Tried with a file of its own: access() says yes to root on a
        # read-only mount, and the pictures come only at the road's end.
        try:
            nummer, probe = tempfile.mkstemp(prefix=".kx7-probe-", dir=optionen.screenshots)
            os.close(nummer)
            os.remove(probe)
        except (OSError, IOError) as fehler:
            parser.error(u"in --screenshots %s l\xe4sst sich nichts ablegen (%s)" % (text(optionen.screenshots),
                                                                                   grund(fehler)))
    if optionen.screenshots:
        optionen.auto = True  # the pictures are of the scripted road: nobody waits for a user
    if optionen.appdata and os.path.exists(optionen.appdata) and not os.path.isdir(optionen.appdata):
        parser.error(u"--appdata %s ist kein Verzeichnis" % text(optionen.appdata))
    return optionen


def signale_im_fenster(root):
    """Python's signal handlers run only between Python steps, and a window
    that waits inside Tk (the module chooser, a message box) takes none: a
    timer of its own gives them a step five times a second, so SIGTERM,
    SIGHUP and Ctrl-C end the demo also then."""
    def wache():
        root.after(200, wache)
    root.after(200, wache)


def beenden_durch_signal(nummer, rahmen):
    """SIGTERM, SIGHUP (a closed terminal) or Ctrl-C: the temporary copies
    go, then the demo ends with the status a shell gives for the signal;
    Ctrl-C says so in one line. Also inside a window's callback, where a
    KeyboardInterrupt would only be reported and the window go on."""
    try:
        sys.stdout.flush()
        if nummer == signal.SIGINT:
            sys.stderr.write("\ndemo: abgebrochen mit Strg-C.\n")
            sys.stderr.flush()
    except (IOError, SystemExit):
        pass
    aufraeumen()
    os._exit(128 + nummer)


def main(argv):
    konsole.utf8()
    for nummer in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(nummer, beenden_durch_signal)
    optionen = optionen_lesen(argv)
    appdata = anwendungsdaten(optionen)
    protokoll_einrichten(appdata)
    status = 0
    if optionen.nur in (None, "karteikarten"):
        karteikarten_strasse(appdata, optionen.interaktiv)
    if optionen.nur in (None, "lektion"):
        print
        try:
            status = lektion_strasse(appdata, optionen.auto, optionen.screenshots)
        except EnvironmentError as fehler:
            import demo_karteikarten
            if not demo_karteikarten.nicht_schreibbar(fehler):
                raise
            abbrechen(u"Im Anwendungsdatenverzeichnis %s l\xe4sst sich die Wahl der Lektion nicht speichern (%s), "
                      u"darum endet die Demo hier." % (text(appdata), grund(fehler)))
    datei = _protokolldatei[0]
    if datei.fehler is not None:
        abbrechen(u"Die Warnungen oben stehen nicht im Protokoll %s, es l\xe4sst sich nicht schreiben (%s)."
                  % (text(datei.baseFilename), grund(datei.fehler)))
    return status


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except KeyboardInterrupt:
        # Ctrl-C, at a prompt or in the window: one line, and the status a shell gives.
        sys.stdout.flush()
        sys.stderr.write("\ndemo: abgebrochen mit Strg-C.\n")
        sys.exit(130)
