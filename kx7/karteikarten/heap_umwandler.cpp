// Heap_umwandler: picks the `anzahl` candidates with the lowest fudge numbers,
// lowest first, through heapq.nsmallest. Candidates are identifier triples
// (fudge, card data, identifier) or card pairs (card data, identifier); the
// result is always identifier triples.
#include "kx7/karteikarten/classes.h"
#include "kx7/karteikarten/kartenpaare.h"
#include "py/exact.h"
#include "py/own_call.h"

namespace kx7::karteikarten {

namespace {

const py::Name kListe("liste"), kAnzahl("anzahl"), kHeapq("heapq"), kNsmallest("nsmallest"),
    kCheckInt("check_int"), kDo("do");

// heapq.nsmallest as the module found it when it started.
py::Object& urspruengliches_nsmallest() {
    static py::Object f;
    return f;
}

void Heap_umwandler_init(py::Object self, py::Object liste, py::Object anzahl) {
    self.set(kListe, liste);
    self.set(kAnzahl, anzahl);
}

// heapq.nsmallest as Python's `heapq.nsmallest(self.anzahl, ...)` reads it:
// heapq is the module global, looked up now so that it can be replaced, then
// its nsmallest, then self.anzahl. For one candidate, while heapq.nsmallest
// is still the runtime's own, the answer is computed here: nsmallest(1, l)
// is [min(l)].
struct Auswahl {
    py::Object nsmallest, anzahl;
    bool nur_eines;
};

Auswahl auswahl(const py::Object& self) {
    py::Object nsmallest = py::module().get(kHeapq).get(kNsmallest);
    py::Object anzahl = self.get(kAnzahl);
    const bool eines = nsmallest.is(urspruengliches_nsmallest()) && py::is_exact_int(anzahl) && anzahl.as_long() == 1;
    return {nsmallest, anzahl, eines};
}

py::Object kleinste(const Auswahl& a, const py::Object& eintraege) {
    if (a.nur_eines && py::is_exact_list(eintraege))
        return py::exact_list_size(eintraege) ? py::list({py::min_of_list(eintraege)}) : py::list();
    return a.nsmallest(a.anzahl, eintraege);
}

// True when every candidate's first item is an int (bool included, long not).
bool Heap_umwandler_check_int(py::Object self) {
    py::Object liste = self.get(kListe);
    if (!liste.truthy()) return true;
    return py::for_each_entry(liste, {1}, [](const py::Object& eintrag) {
        const int ist_int = py::item_is_int(eintrag, 0);  // an exact tuple: read in place
        return ist_int >= 0 ? ist_int == 1 : eintrag[0].is_int();
    });
}

// Card pairs become new triples with the card data's fudge number first.
// For one candidate out of card pairs with int fudge numbers that differ
// from the lowest, the lowest is found without the triples of the others.
py::Object Heap_umwandler_do(py::Object self) {
    const Auswahl a = auswahl(self);
    py::Object liste = self.get(kListe);
    if (a.nur_eines) {
        py::Object kleinstes = kleinstes_identifier_triple(liste);
        if (kleinstes.valid()) return py::list({kleinstes});
    }
    return kleinste(a, identifier_triples(liste));
}

py::Object Heap_umwandler_do_from_list(py::Object self) {
    py::Object liste = self.get(kListe);
    if (!liste.truthy()) return py::list();
    const bool nur_int = py::call_own(self, kCheckInt, Heap_umwandler_check_int).truthy();
    if (nur_int) return kleinste(auswahl(self), liste);  // the caller's own tuples
    return py::call_own(self, kDo, Heap_umwandler_do);
}

}  // namespace

void define_Heap_umwandler(py::Module& m) {
    urspruengliches_nsmallest() = m.get("heapq").get("nsmallest");
    m.new_class("Heap_umwandler")
        .method("__init__", Heap_umwandler_init, {"liste", py::opt("anzahl", 1)})
        .method("do", Heap_umwandler_do)
        .method("do_from_list", Heap_umwandler_do_from_list)
        .method("check_int", Heap_umwandler_check_int);
}

}  // namespace kx7::karteikarten
