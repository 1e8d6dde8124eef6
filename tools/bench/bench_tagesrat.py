# -*- coding: utf-8 -*-
"""Tip preparation of the tips window against the same steps in plain Python."""
import Tkinter

from kx7 import tagesrat


class TippsPy(object):
    def text_trennen(self, text=None):
        return text.split("$link")

    def beautify_tipp(self, textstring=None):
        if not textstring:
            return ""
        textstring = textstring.replace("  ", " ")
        textstring = textstring.replace("\n", "")
        textstring = textstring.replace("$n$", "\n")
        return self.text_trennen(text=textstring)


_root = []


def cases(n):
    if not _root:
        _root.append(Tkinter.Tk())  # the tips' fonts need a Tk root
    cpp = tagesrat.Tipps()
    texte = [cpp.get_tip(1 + i % 9) for i in range(n)]
    py = TippsPy()
    yield ("beautify_tipp over n tips",
           lambda: [cpp.beautify_tipp(textstring=t) for t in texte],
           lambda: [py.beautify_tipp(textstring=t) for t in texte])
