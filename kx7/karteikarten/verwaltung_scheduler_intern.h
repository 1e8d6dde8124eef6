// The answer scheduler's services that its files call directly.
#pragma once

#include "py/module.h"

namespace kx7::karteikarten {

// Raises today's counter `key` of the current collection by one.
void update_um_1(const py::Object& self, const py::Object& key);
// Whole days by which the card's answer comes after its due time, 0 or more.
py::Object tage_verspaetet(const py::Object& card);
// A learning step in minutes (a number or a text holding one) as a real number of days.
py::Object minutes_to_days(const py::Object& minutes);
// The step-and-ease transitions of one answer after its bookkeeping: the
// next interval in days, "done" or None.
py::Object uebergang(const py::Object& self, const py::Object& card, const py::Object& response, bool echt,
                     const py::Object& delay);

}  // namespace kx7::karteikarten
