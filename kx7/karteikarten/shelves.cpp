// Shelve stores with a backup copy. This Python's only database backend is
// dumbdbm, so one store "x" lives in the files x.dat (values), x.dir (index)
// and x.bak (the previous index); its backup "xold" in xold.dat, xold.dir and
// xold.bak. The files are read and written through kx7/common/dbm_dateien,
// which keeps dumbdbm's format and never leaves a value or an index torn.
//
// What an open checks, cheaply, every time:
// - an interrupted rewrite of the store or of its backup is finished;
// - the index parses and every entry lies inside the data file, and the
//   store holds entries whenever its data file holds bytes; otherwise the
//   previous index x.bak is used when it passes the same test and every
//   entry it names reads back;
// - the store holds every key of its backup (nothing in the system deletes a
//   key, so a missing key is lost data).
// A store that fails, or whose entries do not all read back when that is
// checked, is repaired from a whole backup: its own readable entries stay and
// the backup gives the rest. Every entry is read back only where that is
// needed: before a store is copied over its backup, and from the backup
// before it repairs a store.
#include "kx7/karteikarten/shelves.h"

#include <sys/stat.h>

#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "kx7/common/paths.h"
#include "py/guard.h"
#include "py/module.h"

namespace kx7::karteikarten {

namespace {

using Werte = std::vector<std::pair<std::string, std::string>>;

// A file operation; its failure reaches Python as IOError.
template <class F>
auto dateien(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::system_error& e) {
        py::raise(PyExc_IOError, e.what());
    }
}

// A warning about the store `datei`, once per run for each state of its
// files: a damaged store that every reader opens is said once, not at each call.
void warnen(const std::string& satz, const std::string& datei) {
    if (!erstmals_gemeldet(datei, satz)) return;
    py::module().import_module("logging").call("getLogger", "kx7.karteikarten").call("warning", satz, datei);
}

// Whether the pickled value reads back, as shelve reads it.
bool liest(const std::string& bytes) {
    return py::attempt([&] { py::module().import_module("cPickle").call("loads", py::Object(bytes)); });
}

// Whether every entry lies in the data file and reads back.
bool alle_lesbar(const std::string& basis, const dbm::Index& index) {
    for (const auto& [key, lage] : index) {
        std::string wert;
        try {
            wert = dbm::wert_lesen(dbm::dat(basis), lage);
        } catch (const std::system_error&) {
            return false;
        }
        if (!liest(wert)) return false;
    }
    return true;
}

// The entries of `index` that lie in the data file and read back.
dbm::Index lesbare(const std::string& basis, const dbm::Index& index) {
    dbm::Index gut;
    const std::uintmax_t groesse = dbm::groesse(dbm::dat(basis));
    for (const auto& [key, lage] : index) {
        if (!dbm::liegt_in({{key, lage}}, groesse)) continue;
        try {
            if (liest(dbm::wert_lesen(dbm::dat(basis), lage))) gut[key] = lage;
        } catch (const std::system_error&) {
        }
    }
    return gut;
}

// The structural test of an index against its data file.
bool stimmig(const dbm::IndexDatei& index, std::uintmax_t daten) {
    return index.zustand == dbm::IndexZustand::Gut && dbm::liegt_in(index.eintraege, daten) &&
           (!index.eintraege.empty() || daten == 0);
}

// Whether an index file is missing or names no entry and is not torn.
bool nennt_nichts(const dbm::IndexDatei& index) {
    return index.zustand != dbm::IndexZustand::Kaputt && index.eintraege.empty();
}

bool hat_dateien(const std::string& basis) {
    return dbm::existiert(dbm::dat(basis)) || dbm::existiert(dbm::dir(basis)) || dbm::existiert(dbm::bak(basis));
}

enum class Art {
    Fehlt,   // no file of the store exists
    Leer,    // whole, no entries
    Voll,    // with entries
    Kaputt,  // not whole and not repairable
};

struct Stand {
    Art art = Art::Fehlt;
    bool ganz = true;  // every entry read back (checked only when asked for)
    dbm::Index index;
};

// The backup's index when the backup is structurally whole and holds data.
bool sicherung_lesen(const std::string& kopie, dbm::Index& index) {
    if (dbm::markiert(kopie)) return false;
    dbm::IndexDatei d = dbm::index_lesen(dbm::dir(kopie));
    if (d.zustand == dbm::IndexZustand::Fehlt || !stimmig(d, dbm::groesse(dbm::dat(kopie))) || d.eintraege.empty())
        return false;
    index = std::move(d.eintraege);
    return true;
}

// A store of a backend that keeps it in the one file `datei`: whole when it
// opens and every entry reads.
Stand einzeldatei(const std::string& datei) {
    Stand s;
    py::Object store;
    bool lesbar = py::attempt([&] {
        store = py::module().get("shelve").call("open", datei, py::kw("flag", "r"));
        bool leer = true;
        for (const py::Object& key : store.call("keys")) {
            store[key];
            leer = false;
        }
        s.art = leer ? Art::Leer : Art::Voll;
    });
    if (store.valid()) OffenerStore(store).close();
    if (!lesbar) s.art = Art::Kaputt;
    return s;
}

constexpr const char* kUnbrauchbar =
    "Der Speicher %s ist beschaedigt und unbrauchbar, und es gibt keine ganze Sicherung, aus der er sich "
    "wiederherstellen liesse.";
constexpr const char* kNichtGesichert =
    "Der Speicher %s hat unlesbare oder verlorene Eintraege, die keine ganze Sicherung ersetzen kann, und wird "
    "darum nicht gesichert.";
constexpr const char* kVerloren =
    "Der Speicher %s wurde aus seiner Sicherung wiederhergestellt, doch Eintraege, die schon unlesbar waren und "
    "die Sicherung nicht kennt, sind verloren.";

// Checks the store `datei` and repairs it where it lost data (see the head
// of the file). With `voll`, every entry is read back too.
Stand vorbereiten(const std::string& datei, const std::string& kopie, bool voll) {
    dateien([&] {
        dbm::abschliessen(datei);
        dbm::abschliessen(kopie);
    });
    if (!hat_dateien(datei) && dbm::existiert(datei)) return einzeldatei(datei);

    Stand s;
    const bool vorhanden = hat_dateien(datei);
    const std::uintmax_t daten = dbm::groesse(dbm::dat(datei));
    dbm::IndexDatei d = dbm::index_lesen(dbm::dir(datei));
    dbm::IndexDatei vorher = dbm::index_lesen(dbm::bak(datei));
    bool gut = !vorhanden || stimmig(d, daten);
    if (gut) {
        s.index = std::move(d.eintraege);
    } else if (vorher.zustand != dbm::IndexZustand::Fehlt && stimmig(vorher, daten) && !vorher.eintraege.empty() &&
               alle_lesbar(datei, vorher.eintraege)) {
        // A kill while dumbdbm wrote the index: its previous index holds
        // everything but the write in flight.
        s.index = vorher.eintraege;
        dateien([&] { dbm::index_ersetzen(datei, s.index); });
        gut = true;
    } else if (daten == 0 && nennt_nichts(d) && nennt_nichts(vorher)) {
        // dumbdbm creates x.dat when it opens a new store and writes x.dir
        // only when it closes it (renaming an old x.dir to x.bak first): a
        // kill in between leaves an empty store without its index, which
        // Python's shelve opens as empty.
        gut = true;
    }

    // Keys the store lacks or that do not read, beside a backup that holds them.
    dbm::Index gesichert;
    const bool sicherung = sicherung_lesen(kopie, gesichert);
    dbm::Index eigene;  // the store's entries that stay
    bool fehlt_etwas = false;
    if (gut) {
        eigene = voll ? lesbare(datei, s.index) : s.index;
        fehlt_etwas = eigene.size() != s.index.size();
    } else {
        // The lines of the torn index and of the previous one that still read.
        eigene = lesbare(datei, d.eintraege);
        for (const auto& [key, lage] : lesbare(datei, vorher.eintraege)) eigene.emplace(key, lage);
    }
    if (sicherung)
        for (const auto& eintrag : gesichert) fehlt_etwas = fehlt_etwas || !eigene.count(eintrag.first);

    if ((!gut || fehlt_etwas) && sicherung && alle_lesbar(kopie, gesichert)) {
        Werte werte;
        bool verloren = false;
        dateien([&] {
            for (const auto& [key, lage] : eigene) werte.emplace_back(key, dbm::wert_lesen(dbm::dat(datei), lage));
            for (const auto& [key, lage] : gesichert)
                if (!eigene.count(key)) werte.emplace_back(key, dbm::wert_lesen(dbm::dat(kopie), lage));
            // An entry that does not read and that the backup lacks was lost before.
            if (gut)
                for (const auto& eintrag : s.index)
                    verloren = verloren || (!eigene.count(eintrag.first) && !gesichert.count(eintrag.first));
            dbm::neu_schreiben(datei, werte, s.index);
        });
        if (verloren) warnen(kVerloren, datei);
        s.art = s.index.empty() ? Art::Leer : Art::Voll;
        return s;
    }
    if (!gut) {
        s.art = Art::Kaputt;
        return s;
    }
    s.ganz = !fehlt_etwas;
    s.art = !vorhanden ? Art::Fehlt : s.index.empty() ? Art::Leer : Art::Voll;
    return s;
}

// Copies the whole store at `von` onto `nach`: every file to a temporary,
// then one marked rename of all of them. A failure while copying leaves
// `nach` as it was; an interrupted rename is finished at the next open.
void store_kopieren(const std::string& von, const std::string& nach) {
    py::Object copyfile = py::module().get("copyfile");
    std::vector<std::string> kopiert, weg;
    try {
        for (const std::string& endung : dbm::kEndungen) {
            if (!dbm::existiert(von + endung)) {
                if (dbm::existiert(nach + endung)) weg.push_back(endung);
                continue;
            }
            kopiert.push_back(endung);
            copyfile(von + endung, dbm::temporaer(nach, endung));
        }
    } catch (...) {
        dateien([&] { dbm::abschliessen(nach); });
        throw;
    }
    dateien([&] { dbm::ersetzen(nach, kopiert, weg); });
}

// shelve.open(pfad, writeback=writeback); an empty handle when it fails with
// an ordinary error. Interrupts and exits pass.
py::Object oeffnen(const std::string& pfad, const py::Object& writeback) {
    py::Object store;
    py::attempt([&] { store = py::module().get("shelve").call("open", pfad, py::kw("writeback", writeback)); });
    return store;
}

// The history stores whose backup this run has refreshed.
std::set<std::string>& gesichert_in_diesem_lauf() {
    static std::set<std::string> pfade;
    return pfade;
}

}  // namespace

bool erstmals_gemeldet(const std::string& datei, const std::string& was) {
    static std::set<std::string> gemeldet;
    std::string zustand = was + "\n" + datei;
    for (const std::string& pfad : {dbm::dat(datei), dbm::dir(datei), dbm::bak(datei)}) {
        struct stat st;
        if (::stat(pfad.c_str(), &st) == 0)
            zustand += "\n" + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                       std::to_string(st.st_mtim.tv_nsec);
        else
            zustand += "\n-";
    }
    return gemeldet.insert(zustand).second;
}

py::Object aus_sicherung(const py::Object& filename, const std::string& key) {
    const std::string kopie = fs_path((filename + "old").as_string());
    dbm::Index gesichert;
    if (!sicherung_lesen(kopie, gesichert)) return py::Object();
    auto it = gesichert.find(key);
    if (it == gesichert.end()) return py::Object();
    std::string bytes;
    try {
        bytes = dbm::wert_lesen(dbm::dat(kopie), it->second);
    } catch (const std::system_error&) {
        return py::Object();
    }
    py::Object wert;
    py::attempt([&] { wert = py::module().import_module("cPickle").call("loads", py::Object(bytes)); });
    return wert;
}

py::Object shelve_main_directory(const py::Object& zusatz) {
    py::Object verzeichnis = py::module().get("GetCwd")().call("get_app_data_dir");
    return verzeichnis + "settings\\" + zusatz;
}

py::Object add_shelve_file(const py::Object& filename, const py::Object& writeback, const py::Object& copy) {
    py::Object sicherheitskopie = filename + "old";
    std::string datei = fs_path(filename.as_string());
    std::string kopie = fs_path(sicherheitskopie.as_string());
    const bool kopieren = copy == py::True;

    Stand stand = vorbereiten(datei, kopie, kopieren);
    if (stand.art == Art::Kaputt) {
        warnen(kUnbrauchbar, datei);
        return py::dict();
    }
    py::Object store = oeffnen(datei, writeback);
    if (!store.valid()) {
        warnen(kUnbrauchbar, datei);
        return py::dict();
    }
    OffenerStore offen(store);
    if (kopieren && stand.art == Art::Voll) {
        if (stand.ganz)
            store_kopieren(datei, kopie);
        else
            warnen(kNichtGesichert, datei);
    }
    return offen.release();
}

Schreibspeicher::Schreibspeicher(const py::Object& filename)
    : datei_(fs_path(filename.as_string())), kopie_(fs_path((filename + "old").as_string())) {
    const bool erster = !gesichert_in_diesem_lauf().count(datei_);
    Stand stand = vorbereiten(datei_, kopie_, erster);
    if (stand.art == Art::Kaputt) return;
    usable_ = true;
    index_ = std::move(stand.index);
    if (erster && stand.art == Art::Voll) {
        // The first write of the run refreshes the backup from the whole
        // store, so that a value torn later can be taken back from it.
        if (stand.ganz)
            store_kopieren(datei_, kopie_);
        else
            warnen(kNichtGesichert, datei_);
        gesichert_in_diesem_lauf().insert(datei_);
    }
}

py::Object Schreibspeicher::lesen(const std::string& key) {
    py::Object loads = py::module().import_module("cPickle").get("loads");
    py::Object wert;
    auto versuchen = [&](const std::string& basis, const dbm::Index& index) {
        auto it = index.find(key);
        if (it == index.end()) return false;
        std::string bytes;
        try {
            bytes = dbm::wert_lesen(dbm::dat(basis), it->second);
        } catch (const std::system_error&) {
            return false;
        }
        return py::attempt([&] { wert = loads(py::Object(bytes)); });
    };
    if (versuchen(datei_, index_)) return wert;
    // A value that a writer of another program tore: the backup's, when it has one.
    dbm::Index gesichert;
    if (sicherung_lesen(kopie_, gesichert) && versuchen(kopie_, gesichert)) return wert;
    return py::Object();
}

void Schreibspeicher::schreiben(const std::string& key, const py::Object& wert) {
    // Pickle protocol 2: shelve reads every protocol, and this one pickles
    // and unpickles the long series of a history record several times faster
    // than shelve's default protocol 0.
    std::string bytes = py::module().import_module("cPickle").call("dumps", wert, 2).as_string();
    dateien([&] { dbm::schreiben(datei_, index_, key, bytes); });
}

OffenerStore::~OffenerStore() {
    try {
        close();
    } catch (py::Error&) {
    }
}

void OffenerStore::close() {
    py::Object store = release();
    if (store.valid() && store.has("close")) store.call("close");
}

py::Object OffenerStore::release() {
    py::Object store = std::move(store_);
    store_ = py::Object();
    return store;
}

}  // namespace kx7::karteikarten
