// Karteikartenverwaltung: the scheduler's small services: the day counters of
// the current collection, how late an answer is, the requeue of a card
// answered "again", minutes as days, and booking a card learned today.
#include <cmath>
#include <ctime>

#include "kx7/karteikarten/container.h"
#include "kx7/karteikarten/verwaltung.h"
#include "kx7/karteikarten/verwaltung_auswahl_intern.h"
#include "kx7/karteikarten/verwaltung_intern.h"
#include "kx7/karteikarten/verwaltung_scheduler_intern.h"
#include "py/local_time.h"
#include "py/own_call.h"
#include "py/types.h"

namespace kx7::karteikarten {

namespace {

// The names this file reads, writes, calls and passes, interned at module start.
const py::Name kAddCardidToSchonGelernt("add_cardid_to_schon_gelernt"), kCard("card"), kCf("cf"), kDue("due"),
    kDueFudgeNochmalAendern("due_fudge_nochmal_aendern"), kGetIndexFromName("get_index_from_name"), kHc("hc"),
    kListeAllerSammlungen("liste_aller_sammlungen"), kSammlungsortName("sammlungsort_name"),
    kFudgeNochmal("fudge_nochmal"), kGetDatetimeNow("get_datetime_now"), kGetMetadataHeute("get_metadata_heute"),
    kGetSecondsSinceEpoch("get_seconds_since_epoch"), kKarten("karten"), kKey("key"),
    kMinutesToDays("minutes_to_days"), kName("name"), kSetMetadata("set_metadata"),
    kTageVerspaetetIntern("_tage_verspaetet"), kUpdateUm1("update_um_1"), kWert("wert"),
    kZuletztVergessen("zuletzt_vergessen");

}  // namespace

namespace {

// The current collection of a booking: hc.get_index_from_name(name=self.sammlungsort_name),
// AssertionError when none bears the name, else that entry of hc's list (hc read anew).
py::Object buchungsort(const py::Object& self) {
    py::Object hc = self.get(kHc);
    py::Object name = self.get(kSammlungsortName);
    py::Object index = py::call_own(hc, kGetIndexFromName, HaendesammlungContainer_get_index_from_name,
                                    py::kw(kName, name));
    if (index == py::Object(-1)) py::raise(PyExc_AssertionError);
    return self.get(kHc).get(kListeAllerSammlungen)[index];
}

}  // namespace

void update_um_1(const py::Object& self, const py::Object& key) { update_um_1_in(buchungsort(self), key); }

void update_um_1_in(const py::Object& sammlung, const py::Object& key) {
    py::Object wert = sammlung.call(kGetMetadataHeute, py::kw(kKey, key));
    py::Object neu = wert.truthy() ? wert + py::Object(1) : py::Object(1);
    sammlung.call(kSetMetadata, py::kw(kKey, key), py::kw(kWert, neu));
}

namespace {

constexpr long long kMikroProTag = 86400LL * 1000000LL;

long long abrunden(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// A local date and time as the runtime's datetime.fromtimestamp gives it,
// in microseconds on a continuous scale of local wall-clock time.
long long lokale_mikrosekunden(const py::LocalTime& t) {
    return ((t.ordinal() - 719163) * 24 + t.hour) * 3600000000LL + (t.minute * 60LL + t.second) * 1000000LL +
           t.microsecond;
}

// A local date and time (with toordinal, hour, minute, second, microsecond)
// on the same scale.
long long lokale_mikrosekunden(const py::Object& datum) { return lokale_mikrosekunden(py::fields_of(datum)); }

long long ganze_tage(long long von, long long bis) { return abrunden(bis - von, kMikroProTag); }

// (now - due).days of the two local dates and times, never below 0.
py::Object tage_verspaetet(const py::Object& card) {
    py::Object jetzt = py::module().get(kCf).call(kGetDatetimeNow);
    py::Object due = card.get(kDue);
    if (!due.truthy() || due == "done") return 0;
    // datetime.fromtimestamp(due): its errors for a text, NaN, 1e20, a time stamp in milliseconds,
    // raised before anything of now is read, as Python evaluates now - fromtimestamp(due).
    const long long faellig = lokale_mikrosekunden(py::local_time(due));
    long long tage = ganze_tage(faellig, lokale_mikrosekunden(jetzt));
    return tage > 0 ? tage : 0;
}

py::Object minutes_to_days(const py::Object& minutes) {
    // float(minutes): numbers as they are, a text holding a number read as one.
    return py::Object(reell(minutes) / 1440.0);
}

double reell(const py::Object& x) {
    if (py::is_exact_float(x) || py::is_exact_int(x)) return x.as_double();
    return py::builtin("float")(x).as_double();
}

bool ist_schlichte_zahl(const py::Object& x) {
    return py::is_exact_float(x) || py::is_exact_int(x) || py::is_bool(x);
}

py::Object Verwaltung_tage_verspaetet(py::Object, py::Object card) { return tage_verspaetet(card); }

namespace {

void Verwaltung_update_um_1(py::Object self, py::Object key) { update_um_1(self, key); }

py::Object Verwaltung_minutes_to_days(py::Object, py::Object minutes) { return minutes_to_days(minutes); }

}  // namespace

// The scheduler's own services by name: in C++ while the class's own, else
// the replacement on the instance, the class or a subclass.
bool eigenes_update_um_1(const py::Object& self) { return py::is_own(self, kUpdateUm1, Verwaltung_update_um_1); }

void zaehle_um_1(const py::Object& self, const py::Object& sammlung, const py::Name& key) {
    if (eigenes_update_um_1(self))
        update_um_1_in(sammlung, py::text(key));
    else
        self.call(kUpdateUm1, py::kw(kKey, py::text(key)));
}

py::Object verspaetung(const py::Object& self, const py::Object& card) {
    if (py::is_own(self, kTageVerspaetetIntern, Verwaltung_tage_verspaetet)) return tage_verspaetet(card);
    return self.call(kTageVerspaetetIntern, py::kw(kCard, card));
}

py::Object in_tagen(const py::Object& self, const py::Object& minutes) {
    if (py::is_own(self, kMinutesToDays, Verwaltung_minutes_to_days)) return minutes_to_days(minutes);
    return self.call(kMinutesToDays, minutes);
}

bool eigene_minutes_to_days(const py::Object& self) {
    return py::is_own(self, kMinutesToDays, Verwaltung_minutes_to_days);
}

namespace {

// The card was forgotten now; its stored card dict gets the next of the
// falling fudge numbers -1, -2, ..., so that it comes again before the others.
void Verwaltung_due_fudge_nochmal_aendern(py::Object self, py::Object card) {
    py::Object sammlung = buchungsort(self);  // before any change
    card.set(kZuletztVergessen, sekunden_seit_epoche(self));
    py::Object name = card.get(kName);
    py::Object fudge = self.get(kFudgeNochmal);  // the value before the target, as Python assigns
    sammlung.get(kKarten)[name].setitem("fudge", fudge);
    self.set(kFudgeNochmal, self.get(kFudgeNochmal) - py::Object(1));
}

void Verwaltung_set_karte_heute_schon_gelernt(py::Object self, py::Object card, py::Object test,
                                              py::Object /*response*/) {
    if (test == py::False)
        self.call(kAddCardidToSchonGelernt, card, py::kw(kKey, "karte_erfolgreich_wiederholt"));
}

}  // namespace

void fudge_nochmal_aendern(const py::Object& self, const py::Object& card) {
    py::call_own(self, kDueFudgeNochmalAendern, Verwaltung_due_fudge_nochmal_aendern, card);
}

void add_scheduler_hilfen(py::Class& cls) {
    cls.method("update_um_1", Verwaltung_update_um_1, {"key"})
        .method("_tage_verspaetet", Verwaltung_tage_verspaetet, {"card"})
        .method("due_fudge_nochmal_aendern", Verwaltung_due_fudge_nochmal_aendern, {"card"})
        .method("minutes_to_days", Verwaltung_minutes_to_days, {"minutes"})
        .method("set_karte_heute_schon_gelernt", Verwaltung_set_karte_heute_schon_gelernt,
                {"card", "test", "response"});
}

}  // namespace kx7::karteikarten
