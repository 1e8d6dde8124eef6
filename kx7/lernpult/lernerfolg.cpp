// Learning time and success: repetitions and minutes with their display
// sentence, the "good" answers still outstanding, and the share of the
// learning work done with an estimate of the time still needed.
#include "kx7/lernpult/lernpult.h"
#include "py/class_call.h"
#include "py/dict_walk.h"
#include "py/types.h"

namespace kx7::lernpult {

namespace {

const py::Name kNurReizung("nur_reizung"), kMetadata("metadata");

// Seconds per repetition while the history holds none of that kind.
constexpr double kSekundenProReizung = 20.0;
constexpr double kSekundenProKarte = 7.0;

py::Object karteikarte(const py::Object& hand, const py::Object& startzeit_tag) {
    return py::module().get("Karteikarte")(py::kw("hand", hand), py::kw("name", "test"),
                                           py::kw("startzeit_tag", startzeit_tag));
}

// Average seconds per repetition of one kind: the recorded time dauer[art]
// over the recorded repetitions reps["anzahl"] (0.0 when the caller counts no
// card of that kind), or the fixed value while nothing is recorded. The
// history's entries are read as the rule reads them: the time only once it
// is divided.
py::Object durchschnitt(const py::Object& dauer, const char* art, const py::Object& reps,
                        const py::Object& kartenanzahl, double ohne_daten) {
    py::Object wiederholungen = reps["anzahl"];
    if (!(wiederholungen > py::Object(0))) return py::Object(ohne_daten);
    if (!(kartenanzahl > py::Object(0))) return py::Object(0.0);
    py::Object zeit = als_float(dauer[art]);
    return zeit / als_float(wiederholungen);
}

}  // namespace

py::Object KarteikartenGui_lernerfolg(py::Object self, py::Object heute) {
    py::Object verwaltung = lzv(self);
    py::Object ergebnis = py::dict();
    py::Object n = verwaltung.call("iterate_key_shelve", "reps", py::kw("heute", heute))["anzahl"];
    ergebnis.setitem("anzahl_wiederholungen", n);
    const char* kartenwort = n == py::Object(1) ? " Karte" : " Karten";
    const char* anfang = heute == py::True ? "Heute " : "Insgesamt ";
    py::Object dauer = runden(verwaltung.call("gesamte_zeitdauer_heute", py::kw("heute", heute)), 2);
    ergebnis.setitem("dauer_wiederholungen", dauer);
    py::Object text;
    if (n != py::Object(0)) {
        // The average comes from the rounded minutes.
        py::Object minuten = als_float(dauer);
        py::Object sekunden = runden(minuten / als_float(n) * py::Object(60), 2);
        py::Object anzahl_text = n.str(), dauer_text = dauer.str();  // str() left to right
        text = py::Object(anfang) + anzahl_text + kartenwort + " in " + dauer_text + " Minuten gelernt (" +
               sekunden.str() + " Sekunden/Karte).";
    } else {
        text = py::Object(anfang) + "noch keine Wiederholungen!";
    }
    ergebnis.setitem("text", text);
    return ergebnis;
}

py::PositionalCall& karteikarte_nach_positionen() {
    static py::PositionalCall p;
    return p;
}

py::Object KarteikartenGui_berechne_press_good_ausstehend(py::Object self) {
    py::Object verwaltung = lzv(self);
    // Looked up once per call: the card class, the start hour and the counter.
    py::Object karteikarte_klasse = py::module().get("Karteikarte");
    py::Object startzeit_tag = verwaltung.get("startzeit_tag");
    py::Object bis_mature = verwaltung.get("calculate_anzahl_press_good_bis_mature");
    py::Object alle(0), reizung(0), kk(0);
    const py::Object test("test");
    py::PositionalCall& positionen = karteikarte_nach_positionen();
    // A class put in its place, or changed, is checked anew.
    if (!positionen.holds(karteikarte_klasse)) positionen.take(karteikarte_klasse, {"hand", "name", "startzeit_tag"});
    auto zaehlen = [&](const py::Object& hand) {
        // Karteikarte(hand=..., name="test", startzeit_tag=...), by position
        // while the class binds the keywords so (py/class_call.h).
        py::Object karte = positionen.holds(karteikarte_klasse)
                               ? karteikarte_klasse(hand, test, startzeit_tag)
                               : karteikarte_klasse(py::kw("hand", hand), py::kw("name", test),
                                                    py::kw("startzeit_tag", startzeit_tag));
        py::Object c = bis_mature(karte);
        alle += c;
        if (karte.get(kNurReizung) == py::True)
            reizung += c;
        else
            kk += c;
    };
    for (const py::Object& sammlung : verwaltung.get("hc").get("liste_aller_sammlungen")) {
        py::Object karten = sammlung.get("karten");
        if (py::is_exact_dict(karten)) {
            // The cards in the loop's order, each read where the walk finds
            // it, the next ones asked for ahead (a card starts with its mode).
            py::walk_dict(karten, kNurReizung, [&](const py::Object& bezeichner, long hash, auto&& karte) {
                if (!py::text_equals(bezeichner, hash, kMetadata)) zaehlen(karte());  // else no card
            });
            continue;
        }
        const py::Object metadata("metadata");
        for (const py::Object& bezeichner : karten) {
            if (bezeichner == metadata) continue;  // no card
            zaehlen(karten[bezeichner]);
        }
    }
    py::Object ergebnis = py::dict();
    ergebnis.setitem("anzahl", alle);
    ergebnis.setitem("reizung", reizung);
    ergebnis.setitem("kk", kk);
    return ergebnis;
}

py::Object KarteikartenGui_gesamte_lerndauer_berechnen(py::Object self, py::Object reizungsanzahl,
                                                       py::Object karteikartenanzahl) {
    py::Object verwaltung = lzv(self);
    // The "good" answers a brand-new card needs until it is mature.
    py::Object t = verwaltung.call("calculate_anzahl_press_good_bis_mature", karteikarte(py::None, 0));
    py::Object ausstehend = self.call("berechne_press_good_ausstehend");
    py::Object karten = reizungsanzahl + karteikartenanzahl;
    if (karten == py::Object(0)) return py::tuple({0, 0});

    py::Object offen = als_float(ausstehend["anzahl"]);
    py::Object anteil = runden(py::Object(1) - offen / als_float(karten * t), 4);
    auto alle_tage = [&](const char* key) {
        return verwaltung.call("iterate_key_shelve", key, py::kw("alle", false));
    };
    py::Object dauer = alle_tage("zeitdauer_heute");
    py::Object reps_kk = alle_tage("reps_kk");
    py::Object reps_reizung = alle_tage("reps_reizung");
    py::Object pro_reizung = durchschnitt(dauer, "reizung", reps_reizung, reizungsanzahl, kSekundenProReizung);
    py::Object pro_karte = durchschnitt(dauer, "kk", reps_kk, karteikartenanzahl, kSekundenProKarte);
    py::Object reizung_zeit = pro_reizung * ausstehend["reizung"];  // left to right, as Python sums
    py::Object schaetzung = runden(reizung_zeit + pro_karte * ausstehend["kk"], 2);
    return py::tuple({anteil, schaetzung});
}

}  // namespace kx7::lernpult
