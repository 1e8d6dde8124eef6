// Karteikartenverwaltung: what the answer buttons show (the interval each
// answer would give, as a short German text), how many "good" answers a card
// still needs until it is mature, and the interval of an early answer while
// learning ahead.
#include <cmath>
#include <string>

#include "kx7/karteikarten/verwaltung.h"
#include "kx7/karteikarten/verwaltung_auswahl_intern.h"
#include "kx7/karteikarten/verwaltung_scheduler_intern.h"

namespace kx7::karteikarten {

namespace {

// --- button labels ------------------------------------------------------------

py::Object Verwaltung_get_interval_responses(py::Object self, py::Object card) {
    py::Object deepcopy = py::module().get("deepcopy");
    auto probe = [&](const char* response) {
        return self.call("schedule", py::kw("event", py::None), py::kw("card", deepcopy(card)),
                         py::kw("response", response), py::kw("test", true));
    };
    // "hard" and "easy" may be refused in the card's state: their label is then
    // "Ende". An answer that schedule would refuse at its entry is known to
    // fail without running it.
    auto geschuetzt = [&](const char* response) {
        py::Object kopie = deepcopy(card);
        if (antwort_abgelehnt(self, kopie, py::Object(response))) return py::Object("");
        try {
            return self.call("schedule", py::kw("event", py::None), py::kw("card", kopie),
                             py::kw("response", response), py::kw("test", true));
        } catch (py::Error& e) {
            if (!e.matches(PyExc_Exception)) throw;
            return py::Object("");
        }
    };
    py::Object again = probe("again");
    py::Object good = probe("good");
    py::Object hard = geschuetzt("hard");
    py::Object easy = geschuetzt("easy");
    auto text = [&](const py::Object& tage) { return self.call("human_friendly_time", py::kw("days", tage)); };
    py::Object a = text(again), h = text(hard), g = text(good), e = text(easy);
    return py::tuple({a, h, g, e});
}

// Python's round to one decimal, written with exactly one digit after the point.
std::string eine_stelle(double wert, double* gerundet) {
    *gerundet = py::builtin("round")(wert, 1).as_double();
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.1f", *gerundet);
    return puffer;
}

long ganz_gerundet(double wert) { return py::builtin("int")(py::builtin("round")(wert)).as_long(); }

py::Object Verwaltung_human_friendly_time(py::Object, py::Object days) {
    if (days == "done" || !days.truthy()) return "Ende";
    if (days < py::Object(1)) return "< " + std::to_string(ganz_gerundet(days.as_double() * 24 * 60)) + "min";
    if (days < py::Object(30))
        return std::to_string(ganz_gerundet(days.as_double())) + (days == py::Object(1) ? " Tag" : " Tage");
    double gerundet = 0;
    if (days < py::Object(365)) {
        std::string monate = eine_stelle(days.as_double() / 30.4375, &gerundet);
        return monate + (gerundet == 1.0 ? " Monat" : " Monate");
    }
    std::string jahre = eine_stelle(days.as_double() / 365.25, &gerundet);
    return jahre + (gerundet == 1.0 ? " Jahr" : " Jahre");
}

// --- good presses until mature -------------------------------------------------

py::Object Verwaltung_calculate_anzahl_press_good_bis_mature(py::Object self, py::Object card) {
    double ease = card.get("ease_factor").as_double() / 100;
    double modifier = self.get("INTERVAL_MODIFIER").as_double() / 100;
    py::Object delay = tage_verspaetet(card);
    if (!(card.get("learnstatus") == "learned")) delay = 0;
    py::Object intervall = card.get("interval");
    long steps = 0;
    if (intervall < py::Object(1)) {
        intervall = 1;
        steps = static_cast<long>(self.get("NEW_STEPS").len()) - card.get("steps_index").as_long();
        if (steps < 0) steps = 0;
    }
    if (intervall >= py::Object(21)) return steps;
    double naechstes = (intervall.as_double() + 0.5 * delay.as_double()) * ease * modifier;
    if (naechstes >= 21) return 1 + steps;
    double wachstum = ease * modifier;
    double anzahl = std::ceil((std::log(21.0) - std::log(naechstes)) / std::log(wachstum)) + 1;
    return anzahl + static_cast<double>(steps);
}

// --- early answers while learning ahead ------------------------------------------

py::Object Verwaltung_schedule_vorauslernen(py::Object self, py::Object card, py::Object response) {
    py::Object jetzt = py::module().get("cf").call("get_datetime_now");
    py::Object due = card.get("due");
    if (due.is_text()) py::raise_type_error("a float is required");  // no due time to count from
    // The whole days by which the due time lies ahead, 0 once it has come.
    long long zu_frueh = ganze_tage(lokale_mikrosekunden(jetzt), lokale_mikrosekunden(due.as_double()));
    if (zu_frueh < 0) zu_frueh = 0;

    double factor = 0, min_new_ivl = 1.0, easy_bonus = 1.0;
    if (response == "hard") {
        factor = self.get("hard_factor").as_double() / 100;
        min_new_ivl = factor / 2;
    } else if (response == "good") {
        if (!card.get("interval").truthy()) {
            py::Object steps = self.get("NEW_STEPS");
            py::Object index = card.get("steps_index");
            if (index + py::Object(1) < py::Object(static_cast<long>(steps.len())))
                card.set("interval", minutes_to_days(steps[index]));
            else
                card.set("interval", self.get("GRADUATING_INTERVAL"));
        }
        factor = card.get("ease_factor").as_double() / 100;
    } else {
        if (!card.get("interval").truthy()) card.set("interval", self.get("EASY_INTERVAL"));
        factor = card.get("ease_factor").as_double() / 100;
        double ease4 = self.get("EASY_BONUS").as_double() / 100;
        easy_bonus = ease4 - (ease4 - 1) / 2;
    }
    double ivl_1 = static_cast<double>(zu_frueh) * factor;
    if (ivl_1 < 1) ivl_1 = 1;
    double behalten = card.get("interval").as_double() * min_new_ivl;
    double ivl_2 = (ivl_1 > behalten ? ivl_1 : behalten) * easy_bonus;
    self.set("make_karte_due_bool", false);
    return ivl_2;
}

}  // namespace

void add_scheduler_anzeige(py::Class& cls) {
    cls.method("get_interval_responses", Verwaltung_get_interval_responses, {"card"})
        .method("human_friendly_time", Verwaltung_human_friendly_time, {"days"})
        .method("calculate_anzahl_press_good_bis_mature", Verwaltung_calculate_anzahl_press_good_bis_mature, {"card"})
        .method("schedule_vorauslernen", Verwaltung_schedule_vorauslernen, {"card", "response"});
}

}  // namespace kx7::karteikarten
