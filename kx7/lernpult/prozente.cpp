// Progress percentages of the statistics display: today's progress in one
// topic and over all topics, today's new cards of one collection, and the
// cards learned today against those reviewed and still due.
#include "kx7/lernpult/lernpult.h"
#include "py/dict_walk.h"
#include "py/types.h"

namespace kx7::lernpult {

namespace {

// Every collection query here looks this many seconds ahead, whatever the
// learn-ahead settings say.
constexpr long kVoraus = 600;

// Calls the method on self, not the C++ function, so a get_prozent replaced in a subclass takes
// effect. With 3 and 4 the result is (3, 4, 75.0).
py::Object prozent_tupel(const py::Object& self, const py::Object& erfolge, const py::Object& gesamt) {
    return self.call("get_prozent", py::kw("anzahl_karte_erfolgreich_gelernt", erfolge), py::kw("gesamt", gesamt));
}

// The empty dict fills the fourth place, because the sum over all topics unpacks four values in
// every mode; merging it adds nothing.
py::Object thema_nur_neue(const py::Object& self, const py::Object& haendesammlung) {
    auto [a, b, p] = py::unpack<3>(self.call("get_prozent_neue_heute_erfolgreich_gelernt", haendesammlung));
    return py::tuple({a, b, p, py::dict()});
}

// Forgotten-cards mode: the forgotten cards that are done against those
// forgotten since the look-back point.
const py::Name kDue("due"), kZuletztVergessen("zuletzt_vergessen"), kMetadata("metadata");

// The two counts have separate conditions, so a card can enter both, one or neither. A done card
// forgotten before the look-back point adds to the successes only; an open card forgotten after it
// adds to the total only.
py::Object thema_vergessene(const py::Object& self, const py::Object& verwaltung, const py::Object& karten) {
    // Without cards no date is worked out. The result has the same shape and the same detail keys
    // as the full path, and 0 is also what get_prozent gives for a total of 0.
    if (!karten.truthy()) {
        py::Object leer = py::dict();
        leer.setitem("gesamt", 0);
        leer.setitem("anzahl_erfolgreich", 0);
        return py::tuple({0, 0, 0, leer});
    }
    py::Module& m = py::module();
    py::Object zeit = m.get("Zeitberechnungen")(verwaltung.get("startzeit_tag"));
    // Has to happen before get_old_date is asked, so that the look-back point is taken from the
    // set date. Both globals are the copies made when the module was loaded.
    if (m.get("set_date") == py::True) zeit.call("set_time", m.get("start_date"));
    py::Object zeitpunkt = zeit.call("get_old_date", verwaltung.get("vergessen_wie_weit_zurueck"));

    // The keys and texts of the walks, made once for all cards.
    const py::Object metadata("metadata"), due("due"), done("done"), vergessen_key("zuletzt_vergessen");
    long erfolge = 0, gesamt = 0;
    auto erfolg = [&](const py::Object& karte) {
        // The date is read here only for done cards, but the second walk reads it from every card,
        // so each card must have the key.
        if (karte[due] == done && karte[vergessen_key].truthy()) ++erfolge;
    };
    auto vergessen_seit = [&](const py::Object& vergessen) {
        // The truth test comes first, so an empty value is never compared with a date. The
        // comparison is strict: a card forgotten exactly at the look-back point does not count.
        if (vergessen.truthy() && vergessen > zeitpunkt) ++gesamt;
    };
    // Only an exact dict takes the fast walk; a subclass or another container keeps its own
    // iteration. Both branches make the same two passes and must be changed together.
    if (py::is_exact_dict(karten)) {
        // The name passed to the walk is the key this pass reads first from a card, "due" here and
        // "zuletzt_vergessen" in the next pass.
        py::walk_dict(karten, kDue, [&](const py::Object& bezeichner, long hash, auto&& karte) {
            if (!py::text_equals(bezeichner, hash, kMetadata)) erfolg(karte());  // else no card
        });
        py::walk_dict(karten, kZuletztVergessen, [&](const py::Object& bezeichner, long hash, auto&& karte) {
            if (!py::text_equals(bezeichner, hash, kMetadata)) vergessen_seit(karte()[vergessen_key]);
        });
    } else {
        for (const py::Object& bezeichner : karten) {
            if (bezeichner == metadata) continue;  // no card
            erfolg(karten[bezeichner]);
        }
        for (const py::Object& bezeichner : karten) {
            if (bezeichner == metadata) continue;
            vergessen_seit(karten[bezeichner][vergessen_key]);
        }
    }
    py::Object details = py::dict();
    details.setitem("gesamt", gesamt);
    details.setitem("anzahl_erfolgreich", erfolge);
    auto [a, g, p] = py::unpack<3>(prozent_tupel(self, erfolge, gesamt));
    return py::tuple({a, g, p, details});
}

// Normal mode: the cards answered successfully today against those still
// open today plus those.
py::Object thema_normal(const py::Object& self, const py::Object& verwaltung, const py::Object& name,
                        const py::Object& haendesammlung) {
    // The name matters only when no collection is given; then the collection is looked up by it.
    py::Object sammlung = haendesammlung.truthy()
                              ? haendesammlung
                              : verwaltung.get("hc").call("get_richtige_sammlung", py::kw("name", name));
    py::Object neue = verwaltung.call("bestimme_grenzwert_neue_karten_heute", sammlung);
    py::Object wiederholungen = sammlung.call(
        "get_anzahl_moegliche_wiederholungen",
        py::kw("grenzwert_wiederholungen", verwaltung.get("maximale_wiederholungen_pro_tag")),
        py::kw("heute_erfolgreich_wiederholt", py::None), py::kw("voraus", kVoraus));
    // Takes the two limits worked out above and the same look-ahead, so all figures combined below
    // refer to the same span.
    py::Object statistik = sammlung.call("statistik_erfolgreich_prozent_berechnen", py::kw("grenzwert_neu", neue),
                                         py::kw("grenzwert_wiederholungen", wiederholungen),
                                         py::kw("voraus", kVoraus));
    py::Object erfolge = statistik["anzahl_erfolgreich"];
    // Example: 20 repetitions, 10 new cards after raising, 4 new ones done and 7 successes in all
    // give 20 + 10 - 4 = 26 still open, a total of 26 + 7 = 33 and 21.21 per cent.
    py::Object im_umlauf = wiederholungen + statistik["neue_angehoben_durch_mehr_gelernt"];
    im_umlauf = im_umlauf - statistik["anzahl_neu_erfolgreich"];
    auto [a, g, p] = py::unpack<3>(prozent_tupel(self, erfolge, im_umlauf + erfolge));
    return py::tuple({a, g, p, statistik});
}

}  // namespace

// Hands both counts back unchanged beside the percentage: 1 of 3 gives (1, 3, 33.33). A total of 0
// gives 0 instead of a division error.
py::Object KarteikartenGui_get_prozent(py::Object, py::Object anzahl_karte_erfolgreich_gelernt, py::Object gesamt) {
    return py::tuple({anzahl_karte_erfolgreich_gelernt, gesamt,
                      prozent(anzahl_karte_erfolgreich_gelernt, gesamt, py::Object(0))});
}

// The state is set before the quota and the statistics are asked of the same collection. With 10
// new cards after raising and 4 of them done, the result is (4, 10, 40.0).
py::Object KarteikartenGui_get_prozent_neue_heute_erfolgreich_gelernt(py::Object self, py::Object sammlung) {
    sammlung.call("set_state_neue_dict");
    py::Object quote = lzv(self).call("bestimme_grenzwert_neue_karten_heute", sammlung);
    py::Object statistik = sammlung.call("statistik_erfolgreich_prozent_berechnen", py::kw("grenzwert_neu", quote),
                                         py::kw("grenzwert_wiederholungen", 0), py::kw("voraus", kVoraus));
    py::Object gesamt = statistik["neue_angehoben_durch_mehr_gelernt"];
    py::Object erfolge = statistik["anzahl_neu_erfolgreich"];
    // Only the percentage is taken from the method, so a replaced get_prozent cannot alter the
    // counts returned here.
    auto ergebnis = py::unpack<3>(self.call("get_prozent", erfolge, gesamt));
    return py::tuple({erfolge, gesamt, ergebnis[2]});
}

// Returns a bare number, not a tuple, and uses the helper directly, so a replaced get_prozent has
// no effect. With 12 repeated, 8 due and 5 learned it gives 5 of 20, that is 25.0.
py::Object KarteikartenGui_get_prozent_karten_gelernt(py::Object self) {
    py::Object verwaltung = lzv(self);
    py::Object hc = verwaltung.get("hc");
    py::Object wiederholt = hc.call("iterate_anzahl_erfolgreich_wiederholte_karten");
    py::Object i = hc.call("get_index_from_name", py::kw("name", verwaltung.get("sammlungsort_name")));
    // A current collection that is not registered (or no collection at all)
    // has no due cards here; it never stands in for the last collection.
    py::Object faellig(0);
    // The test is needed because a negative index counts from the end of a Python list: -1 would
    // pick the last entry.
    if (i >= py::Object(0))
        faellig = hc.get("liste_aller_sammlungen")[i].call("get_due_today", py::kw("voraus", kVoraus));
    py::Object gesamt = wiederholt + faellig;
    py::Object gelernt = hc.call("iterate_anzahl_karte_erfolgreich_gelernt");
    return prozent(gelernt, gesamt, py::Object(0));
}

// Picks the calculation by the manager's mode; new-cards-only is tested first and wins when both
// modes are on. Each branch returns (successes, total, per cent, details). The metadata argument
// is not used, but the call over all topics passes it by keyword.
py::Object KarteikartenGui_get_prozent_karten_ausstehend_heute_ein_thema(py::Object self, py::Object /*metadata*/,
                                                                         py::Object karten, py::Object name,
                                                                         py::Object haendesammlung) {
    py::Object verwaltung = lzv(self);
    if (verwaltung.get("nur_neue_karten_anzeigen") == py::True) return thema_nur_neue(self, haendesammlung);
    if (verwaltung.get("modus_vergessene_karten") == py::True) return thema_vergessene(self, verwaltung, karten);
    return thema_normal(self, verwaltung, name, haendesammlung);
}

// The percentage is worked out from the summed counts, not averaged over topics: 1 of 2 and 8 of 8
// give 9 of 10, so 90.0 and not 75.
py::Object KarteikartenGui_get_prozent_karten_ausstehend_heute_alle(py::Object self) {
    py::Object erfolge(0), gesamt(0), details = py::dict();
    for (const py::Object& sammlung : lzv(self).get("hc").get("liste_aller_sammlungen")) {
        // The collection's fields read left to right, as the keyword arguments of a call are.
        py::Object metadata = sammlung.get("metadata");
        py::Object karten = sammlung.get("karten");
        py::Object name = sammlung.get("name");
        auto [a, g, p, d] = py::unpack<4>(self.call("get_prozent_karten_ausstehend_heute_ein_thema",
                                                    py::kw("metadata", metadata), py::kw("karten", karten),
                                                    py::kw("haendesammlung", sammlung), py::kw("name", name)));
        (void)p;
        details.call("update", d);  // a key several collections return keeps the last value
        erfolge += a;
        gesamt += g;
    }
    // With nothing to do in any topic the answer is 100, where a single topic's get_prozent
    // answers 0.
    return py::tuple({erfolge, gesamt, prozent(erfolge, gesamt, py::Object(100)), details});
}

}  // namespace kx7::lernpult
