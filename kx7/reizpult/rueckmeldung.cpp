// The feedback line in front of the explanation: praise for a right call by
// its congratulation mode, criticism for a wrong one, chosen at random with
// the runtime's random.choice.
#include <initializer_list>

#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

// A list of feedback texts. Texts with umlauts are unicode, the others
// byte strings of ASCII; a text marked `u` is given in UTF-8 here.
struct Zeile {
    const char* text;
    bool u = false;
};

py::Object liste(std::initializer_list<Zeile> zeilen) {
    py::Object l = py::list();
    for (const Zeile& z : zeilen) l.append(z.u ? py::unicode(z.text) : py::Object(z.text));
    return l;
}

py::Object gut1() { return liste({{"Richtig."}, {"Korrekt."}}); }
py::Object gut2() {
    return liste({{"Genau. Hierzu gibt es keine sinnvollen Alternativen."},
                  {"Richtig. Andere Gebote sind keine ernsthafte Alternative."}});
}
py::Object gut3() { return liste({{"Gut gemacht!"}, {"Nicht schlecht!"}, {"Perfekt gereizt!"}}); }
// A right call while the lesson records another call as the one really made
// at the table: the line says so and names that call ("%s"). Without an
// entry to read it from, the call stays unnamed.
py::Object eigentlich_richtig_existiert_und_ist_anders_text(const py::Object& self) {
    py::Object gebot;
    if (py::attempt([&] { gebot = aktueller_eintrag(self)[5]; }) && gebot.is_text() && gebot.truthy()) {
        py::Object name = gebot_benennen(self, gebot);
        py::Object l = liste({{"Richtig! Am Tisch wurde damals allerdings %s gereizt.", true},
                              {"Gut gemacht! Als die Hand gespielt wurde, wurde aber %s gereizt.", true}});
        py::Object gefuellt = py::list();
        for (const py::Object& text : l) gefuellt.append(text % py::tuple({name}));
        return gefuellt;
    }
    return liste({{"Richtig! Am Tisch wurde damals allerdings anders gereizt.", true},
                  {"Gut gemacht! Als die Hand gespielt wurde, wurde aber anders gereizt.", true}});
}
py::Object schlecht() {
    return liste({{"Leider falsch!"},
                  {"Ihr Vorschlag ist leider falsch!"},
                  {"Ihr Vorschlag ist leider nicht richtig!"},
                  {"Das können Sie doch besser!", true},
                  {"Versuchen Sie es noch einmal!"}});
}
py::Object schlecht_eigentlich_richtig() {
    return liste({{"Das Gebot hätte ich auch gewählt!", true}, {"Eigentlich ist Ihr Gebot richtig!"}});
}

}  // namespace

py::Object Reizpult_feedback_text_randomisieren(py::Object self, py::Object gewonnen, py::Object modus,
                                                py::Object eigentlich_richtig,
                                                py::Object eigentlich_richtig_existiert_und_ist_anders) {
    // The praise list by mode, chosen first: 1 trivially right, 2 no
    // sensible alternative, anything else effusive praise.
    py::Object (*lob)() = gut3;
    if (modus.truthy()) {
        if (modus == py::Object(1))
            lob = gut1;
        else if (modus == py::Object(2))
            lob = gut2;
    }
    py::Object auswahl;
    if (gewonnen == py::True)
        auswahl = eigentlich_richtig_existiert_und_ist_anders == py::False
                      ? lob()
                      : eigentlich_richtig_existiert_und_ist_anders_text(self);
    else
        auswahl = eigentlich_richtig == py::True ? schlecht_eigentlich_richtig() : schlecht();
    return global("random").call("choice", auswahl) + py::Object("\n");
}

py::Object Reizpult_get_gratulationsmodus(py::Object self, py::Object richtig) {
    if (!richtig.truthy()) return py::Object(0);
    py::Object loesungstext("");
    py::attempt([&] { loesungstext = aktueller_eintrag(self)[2]; });
    py::Object bereinigt = self.call("bereinige_text", loesungstext);
    py::Object vorgabe = py::None;
    py::attempt([&] { vorgabe = aktueller_eintrag(self)[4]; });
    if (vorgabe.truthy()) return vorgabe;  // a mode set by hand in the lesson
    return py::Object(bereinigt.truthy() ? 3 : 1);
}

py::Object Reizpult_bereinige_text(py::Object, py::Object text) { return ohne(text, {"\n", " "}); }

}  // namespace kx7::reizpult
