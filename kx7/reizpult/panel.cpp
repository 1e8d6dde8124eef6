// The panel: on the left the call grid (levels, pass, double, strains, the
// "Ihr Gebot" field and the buttons under it), on the right the explanation
// text. No button gets a command here; the main program binds them.
#include <algorithm>
#include <array>

#include "kx7/reizpult/reizpult.h"
#include "py/values.h"

namespace kx7::reizpult {

namespace {

// The fourteen call buttons in the order they are made: attribute, text
// (UTF-8), grid row and column, and whether the button is a level button
// (height 1) or shows a red suit (red also under the pointer).
struct Rufknopf {
    // Also the key by which the other files find the button, for example in kButtonliste and
    // kStufenknoepfe.
    const char* name;
    const char* text;
    int zeile;
    int spalte;
    // Also decides in which of the two placing passes the button goes into the grid.
    bool stufe;
    // Read only when stufe is false, since the level branch is tested first.
    bool rot;
};
// Level n sits in row 0, column n; strain index s sits in row 1, column s + 3, so hearts with
// index 2 are in column 5. The place of btndouble, row 1 and column 2, is repeated in
// gueltige_gebote.cpp, which puts the button back after removing it; move both together.
constexpr std::array<Rufknopf, 14> kRufknoepfe{{
    {"btnlevel1", "1", 0, 1, true, false},     {"btnlevel2", "2", 0, 2, true, false},
    {"btnlevel3", "3", 0, 3, true, false},     {"btnlevel4", "4", 0, 4, true, false},
    {"btnlevel5", "5", 0, 5, true, false},     {"btnlevel6", "6", 0, 6, true, false},
    {"btnlevel7", "7", 0, 7, true, false},     {"btnpass", "P", 1, 1, false, false},
    {"btndouble", "X", 1, 2, false, false},    {"btnclub", "\u2663", 1, 3, false, false},
    {"btndiamond", "\u2666", 1, 4, false, true}, {"btnheart", "\u2665", 1, 5, false, true},
    {"btnspade", "\u2660", 1, 6, false, false},  {"btnnt", "SA", 1, 7, false, false},
}};

// A frame of the given colour in `eltern`, stored under `name`.
py::Object rahmen(const py::Object& self, const char* name, const py::Object& eltern, const char* farbe) {
    // farbe is the name of an attribute of self that holds the colour, not the colour itself.
    // Packing is left to the caller.
    py::Object f = global("Frame")(eltern, py::kw("bg", self.get(farbe)));
    self.set(name, f);
    return f;
}

}  // namespace

// Narrows the explanation text until both columns fit the screen; it never widens it. Example:
// screen 1024, frame6 300, frame4 660, text 640 pixels for 80 characters. The panel needs 300 +
// 660 + 60 = 1020, which is 36 over 984, and 80 * 604 / 640 gives 75 characters. At 8 pixels each
// that saves 40, and the next round returns.
void erklaerung_einpassen(const py::Object& self) {
    constexpr long kRand = 40;       // the window's frame and a margin, as in the tips window
    // Has to match the padx of frame4 in Reizpult_construct, because a widget's requested width
    // leaves out its outer padding.
    constexpr long kAbstand = 2 * 30;  // the explanation column's padding on either side
    // Before Reizpult_construct has run there is nothing to measure.
    if (!self.has("frame6")) return;
    py::Object text = self.get("erklaerung_text");
    // Tk works out requested sizes when idle; without this the widths read below could be out of
    // date.
    text.call("update_idletasks");
    const long bildschirm = text.call("winfo_screenwidth").as_long();
    // One round can fall short, since the text's border does not shrink with its characters. The
    // bound ends the loop even if the panel still does not fit.
    for (int runde = 0; runde < 4; ++runde) {
        const long pult = self.get("frame6").call("winfo_reqwidth").as_long() +
                          self.get("frame4").call("winfo_reqwidth").as_long() + kAbstand;
        const long zu_breit = pult - (bildschirm - kRand);
        const long breite = text.call("winfo_reqwidth").as_long();
        const long zeichen = py::int_of(text.call("cget", "width")).as_long();
        // The test of breite protects the division below. The test of zeichen keeps a text of 20
        // or fewer characters from being widened by the lower limit.
        if (zu_breit <= 0 || breite <= 0 || zeichen <= 20) return;
        // Multiplies before dividing, as the integer quotient of the two widths alone would be 0.
        // If the excess is larger than the text itself the result is zero or negative, and the
        // limit of 20 applies.
        text.call("config", py::kw("width", std::max(20L, std::min(zeichen - 1, zeichen * (breite - zu_breit) / breite))));
        text.call("update_idletasks");
    }
}

// Needs the colours, font, nur_reizung and zeichen_erklaerungstext on self beforehand. Widgets are
// stored as attributes because the other methods fetch them by name;
// reizung_weiter_button_erstellen, for one, needs the frame1 made here.
void Reizpult_construct(py::Object self, py::Object innerroot, py::Object font) {
    // A font passed in serves this call only and is not stored, so the "Weiter" button still takes
    // the font of self.
    if (!font.truthy()) font = self.get("font");
    self.set("innerroot", innerroot);

    // The columns: frame6 with the call grid frame1 on the left, frame4 with
    // frame2 and the explanation text on the right.
    rahmen(self, "frame6", innerroot, "hintergrundfarbe").call("pack", py::kw("side", global("LEFT")));
    py::Object frame1 = rahmen(self, "frame1", self.get("frame6"), "hintergrundfarbe");
    frame1.call("pack", py::kw("side", global("TOP")));
    py::Object frame4 = rahmen(self, "frame4", innerroot, "hintergrundfarbe_loesungstext");
    frame4.call("pack", py::kw("side", global("LEFT")), py::kw("padx", 30));
    rahmen(self, "frame2", frame4, "hintergrundfarbe_loesungstext")
        .call("pack", py::kw("side", global("BOTTOM")), py::kw("pady", 10));
    frame1.call("pack_propagate", false);

    for (const Rufknopf& k : kRufknoepfe) {
        // Decoded to a Python unicode string, so that a suit sign reaches Tk as one character and
        // not as its UTF-8 bytes.
        py::Object text = py::unicode(k.text);
        py::Object b;
        if (k.stufe)
            b = global("Button")(frame1, py::kw("text", text), py::kw("font", font), py::kw("width", 2),
                                 py::kw("height", 1), py::kw("bg", self.get("buttonfarbe")));
        else if (k.rot)
            b = global("Button")(frame1, py::kw("text", text), py::kw("font", font), py::kw("width", 2),
                                 py::kw("bg", self.get("buttonfarbe")), py::kw("foreground", "red"),
                                 py::kw("activeforeground", "red"));
        else
            b = global("Button")(frame1, py::kw("text", text), py::kw("font", font), py::kw("width", 2),
                                 py::kw("bg", self.get("buttonfarbe")));
        self.set(k.name, b);
    }
    // grid_forget drops these options, so code that shows a removed button again has to pass row,
    // column and sticky anew.
    auto platzieren = [&](const Rufknopf& k) {
        self.get(k.name).call("grid", py::kw("row", k.zeile), py::kw("column", k.spalte), py::kw("sticky", "E"));
    };
    for (const Rufknopf& k : kRufknoepfe)
        if (k.stufe) platzieren(k);
    for (const Rufknopf& k : kRufknoepfe) self.get(k.name).call("grid_propagate", false);
    for (const Rufknopf& k : kRufknoepfe)
        if (!k.stufe) platzieren(k);
    // The shared uniform group gives columns 1 to 7 equal widths whatever their buttons need;
    // column 0 stays outside it.
    for (int spalte = 1; spalte <= 7; ++spalte)
        frame1.call("grid_columnconfigure", spalte, py::kw("weight", 1), py::kw("uniform", "1"));

    py::Object buttonfarbe = self.get("buttonfarbe");
    py::Object label = global("Label")(frame1, py::kw("text", "Ihr Gebot"), py::kw("font", font),
                                       py::kw("justify", global("LEFT")), py::kw("anchor", "w"), py::kw("height", 1),
                                       py::kw("relief", global("FLAT")), py::kw("bg", buttonfarbe));
    self.set("statisch_label", label);
    py::Object feld = global("Text")(frame1, py::kw("font", font), py::kw("width", 9), py::kw("height", 1),
                                     py::kw("relief", global("FLAT")), py::kw("bg", buttonfarbe));
    self.set("ihr_gebot_button", feld);
    // A disabled Text ignores insertions by the program as well as typing, so its state has to be
    // normal while the call is written.
    feld.call("configure", py::kw("state", global("DISABLED")));
    feld.call("grid", py::kw("row", 3), py::kw("column", 4), py::kw("columnspan", 4));
    label.call("grid", py::kw("row", 3), py::kw("column", 0), py::kw("columnspan", 4), py::kw("pady", 2));

    // An equality test: 1 counts as True, a non-empty text does not.
    const char* hand_text = self.get("nur_reizung") == py::True ? "Hand\nansehen" : "Hand\nspielen";
    py::Object spielverlauf = global("Button")(frame1, py::kw("text", hand_text), py::kw("font", font),
                                               py::kw("bg", buttonfarbe));
    self.set("zum_spielverlauf_button", spielverlauf);
    // Row 6 is shared: the restart button covers columns 0 to 4, this one starts at 5. Row 5 is
    // left for the "Weiter" button.
    spielverlauf.call("grid", py::kw("row", 6), py::kw("column", 5), py::kw("columnspan", 5), py::kw("pady", 2),
                      py::kw("sticky", "nsew"));
    py::Object neu = global("Button")(frame1, py::kw("text", "Reizung\nneu starten"), py::kw("font", font),
                                      py::kw("bg", buttonfarbe));
    self.set("erneut_reizen_button", neu);
    neu.call("grid", py::kw("row", 6), py::kw("column", 0), py::kw("columnspan", 5), py::kw("pady", 2),
             py::kw("sticky", "nsew"));

    // The undo button is packed, and pack must not be mixed with grid inside frame1, hence a frame
    // of its own.
    py::Object undo_frame = global("Frame")(frame1, py::kw("bg", buttonfarbe));
    self.set("undo_button_frame", undo_frame);
    undo_frame.call("grid", py::kw("row", 7), py::kw("column", 1), py::kw("columnspan", 7), py::kw("pady", 2),
                    py::kw("sticky", "nsew"));
    py::Object undo = global("Button")(undo_frame, py::kw("text", "Undo"), py::kw("font", font),
                                       py::kw("bg", buttonfarbe));
    // Starts out enabled; Reizpult_set_undo later sets the state from `counter`.
    self.set("undo_button", undo);
    undo.call("pack", py::kw("expand", true), py::kw("fill", "both"));

    // The explanation breaks its lines between words, never inside one.
    py::Object frame2 = self.get("frame2");
    // Counted in characters, not pixels. It is only the starting width: fitting to the screen
    // changes the widget, not this attribute.
    py::Object breite = self.get("zeichen_erklaerungstext");
    py::Object hintergrund = self.get("hintergrundfarbe_loesungstext");
    // The widget sits with its scrollbar in a frame of its own, so its requested width does not
    // include the scrollbar.
    py::Object text = global("ScrolledText")(frame2, py::kw("font", font), py::kw("width", breite),
                                             py::kw("height", 10), py::kw("relief", global("FLAT")),
                                             py::kw("bg", hintergrund),
                                             py::kw("wrap", "word"));
    self.set("erklaerung_text", text);
    text.call("configure", py::kw("state", global("DISABLED")));
    // The handlers are the methods registered in module.cpp; Tk calls them with the event, which
    // they accept and ignore.
    frame4.call("bind", "<Enter>", self.get("set_cursor_in_erklaerung_text_true"));
    frame4.call("bind", "<Leave>", self.get("set_cursor_in_erklaerung_text_false"));
    text.call("grid", py::kw("row", 0), py::kw("column", 1), py::kw("columnspan", 7));
    // Has to follow the placing of all widgets above, since the requested widths of both columns
    // depend on their contents.
    erklaerung_einpassen(self);
}

}  // namespace kx7::reizpult
