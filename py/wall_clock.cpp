#include "py/wall_clock.h"

#include "py/calendar.h"

#include <datetime.h>

#include <cmath>
#include <ctime>
#include <string>

namespace py {

namespace {

// Microseconds of up to a billion days need more than 64 bits.
__extension__ typedef __int128 Mikro;

// The datetime module's C interface, imported once (the capsule lives as
// long as the module, which sys.modules keeps).
PyDateTime_CAPI* capi() {
    static PyDateTime_CAPI* c = nullptr;
    if (!c) {
        c = static_cast<PyDateTime_CAPI*>(PyCapsule_Import(const_cast<char*>("datetime.datetime_CAPI"), 0));
        if (!c) throw_pending();
    }
    return c;
}

constexpr long long kUsProTag = 86400LL * 1000000LL;
constexpr long long kMaxTage = 999999999;
constexpr long long kMaxOrdinal = 3652059;  // 9999-12-31

long long floor_div(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

using calendar::date_of;
using calendar::ordinal_of;

// A span of whole microseconds, normalised; NULL-free failure as timedelta's.
bool span_of_us(Mikro us, Span& s) {
    const Mikro tage = us >= 0 ? us / kUsProTag : -((-us + kUsProTag - 1) / kUsProTag);
    if (tage > kMaxTage || tage < -kMaxTage) return false;
    const long long rest = static_cast<long long>(us - tage * kUsProTag);
    s.days = static_cast<long long>(tage);
    s.seconds = static_cast<int>(rest / 1000000);
    s.microseconds = static_cast<int>(rest % 1000000);
    return true;
}

// The runtime's own timedelta(seconds=x).
Span span_by_runtime(const Object& x) {
    Object kw = dict();
    kw.setitem("seconds", x);
    Object leer = Object::steal(PyTuple_New(0));
    Object d = Object::steal(PyObject_Call(timedelta_type().ptr(), leer.ptr(), kw.ptr()));
    const auto* delta = reinterpret_cast<PyDateTime_Delta*>(d.ptr());
    return Span{delta->days, delta->seconds, delta->microseconds};
}

}  // namespace

const Object& datetime_type() {
    static const Object& t = *new Object(Object::borrow(reinterpret_cast<PyObject*>(capi()->DateTimeType)));
    return t;
}
const Object& timedelta_type() {
    static const Object& t = *new Object(Object::borrow(reinterpret_cast<PyObject*>(capi()->DeltaType)));
    return t;
}

bool is_exact_datetime(const Object& o) {
    return o.valid() && Py_TYPE(o.ptr()) == capi()->DateTimeType;
}

WallClock wall_clock(const Object& dt) {
    PyObject* p = dt.ptr();
    return WallClock{PyDateTime_GET_YEAR(p),        PyDateTime_GET_MONTH(p),       PyDateTime_GET_DAY(p),
                     PyDateTime_DATE_GET_HOUR(p),   PyDateTime_DATE_GET_MINUTE(p), PyDateTime_DATE_GET_SECOND(p),
                     PyDateTime_DATE_GET_MICROSECOND(p)};
}

WallClock wall_clock(const LocalTime& t) {
    return WallClock{t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond};
}

Span timedelta_seconds(long long x) {
    Span s{};
    if (span_of_us(static_cast<Mikro>(x) * 1000000, s)) return s;
    return span_by_runtime(Object(x));  // its exception
}

Span timedelta_seconds(double v) {
    // As the runtime: the whole seconds exactly, the fraction scaled to
    // microseconds in floating point, its whole part added and its rest
    // rounded to the nearest microsecond. A rest that lies about half way
    // is left to the runtime, whose tie rule then decides; so are NaN, the
    // infinities and spans beyond its range (its errors).
    Span s{};
    if (std::isfinite(v) && std::fabs(v) < 8.64e13) {
        double ganz;
        const double bruch = std::modf(v, &ganz);
        double us_ganz;
        const double rest = std::modf(bruch * 1e6, &us_ganz);
        if (std::fabs(std::fabs(rest) - 0.5) > 1e-6) {
            Mikro us = static_cast<Mikro>(static_cast<long long>(ganz)) * 1000000 + static_cast<long long>(us_ganz) +
                       static_cast<long long>(std::lround(rest));
            if (span_of_us(us, s)) return s;
        }
    }
    return span_by_runtime(Object(v));
}

Span timedelta_seconds(const Object& x) {
    if (PyInt_CheckExact(x.ptr())) return timedelta_seconds(static_cast<long long>(PyInt_AS_LONG(x.ptr())));
    if (PyFloat_CheckExact(x.ptr())) return timedelta_seconds(PyFloat_AS_DOUBLE(x.ptr()));
    return span_by_runtime(x);  // its value, or its exception
}

WallClock add(const WallClock& t, const Span& s) {
    const long long tag_us = ((t.hour * 3600LL + t.minute * 60LL + t.second) * 1000000LL + t.microsecond) +
                             s.seconds * 1000000LL + s.microseconds;
    const long long ordinal = ordinal_of(t.year, t.month, t.day) + s.days + floor_div(tag_us, kUsProTag);
    if (ordinal < 1 || ordinal > kMaxOrdinal) raise(PyExc_OverflowError, "date value out of range");
    const long long im_tag = tag_us - floor_div(tag_us, kUsProTag) * kUsProTag;
    WallClock r{};
    date_of(ordinal, r.year, r.month, r.day);
    r.hour = static_cast<int>(im_tag / 3600000000LL);
    r.minute = static_cast<int>(im_tag / 60000000LL % 60);
    r.second = static_cast<int>(im_tag / 1000000LL % 60);
    r.microsecond = static_cast<int>(im_tag % 1000000LL);
    return r;
}

double mktime_local(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1900) {
        // The runtime reads two-digit years by its accept2dyear setting.
        Object zeit = Object::steal(PyImport_ImportModule("time"));
        Object felder = tuple({year, month, day, hour, minute, second, 0, 0, -1});
        return zeit.call("mktime", felder).as_double();
    }
    std::time_t t;
    if (!detail::c_mktime(year, month, day, hour, minute, second, t))
        raise(PyExc_OverflowError, "mktime argument out of range");
    return static_cast<double>(t);
}

}  // namespace py
