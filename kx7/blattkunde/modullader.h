// The lesson-module loader `ModulLader`: its methods, spread over the files
// modullader*.cpp by concern, and the helpers they share.
#pragma once

#include <string>

#include "py/global.h"
#include "py/guard.h"
#include "py/module.h"

namespace kx7::blattkunde::modullader {

using py::global;  // a module global of blattkunde, looked up now

// `from module import name`, run now (the package kx7 first, then the top level).
inline py::Object imported(const char* module, const char* name) { return py::module().import_from(module, name); }

// The application-data directory D as a new GetCwd of `module` reports it.
inline py::Object app_data_dir(const char* module = "getcwd") {
    return imported(module, "GetCwd")().call("get_app_data_dir");
}

// A path text as it reaches the file system: backslashes become "/"; a
// unicode text stays unicode.
py::Object fs(const py::Object& path);

// open(path, mode) for the path text, and the file operations on it; the
// file is closed on every path, errors of opening, reading or writing reach
// the caller.
void write_file(const py::Object& path, const py::Object& text, const char* mode);
// The same, written beside the file first and then renamed over it, so that
// the file holds either its old or its new content, never a part.
void replace_file(const py::Object& path, const py::Object& text, const char* mode);
py::Object read_file(const py::Object& path, const char* mode);
py::Object read_first_line(const py::Object& path);

// A modal message box of tkMessageBox (imported now): title, then message.
py::Object message_box(const char* kind, const py::Object& title, const py::Object& message);

// A UTF-8 text of this module as unicode, for the message boxes.
py::Object text(const char* utf8);
// A text from outside (a module name) joined into a message: a unicode text
// as it is, anything else as its str() read as UTF-8 (py::utf8_as_unicode).
py::Object as_unicode(const py::Object& name);

// The part of `text` before the first occurrence of `separator` (all of it
// when there is none).
py::Object before(const py::Object& text, const char* separator);

// "No" of a yes/no(/cancel) box: an answer that equals False (0), None or -1.
bool is_no(const py::Object& answer);

// The state of the current chain of loads, a dict in the loader's attribute
// "ladekette": "gescheitert", the set of modules that failed to load (a
// restart never goes to one of them again, so the chain ends on the
// installed modules); "ziel", the module file a restart goes to (the nested
// load takes it also when the choice file could not be written); "gemeldet",
// whether the notice of unreadable module files was shown. wert_modul_laden
// starts a new chain; chain() makes one when there is none.
py::Object chain(const py::Object& self);
void new_chain(const py::Object& self);

// The files of the settings directory, as the loader names them.
inline py::Object choice_file_for_writing(const py::Object& d) { return d + py::Object("/settings/get_module_name.eps"); }

// Methods (one file each concern).
py::Object check_neue_module(py::Object self);
py::Object get_json_bereits_gespielt(py::Object self);
py::Object schreibe_json_bereits_gespielt(py::Object self, py::Object liste);
py::Object access_gespielte_module(py::Object self, py::Object write, py::Object neu);
py::Object get_module_files(py::Object self);
py::Object open_module_auswaehlen_window(py::Object self, py::Object modulliste);
py::Object modul_auswaehlen(py::Object self);
py::Object modul_laden(py::Object self, py::Object modulname, py::Object diff_vor_neustart);
py::Object wert_modul_laden(py::Object self);
py::Object haende_bestimmen(py::Object self);
py::Object dictalt_bestimmen(py::Object self);
py::Object get_haendenrdictalt(py::Object self);

}  // namespace kx7::blattkunde::modullader
