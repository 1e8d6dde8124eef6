// The tooltip `Hinweisblase` of kx7.hinweisblase: a borderless window that
// shows a marked-up bridge text while the pointer is over a widget.
#pragma once

#include "py/module.h"

namespace kx7::hinweisblase {

// The tooltip's font texts: the Text widget's tags carry one of them.
constexpr const char* kSchrift = "Purisa, 24";
constexpr const char* kSchriftFett = "Purisa, 24 bold";

// The format words that mark a piece of a text list.
constexpr const char* kFett = "(fett)";
constexpr const char* kInnereFolge = "(innseq)";
constexpr const char* kFolge = "(seq)";
constexpr const char* kInnereWahl = "(innseqtausche)";
constexpr const char* kWahl = "(seqtausche)";

// Object and window (hinweisblase.cpp).
void Hinweisblase_init(py::Object self, py::Object widget, py::Object text, py::Object option, py::Object x,
                       py::Object y, py::Object markierung_innere_seq, py::Object markierung_seq,
                       py::Object max_width, py::Object max_height);
void Hinweisblase_enter(py::Object self, py::Object event);
void Hinweisblase_close(py::Object self, py::Object event);
void Hinweisblase_destroy(py::Object self, py::Object event);

// Markers, alternatives and lowered card sequences (markierung.cpp).
py::Object Hinweisblase_change_inn_seq(py::Object text, py::Object markierung_innere_seq);
py::Object Hinweisblase_tausche_innere_seq(py::Object text, py::Object markierung_innere_seq);
py::Object Hinweisblase_tausche_seq(py::Object text, py::Object markierung_seq);
py::Object Hinweisblase_change_seq(py::Object text, py::Object markierung_seq);
py::Object Hinweisblase_textliste_richtige_markierung(py::Object self, py::Object textliste);

// Measuring lines and widths (messung.cpp).
py::Object Hinweisblase_berechne_anzahl_zeilen(py::Object self, py::Object label);
py::Object Hinweisblase_anzahl_angezeigte_zeilen(py::Object self, py::Object label);
py::Object Hinweisblase_text_laenge_fitten(py::Object self, py::Object textliste, py::Object font,
                                           py::Object groesse_fenster);
py::Object Hinweisblase_max_zeichen_berechnen(py::Object textliste, py::Object font, py::Object groesse,
                                              py::Object root_winfo_width, py::Object groesse_fenster,
                                              py::Object korrektur);
// Shows the withdrawn tooltip window `tw` of `widget` at (x, y), or, where
// that would put it over the widget or under the pointer, below, above or
// beside the widget; `begrenzt` tells whether a maximum size was set for it
// (platzierung.cpp).
void fenster_platzieren(const py::Object& widget, const py::Object& tw, long x, long y, bool begrenzt);

// A fresh count operation of Tk's Text class: the widget's "count" command,
// options prefixed with "-", the result as Tk gives it.
py::Object count_monkeypatch();

void define_Hinweisblase(py::Module& m);

}  // namespace kx7::hinweisblase
