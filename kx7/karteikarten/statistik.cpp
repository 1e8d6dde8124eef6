// Statistik_erfolgreich_prozent_berechnen: the day's figures of one collection.
// `do` asks the collection for its identifier lists, counts them and has the
// figure methods derive the adjusted limits (new cards capped by those
// available and raised by those learned, repetitions lowered to the cards in
// circulation) and the planned and successful totals.
#include <string>
#include <utility>

#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

namespace {

// The length of an identifier collection; None and empty ones count 0.
long anzahl_oder_null(const py::Object& bezeichner) { return bezeichner.truthy() ? bezeichner.len() : 0; }

// Builds a new set through Python's own set(), so the argument stays unchanged and duplicates
// collapse into one element. None is not iterable and raises a TypeError here, which is why a
// caller that accepts None has to replace it first.
py::Object als_set(const py::Object& items) { return py::builtin("set")(items); }

// Only stores the arguments and computes nothing. The figure methods read the limits from self
// each time they run, so a limit changed between construction and `do` takes effect.
void Statistik_init(py::Object self, py::Object grenzwert_neu, py::Object grenzwert_wiederholungen,
                    py::Object voraus, py::Object sammlung) {
    self.set("grenzwert_neu", grenzwert_neu);
    self.set("grenzwert_wiederholungen", grenzwert_wiederholungen);
    self.set("voraus", voraus);
    self.set("sammlung", sammlung);
    self.set("dict_return", py::dict());
    self.set("startzeit_tag", 3);
}

// Worked example: limits of 20 new and 100 repetitions, 15 new cards available, 18 learned, 30
// repeated, 50 repeatable. New cards are capped to 15, then raised to 18. Repetitions still open
// are min(50, 100 - 30) = 50, so 80 count in all. Successful are 30 + 18 = 48, and gesamt is 80 +
// 18 = 98. The steps go through self.call by name, so a replaced method takes part in the
// calculation.
py::Object Statistik_do(py::Object self) {
    py::Object sammlung = self.get("sammlung");

    // Both keys read from this dict further down must be present, and their values must have a
    // length; unlike in the helper for identifier counts, None is not taken as zero.
    py::Object neue_dict = sammlung.call("get_neue_karten_im_umlauf");
    auto [neue_karten, heute_faellig_temp] = py::unpack<2>(self.call("bestimme_neue_karten_im_umlauf"));
    (void)neue_karten;  // the new cards themselves are not counted here

    py::Object neu_erfolgreich_bezeichner = sammlung.call("get_heute_faellig_gestellt_nicht_mehr_faellig_bezeichner");
    long anzahl_neu_erfolgreich = neu_erfolgreich_bezeichner.len();
    // In debug mode the same count is fetched by a second route through the collection and must
    // agree, else an AssertionError ends the calculation. Only the lengths are compared, not the
    // identifiers themselves.
    if (debug_status())
        py::assert_(sammlung.call("get_bezeichner_neu_erfolgreich").len() == anzahl_neu_erfolgreich);

    long neue_verfuegbar = neue_dict["gesamt"].len();
    py::Object erstmalig_faellig = neue_dict["heute_erstmalig_faellig_gestellt_noch_faellig"];
    long heute_faellig_gestellt_anzahl = erstmalig_faellig.len();

    py::Object neue_begrenzt_durch_verfuegbare_karten =
        self.call("GW_neu_begrenzen_durch_karten_im_umlauf", py::kw("neue_verfuegbar", neue_verfuegbar));

    // The collection is kept as well as its length, because the result carries the identifiers and
    // the count under separate keys.
    py::Object erfolgreich_wiederholte_karten =
        sammlung.call("get_bezeichner_wiederholt_erfolgreich", py::kw("voraus", self.get("voraus")));
    long anzahl_wiederholungen_erfolgreich = erfolgreich_wiederholte_karten.len();

    // This must follow the capping. With a limit of 10, 5 cards available and 12 learned, capping
    // gives 5 and raising gives 12; the other way round the cap would come last and push the
    // figure back to 5, below what was really learned.
    py::Object neue_angehoben_durch_mehr_gelernt = self.call(
        "gw_anheben_mehr_erfolgreich_gelernt_als_vorgesehen", neue_begrenzt_durch_verfuegbare_karten,
        anzahl_neu_erfolgreich);

    // Due now, without the cards made due for the first time today.
    py::Object heute_faellig_gestellt = sammlung.call("set1_minus_set2", heute_faellig_temp, erstmalig_faellig);
    py::Object wiederholbare_im_umlauf =
        self.call("bestimme_wiederholbare_karten_im_umlauf", py::kw("neue", heute_faellig_gestellt));
    py::Object anzahl_wiederholbare_im_umlauf = self.call("bestimme_wiederholbare_anzahl", heute_faellig_gestellt);

    // The limit that is still open has to be known first, since the next call adds the repetitions
    // already done to it.
    py::Object noch_wiederholbar_grenzwert = self.call(
        "bestimme_noch_wiederholbar_grenzwert", anzahl_wiederholbare_im_umlauf, anzahl_wiederholungen_erfolgreich);
    py::Object tatsaechliche_Wiederholungen = self.call(
        "bestimme_tatsaechliche_wiederholungen", noch_wiederholbar_grenzwert, anzahl_wiederholungen_erfolgreich);
    py::Object anzahl_erfolgreich =
        self.call("bestimme_erfolgreiche", anzahl_wiederholungen_erfolgreich, anzahl_neu_erfolgreich);
    py::Object gesamt = self.call("bestimme_gesamt", tatsaechliche_Wiederholungen, neue_angehoben_durch_mehr_gelernt);

    // The entries are of mixed kind: erfolgreich_wiederholte_karten and wiederholbare_im_umlauf
    // hold identifiers, the others hold numbers.
    py::Object ergebnis = py::dict();
    ergebnis.setitem("neue_begrenzt_durch_verfuegbare_karten", neue_begrenzt_durch_verfuegbare_karten);
    ergebnis.setitem("anzahl_neu_erfolgreich", anzahl_neu_erfolgreich);
    ergebnis.setitem("erfolgreich_wiederholte_karten", erfolgreich_wiederholte_karten);
    ergebnis.setitem("neue_verfuegbar", neue_verfuegbar);
    ergebnis.setitem("heute_faellig_gestellt_anzahl", heute_faellig_gestellt_anzahl);
    ergebnis.setitem("anzahl_wiederholungen_erfolgreich", anzahl_wiederholungen_erfolgreich);
    ergebnis.setitem("neue_angehoben_durch_mehr_gelernt", neue_angehoben_durch_mehr_gelernt);
    ergebnis.setitem("wiederholbare_im_umlauf", wiederholbare_im_umlauf);
    ergebnis.setitem("anzahl_wiederholbare_im_umlauf", anzahl_wiederholbare_im_umlauf);
    ergebnis.setitem("noch_wiederholbar_grenzwert", noch_wiederholbar_grenzwert);
    ergebnis.setitem("tatsaechliche_Wiederholungen", tatsaechliche_Wiederholungen);
    ergebnis.setitem("anzahl_erfolgreich", anzahl_erfolgreich);
    ergebnis.setitem("gesamt", gesamt);
    return ergebnis;
}

// --- the figure methods ------------------------------------------------------

// The collection's new cards (the holder itself) and the identifiers of its
// due cards, with learning ahead switched on.
py::Object Statistik_bestimme_neue_karten_im_umlauf(py::Object self) {
    py::Object sammlung = self.get("sammlung");
    py::Object neue_karten = sammlung.call("get_due_none");
    // Learning ahead is requested explicitly here, whereas bestimme_wiederholbare_karten_im_umlauf
    // leaves that argument to the collection's default.
    py::Object heute_faellig_bezeichner =
        sammlung.call("get_faellige_cards", py::kw("voraus", self.get("voraus")), py::kw("vorauslernen", py::True))
            .call("get_bezeichner");
    // The order matters: `do` unpacks exactly two values and works on with the second.
    return py::tuple({neue_karten, heute_faellig_bezeichner});
}

// Returns (due cards, due plus new cards). With 7 new and 3 due cards that is (3, 10); when the
// due cards are None or empty it is (0, 7). The new cards arrive as their holder, so they are
// counted with get_laenge and not with len.
py::Object Statistik_bestimme_anzahl_karten_im_umlauf(py::Object, py::Object neue_karten,
                                                      py::Object heute_faellig_gestellt) {
    py::Object n = neue_karten.call("get_laenge");
    if (!heute_faellig_gestellt.truthy()) return py::tuple({0, n});
    py::Object h = heute_faellig_gestellt.len();
    return py::tuple({h, n + h});
}

// The smaller of the two: a limit of 20 with 15 cards available gives 15, with 30 available it
// stays 20, and with none available it drops to 0.
py::Object Statistik_GW_neu_begrenzen_durch_karten_im_umlauf(py::Object self, py::Object neue_verfuegbar) {
    py::Object grenzwert_neu = self.get("grenzwert_neu");
    return neue_verfuegbar < grenzwert_neu ? neue_verfuegbar : grenzwert_neu;
}

// The cards repeated successfully today less those made due today.
py::Object Statistik_bestimme_erfolgreich_wiederholte_karten(py::Object self, py::Object heute_faellig_gestellt) {
    // The day's metadata may hold None or nothing for this entry; both become an empty set, so the
    // subtraction below still works.
    py::Object wiederholt = self.get("sammlung").call("get_metadata_heute", "karte_erfolgreich_wiederholt");
    py::Object erfolgreich = wiederholt.truthy() ? als_set(wiederholt) : py::set();
    return erfolgreich - als_set(heute_faellig_gestellt);
}

// (repetitions of older cards, new cards made due today) among the cards
// repeated successfully today.
py::Object Statistik_teile_erfolgreiche_auf(py::Object, py::Object heute_faellig_gestellt,
                                            py::Object wiederholte_karten) {
    // Without cards made due today every success counts as a repetition of an older card. This
    // test comes before the one for missing repetitions, and the counting helper covers the case
    // that both are missing, giving (0, 0).
    if (!heute_faellig_gestellt.truthy()) return py::tuple({anzahl_oder_null(wiederholte_karten), 0});
    if (!wiederholte_karten.truthy()) return py::tuple({0, 0});
    // Four repeated cards a, b, c, d against c and x made due today share one card, so the result
    // is (3, 1). The intersection counts an identifier once, while the length below counts
    // whatever wiederholte_karten holds, repeated entries included.
    long neue = als_set(heute_faellig_gestellt).call("intersection", wiederholte_karten).len();
    return py::tuple({wiederholte_karten.len() - neue, neue});
}

// The larger of the two: 12 learned against a limit of 10 gives 12, while 4 learned leaves the 10
// in place.
py::Object Statistik_gw_anheben_mehr_erfolgreich_gelernt_als_vorgesehen(
    py::Object, py::Object neue_begrenzt_durch_verfuegbare_karten, py::Object anzahl_neue_erfolgreich) {
    return anzahl_neue_erfolgreich > neue_begrenzt_durch_verfuegbare_karten ? anzahl_neue_erfolgreich
                                                                             : neue_begrenzt_durch_verfuegbare_karten;
}

// The due cards that are not among `neue`; None on either side counts as none.
py::Object Statistik_bestimme_wiederholbare_karten_im_umlauf(py::Object self, py::Object neue) {
    py::Object faellig = self.get("sammlung")
                             .call("get_faellige_cards", py::kw("voraus", self.get("voraus")))
                             .call("get_bezeichner");
    // Both replacements must come before the sets are built, because set(None) raises a TypeError.
    if (neue.is_none()) neue = py::set();
    if (faellig.is_none()) faellig = py::set();
    py::Object faellige = als_set(faellig);  // set(faellig) - set(neue), left first
    return faellige - als_set(neue);
}

// None and an empty collection give 0. The plain long reaches `do` as a Python integer, since the
// method is called through self.
long Statistik_bestimme_wiederholbare_anzahl(py::Object, py::Object wiederholbare_im_umlauf) {
    return anzahl_oder_null(wiederholbare_im_umlauf);
}

// Computes max(0, min(repeatable, limit - done)). With a limit of 100 and 30 done, 50 repeatable
// cards give 50 and 90 give 70.
py::Object Statistik_bestimme_noch_wiederholbar_grenzwert(py::Object self, py::Object anzahl_wiederholbare_im_umlauf,
                                                          py::Object wiederholungen_erfolgreich) {
    py::Object rest = self.get("grenzwert_wiederholungen") - wiederholungen_erfolgreich;
    py::Object grenzwert = anzahl_wiederholbare_im_umlauf < rest ? anzahl_wiederholbare_im_umlauf : rest;
    // More repetitions done than the limit allows make the rest negative, for example 100 - 120 =
    // -20; the floor of 0 keeps that from reducing the later totals.
    return grenzwert > py::Object(0) ? grenzwert : py::Object(0);
}

// Repetitions done plus those still open. As long as the open part is not negative the sum is the
// result; the comparison matters only for a negative argument, where -5 and 30 give 30 and not 25.
py::Object Statistik_bestimme_tatsaechliche_wiederholungen(py::Object, py::Object noch_wiederholbar_grenzwert,
                                                           py::Object wiederholungen_erfolgreich) {
    py::Object summe = noch_wiederholbar_grenzwert + wiederholungen_erfolgreich;
    return wiederholungen_erfolgreich > summe ? wiederholungen_erfolgreich : summe;
}

// Counts what was achieved today, without regard to either limit.
py::Object Statistik_bestimme_erfolgreiche(py::Object, py::Object wiederholungen_erfolgreich,
                                           py::Object anzahl_neue_erfolgreich) {
    return wiederholungen_erfolgreich + anzahl_neue_erfolgreich;
}

// With the figure methods defined here, neither summand is below its successful counterpart, so
// the total is never less than the result of bestimme_erfolgreiche. It can be 0, when nothing is
// open and nothing was learned, so a caller that divides by it has to check.
py::Object Statistik_bestimme_gesamt(py::Object, py::Object Wiederholungen,
                                     py::Object neue_angehoben_durch_mehr_gelernt) {
    return Wiederholungen + neue_angehoben_durch_mehr_gelernt;
}

}  // namespace

// The names registered here are the ones `do` looks up with self.call, so a rename must be made in
// both places. The same holds for parameter names passed as keywords, such as "neue_verfuegbar"
// and "neue".
void define_Statistik_erfolgreich_prozent_berechnen(py::Module& m) {
    m.new_class("Statistik_erfolgreich_prozent_berechnen")
        .method("__init__", Statistik_init, {"grenzwert_neu", "grenzwert_wiederholungen", "voraus", "sammlung"})
        .method("do", Statistik_do)
        .method("bestimme_neue_karten_im_umlauf", Statistik_bestimme_neue_karten_im_umlauf, {},
                "hier geht es darum:\n"
                "wenn mehr Karten bereits im Umlauf sind als der GW erlaubt,\n"
                "muss dieser hochgesetzt werden\n"
                "also werden alle Karten im Umlauf gesucht, aber auch nur diese\n"
                "\n"
                "return heute_faellig_bezeichner\n"
                "neue_karten Typ nicht sicher\n"
                "\n"
                "\n"
                "bei vorauslernen = False\n"
                "es geht um statistische Zwecke, diese werden stets ohne vorauslernen\n"
                "getan, daher sollte es hier schlichtweg egal sein")
        .method("bestimme_anzahl_karten_im_umlauf", Statistik_bestimme_anzahl_karten_im_umlauf,
                {"neue_karten", "heute_faellig_gestellt"})
        .method("GW_neu_begrenzen_durch_karten_im_umlauf", Statistik_GW_neu_begrenzen_durch_karten_im_umlauf,
                {"neue_verfuegbar"}, "Grenzwert kann nicht groesser sein als verfuegbare neue Karten")
        .method("bestimme_erfolgreich_wiederholte_karten", Statistik_bestimme_erfolgreich_wiederholte_karten,
                {"heute_faellig_gestellt"},
                "deprecated\n"
                "wiederholte karten, alte und auch neue")
        .method("teile_erfolgreiche_auf", Statistik_teile_erfolgreiche_auf,
                {"heute_faellig_gestellt", "wiederholte_karten"},
                "berechne erfolgreiche Wiederholungen von neuen Karten oder von alten Karten\n"
                "output:\n"
                "anzahl_wiederholungen_erfolgreich : Anzahl Wiederholungen erfolgreich\n"
                "anzahl_neue_erfolgreich : neuer Grenzwert fuer neue Karten")
        .method("gw_anheben_mehr_erfolgreich_gelernt_als_vorgesehen",
                Statistik_gw_anheben_mehr_erfolgreich_gelernt_als_vorgesehen,
                {"neue_begrenzt_durch_verfuegbare_karten", "anzahl_neue_erfolgreich"},
                "Anpassung fuer Fall: mehr Karten erfolgreich gelernt als Grenzwert\n"
                "vorsieht")
        .method("bestimme_wiederholbare_karten_im_umlauf", Statistik_bestimme_wiederholbare_karten_im_umlauf,
                {"neue"},
                "vermutlich nicht so relevant aber get_faellige_cards\n"
                "vorauslernen ist auf True voreingestellt, was hier richtig aussieht")
        .method("bestimme_wiederholbare_anzahl", Statistik_bestimme_wiederholbare_anzahl, {"wiederholbare_im_umlauf"})
        .method("bestimme_noch_wiederholbar_grenzwert", Statistik_bestimme_noch_wiederholbar_grenzwert,
                {"anzahl_wiederholbare_im_umlauf", "wiederholungen_erfolgreich"},
                "wenn weniger wiederholbare Karten im Umlauf sind als Grenzwert,\n"
                "dann wird Grenzwert herabgesetzt")
        .method("bestimme_tatsaechliche_wiederholungen", Statistik_bestimme_tatsaechliche_wiederholungen,
                {"noch_wiederholbar_grenzwert", "wiederholungen_erfolgreich"})
        .method("bestimme_erfolgreiche", Statistik_bestimme_erfolgreiche,
                {"wiederholungen_erfolgreich", "anzahl_neue_erfolgreich"})
        .method("bestimme_gesamt", Statistik_bestimme_gesamt, {"Wiederholungen", "neue_angehoben_durch_mehr_gelernt"});
}

}  // namespace kx7::karteikarten
