// Heap_umwandler: picks the `anzahl` candidates with the lowest fudge numbers,
// lowest first, through heapq.nsmallest. Candidates are identifier triples
// (fudge, card data, identifier) or card pairs (card data, identifier); the
// result is always identifier triples.
#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

namespace {

void Heap_umwandler_init(py::Object self, py::Object liste, py::Object anzahl) {
    self.set("liste", liste);
    self.set("anzahl", anzahl);
}

// heapq is the module global, looked up now so that it can be replaced.
py::Object kleinste(const py::Object& self, const py::Object& eintraege) {
    return py::module().get("heapq").call("nsmallest", self.get("anzahl"), eintraege);
}

py::Object Heap_umwandler_do_from_list(py::Object self) {
    py::Object liste = self.get("liste");
    if (!liste.truthy()) return py::list();
    if (self.call("check_int").truthy()) return kleinste(self, liste);  // the caller's own tuples
    return self.call("do");
}

// True when every candidate's first item is an int (bool included, long not).
bool Heap_umwandler_check_int(py::Object self) {
    py::Object liste = self.get("liste");
    if (!liste.truthy()) return true;
    for (const py::Object& eintrag : liste)
        if (!eintrag[0].is_int()) return false;
    return true;
}

// Card pairs become new triples with the card data's fudge number first.
py::Object Heap_umwandler_do(py::Object self) {
    py::Object triples = py::list();
    for (const py::Object& eintrag : self.get("liste")) triples.append(identifier_triple(eintrag));
    return kleinste(self, triples);
}

}  // namespace

void define_Heap_umwandler(py::Module& m) {
    m.new_class("Heap_umwandler")
        .method("__init__", Heap_umwandler_init, {"liste", py::opt("anzahl", 1)})
        .method("do", Heap_umwandler_do)
        .method("do_from_list", Heap_umwandler_do_from_list)
        .method("check_int", Heap_umwandler_check_int);
}

}  // namespace kx7::karteikarten
