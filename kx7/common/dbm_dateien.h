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
// - a rewrite of several files (a repair, a copy of a whole database)
//   writes temporaries "<file>.kopie" first, then a mark file x.unvollstaendig
//   that lists the files to remove afterwards, then renames the temporaries
//   over their targets and removes the mark. `abschliessen` finishes such a
//   rewrite after a kill (the mark says the temporaries are complete) or
//   removes the temporaries of one that was cut off before its mark.
//
// Nothing here fsyncs: a killed process loses no page cache, so the order of
// the renames is what keeps the files consistent.
#pragma once

#include <cstdint>
#include <map>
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

// Whether the file exists; its size, 0 when it does not.
bool existiert(const std::string& pfad);
std::uintmax_t groesse(const std::string& pfad);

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

// A rewrite of several files onto `basis`: `temporaere` maps each ending
// ("" for the file `basis` itself, ".dat", ...) that gets a new file to its
// complete temporary "<basis><ending>.kopie"; `weg` lists the endings whose
// files are removed. Marks, renames, removes, unmarks.
void ersetzen(const std::string& basis, const std::vector<std::string>& temporaere,
              const std::vector<std::string>& weg);

// The temporary of `basis` + `endung` that `ersetzen` renames.
std::string temporaer(const std::string& basis, const std::string& endung);

// Finishes an interrupted rewrite of `basis`, or removes the temporaries of
// one that was cut off before it was marked, and stale index temporaries.
void abschliessen(const std::string& basis);

// Whether a rewrite of `basis` is marked and not finished.
bool markiert(const std::string& basis);

// The endings of a database's files, in the order a copy renames them.
extern const std::vector<std::string> kEndungen;

}  // namespace kx7::dbm
