// The lesson hand `Hand`: the steps of its constructor and its methods, spread
// over the files hand*.cpp by concern, and the small helpers they share.
#pragma once

#include "py/global.h"
#include "py/guard.h"
#include "py/module.h"

namespace kx7::blattkunde::hand {

using py::global;  // a module global of blattkunde, looked up now

// Whether the type of `o` is exactly the built-in type `name` (no subclass).
inline bool exact(const py::Object& o, const char* name) { return o.type().is(py::builtin(name)); }

// The seat words in the order of the hands (West, North, East, South).
constexpr const char* kSeats[] = {"west", "nord", "ost", "sued"};

// `Enum(*vorgabe, value_type=WeakEnumValue)`: an enumeration of the preference's
// elements (a dict gives its keys).
py::Object enumeration(const py::Object& vorgabe);

// The steps of the constructor, in their order.
void read_hands(py::Object self, const py::Object& record, const py::Object& zahl);           // step 2
void read_variants(py::Object self, const py::Object& objekt);                                // step 3
void read_discards(py::Object self, const py::Object& record, const py::Object& objekt);      // step 4
void read_leads(py::Object self, const py::Object& record, const py::Object& objekt);         // step 5
void build_value_tables(py::Object self, const py::Object& record);                           // step 6
void read_solution(py::Object self, const py::Object& record);                                // step 7
void read_conditions(py::Object self, const py::Object& record);                              // step 8
void read_signals(py::Object self, const py::Object& record);                                 // step 10

// Methods.
py::Object make_lead(py::Object self, py::Object record, py::Object zahl);
py::Object erstelle_abwuerfe(py::Object self, py::Object abwurfsobjekt);
py::Object check_cardliste(py::Object self, py::Object liste);
py::Object card_to_str(py::Object self, py::Object liste);
py::Object getstate(py::Object self, py::Object statenr);
py::Object gethypstate(py::Object self, py::Object statenr, py::Object hypstatenr);

}  // namespace kx7::blattkunde::hand
