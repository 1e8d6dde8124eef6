// Showing a prepared tip in the read-only text field, with its link pieces
// made clickable through the main program's hyperlink manager.
#include <string>

#include "kx7/tagesrat/einstellungen.h"
#include "kx7/tagesrat/tipps.h"
#include "py/function.h"

namespace kx7::tagesrat {

namespace {

bool ist_genau_text(const py::Object& text) {
    py::Object art = text.type();
    return art.is(py::builtin("str")) || art.is(py::builtin("unicode"));
}

// A double click is two presses: a hyperlink manager that opens on each
// press of button 1 would open the link twice. On each tag of a link the
// double click gets a binding of its own that does nothing, so Tk, which runs
// the most specific binding of a tag, lets only the first press open it.
void doppelklick_einmal(const py::Object& feld, const py::Object& tags) {
    py::Object nichts = py::function("doppelklick", [](py::Object) { return py::Object("break"); },
                                     {py::opt("event", py::None)});
    if (ist_genau_text(tags)) {
        feld.call("tag_bind", tags, "<Double-Button-1>", nichts);
        return;
    }
    for (const py::Object& tag : tags) feld.call("tag_bind", tag, "<Double-Button-1>", nichts);
}

}  // namespace

void Tipps_tipp_graphisch_anzeigen(py::Object self, py::Object text) {
    if (!text.truthy()) return;
    py::Object feld = self.get("tipp_textfeld");
    feld.setitem("state", tk("NORMAL"));
    feld.call("delete", "1.0", tk("END"));
    py::Object hyperlink = tk("hyperlinkmanager").call("HyperlinkManager", feld);
    if (ist_genau_text(text)) {
        feld.call("insert", "1.0", text);
    } else {
        for (const py::Object& stueck : text) {
            if (stueck.call("startswith", "$xx").truthy()) {
                py::Object link = stueck.call("replace", "$xx", "");
                py::Object tags = hyperlink.call("add", rueckruf(self, "click", "link", link));
                feld.call("insert", tk("INSERT"), link, tags);
                doppelklick_einmal(feld, tags);
            } else {
                feld.call("insert", tk("INSERT"), stueck);
            }
        }
    }
    feld.setitem("state", tk("DISABLED"));
}

void Tipps_click(py::Object, py::Object link) {
    py::assert_(link.truthy());
    if (link.call("startswith", kWebadressePraefix).truthy()) link = py::Object("https://") + link;
    tk("webbrowser").call("open_new", link);
}

}  // namespace kx7::tagesrat
