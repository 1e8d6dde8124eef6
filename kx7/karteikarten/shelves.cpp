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

#include <optional>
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

// Whether dumbdbm could not open the store: x.dat or x.dir is there and no
// regular file (a named pipe would wait, a device never end, a directory
// fail, a dangling link be written through).
bool fremde_dateien(const std::string& basis) { return dbm::fremd(dbm::dat(basis)) || dbm::fremd(dbm::dir(basis)); }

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
    "Der Speicher %s ist beschädigt und unbrauchbar, und es gibt keine ganze Sicherung, aus der er sich "
    "wiederherstellen ließe.";
constexpr const char* kNichtGesichert =
    "Der Speicher %s hat unlesbare oder verlorene Einträge, die keine ganze Sicherung ersetzen kann, und wird "
    "darum nicht gesichert.";
constexpr const char* kVerloren =
    "Der Speicher %s wurde aus seiner Sicherung wiederhergestellt, doch Einträge, die schon unlesbar waren und "
    "die Sicherung nicht kennt, sind verloren.";
constexpr const char* kBesetzt =
    "Der Speicher %s wird gerade von einem anderen Programm geschrieben und ist nach einigen Sekunden Warten "
    "noch nicht frei; er bleibt, wie er ist.";

// Checks the store `datei` and repairs it where it lost data (see the head
// of the file). With `voll`, every entry is read back too. The caller holds
// the store's lock. A repair that the file system refuses (read-only, full,
// a directory in the way) leaves the files as they were: the store is then
// not usable.
Stand vorbereiten(const std::string& datei, const std::string& kopie, bool voll) {
    try {
        dbm::abschliessen(datei);
    } catch (const std::system_error&) {
        return Stand{Art::Kaputt, false, {}};
    }
    try {
        dbm::abschliessen(kopie);  // a backup that cannot be finished stays marked, and is not used
    } catch (const std::system_error&) {
    }
    if (!hat_dateien(datei) && dbm::regulaer(datei)) return einzeldatei(datei);

    Stand s;
    const bool vorhanden = hat_dateien(datei);
    // A file that is no regular file reads as a missing one.
    const bool fremd = fremde_dateien(datei);
    const std::uintmax_t daten = dbm::groesse(dbm::dat(datei));
    dbm::IndexDatei d = dbm::index_lesen(dbm::dir(datei));
    dbm::IndexDatei vorher = dbm::index_lesen(dbm::bak(datei));
    bool gut = !vorhanden || (stimmig(d, daten) && !fremd);
    try {
        if (gut) {
            s.index = std::move(d.eintraege);
        } else if (!dbm::fremd(dbm::dat(datei)) && vorher.zustand != dbm::IndexZustand::Fehlt &&
                   stimmig(vorher, daten) && !vorher.eintraege.empty() && alle_lesbar(datei, vorher.eintraege)) {
            // A kill while dumbdbm wrote the index: its previous index holds
            // everything but the write in flight.
            s.index = vorher.eintraege;
            dbm::index_ersetzen(datei, s.index);
            gut = true;
        } else if (daten == 0 && nennt_nichts(d) && nennt_nichts(vorher) && !fremd) {
            // dumbdbm creates x.dat when it opens a new store and writes x.dir
            // only when it closes it (renaming an old x.dir to x.bak first): a
            // kill in between leaves an empty store without its index, which
            // Python's shelve opens as empty.
            gut = true;
        }
    } catch (const std::system_error&) {
        return Stand{Art::Kaputt, false, {}};
    }

    // Keys the store lacks or that do not read, beside a backup that holds them.
    dbm::Index gesichert;
    const bool sicherung = sicherung_lesen(kopie, gesichert);
    dbm::Index eigene;  // the store's entries that stay
    bool unlesbar = false;
    dbm::Index aus_bak;  // keys that x.dir lost and x.bak still names readably
    if (gut) {
        eigene = voll ? lesbare(datei, s.index) : s.index;
        unlesbar = eigene.size() != s.index.size();
        // Nothing deletes a key, so a key of dumbdbm's previous index that
        // the present one lacks is a lost line: x.bak's entry is newer than
        // the backup's, and is taken when it lies in the data and reads.
        dbm::Index fehlende;
        for (const auto& [key, lage] : vorher.eintraege)
            if (!s.index.count(key)) fehlende.emplace(key, lage);
        if (!fehlende.empty() && !dbm::fremd(dbm::dat(datei))) aus_bak = lesbare(datei, fehlende);
        for (const auto& eintrag : aus_bak) eigene.insert(eintrag);
    } else {
        // The lines of the torn index and of the previous one that still read.
        eigene = lesbare(datei, d.eintraege);
        for (const auto& [key, lage] : lesbare(datei, vorher.eintraege)) eigene.emplace(key, lage);
    }
    bool fehlt_etwas = unlesbar;
    if (sicherung)
        for (const auto& eintrag : gesichert) fehlt_etwas = fehlt_etwas || !eigene.count(eintrag.first);
    const bool aus_sicherung = (!gut || fehlt_etwas) && sicherung && alle_lesbar(kopie, gesichert);

    if (aus_sicherung || !aus_bak.empty()) {
        Werte werte;
        bool verloren = false;
        try {
            if (aus_sicherung) {
                for (const auto& [key, lage] : gesichert)
                    if (!eigene.count(key)) werte.emplace_back(key, dbm::wert_lesen(dbm::dat(kopie), lage));
                // An entry that does not read and that the backup lacks was lost before.
                if (gut)
                    for (const auto& eintrag : s.index)
                        verloren = verloren || (!eigene.count(eintrag.first) && !gesichert.count(eintrag.first));
                fehlt_etwas = false;
            }
            // The store's own entries stay where they are; what comes from the
            // backup goes behind them, and one new index names both. So the
            // store reads whole at every moment, x.bak stays until the new
            // index stands, and a file that is no regular file is replaced.
            dbm::nachtragen(datei, eigene, werte);
            s.index = std::move(eigene);
        } catch (const std::system_error&) {
            return Stand{Art::Kaputt, false, {}};
        }
        if (verloren) warnen(kVerloren, datei);
        if (fremde_dateien(datei)) return Stand{Art::Kaputt, false, {}};
        s.ganz = !fehlt_etwas;
        s.art = s.index.empty() ? Art::Leer : Art::Voll;
        return s;
    }
    if (!gut || fremde_dateien(datei)) {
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
            if (!dbm::regulaer(von + endung)) {
                if (dbm::existiert(nach + endung)) weg.push_back(endung);
                continue;
            }
            kopiert.push_back(endung);
            copyfile(von + endung, dbm::temporaer(nach, endung));
        }
    } catch (...) {
        dbm::verwerfen(nach, kopiert);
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
    const std::string datei = fs_path(filename.as_string());
    const std::string kopie = fs_path((filename + "old").as_string());
    std::string bytes;
    try {
        dbm::Sperre sperre(datei);  // no refresh of the backup between its index and its value
        dbm::Index gesichert;
        if (!sicherung_lesen(kopie, gesichert)) return py::Object();
        auto it = gesichert.find(key);
        if (it == gesichert.end()) return py::Object();
        bytes = dbm::wert_lesen(dbm::dat(kopie), it->second);
    } catch (const std::system_error&) {
        return py::Object();
    } catch (const dbm::Besetzt&) {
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

    // The check, a repair, the open (dumbdbm reads the index then) and the
    // backup refresh exclude the writers of other processes.
    std::optional<dbm::Sperre> sperre;
    try {
        sperre.emplace(datei);
    } catch (const dbm::Besetzt&) {
        warnen(kBesetzt, datei);
        return py::dict();
    }
    Stand stand = vorbereiten(datei, kopie, kopieren);
    // shelve looks at the file of the bare name for its kind when no dbm
    // file exists yet: a pipe or a device there would never answer.
    if (stand.art == Art::Kaputt || (stand.art == Art::Fehlt && dbm::fremd(datei))) {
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

namespace {

constexpr const char* kSicherungFehlt =
    "Die Sicherung des Verlaufsspeichers %s kann nicht aufgefrischt werden (%s); sie bleibt, wie sie ist.";

}  // namespace

Schreibspeicher::Schreibspeicher(const py::Object& filename)
    : datei_(fs_path(filename.as_string())), kopie_(fs_path((filename + "old").as_string())) {
    try {
        sperre_.emplace(datei_);
    } catch (const dbm::Besetzt&) {
        stoerung_ = Stoerung::Besetzt;
        return;
    }
    // A store that cannot be changed is left as it is, its backup too.
    if (!dbm::beschreibbar(datei_)) {
        stoerung_ = Stoerung::NichtBeschreibbar;
        return;
    }
    const bool erster = !gesichert_in_diesem_lauf().count(datei_);
    Stand stand = vorbereiten(datei_, kopie_, erster);
    if (stand.art == Art::Kaputt) {
        stoerung_ = Stoerung::Unbrauchbar;
        return;
    }
    usable_ = true;
    index_ = std::move(stand.index);
    if (erster && stand.art == Art::Voll) {
        // The first write of the run refreshes the backup from the whole
        // store, so that a value torn later can be taken back from it. A
        // refresh that the disk refuses is said; the write still goes on.
        if (!stand.ganz) {
            warnen(kNichtGesichert, datei_);
            gesichert_in_diesem_lauf().insert(datei_);
            return;
        }
        try {
            store_kopieren(datei_, kopie_);
            gesichert_in_diesem_lauf().insert(datei_);
        } catch (py::Error& fehler) {
            if (!py::is_ordinary(fehler)) throw;
            if (erstmals_gemeldet(datei_, kSicherungFehlt))
                py::module()
                    .import_module("logging")
                    .call("getLogger", "kx7.karteikarten")
                    .call("warning", kSicherungFehlt, datei_, py::error_text(fehler));
        }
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

bool Schreibspeicher::schreiben(const std::string& key, const py::Object& wert) {
    // Pickle protocol 2: shelve reads every protocol, and this one pickles
    // and unpickles the long series of a history record several times faster
    // than shelve's default protocol 0.
    std::string bytes = py::module().import_module("cPickle").call("dumps", wert, 2).as_string();
    try {
        dbm::schreiben(datei_, index_, key, bytes);
        return true;
    } catch (const std::system_error& e) {
        fehler_ = e.what();
        return false;
    }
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
