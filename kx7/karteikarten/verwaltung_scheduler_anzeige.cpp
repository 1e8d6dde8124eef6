// Karteikartenverwaltung: what the answer buttons show (the interval each
// answer would give, as a short German text), how many "good" answers a card
// still needs until it is mature, and the interval of an early answer while
// learning ahead.
#include <cmath>
#include <string>

#include "kx7/karteikarten/verwaltung.h"
#include "kx7/karteikarten/verwaltung_auswahl_intern.h"
#include "kx7/karteikarten/verwaltung_scheduler_intern.h"
#include "py/deep_copy.h"
#include "py/local_time.h"
#include "py/own_method.h"
#include "py/values.h"

namespace kx7::karteikarten {

namespace {

// The names this file reads, writes, calls and passes, interned at module start.
const py::Name kCard("card"), kCf("cf"), kDays("days"), kDeepcopy("deepcopy"), kDue("due"),
    kEaseFactor("ease_factor"), kEasyBonus("EASY_BONUS"), kEasyInterval("EASY_INTERVAL"), kEvent("event"),
    kGetDatetimeNow("get_datetime_now"), kGraduatingInterval("GRADUATING_INTERVAL"), kHardFactor("hard_factor"),
    kHumanFriendlyTime("human_friendly_time"), kInterval("interval"), kIntervalModifier("INTERVAL_MODIFIER"),
    kLearnstatus("learnstatus"), kMakeKarteDueBool("make_karte_due_bool"), kNewSteps("NEW_STEPS"),
    kResponse("response"), kSchedule("schedule"), kStepsIndex("steps_index"), kTest("test");

// --- button labels ------------------------------------------------------------

py::Object Verwaltung_get_interval_responses(py::Object self, py::Object card) {
    py::Object deepcopy = py::module().get(kDeepcopy);
    auto probe = [&](const char* response) {
        return self.call(kSchedule, py::kw(kEvent, py::None), py::kw(kCard, py::deep_copy(deepcopy, card)),
                         py::kw(kResponse, response), py::kw(kTest, true));
    };
    // "hard" and "easy" may be refused in the card's state: their label is then
    // "Ende". While schedule is the class's own, an answer it would refuse at
    // its entry is known to fail without running it; a replaced schedule is
    // asked for every answer.
    auto geschuetzt = [&](const char* response) {
        py::Object kopie = py::deep_copy(deepcopy, card);
        if (py::is_own(self, kSchedule, Verwaltung_schedule) && antwort_abgelehnt(self, kopie, py::Object(response))) return py::Object("");
        try {
            return self.call(kSchedule, py::kw(kEvent, py::None), py::kw(kCard, kopie),
                             py::kw(kResponse, response), py::kw(kTest, true));
        } catch (py::Error& e) {
            if (!e.matches(PyExc_Exception)) throw;
            return py::Object("");
        }
    };
    py::Object again = probe("again");
    py::Object good = probe("good");
    py::Object hard = geschuetzt("hard");
    py::Object easy = geschuetzt("easy");
    auto text = [&](const py::Object& tage) { return self.call(kHumanFriendlyTime, py::kw(kDays, tage)); };
    py::Object a = text(again), h = text(hard), g = text(good), e = text(easy);
    return py::tuple({a, h, g, e});
}

// round(x, 1) written with exactly one digit after the point, as Python's
// "%.1f" writes it ("nan", "inf" for values that are no number).
py::Object eine_stelle(const py::Object& x, py::Object* gerundet) {
    *gerundet = py::builtin("round")(x, 1);
    return py::Object("%.1f") % *gerundet;
}

// int(round(x)) as a text: a long where the value needs one, Python's
// OverflowError and ValueError for an infinity and NaN.
py::Object ganz_gerundet(const py::Object& x) { return py::builtin("int")(py::builtin("round")(x)).str(); }

py::Object Verwaltung_human_friendly_time(py::Object, py::Object days) {
    if (days == "done" || !days.truthy()) return "Ende";
    if (days < py::Object(1))
        return py::Object("< ") + ganz_gerundet(days * py::Object(24) * py::Object(60)) + py::Object("min");
    if (days < py::Object(30))
        return ganz_gerundet(days) + py::Object(days == py::Object(1) ? " Tag" : " Tage");
    py::Object gerundet;
    if (days < py::Object(365)) {
        py::Object monate = eine_stelle(days / py::Object(30.4375), &gerundet);
        return monate + py::Object(gerundet == py::Object(1.0) ? " Monat" : " Monate");
    }
    py::Object jahre = eine_stelle(days / py::Object(365.25), &gerundet);
    return jahre + py::Object(gerundet == py::Object(1.0) ? " Jahr" : " Jahre");
}

// --- good presses until mature -------------------------------------------------

py::Object Verwaltung_calculate_anzahl_press_good_bis_mature(py::Object self, py::Object card) {
    double ease = reell(card.get(kEaseFactor)) / 100;
    double modifier = reell(self.get(kIntervalModifier)) / 100;
    py::Object delay = verspaetung(self, card);
    if (!(card.get(kLearnstatus) == "learned")) delay = 0;
    py::Object intervall = card.get(kInterval);
    py::Object steps = 0;
    if (intervall < py::Object(1)) {
        intervall = 1;
        py::Object anzahl_schritte = static_cast<long>(self.get(kNewSteps).len());
        steps = py_max(0, anzahl_schritte - card.get(kStepsIndex));
    }
    if (intervall >= py::Object(21)) return steps;
    const double i = reell(intervall);  // the interval before the delay, as Python adds them
    double naechstes = (i + 0.5 * reell(delay)) * ease * modifier;
    if (naechstes >= 21) return py::Object(1) + steps;
    double wachstum = ease * modifier;
    // math.log refuses what is not positive (an ease or modifier of 0 or
    // below), and a growth of exactly 1 divides by zero, as in Python.
    double zaehler = py::log(21.0) - py::log(naechstes);
    double nenner = py::log(wachstum);
    if (nenner == 0.0) py::raise(PyExc_ZeroDivisionError, "float division by zero");
    double anzahl = std::ceil(zaehler / nenner) + 1;
    return py::Object(anzahl) + steps;
}

}  // namespace

// --- early answers while learning ahead ------------------------------------------

py::Object Verwaltung_schedule_vorauslernen(py::Object self, py::Object card, py::Object response) {
    py::Object jetzt = py::module().get(kCf).call(kGetDatetimeNow);
    // datetime.fromtimestamp(due): its errors for "done", NaN, 1e20, ...
    py::LocalTime due = py::local_time(card.get(kDue));
    // The whole days by which the due time lies ahead, 0 once it has come.
    long long zu_frueh = ganze_tage(lokale_mikrosekunden(jetzt), lokale_mikrosekunden(due));
    if (zu_frueh < 0) zu_frueh = 0;

    double factor = 0, min_new_ivl = 1.0, easy_bonus = 1.0;
    if (response == "hard") {
        factor = reell(self.get(kHardFactor)) / 100;
        min_new_ivl = factor / 2;
    } else if (response == "good") {
        if (!card.get(kInterval).truthy()) {
            py::Object steps = self.get(kNewSteps);
            py::Object index = card.get(kStepsIndex);
            if (index + py::Object(1) < py::Object(static_cast<long>(steps.len())))
                card.set(kInterval, in_tagen(self, steps[index]));
            else
                card.set(kInterval, self.get(kGraduatingInterval));
        }
        factor = reell(card.get(kEaseFactor)) / 100;
    } else {
        if (!card.get(kInterval).truthy()) card.set(kInterval, self.get(kEasyInterval));
        factor = reell(card.get(kEaseFactor)) / 100;
        double ease4 = reell(self.get(kEasyBonus)) / 100;
        easy_bonus = ease4 - (ease4 - 1) / 2;
    }
    double ivl_1 = static_cast<double>(zu_frueh) * factor;
    if (ivl_1 < 1) ivl_1 = 1;
    // max(card.interval * minNewIvl, ivl_1) * easyBonus: a plain number in
    // C++, anything else with Python's arithmetic (a text interval raises
    // its TypeError, where float() would have read it).
    py::Object intervall = card.get(kInterval);
    py::Object ivl_2;
    if (ist_schlichte_zahl(intervall)) {
        double behalten = intervall.as_double() * min_new_ivl;
        ivl_2 = py::Object((ivl_1 > behalten ? ivl_1 : behalten) * easy_bonus);
    } else {
        ivl_2 = py::max(intervall * py::Object(min_new_ivl), py::Object(ivl_1)) * py::Object(easy_bonus);
    }
    self.set(kMakeKarteDueBool, false);
    return ivl_2;
}

void add_scheduler_anzeige(py::Class& cls) {
    cls.method("get_interval_responses", Verwaltung_get_interval_responses, {"card"})
        .method("human_friendly_time", Verwaltung_human_friendly_time, {"days"})
        .method("calculate_anzahl_press_good_bis_mature", Verwaltung_calculate_anzahl_press_good_bis_mature, {"card"})
        .method("schedule_vorauslernen", Verwaltung_schedule_vorauslernen, {"card", "response"});
}

}  // namespace kx7::karteikarten
