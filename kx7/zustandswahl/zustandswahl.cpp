// For a controller in normal mode whose hand has started its hypothetical line,
// the current hypothetical state's cards, quote and instruction are copied onto
// the hand and the controller. The state's entry lives in the hand's solution
// dict under "gethypstate", then the controller's `statenr`, then its
// `hypstatenr`; missing levels are created empty. Every step reads the chain
// from the controller afresh, so nothing read earlier is reused.
#include "kx7/zustandswahl/zustandswahl.h"

#include "py/guard.h"

namespace kx7::zustandswahl {

namespace {

const py::Object kTabelle("gethypstate");

py::Object hand_von(const py::Object& controller) { return controller.get("ai").get("handstart").get("hand"); }

py::Object tabelle(const py::Object& controller) { return hand_von(controller).get("loesung")[kTabelle]; }

py::Object zustaende(const py::Object& controller) { return tabelle(controller)[controller.get("statenr")]; }

// The current entry: [cards, quote, instruction (optional)].
py::Object eintrag(const py::Object& controller) { return zustaende(controller)[controller.get("hypstatenr")]; }

void entscheide_welcher_state_init(py::Object, py::Object objekt) {
    if (!(objekt.get("zq_modus") == py::False)) return;
    if (!(hand_von(objekt).get("hypstate") == py::Object("gestartet"))) return;
    py::module().get("normal_state_hypstate_factory")(objekt);
}

void normal_state_hypstate_factory_init(py::Object self, py::Object objekt) {
    self.set("objekt", objekt);
    self.call("create_gethypstate");
    self.call("get_statekarte");
    self.call("get_statequote");
    self.call("get_stateanweisung");
}

// Each level is looked up; on any error it is created, and a failing creation
// goes to the caller.
void normal_state_hypstate_factory_create_gethypstate(py::Object self) {
    if (!py::attempt([&] { tabelle(self.get("objekt")); }))
        hand_von(self.get("objekt")).get("loesung").setitem(kTabelle, py::dict());
    if (!py::attempt([&] { zustaende(self.get("objekt")); })) {
        py::Object o = self.get("objekt");
        tabelle(o).setitem(o.get("statenr"), py::dict());
    }
    if (!py::attempt([&] { eintrag(self.get("objekt")); })) {
        py::Object o = self.get("objekt");
        zustaende(o).setitem(o.get("hypstatenr"), py::list({py::list(), py::Object("")}));
    }
}

// An assignment reads its value before its target, as Python does.
void normal_state_hypstate_factory_get_statekarte(py::Object self) {
    py::Object karten = eintrag(self.get("objekt"))[0];
    hand_von(self.get("objekt")).set("statekarten", karten);
    py::Object karte = eintrag(self.get("objekt"))[0];
    hand_von(self.get("objekt")).set("statekarte", karte);
}

// The hand keeps the quote as stored; the controller gets the option menu's
// choice of a dict quote (the element itself, "" when it has none), or a deep
// copy of any other quote.
void normal_state_hypstate_factory_get_statequote(py::Object self) {
    py::Object quote = eintrag(self.get("objekt"))[1];
    hand_von(self.get("objekt")).set("statequote", quote);
    py::Object zitat = hand_von(self.get("objekt")).get("statequote");
    if (zitat.type().is(py::builtin("dict"))) {
        py::Object zustand = self.get("objekt").call("vier_button_optionmenu_wert_ermitteln");
        if (!py::attempt([&] {
                py::Object gewaehlt = hand_von(self.get("objekt")).get("statequote")[zustand];
                self.get("objekt").set("statequote", gewaehlt);
            }))
            self.get("objekt").set("statequote", py::Object(""));
    } else {
        py::Object kopie = py::module().get("deepcopy")(hand_von(self.get("objekt")).get("statequote"));
        self.get("objekt").set("statequote", kopie);
    }
}

void normal_state_hypstate_factory_get_stateanweisung(py::Object self) {
    if (!py::attempt([&] {
            py::Object anweisung = eintrag(self.get("objekt"))[2];
            self.get("objekt").set("state_anweisung", anweisung);
        }))
        self.get("objekt").set("state_anweisung", py::None);
}

void nichts_tun(py::Object) {}

// The three methods of the factory interface, doing nothing.
void leere_methoden(py::Class& cls) {
    cls.method("get_statekarte", nichts_tun).method("get_statequote", nichts_tun).method("get_stateanweisung", nichts_tun);
}

}  // namespace

void define_classes(py::Module& m) {
    m.new_class("entscheide_welcher_state")
        .method("__init__", entscheide_welcher_state_init, {py::opt("objekt", py::None)});

    py::Class state_factory = m.new_class("state_factory");
    leere_methoden(state_factory);
    for (const char* name : {"zq_state_factory", "zq_state_hypstate_factory", "normal_state_factory"}) {
        py::Class leer = m.new_class(name, nullptr, {state_factory.object()});
        leere_methoden(leer);
    }

    m.new_class("normal_state_hypstate_factory", nullptr, {state_factory.object()})
        .method("__init__", normal_state_hypstate_factory_init, {py::opt("objekt", py::None)})
        .method("get_statekarte", normal_state_hypstate_factory_get_statekarte)
        .method("get_statequote", normal_state_hypstate_factory_get_statequote)
        .method("get_stateanweisung", normal_state_hypstate_factory_get_stateanweisung)
        .method("create_gethypstate", normal_state_hypstate_factory_create_gethypstate);
}

}  // namespace kx7::zustandswahl
