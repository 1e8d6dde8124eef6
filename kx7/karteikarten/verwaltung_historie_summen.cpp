// Karteikartenverwaltung: totals drawn from the history store, of the current
// learning day or of all days, and the wrong-answer counts. A running total's
// figure for today is its last entry less the one before, so only the last
// two entries of a series are read.
#include <array>

#include "kx7/karteikarten/shelves.h"
#include "kx7/karteikarten/verwaltung_intern.h"

namespace kx7::karteikarten {

namespace {

constexpr std::array<const char*, 4> kZeitarten{"kk", "reizung", "alleinspiel", "gegenspiel"};

py::Object heutiger_tag(const py::Object& self) {
    return cf().call("get_datum_string_startzeit", self.get("startzeit_tag"));
}

// Position `feld` of today's figure of a running-total series: the last
// entry less the one before when the last entry is today's, the last entry
// alone when it is the only one and today's, else 0.
py::Object heute_aus_serie(const py::Object& serie, const py::Object& heute, long feld) {
    Py_ssize_t n = serie.len();
    if (n == 0) return py::Object(0);
    py::Object letzter = serie[-1];
    if (!(letzter[0] == heute)) return py::Object(0);
    if (n == 1) return letzter[feld];
    py::Object heute_stand = letzter[feld];
    return heute_stand - serie[-2][py::Object(feld)];
}

// The total of all days: the last entry's figure, 0 for an empty series.
py::Object gesamt_aus_serie(const py::Object& serie, long feld) {
    return serie.truthy() ? serie[-1][py::Object(feld)] : py::Object(0);
}

py::Object null_ergebnis(bool zeitdauer) {
    py::Object ergebnis = py::dict();
    ergebnis.setitem("anzahl", 0);
    if (zeitdauer)
        for (const char* art : kZeitarten) ergebnis.setitem(art, 0);
    return ergebnis;
}

py::Object Karteikartenverwaltung_iterate_key_shelve(py::Object self, py::Object key, py::Object heute,
                                                     py::Object alle) {
    py::Object store = verlauf_lesen(self);
    OffenerStore offen(store);
    bool zeitdauer = key == "zeitdauer_heute";
    if (!store.truthy()) return null_ergebnis(zeitdauer);

    bool nur_registrierte = alle == py::False;
    py::Object namen = py::list();
    if (nur_registrierte) {
        py::Object sammlungen = self.get("hc").get("liste_aller_sammlungen");
        if (sammlungen.truthy())
            for (const py::Object& s : sammlungen) namen.append(store_schluessel(s.get("name")));
        if (!namen.truthy()) return null_ergebnis(zeitdauer);
    }
    bool nur_heute = heute == py::True;
    py::Object tag = nur_heute ? heutiger_tag(self) : py::None;
    bool zaehler = key.call("startswith", "reps").truthy();
    py::Object menge = py::builtin("set");

    py::Object summe(0);
    std::array<py::Object, 4> zeiten{py::Object(0), py::Object(0), py::Object(0), py::Object(0)};
    for (const py::Object& name : store) {
        if (nur_registrierte && !namen.contains(name)) continue;
        // A record that does not read (a damaged store) counts as absent; a
        // record, series or day entry of another shape that reads fails as
        // Python's reading of it fails, and no total is returned.
        py::Object satz;
        if (!py::attempt([&] { satz = verlauf_satz(self, store, name); })) continue;
        if (zaehler || zeitdauer) {
            if (!satz.contains(key)) continue;
            py::Object serie = satz[key];
            if (zaehler)
                summe += nur_heute ? heute_aus_serie(serie, tag, 1) : gesamt_aus_serie(serie, 1);
            else
                for (long i = 0; i < 4; ++i)
                    zeiten[i] += nur_heute ? heute_aus_serie(serie, tag, i + 1) : gesamt_aus_serie(serie, i + 1);
            continue;
        }
        // Values booked per day: the distinct values of each day counted.
        for (const py::Object& schluessel : satz) {
            py::Object wert = satz[schluessel];
            if (!wert.contains(key) || (nur_heute && !(schluessel == tag))) continue;
            summe += py::Object(static_cast<long>(menge(wert[key]).len()));
        }
    }
    if (!zeitdauer) {
        py::Object ergebnis = py::dict();
        ergebnis.setitem("anzahl", summe);
        return ergebnis;
    }
    py::Object ergebnis = py::dict();
    for (std::size_t i = 0; i < kZeitarten.size(); ++i) ergebnis.setitem(kZeitarten[i], zeiten[i]);
    ergebnis.setitem("anzahl", zeiten[0] + zeiten[1] + zeiten[2] + zeiten[3]);
    return ergebnis;
}

// Learning time in minutes, of today or of all days, over every stored collection.
py::Object Karteikartenverwaltung_gesamte_zeitdauer_heute(py::Object self, py::Object heute) {
    py::Object ergebnis = self.call("iterate_key_shelve", py::kw("key", "zeitdauer_heute"), py::kw("heute", heute));
    return py::builtin("float")(ergebnis["anzahl"]) / py::Object(60.0);
}

// (wrong answers of all days, wrong answers today), over every stored collection.
py::Object Karteikartenverwaltung_get_anzahl_falsch(py::Object self) {
    py::Object pfad = self.call("get_shelve_main_directory", py::kw("zusatz", "lzv_alle.dat"));
    py::Object store = self.call("add_shelve_file", py::kw("filename", pfad), py::kw("writeback", false),
                                 py::kw("copy", false));
    if (!store.has("close"))
        py::raise(PyExc_IOError, "Verlaufsspeicher " + pfad.as_string() + " und seine Sicherung sind unbrauchbar");
    OffenerStore offen(store);
    py::Object gesamt(0), heute(0);
    if (!store.truthy()) return py::tuple({gesamt, heute});
    py::Object tag = heutiger_tag(self);
    for (const py::Object& name : store) {
        // A record that does not read (a damaged store) counts as absent; one
        // of another shape fails as Python's reading of it fails.
        py::Object satz;
        if (!py::attempt([&] { satz = verlauf_satz(self, store, name); })) continue;
        if (!satz.truthy() || !satz.contains("heute_falsch_anzahl")) continue;
        py::Object serie = satz["heute_falsch_anzahl"];
        if (!serie.truthy()) continue;
        py::Object letzter = serie[-1];
        Py_ssize_t n = serie.len();
        if (n >= 2 && letzter[0] == tag) {
            py::Object stand = letzter[1];
            heute += stand - serie[-2][py::Object(1)];
        } else if (n == 1 && letzter[0] == tag) {
            heute += letzter[1];
        }
        gesamt += letzter[1];
    }
    offen.close();
    return py::tuple({gesamt, heute});
}

}  // namespace

void add_verwaltung_historie_summen(py::Class& cls) {
    using py::opt;
    cls.method("iterate_key_shelve", Karteikartenverwaltung_iterate_key_shelve,
               {"key", opt("heute", false), opt("alle", true)})
        .method("gesamte_zeitdauer_heute", Karteikartenverwaltung_gesamte_zeitdauer_heute, {opt("heute", false)})
        .method("get_anzahl_falsch", Karteikartenverwaltung_get_anzahl_falsch);
}

}  // namespace kx7::karteikarten
