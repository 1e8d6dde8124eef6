// Module body of kx7.hinweisblase: what the tooltip needs, then the class.
#include "kx7/hinweisblase/hinweisblase.h"

namespace {

// The Tk bindings: Tkinter, or tkinter where Tkinter cannot be imported.
py::Object tk_bindungen(const py::Module& m) {
    try {
        return m.import_module("Tkinter");
    } catch (py::Error& e) {
        if (!e.matches(PyExc_ImportError)) throw;
    }
    return m.import_module("tkinter");
}

}  // namespace

KX7_MODULE(hinweisblase, nullptr) {
    m.set("statequote_formatierung_auslesen",
          m.import_from("statequote_auslesen", "statequote_formatierung_auslesen"));
    m.set("deepcopy", m.import_from("copy", "deepcopy"));
    m.set("re", m.import_module("re"));
    m.set("RotFaerben", m.import_from("rot_faerben", "RotFaerben"));
    m.set("Zeilenfalter", m.import_from("Zeilenfalter", "Zeilenfalter"));
    m.set("tkFont", m.import_module("tkFont"));
    m.set("tk", tk_bindungen(m));
    kx7::hinweisblase::define_Hinweisblase(m);
}
