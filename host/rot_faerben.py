# -*- coding: utf-8 -*-
"""Colours the heart and diamond symbols of a Tk text widget red.

    RotFaerben().farbsymbole_rot_einfaerben(text_widget)

Every U+2665 (heart) and U+2666 (diamond) in the widget's whole content gets
the tag "rot_faerben" with a red foreground.  The tag is raised above the
widget's other tags, so the red wins over their colours while their fonts
stay.  Tagging does not change the content, so a widget in state "disabled"
is coloured as well.  Spades and clubs keep their colour.
"""

ROT_SYMBOLE = (u"\u2665", u"\u2666")
TAG = "rot_faerben"


class RotFaerben(object):

    def farbsymbole_rot_einfaerben(self, widget):
        widget.tag_configure(TAG, foreground="red")
        for symbol in ROT_SYMBOLE:
            start = "1.0"
            while True:
                stelle = widget.search(symbol, start, stopindex="end")
                if not stelle:
                    break
                start = "%s + 1 chars" % stelle
                widget.tag_add(TAG, stelle, start)
        widget.tag_raise(TAG)
