// Local time of a time stamp, in C++, with the errors of the runtime's
// datetime.fromtimestamp.
//
// Module code that does local-time arithmetic on stored time stamps (a due
// time, a moment of an answer) needs the local date and clock of a Python
// number without making a datetime object for each. A stored time stamp may
// be anything a user's store holds: NaN, an infinity, 1e20, a time stamp in
// milliseconds, a text, None. A plain cast of such a double to time_t is
// undefined, and a failed localtime would go unnoticed; so this conversion
// refuses exactly what datetime.datetime.fromtimestamp refuses, with its
// exception and text, and otherwise gives its fields.
//
//   py::LocalTime t = py::local_time(card.get("due"));   // ValueError for nan, 1e20, ...
//   long long tag = t.ordinal();                          // date.toordinal()
#pragma once

#include <ctime>

#include "py/object.h"

namespace py {

struct LocalTime {
    long long seconds;  // whole seconds since the epoch, after the microseconds were rounded
    int year, month, day, hour, minute, second, microsecond;
    int weekday;  // datetime.weekday(): Monday is 0
    int yearday;  // day of the year, 1 to 366
    int isdst;    // the C library's daylight-saving flag for that moment

    // date.toordinal(): days since 0001-01-01 (day 1).
    long long ordinal() const;
};

// datetime.fromtimestamp(timestamp) for a number already read as a double:
// ValueError "timestamp out of range for platform time_t" beyond time_t,
// "... localtime()/gmtime() function" for NaN and when the C library
// refuses, "year is out of range" outside the years 1 to 9999.
LocalTime local_time(double timestamp);
// The same for a Python value, read as fromtimestamp reads its argument
// (float(x) of a number; TypeError "a float is required" for a text or None,
// OverflowError for a long beyond a double).
LocalTime local_time(const Object& timestamp);

// The fields of a date and time object (datetime.datetime or anything with
// toordinal(), hour, minute, second and microsecond), as the same LocalTime;
// `seconds`, `weekday`, `yearday` and `isdst` are not filled (0). An exact
// datetime.datetime is read directly, without attribute look-ups; any other
// object is asked in that order.
LocalTime fields_of(const Object& datetime);

// A Python value as a double, as a C function taking a float argument reads
// it (fromtimestamp, time.localtime, math.floor): numbers and objects with
// __float__; TypeError "a float is required" for anything else.
double float_argument(const Object& value);

namespace detail {
// The C library's local-time conversions, with the answers for values that
// recur kept while the zone rules stay those they were made under (see
// py/local_time.cpp). Each answers exactly as the C library would answer now.
//
// std::localtime(&t): false where the C library refuses.
bool c_localtime(std::time_t t, std::tm& out);
// std::mktime of the fields with tm_isdst -1 (the flag is the C library's),
// for a year from 1900 on: false where the C library refuses.
bool c_mktime(int year, int month, int day, int hour, int minute, int second, std::time_t& out);
}  // namespace detail

}  // namespace py
