// Karteikartenverwaltung: the due card with the lowest fudge number, in one
// collection or over all, the removal of surplus new cards, and the global
// due pick waehle_card, the second way of choosing a card.
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "kx7/karteikarten/verwaltung.h"
#include "kx7/karteikarten/verwaltung_auswahl_intern.h"
#include "py/sort.h"
#include "py/types.h"

namespace kx7::karteikarten {

namespace {

const char* const kAgainQueue = "again_in_queue";
const char* const kVorausGelernt = "vorauslernen_modus_gelernt_karte_auf_again";

// Today's again queue and learned-ahead list of one collection, read when a
// card first reaches their test; nothing changes them during a search.
class Tageslisten {
public:
    explicit Tageslisten(py::Object sammlung) : sammlung_(std::move(sammlung)) {}
    const py::Object& queue() { return lies(queue_, kAgainQueue); }
    const py::Object& voraus() { return lies(voraus_, kVorausGelernt); }

private:
    const py::Object& lies(py::Object& wert, const char* key) {
        if (!wert.valid()) wert = sammlung_.call("get_metadata_heute", py::kw("key", key));
        return wert;
    }
    py::Object sammlung_, queue_, voraus_;
};

// The tests a card must pass to be taken, in their order; `eingeschraenkt`
// narrows the search to today's again queue.
struct Suche {
    py::Object now, old_now, vorauslernen;
    bool nur_neue, eingeschraenkt, ohne_unbeantwortete;

    bool zulaessig(const py::Object& bezeichner, const py::Object& karte, Tageslisten& listen) const {
        if (ohne_unbeantwortete && karte["letzte_antwort"].is_none()) return false;
        if (nur_neue) {
            if (!(karte["learnstatus"] == "learning")) return false;
        } else if (karte["due"].is_none()) {
            return false;
        }
        if (eingeschraenkt) {
            const py::Object& queue = listen.queue();
            if (queue.truthy() && !queue.contains(bezeichner)) return false;
        }
        if (vorauslernen > py::Object(0)) {
            const py::Object& voraus = listen.voraus();
            if (voraus.truthy() && voraus.contains(bezeichner) && karte["due"] > old_now) return false;
        }
        py::Object due = karte["due"];
        if (due == "done") return false;
        return !(due > now);
    }
};

// Today's correct answers of a collection reach the review limit.
bool grenze_erreicht(const py::Object& self, const py::Object& sammlung) {
    // "wiederholt_richtig" first, then "alt_richtig", as Python evaluates the sum.
    py::Object wiederholt = zahl_oder_0(sammlung.call("get_metadata_heute", py::kw("key", "wiederholt_richtig")));
    py::Object alt = zahl_oder_0(sammlung.call("get_metadata_heute", py::kw("key", "alt_richtig")));
    py::Object summe = wiederholt + alt;
    return summe >= self.get("maximale_wiederholungen_pro_tag");
}

py::Object kein_treffer() { return py::tuple({py::None, py::None, 0}); }

// Walks the cards of `sammlung` that the search admits; each whose fudge is
// below `schranke` lowers it and is handed to `neuer_tiefstwert`.
template <class F>
void niedrigste_karten(const Suche& suche, const py::Object& sammlung, py::Object& schranke, F&& neuer_tiefstwert) {
    Tageslisten listen(sammlung);
    py::Object karten = sammlung.get("karten");
    for (const py::Object& b : karten) {
        if (!ist_karte(b)) continue;
        py::Object karte = karten[b];
        if (!suche.zulaessig(b, karte, listen)) continue;
        py::Object f = karte["fudge"];
        if (!(f < schranke)) continue;
        schranke = f;
        neuer_tiefstwert(b);
    }
}

py::Object Verwaltung_finde_karte_due_niedrigster_fudge(py::Object self, py::Object now, py::Object old_now,
                                                        py::Object /*rs*/, py::Object nur_again_queue,
                                                        py::Object vorauslernen, py::Object /*position*/,
                                                        py::Object fudge) {
    Suche suche{now, old_now, vorauslernen, self.get("nur_neue_karten_anzeigen") == py::True,
                nur_again_queue == py::True, false};
    py::Object bezeichner = py::None, name = py::None, position = 0, schranke = fudge;
    py::Object liste = self.get("hc").get("liste_aller_sammlungen");
    for (const py::Object& sammlung : liste) {
        if (grenze_erreicht(self, sammlung)) suche.eingeschraenkt = true;  // also for every later collection
        niedrigste_karten(suche, sammlung, schranke, [&](const py::Object& b) {
            bezeichner = b, name = sammlung.get("name");
            position = liste.call("index", sammlung);
        });
    }
    if (bezeichner.truthy()) return py::tuple({bezeichner, name, position});
    return kein_treffer();
}

py::Object Verwaltung_finde_karte_due_niedrigster_fudge_diese_sammlung(
    py::Object self, py::Object /*now*/, py::Object old_now, py::Object /*rs*/, py::Object nur_again_queue,
    py::Object vorauslernen, py::Object /*position*/, py::Object fudge, py::Object sammlung,
    py::Object ueberschuss_neue_karten) {
    py::Object jetzt = sekunden_von(py::module().get("cf").call("get_datetime_now"));
    Suche suche{jetzt, old_now, vorauslernen, self.get("nur_neue_karten_anzeigen") == py::True,
                nur_again_queue == py::True, ueberschuss_neue_karten == py::True};
    if (grenze_erreicht(self, sammlung)) suche.eingeschraenkt = true;
    py::Object bezeichner = py::None, name = py::None, position = 0, schranke = fudge;
    niedrigste_karten(suche, sammlung, schranke, [&](const py::Object& b) {
        bezeichner = b, name = sammlung.get("name");
        position = self.get("hc").call("get_index_from_name", name);
    });
    if (bezeichner.truthy()) return py::tuple({bezeichner, name, position});
    return kein_treffer();
}

// The sort key of the removal: the moment of the first answer in seconds
// since the epoch; a card not yet answered counts as answered 1000 seconds
// from now. Both are seconds, so the two kinds of moment compare.
py::Object Verwaltung_sortiere_neue_karten_heute_nach_faellig_gestellt(py::Object, py::Object element) {
    py::Object erstes_mal = element[1];
    if (erstes_mal.is_none()) return py::module().get("cf").call("get_now") + py::Object(1000);
    if (erstes_mal.has("timetuple")) return sekunden_von(erstes_mal);
    return erstes_mal;
}

py::Object Verwaltung_korrigiere_ueberschuss(py::Object self, py::Object sammlung, py::Object ueberschuss) {
    py::Object tag = py::module().get("cf").call("get_datum_string_startzeit", self.get("startzeit_tag"));
    py::Object gestellt = sammlung.get("metadata")["neue_karte_heute_faellig_gestellt"];
    if (!gestellt.truthy() || !gestellt.contains(tag)) return sammlung;
    py::Object heute = gestellt[tag];

    py::Object karten = sammlung.get("karten");
    // All pairs are collected before the first sort key is asked for, as a
    // list is built before it is sorted.
    std::vector<py::Object> bezeichner, paare, schluessel;
    for (const py::Object& b : karten) {
        if (!ist_karte(b) || !heute.contains(b)) continue;
        bezeichner.push_back(b);
        paare.push_back(py::tuple({b, karten[b]["faellig_erstes_mal"]}));
    }
    if (bezeichner.empty()) return sammlung;
    schluessel.reserve(paare.size());
    for (const py::Object& paar : paare)
        schluessel.push_back(self.call("sortiere_neue_karten_heute_nach_faellig_gestellt", paar));
    std::vector<std::size_t> folge = py::sorted_order(schluessel);  // list.sort: stable, never unsafe

    // range(ueberschuss): a whole number (int or long), range's TypeError for anything else.
    if (!ueberschuss.is_int() && !py::is_long(ueberschuss))
        py::raise_type_error(std::string("range() integer end argument expected, got ") +
                             Py_TYPE(ueberschuss.ptr())->tp_name + ".");
    long anzahl = ueberschuss.as_long();
    if (anzahl > static_cast<long>(folge.size())) py::raise(PyExc_IndexError, "list index out of range");
    std::vector<py::Object> weg;
    for (long i = 0; i < anzahl; ++i) weg.push_back(bezeichner[folge[static_cast<std::size_t>(i)]]);
    for (const py::Object& b : weg) {
        try {
            karten.delitem(b);
        } catch (py::Error&) {
            // already gone: the next one is taken out all the same
        }
    }
    return sammlung;
}

// The manager's own get_all_dues, its result dropped. The system defines
// none, so without one on the instance, the class or a subclass nothing
// happens (rather than an AttributeError).
void Verwaltung_bestimme_x_dues(py::Object self, py::Object /*x*/) {
    if (self.has("get_all_dues")) self.call("get_all_dues");
}

void Verwaltung_zeige_haendesammlung_verteilung(py::Object, py::Object sammlung, py::Object grenzwert_neue_karten_heute,
                                                py::Object grenzwert_wiederholungen) {
    py::Object analyzer = py::module().get("HaendesammlungVerteilungAnalyzer")(sammlung);
    analyzer.call("set_grenzwert_neue_karten_heute", grenzwert_neue_karten_heute);
    analyzer.call("set_grenzwert_wiederholungen", grenzwert_wiederholungen);
    analyzer.call("do");
}

void Verwaltung_sortiere_nach_faelligkeit(py::Object) {}

// --- the global due pick ----------------------------------------------------

// Before the search: under continuous learning, whether another new card may
// be made due today and, when none may, whether repetitions are still open;
// without it the ten-pass guard. Sets `neue_erlaubt` to the container's
// answer and returns false when the pick ends with no card.
bool vor_der_suche(const py::Object& self, const py::Object& grenzwert_heute, py::Object& neue_erlaubt) {
    py::Object hc = self.get("hc");
    if (!(self.get("modus_vergessene_karten") == py::False)) return true;
    if (self.get("continuous_learning") == py::True) {
        py::Object vorhanden = hc.call("get_max_neue_karten_vorhanden");
        py::Object grenzwert_neu = vorhanden < grenzwert_heute ? vorhanden : grenzwert_heute;  // None is lowest
        neue_erlaubt = hc.call("heute_faellig_gestellt_kleiner_grenzwert", py::kw("grenzwert", grenzwert_neu));
        if (!(neue_erlaubt == py::False)) return true;
        for (const py::Object& sammlung : hc.get("liste_aller_sammlungen")) {
            auto [erfolgreich, gesamt] = py::unpack<2>(
                sammlung.call("get_noch_faellige_cards",
                              py::kw("grenzwert_wiederholungen", self.get("maximale_wiederholungen_pro_tag")),
                              py::kw("grenzwert_neue_karten", grenzwert_heute)));
            if (gesamt - erfolgreich > py::Object(0)) return !(self.get("nur_neue_karten_anzeigen") == py::True);
        }
        return false;
    }
    if (self.get("durchlauf_10_counter") > py::Object(9)) {
        self.set("durchlauf_10_erfolgreich", true);
        return false;
    }
    return true;
}

// One new card is made due when few cards are due within the second
// learning step (none at all from the ninth pass on).
void eine_neue_faellig(const py::Object& self, const py::Object& neue_erlaubt, const py::Object& due_in_10,
                       const py::Object& grenzwert_heute) {
    py::Object kontinuierlich = self.get("continuous_learning");
    bool vorbedingung = ((kontinuierlich == py::True && neue_erlaubt == py::True) || kontinuierlich == py::False) &&
                        self.get("modus_vergessene_karten") == py::False;
    if (!vorbedingung) return;
    bool machen = self.get("durchlauf_10_counter") < py::Object(9) ? due_in_10 <= self.get("grenzwert_heute_due")
                                                                   : due_in_10 == py::Object(0);
    if (machen) self.call("make_one_due", py::kw("grenzwert", grenzwert_heute));
}

py::Object Verwaltung_waehle_card(py::Object self) {
    py::Module& m = py::module();
    self.set("durchlauf_10_erfolgreich", false);
    py::Object hc = self.get("hc");
    py::Object laenge = hc.call("get_anzahl_karten");
    py::Object random = m.get("random");
    py::Object rs = random.call("sample", py::builtin("range")(1, laenge + py::Object(1)), laenge);
    py::Object now = self.call("get_seconds_since_epoch");
    py::Object vorauslernen = self.get("zeitberechnung")
                                  .call("vorauslernen_sekunden_berechnen",
                                        py::kw("vorauslernen_tage", self.get("vorauslernen_tage")));
    py::Object old_now = now;
    now = now + vorauslernen;
    py::Object grenzwert_heute = self.call("get_metadaten", py::kw("key", "neue_karten_nur_heute"));
    py::Object neue_erlaubt = false;
    if (!vor_der_suche(self, grenzwert_heute, neue_erlaubt)) return py::tuple({py::None, py::None});

    py::Object due_today = hc.call("iterate_get_due_today");
    py::Object voraus_10 = self.get("voraus_10_min");
    py::Object due_in_10 = hc.call("iterate_get_due_today", py::kw("voraus", voraus_10));
    py::Object voraus_1 = self.get("voraus_1_min");
    py::Object due_in_1 = hc.call("iterate_get_due_today", py::kw("voraus", voraus_1));
    eine_neue_faellig(self, neue_erlaubt, due_in_10, grenzwert_heute);

    // One search, in the window that the due counts choose.
    py::Object fenster = 0;
    if (!(due_today > py::Object(2))) fenster = due_in_1 >= py::Object(3) ? voraus_1 : voraus_10;
    py::Object fudge = laenge + py::Object(1);
    auto [karte, sammlungsname, index] = py::unpack<3>(self.call(
        "finde_karte_due_niedrigster_fudge", py::kw("now", now + fenster), py::kw("old_now", old_now + fenster),
        py::kw("rs", rs), py::kw("nur_again_queue", false), py::kw("vorauslernen", vorauslernen),
        py::kw("position", 0), py::kw("fudge", fudge)));

    // Else the card falling due earliest up to the second step ahead; equal
    // due times are decided by the random order, one entry per card compared.
    // Should more cards be compared than were counted, a fresh number is drawn.
    py::Object liste = hc.get("liste_aller_sammlungen");
    if (!karte.truthy()) {
        py::Object bestes_due = 9999999999LL;
        Py_ssize_t position = 0, anzahl_rs = rs.len();
        bool nur_neue = self.get("nur_neue_karten_anzeigen") == py::True;
        py::Object spaetestens = now + voraus_10, voraus_spaetestens = old_now + voraus_10;
        for (const py::Object& sammlung : liste) {
            Tageslisten listen(sammlung);
            py::Object karten = sammlung.get("karten");
            for (const py::Object& b : karten) {
                if (!ist_karte(b)) continue;
                py::Object daten = karten[b];
                py::Object due = daten["due"];
                if (due.is_none()) continue;
                if (nur_neue && daten["karte_ist_neu"] == py::False) continue;
                if (listen.voraus().truthy() && vorauslernen > py::Object(0) && listen.voraus().contains(b) &&
                    due > voraus_spaetestens)
                    continue;
                if (due == "done" || due > spaetestens) continue;
                py::Object zufall = position < anzahl_rs ? rs[static_cast<long>(position)]
                                                         : random.call("randint", 1, laenge + py::Object(1));
                bool nehmen = due == bestes_due ? zufall < fudge : due < bestes_due;
                if (nehmen) {
                    karte = b, bestes_due = due, fudge = zufall, sammlungsname = sammlung.get("name");
                    index = liste.call("index", sammlung);
                }
                ++position;
            }
        }
    }
    if (karte.truthy()) {
        py::Object daten = liste[index].get("karten")[karte];
        if (!daten["due"].truthy()) daten.setitem("due", now);
    }
    return py::tuple({karte, sammlungsname});
}

}  // namespace

void add_auswahl_suche(py::Class& cls) {
    cls.method("finde_karte_due_niedrigster_fudge", Verwaltung_finde_karte_due_niedrigster_fudge,
               {"now", "old_now", "rs", "nur_again_queue", "vorauslernen", "position", "fudge"})
        .method("finde_karte_due_niedrigster_fudge_diese_sammlung",
                Verwaltung_finde_karte_due_niedrigster_fudge_diese_sammlung,
                {"now", "old_now", "rs", "nur_again_queue", "vorauslernen", "position", "fudge", "sammlung",
                 "ueberschuss_neue_karten"})
        .method("sortiere_neue_karten_heute_nach_faellig_gestellt",
                Verwaltung_sortiere_neue_karten_heute_nach_faellig_gestellt, {"element"})
        .method("korrigiere_ueberschuss", Verwaltung_korrigiere_ueberschuss, {"sammlung", "ueberschuss"})
        .method("bestimme_x_dues", Verwaltung_bestimme_x_dues, {"x"})
        .method("zeige_haendesammlung_verteilung", Verwaltung_zeige_haendesammlung_verteilung,
                {"sammlung", "grenzwert_neue_karten_heute", "grenzwert_wiederholungen"})
        .method("sortiere_nach_faelligkeit", Verwaltung_sortiere_nach_faelligkeit)
        .method("waehle_card", Verwaltung_waehle_card, {},
                " zur Zeit deaktiviert, ersetzt durch waehle_card_eine_sammlung ");
}

}  // namespace kx7::karteikarten
