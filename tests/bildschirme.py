# -*- coding: utf-8 -*-
"""Displays of a suite's own (Xvfb at 1280x1024 and 1920x1080), for the window
tests that a real pointer drives: windows of suites that run at the same time
on a shared display would take the pointer's events away.

    schirm = bildschirme.bildschirm(1280, 1024)   # started once per process
    root = schirm.tk()
    schirm.xdotool("mousemove", 10, 20)

and the helpers of such tests: events handled without hanging, the rectangles
of windows, and counts of the pointer's crossings and of presses.

The servers end with the process (SIGTERM, so no socket stays behind in
/tmp/.X11-unix): Tk keeps a display's connection open until then.
"""
import atexit
import distutils.spawn
import os
import subprocess
import time
import _tkinter
import Tkinter as tk

XDOTOOL = distutils.spawn.find_executable("xdotool")
GROESSEN = [(1280, 1024), (1920, 1080)]

_LAUFEND = {}


class Bildschirm(object):

    def __init__(self, breite, hoehe):
        self.breite, self.hoehe = breite, hoehe
        self.server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "%dx%dx24" % (breite, hoehe),
                                        "-nolisten", "tcp"],
                                       stdout=subprocess.PIPE, stderr=open(os.devnull, "w"))
        self.name = ":" + self.server.stdout.readline().strip()

    def tk(self):
        return tk.Tk(screenName=self.name)

    def env(self):
        return dict(os.environ, DISPLAY=self.name)

    def xdotool(self, *argumente):
        subprocess.check_call([XDOTOOL] + [str(a) for a in argumente], env=self.env())

    def ende(self):
        self.server.terminate()
        self.server.wait()

    def __repr__(self):
        return "%dx%d" % (self.breite, self.hoehe)


def bildschirm(breite, hoehe):
    if (breite, hoehe) not in _LAUFEND:
        schirm = Bildschirm(breite, hoehe)
        _LAUFEND[breite, hoehe] = schirm
        atexit.register(schirm.ende)
    return _LAUFEND[breite, hoehe]


def abarbeiten(widget, hoechstens=3000):
    """Handles the pending events, as update() does, but fails instead of
    hanging when they never end (a window that flickers under the pointer)."""
    for _ in range(hoechstens):
        if not widget.tk.dooneevent(_tkinter.ALL_EVENTS | _tkinter.DONT_WAIT):
            return
    raise AssertionError("the events never end: a window keeps opening and closing under the pointer")


def nachholen(widget):
    """Handles what other tests of the process left pending (thousands of
    events of destroyed widgets on other displays) before a test counts."""
    abarbeiten(widget, hoechstens=1000000)


def pumpen(widget, sekunden, beobachten=None):
    ende = time.time() + sekunden
    while time.time() < ende:
        abarbeiten(widget)
        if beobachten:
            beobachten()
        time.sleep(0.005)


def rechteck(fenster):
    """(x, y, width, height) of a window on the screen."""
    abarbeiten(fenster)
    return fenster.winfo_rootx(), fenster.winfo_rooty(), fenster.winfo_width(), fenster.winfo_height()


def enthaelt(r, x, y):
    return r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3]


def ueberlappen(r, s):
    return r[0] < s[0] + s[2] and s[0] < r[0] + r[2] and r[1] < s[1] + s[3] and s[1] < r[1] + r[3]


def auf_dem_schirm(r, fenster):
    return r[0] >= 0 and r[1] >= 0 and r[0] + r[2] <= fenster.winfo_screenwidth() and \
        r[1] + r[3] <= fenster.winfo_screenheight()


class Zaehler(object):
    """Counts the pointer's crossings of a widget and the presses of a button."""

    def __init__(self, knopf):
        self.enter = self.leave = self.druecke = 0
        knopf.bind("<Enter>", lambda e: self.zaehlen("enter"), "+")
        knopf.bind("<Leave>", lambda e: self.zaehlen("leave"), "+")
        knopf.config(command=lambda: self.zaehlen("druecke"))

    def zaehlen(self, was):
        setattr(self, was, getattr(self, was) + 1)

    def stand(self):
        return self.enter, self.leave, self.druecke


def warten_auf(root, bedingung, sekunden=1.0):
    ende = time.time() + sekunden
    while not bedingung() and time.time() < ende:
        pumpen(root, 0.01)
    return bedingung()


def offen(blase):
    return hasattr(blase, "tw") and bool(blase.tw.winfo_exists()) and bool(blase.tw.winfo_ismapped())
