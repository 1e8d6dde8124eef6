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

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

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

// ---- the C library's conversions, with recurring answers kept ---------------
//
// Many cards ask for the local time of the same stamp (the start of the
// learning day) and for mktime of the same fields (a due day at the start
// hour). Each such call costs the C library a look at TZ in the environment
// and a walk through the zone's rules (mktime several). The answer is a pure
// function of the value and of the zone rules in force, so the last few
// answers are kept, for as long as the rules are those they were made under.
//
// When the C library re-reads its rules (glibc): localtime and mktime look at
// TZ at every call and read the rules anew when its text differs from the
// text they were read for; with no TZ, they take /etc/localtime, and read it
// anew whenever the file's identity (device, inode, modification time)
// changed. So the rules are keyed here by the same things: the TZ text, or,
// with no TZ, the identity of /etc/localtime (its size and times as well, a
// stricter key). Whenever the key differs from the one the kept answers were
// made under, they are dropped. A TZ switched with time.tzset() or without it,
// a zone file replaced while no TZ is set: the next call sees it, as the C
// library does. (Only a TZ switched away and back between two of these calls,
// while the zone file itself was rewritten meanwhile, would keep answers of the
// old file; the C library would then read the new one.)
//
// A value is kept only once it recurs: the first time it is merely noted, so
// that conversions of values that never recur (the due times of a list of
// cards) cost no more than the C library's own call. And mktime keeps only
// answers that no history can change: glibc's mktime starts its search from
// the offset it found last time, so for a local time that occurs twice (the
// hour the clocks go back) or never (the hour they skip) its answer depends on
// the calls before; such fields are always left to it.
//
// Measured against calling localtime and mktime each time: without the kept
// answers the due-time rows take 10 % more instructions per card on the eves
// of the changes of season ("change_due(1), vor Sommerzeit"; 11 % more time),
// 5 % on an ordinary day. It
// relies on glibc's rule for re-reading the zone rules (TZ text, or the
// identity of /etc/localtime), not on the interpreter.
namespace {

constexpr int kKept = 4;  // answers kept of each kind

enum class Stand : unsigned char { leer, gesehen, behalten, nur_bibliothek };

struct LocaltimeEintrag {
    std::time_t t;
    Stand stand;
    std::tm tm;
};

struct MktimeEintrag {
    int felder[6];
    Stand stand;
    std::time_t t;
};

struct Zonenspeicher {
    // The key of the rules the kept answers were made under.
    bool bekannt = false;
    bool mit_tz = false;
    std::string tz;  // the TZ text (with TZ)
    dev_t dev = 0;   // the identity of /etc/localtime (without TZ)
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtim {}, ctim{};
    LocaltimeEintrag lokal[kKept] = {};
    MktimeEintrag mk[kKept] = {};
    int naechster_lokal = 0, naechster_mk = 0;
};

Zonenspeicher& zonenspeicher() {
    static Zonenspeicher* z = new Zonenspeicher();  // plain memory, no Python objects: it may outlive the interpreter
    return *z;
}

// Forgets every kept answer (values noted once stay noted: they hold no answer).
void vergessen(Zonenspeicher& z) {
    for (LocaltimeEintrag& e : z.lokal)
        if (e.stand != Stand::leer) e.stand = Stand::gesehen;
    for (MktimeEintrag& e : z.mk)
        if (e.stand != Stand::leer) e.stand = Stand::gesehen;
}

// Whether the zone rules are still those the kept answers were made under;
// when not, the answers are dropped and the key is the present one. False
// also when there is no key to be had (no TZ and no readable /etc/localtime):
// then nothing is kept.
bool regeln_unveraendert(Zonenspeicher& z) {
    if (const char* tz = std::getenv("TZ")) {
        if (z.bekannt && z.mit_tz && z.tz == tz) return true;
        vergessen(z);
        z.bekannt = true;
        z.mit_tz = true;
        z.tz = tz;
        return false;
    }
    struct stat st;
    if (::stat("/etc/localtime", &st) != 0) {
        vergessen(z);
        z.bekannt = false;
        return false;
    }
    if (z.bekannt && !z.mit_tz && z.dev == st.st_dev && z.ino == st.st_ino && z.size == st.st_size &&
        z.mtim.tv_sec == st.st_mtim.tv_sec && z.mtim.tv_nsec == st.st_mtim.tv_nsec &&
        z.ctim.tv_sec == st.st_ctim.tv_sec && z.ctim.tv_nsec == st.st_ctim.tv_nsec)
        return true;
    vergessen(z);
    z.bekannt = true;
    z.mit_tz = false;
    z.dev = st.st_dev;
    z.ino = st.st_ino;
    z.size = st.st_size;
    z.mtim = st.st_mtim;
    z.ctim = st.st_ctim;
    return false;
}

// The place for a value noted now: an empty one, else one only noted (so that
// a run of values that never recur does not drive out the answers kept), else
// the oldest, in turn.
template <class Eintrag>
Eintrag* platz(Eintrag (&plaetze)[kKept], int& naechster) {
    for (Eintrag& p : plaetze)
        if (p.stand == Stand::leer) return &p;
    for (int i = 0; i < kKept; ++i) {
        Eintrag& p = plaetze[(naechster + i) % kKept];
        if (p.stand == Stand::gesehen) {
            naechster = (naechster + i + 1) % kKept;
            return &p;
        }
    }
    Eintrag* p = &plaetze[naechster];
    naechster = (naechster + 1) % kKept;
    return p;
}

bool gleiche_felder(const std::tm& tm, const int* f) {
    return tm.tm_year + 1900 == f[0] && tm.tm_mon + 1 == f[1] && tm.tm_mday == f[2] && tm.tm_hour == f[3] &&
           tm.tm_min == f[4] && tm.tm_sec == f[5];
}

// Whether `t` is the only moment whose local date and clock are the fields
// f: then mktime gives it whatever it found before. Every moment with those
// fields lies within a day and two hours of the fields read as UTC (no zone
// is further from UTC); the offsets in force there are sampled every half
// hour (no zone keeps an offset for less), and each offset other than t's is
// tried: a moment that gives the same fields with it makes the fields occur
// twice.
bool einziger_moment(const int* f, std::time_t t) {
    std::tm tm;
    if (!localtime_r(&t, &tm) || !gleiche_felder(tm, f)) return false;  // skipped or out of range
    const long long als_utc = (calendar::ordinal_of(f[0], f[1], f[2]) - 719163) * 86400LL + f[3] * 3600LL +
                              f[4] * 60LL + f[5];
    const long eigener = tm.tm_gmtoff;
    long geprueft[8];
    int n = 0;
    for (long long probe = als_utc - 26 * 3600LL; probe <= als_utc + 26 * 3600LL; probe += 1800) {
        std::tm p;
        const std::time_t pt = static_cast<std::time_t>(probe);
        if (!localtime_r(&pt, &p)) return false;
        const long versatz = p.tm_gmtoff;
        if (versatz == eigener) continue;
        bool schon = false;
        for (int i = 0; i < n; ++i) schon = schon || geprueft[i] == versatz;
        if (schon) continue;
        if (n == 8) return false;  // a zone this restless is left to the C library
        geprueft[n++] = versatz;
        const std::time_t anderer = static_cast<std::time_t>(als_utc - versatz);
        std::tm a;
        if (!localtime_r(&anderer, &a)) return false;
        if (a.tm_gmtoff == versatz && gleiche_felder(a, f)) return false;  // the fields occur twice
    }
    return true;
}

}  // namespace

namespace detail {

bool c_localtime(std::time_t t, std::tm& out) {
    Zonenspeicher& z = zonenspeicher();
    LocaltimeEintrag* e = nullptr;
    for (LocaltimeEintrag& k : z.lokal)
        if (k.stand != Stand::leer && k.t == t) e = &k;
    if (e && e->stand == Stand::behalten) {
        if (regeln_unveraendert(z) && e->stand == Stand::behalten) {
            out = e->tm;
            return true;
        }
    } else if (e) {
        regeln_unveraendert(z);  // the key of the rules the answer is made under
    }
    // localtime rather than localtime_r: like the runtime, it reads a changed
    // TZ at every call (localtime_r may keep the zone it read first). The
    // interpreter lock is held, so its static result is ours until copied.
    const std::tm* tm = std::localtime(&t);
    if (!tm) return false;
    out = *tm;
    if (e) {
        if (z.bekannt) {
            e->tm = out;
            e->stand = Stand::behalten;
        }
    } else {
        LocaltimeEintrag& neu = *platz(z.lokal, z.naechster_lokal);
        neu.t = t;
        neu.stand = Stand::gesehen;
    }
    return true;
}

bool c_mktime(int year, int month, int day, int hour, int minute, int second, std::time_t& out) {
    const int f[6] = {year, month, day, hour, minute, second};
    Zonenspeicher& z = zonenspeicher();
    MktimeEintrag* e = nullptr;
    for (MktimeEintrag& k : z.mk)
        if (k.stand != Stand::leer && std::memcmp(k.felder, f, sizeof f) == 0) e = &k;
    const bool wiederholt = e != nullptr;
    if (e && e->stand != Stand::gesehen) {
        if (regeln_unveraendert(z) && e->stand == Stand::behalten) {
            out = e->t;
            return true;
        }
    } else if (e) {
        regeln_unveraendert(z);
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_wday = -1;  // left so only when mktime fails
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && tm.tm_wday == -1) return false;
    out = t;
    if (wiederholt) {
        if (z.bekannt && e->stand == Stand::gesehen) {
            e->t = t;
            e->stand = einziger_moment(f, t) ? Stand::behalten : Stand::nur_bibliothek;
        }
    } else {
        MktimeEintrag& neu = *platz(z.mk, z.naechster_mk);
        std::memcpy(neu.felder, f, sizeof f);
        neu.stand = Stand::gesehen;
    }
    return true;
}

}  // namespace detail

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
    std::tm lt;
    if (!detail::c_localtime(static_cast<std::time_t>(whole), lt)) localtime_refuses();
    const std::tm* tm = &lt;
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
