// Karteikartenverwaltung: the answer scheduler. schedule books one answer
// ("again", "hard", "good", "easy") in the day's records of the current
// collection, keeps the again queue, makes a newly handed-out card due and
// moves the card through "learning", "learned" and "relearning"; it returns
// the next interval in days, "done" or None. A dry run (test not equal to
// False) books nothing and changes nothing but the card object it is given.
#include "kx7/karteikarten/container.h"
#include "kx7/karteikarten/verwaltung.h"
#include "kx7/karteikarten/verwaltung_auswahl_intern.h"
#include "kx7/karteikarten/verwaltung_intern.h"
#include "kx7/karteikarten/verwaltung_scheduler_intern.h"
#include "py/own_call.h"
#include "py/values.h"
#include "py/types.h"

namespace kx7::karteikarten {

namespace {

// The names this file reads, writes, calls and passes, interned at module start.
const py::Name kAddCardidToSchonGelernt("add_cardid_to_schon_gelernt"), kAddToShelve("add_to_shelve"), kCard("card"),
    kCf("cf"), kDue("due"), kEaseFactor("ease_factor"), kEasyBonus("EASY_BONUS"), kEasyInterval("EASY_INTERVAL"),
    kFaelligErstesMal("faellig_erstes_mal"), kGepruefteNeueKarten("gepruefte_neue_karten"),
    kGetDatetimeNow("get_datetime_now"), kGetDatumStringStartzeit("get_datum_string_startzeit"),
    kGetIndexFromName("get_index_from_name"), kGetMetadataHeute("get_metadata_heute"), kGetNow("get_now"),
    kGraduatingInterval("GRADUATING_INTERVAL"), kHardFactor("hard_factor"), kHc("hc"), kHeuteFalsch("heute_falsch"),
    kInterval("interval"), kIntervalModifier("INTERVAL_MODIFIER"), kKarteIstNeu("karte_ist_neu"),
    kKartenname("kartenname"), kKey("key"), kLapseSteps("LAPSE_STEPS"), kLapses("lapses"),
    kLearnstatus("learnstatus"), kListeAllerSammlungen("liste_aller_sammlungen"), kMakeKarteDue("make_karte_due"),
    kMakeKarteDueBool("make_karte_due_bool"), kMaximumInterval("MAXIMUM_INTERVAL"), kMetadata("metadata"),
    kMinimumInterval("MINIMUM_INTERVAL"), kModusVergesseneKarten("modus_vergessene_karten"),
    kName("name"), kNeueKartenHeuteAngesehen("neue_karten_heute_angesehen"), kNewInterval("NEW_INTERVAL"),
    kNewSteps("NEW_STEPS"), kNurReizung("nur_reizung"), kReizung("reizung"),
    kRemoveFromAgainInQueue("remove_from_again_in_queue"), kReps("reps"), kRepsKk("reps_kk"),
    kRepsReizung("reps_reizung"), kResponse("response"),
    kSammlung("sammlung"), kSammlungsname("sammlungsname"), kSammlungsortName("sammlungsort_name"),
    kScheduleVorauslernen("schedule_vorauslernen"), kSetReps("set_reps"), kStartzeitTag("startzeit_tag"),
    kStepsIndex("steps_index"), kTageVerspaetetIntern("_tage_verspaetet"), kVoraus10Min("voraus_10_min"),
    kVorauslernenTage("vorauslernen_tage");

// The day records an answer books into.
const py::Name kAgainInQueue("again_in_queue"), kAlt("alt"), kAltRichtig("alt_richtig"),
    kAlteKartenGleichRichtig("alte_karten_gleich_richtig"), kErneutGelernt("erneut_gelernt"),
    kErneutGelerntRichtig("erneut_gelernt_richtig"), kHeuteFalschAnzahl("heute_falsch_anzahl"),
    kHeuteSchonAngesehen("heute_schon_angesehen"), kNeu("neu"), kNeuRichtig("neu_richtig"),
    kVorauslernenGelernt("vorauslernen_modus_gelernt_karte_auf_again"), kWiederholt("wiederholt"),
    kWiederholtRichtig("wiederholt_richtig"), kWiederholteKarten("wiederholte_karten");

constexpr const char* kNichtErlaubt = "you can't press this button / we don't know how to deal with this case";

// Whether the step-and-ease rules allow the answer in the card's state; a
// state outside the three allows everything (it returns None).
bool antwort_erlaubt(const py::Object& status, const py::Object& response) {
    if (status == "learning") return response == "again" || response == "good" || response == "easy";
    if (status == "learned")
        return response == "again" || response == "hard" || response == "good" || response == "easy";
    if (status == "relearning") return response == "again" || response == "good";
    return true;
}

// The answer is early-answered while learning ahead: an answer other than
// "again" to a card whose due time is not None. Only None keeps a card off
// this path; a "done" takes it and is refused there as a time stamp.
bool vorauslernen_antwort(const py::Object& self, const py::Object& card, const py::Object& response) {
    return self.get(kVorauslernenTage) > py::Object(0) && !(response == "again") && !card.get(kDue).is_none();
}

// self.add_cardid_to_schon_gelernt(card, key=key).
void buche(const py::Object& self, const py::Object& card, const py::Name& key) {
    py::call_own(self, kAddCardidToSchonGelernt, Karteikartenverwaltung_add_cardid_to_schon_gelernt, card,
                 py::kw(kKey, py::text(key)), py::by_default(py::None));
}

// --- step-and-ease transitions ------------------------------------------------

// An interval of the learned state and what the answer returns:
// min(MAXIMUM_INTERVAL, interval) with Python 2's comparison, so a setting
// stored as None or as a text gives what Python's min gives.
py::Object gedeckelt(const py::Object& self, double intervall) {
    py::Object maximum = self.get(kMaximumInterval);
    return py::min(maximum, py::Object(intervall));
}

py::Object ease_gesenkt(const py::Object& ease, long um) { return py_max(130, ease - py::Object(um)); }

// The steps of a learning or relearning card: "again" goes back to the first
// of `steps`, "good" on to the next one; the result is that step's interval in
// days. An empty handle when "good" passed the last step (the card graduates)
// or the answer is neither.
py::Object stufe(const py::Object& self, const py::Object& card, const py::Object& response, bool echt,
                 const py::Object& steps) {
    if (response == "again") {
        card.set(kStepsIndex, 0);
        if (echt) fudge_nochmal_aendern(self, card);
        return in_tagen(self, steps[0]);
    }
    if (response == "good") {
        py::Object index = card.get(kStepsIndex) + py::Object(1);
        card.set(kStepsIndex, index);
        if (index < py::Object(static_cast<long>(steps.len()))) return in_tagen(self, steps[index]);
    }
    return py::Object();
}

py::Object learning(const py::Object& self, const py::Object& card, const py::Object& response, bool echt) {
    if (!card.get(kFaelligErstesMal).truthy())
        card.set(kFaelligErstesMal, py::module().get(kCf).call(kGetDatetimeNow));
    if (py::Object schritt = stufe(self, card, response, echt, self.get(kNewSteps)); schritt.valid()) return schritt;
    if (response == "good") {
        card.set(kLearnstatus, "learned");
        py::Object intervall = self.get(kGraduatingInterval);
        card.set(kInterval, intervall);
        return intervall;
    }
    if (response == "easy") {
        card.set(kLearnstatus, "learned");
        py::Object intervall = self.get(kEasyInterval);
        card.set(kInterval, intervall);
        return intervall;
    }
    py::raise_value_error(kNichtErlaubt);
}

py::Object learned(const py::Object& self, const py::Object& card, const py::Object& response, bool echt,
                   const py::Object& delay) {
    py::Object ease = card.get(kEaseFactor);
    if (response == "again") {
        card.set(kLearnstatus, "relearning");
        card.set(kStepsIndex, 0);
        card.set(kEaseFactor, ease_gesenkt(ease, 20));
        if (echt) fudge_nochmal_aendern(self, card);
        return in_tagen(self, self.get(kLapseSteps)[0]);
    }
    // How late the answer comes counts only here, in the intervals of a learned card.
    double i = reell(card.get(kInterval));
    double f = reell(ease);
    double m = reell(self.get(kIntervalModifier));
    double intervall;
    if (response == "hard") {
        double q = reell(floordiv(delay, 4));
        intervall = (((i + q) * 1.2) * m) / 100;
        card.set(kInterval, intervall);
        card.set(kEaseFactor, ease_gesenkt(ease, 15));
    } else if (response == "good") {
        intervall = ((((i + reell(delay) * 0.5) * f) / 100) * m) / 100;
        card.set(kInterval, intervall);
    } else if (response == "easy") {
        double s = reell(card.get(kInterval) + delay);
        double b = reell(self.get(kEasyBonus));
        intervall = (((((s * f) / 100) * m) / 100) * b) / 100;
        card.set(kInterval, intervall);
        card.set(kEaseFactor, ease + py::Object(15));
    } else {
        py::raise_value_error(kNichtErlaubt);
    }
    return gedeckelt(self, intervall);
}

py::Object relearning(const py::Object& self, const py::Object& card, const py::Object& response, bool echt) {
    if (py::Object schritt = stufe(self, card, response, echt, self.get(kLapseSteps)); schritt.valid()) return schritt;
    if (response == "good") {
        card.set(kLearnstatus, "learned");
        // Python 2 division: whole numbers drop the remainder, a real one gives a real quotient.
        py::Object minimum = self.get(kMinimumInterval);
        py::Object alt = card.get(kInterval);
        py::Object intervall = py_max(minimum, alt * self.get(kNewInterval) / py::Object(100));
        card.set(kInterval, intervall);
        return intervall;
    }
    py::raise_value_error(kNichtErlaubt);
}

// card.steps_index + 1 < len(self.NEW_STEPS), the card's step read first.
bool naechster_schritt_bleibt(const py::Object& self, const py::Object& card) {
    py::Object naechster = card.get(kStepsIndex) + py::Object(1);
    return naechster < py::Object(static_cast<long>(self.get(kNewSteps).len()));
}

// A wrong answer outside a dry run: the card's lapse, the day's list and
// count of wrong answers, and one more wrong answer in the history store.
void lapse_buchen(const py::Object& self, const py::Object& sammlung, const py::Object& card) {
    card.set(kLapses, card.get(kLapses) + py::Object(1));
    if (self.get(kModusVergesseneKarten) == py::False) buche(self, card, kHeuteFalsch);
    zaehle_um_1(self, sammlung, kHeuteFalschAnzahl);
    py::Object jetzt = py::call_own(self, kGetNow, Karteikartenverwaltung_get_now);
    py::Object key = tag_und_wert(jetzt, 1);
    self.call(kAddToShelve, py::kw(kSammlungsname, self.get(kSammlungsortName)), py::kw(kKey, key),
              py::kw(kName, py::text(kHeuteFalschAnzahl)));
}

// --- checks before the first booking ------------------------------------------
//
// A real answer books its statistics first and computes with the card's
// fields and the settings afterwards. So that an answer is booked whole or
// not at all, the values that the later steps compute with are tried before
// the first booking: each pruefe_* function below raises the error that the
// later step would raise (Python's TypeError for None or a text, the
// ValueError of datetime.fromtimestamp, an IndexError for an empty step
// list) and otherwise does nothing. Plain numbers cannot fail and are not
// tried again; replaced methods are not run ahead, they run where the
// answer calls them.

// A due time that is a plain number of seconds between the years 1 and 9999
// in any time zone: local time is known to read it, no need to try.
bool sicher_lesbar(const py::Object& due) {
    if (!py::is_exact_float(due) && !py::is_exact_int(due)) return false;
    const double s = due.as_double();
    return s > -6.2e10 && s < 2.5e11;
}

// Refuses a due time that datetime.fromtimestamp refuses (NaN, 1e20, a text).
void pruefe_zeitpunkt(const py::Object& due) {
    if (!sicher_lesbar(due)) py::local_time(due);
}

// Refuses a setting or card field that float() refuses (None, "abc"): the
// interval formulas read them as real numbers.
void pruefe_reell(const py::Object& x) {
    if (!ist_schlichte_zahl(x)) reell(x);
}

// Refuses a counter or ease that `x + n` or `x - n` refuses (None, a text):
// the card's reps, lapses and ease are raised or lowered after the bookings.
void pruefe_addierbar(const py::Object& x, long n) {
    if (!ist_schlichte_zahl(x)) x + py::Object(n);
}
void pruefe_subtrahierbar(const py::Object& x, long n) {
    if (!ist_schlichte_zahl(x)) x - py::Object(n);
}

// Refuses an interval that Python cannot multiply by a real factor (a text,
// None, a list): the early-answer interval is interval * minNewIvl.
void pruefe_vervielfachbar(const py::Object& x) {
    if (!ist_schlichte_zahl(x)) x * py::Object(1.0);
}

// Refuses a step that does not exist (an empty or short step list) and, while
// minutes_to_days is the class's own, one that float() refuses.
void pruefe_schritt(const py::Object& self, const py::Object& steps, const py::Object& index) {
    py::Object schritt = steps[index];
    if (eigene_minutes_to_days(self)) pruefe_reell(schritt);
}

// Refuses a steps_index that cannot be raised by one or compared with the
// number of steps, as the again queue and "good" do; true when "good"
// passes the last step (the card graduates), after its step was tried.
bool pruefe_naechster_schritt(const py::Object& self, const py::Object& card, const py::Object& steps) {
    py::Object index = card.get(kStepsIndex) + py::Object(1);
    if (index < py::Object(static_cast<long>(steps.len()))) {
        pruefe_schritt(self, steps, index);
        return false;
    }
    return true;
}

// Refuses what the again queue's test card.steps_index + 1 < len(self.NEW_STEPS) refuses.
void pruefe_again_queue(const py::Object& self, const py::Object& card) {
    py::Object index = card.get(kStepsIndex), steps = self.get(kNewSteps);
    if (ist_schlichte_zahl(index) && py::is_exact_list(steps)) return;
    py::Object naechster = index + py::Object(1);
    static_cast<void>(naechster < py::Object(static_cast<long>(steps.len())));
}

// Refuses the relearning graduation's interval * NEW_INTERVAL / 100 where it cannot be computed.
void pruefe_relearning_intervall(const py::Object& self, const py::Object& card) {
    py::Object alt = card.get(kInterval), faktor = self.get(kNewInterval);
    if (!ist_schlichte_zahl(alt) || !ist_schlichte_zahl(faktor)) alt * faktor / py::Object(100);
}

// The interval that schedule_vorauslernen multiplies: the card's own, or for
// a card without one the value its "good" or "easy" puts there (an empty
// handle for a step that a replaced minutes_to_days turns into days).
py::Object vorauslernen_intervall(const py::Object& self, const py::Object& card, const py::Object& response) {
    py::Object intervall = card.get(kInterval);
    if (response == "hard" || intervall.truthy()) return intervall;
    if (!(response == "good")) return self.get(kEasyInterval);
    py::Object steps = self.get(kNewSteps);
    py::Object index = card.get(kStepsIndex);
    if (index + py::Object(1) < py::Object(static_cast<long>(steps.len()))) {
        pruefe_schritt(self, steps, index);
        return py::Object();
    }
    return self.get(kGraduatingInterval);
}

// The early answer while learning ahead, with the class's own
// schedule_vorauslernen: the due time, the factors and the interval.
void pruefe_vorauslernen(const py::Object& self, const py::Object& card, const py::Object& response) {
    if (!py::is_own(self, kScheduleVorauslernen, Verwaltung_schedule_vorauslernen)) return;
    pruefe_zeitpunkt(card.get(kDue));
    if (response == "hard") {
        pruefe_reell(self.get(kHardFactor));
    } else {
        pruefe_reell(card.get(kEaseFactor));
        if (!(response == "good")) pruefe_reell(self.get(kEasyBonus));
    }
    if (py::Object intervall = vorauslernen_intervall(self, card, response); intervall.valid())
        pruefe_vervielfachbar(intervall);
}

// The values that the answer's interval reads as numbers, in the order in
// which the answer reads them: the due time of the lateness, and the
// interval, ease and factors of a learned card.
void pruefe_lernwerte(const py::Object& self, const py::Object& card, const py::Object& response,
                      const py::Object& status, bool vergessen_modus, bool voraus) {
    if (voraus) {
        pruefe_vorauslernen(self, card, response);
        return;
    }
    if (py::is_own(self, kTageVerspaetetIntern, Verwaltung_tage_verspaetet)) {
        py::Object due = card.get(kDue);
        if (due.truthy() && !(due == "done")) pruefe_zeitpunkt(due);
    }
    if (vergessen_modus || !(status == "learned") || response == "again") return;
    pruefe_reell(card.get(kInterval));
    pruefe_reell(card.get(kEaseFactor));
    pruefe_reell(self.get(kIntervalModifier));
    if (response == "easy") pruefe_reell(self.get(kEasyBonus));
}

// The current collection's record in the history store, read once before a
// real answer's first booking, as add_to_shelve will read it. The answer
// books its repetitions ("reps", then "reps_kk" or "reps_reizung") and, for
// "again", one more wrong answer ("heute_falsch_anzahl") into that record
// after the day's first bookings; each of these bookings is tried on the
// copy in memory where the answer would make it, so that a record of
// another shape fails with Python's error before anything is booked. The
// history write itself stays as it was.
struct Verlaufsprobe {
    py::Object satz;  // the record; empty where the answer's history bookings are not tried
    py::Object tag, key;  // the day text and the key of a booking of that day
};

// Nothing is tried where the answer does not book through the class's own
// writer, or the writer will skip the record (a store that cannot be
// written, a record that does not read). The day is that of the class's own
// clock: a replaced get_now is not run ahead, and the day decides only
// whether a booking replaces the last entry of a list series or adds one.
Verlaufsprobe verlaufsprobe(const py::Object& self) {
    if (!eigener_verlaufsschreiber(self)) return {};
    py::Object satz = satz_vor_der_buchung(self, self.get(kSammlungsortName));
    if (!satz.valid()) return {};
    py::Object jetzt = Karteikartenverwaltung_get_now(self);
    return {satz, tagestext(jetzt), tag_und_wert(jetzt, 1)};
}

// Refuses what set_reps's two repetition counters refuse, while set_reps is
// the class's own (a replacement may count otherwise): for each, today's
// count as get_metadaten gives it, raised by one (a replaced get_metadaten
// is not run ahead), then the record's booking of it while set_metadaten is
// the class's own.
void pruefe_reps(const py::Object& self, const py::Object& card, const Verlaufsprobe& verlauf) {
    if (!eigenes_set_reps(self)) return;
    const py::Name& art = card.get(kNurReizung) == py::True ? kRepsReizung : kRepsKk;
    const bool eigene_metadaten = eigenes_get_metadaten(self);
    const bool eigener_satz = verlauf.satz.valid() && eigenes_set_metadaten(self);
    for (const py::Name* zaehler : {&kReps, &art}) {
        if (eigene_metadaten) pruefe_addierbar(Karteikartenverwaltung_get_metadaten(self, py::text(*zaehler)), 1);
        if (eigener_satz) satz_buchen(verlauf.satz, verlauf.tag, verlauf.key, py::text(*zaehler));
    }
}

// Refuses today's counter `key` of the current collection where update_um_1
// refuses it: a stored value that is true and that `+ 1` refuses (a text, a
// list), read through the collection's get_metadata_heute as the booking
// reads it. A replaced update_um_1 is not run ahead.
void pruefe_tageszaehler(const py::Object& self, const py::Object& sammlung, const py::Name& key) {
    if (!eigenes_update_um_1(self)) return;
    py::Object wert = sammlung.call(kGetMetadataHeute, py::kw(kKey, py::text(key)));
    if (wert.truthy()) pruefe_addierbar(wert, 1);
}

// The day counters of the new-card and review statistics, as the answer
// picks them: "neu" for a new card; for a card that is not new (rueckblick)
// "erneut_gelernt" when it was answered earlier today, else "alt" or
// "wiederholt" by its interval; each with its "_richtig" where the answer
// counts as right.
void pruefe_statistik(const py::Object& self, const py::Object& sammlung, const py::Object& card,
                      const py::Object& neu, bool rueckblick, bool schon_heute, bool again) {
    if (neu == py::True) {
        pruefe_tageszaehler(self, sammlung, kNeu);
        if (!again) pruefe_tageszaehler(self, sammlung, kNeuRichtig);
    }
    if (!rueckblick) return;
    if (schon_heute) {
        pruefe_tageszaehler(self, sammlung, kErneutGelernt);
        if (!again) pruefe_tageszaehler(self, sammlung, kErneutGelerntRichtig);
        return;
    }
    py::Object intervall = card.get(kInterval);
    if (intervall >= py::Object(21)) {
        pruefe_tageszaehler(self, sammlung, kAlt);
        if (!again) pruefe_tageszaehler(self, sammlung, kAltRichtig);
    } else {
        pruefe_tageszaehler(self, sammlung, kWiederholt);
        if (!again || intervall >= py::Object(1)) pruefe_tageszaehler(self, sammlung, kWiederholtRichtig);
    }
}

// Refuses a record that the wrong answer's booking refuses.
void pruefe_verlauf_falsch(const Verlaufsprobe& verlauf) {
    if (verlauf.satz.valid()) satz_buchen(verlauf.satz, verlauf.tag, verlauf.key, py::text(kHeuteFalschAnzahl));
}

// The values that a real answer's bookkeeping computes with before it reads
// how late the answer comes: the again queue's step, the card's repetitions
// and the history's repetition series.
void pruefe_buchungen(const py::Object& self, const py::Object& card, const py::Object& response, bool normal,
                      const Verlaufsprobe& verlauf) {
    if (normal && response == "good") pruefe_again_queue(self, card);
    pruefe_addierbar(card.get(kReps), 1);
    pruefe_reps(self, card, verlauf);
}

// The values that a real answer's transition computes with: the wrong
// answer's lapse, day count and history count, the step of the answer and
// the learned card's ease and interval.
void pruefe_uebergang(const py::Object& self, const py::Object& sammlung, const py::Object& card,
                      const py::Object& response, const py::Object& status, bool vergessen_modus, bool voraus,
                      const Verlaufsprobe& verlauf) {
    const bool again = response == "again", good = response == "good";
    if (voraus) return;  // the early-answer interval was tried above
    if (again) {
        pruefe_addierbar(card.get(kLapses), 1);
        pruefe_tageszaehler(self, sammlung, kHeuteFalschAnzahl);
        pruefe_verlauf_falsch(verlauf);
    }
    if (vergessen_modus) {
        if (again) pruefe_reell(self.get(kVoraus10Min));
        return;
    }
    if (status == "learning" || status == "relearning") {
        py::Object steps = self.get(status == "learning" ? kNewSteps : kLapseSteps);
        if (again) pruefe_schritt(self, steps, py::Object(0));
        if (good && pruefe_naechster_schritt(self, card, steps) && status == "relearning")
            pruefe_relearning_intervall(self, card);
        return;
    }
    if (!(status == "learned")) return;
    py::Object ease = card.get(kEaseFactor);
    if (again) {
        pruefe_subtrahierbar(ease, 20);
        pruefe_schritt(self, self.get(kLapseSteps), py::Object(0));
    } else if (response == "hard") {
        pruefe_subtrahierbar(ease, 15);
    } else if (response == "easy") {
        // interval + delay, with the whole days of the class's own lateness.
        if (py::is_own(self, kTageVerspaetetIntern, Verwaltung_tage_verspaetet))
            pruefe_addierbar(card.get(kInterval), 0);
        pruefe_addierbar(ease, 15);
    }
}

}  // namespace

py::Object uebergang(const py::Object& self, const py::Object& sammlung, const py::Object& card,
                     const py::Object& response, bool echt, bool vergessen_modus, const py::Object& status,
                     const py::Object& delay) {
    bool again = response == "again";
    if (again && echt) lapse_buchen(self, sammlung, card);
    if (vergessen_modus) {
        if (again) {
            if (echt) fudge_nochmal_aendern(self, card);
            return in_tagen(self, py::Object(reell(self.get(kVoraus10Min)) / 60.0));
        }
        if (response == "good") return "done";
        return py::None;
    }
    if (status == "learning") return learning(self, card, response, echt);
    if (status == "learned") return learned(self, card, response, echt, delay);
    if (status == "relearning") return relearning(self, card, response, echt);
    return py::None;
}

bool antwort_abgelehnt(const py::Object& self, const py::Object& card, const py::Object& response) {
    return !(self.get(kModusVergesseneKarten) == py::True) && !vorauslernen_antwort(self, card, response) &&
           !antwort_erlaubt(card.get(kLearnstatus), response);
}

namespace {

// --- answer bookkeeping -----------------------------------------------------

// Whether the card counts as right the first time today: not among today's
// new cards, not answered "again", not among today's wrong answers. An entry
// without a list for today blocks the booking.
bool alt_gleich_richtig(const py::Object& metadata, const py::Object& tag, const py::Object& name, bool again) {
    if (metadata.contains(kNeueKartenHeuteAngesehen)) {
        py::Object neu = metadata[kNeueKartenHeuteAngesehen];
        if (!neu.contains(tag) || neu[tag].contains(name)) return false;
    }
    if (again) return false;
    if (metadata.contains(kHeuteFalsch)) {
        py::Object falsch = metadata[kHeuteFalsch];
        if (!falsch.contains(tag) || falsch[tag].contains(name)) return false;
    }
    return true;
}

}  // namespace

py::Object Verwaltung_schedule(py::Object self, py::Object /*event*/, py::Object card, py::Object response,
                               py::Object test) {
    // The answer reads a dozen of the card's attributes.
    py::prefetch_attributes(card);
    const bool echt = test == py::False;
    const bool again = response == "again";
    py::Object modus = self.get(kModusVergesseneKarten);
    const bool normal = modus == py::False, vergessen_modus = modus == py::True;
    const bool voraus = vorauslernen_antwort(self, card, response);
    // A rejected answer books nothing: it is refused before any change.
    py::Object status = card.get(kLearnstatus);
    if (!vergessen_modus && !voraus && !antwort_erlaubt(status, response)) py::raise_value_error(kNichtErlaubt);

    // A real answer books into the current collection only: with none
    // registered under the name, nothing is booked anywhere. A dry run books
    // nothing and needs no collection.
    py::Object sammlung, name, neu;
    if (echt) {
        py::Object hc = self.get(kHc);
        py::Object index = py::call_own(hc, kGetIndexFromName, HaendesammlungContainer_get_index_from_name,
                                        py::kw(kName, self.get(kSammlungsortName)));
        if (index == py::Object(-1)) py::raise(PyExc_AssertionError);
        sammlung = hc.get(kListeAllerSammlungen)[index];
        name = card.get(kName);
        // Read once: only this answer's own counters below change it.
        neu = card.get(kKarteIstNeu);
    }

    // A card that is not new: whether it was answered earlier today, from
    // today's list as the review statistics read it first of all.
    const bool rueckblick = normal && echt && neu == py::False;
    bool schon_heute = false;
    if (rueckblick) {
        py::Object angesehen = sammlung.call(kGetMetadataHeute, py::kw(kKey, py::text(kHeuteSchonAngesehen)));
        schon_heute = angesehen.truthy() && angesehen.contains(name);
    }

    // Before the first booking, the values the answer will compute with, in
    // the order in which it would fail at them.
    Verlaufsprobe verlauf;
    if (echt) {
        pruefe_statistik(self, sammlung, card, neu, rueckblick, schon_heute, again);
        verlauf = verlaufsprobe(self);
        pruefe_buchungen(self, card, response, normal, verlauf);
    }
    pruefe_lernwerte(self, card, response, status, vergessen_modus, voraus);
    if (echt) pruefe_uebergang(self, sammlung, card, response, status, vergessen_modus, voraus, verlauf);

    // New-card and review statistics.
    if (echt && neu == py::True) {
        buche(self, card, kNeueKartenHeuteAngesehen);
        zaehle_um_1(self, sammlung, kNeu);
        if (!again) zaehle_um_1(self, sammlung, kNeuRichtig);
    }
    if (rueckblick) {
        if (schon_heute) {
            zaehle_um_1(self, sammlung, kErneutGelernt);
            if (!again) zaehle_um_1(self, sammlung, kErneutGelerntRichtig);
        } else {
            buche(self, card, kWiederholteKarten);
            py::Object intervall = card.get(kInterval);
            if (intervall >= py::Object(21)) {
                zaehle_um_1(self, sammlung, kAlt);
                if (!again) zaehle_um_1(self, sammlung, kAltRichtig);
            } else {
                zaehle_um_1(self, sammlung, kWiederholt);
                if (!again || intervall >= py::Object(1)) zaehle_um_1(self, sammlung, kWiederholtRichtig);
            }
        }
    }

    // Seen today; a new card handed out by the selection becomes due.
    if (echt) {
        buche(self, card, kHeuteSchonAngesehen);
        if (self.get(kMakeKarteDueBool) == py::True)
            self.call(kMakeKarteDue, py::kw(kKartenname, name), py::kw(kSammlung, sammlung));
        self.set(kMakeKarteDueBool, false);
    }
    // The again queue and the cards right at their first answer today.
    if (normal && echt) {
        if (again || (response == "good" && naechster_schritt_bleibt(self, card)))
            py::call_own(self, kAddCardidToSchonGelernt, Karteikartenverwaltung_add_cardid_to_schon_gelernt,
                         py::kw(kCard, card), py::kw(kKey, py::text(kAgainInQueue)), py::by_default(py::None));
        else
            py::call_own(self, kRemoveFromAgainInQueue, Karteikartenverwaltung_remove_from_again_in_queue, card);
        py::Object tag = py::module().get(kCf).call(kGetDatumStringStartzeit, self.get(kStartzeitTag));
        if (alt_gleich_richtig(sammlung.get(kMetadata), tag, name, again))
            buche(self, card, kAlteKartenGleichRichtig);
    }

    // The card's own counters.
    if (echt) {
        if (neu == py::True)
            self.set(kGepruefteNeueKarten, self.get(kGepruefteNeueKarten) + py::Object(1));
        card.set(kKarteIstNeu, false);
        card.set(kReps, card.get(kReps) + py::Object(1));
        py::call_own(self, kSetReps, Karteikartenverwaltung_set_reps, py::kw(kReizung, card.get(kNurReizung)));
    }

    // Learning ahead: the early-answer interval, the state stays. A dry run
    // leaves the new-card flag as it found it.
    if (voraus) {
        py::Object flag = self.get(kMakeKarteDueBool);
        py::Object intervall = self.call(kScheduleVorauslernen, py::kw(kCard, card), py::kw(kResponse, response));
        if (echt)
            buche(self, card, kVorauslernenGelernt);
        else
            self.set(kMakeKarteDueBool, flag);
        return intervall;
    }
    // How late the answer comes, in every call that gets here, dry run or not.
    py::Object delay = verspaetung(self, card);
    return uebergang(self, sammlung, card, response, echt, vergessen_modus, status, delay);
}

void add_verwaltung_scheduler(py::Class& cls) {
    cls.method("schedule", Verwaltung_schedule,
               {py::opt("event", py::None), py::opt("card", py::None), py::opt("response", py::None),
                py::opt("test", false)});
    add_scheduler_hilfen(cls);
    add_scheduler_anzeige(cls);
}

}  // namespace kx7::karteikarten
