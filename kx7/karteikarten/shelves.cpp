// Shelve stores with a backup copy. This Python's only database backend is
// dumbdbm, so one store "x" lives in the files x.dat (values), x.dir (index)
// and x.bak (the previous index); a store of a single-file backend would be
// the file x itself. A backup or a restore copies every one of these files
// that exists to the same suffix on the other name.
#include "kx7/karteikarten/shelves.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "kx7/common/paths.h"
#include "py/module.h"

namespace kx7::karteikarten {

namespace {

namespace fs = std::filesystem;

constexpr std::array kStoreEndungen{"", ".dat", ".dir", ".bak"};

bool exists(const std::string& pfad) {
    std::error_code ec;
    return fs::exists(pfad, ec);
}

// Whether a store that may hold data lies at `pfad`: dumbdbm's data and index
// file, or a single file of that name. Opening anything less would create files.
bool store_files_exist(const std::string& pfad) {
    return exists(pfad) || (exists(pfad + ".dat") && exists(pfad + ".dir"));
}

// Copies every existing file of the store at `von` to the store at `nach`.
// Each file is copied to a temporary beside its target first and only then
// renamed over it, so a failed copy leaves the target's files as they were.
void copy_store(const std::string& von, const std::string& nach) {
    py::Object copyfile = py::module().get("copyfile");
    std::vector<std::pair<std::string, std::string>> kopien;  // temporary, target
    try {
        for (const char* endung : kStoreEndungen) {
            std::string quelle = von + endung;
            if (!exists(quelle)) continue;
            std::string ziel = nach + endung;
            kopien.emplace_back(ziel + ".kopie", ziel);
            copyfile(quelle, kopien.back().first);
        }
    } catch (...) {
        std::error_code ec;
        for (const auto& kopie : kopien) fs::remove(kopie.first, ec);
        throw;
    }
    for (const auto& [tmp, ziel] : kopien) {
        std::error_code ec;
        fs::rename(tmp, ziel, ec);
        if (ec) py::raise(PyExc_OSError, "kann " + tmp + " nicht nach " + ziel + " umbenennen: " + ec.message());
    }
}

// shelve.open(pfad, writeback=writeback), or an empty handle when it fails
// for whatever reason.
py::Object try_open(const std::string& pfad, const py::Object& writeback) {
    try {
        return py::module().get("shelve").call("open", pfad, py::kw("writeback", writeback));
    } catch (py::Error&) {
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
    py::Object alte_daten = py::dict();
    std::string datei = fs_path(filename.as_string());
    std::string kopie = fs_path(sicherheitskopie.as_string());

    if (py::Object store = try_open(datei, writeback); store.valid()) {
        OffenerStore offen(store);
        if (copy == py::True && store.truthy()) copy_store(datei, kopie);
        return offen.release();
    }

    // The store does not open: restore it from a backup that holds data.
    if (!store_files_exist(kopie)) return alte_daten;
    py::Object backup = try_open(kopie, writeback);
    if (!backup.valid()) return alte_daten;
    OffenerStore offen(backup);
    if (!backup.truthy()) return alte_daten;
    copy_store(kopie, datei);
    return offen.release();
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
