// Karten_Identifier: the candidate cards of one collection as identifier tuples
// (fudge, card data, identifier, collection name) in the order they were added.
// It takes card pairs and identifier triples and gives identifier triples back;
// ranking them is left to Heap_umwandler.
#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

namespace {

void Karten_Identifier_init(py::Object self, py::Object sammlungsname) {
    self.set("sammlungsname", sammlungsname);
    self.set("liste", py::list());
}

// The collection name is read at each call, so a renamed list tags later tuples anew.
void Karten_Identifier_add(py::Object self, py::Object fudge, py::Object karte, py::Object kartenname) {
    self.get("liste").append(py::tuple({fudge, karte, kartenname, self.get("sammlungsname")}));
}

void Karten_Identifier_add_liste(py::Object self, py::Object liste) {
    if (!liste.truthy()) return;
    for (const py::Object& eintrag : liste) {
        py::Object fudge = eintrag[0], karte = eintrag[1], kartenname = eintrag[2];
        self.call("add", py::kw("fudge", fudge), py::kw("karte", karte), py::kw("kartenname", kartenname));
    }
}

// An exact 3-tuple is an identifier triple with its own fudge number; any
// entry of length 2 is a card pair whose fudge number is in its card data.
// Entries before a bad one stay added.
void Karten_Identifier_add_two_tuple_list(py::Object self, py::Object liste) {
    if (!liste.truthy()) return;
    for (const py::Object& eintrag : liste) {
        if (eintrag.is_exact_tuple() && eintrag.len() == 3) {
            self.call("add", py::kw("fudge", eintrag[0]), py::kw("karte", eintrag[1]),
                      py::kw("kartenname", eintrag[2]));
        } else if (eintrag.len() == 2) {
            py::Object karte = eintrag[0];
            self.call("add", py::kw("fudge", karte["fudge"]), py::kw("karte", karte),
                      py::kw("kartenname", eintrag[1]));
        } else {
            py::raise_value_error("Element sollte Laenge 2 oder 3 haben");
        }
    }
}

void Karten_Identifier_print_liste(py::Object self) {
    for (const py::Object& eintrag : self.get("liste")) py::print(eintrag[2]);
}

// A new list each call, so callers may extend it without touching `liste`.
py::Object Karten_Identifier_get_3er_liste(py::Object self) {
    py::Object triples = py::list();
    py::Object liste = self.get("liste");
    if (liste.truthy())
        for (const py::Object& eintrag : liste) triples.append(py::tuple({eintrag[0], eintrag[1], eintrag[2]}));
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
