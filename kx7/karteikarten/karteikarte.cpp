// Karteikarte: the flash card in memory, built from a collection's stored card
// dict and the card identifier, with its answer history and its due time.
#include <array>
#include <climits>

#include "kx7/karteikarten/classes.h"
#include "py/guard.h"
#include "py/types.h"
#include "py/wall_clock.h"

namespace kx7::karteikarten {

namespace {

// The names a card is built with, interned when the module starts.
const py::Name kNurReizung("nur_reizung"), kStartingEase("STARTING_EASE"), kStartzeitTag("startzeit_tag"),
    kReizung("reizung"), kFragetext("fragetext"), kAntworttext("antworttext"), kName("name"),
    kDue("due"), kLearnstatus("learnstatus"), kLetzteAntwort("letzte_antwort"),
    kLastIntervalNoLapse("last_interval_no_lapse"), kBeantwortungszeiten("beantwortungszeiten"),
    kCreateTestcard("create_testcard"), kCf("cf"), kDone("done");

// The learning fields a card takes from its stored card dict, in the order it
// reads them, before its name is set.
const py::Name kLernfelder[] = {py::Name("learnstatus"), py::Name("reps"), py::Name("lapses"), py::Name("due"),
                                py::Name("ease_factor"), py::Name("steps_index"), py::Name("interval"),
                                py::Name("zuletzt_vergessen"), py::Name("faellig_erstes_mal"),
                                py::Name("last_interval_no_lapse"), py::Name("last_interval"),
                                py::Name("beantwortungszeiten")};

// The fields it reads after its name.
const py::Name kSpaeteFelder[] = {py::Name("karte_ist_neu"), py::Name("letzte_antwort"),
                                  py::Name("permanent_fudge_wdh"), py::Name("permanent_fudge_neu")};

// Every attribute a card can have, in the order show_info lists them.
constexpr std::array kAlleAttribute{"name", "nur_reizung", "STARTING_EASE", "startzeit_tag", "fragetext",
                                    "antworttext", "learnstatus", "reps", "lapses", "due", "ease_factor",
                                    "steps_index", "interval", "zuletzt_vergessen", "faellig_erstes_mal",
                                    "last_interval_no_lapse", "last_interval", "beantwortungszeiten",
                                    "karte_ist_neu", "letzte_antwort", "permanent_fudge_wdh",
                                    "permanent_fudge_neu", "reizung"};

constexpr long kSekundenProTag = 86400;
// The largest part of a day that an interval may carry and still keep the
// hour of its end moment.
constexpr long kStundeBehaltenBis = 600;

}  // namespace

// --- building a card --------------------------------------------------------

void Karteikarte_init(py::Object self, py::Object hand, py::Object name, py::Object startzeit_tag) {
    self.set(kNurReizung, false);
    self.set(kStartingEase, 250);
    self.set(kStartzeitTag, startzeit_tag);
    if (!hand.truthy()) {  // no record: a test card, without a name
        self.call(kCreateTestcard);
        return;
    }
    // An equality test: 1 counts as True, a non-empty text does not.
    if (hand.contains(kNurReizung) && hand[kNurReizung] == py::True) {
        self.set(kReizung, hand);  // the record itself, not a copy
        self.set(kNurReizung, true);
    }
    if (self.get(kNurReizung) == py::False) {
        self.set(kFragetext, hand[kFragetext]);
        self.set(kAntworttext, hand[kAntworttext]);
    }
    // The values, lists included, are the record's own: nothing is copied.
    for (const py::Name& feld : kLernfelder) self.set(feld, hand[feld]);
    self.set(kName, name);
    for (const py::Name& feld : kSpaeteFelder) self.set(feld, hand[feld]);
}

// The first learning step at the lowest ease, due now and last answered
// "again": where the count of "good" answers until a card is mature starts.
void Karteikarte_create_testcard(py::Object self) {
    self.set("learnstatus", "learning");
    self.set("lapses", 0);
    self.set("steps_index", 0);
    self.set("ease_factor", 130);
    self.set("interval", 0);
    self.set("due", py::module().get("cf").call("get_now"));
    self.set("letzte_antwort", "again");
}

// --- getters and setters of the main program -----------------------------

py::Object Karteikarte_get_letzte_antwort(py::Object self) { return self.get(kLetzteAntwort); }

long Karteikarte_get_modus(py::Object self) { return self.get("nur_reizung") == py::True ? 1 : 0; }

void Karteikarte_set_letzte_antwort(py::Object self, py::Object response, py::Object test) {
    if (test == py::True) return;  // a dry run records nothing
    self.set(kLetzteAntwort, response);
}

// Every remembered answer appends its interval; a forgotten one takes back the newest.
void Karteikarte_set_last_interval_no_lapse(py::Object self, py::Object interval, py::Object response,
                                            py::Object test) {
    if (test == py::True) return;
    py::Object intervalle = self.get("last_interval_no_lapse");
    if (!(response == "again"))
        intervalle.append(interval);
    else if (intervalle.truthy())
        intervalle.call("pop");
}

void Karteikarte_set_last_interval(py::Object self, py::Object due) { self.set("last_interval", due); }

// The next-to-last remembered interval, or the only one when there is just one.
py::Object Karteikarte_get_last_interval_no_lapse(py::Object self) {
    py::Object intervalle = self.get("last_interval_no_lapse");
    try {
        return intervalle[-2];
    } catch (py::Error& e) {
        if (!py::is_ordinary(e)) throw;
        return intervalle[-1];
    }
}

py::Object Karteikarte_get_frage(py::Object self) { return self.get(kFragetext); }
py::Object Karteikarte_get_antwort(py::Object self) { return self.get(kAntworttext); }
py::Object Karteikarte_get_due(py::Object self) { return self.get(kDue); }
py::Object Karteikarte_get_status(py::Object self) { return self.get(kLearnstatus); }
py::Object Karteikarte_get_name(py::Object self) { return self.get(kName); }

// One labelled line per attribute the card has, for diagnosis: the known
// ones in their order, then any others in the order of their names.
void Karteikarte_show_info(py::Object self) {
    py::Object attribute = self.get("__dict__");
    py::Object bekannt = py::set();
    for (const char* attribut : kAlleAttribute) {
        bekannt.call("add", attribut);
        if (attribute.contains(attribut)) py::print(std::string(attribut) + ":", attribute[attribut]);
    }
    for (const py::Object& name : py::builtin("sorted")(attribute))
        if (!bekannt.contains(name)) py::print(name.str() + ":", attribute[name]);
}

void Karteikarte_set_beantwortungszeit(py::Object self, py::Object zeit) {
    self.get("beantwortungszeiten").append(zeit);
}

// --- due time ---------------------------------------------------------------

// A card in its learning steps becomes due at once.
void Karteikarte_recalculate_next_due_status_learning(py::Object self) {
    if (!(self.get("learnstatus") == "learning")) return;
    self.set("due", py::module().get("cf").call("get_now"));
}

namespace {

const py::Name kGetDatetimeNow("get_datetime_now"), kGetStartzeitTagToday("get_startzeit_tag_today"),
    kGetTimeStructNow("get_time_struct_now"), kDatetime("datetime"), kTimedelta("timedelta"), kTime("time"),
    kMktime("mktime"), kStructTime("struct_time");

// time.mktime and time.struct_time as the module found them when it started.
struct Zeitfunktionen {
    py::Object mktime, struct_time;
};
Zeitfunktionen& urspruengliche_zeitfunktionen() {
    static Zeitfunktionen z;
    return z;
}

// Whether the module's globals datetime, timedelta and time are still the
// runtime's own, so that their arithmetic may be done in C++ with the same
// results (see py/wall_clock.h). Reads module dicts only: no code runs.
bool laufzeit_unveraendert(const py::Module& m) {
    py::Object datum = m.get(kDatetime), zeit = m.get(kTime);
    const Zeitfunktionen& z = urspruengliche_zeitfunktionen();
    return py::is_exact_module(datum) && py::is_exact_module(zeit) && m.get(kTimedelta).is(py::timedelta_type()) &&
           datum.get(kDatetime).is(py::datetime_type()) && zeit.get(kMktime).is(z.mktime) &&
           zeit.get(kStructTime).is(z.struct_time);
}

// The due moment of a numeric amount, as date and clock fields.
struct Faelligkeit {
    int year, month, day, hour, minute, second;
    bool operator<(const Faelligkeit& o) const {
        const int a[] = {year, month, day, hour, minute, second};
        const int b[] = {o.year, o.month, o.day, o.hour, o.minute, o.second};
        for (int i = 0; i < 6; ++i)
            if (a[i] != b[i]) return a[i] < b[i];
        return false;
    }
};

}  // namespace

// Turns an interval in days into the next due time, in seconds since the epoch
// (a float of whole seconds), or marks the card finished for "done".
//
// An interval of a day or more counts from the start of the learning day and
// lands on the start hour of the day it ends on. A step below a day counts
// from now: up to ten minutes past whole days it keeps its end moment's hour,
// beyond that it takes the start hour with the end moment's minutes and
// seconds, but never earlier than the end moment itself, so that a step
// never comes due before it has run.
//
// The clock's three answers are asked for as Python code would ask, in the
// same order. The local date-time arithmetic on them is done in C++ while the
// module's datetime, timedelta and time are the runtime's own and the values
// are plain (an exact datetime, an int or float amount, a start hour of the
// day); its results and errors are those of the runtime's arithmetic. Anything
// else goes through the runtime's objects, step by step.
void Karteikarte_change_due(py::Object self, py::Object amount) {
    if (amount == kDone) {
        self.set(kDue, py::Object(kDone));
        return;
    }
    py::Module& m = py::module();
    // The seconds of the amount: read here for an int or a float (as the
    // runtime multiplies them, an int that would need a long excepted),
    // else Python's multiplication, which raises for a value that is no number.
    const bool als_float = py::is_exact_float(amount);
    long long ganze_sekunden = 0;
    const bool als_int = py::is_exact_int(amount) &&
                         !__builtin_mul_overflow(static_cast<long long>(amount.as_long()), kSekundenProTag,
                                                 &ganze_sekunden) &&
                         ganze_sekunden >= LONG_MIN && ganze_sekunden <= LONG_MAX;
    const double float_sekunden = als_float ? amount.as_double() * static_cast<double>(kSekundenProTag) : 0.0;
    py::Object sekunden = als_int || als_float ? py::Object() : py::Object(kSekundenProTag) * amount;

    py::Object cf = m.get(kCf);
    py::Object jetzt = cf.call(kGetDatetimeNow);
    py::Object startzeit_tag = self.get(kStartzeitTag);
    py::Object stempel = cf.call(kGetStartzeitTagToday, startzeit_tag);

    if ((als_int || als_float) && py::is_exact_int(startzeit_tag) && startzeit_tag.as_long() >= 0 &&
        startzeit_tag.as_long() <= 23 && py::is_exact_datetime(jetzt) && laufzeit_unveraendert(m)) {
        const py::WallClock tagesbeginn = py::wall_clock(py::local_time(stempel));  // fromtimestamp's errors
        const bool unter_einem_tag = als_int ? amount.as_long() < 1 : amount.as_double() < 1.0;
        const py::Span spanne =
            als_int ? py::timedelta_seconds(ganze_sekunden) : py::timedelta_seconds(float_sekunden);
        const py::WallClock ende = py::add(unter_einem_tag ? py::wall_clock(jetzt) : tagesbeginn, spanne);
        const bool ganze_tage = spanne.days >= 1;
        Faelligkeit faellig{ende.year,
                            ende.month,
                            ende.day,
                            spanne.seconds <= kStundeBehaltenBis ? ende.hour : static_cast<int>(startzeit_tag.as_long()),
                            ganze_tage ? 0 : ende.minute,
                            ganze_tage ? 0 : ende.second};
        const Faelligkeit ende_felder{ende.year, ende.month, ende.day, ende.hour, ende.minute, ende.second};
        if (unter_einem_tag && faellig < ende_felder) faellig = ende_felder;
        cf.call(kGetTimeStructNow);  // asked, but the due day's own flag is mktime's (see below)
        self.set(kDue, py::mktime_local(faellig.year, faellig.month, faellig.day, faellig.hour, faellig.minute,
                                        faellig.second));
        return;
    }

    if (!sekunden.valid()) sekunden = als_int ? py::Object(ganze_sekunden) : py::Object(float_sekunden);
    py::Object tagesbeginn = m.get("datetime").get("datetime").call("fromtimestamp", stempel);
    const bool unter_einem_tag = amount < py::Object(1);
    py::Object spanne = m.get("timedelta")(py::kw("seconds", sekunden));
    // Wall-clock arithmetic without time zone; the fraction of a second is dropped.
    py::Object ende = ((unter_einem_tag ? jetzt : tagesbeginn) + spanne).call("replace", py::kw("microsecond", 0));

    py::Object stunde = spanne.get("seconds") <= py::Object(kStundeBehaltenBis) ? ende.get("hour") : startzeit_tag;
    const bool ganze_tage = spanne.get("days") >= py::Object(1);
    py::Object minute = ganze_tage ? py::Object(0) : ende.get("minute");
    py::Object sekunde = ganze_tage ? py::Object(0) : ende.get("second");
    py::Object faellig = py::tuple({ende.get("year"), ende.get("month"), ende.get("day"), stunde, minute, sekunde});
    if (unter_einem_tag) {
        py::Object ende_felder = py::tuple({ende.get("year"), ende.get("month"), ende.get("day"), ende.get("hour"),
                                            ende.get("minute"), ende.get("second")});
        if (faellig < ende_felder) faellig = ende_felder;
    }

    // The clock is asked for the present daylight-saving flag only once the
    // due moment is known, but the flag is not used: the due day's own flag is
    // left to mktime, so that the start hour holds across a change of season.
    cf.call(kGetTimeStructNow);
    py::Object felder = py::builtin("list")(faellig);
    felder += py::list({0, 0, -1});  // weekday and day of year are ignored; the flag is mktime's
    py::Object zeit = m.get("time");
    self.set(kDue, zeit.call("mktime", zeit.get("struct_time")(felder)));
}

void define_Karteikarte(py::Module& m) {
    urspruengliche_zeitfunktionen() = {m.get("time").get("mktime"), m.get("time").get("struct_time")};
    m.new_class("Karteikarte")
        .method("__init__", Karteikarte_init, {"hand", "name", "startzeit_tag"})
        .method("get_letzte_antwort", Karteikarte_get_letzte_antwort)
        .method("create_testcard", Karteikarte_create_testcard, {},
                " z. B. fuer calculate_anzahl_press_good_bis_mature ")
        .method("get_modus", Karteikarte_get_modus, {},
                "0: Karteikarte, 1: Bietproblem, 2: Alleinspiel, 3: Gegenspiel ")
        .method("set_letzte_antwort", Karteikarte_set_letzte_antwort, {"response", "test"})
        .method("set_last_interval_no_lapse", Karteikarte_set_last_interval_no_lapse,
                {"interval", "response", "test"})
        .method("set_last_interval", Karteikarte_set_last_interval, {"due"})
        .method("get_last_interval_no_lapse", Karteikarte_get_last_interval_no_lapse, {},
                " returniert letztes Interval, das erinnert wurde ")
        .method("get_frage", Karteikarte_get_frage)
        .method("get_antwort", Karteikarte_get_antwort)
        .method("get_due", Karteikarte_get_due)
        .method("get_status", Karteikarte_get_status)
        .method("get_name", Karteikarte_get_name)
        .method("show_info", Karteikarte_show_info)
        .method("set_beantwortungszeit", Karteikarte_set_beantwortungszeit, {"zeit"})
        .method("recalculate_next_due_status_learning", Karteikarte_recalculate_next_due_status_learning)
        .method("change_due", Karteikarte_change_due, {"amount"});
}

}  // namespace kx7::karteikarten
