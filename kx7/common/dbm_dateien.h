// The files of a dumbdbm database, read and written so that a kill at any
// moment loses at most the write in flight, while the files stay exactly in
// dumbdbm's format (Python's own shelve and dumbdbm open them as before).
//
// A database "x" is x.dat (the values, each at an offset that is a multiple
// of 512), x.dir (the index: one line "'key', (pos, siz)" per key, the key
// as Python 2's repr of a byte string) and x.bak (the index before the last
// change). dumbdbm itself overwrites a value in place and writes x.dir anew
// after renaming the old one to x.bak, so a kill can tear a value or leave
// x.dir missing, empty or cut off; these functions never do either:
//
// - a value is written only into blocks that no index names (a gap that an
//   older value left, or behind the last value), and only then a new index
//   replaces the old one by rename; the old index is kept as x.bak by a hard
//   link, so x.dir is never missing and the file stays within about twice
//   its live values;
// - a rewrite of several files (a copy of a whole database, a store whose
//   data file must be replaced) writes temporaries "<file>.<pid>.kopie"
//   first, then a mark file x.unvollstaendig that names each temporary with
//   its size and checksum and lists the files to remove afterwards, then
//   renames the temporaries over their targets and removes the mark.
//   `abschliessen` finishes such a rewrite after a kill, but only when the
//   mark is whole and every temporary it names is there and whole (or
//   already in its place); any other mark is a stray file and goes, and so
//   do the temporaries of a rewrite that was cut off before its mark;
// - a repair that only adds entries appends their values behind the data
//   and then replaces the index, so the store reads whole at every moment.
//
// Names of temporaries carry the process id, so two processes never share
// one. Writers of one store exclude each other with `Sperre`. Files that are
// no regular files (a named pipe, a device, a directory) are never opened
// for reading: they count as missing. A symbolic link at a file name is read
// through, but never written through: a write replaces it by rename.
//
// Nothing here fsyncs: a killed process loses no page cache, so the order of
// the renames is what keeps the files consistent.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kx7::dbm {

// Where a value lies in x.dat.
struct Lage {
    long long pos = 0;
    long long siz = 0;
};

using Index = std::map<std::string, Lage>;

enum class IndexZustand {
    Fehlt,     // the index file does not exist
    Gut,       // every line parses
    Kaputt,    // a line does not parse (torn, overwritten) or the file cannot be read
};

struct IndexDatei {
    IndexZustand zustand = IndexZustand::Fehlt;
    Index eintraege;  // every line that parses, also when others do not
    bool leer_datei = false;  // the file exists with zero bytes
};

// The file names of database `basis`.
inline std::string dat(const std::string& basis) { return basis + ".dat"; }
inline std::string dir(const std::string& basis) { return basis + ".dir"; }
inline std::string bak(const std::string& basis) { return basis + ".bak"; }

// Python 2's repr of a byte string, as dumbdbm writes a key, and back.
std::string key_repr(const std::string& key);
bool key_parse(const std::string& text, std::size_t& pos, std::string& key);

// One index line without its line end, as dumbdbm writes it, and back.
std::string index_zeile(const std::string& key, Lage lage);
bool index_zeile_lesen(const std::string& zeile, std::string& key, Lage& lage);

IndexDatei index_lesen(const std::string& pfad);

// Whether a directory entry of that name exists (of any kind, a dangling
// link too); whether it is, through links, a regular file; whether it is a
// symbolic link; its size as a regular file, 0 when it is none.
bool existiert(const std::string& pfad);
bool regulaer(const std::string& pfad);
bool ist_link(const std::string& pfad);
std::uintmax_t groesse(const std::string& pfad);

// Whether the entry exists and is not a regular file (through links): what
// no reader may open, since a named pipe waits and a device never ends.
bool fremd(const std::string& pfad);

// Whether this process may change the files of database `basis`: its
// directory is writable and none of its files is read-only or immutable.
bool beschreibbar(const std::string& basis);

// Whether every entry lies inside a data file of `groesse` bytes.
bool liegt_in(const Index& index, std::uintmax_t groesse);

// The bytes of one value. Throws std::system_error when they cannot be read
// in full.
std::string wert_lesen(const std::string& dat_pfad, Lage lage);

// Writes `key` = `wert` into database `basis`, whose current index is
// `index` (updated on return): the value goes into the first free gap of
// x.dat (or behind the last value), never over a value that the index or
// x.bak names, and then the new index replaces the old by rename. Throws
// std::system_error on failure; the database then reads as before.
void schreiben(const std::string& basis, Index& index, const std::string& key, const std::string& wert);

// Replaces x.dir by `index`, keeping x.bak as it is (after a repair, when
// x.bak may hold the only good index until then).
void index_ersetzen(const std::string& basis, const Index& index);

// Rewrites database `basis` to hold exactly `werte` (key, bytes), packed, as
// one interruptible rewrite; x.bak goes. `index` becomes the new index.
void neu_schreiben(const std::string& basis, const std::vector<std::pair<std::string, std::string>>& werte,
                   Index& index);

// Adds `werte` to database `basis`, whose entries `index` (updated on return)
// stay where they are: the values go behind the end of x.dat, then one new
// index names them and the entries of `index`. x.bak stays as it is. A data file that is missing, no
// regular file or a link is rewritten with neu_schreiben instead.
void nachtragen(const std::string& basis, Index& index,
                const std::vector<std::pair<std::string, std::string>>& werte);

// A rewrite of several files onto `basis`: `temporaere` maps each ending
// ("" for the file `basis` itself, ".dat", ...) that gets a new file to its
// complete temporary "<basis><ending>.kopie"; `weg` lists the endings whose
// files are removed. Marks, renames, removes, unmarks.
void ersetzen(const std::string& basis, const std::vector<std::string>& temporaere,
              const std::vector<std::string>& weg);

// The temporary of `basis` + `endung` that `ersetzen` renames.
std::string temporaer(const std::string& basis, const std::string& endung);

// Removes this process's temporaries of `basis` for `endungen` (a copy that
// failed before `ersetzen`).
void verwerfen(const std::string& basis, const std::vector<std::string>& endungen);

// Finishes an interrupted rewrite of `basis`, or removes the temporaries of
// one that was cut off before it was marked, and stale index temporaries.
void abschliessen(const std::string& basis);

// Whether a rewrite of `basis` is marked and not finished.
bool markiert(const std::string& basis);

// The endings of a database's files, in the order a copy renames them.
extern const std::vector<std::string> kEndungen;

// Another process held the lock of a store for longer than a writer waits.
struct Besetzt : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Excludes the other writers of database `basis` and of its backup while it
// lives: an advisory flock on the lock file "<basis>.sperre" beside it.
// Nested locks of one process on one store share the first one. A lock that
// another process holds is waited for at most `kWartezeitMs`, then Besetzt
// is thrown. Where no lock file can be made (a read-only file system, a
// directory not ours) nobody can write, and the lock is none.
class Sperre {
public:
    static constexpr int kWartezeitMs = 5000;
    explicit Sperre(const std::string& basis);
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;
    ~Sperre();

private:
    int eintrag_ = -1;  // the open lock file this process holds, -1 without a lock
};

// The lock file of database `basis`.
inline std::string sperrdatei(const std::string& basis) { return basis + ".sperre"; }

}  // namespace kx7::dbm
