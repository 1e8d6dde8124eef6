# -*- coding: utf-8 -*-
"""Forced line breaks in the text-list wrapper: the marker "$Zeilenumbruch$"
in a text counts its characters while lines are fitted and becomes a line
break in the fragments; a fragment after a forced line break goes on with
its first character; no character is lost and the marker never shows, also
where a long word's cut or a held suit symbol meets it."""
import random
import unittest

from kx7.Zeilenfalter import Zeilenfalter

MARKE = u"$Zeilenumbruch$"


def zeichen(text):
    """The characters that show, without blanks, line breaks and markers."""
    return u"".join(text.replace(MARKE, u"").split())


class MarkerInText(unittest.TestCase):

    def test_fragments(self):
        faelle = [
            # (width, text) -> (fragments, open line afterwards)
            ((30, u"Eins $Zeilenumbruch$Zwei"), ([u" Eins ", u"\nZwei"], u"Eins $Zeilenumbruch$Zwei")),
            # the marker's 15 characters fill the line: "und" is all that fits after it
            ((30, u"Ein langer Satz mit vielen Woertern $Zeilenumbruch$und weiter geht es hier"),
             ([u" Ein langer Satz mit vielen", u"\n", u" Woertern ", u"\nund", u"\n", u" weiter geht es hier"],
              u"weiter geht es hier")),
            # a marker at the start of a wrapped line, and a line break in the text
            ((30, u"Eins zwei drei vier $Zeilenumbruch$fuenf"), ([u" Eins zwei drei vier", u"\nfuenf"], u"\nfuenf")),
            ((70, u"a\nb"), ([u" a", u"\nb"], u"\nb")),
            ((70, u"a\n   b"), ([u" a", u"\nb"], u"\n  b")),
            ((70, u"a\n \nb"), ([u" a", u"\n", u"\nb"], u"\nb")),
            # a long word cut by the wrap inside the marker: the marker stays whole
            ((30, u"x" * 25 + MARKE + u"y" * 15), ([u" " + u"x" * 25, u"\n" + u"y" * 15], u"\n" + u"y" * 15)),
            # a suit symbol before the marker stays on the line the break ends
            ((30, u"Ich zeige 5♠ $Zeilenumbruch$Text"), ([u" Ich zeige 5♠", u"\nText"], u"\nText")),
            ((30, u"Das ist ein Text mit gut 5+♠$Zeilenumbruch$Weiter"),
             ([u" Das ist ein Text mit gut", u"\n", u" 5+♠", u"\nWeiter"], u"5+♠$Zeilenumbruch$Weiter")),
            # a long fragment that ends with the marker: the marker still breaks
            ((100, u"Ein Satz, der lang genug ist, um mehr als dreissig Zeichen $Zeilenumbruch$"),
             ([u" Ein Satz, der lang genug ist, um mehr als dreissig Zeichen ", u"\n"],
              u"Ein Satz, der lang genug ist, um mehr als dreissig Zeichen $Zeilenumbruch$")),
        ]
        for (breite, text), (fragmente, offen) in faelle:
            z = Zeilenfalter(laenge=breite)
            self.assertEqual(z.wrap_text(text), fragmente, repr(text))
            self.assertEqual(z.letzter_text, offen, repr(text))

    def test_random_texts_keep_every_character_and_every_break(self):
        woerter = [u"Pik", u"Herz", u"5+♠", u"4♥", u"(Coeur", u"Karo)", u"und,", u"Reizung.", MARKE, MARKE,
                   u"\n", u"Gegenreizungsmoeglichkeit", u"x" * 33, u"A" + MARKE + u"B", u"zeigt"]
        rnd = random.Random(34)
        for _ in range(1500):
            breite = rnd.choice([30, 40, 70])
            stuecke = [(u" ".join(rnd.choice(woerter) for _ in range(rnd.randint(1, 14))), rnd.choice([None, "(fett)"]))
                       for _ in range(rnd.randint(1, 4))]
            zeilen, _ = Zeilenfalter(laenge=breite).zerkleinere_textliste(stuecke)
            gezeigt = u"".join(t for t, _ in zeilen)
            fall = (breite, stuecke, zeilen)
            self.assertNotIn(u"$", gezeigt, fall)
            self.assertEqual(zeichen(gezeigt), zeichen(u"".join(t for t, _ in stuecke)), fall)
            for z in [Zeilenfalter(laenge=breite)]:
                for text, _ in stuecke:
                    for fragment in z.wrap_text(text.rstrip(u"\n")):
                        self.assertFalse(fragment.lstrip(u"\n").startswith(u" ") and fragment.startswith(u"\n"),
                                         (fall, fragment))
            # every forced break of the text still breaks
            umbrueche = sum(t.rstrip(u"\n").count(MARKE) + t.rstrip(u"\n").count(u"\n") for t, _ in stuecke)
            self.assertGreaterEqual(gezeigt.count(u"\n"), umbrueche, fall)


if __name__ == "__main__":
    unittest.main()
