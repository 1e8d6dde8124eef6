# -*- coding: utf-8 -*-
"""The module chooser of the trainer: a window that lists the installed
lesson modules, one button each, with a bar that shows how many of them the
trainer has already taken note of.

The lesson-module loader gives it a top-level window to fill:

    waehler = ModuleButtonsLader(root=fenster)
    waehler.create_window(root=fenster)
    waehler.progressbar_anpassen()
    root.wait_window(fenster)        # returns once the chooser closed
    waehler.path                     # D + "modules\\Kurs.qlx", or "" / None

A module counts as installed when its file ``<name>.qlx`` lies in the
``modules`` directory of the application-data directory and its data
directory ``<name>dat`` in the ``moduldata`` directory.  Choosing a module
leaves its path in ``path`` in the form of the lesson choice file (the
application-data directory, "modules\\" and the file name) and destroys the
window; "Abbrechen" leaves the empty text, closing the window leaves None.
"""

import json
import os

import Tkinter
import ttk

from getcwd import GetCwd

__all__ = ["ModuleButtonsLader", "installierte_module"]

TITEL = u"Händesammlung auswählen"
HINWEIS = u"Welche Händesammlung möchten Sie starten?"
KEINE = u"Es ist keine Händesammlung installiert."
ABBRECHEN = u"Abbrechen"


def installierte_module(verzeichnis):
    """The installed module files of the application-data directory, sorted."""
    module = os.path.join(verzeichnis, "modules")
    daten = os.path.join(verzeichnis, "moduldata")
    if not os.path.isdir(module):
        return []
    gefunden = []
    for eintrag in sorted(os.listdir(module)):
        if eintrag.endswith(".qlx") and os.path.isdir(os.path.join(daten, eintrag.split(".qlx")[0] + "dat")):
            gefunden.append(eintrag)
    return gefunden


def bekannte_module(verzeichnis):
    """The module file names of the module history, or [] when it cannot be read."""
    try:
        with open(os.path.join(verzeichnis, "settings", "gespielte_module.eps"), "rb") as f:
            inhalt = f.read()
        liste = json.loads(inhalt) if inhalt else []
    except (IOError, ValueError):
        return []
    return liste if isinstance(liste, list) else []


def _als_text(name):
    return name if isinstance(name, unicode) else name.decode("utf-8", "replace")


class ModuleButtonsLader(object):
    """Fills a given window with one button per installed module."""

    def __init__(self, root=None):
        self.root = root
        self.path = None
        self.module = []
        self.knoepfe = {}
        self.fortschritt = None
        self.verzeichnis = None

    def create_window(self, root=None):
        if root is not None:
            self.root = root
        fenster = self.root
        self.verzeichnis = GetCwd().get_app_data_dir()
        self.module = installierte_module(self.verzeichnis)
        fenster.title(TITEL)
        fenster.protocol("WM_DELETE_WINDOW", self.schliessen)

        rahmen = Tkinter.Frame(fenster, padx=24, pady=18)
        rahmen.pack(expand=True)   # in the middle of the maximised window
        Tkinter.Label(rahmen, text=HINWEIS if self.module else KEINE,
                      font=("Helvetica", 14, "bold")).pack(anchor="w", pady=(0, 12))
        for name in self.module:
            knopf = Tkinter.Button(rahmen, text=_als_text(name.split(".qlx")[0]), width=32, anchor="w",
                                   command=lambda n=name: self.waehle(n))
            knopf.pack(anchor="w", pady=2)
            self.knoepfe[name] = knopf
        self.fortschritt = ttk.Progressbar(rahmen, orient="horizontal", length=320, mode="determinate")
        self.fortschritt.pack(anchor="w", pady=(16, 4))
        self.fortschritt_text = Tkinter.Label(rahmen, text="")
        self.fortschritt_text.pack(anchor="w")
        Tkinter.Button(rahmen, text=ABBRECHEN, command=self.abbrechen).pack(anchor="e", pady=(16, 0))

    def progressbar_anpassen(self):
        """Shows the share of installed modules that the history knows; returns it (0.0 to 1.0)."""
        bekannt = set(_als_text(n) for n in bekannte_module(self.verzeichnis or GetCwd().get_app_data_dir()))
        gezaehlt = len([n for n in self.module if _als_text(n) in bekannt])
        anteil = float(gezaehlt) / len(self.module) if self.module else 0.0
        if self.fortschritt is not None:
            self.fortschritt["maximum"] = max(len(self.module), 1)
            self.fortschritt["value"] = gezaehlt
            self.fortschritt_text.configure(text=u"%d von %d Händesammlungen bekannt" % (gezaehlt, len(self.module)))
        return anteil

    def waehle(self, name):
        """Chooses the module file ``name`` and closes the chooser."""
        self.path = self.verzeichnis + "modules\\" + name
        self.root.destroy()

    def abbrechen(self):
        self.path = ""
        self.root.destroy()

    def schliessen(self):
        self.path = None
        self.root.destroy()
