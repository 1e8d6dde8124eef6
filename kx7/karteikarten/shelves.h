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
// open; the caller owns it from then on.
// - When it opens, holds data and `copy` equals True, its files are copied to
//   the backup name first. An empty store never creates or refreshes a backup.
// - When it does not open, the backup is opened instead, provided its files
//   exist and it opens and holds data: its files are copied back over the
//   store's and the store opened on the backup is returned.
// - Otherwise nothing is touched and the result is a new empty dict.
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
