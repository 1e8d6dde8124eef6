// Module body of kx7.reizpult: the names the bidding box uses, bound in a
// fixed order (the first import that fails ends the set-up), the logger
// "verlauflogger" and the class Reizpult with its 45 methods.
#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

// Handed over with __init__ in define_Reizpult. Adjacent literals are joined without a separator,
// so the \n and the leading blanks of the next literal are part of the text; a line added here
// needs its own \n or it runs into the following one.
constexpr const char* kInitDoc =
    " gebotsliste Liste von Strings [\"2Karo, \"2Coeur\"] ...\n"
    "        erklaerung hat die Form:\n"
    "        richtiges Gebot als String,\n"
    "        Alternativen als dict \"2Karo\" : \"Dies ist nicht richtig\",\n"
    "        loesungstext als String \"1NT ist das richtige Gebot, weil ...\"\n"
    "        Systemvorgaben als String \"Sie spielen hier Multilandy\"\n"
    "\n"
    "        teiler als Direction[0]\n"
    "        player als Direction[1] etc.\n"
    "        spieler_muss_gebot_abgeben Bool, wenn auf False: Gebot wird mit angezeigt, im zq/modus\n"
    "        wenn auf True: Spieler muss erst Gebot abgeben\n"
    "        siehe hierzu gebotsliste_abarbeiten\n"
    "        ";

// Goes with set_farbe. The last sentence agrees with the rows of kFarbmarken in markierung.cpp:
// "rekontra" matches none of them, so Reizpult_set_color_farbe would clear the strain row and then
// mark nothing.
constexpr const char* kSetFarbeDoc =
    "Farben sind Kontra oder pass oder Treff, Karo, Herz, Pik, NT\n"
    "        Rekontra gibt es nicht";

// Of the names in this text only wie_oft_hat_spieler_gereizt and wie_oft_soll_spieler_reizen are
// parameters callers can pass; gebotsliste and event complete the list. The default 1 mentioned
// here is set a second time in the registration below, so the two have to be changed together.
constexpr const char* kGebotslisteAbarbeitenDoc =
    " temp_gebotsliste noch verbleibende Gebote\n"
    "        bereits_gereizt_gebotsliste bereits verarbeitete Gebote\n"
    "        wie_oft_hat_spieler_gereizt gibt an, wie oft irgendein spieler gereizt\n"
    "        hat wie_oft_soll_spieler_reizen gibt an, wie oft der eigentliche\n"
    "        Spieler in der Schleife dran kommen soll, default 1 bei undo kommen\n"
    "        andere Werte heraus spieler_kann_reizen_haeufigkeit wie oft ist er in\n"
    "        der Schleife dran, Default ist 1\n"
    "        spieler_kann_reizen wird hochgesetzt, wenn self.player dran ist\n"
    "        bei undo kongruiert Wert mit self.counter\n"
    "\n"
    "        ";

// The bytes C3 BC are the UTF-8 form of the u umlaut. The literal is split after them because a
// hex escape takes in as many hex digits as follow: unsplit, the "be" of "berschwengliches" would
// be read as part of \xbc and give a value too large for a char.
constexpr const char* kGratulationsmodusDoc =
    " modus 0 Ergebnis falsch,\n"
    "        modus 1 Ergebnis trivial richtig: genau, richtig, korrekt\n"
    "        modus 3 Ergebnis nicht ganz leicht richtig oder schwerer, \xc3\xbc" "berschwengliches Lob\n"
    "        modus 2 es gibt keine sinnvollen Alternativen, kann nur per Hand eingestellt sein";

// Ties each Python name to its C++ function. Methods here reach each other by these strings, as in
// self.call("reset_levels"), so a name changed in one place still compiles and fails only when the
// call is made. A parameter list leaves out self and gives the remaining arguments in the order of
// the C++ function: set_color_level lists level, and Reizpult_set_color_level takes (self, level).
void define_Reizpult(py::Module& m) {
    // The shared None default. A parameter written as a bare string, such as "text" for
    // bereinige_text or "level" for make_gebot_text_aendern, carries no default, so the caller has
    // to supply it.
    const py::Object nichts = py::None;
    // Tk passes an event object to a bound handler but nothing to a button's command. With event
    // first and optional, the same method serves both ways and can also be called directly.
    auto event = py::opt("event", nichts);
    // The order inside each list is also the order for positional callers, so a new parameter
    // belongs at the end, both here and in the C++ function.
    m.new_class("Reizpult")
        .method("__init__", Reizpult_init,
                {py::opt("gebotsliste", nichts), py::opt("erklaerung", nichts), py::opt("teiler", nichts),
                 py::opt("player", nichts), py::opt("spieler_muss_gebot_abgeben", false), py::opt("font", nichts),
                 py::opt("buttonfarbe", nichts), py::opt("hintergrundfarbe", nichts),
                 py::opt("hintergrundfarbe_loesungstext", nichts), py::opt("nur_reizung", false)},
                kInitDoc)
        .method("unset_gebot", Reizpult_unset_gebot)
        .method("construct", Reizpult_construct, {py::opt("innerroot", nichts), py::opt("font", nichts)})
        .method("make_bindings", Reizpult_make_bindings, {event}, "deprecated")
        .method("anmerkungen_anzeigen", Reizpult_anmerkungen_anzeigen, {event})
        .method("text_einfuegen", Reizpult_text_einfuegen, {py::opt("text", nichts), py::opt("widget", nichts)})
        .method("gebot_vollstaendig", Reizpult_gebot_vollstaendig)
        .method("get_system", Reizpult_get_system)
        .method("set_undo", Reizpult_set_undo)
        .method("set_level", Reizpult_set_level, {event, py::opt("level", nichts), py::opt("button", nichts)})
        .method("set_color_level", Reizpult_set_color_level, {py::opt("level", nichts)})
        .method("set_farbe", Reizpult_set_farbe, {event, py::opt("farbe", nichts), py::opt("button", nichts)},
                kSetFarbeDoc)
        .method("set_color_farbe", Reizpult_set_color_farbe, {py::opt("farbe", nichts)})
        .method("make_gebot", Reizpult_make_gebot)
        .method("make_gebot_text_aendern", Reizpult_make_gebot_text_aendern, {"level", py::opt("farbeneu", nichts)})
        .method("ihr_gebot_button_aendern", Reizpult_ihr_gebot_button_aendern, {py::opt("text", nichts)})
        .method("gebot_uebersetzen", Reizpult_gebot_uebersetzen, {py::opt("gebot", nichts)})
        .method("gebot_str_uebersetzen", Reizpult_gebot_str_uebersetzen, {py::opt("gebot", nichts)})
        .method("gebot_dict_uebersetzen", Reizpult_gebot_dict_uebersetzen, {py::opt("gebot", nichts)})
        .method("gebot_vereinheitlichen", Reizpult_gebot_vereinheitlichen, {py::opt("gebot", nichts)})
        .method("gebot_in_objekt", Reizpult_gebot_in_objekt, {py::opt("level", nichts), py::opt("farbe", nichts)})
        .method("reset_color_buttons", Reizpult_reset_color_buttons)
        .method("reset_levels", Reizpult_reset_levels)
        .method("reset_strains", Reizpult_reset_strains)
        .method("color_active_buttons", Reizpult_color_active_buttons)
        .method("gebotsliste_abarbeiten", Reizpult_gebotsliste_abarbeiten,
                {event, py::opt("gebotsliste", nichts), py::opt("wie_oft_hat_spieler_gereizt", 0),
                 py::opt("wie_oft_soll_spieler_reizen", 1)},
                kGebotslisteAbarbeitenDoc)
        .method("nur_erklaerung_anzeigen_graphisch", Reizpult_nur_erklaerung_anzeigen_graphisch)
        .method("set_cursor_in_erklaerung_text_true", Reizpult_set_cursor_in_erklaerung_text_true, {event})
        .method("set_cursor_in_erklaerung_text_false", Reizpult_set_cursor_in_erklaerung_text_false, {event})
        .method("enable_weiter", Reizpult_enable_weiter, {event})
        .method("reizung_weiter_button_erstellen", Reizpult_reizung_weiter_button_erstellen)
        .method("system_angaben_vorhanden", Reizpult_system_angaben_vorhanden)
        .method("system_vorgaben_einsetzen", Reizpult_system_vorgaben_einsetzen)
        .method("gebot_pruefen", Reizpult_gebot_pruefen, {py::opt("gebot", nichts)})
        .method("reizung_buttons_ausgrauen", Reizpult_reizung_buttons_ausgrauen, {event})
        .method("bereinige_text", Reizpult_bereinige_text, {"text"})
        .method("get_gratulationsmodus", Reizpult_get_gratulationsmodus, {py::opt("richtig", nichts)},
                kGratulationsmodusDoc)
        .method("gebot_abgeben", Reizpult_gebot_abgeben,
                {event, py::opt("richtig_ohne_pruefung", false), py::opt("spieler_trifft_auswahl", false),
                 py::opt("richtig_ohne_pruefung_mit_erklaerung", false), py::opt("gratulation", true)},
                " grossbefehl ")
        .method("erklaerung_anzeigen_text_schoen_machen", Reizpult_erklaerung_anzeigen_text_schoen_machen, {"text"},
                " deprecated ")
        .method("erklaerung_anzeigen", Reizpult_erklaerung_anzeigen,
                {py::opt("erklaerung", nichts), py::opt("richtig", "irrelevant"), py::opt("gratulation", true),
                 py::opt("modus", nichts), py::opt("eigentlich_richtig", false),
                 py::opt("eigentlich_richtig_existiert_und_ist_anders", false)})
        .method("feedback_text_randomisieren", Reizpult_feedback_text_randomisieren,
                {py::opt("gewonnen", false), py::opt("modus", nichts), py::opt("eigentlich_richtig", false),
                 py::opt("eigentlich_richtig_existiert_und_ist_anders", false)})
        .method("get_buttonliste", Reizpult_get_buttonliste)
        .method("disable_buttons", Reizpult_disable_buttons)
        .method("enable_buttons", Reizpult_enable_buttons)
        .method("valid_bids_graphisch_darstellen", Reizpult_valid_bids_graphisch_darstellen);
}

}  // namespace

}  // namespace kx7::reizpult

// The strings set on m are the ones the methods later ask for through global(...), for instance
// global("Button") or global("deepcopy"). Renaming one here means changing its uses in the other
// files too.
KX7_MODULE(reizpult, nullptr) {
    // Bound as a whole module, so its functions are reached as attributes of it, unlike the single
    // names taken out of modules below.
    m.set("random", m.import_module("random"));
    m.set("Zeilenfalter", m.import_from("Zeilenfalter", "Zeilenfalter"));
    // The module and the widget class share this name; the class is what gets bound.
    // Reizpult_construct builds the explanation text from it. Like Tkinter below, this is the
    // Python 2 name of the module.
    m.set("ScrolledText", m.import_from("ScrolledText", "ScrolledText"));
    // Names are bound one by one, so a further Tkinter constant or widget has to be added to this
    // list before a method can ask for it. NORMAL and DISABLED are the plain strings "normal" and
    // "disabled", which is why the methods can mix the constants with literals.
    for (const char* name : {"Tk", "Button", "Label", "LEFT", "Text", "END", "Frame", "FALSE", "TRUE", "FLAT",
                             "NORMAL", "DISABLED", "BOTTOM", "TOP", "RIGHT", "Grid"})
        m.set(name, m.import_from("Tkinter", name));
    // Reizpult_valid_bids_graphisch_darstellen cuts the last call from a deep copy; on a shared
    // object the cut would change the running auction.
    m.set("deepcopy", m.import_from("copy", "deepcopy"));
    m.set("Bidding", m.import_from("bidding", "Bidding"));
    // Double and Redouble are instantiated without arguments to test whether they are allowed,
    // while Bid is passed as a class, to pick out the last bid among the calls.
    for (const char* name : {"Bid", "Pass", "Double", "Redouble"}) m.set(name, m.import_from("call", name));
    for (const char* name : {"Direction", "Level", "Strain"}) m.set(name, m.import_from("symbols", name));
    m.set("RotFaerben", m.import_from("rot_faerben", "RotFaerben"));
    m.set("statequote_formatierung_auslesen",
          m.import_from("statequote_auslesen", "statequote_formatierung_auslesen"));
    // Has to come before the next line, which reads it back from m.
    m.set("logging", m.import_module("logging"));
    // getLogger returns the same object for the same name throughout the process, so handlers and
    // levels set for "verlauflogger" elsewhere apply here as well.
    m.set("vlog", m.get("logging").call("getLogger", "verlauflogger"));
    // Comes last, so a failed import leaves the module without the class instead of with methods
    // whose names are missing. The call is qualified because this body stands outside the
    // namespace.
    kx7::reizpult::define_Reizpult(m);
}
