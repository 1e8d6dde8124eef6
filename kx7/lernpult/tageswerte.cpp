// Per-day metadata queries for the statistics display: today's entries of a
// list-valued key as a set or a count, today's value of a number-valued key,
// and the due cards of a card dict that is not registered with the manager.
#include "kx7/lernpult/lernpult.h"
#include "py/dict_walk.h"
#include "py/types.h"

namespace kx7::lernpult {

namespace {

// The learning-day date of the view's start hour, used unchanged as a key.
py::Object lerntag(const py::Object& self) {
    py::Object stunde = self.call("get_startzeit_tag");
    return py::module().get("cf").call("get_datum_string_startzeit", py::kw("startzeit", stunde));
}

// The day text "Y-M-D" without leading zeros of that date.
py::Object tagestext(const py::Object& datum) {
    py::Object jahr = datum.get("year").str(), monat = datum.get("month").str();
    return jahr + "-" + monat + "-" + datum.get("day").str();
}

}  // namespace

py::Object KarteikartenGui_get_cards_metadata(py::Object self, py::Object metadata, py::Object key) {
    py::Object karten = py::set();
    py::Object tag = lerntag(self);
    if (metadata.contains(key) && metadata[key].contains(tag)) {
        py::Object heute = metadata[key][tag];
        if (heute.truthy()) karten.call("update", heute);
    }
    return karten;
}

py::Object KarteikartenGui_get_karten_metadata_heute(py::Object self, py::Object metadata, py::Object key) {
    py::Object karten = self.call("get_cards_metadata", py::kw("metadata", metadata), py::kw("key", key));
    return karten.truthy() ? karten : py::set();
}

long KarteikartenGui_get_anzahl_metadata_heute(py::Object self, py::Object metadata, py::Object key) {
    return static_cast<long>(
        self.call("get_cards_metadata", py::kw("metadata", metadata), py::kw("key", key)).len());
}

py::Object KarteikartenGui_get_anzahl_metadata_heute_nur_zahl(py::Object self, py::Object metadata, py::Object key) {
    py::Object text = tagestext(lerntag(self));
    if (metadata.truthy() && metadata.contains(key) && metadata[key].contains(text)) return metadata[key][text];
    return py::Object(0);
}

namespace {
const py::Name kDue("due"), kMetadata("metadata");
}  // namespace

py::Object KarteikartenGui_get_due_anonyme_haendesammlung(py::Object self, py::Object haendesammlung) {
    py::Object verwaltung = lzv(self);
    // The start of the learning day first, then the learn-ahead seconds, as Python adds them.
    py::Object tagesbeginn = py::module().get("cf").call("get_startzeit_tag_today", verwaltung.get("startzeit_tag"));
    py::Object zeitberechnung = verwaltung.get("zeitberechnung");
    py::Object voraus = zeitberechnung.call("vorauslernen_sekunden_berechnen",
                                            py::kw("vorauslernen_tage", self.get("vorauslernen")));
    py::Object grenze = tagesbeginn + voraus;
    // The keys and texts of the walk, made once for all cards.
    const py::Object metadata("metadata"), due_key("due"), done("done");
    long faellig = 0;
    auto zaehlen = [&](const py::Object& due) {
        if (due != done && due.truthy() && due <= grenze) ++faellig;
    };
    if (py::is_exact_dict(haendesammlung)) {
        py::walk_dict(haendesammlung, kDue, [&](const py::Object& bezeichner, long hash, auto&& karte) {
            if (!py::text_equals(bezeichner, hash, kMetadata)) zaehlen(karte()[due_key]);  // else no card
        });
        return py::Object(faellig);
    }
    for (const py::Object& bezeichner : haendesammlung) {
        if (bezeichner == metadata) continue;  // no card
        zaehlen(haendesammlung[bezeichner][due_key]);
    }
    return py::Object(faellig);
}

}  // namespace kx7::lernpult
