# -*- coding: utf-8 -*-
"""Quote converter: turns the markup of a quote or tooltip text into a text list.

Markup: a format word in round brackets switches the format of the text that
follows it, its closing form switches back to plain text:

    "Spielen Sie (fett)Pik As(/fett) aus"
    -> [("Spielen Sie ", None), ("Pik As", "(fett)"), (" aus", None)]

Format words: "(fett)" (bold), "(seq)" and "(innseq)" (a card sequence that
is shown one rank lower when the tooltip's marker asks for it),
"(seqtausche)" and "(innseqtausche)" (two alternatives "erste//zweite", of
which the tooltip's marker picks one).  Formats do not nest: a new opening
word ends the open format; a closing word must close the open format.

A text without any format word is returned unchanged, and shown as plain text.
Pieces keep the kind of the input (str or unicode); empty pieces are dropped.
A text that holds only format words gives the empty text, never an empty list.

    statequote_formatierung_auslesen().text_umwandeln(text)
"""

import re

FORMATE = ("(fett)", "(seq)", "(innseq)", "(seqtausche)", "(innseqtausche)")

_MARKE = re.compile(r"\((/?)(fett|seq|innseq|seqtausche|innseqtausche)\)")


class statequote_formatierung_auslesen(object):

    def text_umwandeln(self, text):
        if not isinstance(text, basestring):
            raise TypeError("Zitat muss ein Text sein, nicht %s" % type(text).__name__)
        if not _MARKE.search(text):
            return text
        stuecke = []
        format_offen = None
        anfang = 0
        for marke in _MARKE.finditer(text):
            self._stueck_anhaengen(stuecke, text[anfang:marke.start()], format_offen)
            anfang = marke.end()
            schliessend, wort = marke.group(1), "(%s)" % marke.group(2)
            if not schliessend:
                format_offen = wort
            elif format_offen == wort:
                format_offen = None
            else:
                raise ValueError("Markierung (/%s) an Stelle %d schliesst %s nicht: %r"
                                 % (marke.group(2), marke.start(),
                                    format_offen or "kein offenes Format", text))
        self._stueck_anhaengen(stuecke, text[anfang:], format_offen)
        if not stuecke:
            return text[:0]
        return stuecke

    @staticmethod
    def _stueck_anhaengen(stuecke, teil, format_):
        if teil:
            stuecke.append((teil, format_))
