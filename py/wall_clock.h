// Wall-clock arithmetic of the runtime's datetime and time modules, in C++.
//
// A due time is local date-time arithmetic: a datetime plus a timedelta of
// some seconds, then time.mktime of the fields. Done through the runtime's
// objects, each step makes objects and calls; done here, it is integer
// arithmetic on the same fields with the same results, and every value that
// the runtime would refuse is refused with its exception and text. Values
// this code does not compute itself (a long, a time span halfway between two
// microseconds, a year before 1900) are handed to the runtime's own types.
//
//   py::WallClock jetzt = py::wall_clock(cf.call("get_datetime_now"));  // an exact datetime
//   py::Span spanne = py::timedelta_seconds(sekunden);                  // timedelta(seconds=...)
//   py::WallClock ende = py::add(jetzt, spanne);                        // jetzt + spanne
//   double due = py::mktime_local(ende.year, ...);                      // time.mktime(..., -1)
#pragma once

#include "py/local_time.h"
#include "py/object.h"

namespace py {

// The fields of a naive local date-time, as datetime.datetime holds them.
struct WallClock {
    int year, month, day, hour, minute, second, microsecond;
};

// Whether `o` is a datetime.datetime of the runtime's own type (no subclass).
bool is_exact_datetime(const Object& o);
WallClock wall_clock(const Object& exact_datetime);
WallClock wall_clock(const LocalTime& t);

// The runtime's types datetime.datetime and datetime.timedelta.
const Object& datetime_type();
const Object& timedelta_type();

// A time span as timedelta normalises it: whole days (any sign), the seconds
// of the rest of a day (0 to 86399) and microseconds (0 to 999999).
struct Span {
    long long days;
    int seconds;
    int microseconds;
};

// timedelta(seconds=x) for an int, a long or a float x (the runtime's own
// type for anything else): its rounding to whole microseconds, its
// OverflowError beyond 999999999 days, its ValueError for NaN.
Span timedelta_seconds(const Object& x);
// The same for a number already read: a double, or whole seconds.
Span timedelta_seconds(double x);
Span timedelta_seconds(long long x);

// datetime + timedelta on the wall clock (no time zone): OverflowError
// "date value out of range" outside the years 1 to 9999.
WallClock add(const WallClock& t, const Span& s);

// time.mktime((year, month, day, hour, minute, second, 0, 0, -1)): the C
// library decides the daylight-saving flag for that local time. A float of
// whole seconds; OverflowError "mktime argument out of range" where the C
// library refuses, and the runtime's own reading of years before 1900.
double mktime_local(int year, int month, int day, int hour, int minute, int second);

}  // namespace py
