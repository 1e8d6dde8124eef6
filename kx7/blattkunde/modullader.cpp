// ModulLader: the lesson-module loader. The main program asks it for the
// hands of the module to run; it finds the installed modules, remembers the
// module played last and the modules it has taken note of, offers new ones,
// loads the chosen one through Lade and numbers its hand records from 1.
// This file: the object, the shared helpers, the module files and the module
// history.
#include "kx7/blattkunde/modullader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kx7/blattkunde/classes.h"
#include "kx7/common/paths.h"
#include "py/utf8_text.h"
#include "py/types.h"

namespace kx7::blattkunde {

namespace modullader {

py::Object fs(const py::Object& path) {
    std::string p = fs_path(path.as_string());
    return py::builtin("isinstance")(path, py::builtin("unicode")).truthy() ? py::unicode(p) : py::Object(p);
}

namespace {

// The settings files are opened for reading only when they are, through
// links, regular files: a named pipe would wait for a writer for ever and a
// device (/dev/zero) would never end. Anything else is not readable, as a
// missing file is (IOError). O_NONBLOCK keeps the open itself from waiting.
py::Object open_for_reading(const py::Object& path, const char* mode) {
    const std::string p = fs_path(path.as_string());
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) py::raise(PyExc_IOError, "kann " + p + " nicht lesen: " + std::strerror(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        py::raise(PyExc_IOError, p + " ist keine gewöhnliche Datei");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    try {
        return global("os").call("fdopen", static_cast<long>(fd), mode);
    } catch (...) {
        ::close(fd);
        throw;
    }
}

// Whether something other than a regular file stands at the path itself (a
// link, a pipe, a device, a directory): a write then replaces it.
bool no_plain_file(const py::Object& path) {
    struct stat st;
    return ::lstat(fs_path(path.as_string()).c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// Closes a Python file object when the step that opened it ends. Reading
// modes take only regular files (above).
class OpenFile {
public:
    OpenFile(const py::Object& path, const char* mode)
        : f_(mode[0] == 'r' ? open_for_reading(path, mode) : py::builtin("open")(fs(path), mode)) {}
    ~OpenFile() {
        if (f_.valid()) py::attempt([&] { f_.call("close"); });
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    const py::Object& operator*() const { return f_; }
    // Closes now, so that an error of closing (a full disk) reaches the caller.
    void close() {
        py::Object f = std::move(f_);
        f.call("close");
    }

private:
    py::Object f_;
};

}  // namespace

void write_file(const py::Object& path, const py::Object& text, const char* mode) {
    // A link is replaced, never written through; a pipe or a device too.
    if (no_plain_file(path)) {
        replace_file(path, text, mode);
        return;
    }
    OpenFile f(path, mode);
    (*f).call("write", text);
    f.close();
}

namespace {

// A temporary of this process beside the file, made afresh: nothing that
// stood at its name is followed.
void write_new_file(const py::Object& path, const py::Object& text, const char* mode) {
    py::Object os = global("os");
    const std::string p = fs_path(path.as_string());
    ::unlink(p.c_str());
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) py::raise(PyExc_IOError, "kann " + p + " nicht schreiben: " + std::strerror(errno));
    py::Object f;
    try {
        f = os.call("fdopen", static_cast<long>(fd), mode);
    } catch (...) {
        ::close(fd);
        throw;
    }
    try {
        f.call("write", text);
    } catch (...) {
        py::attempt([&] { f.call("close"); });
        throw;
    }
    f.call("close");
}

}  // namespace

void replace_file(const py::Object& path, const py::Object& text, const char* mode) {
    py::Object os = global("os");
    py::Object temp = path + py::Object(".") + os.call("getpid").str() + py::Object(".tmp");
    try {
        write_new_file(temp, text, mode);
        os.call("rename", fs(temp), fs(path));
    } catch (...) {
        py::attempt([&] {
            if (os.get("path").call("lexists", fs(temp)).truthy()) os.call("remove", fs(temp));
        });
        throw;
    }
}

py::Object read_file(const py::Object& path, const char* mode) {
    OpenFile f(path, mode);
    py::Object content = (*f).call("read");
    f.close();
    return content;
}

py::Object read_first_line(const py::Object& path) {
    OpenFile f(path, "r");
    py::Object line = (*f).call("readline");
    f.close();
    return line;
}

void new_chain(const py::Object& self) {
    py::Object kette = py::dict();
    kette.setitem("gescheitert", py::builtin("set")());
    kette.setitem("ziel", py::None);
    kette.setitem("gemeldet", false);
    self.set("ladekette", kette);
}

py::Object chain(const py::Object& self) {
    py::Object kette = self.get("ladekette", py::None);
    if (!py::is_exact_dict(kette)) {
        new_chain(self);
        kette = self.get("ladekette");
    }
    return kette;
}

py::Object message_box(const char* kind, const py::Object& title, const py::Object& message) {
    return py::module().import_module("tkMessageBox").call(kind, title, message);
}

py::Object text(const char* utf8) { return py::unicode(utf8); }

py::Object as_unicode(const py::Object& name) {
    if (py::builtin("isinstance")(name, py::builtin("unicode")).truthy()) return name;
    return py::utf8_as_unicode(name.str());
}

py::Object before(const py::Object& text, const char* separator) { return text.call("split", separator)[0]; }

bool is_no(const py::Object& answer) { return answer == py::False || answer == py::None || answer == py::Object(-1); }

// --- module files and history ----------------------------------------------

py::Object get_module_files(py::Object) {
    py::Object d = app_data_dir();
    py::Object modules = d + py::Object("\\modules\\");
    py::Object moduldata = d + py::Object("\\moduldata\\");
    py::Object os = global("os");
    py::Object isdir = os.get("path").get("isdir");
    py::Object result = py::list();
    for (const py::Object& entry : os.call("listdir", fs(modules))) {
        if (!entry.call("endswith", ".qlx").truthy()) continue;
        // The data directory of Kurs.qlx is Kursdat in the moduldata directory.
        py::Object daten = before(moduldata + entry, ".qlx") + py::Object("dat");
        if (isdir(fs(daten)).truthy()) result.append(entry);
    }
    return py::tuple({modules, result});
}

namespace {

constexpr const char* kHistorie = "/settings/gespielte_module.eps";

// A module file name as the history stores it: JSON holds texts, so a name
// in bytes is read as UTF-8, and a name that is no UTF-8 (a Latin-1 file
// name) byte for byte as Latin-1, which gives every byte back.
py::Object als_historienname(const py::Object& name) {
    if (!py::is_exact_str(name)) return name;
    py::Object text;
    if (py::attempt([&] { text = name.call("decode", "utf-8"); })) return text;
    return name.call("decode", "latin-1");
}

// Whether the history holds the listed file name. Names are compared as
// texts; a listed name that is no UTF-8 is compared as bytes with the
// history's names stored for it (byte for byte, above).
bool in_historie(const py::Object& historie, const py::Object& name) {
    if (historie.contains(als_historienname(name))) return true;
    if (!py::is_exact_str(name)) return false;
    for (const py::Object& eintrag : historie) {
        py::Object bytes;
        if (py::is_unicode(eintrag) && py::attempt([&] { bytes = eintrag.call("encode", "latin-1"); }) &&
            bytes == name)
            return true;
    }
    return false;
}

// A history file that does not read as a list of names is kept beside it
// under a name that no file has yet (it is never overwritten), a warning
// names both files, and the history starts empty.
void beschaedigte_historie_beiseitelegen(const py::Object& pfad, const py::Error& grund) {
    py::Object os = global("os");
    py::Object alt = os.get("path").call("normpath", fs(pfad));
    py::Object neu;
    bool beiseite = false;
    for (int i = 0; i < 1000 && !beiseite; ++i) {
        neu = alt + py::Object(i == 0 ? std::string(".beschaedigt") : ".beschaedigt" + std::to_string(i));
        // link() never replaces a file that exists; the old name goes afterwards.
        if (py::attempt([&] { os.call("link", alt, neu); })) {
            beiseite = py::attempt([&] { os.call("unlink", alt); });
            if (!beiseite) py::attempt([&] { os.call("unlink", neu); });
            break;
        }
        if (os.get("path").call("lexists", neu).truthy()) continue;
        break;  // no hard links here: the file stays where it is
    }
    py::Object zeile = text("Modulverlauf ") + as_unicode(alt) + text(" ist keine Liste von Modulnamen (") +
                       as_unicode(py::Object(py::error_text(grund))) + text("); ") +
                       (beiseite ? text("aufbewahrt als ") + as_unicode(neu) : text("die Datei bleibt, wie sie ist")) +
                       text("; der Verlauf beginnt leer.");
    global("logger").call("warning", zeile);
}

}  // namespace

py::Object check_neue_module(py::Object self) {
    py::Object bekannt = self.call("get_json_bereits_gespielt");
    py::Object dateien = self.call("get_module_files")[1];
    py::Object neu = py::list();
    for (const py::Object& name : dateien)
        if (!in_historie(bekannt, name)) neu.append(name);
    return py::tuple({bekannt, neu});
}

py::Object get_json_bereits_gespielt(py::Object self) {
    py::Object inhalt = self.call("access_gespielte_module", py::kw("write", false));
    if (!inhalt.truthy()) return py::list();
    py::Object liste;
    const bool gelesen = py::attempt_or(
        [&] {
            liste = global("json").call("loads", inhalt);
            if (!liste.is_list()) py::raise_value_error("der Inhalt ist keine Liste");
            for (const py::Object& name : liste)
                if (!name.is_text()) py::raise_value_error("ein Eintrag ist kein Text: " + name.repr().as_string());
        },
        [&](const py::Error& fehler) {
            beschaedigte_historie_beiseitelegen(global("GetCwd")().call("get_app_data_dir") + py::Object(kHistorie),
                                                fehler);
        });
    return gelesen ? liste : py::list();
}

py::Object schreibe_json_bereits_gespielt(py::Object self, py::Object liste) {
    // Without a list the history is written empty, never as JSON null.
    py::Object namen = py::list();
    if (!liste.is_none())
        for (const py::Object& name : liste) namen.append(als_historienname(name));
    py::Object text = global("json").call("dumps", namen);
    self.call("access_gespielte_module", py::kw("write", true), py::kw("neu", text));
    return py::None;
}

py::Object access_gespielte_module(py::Object, py::Object write, py::Object neu) {
    py::Object d = global("GetCwd")().call("get_app_data_dir");
    py::Object pfad = d + py::Object(kHistorie);
    if (write == py::True) {
        replace_file(pfad, neu.is_none() ? py::Object("") : neu, "wb");
        return py::None;
    }
    if (global("os").get("path").call("isfile", fs(pfad)).truthy()) return read_file(pfad, "rb");
    if (global("os").get("path").call("lexists", fs(pfad)).truthy()) {
        // No regular file (a pipe, a device, a directory, a dangling link):
        // not readable, so the history starts empty as for a missing file,
        // and an empty file takes its place where it can.
        py::attempt([&] { replace_file(pfad, "", "wb"); });
        return py::list();
    }
    write_file(pfad, "", "wb");  // the first read creates the history, empty
    return py::list();
}

}  // namespace modullader

namespace {

using namespace modullader;

void ModulLader_init(py::Object self, py::Object version, py::Object zq_modus, py::Object erster_start,
                     py::Object root) {
    self.set("root", root);
    self.set("haendeliste", py::list());
    self.set("haendenrdictalt", py::dict());
    self.set("dictalt", py::dict());
    self.set("version", version);
    self.set("benoetigte_version", 1.0);
    self.set("zq_modus", zq_modus);
    self.set("erster_start", erster_start);
    self.set("geladenes_modul", py::None);
}

py::Object ModulLader_get_display_name(py::Object self) { return self.get("display_name_modul"); }

void ModulLader_nichts(py::Object) {}

}  // namespace

void define_ModulLader(py::Module& m) {
    m.new_class("ModulLader", "The lesson-module loader: finds, offers, chooses, loads and remembers lesson modules.")
        .method("__init__", ModulLader_init,
                {py::opt("version", py::None), py::opt("zq_modus", false), py::opt("erster_start", false),
                 py::opt("root", py::None)})
        .method("check_neue_module", check_neue_module, {},
                "(module history, installed modules not in it), in listing order.")
        .method("get_json_bereits_gespielt", get_json_bereits_gespielt, {}, "The module history as a list.")
        .method("schreibe_json_bereits_gespielt", schreibe_json_bereits_gespielt, {py::opt("liste", py::None)},
                "Stores the list as the whole module history.")
        .method("access_gespielte_module", access_gespielte_module,
                {py::opt("write", true), py::opt("neu", py::None)},
                "Writes the history text (write True), or reads it, creating an empty history file.")
        .method("get_module_files", get_module_files, {},
                "(modules directory, installed module files): a .qlx entry counts when its data directory exists.")
        .method("open_module_auswaehlen_window", open_module_auswaehlen_window, {py::opt("modulliste", py::None)},
                "Asks whether a newly installed module starts: its file name, or -1.")
        .method("modul_laden", modul_laden, {py::opt("modulname", py::None), py::opt("diff_vor_neustart", 0)},
                "Loads the module named in the lesson choice file: the number of hands, -1, -3, or None after a restart.")
        .method("nichts", ModulLader_nichts)
        .method("modul_auswaehlen", modul_auswaehlen, {},
                "Opens the module chooser and loads the chosen module; -1 when nothing was chosen.")
        .method("wert_modul_laden", wert_modul_laden, {},
                "Loads, answering -3 by forgetting the remembered module and loading again.")
        .method("haende_bestimmen", haende_bestimmen)
        .method("dictalt_bestimmen", dictalt_bestimmen, {}, "Numbers the hand list from 1 into haendenrdictalt.")
        .method("get_haendenrdictalt", get_haendenrdictalt, {}, "The hand number dict of the module to run, or -1.")
        .method("get_display_name", ModulLader_get_display_name, {}, "The display name of the loaded module.");
}

}  // namespace kx7::blattkunde
