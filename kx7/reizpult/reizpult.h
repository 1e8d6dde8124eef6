// The bidding box Reizpult: one C++ function per method, each in the file of
// its concern, and the small helpers they share. The module body assembles
// the class from them in a fixed order.
#pragma once

#include "py/global.h"
#include "py/guard.h"
#include "py/module.h"

namespace kx7::reizpult {

// A module global (Tk names, bridge model classes, the main program's
// classes, vlog, random, deepcopy), looked up when it is used so that the
// main program and tests can replace it.
using py::global;

// --- texts of either kind ----------------------------------------------------

// Whether the value is a byte string of exactly the type str / a unicode text.
bool ist_bytetext(const py::Object& v);
bool ist_unicode(const py::Object& v);

// The text form of a value: a unicode text stays as it is (so that lesson
// texts from JSON never meet the ASCII codec), anything else is str(value).
py::Object textform(const py::Object& v);

// a + b for two texts. When one of them is unicode, a byte string beside it
// is decoded as UTF-8 (undecodable bytes become U+FFFD) before they are
// joined; two byte strings stay a byte string. Anything that is no text is
// joined by Python's own `+`, with its TypeError.
py::Object verbinden(const py::Object& a, const py::Object& b);

// text.replace(alt, "") for every `alt` of the list, in order, by the text's
// own `replace` (a value without one raises AttributeError).
py::Object ohne(py::Object text, std::initializer_list<const char*> alt);

// Whether a Tk option value ("state" of a widget, a str or a Tcl_Obj) is the
// given state name.
bool ist_zustand(const py::Object& wert, const char* zustand);

// The entry of `erklaerung` at `counter`, both read from the box now.
inline py::Object aktueller_eintrag(const py::Object& self) {
    return self.get("erklaerung")[self.get("counter")];
}

// A call text ("3Coeur", "pass", "XX") as the box names it to the user
// ("3\u2665", "Pass", "Rekontra"); a text it cannot read stays as it is
// (gebotsanzeige.cpp).
py::Object gebot_benennen(const py::Object& self, const py::Object& gebot);

// --- the methods, in the order of the class body -----------------------------

// state (zustand.cpp)
void Reizpult_init(py::Object self, py::Object gebotsliste, py::Object erklaerung, py::Object teiler,
                   py::Object player, py::Object spieler_muss_gebot_abgeben, py::Object font,
                   py::Object buttonfarbe, py::Object hintergrundfarbe, py::Object hintergrundfarbe_loesungstext,
                   py::Object nur_reizung);
void Reizpult_unset_gebot(py::Object self);

// the panel (panel.cpp) and its rebuilt explanation area (erklaerung_neu.cpp)
void Reizpult_construct(py::Object self, py::Object innerroot, py::Object font);
void Reizpult_nur_erklaerung_anzeigen_graphisch(py::Object self);
// The explanation text keeps its width of `zeichen_erklaerungstext`
// characters where the box fits the screen; on a narrower screen it gets as
// many characters as let the box fit, as the tips window's text field does
// (panel.cpp).
void erklaerung_einpassen(const py::Object& self);

// buttons as a group, continue and undo (knoepfe.cpp)
void Reizpult_make_bindings(py::Object self, py::Object event);
void Reizpult_set_undo(py::Object self);
void Reizpult_color_active_buttons(py::Object self);
void Reizpult_set_cursor_in_erklaerung_text_true(py::Object self, py::Object event);
void Reizpult_set_cursor_in_erklaerung_text_false(py::Object self, py::Object event);
void Reizpult_enable_weiter(py::Object self, py::Object event);
void Reizpult_reizung_weiter_button_erstellen(py::Object self);
void Reizpult_reizung_buttons_ausgrauen(py::Object self, py::Object event);
py::Object Reizpult_get_buttonliste(py::Object self);
void Reizpult_disable_buttons(py::Object self);
void Reizpult_enable_buttons(py::Object self);

// explanation text and system notes (erklaerung.cpp)
void Reizpult_anmerkungen_anzeigen(py::Object self, py::Object event);
void Reizpult_text_einfuegen(py::Object self, py::Object text, py::Object widget);
py::Object Reizpult_get_system(py::Object self);
bool Reizpult_system_angaben_vorhanden(py::Object self);
void Reizpult_system_vorgaben_einsetzen(py::Object self);
void Reizpult_erklaerung_anzeigen_text_schoen_machen(py::Object self, py::Object text);
void Reizpult_erklaerung_anzeigen(py::Object self, py::Object erklaerung, py::Object richtig, py::Object gratulation,
                                  py::Object modus, py::Object eigentlich_richtig,
                                  py::Object eigentlich_richtig_existiert_und_ist_anders);

// call texts (gebotstexte.cpp) and call objects (gebotsobjekt.cpp)
bool Reizpult_gebot_vollstaendig(py::Object self);
void Reizpult_make_gebot_text_aendern(py::Object self, py::Object level, py::Object farbeneu);
py::Object Reizpult_gebot_uebersetzen(py::Object self, py::Object gebot);
py::Object Reizpult_gebot_str_uebersetzen(py::Object self, py::Object gebot);
py::Object Reizpult_gebot_dict_uebersetzen(py::Object self, py::Object gebot);
py::Object Reizpult_gebot_vereinheitlichen(py::Object self, py::Object gebot);
py::Object Reizpult_gebot_in_objekt(py::Object self, py::Object level, py::Object farbe);

// composing a call: the handlers (eingabe.cpp) and the chosen-call field (gebotsanzeige.cpp)
void Reizpult_set_level(py::Object self, py::Object event, py::Object level, py::Object button);
void Reizpult_set_farbe(py::Object self, py::Object event, py::Object farbe, py::Object button);
py::Object Reizpult_make_gebot(py::Object self);
void Reizpult_ihr_gebot_button_aendern(py::Object self, py::Object text);

// highlighting (markierung.cpp)
// The button `knopf` of the box loses its mark: the box's colour at rest, Tk's
// own colour under the pointer.
void markierung_entfernen(const py::Object& self, const char* knopf);
void Reizpult_set_color_level(py::Object self, py::Object level);
void Reizpult_set_color_farbe(py::Object self, py::Object farbe);
void Reizpult_reset_color_buttons(py::Object self);
void Reizpult_reset_levels(py::Object self);
void Reizpult_reset_strains(py::Object self);

// feedback lines (rueckmeldung.cpp)
py::Object Reizpult_bereinige_text(py::Object self, py::Object text);
py::Object Reizpult_get_gratulationsmodus(py::Object self, py::Object richtig);
py::Object Reizpult_feedback_text_randomisieren(py::Object self, py::Object gewonnen, py::Object modus,
                                                py::Object eigentlich_richtig,
                                                py::Object eigentlich_richtig_existiert_und_ist_anders);

// the auction: replay (abarbeiten.cpp), legal calls (gueltige_gebote.cpp)
py::Object Reizpult_gebotsliste_abarbeiten(py::Object self, py::Object event, py::Object gebotsliste,
                                           py::Object wie_oft_hat_spieler_gereizt,
                                           py::Object wie_oft_soll_spieler_reizen);
void Reizpult_valid_bids_graphisch_darstellen(py::Object self);

// judging and submitting a call (pruefen.cpp, abgeben.cpp)
py::Object Reizpult_gebot_pruefen(py::Object self, py::Object gebot);
py::Object Reizpult_gebot_abgeben(py::Object self, py::Object event, py::Object richtig_ohne_pruefung,
                                  py::Object spieler_trifft_auswahl, py::Object richtig_ohne_pruefung_mit_erklaerung,
                                  py::Object gratulation);

}  // namespace kx7::reizpult
