// The engine's shelve stores in the settings directory, each with a backup
// copy whose name is the store's name with "old" appended. The container and
// the card manager open their stores through these two functions.
#pragma once

#include <utility>

#include "py/object.h"

namespace kx7::karteikarten {

// The path text of a file in the settings directory: the application-data
// directory that a new GetCwd reports, "settings\\", then `zusatz`.
py::Object shelve_main_directory(const py::Object& zusatz);

// Opens the shelve store `filename` with the given `writeback` and returns it
// open; the caller owns it from then on. Only whole stores are copied: a
// store is whole when it opens, every entry reads back, and it holds entries
// whenever its data file holds bytes.
// - A whole store is opened; when it holds data and `copy` equals True, its
//   files replace the backup's first (an empty store never creates or
//   refreshes a backup).
// - A store that is not whole is restored from its backup, provided the
//   backup is whole and holds data, and the restored store is returned.
// - Otherwise nothing is touched and the result is a new empty dict.
// Temporaries of an interrupted copy are removed; a copy torn by an
// interruption is not whole. Interrupts and exits reach the caller.
py::Object add_shelve_file(const py::Object& filename, const py::Object& writeback, const py::Object& copy);

// An open store that is closed when the guard ends, errors included, unless
// it was handed on with release(). The empty dict that stands for "nothing
// stored" has nothing to close.
class OffenerStore {
public:
    explicit OffenerStore(py::Object store) : store_(std::move(store)) {}
    OffenerStore(const OffenerStore&) = delete;
    OffenerStore& operator=(const OffenerStore&) = delete;
    ~OffenerStore();
    // Closes the store now; a failure reaches the caller.
    void close();
    // The store, open, for the caller to own.
    py::Object release();

private:
    py::Object store_;
};

}  // namespace kx7::karteikarten
