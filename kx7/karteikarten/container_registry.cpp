// HaendesammlungContainer: construction, the registry list, lookups by name,
// forgotten-cards names, learning-ahead days, and the recursive merge that lays
// stored state over fresh card information.
#include "kx7/karteikarten/container.h"
#include "py/own_method.h"

namespace kx7::karteikarten {

namespace {

// The names of the lookup by name, interned at module start.
const py::Name kGetIndexFromName("get_index_from_name"), kListeAllerSammlungen("liste_aller_sammlungen"),
    kName("name");

// Every call looks the class up in the module anew and hands it the container's three stored
// settings. The result is not registered: make_new returns it as it is, make_aktuelle_sammlung
// appends it.
py::Object Haendesammlung_neu(const py::Object& self) {
    py::Object klasse = py::module().get("Haendesammlung");
    // C++ leaves the evaluation order of function arguments open, so separate statements fix which
    // attribute is read, and fails, first.
    py::Object zeitberechnung = self.get("zeitberechnung");  // the arguments in Python's order
    py::Object vorauslernen = self.get("vorauslernen");
    py::Object startzeit_tag = self.get("startzeit_tag");
    return klasse(py::kw("zeitberechnung", zeitberechnung), py::kw("vorauslernen", vorauslernen),
                  py::kw("startzeit_tag", startzeit_tag));
}

// Merges the nested mapping u into d in place and returns d: plain values of u
// replace d's, mappings merge key by key at every depth.
py::Object merge(const py::Object& d, const py::Object& u) {
    // A mapping that holds itself, or one nested past Python's limit, ends in
    // RuntimeError as Python's own recursion would.
    py::RecursionGuard tiefe(" while merging");
    py::Object mapping = py::module().get("collections").get("Mapping");
    for (const py::Object& paar : u.call("iteritems")) {
        py::Object k = paar[0];
        py::Object v = paar[1];
        // With d = {"a": {"x": 1, "y": 2}, "b": 3} and u = {"a": {"x": 5}}, the inner merge
        // replaces only x, giving {"a": {"x": 5, "y": 2}, "b": 3}. A key missing in d starts from
        // a fresh dict, so u's nested mapping is copied, not shared; a value d already has there
        // must itself be a mapping.
        if (v.isinstance(mapping))
            d.setitem(k, merge(d.call("get", k, py::dict()), v));
        else
            d.setitem(k, v);
    }
    return d;
}

void HaendesammlungContainer_init(py::Object self, py::Object zeitberechnung, py::Object vorauslernen,
                                  py::Object startzeit_tag) {
    self.set("liste_aller_sammlungen", py::list());
    self.set("zeitberechnung", zeitberechnung);
    self.set("vorauslernen", vorauslernen);
    self.set("startzeit_tag", startzeit_tag);
}

// Duplicates are not checked: a collection added twice is asked twice by every walk and counts
// twice in the totals.
void HaendesammlungContainer_add(py::Object self, py::Object sammlung) {
    self.get("liste_aller_sammlungen").append(sammlung);
}

// Python's list removal drops the first equal entry and raises ValueError when there is none.
void HaendesammlungContainer_remove(py::Object self, py::Object sammlung) {
    self.get("liste_aller_sammlungen").call("remove", sammlung);
}

// Binds a new list instead of emptying the old one, so a holder of the old list keeps its entries.
void HaendesammlungContainer_remove_alle_haendesammlungen(py::Object self) {
    self.set("liste_aller_sammlungen", py::list());
}

// The first match wins, whereas the routed queries return the answer of the last collection of
// that name.
py::Object HaendesammlungContainer_get_richtige_sammlung(py::Object self, py::Object name) {
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen"))
        if (sammlung.get("name") == name) return sammlung;
    return py::None;
}

}  // namespace

// For the names "a", "b", "b" a search for "b" gives 1. Test for -1 before indexing, since Python
// would take it as the last element.
long HaendesammlungContainer_get_index_from_name(py::Object self, py::Object name) {
    py::Object liste = self.get(kListeAllerSammlungen);
    // Covers None as well as an empty list; None has no length to ask for below.
    if (!liste.truthy()) return -1;
    Py_ssize_t laenge = liste.len();
    for (Py_ssize_t i = 0; i < laenge; ++i)
        if (liste[static_cast<long>(i)].get(kName) == name) return static_cast<long>(i);
    return -1;
}

namespace {

py::Object HaendesammlungContainer_make_new(py::Object self) { return Haendesammlung_neu(self); }

void HaendesammlungContainer_make_aktuelle_sammlung(py::Object self) {
    py::Object sammlung = Haendesammlung_neu(self);
    // The attribute and the list entry are one object; a further call rebinds the attribute but
    // leaves the earlier collection in the list.
    self.set("aktuelle_haendesammlung", sammlung);
    self.get("liste_aller_sammlungen").append(sammlung);
}

// Each run appends again: "x" becomes "x_vergessen", then "x_vergessen_vergessen". Lookups by the
// former name stop matching.
void HaendesammlungContainer_iterate_change_name(py::Object self) {
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen"))
        sammlung.set("name", sammlung.get("name") + "_vergessen");
}

// One matching name is enough. The test omits the underscore, so a collection called just
// "vergessen" counts too.
bool HaendesammlungContainer_check_vergessen(py::Object self) {
    py::Object liste = self.get("liste_aller_sammlungen");
    if (!liste.truthy()) return false;
    for (const py::Object& sammlung : liste)
        if (sammlung.get("name").call("endswith", "vergessen").truthy()) return true;
    return false;
}

// The container's own vorauslernen stays unchanged; iterate_get_due_today and newly built
// collections go on using that value.
void HaendesammlungContainer_set_vorauslernen_tage(py::Object self, py::Object zahl) {
    for (const py::Object& sammlung : self.get("liste_aller_sammlungen"))
        sammlung.call("set_vorauslernen_tage", py::kw("zahl", zahl));
}

// The container plays no part. The caller's d is changed and returned, and a failure midway leaves
// the entries merged so far.
py::Object HaendesammlungContainer_update(py::Object, py::Object d, py::Object u) { return merge(d, u); }

}  // namespace

void add_container_registry(py::Class& c) {
    c.method("__init__", HaendesammlungContainer_init, {"zeitberechnung", "vorauslernen", "startzeit_tag"})
        .method("add", HaendesammlungContainer_add, {"sammlung"})
        .method("remove", HaendesammlungContainer_remove, {"sammlung"})
        .method("remove_alle_haendesammlungen", HaendesammlungContainer_remove_alle_haendesammlungen)
        .method("get_richtige_sammlung", HaendesammlungContainer_get_richtige_sammlung, {"name"})
        .method("get_index_from_name", HaendesammlungContainer_get_index_from_name, {"name"})
        .method("make_new", HaendesammlungContainer_make_new, {}, " nicht verwendet ")
        .method("make_aktuelle_sammlung", HaendesammlungContainer_make_aktuelle_sammlung, {},
                " deprecated, nicht verwendet ")
        .method("iterate_change_name", HaendesammlungContainer_iterate_change_name)
        .method("check_vergessen", HaendesammlungContainer_check_vergessen)
        .method("set_vorauslernen_tage", HaendesammlungContainer_set_vorauslernen_tage, {"zahl"})
        .method("update", HaendesammlungContainer_update, {"d", "u"});
}

}  // namespace kx7::karteikarten
