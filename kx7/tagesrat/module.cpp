// Module body of kx7.tagesrat: the imports of the tips window, every public
// name of the Tk bindings as a global, and the class Tipps.
#include "kx7/tagesrat/tipps.h"

KX7_MODULE(tagesrat, nullptr) {
    for (const char* name : {"tkFont", "hyperlinkmanager", "webbrowser"}) m.set(name, m.import_module(name));

    // `from Tkinter import *`: the names of __all__, else every name without a leading underscore.
    py::Object tkinter = m.import_module("Tkinter");
    if (tkinter.has("__all__")) {
        for (const py::Object& name : tkinter.get("__all__")) m.set(name.as_string().c_str(), tkinter.get(name.as_string().c_str()));
    } else {
        for (const py::Object& name : py::builtin("dir")(tkinter)) {
            std::string n = name.as_string();
            if (!n.empty() && n[0] != '_') m.set(n.c_str(), tkinter.get(n.c_str()));
        }
    }
    kx7::tagesrat::define_Tipps(m);
}
