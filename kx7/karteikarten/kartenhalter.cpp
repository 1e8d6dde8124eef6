// Kartenhalter: an ordered list of card pairs (card data, identifier), as the
// collection store hands cards over, with the identifier triples
// (fudge, card data, identifier) derived from it on request and cached.
#include "kx7/karteikarten/classes.h"
#include "kx7/karteikarten/kartenpaare.h"
#include "py/exact.h"
#include "py/own_call.h"

namespace kx7::karteikarten {

namespace {

const py::Name kDaten("daten"), kDatenIdentifier("daten_identifier"),
    kConvertToIdentifier("convert_to_identifier"), kGetBezeichner("get_bezeichner"), kExtend("extend");

void Kartenhalter_init(py::Object self) {
    self.set(kDaten, py::list());
    self.set(kDatenIdentifier, py::list());
}

void Kartenhalter_add_karte(py::Object self, py::Object bezeichner, py::Object data) {
    py::append_tuple(py::plain_attribute(self, kDaten), data, bezeichner);
}

// Rebuilds the triples from the entries. The new list replaces the old one only
// once it is complete, so a card without "fudge" leaves the cache as it was;
// with no entries the cache keeps whatever it held.
void Kartenhalter_convert_to_identifier(py::Object self) {
    py::Object daten = self.get(kDaten);
    if (!daten.truthy()) return;
    self.set(kDatenIdentifier, identifier_triples(daten));
}

py::Object Kartenhalter_get_identifier(py::Object self) {
    py::Object triples = self.get(kDatenIdentifier);
    if (triples.truthy()) return triples;
    py::call_own(self, kConvertToIdentifier, Kartenhalter_convert_to_identifier);
    return self.get(kDatenIdentifier);
}

// A new list of one field of every entry: 0 the card data, 1 the identifier.
py::Object feld_aller_eintraege(const py::Object& self, int feld) {
    py::Object daten = self.get(kDaten);
    if (!daten.truthy()) return py::list();
    py::Object ergebnis = py::items_of_exact_tuples(daten, feld);
    if (ergebnis.valid()) return ergebnis;
    ergebnis = py::list();
    for (const py::Object& eintrag : daten) ergebnis.append(eintrag[feld]);
    return ergebnis;
}

py::Object Kartenhalter_get_bezeichner(py::Object self) { return feld_aller_eintraege(self, 1); }

py::Object Kartenhalter_get_karten(py::Object self) { return feld_aller_eintraege(self, 0); }

bool Kartenhalter_enthaelt_bezeichner(py::Object self, py::Object bezeichner) {
    return py::call_own(self, kGetBezeichner, Kartenhalter_get_bezeichner).contains(bezeichner);
}

long Kartenhalter_get_laenge(py::Object self) {
    py::Object daten = self.get(kDaten);
    if (py::is_exact_list(daten)) return static_cast<long>(py::exact_list_size(daten));
    return daten.truthy() ? daten.len() : 0;
}

py::Object Kartenhalter_get_daten(py::Object self) { return self.get(kDaten); }

void Kartenhalter_add(py::Object self, py::Object other) {
    self.get(kDaten).call(kExtend, other.get(kDaten));
}

// Adds the entries of `other` that this holder lacks, keeping its own first.
// An empty holder takes over the other's entry list itself (both share it).
void Kartenhalter_intersect(py::Object self, py::Object other) {
    py::Object daten = self.get(kDaten);
    py::Object fremde = other.get(kDaten);
    if (!daten.truthy()) {
        self.set(kDaten, fremde);
        return;
    }
    if (!fremde.truthy()) return;
    for (const py::Object& eintrag : fremde)
        if (!daten.contains(eintrag)) daten.append(eintrag);
}

}  // namespace

void define_Kartenhalter(py::Module& m) {
    m.new_class("Kartenhalter", " haelt Karteikarten mit ihrem jeweiligen Namen, hier Bezeichner genannt ")
        .method("__init__", Kartenhalter_init)
        .method("add_karte", Kartenhalter_add_karte, {"bezeichner", "data"})
        .method("convert_to_identifier", Kartenhalter_convert_to_identifier, {},
                "self.daten besteht aus (data, bezeichner)\n"
                "Umwandlung in (fudge, data, bezeichner)")
        .method("get_identifier", Kartenhalter_get_identifier)
        .method("get_bezeichner", Kartenhalter_get_bezeichner)
        .method("get_karten", Kartenhalter_get_karten)
        .method("enthaelt_bezeichner", Kartenhalter_enthaelt_bezeichner, {"bezeichner"})
        .method("get_laenge", Kartenhalter_get_laenge)
        .method("get_daten", Kartenhalter_get_daten)
        .method("add", Kartenhalter_add, {"other"})
        .method("intersect", Kartenhalter_intersect, {"other"});
}

}  // namespace kx7::karteikarten
