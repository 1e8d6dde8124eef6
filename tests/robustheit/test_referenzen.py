# -*- coding: utf-8 -*-
"""The entry points the main program calls most keep no reference to what
they are given, when they succeed and when they fail: run many times, they
leave every argument's reference count as it was."""
import unittest

from hilfen import Umgebung, Lade, referenzen_bleiben
from kx7 import blattkunde
from kx7.Zeilenfalter import Zeilenfalter


def neu(text):
    """A text object of its own, not shared with constants of this module."""
    return "".join(list(text))


class Referenzen(Umgebung):

    def test_wrapping_a_text_list(self):
        texte = [neu(u"Mit 5+\u2660 und 4\u2665 zeigt man (siehe oben) eine starke Hand, "), neu("(fett)"),
                 neu(u"\n$Zeilenumbruch$Weiter.")]
        gut = [(texte[0], texte[1]), [texte[2], None, texte[1]]]
        schlecht = [(texte[0], texte[1]), (texte[2],)]
        referenzen_bleiben(self, lambda: Zeilenfalter(laenge=30).zerkleinere_textliste(gut), gut, *texte)
        referenzen_bleiben(self, lambda: Zeilenfalter(laenge=30).zerkleinere_textliste(schlecht), schlecht, *texte)
        referenzen_bleiben(self, lambda: Zeilenfalter(laenge=30).zerkleinere_textliste([(None, None)]))

    def test_translating_an_auction(self):
        self.modul()
        self.wahl_schreiben(self.appdata + "modules\\Kurs1.qlx")
        h = blattkunde.handinfogetter(1, hand=self.lader().get_haendenrdictalt()[1])
        gebote = [neu("1Coeur"), (neu("X"), neu("Erklaerung")), neu("2SA"), neu("pass")]
        referenzen_bleiben(self, lambda: h.uebersetze_reizung(gebote), gebote, *gebote)
        referenzen_bleiben(self, lambda: h.erstelle_reizungstext(gebote), gebote, *gebote)

    def test_the_cipher(self):
        text = neu("Klartext einer Lektion" * 10)
        referenzen_bleiben(self, lambda: Lade().entschluesseln(string=Lade().verschluesseln(string=text)), text)


if __name__ == "__main__":
    unittest.main()
