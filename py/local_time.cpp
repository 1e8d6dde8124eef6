// Local time of a time stamp with datetime.fromtimestamp's errors.
//
// The steps are those of the runtime's datetime.fromtimestamp: the double is
// split into whole seconds (refused when it does not fit a time_t) and
// microseconds rounded half away from zero (a negative fraction borrows a
// second, a fraction that rounds to a whole second carries one), the whole
// seconds go through the C library's localtime, and the datetime
// constructor's year range applies. The range of time_t is checked before
// the cast, which in C++ is undefined out of range.
#include "py/local_time.h"

#include "py/calendar.h"

#include <cmath>
#include <ctime>

#include <datetime.h>

namespace py {

namespace {

[[noreturn]] void localtime_refuses() {
    raise(PyExc_ValueError, "timestamp out of range for platform localtime()/gmtime() function");
}

long long round_half_away(double x) { return static_cast<long long>(x >= 0.0 ? std::floor(x + 0.5) : std::ceil(x - 0.5)); }

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long long days_since_1970(long long y, long long m, long long d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

}  // namespace

long long LocalTime::ordinal() const { return days_since_1970(year, month, day) + 719163; }

LocalTime local_time(double timestamp) {
    // NaN passes the runtime's own range test (every comparison with it is
    // false) and is then refused by localtime.
    if (std::isnan(timestamp)) localtime_refuses();
    // time_t is 64 bits; both ends of [-2^63, 2^63) are doubles, and no
    // double lies less than a second outside them.
    static_assert(sizeof(std::time_t) == 8, "a 64-bit time_t");
    if (!(timestamp >= -9223372036854775808.0 && timestamp < 9223372036854775808.0))
        raise(PyExc_ValueError, "timestamp out of range for platform time_t");
    long long whole = static_cast<long long>(timestamp);  // toward zero, as the runtime's cast
    long long us = round_half_away((timestamp - static_cast<double>(whole)) * 1e6);
    if (us < 0) {
        whole -= 1;
        us += 1000000;
    }
    if (us == 1000000) {
        whole += 1;
        us = 0;
    }
    // localtime rather than localtime_r: like the runtime, it reads a changed
    // TZ at every call (localtime_r may keep the zone it read first). The
    // interpreter lock is held, so its static result is ours until copied.
    std::time_t t = static_cast<std::time_t>(whole);
    const std::tm* tm = std::localtime(&t);
    if (!tm) localtime_refuses();
    const long long year = tm->tm_year + 1900LL;
    if (year < 1 || year > 9999) raise(PyExc_ValueError, "year is out of range");
    LocalTime r;
    r.seconds = whole;
    r.year = static_cast<int>(year);
    r.month = tm->tm_mon + 1;
    r.day = tm->tm_mday;
    r.hour = tm->tm_hour;
    r.minute = tm->tm_min;
    r.second = tm->tm_sec > 59 ? 59 : tm->tm_sec;  // a leap second is shown as :59, as the runtime does
    r.microsecond = static_cast<int>(us);
    r.weekday = (tm->tm_wday + 6) % 7;
    r.yearday = tm->tm_yday + 1;
    r.isdst = tm->tm_isdst;
    return r;
}

namespace {
// The datetime module's C interface, imported at the first use (the macro
// PyDateTime_IMPORT stores it in this file's PyDateTimeAPI). It is a static
// table of the datetime extension, whose types are static too, and an
// extension is never unloaded: the pointer stays valid for an interpreter
// that is started anew.
bool datetime_api() {
    if (!PyDateTimeAPI) {
        PyDateTime_IMPORT;
        if (!PyDateTimeAPI) throw_pending();
    }
    return true;
}

// y-m-d as a LocalTime's date, with its ordinal days computed from it.
void set_date(LocalTime& t, long long year, long long month, long long day) {
    t.year = static_cast<int>(year);
    t.month = static_cast<int>(month);
    t.day = static_cast<int>(day);
}
}  // namespace

LocalTime fields_of(const Object& datetime) {
    if (!datetime.valid()) raise_empty_value("read a date and time");
    LocalTime t{};
    if (datetime_api() && PyDateTime_CheckExact(datetime.ptr())) {
        PyObject* d = datetime.ptr();
        set_date(t, PyDateTime_GET_YEAR(d), PyDateTime_GET_MONTH(d), PyDateTime_GET_DAY(d));
        t.hour = PyDateTime_DATE_GET_HOUR(d);
        t.minute = PyDateTime_DATE_GET_MINUTE(d);
        t.second = PyDateTime_DATE_GET_SECOND(d);
        t.microsecond = PyDateTime_DATE_GET_MICROSECOND(d);
        return t;
    }
    // Any other object: its ordinal and clock fields, read in this order.
    const long long ordinal = datetime.call("toordinal").as_long();
    t.hour = static_cast<int>(datetime.get("hour").as_long());
    t.minute = static_cast<int>(datetime.get("minute").as_long());
    t.second = static_cast<int>(datetime.get("second").as_long());
    t.microsecond = static_cast<int>(datetime.get("microsecond").as_long());
    calendar::date_of(ordinal, t.year, t.month, t.day);
    return t;
}

double float_argument(const Object& value) {
    if (!value.valid()) raise_empty_value("read a float argument");
    if (PyFloat_CheckExact(value.ptr())) return PyFloat_AS_DOUBLE(value.ptr());
    const double d = PyFloat_AsDouble(value.ptr());
    if (d == -1.0 && PyErr_Occurred()) throw_pending();
    return d;
}

LocalTime local_time(const Object& timestamp) { return local_time(float_argument(timestamp)); }

}  // namespace py
