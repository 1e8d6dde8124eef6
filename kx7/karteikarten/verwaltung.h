// Karteikartenverwaltung, the flash-card manager: one class whose members are
// grouped by concern, each group in files of its own.
#pragma once

#include "py/module.h"

namespace kx7::karteikarten {

// Construction, state switches, scheduler settings and the test scenarios.
void add_verwaltung_konfiguration(py::Class& cls);
// Per-day metadata, card events, new cards due, forgotten-cards mode, the history store.
void add_verwaltung_tagesdaten(py::Class& cls);
// Choosing the next card.
void add_verwaltung_auswahl(py::Class& cls);
// The answer scheduler and the button labels.
void add_verwaltung_scheduler(py::Class& cls);

}  // namespace kx7::karteikarten
