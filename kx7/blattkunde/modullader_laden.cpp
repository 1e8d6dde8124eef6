// ModulLader.modul_laden: which module to load (the lesson choice file, and
// at a first start the offer of a newly installed module), then loading it
// through Lade, the fall-backs when its files cannot be read, and the check of
// the player version it requires.
//
// A load restarts (the first-start offer, the fall-back to another installed
// module) as a loop over its phases; the module chooser runs a load of its
// own before the outer call ends, so every value a load stores is read back
// from the object.
#include <optional>
#include <vector>

#include "kx7/blattkunde/modullader.h"
#include "py/guard.h"
#include "py/own_method.h"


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

// What the loads of one modul_laden call share while the chain restarts:
// the normal forms of the module search path's entries (the path grows by
// each module's directories, and normalising all of it again for every
// restart would cost the square of the modules' number), and the listing
// of the installed modules with the place where the search for the next
// module goes on (every module before it has failed in this chain).
struct Kettenlauf {
    py::Object normalformen = py::dict();  // entry -> os.path.normpath(entry)
    py::Object verzeichnis, dateien;       // the listing, read at the first need
    long weiter = 0;
};

// The module search path gains the lesson directories at its end, each once
// and never empty, so nothing in a downloaded module can shadow an import.
// Paths are compared normalised: ".../modules/" and ".../modules//" (or a
// detour through "..") name one directory, which is added in the spelling
// that reached it first.
void extend_search_path(Kettenlauf& lauf, std::initializer_list<py::Object> verzeichnisse) {
    py::Object pfad = py::module().import_module("sys").get("path");
    py::Object normpath = global("os").get("path").get("normpath");
    py::Object vorhanden = py::builtin("set")();
    for (const py::Object& e : pfad) {
        py::Object normal = e;  // an entry that is no path text is compared as it is
        py::attempt([&] {
            if (py::Object bekannt = py::item_or_empty(lauf.normalformen, e); bekannt.valid()) {
                normal = bekannt;
                return;
            }
            normal = normpath(e);
            lauf.normalformen.setitem(e, normal);
        });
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

// The installed modules (the modules directory and its module files), as
// get_module_files lists them. While the class's own get_module_files is in
// place the listing is read once for the chain of restarts of one call;
// a replacement is asked every time, and its listing is searched from the
// start.
std::pair<py::Object, py::Object> installed_modules(const py::Object& self, Kettenlauf& lauf) {
    if (lauf.verzeichnis.valid()) return {lauf.verzeichnis, lauf.dateien};
    if (!py::is_own(self, "get_module_files", get_module_files)) {
        auto [verzeichnis, dateien] = py::unpack<2>(self.call("get_module_files"));
        lauf.weiter = 0;
        return {verzeichnis, dateien};
    }
    auto [verzeichnis, dateien] = py::unpack<2>(get_module_files(self));
    lauf.verzeichnis = verzeichnis;
    lauf.dateien = dateien;
    return {verzeichnis, dateien};
}

// The file name of the first installed module that has not failed in this
// chain; an empty handle when there is none. The search begins where the
// last one ended: every module before that place has failed.
py::Object restart_candidate(const py::Object& self, Kettenlauf& lauf, const py::Object& verzeichnis,
                             const py::Object& dateien) {
    py::Object gescheitert = chain(self)["gescheitert"];
    long stelle = 0;
    for (const py::Object& datei : dateien) {
        if (stelle++ < lauf.weiter) continue;
        if (!gescheitert.contains(identity(verzeichnis + py::Object("\\") + datei, before(datei, ".")))) {
            lauf.weiter = stelle - 1;
            return datei;
        }
    }
    lauf.weiter = stelle;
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

// --- the phases of one load ----------------------------------------------------

// The module one load goes for, as its first half works it out.
struct Wahl {
    py::Object cwd;              // the lesson choice file, as the load last named it
    py::Object modulname_pfad;   // the module file's path ("" when none is remembered)
    py::Object name_ohne_punkt;  // the module's name: its file name up to the first "."
    bool erinnert = false;       // the choice file gave a line (an empty one counts)
};

// Which module: the attributes a load fills in are reset, the lesson choice
// file is read (and written back with its first line only), a restart's
// target takes its place, an old profile's path becomes the installed module
// of its file name, and the lesson directories join the module search path.
Wahl choose_module(const py::Object& self, Kettenlauf& lauf) {
    self.set("explanation", py::dict());
    self.set("geladenes_modul", py::None);
    Wahl w;
    py::Object d = app_data_dir();
    w.cwd = d + py::Object("\\\\settings\\\\get_module_name.eps");
    py::Object modulname;
    if (!py::attempt([&] { modulname = read_first_line(w.cwd); })) modulname = py::None;
    // A restart of this chain names the module it goes to here too, so that
    // it loads that module also when the choice file could not be written.
    py::Object kette = chain(self);
    if (py::Object ziel = kette["ziel"]; !ziel.is_none()) {
        modulname = ziel;
        kette.setitem("ziel", py::None);
    }
    w.erinnert = modulname.truthy();
    if (w.erinnert) {
        // Written back at once: a file of several lines keeps its first.
        d = app_data_dir();
        w.cwd = choice_file_for_writing(d);
        py::attempt([&] { write_file(w.cwd, modulname, "w"); });
    }
    w.modulname_pfad = w.erinnert ? modulname.call("replace", "\n", "").call("replace", "\r", "") : py::Object("");
    py::Object name = py::module().import_module("ntpath").call("basename", w.modulname_pfad);
    if (py::Object installiert = installed_instead(self, w.modulname_pfad, name); installiert.valid()) {
        // An old profile's path: the installed module of that file name loads,
        // and the choice file names it from now on.
        w.modulname_pfad = installiert;
        d = app_data_dir();
        w.cwd = choice_file_for_writing(d);
        py::attempt([&] { write_file(w.cwd, w.modulname_pfad, "w"); });
    }
    w.name_ohne_punkt = before(name, ".");
    py::Object dieses_dir = "", dir_tiefer = "", dir_modul = "", dir_modul_tiefer = "";
    if (!py::attempt([&] {
            dieses_dir = w.modulname_pfad.call("split", name)[0];
            dir_tiefer = dieses_dir + w.name_ohne_punkt + py::Object("dat/");
            py::Object wurzel = before(w.modulname_pfad, "modules");
            dir_modul = wurzel + py::Object("moduldata/") + w.name_ohne_punkt + py::Object("dat/");
            dir_modul_tiefer = wurzel + py::Object("moduldata/");
        })) {
        dieses_dir = dir_tiefer = dir_modul = dir_modul_tiefer = py::Object("");
    }
    d = app_data_dir();
    extend_search_path(lauf, {d + py::Object("modules\\"), dieses_dir, dir_tiefer, dir_modul, dir_modul_tiefer});
    self.set("benoetigte_version", py::None);
    self.set("display_name_modul", py::None);
    return w;
}

// The first-start offer. Newly installed modules count as known from now
// on; with a remembered module the user is asked whether the first new one
// starts, and the choice file names the module the load restarts with. The
// result is the number of new modules when the load restarts, else an empty
// handle: the load goes on with the module chosen above.
py::Object offer_new_modules(const py::Object& self, Wahl& w) {
    if (!(self.get("erster_start") == py::True)) return py::Object();
    // The offer needs the module history and the modules directory. When
    // either cannot be read there is nothing to offer: the start goes on
    // with the remembered module, and the log says why.
    py::Object neue_module = py::list();
    py::Object bekannt;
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
    if (!neue_module.truthy()) return py::Object();
    py::Object historie = bekannt.truthy() ? bekannt : py::list();
    for (const py::Object& m : neue_module) historie.append(m);
    // A history that cannot be written only means that the modules are
    // offered again at the next start; the restart must not offer them again
    // (it would never end), so this start counts as a first one no longer.
    py::attempt_or([&] { self.call("schreibe_json_bereits_gespielt", py::kw("liste", historie)); },
                   [&](const py::Error& fehler) {
                       self.set("erster_start", false);
                       log_warning(text("Modulverlauf gespielte_module.eps nicht geschrieben: ") +
                                   as_unicode(py::Object(py::error_text(fehler))) +
                                   text("; die neuen Module werden beim nächsten Start wieder angeboten."));
                   });
    if (!w.erinnert) return py::Object();  // noted, not offered
    py::module().import_module("tkMessageBox");
    py::Object modulverzeichnis = self.call("get_module_files")[0];
    py::Object n = py::Object(static_cast<long>(neue_module.len()));
    py::Object wahl = self.call("open_module_auswaehlen_window", py::kw("modulliste", neue_module));
    if (wahl != py::Object(-1)) {
        w.modulname_pfad = modulverzeichnis + py::Object("\\") + wahl;
        if (n > py::Object(1)) several_modules_notice(before(wahl, ".qlx"));
    }
    py::attempt([&] { write_file(w.cwd, w.modulname_pfad, "w"); });
    return n;
}

// How an attempt to load ended.
enum class Ausgang {
    geladen,        // the data loader's values are the module's: go on with the version
    durch_waehler,  // the chooser's own load filled the loader: go on with the version
    nicht_geladen,  // the first attempt did not load it: the second attempt follows
    neustart,       // the load restarts with another installed module
    ende,           // the load ends with the result alongside
};
struct Versuch {
    Ausgang ausgang;
    py::Object ergebnis;  // for Ausgang::ende
};

// The first attempt, unguarded. Module files that cannot be read (-3) lead
// to the first installed module that has not failed in this chain, named in
// the choice file for the restart, or, with none left, to the no-module
// question and the chooser.
Versuch try_first(const py::Object& self, Kettenlauf& lauf, const Wahl& w, const py::Object& diff_vor_neustart) {
    py::Object fehlercode = load_with(self, w.name_ohne_punkt, w.modulname_pfad);
    if (fehlercode == py::Object(-3)) {
        remember_failure(self, w.modulname_pfad, w.name_ohne_punkt);
        auto [verzeichnis, dateien] = installed_modules(self, lauf);
        py::Object ersatz = dateien.truthy() ? restart_candidate(self, lauf, verzeichnis, dateien) : py::Object();
        if (!ersatz.valid()) {
            if (is_no(no_module_question())) return {Ausgang::ende, py::Object(-1)};
            if (self.call("modul_auswaehlen") == py::Object(-1)) return {Ausgang::ende, py::Object(-1)};
            return {Ausgang::durch_waehler, py::Object()};
        }
        // Another installed module, named as the directory lists it.
        py::Object neuer_pfad = verzeichnis + py::Object("\\") + ersatz;
        if (diff_vor_neustart > py::Object(1)) several_modules_notice(before(ersatz, "."));
        chain(self).setitem("ziel", neuer_pfad);
        py::attempt([&] { write_file(w.cwd, neuer_pfad, "w"); });
        return {Ausgang::neustart, py::Object()};
    }
    if (fehlercode == py::Object(0) &&
        !(self.get("haendeliste").is_none() && self.get("display_name_modul").is_none()))
        return {Ausgang::geladen, py::Object()};
    return {Ausgang::nicht_geladen, py::Object()};
}

// The second attempt, unguarded: -3 now ends the load (wert_modul_laden
// answers it), with one notice per chain.
Versuch try_second(const py::Object& self, const Wahl& w) {
    if (!(load_with(self, w.name_ohne_punkt, w.modulname_pfad) == py::Object(-3)))
        return {Ausgang::geladen, py::Object()};
    remember_failure(self, w.modulname_pfad, w.name_ohne_punkt);
    // One notice per chain: the repeated loads find the same files missing.
    if (!chain(self)["gemeldet"].truthy()) {
        chain(self).setitem("gemeldet", true);
        message_box("showinfo", text(kInfoTitel), text(kInfoText));
    }
    return {Ausgang::ende, py::Object(-3)};
}

// Each attempt runs under a guard of the ordinary kind; its error goes to the
// log. An error of the first attempt leads to the second; an error of the
// second to the no-module question and the chooser, outside any guard.
Versuch first_attempt(const py::Object& self, Kettenlauf& lauf, const Wahl& w,
                      const py::Object& diff_vor_neustart) {
    Versuch v{Ausgang::nicht_geladen, py::Object()};
    py::attempt_or([&] { v = try_first(self, lauf, w, diff_vor_neustart); },
                   [&](const py::Error& fehler) { log_failed_load(w.name_ohne_punkt, fehler); });
    return v;
}

Versuch second_attempt(const py::Object& self, const Wahl& w) {
    Versuch v{Ausgang::geladen, py::Object()};
    if (py::attempt_or([&] { v = try_second(self, w); },
                       [&](const py::Error& fehler) { log_failed_load(w.name_ohne_punkt, fehler); }))
        return v;
    self.set("display_name_modul", py::None);
    if (is_no(no_module_question())) return {Ausgang::ende, py::Object(-1)};
    if (self.call("modul_auswaehlen") == py::Object(-1)) return {Ausgang::ende, py::Object(-1)};
    return {Ausgang::durch_waehler, py::Object()};
}

// The player version the module requires, and the result: the number of hands.
py::Object check_version(const py::Object& self, const Wahl& w, bool durch_waehler) {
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
    if (!durch_waehler) self.set("geladenes_modul", w.name_ohne_punkt + py::Object("dat"));
    return py::Object(static_cast<long>(self.get("haendeliste").len()));
}

// From the first attempt's outcome to the load's result (no restart).
py::Object finish_load(const py::Object& self, const Wahl& w, Versuch v) {
    if (v.ausgang == Ausgang::nicht_geladen) v = second_attempt(self, w);
    if (v.ausgang == Ausgang::ende) return v.ergebnis;
    return check_version(self, w, v.ausgang == Ausgang::durch_waehler);
}

// One load up to its result or its restart.
struct Lauf {
    Wahl wahl;
    py::Object ergebnis;         // the result; empty when the load restarts
    py::Object diff;             // a restart's diff_vor_neustart; empty for none
    bool aus_erstem_versuch = false;  // restarted from its first attempt, whose guard still holds
};

Lauf run_load(const py::Object& self, Kettenlauf& lauf, const py::Object& diff_vor_neustart) {
    Lauf l;
    l.wahl = choose_module(self, lauf);
    if (py::Object n = offer_new_modules(self, l.wahl); n.valid()) {
        l.diff = n;
        return l;
    }
    self.set("erster_start", false);
    Versuch v = first_attempt(self, lauf, l.wahl, diff_vor_neustart);
    if (v.ausgang == Ausgang::neustart) {
        l.aus_erstem_versuch = true;
        return l;
    }
    l.ergebnis = finish_load(self, l.wahl, v);
    return l;
}

}  // namespace

// A load that restarts (the first-start offer, the fall-back to another
// installed module) goes on in this loop, not in a nested call: a chain over
// any number of installed modules takes no stack. Each restart is one level,
// as a nested call would be: the result of the innermost load reaches the
// caller as a restart reports it (restart_result), and an ordinary error of a
// restarted load is taken by the guard of the first attempt it restarted
// from, whose load goes on with its second attempt. A modul_laden replaced on
// the instance, the class or in a subclass is called by name for a restart.
py::Object modul_laden(py::Object self, py::Object, py::Object diff_vor_neustart) {
    std::vector<Lauf> ebenen;  // the loads that restarted, innermost last
    Kettenlauf lauf;
    py::Object diff = diff_vor_neustart;
    std::optional<Wahl> nach_fehler;  // a restarted load ended in an error: this load's second attempt is next
    for (;;) {
        try {
            py::Object ergebnis;
            if (nach_fehler) {
                Wahl w = std::move(*nach_fehler);
                nach_fehler.reset();
                ergebnis = finish_load(self, w, {Ausgang::nicht_geladen, py::Object()});
            } else if (!ebenen.empty() && !py::is_own(self, "modul_laden", modul_laden)) {
                ergebnis = diff.valid() ? self.call("modul_laden", py::kw("diff_vor_neustart", diff))
                                        : self.call("modul_laden");
            } else {
                Lauf l = run_load(self, lauf, diff.valid() ? diff : py::Object(0));
                if (!l.ergebnis.valid()) {
                    diff = l.diff;
                    ebenen.push_back(std::move(l));
                    continue;
                }
                ergebnis = l.ergebnis;
            }
            return ebenen.empty() ? ergebnis : restart_result(ergebnis);
        } catch (py::Error& fehler) {
            while (!ebenen.empty() && !ebenen.back().aus_erstem_versuch) ebenen.pop_back();
            if (ebenen.empty() || !py::is_ordinary(fehler)) throw;
            nach_fehler = std::move(ebenen.back().wahl);
            ebenen.pop_back();
            log_failed_load(nach_fehler->name_ohne_punkt, fehler);
        }
    }
}

}  // namespace kx7::blattkunde::modullader
