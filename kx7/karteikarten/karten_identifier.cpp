// Karten_Identifier: the candidate cards of one collection as identifier tuples
// (fudge, card data, identifier, collection name) in the order they were added.
// It takes card pairs and identifier triples and gives identifier triples back;
// ranking them is left to Heap_umwandler.
#include "kx7/karteikarten/classes.h"
#include "py/exact.h"
#include "py/own_call.h"

namespace kx7::karteikarten {

namespace {

const py::Name kSammlungsname("sammlungsname"), kListe("liste"), kAdd("add"), kFudge("fudge"), kKarte("karte"),
    kKartenname("kartenname"), kAppend("append");

void Karten_Identifier_init(py::Object self, py::Object sammlungsname) {
    self.set(kSammlungsname, sammlungsname);
    self.set(kListe, py::list());
}

// The collection name is read at each call, so a renamed list tags later tuples anew.
void Karten_Identifier_add(py::Object self, py::Object fudge, py::Object karte, py::Object kartenname) {
    py::Object liste = py::plain_attribute(self, kListe);
    if (py::is_exact_list(liste)) {
        py::append_tuple(liste, fudge, karte, kartenname, py::plain_attribute(self, kSammlungsname));
    } else {
        py::Object anhaengen = liste.get(kAppend);  // looked up before the name is read, as Python does
        anhaengen(py::tuple_of(fudge, karte, kartenname, self.get(kSammlungsname)));
    }
}

// self.add(fudge=..., karte=..., kartenname=...), asked at every call as
// Python looks the method up at every call.
void hinzufuegen(const py::Object& self, const py::Object& fudge, const py::Object& karte,
                 const py::Object& kartenname) {
    py::call_own(self, kAdd, Karten_Identifier_add, py::kw(kFudge, fudge), py::kw(kKarte, karte),
                 py::kw(kKartenname, kartenname));
}

void Karten_Identifier_add_liste(py::Object self, py::Object liste) {
    if (!liste.truthy()) return;
    py::for_each_entry(liste, {3}, [&](const py::Object& eintrag) {
        if (py::exact_tuple_size(eintrag) >= 3) {  // an exact tuple: reads run no code
            hinzufuegen(self, py::item_of_tuple(eintrag, 0), py::item_of_tuple(eintrag, 1),
                        py::item_of_tuple(eintrag, 2));
        } else {
            py::Object fudge = eintrag[0], karte = eintrag[1], kartenname = eintrag[2];
            hinzufuegen(self, fudge, karte, kartenname);
        }
    });
}

// An exact 3-tuple is an identifier triple with its own fudge number; any
// entry of length 2 is a card pair whose fudge number is in its card data.
// Entries before a bad one stay added.
void Karten_Identifier_add_two_tuple_list(py::Object self, py::Object liste) {
    if (!liste.truthy()) return;
    py::for_each_entry(liste, {3, &kFudge}, [&](const py::Object& eintrag) {
        const Py_ssize_t laenge = py::exact_tuple_size(eintrag);  // an exact tuple: reads run no code
        if (laenge == 3) {
            hinzufuegen(self, py::item_of_tuple(eintrag, 0), py::item_of_tuple(eintrag, 1),
                        py::item_of_tuple(eintrag, 2));
        } else if (laenge == 2) {
            py::Object karte = py::item_of_tuple(eintrag, 0);
            py::Object fudge = karte[kFudge];
            hinzufuegen(self, fudge, karte, py::item_of_tuple(eintrag, 1));
        } else if (laenge < 0 && eintrag.len() == 2) {
            py::Object karte = eintrag[0];
            py::Object fudge = karte[kFudge];
            py::Object kartenname = eintrag[1];
            hinzufuegen(self, fudge, karte, kartenname);
        } else {
            py::raise_value_error("Element sollte Laenge 2 oder 3 haben");
        }
    });
}

void Karten_Identifier_print_liste(py::Object self) {
    for (const py::Object& eintrag : self.get(kListe)) py::print(eintrag[2]);
}

// A new list each call, so callers may extend it without touching `liste`.
py::Object Karten_Identifier_get_3er_liste(py::Object self) {
    py::Object liste = self.get(kListe);
    if (!liste.truthy()) return py::list();
    py::Object schnell = py::prefixes_of_exact_tuples(liste, 3);
    if (schnell.valid()) return schnell;
    py::Object triples = py::list();
    for (const py::Object& eintrag : liste) {
        py::Object fudge = eintrag[0], karte = eintrag[1], kartenname = eintrag[2];
        triples.append(py::tuple_of(fudge, karte, kartenname));
    }
    return triples;
}

}  // namespace

void define_Karten_Identifier(py::Module& m) {
    m.new_class("Karten_Identifier")
        .method("__init__", Karten_Identifier_init, {"sammlungsname"})
        .method("add", Karten_Identifier_add, {"fudge", "karte", "kartenname"})
        .method("add_liste", Karten_Identifier_add_liste, {"liste"})
        .method("add_two_tuple_list", Karten_Identifier_add_two_tuple_list, {"liste"})
        .method("print_liste", Karten_Identifier_print_liste)
        .method("get_3er_liste", Karten_Identifier_get_3er_liste);
}

}  // namespace kx7::karteikarten
