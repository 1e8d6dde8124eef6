// Rebuilding the explanation area: the right column is made anew and shows
// the text it showed before, without a new feedback line.
#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

void Reizpult_nur_erklaerung_anzeigen_graphisch(py::Object self) {
    py::Object alt = self.get("erklaerung_text").call("get", "1.0", global("END"));
    // Tk ends every text with a line feed of its own; without dropping it the
    // text would grow by an empty line at each rebuild.
    if (alt.call("endswith", "\n").truthy()) alt = alt[py::builtin("slice")(py::None, -1)];
    for (const char* name : {"frame4", "frame2", "frame5"})
        py::attempt([&] { self.get(name).call("destroy"); });

    py::Object farbe = self.get("hintergrundfarbe_loesungstext");
    py::Object frame4 = global("Frame")(self.get("innerroot"), py::kw("bg", farbe));
    self.set("frame4", frame4);
    frame4.call("pack", py::kw("side", global("LEFT")), py::kw("padx", 30));
    py::Object frame2 = global("Frame")(frame4, py::kw("bg", farbe));
    self.set("frame2", frame2);
    frame2.call("pack", py::kw("side", global("BOTTOM")), py::kw("pady", 10));

    py::Object font = self.get("font");
    py::Object breite = self.get("zeichen_erklaerungstext");
    py::Object text = global("ScrolledText")(frame2, py::kw("font", font), py::kw("width", breite),
                                             py::kw("height", 10), py::kw("relief", global("FLAT")),
                                             py::kw("bg", farbe), py::kw("wrap", "word"));
    self.set("erklaerung_text", text);
    text.call("configure", py::kw("state", global("DISABLED")));
    text.call("grid", py::kw("row", 0), py::kw("column", 0), py::kw("columnspan", 7));
    erklaerung_einpassen(self);
    frame4.call("bind", "<Enter>", self.get("set_cursor_in_erklaerung_text_true"));
    frame4.call("bind", "<Leave>", self.get("set_cursor_in_erklaerung_text_false"));

    self.call("erklaerung_anzeigen", py::kw("erklaerung", alt), py::kw("richtig", "irrelevant"));
}

}  // namespace kx7::reizpult
