// Tipps: construction, and the class with its fourteen methods in the order
// the module defines them.
#include "kx7/tagesrat/tipps.h"

namespace kx7::tagesrat {

namespace {

// Sets up a tips instance, makes callbacks bound to it and registers the class with its Python
// parameter names and defaults. Construction stores the start number, the tip dict, the window
// references and two fonts, which the other methods can then read from the instance.
void Tipps_init(py::Object self, py::Object tippnr, py::Object gui, py::Object root, py::Object /*font*/) {
    self.set("tippnr", tippnr);
    // Called through the instance, so a subclass's own get_tippdict supplies the dict.
    self.set("tipps", self.call("get_tippdict"));
    // A given gui takes precedence: its root is used and the root argument is ignored.
    if (gui.truthy()) {
        self.set("root", gui.get("root"));
        self.set("gui", gui);
    } else {
        self.set("root", root);
        self.set("gui", py::None);
    }
    py::Object tk_font = py::module().get("tkFont");
    // No root is passed, so tkFont falls back on Tkinter's default root, which must exist by now.
    self.set("font", tk_font.call("Font", py::kw("family", "Segoe Print"), py::kw("size", 24)));
    self.set("font18", tk_font.call("Font", py::kw("family", "Segoe Print"), py::kw("size", 18)));
}

}  // namespace

// The method is looked up at each call, not when the callable is made. Only the pointers `methode`
// and `name` are captured, so both texts must outlive the callable, as string literals do.
py::Object rueckruf(const py::Object& self, const char* methode, const char* name, const py::Object& standard) {
    return py::function(
        name, [self, methode, name](py::Object wert) { return self.call(methode, py::kw(name, wert)); },
        {py::opt(name, standard)});
}

void define_Tipps(py::Module& m) {
    // The names given to py::opt are the keywords callers use: a callback for "click" must pass
    // "link".
    m.new_class("Tipps")
        .attr("__qualname__", py::Object("Tipps"))
        .method("__init__", Tipps_init,
                {py::opt("tippnr", 1), py::opt("gui", py::None), py::opt("root", py::None), py::opt("font", py::None)})
        .method("get_hoechsten_tipp", Tipps_get_hoechsten_tipp)
        .method("get_kleinsten_tipp", Tipps_get_kleinsten_tipp)
        .method("get_tippdict", Tipps_get_tippdict)
        .method("get_tip", Tipps_get_tip, {py::opt("nr", py::None)})
        .method("text_trennen", Tipps_text_trennen, {py::opt("text", py::None)})
        .method("beautify_tipp", Tipps_beautify_tipp, {py::opt("textstring", py::None)})
        .method("tipp_weiter", Tipps_tipp_weiter)
        .method("naechsten_tipp_anzeigen", Tipps_naechsten_tipp_anzeigen, {py::opt("weiter", py::True)})
        .method("tipp_graphisch_anzeigen", Tipps_tipp_graphisch_anzeigen, {py::opt("text", py::None)})
        .method("tipp_zurueck", Tipps_tipp_zurueck)
        .method("make_new_tipp", Tipps_make_new_tipp)
        .method("click", Tipps_click, {py::opt("link", py::None)})
        .method("make_fenster", Tipps_make_fenster);
}

}  // namespace kx7::tagesrat
