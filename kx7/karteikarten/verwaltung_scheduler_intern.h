// The answer scheduler's services that its files call directly.
#pragma once

#include "py/local_time.h"
#include "py/module.h"

namespace kx7::karteikarten {

// self.due_fudge_nochmal_aendern(card), directly while it is the class's own.
void fudge_nochmal_aendern(const py::Object& self, const py::Object& card);
// Raises today's counter `key` of the current collection by one.
void update_um_1(const py::Object& self, const py::Object& key);
// Raises today's counter `key` of `sammlung` by one: for an answer that has
// found its current collection already.
void update_um_1_in(const py::Object& sammlung, const py::Object& key);
// Whole days by which the card's answer comes after its due time, 0 or more.
py::Object tage_verspaetet(const py::Object& card);
// Local date and time in microseconds on a continuous scale of wall-clock
// time: of a time stamp's local time (py::local_time, as
// datetime.fromtimestamp reads it), and of a date-time object.
long long lokale_mikrosekunden(const py::LocalTime& zeit);
long long lokale_mikrosekunden(const py::Object& datum);
// The whole days from `von` to `bis` on that scale, rounded down (timedelta.days).
long long ganze_tage(long long von, long long bis);
// The named calls self.update_um_1(key=...), self._tage_verspaetet(card=...)
// and self.minutes_to_days(minutes): the C++ above while they are the class's
// own methods, the replacement otherwise. zaehle_um_1 books into `sammlung`,
// the current collection that the answer found on entry.
void zaehle_um_1(const py::Object& self, const py::Object& sammlung, const py::Name& key);
py::Object verspaetung(const py::Object& self, const py::Object& card);
py::Object in_tagen(const py::Object& self, const py::Object& minutes);
// Whether minutes_to_days is the class's own (in_tagen then reads the step with float()).
bool eigene_minutes_to_days(const py::Object& self);
// Whether update_um_1 is the class's own (zaehle_um_1 then books through the collection's methods).
bool eigenes_update_um_1(const py::Object& self);
// The class's own methods, as the named calls recognise them (py::is_own).
py::Object Verwaltung_tage_verspaetet(py::Object self, py::Object card);
py::Object Verwaltung_schedule_vorauslernen(py::Object self, py::Object card, py::Object response);
py::Object Verwaltung_schedule(py::Object self, py::Object event, py::Object card, py::Object response,
                               py::Object test);
// float(x) as Python converts a setting or card field: a text holding a number is read.
double reell(const py::Object& x);
// A plain int, bool or float: arithmetic on it cannot raise, and as_double reads it.
bool ist_schlichte_zahl(const py::Object& x);
// A learning step in minutes (a number or a text holding one) as a real number of days.
py::Object minutes_to_days(const py::Object& minutes);
// Whether schedule refuses the answer in the card's state (its ValueError).
bool antwort_abgelehnt(const py::Object& self, const py::Object& card, const py::Object& response);
// The step-and-ease transitions of one answer after its bookkeeping, for the
// card's learning state as schedule read it on entry, with the answer's delay
// in days: the next interval in days, "done" or None. A real answer (echt)
// books a wrong answer's count into `sammlung`, the current collection it
// found on entry.
py::Object uebergang(const py::Object& self, const py::Object& sammlung, const py::Object& card,
                     const py::Object& response, bool echt, bool vergessen_modus, const py::Object& status,
                     const py::Object& delay);

}  // namespace kx7::karteikarten
