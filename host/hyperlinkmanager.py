# -*- coding: utf-8 -*-
"""Stand-in for the main program's hyperlink manager: makes text inserted into
a Tk text widget clickable.

    manager = HyperlinkManager(text_widget)
    text_widget.insert(INSERT, "www.example", manager.add(callback))

A click on the inserted text calls callback() with no arguments. Every
manager on one widget uses tag names of its own ("hyper-<n>"), so managers
made later for the same widget do not disturb the links of earlier ones.
"""
import itertools

_zaehler = itertools.count(1)


class HyperlinkManager(object):

    def __init__(self, text):
        self.text = text
        self.text.tag_config("hyper", foreground="blue", underline=1)
        self.text.tag_bind("hyper", "<Enter>", self._enter)
        self.text.tag_bind("hyper", "<Leave>", self._leave)
        self.links = {}

    def add(self, action):
        """Registers action and returns the tags to give to insert()."""
        tag = "hyper-%d" % next(_zaehler)
        self.links[tag] = action
        self.text.tag_bind(tag, "<Button-1>", lambda event, action=action: action())
        return "hyper", tag

    def _enter(self, event):
        self.text.config(cursor="hand2")

    def _leave(self, event):
        self.text.config(cursor="")
