# -*- coding: utf-8 -*-
"""The bidding box of one lesson hand, wired as the main program wires it.

    import demo_reizpult
    pult = demo_reizpult.zeige(container, hand_record)

``zeige(container, hand_record, player=None, font=None, tipps=(), max_width=None, info=None)`` builds a
``kx7.reizpult.Reizpult`` for the lesson hand record ``hand_record`` inside
the Tk widget ``container`` (a root window or a frame) and returns it:

* the box's calls are the record's "reizung" (the auction, call texts in
  order from the dealer), its explanations "reizung_erklaerung" (one entry
  per call of the user), its dealer "teiler" (a seat value, or its number 0
  to 3 for North to West); "nur_reizung" labels the hand button;
* ``player`` is the user's seat (default: South); when the user deals, the
  first call is the user's own;
* ``info`` is the record's hand information (a
  ``kx7.blattkunde.handinfogetter``; made from the record when it holds its
  hands): the auction so far is shown beside the box's buttons, one column
  per seat, and follows each call;
* ``tipps`` lists tooltips as (button attribute, text), e.g.
  ``("btnheart", u"\u2665 Coeur ...")``; they are attached to the buttons
  again whenever the box is rebuilt (Undo, "Reizung neu starten");
  ``max_width`` is their widest extent in pixels (the screen's width);
* the level buttons and the strain, pass and double buttons call the box's
  handlers; a complete call is submitted at once and judged; after a right
  call the call buttons are disabled until "Weiter", which clears the
  praise and replays the auction up to the user's next turn; "Undo" takes
  the user's last right call back; "Reizung neu starten" starts the auction
  again; "L\u00f6sung" shows the expected call with its solution text;
  "Anmerkungen" shows the system notes of the current call.

Once the auction is over, the explanation area shows a closing line with
the final contract ("Die Reizung ist beendet (Endkontrakt 4\u2665).").

``durchspielen(pult)`` answers every turn of the user with the lesson's
expected call by pressing its buttons, and returns one line per call with
the first line of the feedback ("2\u2665: Gut gemacht!").

Run as a program it shows the box for the built-in sample hand ``BEISPIEL``;
with ``--durchspielen`` it plays the lesson through, prints the lines and
ends (a console demo, e.g. under xvfb-run):

    PYTHONPATH=host:build python2.7 host/demo_reizpult.py [--durchspielen | --bildschirmfoto PNG]
"""

import copy
import re
import sys

import Tkinter
import tkFont

from rot_faerben import RotFaerben
from symbols import Direction
from kx7 import hinweisblase, reizpult

# A bidding-only lesson hand: North opens one heart, East doubles, the user
# (South) redoubles; West runs to two clubs, South shows the heart fit,
# North bids game and South passes.
BEISPIEL = {
    "nur_reizung": True,
    "teiler": Direction[0],
    "spieler": Direction[0],
    "reizung": ["1Coeur", "X", "XX", "2Treff", "pass", "pass", "2Coeur", "pass", "4Coeur",
                "pass", "pass", "pass"],
    "reizung_erklaerung": [
        ["XX",
         {"2Herz": u"Mit 11 Punkten zeigen Sie zuerst die St\u00e4rke: Rekontra.",
          "p": "Passen verschenkt die Partie: Sie haben die Mehrheit der Punkte."},
         u"Rekontra zeigt 10 oder mehr Punkte. Die \u2665-Unterst\u00fctzung folgt.",
         "Nach Kontra des Gegners: Rekontra ab 10 Punkten."],
        ["2Coeur",
         {"3Herz": u"Zu hoch: Der Partner wei\u00df schon von Ihrer St\u00e4rke.",
          "x": u"Strafkontra ist m\u00f6glich, aber die Partie in \u2665 lohnt mehr."},
         u"Jetzt zeigen Sie die Unterst\u00fctzung in \u2665: Partner kann die Partie reizen.",
         ""],
        ["pass", {"5Herz": "Partner hat die Partie schon gereizt."},
         "Partner hat die Partie gereizt: Passen beendet die Reizung.", ""],
    ],
    # The rest of the record as a lesson module holds it (the hands, no play).
    "gefahrenlage": "keine", "nord": "A83.KB974.K5.D62", "ost": "", "sued": "B92.AD63.D84.B75",
    "west": {}, "westvar1": "765.T85.T962.A98", "ausspiel": [], "akzeptiere_ausspiel": "ja",
    "entpickelt": False, "leadwest": [], "leadost": [], "leadnord": [], "leadsued": [], "westabwuerfe": [],
    "ostabwuerfe": [], "nordabwuerfe": [], "suedabwuerfe": [], "spiel_tip": "", "ausspiel_tip": "",
    "loesung": {"ende": 1, "1": [[], u"Rekontra, dann die \u2665-Unterst\u00fctzung: 4\u2665.", None]},
    "gethypstate": {},
}

SUED = Direction[2]

# The button of each call word and strain word (lower case).
KNOPF_FUER = {"p": "btnpass", "pass": "btnpass", "x": "btndouble", "kontra": "btndouble", "xx": "btndouble",
              "rekontra": "btndouble", "treff": "btnclub", "karo": "btndiamond", "herz": "btnheart",
              "coeur": "btnheart", "couer": "btnheart", "pik": "btnspade", "nt": "btnnt", "sa": "btnnt"}

# The word each strain, pass and double button gives the box.
WORTE = (("btnpass", "pass"), ("btndouble", "Kontra"), ("btnclub", "Treff"), ("btndiamond", "Karo"),
         ("btnheart", "Herz"), ("btnspade", "Pik"), ("btnnt", "SA"))


def _sitz(wert):
    if isinstance(wert, int) and not isinstance(wert, bool):
        return Direction[wert]
    return wert


def _text(wert):
    return wert if isinstance(wert, unicode) else str(wert).decode("utf-8", "replace")


SPALTENTEXTE = ("nordreizungy", "ostreizungy", "suedreizungy", "westreizungy")


def spaltenfolge(info):
    """The seats (0 North to 3 West) of the auction columns from left to right:
    declarer West or South shows West, North, East, South, declarer East South,
    West, North, East (the orders whose first row the empty cells align);
    declarer North shows the columns from the dealer on."""
    folge = {1: (2, 3, 0, 1), 2: (3, 0, 1, 2), 3: (3, 0, 1, 2)}
    return folge.get(info.hand.spieler.index, tuple((info.hand.teiler.index + k) % 4 for k in range(4)))


def reizungsspalten(info, gebote):
    """The auction `gebote` (call texts from the dealer on) as the hand
    information `info` (a kx7.blattkunde.handinfogetter) lays it out: the
    columns from left to right, each a list of cells, its heading first. A
    call with an alert shows as its cell with "*"."""
    info.erstelle_reizungstext(list(gebote))
    zeilen = info.laengereizung + 1
    spalten = []
    for sitz in spaltenfolge(info):
        zellen = _text(getattr(info, SPALTENTEXTE[sitz])).split(u"\n")[:zeilen]
        zellen = [re.sub(u"^alert\\d+(.+)$", u"\\1*", z) for z in zellen]
        spalten.append(zellen + [u""] * (zeilen - len(zellen)))
    return spalten


class Auktion(object):
    """The auction so far beside the bidding box: one column per seat, red
    heart and diamond symbols, as the hand information lays it out."""

    def __init__(self, container, info, alle_gebote, font=None):
        self.info = info
        self.alle_gebote = list(alle_gebote)
        self.font = tkFont.Font(root=container, font=font or "TkDefaultFont")
        fett = tkFont.Font(root=container, font=font or "TkDefaultFont")
        fett.configure(weight="bold")
        # Every column as wide as the widest cell the whole auction will show,
        # so the table does not move while it fills.
        ganz = reizungsspalten(info, self.alle_gebote)
        breite = max(max(fett.measure(z) for z in spalte) for spalte in ganz) + self.font.measure(u"  ")
        self.widget = Tkinter.Text(container, font=self.font, width=1, height=len(ganz[0]), bg="grey",
                                   relief="flat", highlightthickness=0, cursor="arrow", wrap="none",
                                   tabs=tuple(breite * (k + 1) for k in range(3)))
        self.widget.configure(width=(4 * breite) // max(self.font.measure(u"0"), 1) + 1)
        self.widget.tag_configure("kopf", font=fett)
        self.zeige(0)

    def zeige(self, anzahl):
        """Shows the first `anzahl` calls of the auction."""
        spalten = reizungsspalten(self.info, self.alle_gebote[:anzahl])
        zeilen = [u"\t".join(spalte[k] for spalte in spalten) for k in range(len(spalten[0]))]
        w = self.widget
        w.configure(state="normal", height=max(len(zeilen), int(w.cget("height"))))
        w.delete("1.0", "end")
        w.insert("1.0", u"\n".join(zeilen))
        w.tag_add("kopf", "1.0", "1.end")
        RotFaerben().farbsymbole_rot_einfaerben(w)
        w.configure(state="disabled")

    def text(self):
        return self.widget.get("1.0", "end-1c")


def handinformation(record):
    """The hand information of a whole lesson hand record (with its hands), or
    None for a record that holds only the auction."""
    if "nord" not in record:
        return None
    from kx7 import blattkunde
    record = copy.deepcopy(record)
    record["teiler"], record["spieler"] = _sitz(record["teiler"]), _sitz(record.get("spieler", record["teiler"]))
    info = blattkunde.handinfogetter(handnr=1, hand=record)
    info.getinfo()
    return info


class _Lektion(object):
    """One box for one record, rebuilt in the same place on a restart."""

    def __init__(self, container, hand_record, player, font, tipps=(), max_width=None, info=None):
        self.container = container
        self.info = info
        self.record = hand_record
        self.player = player
        self.font = font
        self.tipps = list(tipps)
        self.max_width = max_width
        self.blasen = []
        self.rahmen = None
        self.pult = None
        self.auktion = None

    def aufbauen(self, richtige_gebote=0):
        if self.rahmen is not None:
            self.rahmen.destroy()
        self.rahmen = Tkinter.Frame(self.container, bg="grey")
        self.rahmen.pack(fill="both", expand=True)
        oben = Tkinter.Frame(self.rahmen, bg="grey")
        oben.pack(side="top", fill="both", expand=True)
        unten = Tkinter.Frame(self.rahmen, bg="grey")
        unten.pack(side="top", fill="x", pady=4)

        record = self.record
        pult = reizpult.Reizpult(gebotsliste=list(record["reizung"]),
                                 erklaerung=record.get("reizung_erklaerung"),
                                 teiler=_sitz(record["teiler"]), player=self.player,
                                 spieler_muss_gebot_abgeben=True, font=self.font,
                                 nur_reizung=record.get("nur_reizung", False))
        self.pult = pult
        pult.construct(innerroot=oben, font=self.font)
        pult.reizung_loesung_anzeigen_button = Tkinter.Button(unten, text=u"L\u00f6sung", font=pult.font,
                                                              command=self.loesung)
        pult.reizung_loesung_anzeigen_button.pack(side="left", padx=10)
        anmerkungen = Tkinter.Button(unten, text="Anmerkungen", font=pult.font, command=pult.anmerkungen_anzeigen)
        anmerkungen.pack(side="left", padx=10)
        if self.info is not None:
            # The auction so far, beside the box's buttons below the grid.
            self.auktion = Auktion(unten, self.info, record["reizung"], font=pult.font)
            self.auktion.widget.pack(side="left", padx=30)
        pult.system_text = Tkinter.Text(unten, height=1, width=1)
        pult.reizung_weiter_button_erstellen()
        pult.reizung_weiter_button.config(command=self.weiter)

        for n in range(1, 8):
            knopf = getattr(pult, "btnlevel%d" % n)
            knopf.config(command=lambda n=n, knopf=knopf: pult.set_level(None, str(n), knopf))
        for name, wort in WORTE:
            knopf = getattr(pult, name)
            knopf.config(command=lambda wort=wort, knopf=knopf: self.farbe(wort, knopf))
        pult.undo_button.config(command=self.undo)
        pult.erneut_reizen_button.config(command=self.aufbauen)
        # The tooltips belong to this box's buttons: a rebuilt box gets its own.
        self.blasen = [hinweisblase.Hinweisblase(widget=getattr(pult, name), text=text, max_width=self.max_width)
                       for name, text in self.tipps]

        self.weiter()  # the calls before the user's first turn
        for _ in range(richtige_gebote):
            pult.gebot_abgeben(richtig_ohne_pruefung=True, spieler_trifft_auswahl=True, gratulation=False)
            self.weiter()
        return pult

    def farbe(self, wort, knopf):
        pult = self.pult
        pult.set_farbe(None, wort, knopf)
        if pult.gebot_vollstaendig():
            if pult.gebot_abgeben(spieler_trifft_auswahl=True)[2]:
                self.warten_auf_weiter()
            self.auktion_zeigen()

    def loesung(self):
        pult = self.pult
        if pult.gebot_abgeben(richtig_ohne_pruefung_mit_erklaerung=True, spieler_trifft_auswahl=True,
                              gratulation=False)[2]:
            self.warten_auf_weiter()
        self.auktion_zeigen()

    def auktion_zeigen(self):
        if self.auktion is not None:
            self.auktion.zeige(len(self.pult.bidding.calls))

    def warten_auf_weiter(self):
        """After a right call nothing but "Weiter" (or Undo, or a restart) goes
        on: a press now would be judged against the next call of the lesson."""
        self.pult.disable_buttons()
        self.pult.enable_weiter()
        self.pult.reizung_buttons_ausgrauen()

    def weiter(self):
        pult = self.pult
        # The count 1 stops the replay before the user's turn also when the
        # user's call comes first (the user deals).
        pult.gebotsliste = pult.gebotsliste_abarbeiten(gebotsliste=pult.gebotsliste,
                                                       wie_oft_hat_spieler_gereizt=1)[1]
        pult.reizung_weiter_button.config(state="disabled")
        pult.unset_gebot()
        pult.reset_color_buttons()
        pult.make_gebot_text_aendern(level="", farbeneu="")
        # The last turn's praise goes; once the auction is over, a closing line stands there.
        pult.text_einfuegen(text=self.schlusszeile() if pult.bidding.isComplete() else "",
                            widget=pult.erklaerung_text)
        if pult.bidding.isComplete():
            RotFaerben().farbsymbole_rot_einfaerben(pult.erklaerung_text)
        pult.enable_buttons()
        pult.valid_bids_graphisch_darstellen()
        pult.set_undo()
        pult.reizung_buttons_ausgrauen()
        self.auktion_zeigen()

    def schlusszeile(self):
        """The line the explanation area shows after the auction's last call."""
        gebote = [g for g in self.record["reizung"] if self.pult.gebot_vereinheitlichen(g) not in ("p", "x", "xx")]
        kontrakt = u" (Endkontrakt %s)" % gebot_anzeige(self.pult, gebote[-1]) if gebote else u""
        return u"Die Reizung ist beendet%s." % kontrakt

    def undo(self):
        zurueck = max(self.pult.counter - 1, 0)
        self.aufbauen(zurueck)


def zeige(container, hand_record, player=None, font=None, tipps=(), max_width=None, info=None):
    """Shows the bidding box of ``hand_record`` in ``container``; returns the box."""
    if info is None:
        info = handinformation(hand_record)
    lektion = _Lektion(container, hand_record, SUED if player is None else player, font, tipps, max_width, info)
    pult = lektion.aufbauen()
    pult.demo_lektion = lektion
    return pult


def gebot_anzeige(pult, gebot):
    """A call text of the lesson as the box names it: "2Coeur" 2\u2665, "XX" Rekontra, "pass" Pass."""
    normal = pult.gebot_vereinheitlichen(gebot)
    worte = {"p": u"Pass", "x": u"Kontra", "xx": u"Rekontra"}
    if normal in worte:
        return worte[normal]
    farben = {"Treff": u"\u2663", "Karo": u"\u2666", "Herz": u"\u2665", "Pik": u"\u2660", "NT": u"SA", "SA": u"SA"}
    if normal[1:] in farben:
        return normal[:1] + farben[normal[1:]]
    return gebot


def durchspielen(pult):
    """Presses the expected call of each of the user's turns; returns the lines."""
    zeilen = []
    while not pult.bidding.isComplete() and pult.counter < len(pult.erklaerung):
        erwartet = pult.erklaerung[pult.counter][0]
        level, wort = pult.gebot_str_uebersetzen(erwartet)
        if level:
            getattr(pult, "btnlevel%s" % level).invoke()
        getattr(pult, KNOPF_FUER[wort.lower()]).invoke()
        rueckmeldung = pult.erklaerung_text.get("1.0", "end-1c").split("\n")[0]
        zeilen.append(u"%s: %s" % (gebot_anzeige(pult, erwartet), rueckmeldung))
        if str(pult.reizung_weiter_button.cget("state")) != "normal":
            break  # the call was not taken
        pult.reizung_weiter_button.invoke()
    return zeilen


if __name__ == "__main__":
    import atexit
    import os
    import shutil
    import tempfile
    import getcwd
    import signal
    if not os.path.isdir(os.path.join(getcwd.app_data_dir(), "logging")):
        # The hand information logs into the application-data directory: a
        # passing one when there is none (nothing is made in the home folder),
        # removed at the end, also after SIGTERM, SIGHUP or Ctrl-C.
        appdata = tempfile.mkdtemp(prefix="kx7reizpult_")
        atexit.register(shutil.rmtree, appdata, True)
        os.makedirs(os.path.join(appdata, "logging"))
        getcwd.set_app_data_dir(appdata)
    for nummer in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(nummer, lambda nummer, rahmen: sys.exit(128 + nummer))
    root = Tkinter.Tk()

    def wache():
        # Python's signal handlers run between Python steps: a timer gives
        # them one while the window waits inside Tk.
        root.after(200, wache)
    root.after(200, wache)
    root.title("Velmora - Reizung")
    root.configure(bg="grey")
    pult = zeige(root, BEISPIEL)
    if "--bildschirmfoto" in sys.argv[1:]:
        # The box after the user's right first call: the praise, the explanation
        # and the call field, as a PNG of the window.
        import subprocess
        root.geometry("+0+0")
        pult.btndouble.invoke()
        root.update()
        ziel = sys.argv[sys.argv.index("--bildschirmfoto") + 1]
        subprocess.check_call(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (
            root.winfo_width(), root.winfo_height(), root.winfo_rootx(), root.winfo_rooty()), "+repage", ziel])
        root.destroy()
    elif "--durchspielen" in sys.argv[1:]:
        for zeile in durchspielen(pult):
            print zeile.encode("utf-8")
        print "Reizung beendet:", pult.bidding.isComplete()
        root.destroy()
    else:
        root.mainloop()
