// Shelve stores with a backup copy. This Python's only database backend is
// dumbdbm, so one store "x" lives in the files x.dat (values), x.dir (index)
// and x.bak (the previous index); a store of a single-file backend would be
// the file x itself.
//
// Only whole stores count: a store is whole when its index reads, every
// entry lies inside its data file and reads back, and it holds entries
// whenever its data file holds bytes. A store that is not whole is restored
// from a whole, non-empty backup, or else left as it is; only a whole,
// non-empty store refreshes its backup.
//
// A copy of a store (a refresh of the backup or a restore) copies its files
// to temporaries beside the target first; then the target is marked as being
// replaced, the temporaries are renamed over it, and the mark is removed. A
// target that still carries the mark was torn by an interruption and is not
// whole; temporaries left behind are removed at the next open.
#include "kx7/karteikarten/shelves.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "kx7/common/paths.h"
#include "py/guard.h"
#include "py/module.h"

namespace kx7::karteikarten {

namespace {

namespace fs = std::filesystem;

constexpr std::array kStoreEndungen{"", ".dat", ".dir", ".bak"};
constexpr const char* kTemporaer = ".kopie";
constexpr const char* kMarke = ".unvollstaendig";

bool exists(const std::string& pfad) {
    std::error_code ec;
    return fs::exists(pfad, ec);
}

std::uintmax_t groesse(const std::string& pfad) {
    std::error_code ec;
    std::uintmax_t n = fs::file_size(pfad, ec);
    return ec ? 0 : n;
}

void entfernen(const std::string& pfad) {
    std::error_code ec;
    fs::remove(pfad, ec);
}

[[noreturn]] void os_fehler(const std::string& was, const std::error_code& ec) {
    py::raise(PyExc_OSError, was + ": " + ec.message());
}


enum class Zustand {
    Fehlt,   // no file of the store exists
    Leer,    // whole, no entries
    Voll,    // whole, with entries
    Kaputt,  // not whole
};

// The end of one index line "key, (pos, siz)": pos + siz, or -1 when the line is no index line.
long long eintrag_ende(const std::string& zeile) {
    std::size_t ende = zeile.find_last_not_of(" \t\r\n");
    if (ende == std::string::npos || zeile[ende] != ')') return -1;
    std::size_t anfang = zeile.rfind('(', ende);
    if (anfang == std::string::npos) return -1;
    long long pos = 0, siz = 0;
    char rest = 0;
    std::string paar = zeile.substr(anfang, ende - anfang + 1);
    if (std::sscanf(paar.c_str(), "(%lld, %lld%c", &pos, &siz, &rest) != 3 || rest != ')' || pos < 0 || siz < 0)
        return -1;
    return pos + siz;
}

// Reads every entry through the shelve module, opened for reading only.
Zustand eintraege_lesen(const std::string& pfad) {
    py::Object store;
    try {
        store = py::module().get("shelve").call("open", pfad, py::kw("flag", "r"));
    } catch (py::Error& e) {
        if (!py::is_ordinary(e)) throw;  // interrupts and exits always pass
        return Zustand::Kaputt;
    }
    OffenerStore offen(store);
    bool leer = true;
    try {
        for (const py::Object& key : store.call("keys")) {
            store[key];
            leer = false;
        }
    } catch (py::Error& e) {
        if (!py::is_ordinary(e)) throw;  // interrupts and exits always pass
        return Zustand::Kaputt;
    }
    offen.close();
    return leer ? Zustand::Leer : Zustand::Voll;
}

Zustand pruefen(const std::string& pfad) {
    if (exists(pfad + kMarke)) return Zustand::Kaputt;
    const std::string dat = pfad + ".dat", dir = pfad + ".dir";
    const bool hat_dat = exists(dat), hat_dir = exists(dir);
    if (!hat_dat && !hat_dir) return exists(pfad) ? eintraege_lesen(pfad) : Zustand::Fehlt;
    const std::uintmax_t daten = hat_dat ? groesse(dat) : 0;
    long long eintraege = 0;
    if (hat_dir) {
        std::ifstream index(dir);
        if (!index) return Zustand::Kaputt;
        std::string zeile;
        while (std::getline(index, zeile)) {
            if (zeile.find_first_not_of(" \t\r") == std::string::npos) continue;
            long long ende = eintrag_ende(zeile);
            if (ende < 0 || static_cast<std::uintmax_t>(ende) > daten) return Zustand::Kaputt;
            ++eintraege;
        }
    }
    if (eintraege == 0) return daten > 0 ? Zustand::Kaputt : Zustand::Leer;
    if (!hat_dat) return Zustand::Kaputt;
    return eintraege_lesen(pfad);
}

// Temporaries of an interrupted copy onto `pfad`.
void temporaere_entfernen(const std::string& pfad) {
    for (const char* endung : kStoreEndungen) {
        std::string tmp = pfad + endung + kTemporaer;
        if (exists(tmp)) entfernen(tmp);
    }
}

// Copies the whole store at `von` onto `nach`. A failure while copying leaves
// `nach` as it was; an interruption while renaming leaves it marked.
void store_kopieren(const std::string& von, const std::string& nach) {
    py::Object copyfile = py::module().get("copyfile");
    std::vector<std::pair<std::string, std::string>> kopien;  // temporary, target
    std::vector<std::string> ueberzaehlig;                     // target files the source lacks
    try {
        for (const char* endung : kStoreEndungen) {
            std::string quelle = von + endung, ziel = nach + endung;
            if (!exists(quelle)) {
                if (exists(ziel)) ueberzaehlig.push_back(ziel);
                continue;
            }
            kopien.emplace_back(ziel + kTemporaer, ziel);
            copyfile(quelle, kopien.back().first);
        }
    } catch (...) {
        for (const auto& kopie : kopien) entfernen(kopie.first);
        throw;
    }
    const std::string marke = nach + kMarke;
    {
        std::ofstream m(marke);
        if (!m) {
            for (const auto& kopie : kopien) entfernen(kopie.first);
            os_fehler("kann " + marke + " nicht anlegen", std::error_code(errno, std::generic_category()));
        }
    }
    for (const auto& [tmp, ziel] : kopien) {
        std::error_code ec;
        fs::rename(tmp, ziel, ec);
        if (ec) os_fehler("kann " + tmp + " nicht nach " + ziel + " umbenennen", ec);
    }
    for (const std::string& ziel : ueberzaehlig) entfernen(ziel);
    entfernen(marke);
}

// shelve.open(pfad, writeback=writeback); an empty handle when it fails with
// an ordinary error. Interrupts and exits pass.
py::Object oeffnen(const std::string& pfad, const py::Object& writeback) {
    try {
        return py::module().get("shelve").call("open", pfad, py::kw("writeback", writeback));
    } catch (py::Error& e) {
        if (!py::is_ordinary(e)) throw;  // interrupts and exits always pass
        return py::Object();
    }
}

}  // namespace

py::Object shelve_main_directory(const py::Object& zusatz) {
    py::Object verzeichnis = py::module().get("GetCwd")().call("get_app_data_dir");
    return verzeichnis + "settings\\" + zusatz;
}

py::Object add_shelve_file(const py::Object& filename, const py::Object& writeback, const py::Object& copy) {
    py::Object sicherheitskopie = filename + "old";
    std::string datei = fs_path(filename.as_string());
    std::string kopie = fs_path(sicherheitskopie.as_string());
    temporaere_entfernen(datei);
    temporaere_entfernen(kopie);

    const Zustand zustand = pruefen(datei);
    if (zustand != Zustand::Kaputt) {
        if (py::Object store = oeffnen(datei, writeback); store.valid()) {
            OffenerStore offen(store);
            if (zustand == Zustand::Voll && copy == py::True) store_kopieren(datei, kopie);
            return offen.release();
        }
    }

    // The store is not whole: restore it from a whole backup that holds data,
    // and hand out the restored store; otherwise touch nothing.
    if (pruefen(kopie) != Zustand::Voll) return py::dict();
    store_kopieren(kopie, datei);
    py::Object store = oeffnen(datei, writeback);
    return store.valid() ? store : py::dict();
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
