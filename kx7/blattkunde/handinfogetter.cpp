// handinfogetter: the hand information object of one lesson hand. The
// constructor builds the lesson hand (`Hand`, looked up when it runs) and
// keeps it as `hand`; `getinfo` takes the seat hands and the opening lead over
// from it. The other members come from the handinfo_*.cpp files.
#include "kx7/blattkunde/blattkunde_intern.h"
#include "kx7/blattkunde/classes.h"
#include "py/guard.h"

namespace kx7::blattkunde {

namespace {

constexpr const char* kLeereListen[] = {"nordgebote", "ostgebote", "suedgebote", "westgebote",
                                        "nordrot",    "ostrot",    "westrot",    "suedrot",
                                        "nordreizung", "ostreizung", "suedreizung", "westreizung"};

void handinfogetter_init(py::Object self, py::Object handnr, py::Object handobjekt, py::Object zq_modus,
                         py::Object erster_start, py::Object hand) {
    self.set("erklaerunggebote", py::dict());
    self.set("sued", py::list());
    self.set("ost", py::dict());
    self.set("west", py::dict());
    self.set("nord", py::list());
    self.set("ausspiel", py::None);
    for (const char* name : {"edict", "edict_obj", "edict_obj_inv", "edict_inv"}) self.set(name, py::dict());
    self.set("mode", 0);
    for (const char* name : kLeereListen) self.set(name, py::list());
    self.set("akzeptiere_ausspiel", "nein");

    py::Object Hand = global("Hand");
    py::Object lesson_hand =
        handobjekt == py::None
            ? Hand(py::kw("zahl", handnr), py::kw("zq_modus", zq_modus), py::kw("erster_start", erster_start),
                   py::kw("hand", hand))
            : Hand(py::kw("zahl", handnr), py::kw("objekt", handobjekt), py::kw("zq_modus", zq_modus),
                   py::kw("erster_start", erster_start), py::kw("hand", hand));
    self.set("hand", lesson_hand);
    self.set("fehler", lesson_hand.get("fehler") == py::True);
    if (!py::attempt([&] { self.set("mode", self.get("hand").get("mode")); })) {
        logger().call("debug", "self.mode kann nicht aufgerufen werden!");
        self.set("mode", 0);
    }
    self.set("leveldict", global("leveldict"));
    self.set("straindict", global("straindict"));
    self.call("importai9");
}

// The main program's window module must be importable; nothing of it is kept.
void handinfogetter_importai9(py::Object) { py::module().import_module("gui48zq"); }

void handinfogetter_getinfo(py::Object self) {
    py::Object hand = self.get("hand");
    for (const char* seat : {"sued", "ost", "west", "nord"}) self.set(seat, hand.get(seat));
    if (!py::attempt([&] { self.set("ausspiel", self.get("hand").get("ausspiel")); })) self.set("ausspiel", py::None);
}

}  // namespace

void define_handinfogetter(py::Module& m) {
    py::Class c = m.new_classic_class("handinfogetter");
    c.method("__init__", handinfogetter_init,
             {py::opt("handnr", py::None), py::opt("handobjekt", py::None), py::opt("zq_modus", false),
              py::opt("erster_start", py::None), py::opt("hand", py::None)})
        .method("importai9", handinfogetter_importai9)
        .method("getinfo", handinfogetter_getinfo);
    define_handinfo_werte(c);
    define_handinfo_edict(c);
    define_handinfo_ost(c);
    define_handinfo_tausch(c);
    define_handinfo_valuedicts(c);
    define_handinfo_strings(c);
    define_handinfo_reizung(c);
    define_handinfo_reizungstext(c);
}

}  // namespace kx7::blattkunde
