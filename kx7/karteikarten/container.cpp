// HaendesammlungContainer: the class and its member groups.
#include "kx7/karteikarten/container.h"

namespace kx7::karteikarten {

void define_HaendesammlungContainer(py::Module& m) {
    py::Class c = m.new_class(
        "HaendesammlungContainer", " stellt Funktionen bereit, die ueber alle Haendesammlungen gleichzeitig laufen ");
    // Each call adds its group's methods to this one class object. A group whose call is dropped
    // here still compiles, but its methods are missing from the class.
    add_container_registry(c);
    add_container_shelves(c);
    add_container_routing(c);
    add_container_totals(c);
    add_container_loading(c);
    add_container_queries(c);
}

}  // namespace kx7::karteikarten
