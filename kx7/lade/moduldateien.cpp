// The module information file and the module file: paths, reading, the
// fall-back copy of the information file and the nine-item load result.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>
#include <vector>

#include "kx7/common/paths.h"
#include "kx7/lade/lade.h"
#include "py/guard.h"
#include "py/json.h"

namespace kx7::lade {

namespace {

std::optional<py::Object> lies_wenn_moeglich(const std::string& pfad) {
    std::optional<py::Object> inhalt;
    py::attempt([&] { inhalt = lies_datei(pfad); });
    return inhalt;
}

py::Object text_pruefen(const char* parameter, const py::Object& wert) {
    if (!wert.is_text())
        py::raise_type_error(std::string(parameter) + " muss ein Text sein, nicht " +
                             wert.type().get("__name__").as_string());
    return wert;
}

// The failure results: the module's files cannot be read.
py::Object fehlschlag_lade() {
    return py::tuple({py::None, py::None, py::None, py::None, py::None, "", -3, py::None, false});
}
py::Object fehlschlag_lade_neu() { return py::tuple({py::None, py::None, py::None, py::None, py::None, "", -3}); }

// A path text as a list of components, normalised as text: empty and "."
// components dropped, ".." taking the component before it; `absolut` says
// whether it began at "/".
std::vector<std::string> komponenten(const std::string& pfad, bool& absolut) {
    absolut = !pfad.empty() && pfad[0] == '/';
    std::vector<std::string> teile;
    std::size_t von = 0;
    while (von <= pfad.size()) {
        std::size_t bis = pfad.find('/', von);
        if (bis == std::string::npos) bis = pfad.size();
        const std::string teil = pfad.substr(von, bis - von);
        if (teil == "..") {
            if (!teile.empty() && teile.back() != "..") teile.pop_back();
            else if (!absolut) teile.push_back(teil);
        } else if (!teil.empty() && teil != ".") {
            teile.push_back(teil);
        }
        von = bis + 1;
    }
    return teile;
}

// The module's data directory, opened from the application-data directory
// down, one component at a time and without following a symbolic link:
// the directories below the application-data directory must be
// directories themselves, not links to one elsewhere (a downloaded module
// or a hand-made link could send the copy anywhere), and a data directory
// that does not lie below the application-data directory at all is not
// opened. -1 in those cases, or when a directory cannot be opened.
int datenverzeichnis_oeffnen(const Modulpfade& p) {
    std::string app_data;
    if (!py::attempt([&] { app_data = py::module().get("GetCwd")().call("get_app_data_dir").as_string(); }))
        return -1;
    app_data = kx7::fs_path(app_data);
    // A ".." in the data directory's text is not followed: where it leads
    // depends on links above it, so the copy could land beside another
    // module's files than the ones read.
    const std::string daten = kx7::fs_path(p.datenverzeichnis);
    if (("/" + daten + "/").find("/../") != std::string::npos) return -1;
    bool wurzel_absolut = false, pfad_absolut = false;
    const std::vector<std::string> wurzel = komponenten(app_data, wurzel_absolut);
    const std::vector<std::string> pfad = komponenten(daten, pfad_absolut);
    if (wurzel_absolut != pfad_absolut || pfad.size() <= wurzel.size() ||
        !std::equal(wurzel.begin(), wurzel.end(), pfad.begin()))
        return -1;
    int fd = ::open(app_data.empty() ? "." : app_data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t i = wurzel.size(); fd >= 0 && i < pfad.size(); ++i) {
        const int tiefer = ::openat(fd, pfad[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = tiefer;
    }
    return fd;
}

// Temporaries of copies that a kill cut off ("<copy>.<8 hex digits>.tmp",
// plain files, older than any copy takes) are removed from the data
// directory before the next copy of the same file is made; a link of that
// name is left alone.
void verwaiste_temporaere_entfernen(int verzeichnis, const std::string& kopie_name) {
    const int eigenes = ::dup(verzeichnis);  // closedir closes the descriptor it was given
    if (eigenes < 0) return;
    DIR* d = ::fdopendir(eigenes);
    if (!d) {
        ::close(eigenes);
        return;
    }
    const std::string anfang = kopie_name + ".";
    const std::time_t grenze = std::time(nullptr) - 600;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() != anfang.size() + 12 || name.compare(0, anfang.size(), anfang) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0 ||
            name.find_first_not_of("0123456789abcdef", anfang.size()) != name.size() - 4)
            continue;
        struct stat st;
        if (::fstatat(verzeichnis, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_mtime < grenze)
            ::unlinkat(verzeichnis, name.c_str(), 0);
    }
    ::closedir(d);
}

bool alles_schreiben(int fd, const std::string& inhalt) {
    for (std::size_t von = 0; von < inhalt.size();) {
        const ssize_t n = ::write(fd, inhalt.data() + von, inhalt.size() - von);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        von += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the fall-back copy holding `inhalt` when the data directory has no
// regular file of its name. Everything happens inside the data directory
// as opened above: the temporary is created exclusively beside the copy,
// under a name of its own and never through a symbolic link (a downloaded
// module may hold a link at any name), and then renamed over the copy's
// name: a link there is replaced, not written through, and an interrupted
// copy never leaves a torn fall-back copy. Returns whether the copy was
// made; a temporary that fails is removed. Nothing is written where the
// data directory is reached through a link or lies outside the
// application-data directory.
bool kopie_anlegen(const std::string& inhalt, const Modulpfade& p) {
    struct stat da;  // the usual case, a copy in place, costs one lstat
    if (::lstat(kx7::fs_path(p.kopie).c_str(), &da) == 0 && S_ISREG(da.st_mode)) return false;
    const int verzeichnis = datenverzeichnis_oeffnen(p);
    if (verzeichnis < 0) return false;
    struct stat vorhanden;
    if (::fstatat(verzeichnis, p.kopie_name.c_str(), &vorhanden, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(vorhanden.st_mode)) {
        ::close(verzeichnis);
        return false;  // there is a copy already
    }
    verwaiste_temporaere_entfernen(verzeichnis, p.kopie_name);
    std::random_device zufall;
    std::string temp;
    int fd = -1;
    for (int versuch = 0; versuch < 100 && fd < 0; ++versuch) {
        char endung[32];
        std::snprintf(endung, sizeof endung, ".%08x.tmp", static_cast<unsigned>(zufall()));
        temp = p.kopie_name + endung;
        fd = ::openat(verzeichnis, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    bool gemacht = false;
    if (fd >= 0) {
        bool geschrieben = alles_schreiben(fd, inhalt) && ::fsync(fd) == 0;
        geschrieben = ::close(fd) == 0 && geschrieben;
        gemacht = geschrieben && ::renameat(verzeichnis, temp.c_str(), verzeichnis, p.kopie_name.c_str()) == 0;
        if (!gemacht) ::unlinkat(verzeichnis, temp.c_str(), 0);
    }
    ::close(verzeichnis);
    return gemacht;
}

// Decrypts a module file's content and parses its JSON. Content that does
// not parse keeps the parse's ValueError, but the message names the file and
// says why: a plaintext that does not even begin like JSON came from another
// data key (or is no module file at all); one that begins like JSON and then
// breaks off is a damaged file. The key itself is never named, only its file.
py::Object json_aus_chiffrat(const py::Object& self, const py::Object& chiffrat, const std::string& datei) {
    py::Object klartext = self.call("entschluesseln", py::kw("string", chiffrat));
    try {
        // json.loads, read here while it is the json package's own with its
        // default decoder; anything the reader does not take goes to json.
        py::Object json = py::module().get("json");
        py::Object inhalt = py::json_loads_is_default(json) ? py::plain_json_loads(klartext) : py::Object();
        return inhalt.valid() ? inhalt : json.call("loads", klartext);
    } catch (py::Error& fehler) {
        if (!fehler.matches(PyExc_ValueError)) throw;
        const std::string grund = py::error_text(fehler);
        bool wie_json = false;
        if (klartext.is_text()) {
            const std::string t = klartext.as_string();
            const std::size_t anfang = t.find_first_not_of(" \t\r\n");
            wie_json = anfang != std::string::npos && (t[anfang] == '[' || t[anfang] == '{');
        }
        std::string schluessel = "settings/datenschluessel";
        py::attempt([&] { schluessel = schluesseldatei(); });
        const std::string warum =
            wie_json ? " ist beschädigt (entschlüsselt, aber unvollständig oder fehlerhaft)"
                     : " lässt sich mit dem Datenschlüssel dieser Installation (" + schluessel +
                           ") nicht entschlüsseln: der Datenschlüssel passt nicht zu dem Modul, oder die Datei "
                           "ist beschädigt";
        py::raise_value_error("Moduldatei " + datei + warum + " (" + grund + ")");
    }
}

// The information file whose content get_decrypted_json is decoding while a
// load runs, so that its error names that file; get_decrypted_json takes only
// the content (and may be replaced), so the load leaves the name here for it.
const std::string* info_im_lesen = nullptr;

py::Object info_entschluesseln(const py::Object& self, const py::Object& inhalt, const std::string& datei) {
    const std::string* vorher = info_im_lesen;
    info_im_lesen = &datei;
    try {
        py::Object info = self.call("get_decrypted_json", py::kw("string", inhalt));
        info_im_lesen = vorher;
        return info;
    } catch (...) {
        info_im_lesen = vorher;
        throw;
    }
}

}  // namespace

Modulpfade modulpfade(const py::Object& modul_name, const py::Object& pfad) {
    text_pruefen("modul_name", modul_name);
    text_pruefen("pfad", pfad);
    const std::string name = modul_name.as_string();
    // The name comes from a downloaded module's file name and becomes part of
    // a path: it may not lead out of the module data directory.
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        py::raise_value_error("Unzulässiger Modulname " + modul_name.repr().as_string() +
                              " (enthält ein Pfadtrennzeichen)");
    const std::string text = pfad.as_string();
    const std::string basis = text.substr(0, text.find("modules"));

    Modulpfade p;
    p.modul_kurz = modul_name.call("split", ".")[py::Object(0)];
    p.datenverzeichnis = basis + "moduldata/" + name + "dat/";
    p.infodatei = p.datenverzeichnis + name + "_info.dat";
    p.kopie = p.infodatei + "old";
    p.kopie_name = name + "_info.datold";
    p.erklaerung = p.datenverzeichnis + "explanation.dat";
    return p;
}

py::Object lies_datei(const std::string& pfad) {
    // Only a regular file is read: opening a pipe would wait for a writer
    // without end, and a device such as /dev/zero would be read without end.
    // Either is an unreadable file, as a missing one is (a path that does not
    // exist is left to open(), which names the reason).
    const std::string ort = kx7::fs_path(pfad);
    struct stat info {};
    if (::stat(ort.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        py::raise(PyExc_IOError, "Keine reguläre Datei (ein Verzeichnis, eine Pipe oder ein Gerät): " + ort);
    py::Object datei = py::builtin("open")(ort, "rb");
    py::Object inhalt;
    try {
        inhalt = datei.call("read");
    } catch (...) {
        py::attempt([&] { datei.call("close"); });
        throw;
    }
    datei.call("close");
    return inhalt;
}

py::Object Lade_get_decrypted_json(py::Object self, py::Object string) {
    py::Object info = json_aus_chiffrat(self, string, info_im_lesen ? *info_im_lesen : "mit den Modulinformationen");
    py::Object eintrag1 = info[py::Object(1)];
    py::Object erforderlich = info[py::Object(0)];
    py::Object sammlungsversion("1.00");
    py::attempt([&] { sammlungsversion = info[py::Object(4)]; });
    py::Object eintrag2 = info[py::Object(2)];
    py::Object modulversion(1.0);
    py::attempt([&] { modulversion = info[py::Object(3)]; });
    py::Object version_max = self.call("vergleiche_versionen", py::kw("version1", modulversion),
                                       py::kw("version2", erforderlich));
    py::Object lzv = info.len() > 7 ? info[py::Object(7)] : py::False;
    return py::tuple({erforderlich, eintrag1, eintrag2, modulversion, sammlungsversion, version_max, lzv});
}

py::Object Lade_lade(py::Object self, py::Object modul_name, py::Object pfad) {
    const Modulpfade p = modulpfade(modul_name, pfad);

    std::optional<py::Object> info = lies_wenn_moeglich(p.infodatei);
    const bool aus_infodatei = info.has_value();
    if (!info) info = lies_wenn_moeglich(p.kopie);
    if (!info) return fehlschlag_lade();
    auto [erforderlich, eintrag1, eintrag2, modulversion, sammlungsversion, version_max, lzv] =
        py::unpack<7>(info_entschluesseln(self, *info, kx7::fs_path(aus_infodatei ? p.infodatei : p.kopie)));
    (void)erforderlich;
    (void)modulversion;

    // Only a file that decoded is copied, from the bytes just read; a copy that
    // cannot be made is no reason to stop. A link at the copy's name is no copy.
    if (aus_infodatei) kopie_anlegen(info->as_string(), p);

    std::optional<py::Object> modul = lies_wenn_moeglich(pfad.as_string());
    if (!modul) return fehlschlag_lade();
    py::Object modulinhalt = json_aus_chiffrat(self, *modul, kx7::fs_path(pfad.as_string()));
    py::Object haendeliste = modulinhalt[py::Object(1)];
    py::Object benoetigt = modulinhalt[py::Object(0)];
    py::Object anzeigename = modulinhalt[py::Object(2)];

    py::Object importiere_haende = py::module().import_from("ih", "importiere_haende");
    py::Object haende = importiere_haende(py::kw("haendeliste", haendeliste), py::kw("modul_kurz", p.modul_kurz))
                            .call("make_haendeliste");
    return py::tuple({haende, benoetigt, version_max, anzeigename, eintrag2, eintrag1, 0, sammlungsversion, lzv});
}

py::Object Lade_lade_neu(py::Object self, py::Object modul_name, py::Object pfad) {
    const Modulpfade p = modulpfade(modul_name, pfad);
    std::optional<py::Object> info = lies_wenn_moeglich(p.infodatei);
    if (!info) return fehlschlag_lade_neu();
    return json_aus_chiffrat(self, *info, kx7::fs_path(p.infodatei));
}

}  // namespace kx7::lade
