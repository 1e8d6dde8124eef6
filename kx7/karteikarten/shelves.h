// The engine's shelve stores in the settings directory, each with a backup
// copy whose name is the store's name with "old" appended. The container and
// the card manager open their stores through these functions.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "kx7/common/dbm_dateien.h"
#include "py/object.h"

namespace kx7::karteikarten {

// The path text of a file in the settings directory: the application-data
// directory that a new GetCwd reports, "settings\\", then `zusatz`.
py::Object shelve_main_directory(const py::Object& zusatz);

// Opens the shelve store `filename` with the given `writeback` and returns it
// open; the caller owns it from then on. Before the store is opened it is
// checked and, where it lost data, repaired:
// - an index that a kill cut off or emptied is taken from dumbdbm's previous
//   index (x.bak) when every entry that one names lies in the data and reads;
// - a store that lacks a key of its whole backup, or that still does not
//   read, takes those keys back from the backup; its own readable entries stay;
// - a store that cannot be repaired is left as it is, a warning names it, and
//   the result is a new empty dict.
// The check on each open is structural (the index parses, its entries lie in
// the data file); every entry is read back only before the store is copied
// over its backup, which happens when `copy` equals True and the store is
// whole and holds data. Interrupts and exits reach the caller.
py::Object add_shelve_file(const py::Object& filename, const py::Object& writeback, const py::Object& copy);

// The history store as its writer sees it: checked and repaired as
// add_shelve_file does, and its backup refreshed from the whole store at the
// first write of each run. Values are pickled as shelve pickles them and
// written so that a kill loses at most the value being written.
//
// While it lives it holds the store's lock, so that a second process that
// books into the same store waits (a bounded time) and never loses a value
// of this one.
class Schreibspeicher {
public:
    enum class Stoerung {
        Keine,
        Besetzt,            // another process held the store longer than a writer waits
        NichtBeschreibbar,  // a read-only file system, read-only or immutable files
        Unbrauchbar,        // damaged, and no whole backup can repair it
    };
    // The store at `filename`; not usable() when stoerung() says why.
    explicit Schreibspeicher(const py::Object& filename);
    bool usable() const { return usable_; }
    Stoerung stoerung() const { return stoerung_; }
    bool contains(const std::string& key) const { return index_.count(key) > 0; }
    // The value under `key`; when it does not read, the backup's value, else
    // an empty handle.
    py::Object lesen(const std::string& key);
    // Writes the value; false when the file system refuses it (a full disk,
    // a file size limit), and then the store reads as before and fehler()
    // says why.
    bool schreiben(const std::string& key, const py::Object& wert);
    const std::string& fehler() const { return fehler_; }
    const std::string& datei() const { return datei_; }

private:
    std::string datei_, kopie_;
    std::optional<dbm::Sperre> sperre_;
    dbm::Index index_;
    bool usable_ = false;
    Stoerung stoerung_ = Stoerung::Keine;
    std::string fehler_;
};

// The value under `key` in the backup ("old" appended) of the store
// `filename`, when the backup is structurally whole and the value reads
// back; an empty handle otherwise. For an entry of the store that does not
// read: the structural check of an open does not unpickle every entry.
py::Object aus_sicherung(const py::Object& filename, const std::string& key);

// Whether a warning `was` about the store `datei` is new in this run for the
// present state of its files (their sizes and times of change).
bool erstmals_gemeldet(const std::string& datei, const std::string& was);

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
