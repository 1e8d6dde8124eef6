# -*- coding: utf-8 -*-
"""Stand-in for the main program's controller, as the display-state selection sees it.

It holds the current lesson hand as ``ai.handstart.hand``, the numbers of the
current solution state and hypothetical state, the mode flag ``zq_modus``,
the value of the four-button option menu, and receives the quote and the
instruction to display:

    steuerung = Steuerung(hand, statenr=2, hypstatenr=1)
    steuerung.optionmenu_wert = "Rot"      # what the option menu shows
    kx7.zustandswahl.entscheide_welcher_state(steuerung)
    steuerung.statequote, steuerung.state_anweisung
"""


class _Ebene(object):
    """One level of the controller's object chain (``ai``, ``handstart``)."""

    def __init__(self, **attribute):
        self.__dict__.update(attribute)


class Steuerung(object):

    def __init__(self, hand, statenr=1, hypstatenr=1, zq_modus=False, optionmenu_wert=None):
        self.ai = _Ebene(handstart=_Ebene(hand=hand))
        self.statenr = statenr
        self.hypstatenr = hypstatenr
        self.zq_modus = zq_modus
        self.optionmenu_wert = optionmenu_wert
        self.statequote = ""
        self.state_anweisung = None

    @property
    def hand(self):
        return self.ai.handstart.hand

    def vier_button_optionmenu_wert_ermitteln(self):
        """The value currently chosen in the four-button option menu."""
        return self.optionmenu_wert
