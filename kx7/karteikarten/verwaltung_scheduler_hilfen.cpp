// Karteikartenverwaltung: the scheduler's small services: the day counters of
// the current collection, how late an answer is, the requeue of a card
// answered "again", minutes as days, and booking a card learned today.
#include "kx7/karteikarten/verwaltung.h"
#include "kx7/karteikarten/verwaltung_auswahl_intern.h"
#include "kx7/karteikarten/verwaltung_scheduler_intern.h"

namespace kx7::karteikarten {

void update_um_1(const py::Object& self, const py::Object& key) {
    py::Object sammlung = buchungs_sammlung(self);
    py::Object wert = sammlung.call("get_metadata_heute", py::kw("key", key));
    py::Object neu = wert.truthy() ? wert + py::Object(1) : py::Object(1);
    sammlung.call("set_metadata", py::kw("key", key), py::kw("wert", neu));
}

py::Object tage_verspaetet(const py::Object& card) {
    py::Object jetzt = py::module().get("cf").call("get_datetime_now");
    py::Object due = card.get("due");
    if (!due.truthy() || due == "done") return 0;
    py::Object tage = (jetzt - datum_von(due)).get("days");
    return tage > py::Object(0) ? tage : py::Object(0);
}

py::Object minutes_to_days(const py::Object& minutes) {
    return py::Object(py::builtin("float")(minutes).as_double() / 1440.0);
}

namespace {

void Verwaltung_update_um_1(py::Object self, py::Object key) { update_um_1(self, key); }

py::Object Verwaltung_tage_verspaetet(py::Object, py::Object card) { return tage_verspaetet(card); }

py::Object Verwaltung_minutes_to_days(py::Object, py::Object minutes) { return minutes_to_days(minutes); }

// The card was forgotten now; its stored card dict gets the next of the
// falling fudge numbers -1, -2, ..., so that it comes again before the others.
void Verwaltung_due_fudge_nochmal_aendern(py::Object self, py::Object card) {
    py::Object sammlung = buchungs_sammlung(self);  // before any change
    card.set("zuletzt_vergessen", self.call("get_seconds_since_epoch"));
    py::Object name = card.get("name");
    sammlung.get("karten")[name].setitem("fudge", self.get("fudge_nochmal"));
    self.set("fudge_nochmal", self.get("fudge_nochmal") - py::Object(1));
}

void Verwaltung_set_karte_heute_schon_gelernt(py::Object self, py::Object card, py::Object test,
                                              py::Object /*response*/) {
    if (test == py::False) self.call("add_cardid_to_schon_gelernt", card, py::kw("key", "karte_erfolgreich_wiederholt"));
}

}  // namespace

void add_scheduler_hilfen(py::Class& cls) {
    cls.method("update_um_1", Verwaltung_update_um_1, {"key"})
        .method("_tage_verspaetet", Verwaltung_tage_verspaetet, {"card"})
        .method("due_fudge_nochmal_aendern", Verwaltung_due_fudge_nochmal_aendern, {"card"})
        .method("minutes_to_days", Verwaltung_minutes_to_days, {"minutes"})
        .method("set_karte_heute_schon_gelernt", Verwaltung_set_karte_heute_schon_gelernt,
                {"card", "test", "response"});
}

}  // namespace kx7::karteikarten
