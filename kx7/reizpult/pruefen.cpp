// Judging a submitted call against the current explanation entry: first the
// anticipated wrong calls with their comments, then the expected call, and
// whether the call equals the one really made when the hand was played.
#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

py::Object vereinheitlicht(const py::Object& self, const py::Object& gebot) {
    return self.call("gebot_vereinheitlichen", py::kw("gebot", gebot));
}

}  // namespace

py::Object Reizpult_gebot_pruefen(py::Object self, py::Object gebot) {
    gebot = vereinheitlicht(self, gebot);
    py::Object erwartet;
    // Past the end of the lesson's explanations every call counts as right.
    if (!py::attempt([&] { erwartet = aktueller_eintrag(self)[0]; }))
        return py::tuple({py::True, py::Object(""), py::False, py::False});
    py::Object richtiges_gebot = vereinheitlicht(self, erwartet);
    py::Object alternativen = aktueller_eintrag(self)[1];

    // The call really made at the table, when the lesson records one.
    py::Object erichtig = py::None;
    bool eigentlich_richtig_bool = false;
    if (!py::attempt([&] {
            erichtig = aktueller_eintrag(self)[5];
            py::Object eigentlich_richtig = vereinheitlicht(self, erichtig);
            eigentlich_richtig_bool = eigentlich_richtig == gebot;
        })) {
        erichtig = py::None;
        eigentlich_richtig_bool = false;
    }

    py::Object loesungstext = aktueller_eintrag(self)[2];
    aktueller_eintrag(self)[3];  // an entry always carries its system notes
    py::Object erklaerung("");
    const bool richtig = gebot == richtiges_gebot;
    py::Object vlog = global("vlog");
    if (alternativen.contains(gebot)) {
        erklaerung = alternativen[gebot];
        vlog.call("info", "Gebot ist falsch!");
    } else if (richtig) {
        erklaerung = loesungstext;
        vlog.call("info", "Gebot ist richtig!");
    } else {
        vlog.call("info", "Gebot ist nicht richtig und nicht in Alternativen!");
    }
    const bool existiert_und_ist_anders = richtig && erichtig.truthy() && !eigentlich_richtig_bool;
    return py::tuple({py::Object(richtig), erklaerung, py::Object(eigentlich_richtig_bool),
                      py::Object(existiert_und_ist_anders)});
}

}  // namespace kx7::reizpult
