// HaendesammlungContainer: the settings path of a store and opening a store
// with its backup copy.
#include "kx7/karteikarten/container.h"
#include "kx7/karteikarten/shelves.h"

namespace kx7::karteikarten {

namespace {

py::Object HaendesammlungContainer_get_shelve_main_directory(py::Object, py::Object zusatz) {
    return shelve_main_directory(zusatz);
}

py::Object HaendesammlungContainer_add_shelve_file(py::Object, py::Object filename, py::Object writeback,
                                                   py::Object copy) {
    return add_shelve_file(filename, writeback, copy);
}

}  // namespace

void add_container_shelves(py::Class& c) {
    c.method("get_shelve_main_directory", HaendesammlungContainer_get_shelve_main_directory, {"zusatz"})
        .method("add_shelve_file", HaendesammlungContainer_add_shelve_file,
                {"filename", py::opt("writeback", false), py::opt("copy", false)});
}

}  // namespace kx7::karteikarten
