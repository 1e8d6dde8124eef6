// ModulLader.modul_laden: which module to load (the lesson choice file, and
// at a first start the offer of a newly installed module), then loading it
// through Lade, the fall-backs when its files cannot be read, and the check of
// the player version it requires.
//
// Loads nest on one loader: the offer, the fall-back to another installed
// module and the module chooser run modul_laden again before the outer call
// ends, so every value the nested load stores is read back from the object.
#include "kx7/blattkunde/modullader.h"
#include "py/guard.h"


namespace kx7::blattkunde::modullader {

namespace {

// The maker's web shop, named in the version question.
constexpr const char* kShopAdresse = "www.velmora.example";

constexpr const char* kMehrereTitel = "Mehrere Händesammlungen verfügbar!";
constexpr const char* kMehrereZeile1 = "Sie haben anscheinend mehrere neue Händesammlungen installiert.\nGestartet wird: ";
constexpr const char* kMehrereZeile3 =
    "\nWenn Sie eine andere Händesammlung auswählen möchten, wählen Sie im Menü Navigation den Punkt "
    "\"Neue Händesammlung starten\" aus.";
constexpr const char* kKeinModulTitel = "Kein Modul erkannt";
constexpr const char* kKeinModulFrage = "Möchten Sie ein Modul auswählen, um Velmora Trainer zu starten?";
constexpr const char* kInfoTitel = "Modulinformationen nicht lesbar";
constexpr const char* kInfoText =
    "Die Informationsdatei des Moduls fehlt oder ist beschädigt. Bitte installieren Sie das Modul neu.";
constexpr const char* kVersionTitel = "Neuere Version des Players benötigt";
constexpr const char* kVersionText1 = "Sie müssen gegebenenfalls auf ";
constexpr const char* kVersionText2 =
    " eine neuere Version des Players herunterladen, um die Hände spielen zu können! Möchten Sie ein anderes Modul laden?";

// The notice that several new modules are installed and which one starts.
void several_modules_notice(const py::Object& modul) {
    message_box("showinfo", text(kMehrereTitel), text(kMehrereZeile1) + as_unicode(modul) + text(kMehrereZeile3));
}

py::Object no_module_question() { return message_box("askyesnocancel", text(kKeinModulTitel), text(kKeinModulFrage)); }

// The module search path gains the lesson directories at its end, each once
// and never empty, so nothing in a downloaded module can shadow an import.
// Paths are compared normalised: ".../modules/" and ".../modules//" (or a
// detour through "..") name one directory, which is added in the spelling
// that reached it first.
void extend_search_path(std::initializer_list<py::Object> verzeichnisse) {
    py::Object pfad = py::module().import_module("sys").get("path");
    py::Object normpath = global("os").get("path").get("normpath");
    py::Object vorhanden = py::builtin("set")();
    for (const py::Object& e : pfad) {
        py::Object normal = e;  // an entry that is no path text is compared as it is
        py::attempt([&] { normal = normpath(e); });
        py::attempt([&] { vorhanden.call("add", normal); });
    }
    for (const py::Object& v : verzeichnisse) {
        if (!v.truthy()) continue;
        py::Object eintrag = fs(v);
        py::Object normal = normpath(eintrag);
        if (vorhanden.contains(normal)) continue;
        pfad.append(eintrag);
        vorhanden.call("add", normal);
    }
}

// A load that failed with an error goes to the module's log as a warning:
// the module and the error's type and message (the loader's errors name files
// and data, never the data key).
void log_warning(const py::Object& zeile) { global("logger").call("warning", zeile); }

void log_failed_load(const py::Object& name_ohne_punkt, const py::Error& fehler) {
    log_warning(text("Modul nicht geladen: ") + as_unicode(name_ohne_punkt) + text(": ") +
                as_unicode(py::Object(py::error_text(fehler))));
}

// A module name that the data loader refuses (it would lead out of the
// module data directory): the choice cannot be read, like a module whose
// files are missing.
bool refused_name(const py::Object& name) {
    if (!name.is_text()) return false;
    return name.as_string().find_first_of(std::string("/\\\0", 3)) != std::string::npos;
}

// Everything a load keeps of the data loader's nine items; the result code
// is returned. A refused module name, or none at all (nothing remembered),
// reads as a module whose files are missing, without asking the data loader:
// an empty name would only make it look for files relative to the working
// directory.
py::Object load_with(const py::Object& self, const py::Object& name_ohne_punkt, const py::Object& modulname_pfad) {
    if (!name_ohne_punkt.truthy() || refused_name(name_ohne_punkt)) {
        for (const char* a : {"haendeliste", "required_version", "modul_version", "display_name_modul",
                              "haendesammlung_version", "explanation"})
            self.set(a, py::None);
        self.set("lzv_on", false);
        return -3;
    }
    py::Object lade = global("Lade")();
    self.set("lade", lade);
    auto items = py::unpack<9>(lade.call("lade", py::kw("modul_name", name_ohne_punkt), py::kw("pfad", modulname_pfad)));
    self.set("haendeliste", items[0]);
    self.set("required_version", items[1]);
    self.set("modul_version", items[2]);
    self.set("display_name_modul", items[3]);
    self.set("haendesammlung_version", items[7]);
    self.set("lzv_on", items[8]);
    self.set("explanation",
             lade.call("lade_explanation", py::kw("modul_name", name_ohne_punkt), py::kw("pfad", modulname_pfad)));
    return items[6];
}

// How a module is known in the chain: its module file, normalised (so that
// one file spelt in two ways is one module), with its module name.
py::Object identity(const py::Object& pfad, const py::Object& name_ohne_punkt) {
    py::Object datei = pfad;
    py::attempt([&] { datei = global("os").get("path").call("normpath", fs(pfad)); });
    return py::tuple({datei, name_ohne_punkt});
}

// Remembers a module that failed to load in this chain.
void remember_failure(const py::Object& self, const py::Object& pfad, const py::Object& name_ohne_punkt) {
    chain(self)["gescheitert"].call("add", identity(pfad, name_ohne_punkt));
}

// The file name of the first installed module that has not failed in this
// chain; an empty handle when there is none.
py::Object restart_candidate(const py::Object& self, const py::Object& verzeichnis, const py::Object& dateien) {
    py::Object gescheitert = chain(self)["gescheitert"];
    for (const py::Object& datei : dateien) {
        if (!gescheitert.contains(identity(verzeichnis + py::Object("\\") + datei, before(datei, "."))))
            return datei;
    }
    return py::Object();
}

// A remembered path that no longer exists (an old profile's) names the
// installed module of the same file name, when there is one: its path as a
// restart writes it. Otherwise an empty handle.
py::Object installed_instead(const py::Object& self, const py::Object& modulname_pfad, const py::Object& name) {
    if (!modulname_pfad.truthy() || !name.truthy()) return py::Object();
    bool da = false;
    py::attempt([&] { da = global("os").get("path").call("exists", fs(modulname_pfad)).truthy(); });
    if (da) return py::Object();
    py::Object pfad;
    py::attempt([&] {
        auto [verzeichnis, dateien] = py::unpack<2>(self.call("get_module_files"));
        if (dateien.contains(name)) pfad = verzeichnis + py::Object("\\") + name;
    });
    return pfad;
}

// A load that restarted reports None; a restarted load that ended without a
// module (-1) or with an unreadable module (-3) is reported as it ended, so
// that the caller does not take the loader's hand list for a loaded module.
py::Object restart_result(const py::Object& nested) {
    if (nested == py::Object(-1) || nested == py::Object(-3)) return nested;
    return py::None;
}

}  // namespace

py::Object modul_laden(py::Object self, py::Object modulname, py::Object diff_vor_neustart) {
    // --- which module ---------------------------------------------------------
    self.set("explanation", py::dict());
    self.set("geladenes_modul", py::None);
    py::Object d = app_data_dir();
    py::Object cwd = d + py::Object("\\\\settings\\\\get_module_name.eps");
    if (!py::attempt([&] { modulname = read_first_line(cwd); })) modulname = py::None;
    // A restart of this chain names the module it goes to here too, so that
    // it loads that module also when the choice file could not be written.
    py::Object kette = chain(self);
    if (py::Object ziel = kette["ziel"]; !ziel.is_none()) {
        modulname = ziel;
        kette.setitem("ziel", py::None);
    }
    bool erinnert = modulname.truthy();
    if (erinnert) {
        // Written back at once: a file of several lines keeps its first.
        d = app_data_dir();
        cwd = choice_file_for_writing(d);
        py::attempt([&] { write_file(cwd, modulname, "w"); });
    }
    py::Object modulname_pfad =
        erinnert ? modulname.call("replace", "\n", "").call("replace", "\r", "") : py::Object("");
    py::Object name = py::module().import_module("ntpath").call("basename", modulname_pfad);
    if (py::Object installiert = installed_instead(self, modulname_pfad, name); installiert.valid()) {
        // An old profile's path: the installed module of that file name loads,
        // and the choice file names it from now on.
        modulname_pfad = installiert;
        d = app_data_dir();
        cwd = choice_file_for_writing(d);
        py::attempt([&] { write_file(cwd, modulname_pfad, "w"); });
    }
    py::Object name_ohne_punkt = before(name, ".");
    py::Object dieses_dir = "", dir_tiefer = "", dir_modul = "", dir_modul_tiefer = "";
    if (!py::attempt([&] {
            dieses_dir = modulname_pfad.call("split", name)[0];
            dir_tiefer = dieses_dir + name_ohne_punkt + py::Object("dat/");
            py::Object wurzel = before(modulname_pfad, "modules");
            dir_modul = wurzel + py::Object("moduldata/") + name_ohne_punkt + py::Object("dat/");
            dir_modul_tiefer = wurzel + py::Object("moduldata/");
        })) {
        dieses_dir = dir_tiefer = dir_modul = dir_modul_tiefer = py::Object("");
    }
    d = app_data_dir();
    py::Object path = d + py::Object("modules\\");
    extend_search_path({path, dieses_dir, dir_tiefer, dir_modul, dir_modul_tiefer});
    self.set("benoetigte_version", py::None);
    self.set("display_name_modul", py::None);

    py::Object neue_module = py::list();
    py::Object bekannt;
    if (self.get("erster_start") == py::True) {
        // The offer of new modules needs the module history and the modules
        // directory. When either cannot be read there is nothing to offer: the
        // start goes on with the remembered module, and the log says why.
        py::attempt_or(
            [&] {
                auto [h, n] = py::unpack<2>(self.call("check_neue_module"));
                bekannt = h;
                neue_module = n;
            },
            [&](const py::Error& fehler) {
                log_warning(text("Neue Module nicht gesucht: ") + as_unicode(py::Object(py::error_text(fehler))) +
                            text("; der Start geht ohne Angebot weiter."));
            });
    }
    if (neue_module.truthy()) {
        // The first-start offer: the new modules count as known from now on.
        // A history that cannot be written only means that they are offered
        // again at the next start; this start goes on.
        py::Object historie = bekannt.truthy() ? bekannt : py::list();
        for (const py::Object& m : neue_module) historie.append(m);
        // The nested load below finds no new modules in the written history;
        // without it, it must not offer them again (it would never end).
        py::attempt_or([&] { self.call("schreibe_json_bereits_gespielt", py::kw("liste", historie)); },
                       [&](const py::Error& fehler) {
                           self.set("erster_start", false);
                           log_warning(text("Modulverlauf gespielte_module.eps nicht geschrieben: ") +
                                       as_unicode(py::Object(py::error_text(fehler))) +
                                       text("; die neuen Module werden beim naechsten Start wieder angeboten."));
                       });
        if (erinnert) {
            py::module().import_module("tkMessageBox");
            py::Object modulverzeichnis = self.call("get_module_files")[0];
            py::Object n = py::Object(static_cast<long>(neue_module.len()));
            py::Object wahl = self.call("open_module_auswaehlen_window", py::kw("modulliste", neue_module));
            if (wahl != py::Object(-1)) {
                modulname_pfad = modulverzeichnis + py::Object("\\") + wahl;
                if (n > py::Object(1)) several_modules_notice(before(wahl, ".qlx"));
            }
            py::attempt([&] { write_file(cwd, modulname_pfad, "w"); });
            return restart_result(self.call("modul_laden", py::kw("diff_vor_neustart", n)));
        }
    }

    // --- loading it -------------------------------------------------------------
    self.set("erster_start", false);
    bool geladen = false;
    bool zurueck = false;
    bool durch_waehler = false;  // the chooser's own load filled the loader
    py::Object ergebnis;
    auto protokollieren = [&](const py::Error& fehler) { log_failed_load(name_ohne_punkt, fehler); };
    py::attempt_or([&] {
        py::Object fehlercode = load_with(self, name_ohne_punkt, modulname_pfad);
        if (fehlercode == py::Object(-3)) {
            remember_failure(self, modulname_pfad, name_ohne_punkt);
            auto [verzeichnis, dateien] = py::unpack<2>(self.call("get_module_files"));
            py::Object ersatz = dateien.truthy() ? restart_candidate(self, verzeichnis, dateien) : py::Object();
            if (!ersatz.valid()) {
                if (is_no(no_module_question()) || self.call("modul_auswaehlen") == py::Object(-1)) {
                    zurueck = true;
                    ergebnis = -1;
                    return;
                }
                geladen = durch_waehler = true;  // the chooser's own load has filled the loader
                return;
            }
            // Another installed module, named as the directory lists it.
            py::Object modul = before(ersatz, ".");
            py::Object neuer_pfad = verzeichnis + py::Object("\\") + ersatz;
            if (diff_vor_neustart > py::Object(1)) several_modules_notice(modul);
            chain(self).setitem("ziel", neuer_pfad);
            py::attempt([&] { write_file(cwd, neuer_pfad, "w"); });
            ergebnis = restart_result(self.call("modul_laden"));
            zurueck = true;
            return;
        }
        if (fehlercode == py::Object(0) &&
            !(self.get("haendeliste").is_none() && self.get("display_name_modul").is_none()))
            geladen = true;
    }, protokollieren);
    if (zurueck) return ergebnis;

    if (!geladen) {
        bool versucht = py::attempt_or([&] {
            py::Object fehlercode = load_with(self, name_ohne_punkt, modulname_pfad);
            if (fehlercode == py::Object(-3)) {
                remember_failure(self, modulname_pfad, name_ohne_punkt);
                // One notice per chain: the repeated loads find the same files missing.
                if (!chain(self)["gemeldet"].truthy()) {
                    chain(self).setitem("gemeldet", true);
                    message_box("showinfo", text(kInfoTitel), text(kInfoText));
                }
                zurueck = true;
                ergebnis = -3;
            }
        }, protokollieren);
        if (zurueck) return ergebnis;
        if (!versucht) {
            self.set("display_name_modul", py::None);
            if (is_no(no_module_question())) return -1;
            if (self.call("modul_auswaehlen") == py::Object(-1)) return -1;
            durch_waehler = true;
        }
    }

    // --- the player version the module requires ---------------------------------
    if (!self.get("benoetigte_version").truthy()) {
        if (!py::attempt([&] { self.set("benoetigte_version", py::builtin("float")(self.get("required_version"))); }))
            self.set("benoetigte_version", 1.0);
    }
    py::Object benoetigt = self.get("benoetigte_version");
    if (benoetigt > self.get("version")) {
        py::Object frage = text(kVersionText1) + text(kShopAdresse) + text(kVersionText2);
        if (!(message_box("askyesnocancel", text(kVersionTitel), frage) == py::True)) return -1;
        py::Object version = self.get("version");  // the arguments in Python's order
        py::Object root = self.get("root");
        self.call("__init__", py::kw("version", version), py::kw("root", root));
        py::Object gewaehlt = self.call("modul_auswaehlen");
        if (gewaehlt == py::Object(-1) || gewaehlt.is_none()) return -1;
        durch_waehler = true;
    }
    if (!self.get("display_name_modul").truthy()) self.set("display_name_modul", py::None);
    if (!self.get("haendeliste").truthy()) return -1;
    // After the chooser, the module it loaded is named, as its own load set it.
    if (!durch_waehler) self.set("geladenes_modul", name_ohne_punkt + py::Object("dat"));
    return py::Object(static_cast<long>(self.get("haendeliste").len()));
}

}  // namespace kx7::blattkunde::modullader
