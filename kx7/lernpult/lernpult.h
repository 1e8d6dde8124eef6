// KarteikartenGui: the flash-card statistics view. It creates and configures
// the flash-card manager, fetches the next card and computes the learning
// figures that the main program shows. One file per group of methods.
#pragma once

#include "py/class_call.h"
#include "py/module.h"

namespace kx7::lernpult {

// The card class, while a call of it by keywords may be made by position
// (taken in the module body, and again when the class was put in its place or changed).
py::PositionalCall& karteikarte_nach_positionen();

// --- set-up and card fetching (karteikarten_gui.cpp) -------------------------
void KarteikartenGui_init(py::Object self);
void KarteikartenGui_erstelle_neue_karteikartenverwaltung(py::Object self, py::Object kontinuierliches_lernen,
                                                           py::Object vorauslernen, py::Object nur_neue);
void KarteikartenGui_set_vorauslernen(py::Object self, py::Object amount);
void KarteikartenGui_aendere_lzv_einstellungen(py::Object self);
void KarteikartenGui_test(py::Object self);
bool KarteikartenGui_check_continuous_learning(py::Object self);
py::Object KarteikartenGui_make_karteikarte(py::Object self);
py::Object KarteikartenGui_get_startzeit_tag(py::Object self);
py::Object KarteikartenGui_get_haendesammlung(py::Object self, py::Object modulname);

// --- learning time and success report (lernerfolg.cpp) -----------------------
py::Object KarteikartenGui_gesamte_lerndauer_berechnen(py::Object self, py::Object reizungsanzahl,
                                                       py::Object karteikartenanzahl);
py::Object KarteikartenGui_berechne_press_good_ausstehend(py::Object self);
py::Object KarteikartenGui_lernerfolg(py::Object self, py::Object heute);

// --- per-day metadata queries (tageswerte.cpp) -------------------------------
py::Object KarteikartenGui_get_cards_metadata(py::Object self, py::Object metadata, py::Object key);
py::Object KarteikartenGui_get_karten_metadata_heute(py::Object self, py::Object metadata, py::Object key);
long KarteikartenGui_get_anzahl_metadata_heute(py::Object self, py::Object metadata, py::Object key);
py::Object KarteikartenGui_get_anzahl_metadata_heute_nur_zahl(py::Object self, py::Object metadata, py::Object key);
py::Object KarteikartenGui_get_due_anonyme_haendesammlung(py::Object self, py::Object haendesammlung);

// --- progress percentages (prozente.cpp) -------------------------------------
py::Object KarteikartenGui_get_prozent_karten_ausstehend_heute_alle(py::Object self);
py::Object KarteikartenGui_get_prozent_karten_ausstehend_heute_ein_thema(py::Object self, py::Object metadata,
                                                                         py::Object karten, py::Object name,
                                                                         py::Object haendesammlung);
py::Object KarteikartenGui_get_prozent(py::Object self, py::Object anzahl_karte_erfolgreich_gelernt,
                                       py::Object gesamt);
py::Object KarteikartenGui_get_prozent_neue_heute_erfolgreich_gelernt(py::Object self, py::Object sammlung);
py::Object KarteikartenGui_get_prozent_karten_gelernt(py::Object self);

void define_KarteikartenGui(py::Module& m);

// --- shared helpers ------------------------------------------------------------
// Every walk over a card dict skips its key "metadata", which holds no card.

// The view's manager; AttributeError when the view has none yet.
inline py::Object lzv(const py::Object& self) { return self.get("lzv"); }

// `round(x, stellen)` of the runtime: a float, halves away from zero.
inline py::Object runden(const py::Object& x, int stellen) { return py::builtin("round")(x, stellen); }

// `float(x)` of the runtime.
inline py::Object als_float(const py::Object& x) { return py::builtin("float")(x); }

// Successes against a total in per cent, rounded to two decimals; `bei_null`
// when the total is 0.
inline py::Object prozent(const py::Object& erfolge, const py::Object& gesamt, const py::Object& bei_null) {
    if (gesamt == py::Object(0)) return bei_null;
    py::Object anteil = als_float(erfolge) * py::Object(100.0);  // the successes are converted first
    return runden(anteil / als_float(gesamt), 2);
}

}  // namespace kx7::lernpult
