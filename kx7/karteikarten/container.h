// HaendesammlungContainer: the registry of the loaded hand collections. Its
// members are installed by concern, each group from a file of its own.
#pragma once

#include "kx7/karteikarten/classes.h"

namespace kx7::karteikarten {

void add_container_registry(py::Class& c);  // construction, lookup, merge (container_registry.cpp)
void add_container_shelves(py::Class& c);   // stores with a backup copy (container_shelves.cpp)
void add_container_routing(py::Class& c);   // queries and updates routed by name (container_routing.cpp)
void add_container_totals(py::Class& c);    // totals, tests, maxima, joined lists (container_totals.cpp)
void add_container_loading(py::Class& c);   // loading a collection, fresh random order (container_loading.cpp)
void add_container_queries(py::Class& c);   // queries over all collections (container_queries.cpp)

// The card dicts of the due-card holders of the collections (of those whose
// name equals *name, when given), each object once, in collection and holder
// order (container_queries.cpp).
// The routed day-record updates hc.set_metadaten_richtige_sammlung and
// hc.remove_from_again_in_queue_metadata_richtige_sammlung, the container's
// own methods, for the manager's calls through py::call_own.
void HaendesammlungContainer_set_metadaten_richtige_sammlung(py::Object self, py::Object name, py::Object key,
                                                             py::Object wert);
void HaendesammlungContainer_remove_from_again_in_queue_metadata_richtige_sammlung(py::Object self, py::Object name,
                                                                                   py::Object key, py::Object wert);

// hc.get_index_from_name(name=...), the container's own: the position of
// the first collection of that name, -1 when there is none.
long HaendesammlungContainer_get_index_from_name(py::Object self, py::Object name);

py::Object faellige_karten(const py::Object& self, const py::Object* name, const py::Object& voraus);

}  // namespace kx7::karteikarten
