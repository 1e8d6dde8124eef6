// The value of a card as each seat's opening lead or discard, read from the
// lesson hand's value tables; the lower, the more the lesson prefers it. A
// card that a table lacks ranks after every listed card: 9999 for a lead,
// 9999 plus its rank index for a discard.
#include <array>
#include <string>

#include "kx7/blattkunde/blattkunde_intern.h"
#include "py/guard.h"

namespace kx7::blattkunde {

namespace {

constexpr long kOhneWert = 9999;

// How much a lead method writes to the log.
enum class Protokoll { keins, knapp, mit_karte };

struct Ausspielwert {
    const char* methode;
    const char* tabelle;
    Protokoll protokoll;
};
constexpr std::array<Ausspielwert, 4> kAusspielwerte{{
    {"minvaluedictwest", "valuedictleadwest", Protokoll::mit_karte},
    {"minvaluedictost", "valuedictleadost", Protokoll::knapp},
    {"minvaluedictnord", "valuedictleadnord", Protokoll::knapp},
    {"minvaluedictsued", "valuedictleadsued", Protokoll::keins},
}};

struct Abwurfwert {
    const char* methode;
    const char* tabelle;
};
constexpr std::array<Abwurfwert, 4> kAbwurfwerte{{
    {"minvaluedictabwuerfewest", "valuedictwestabwuerfe"},
    {"minvaluedictabwuerfeost", "valuedictostabwuerfe"},
    {"minvaluedictabwuerfesued", "valuedictsuedabwuerfe"},
    {"minvaluedictabwuerfenord", "valuedictnordabwuerfe"},
}};

py::Object ausspielwert(const Ausspielwert& zeile, const py::Object& self, const py::Object& karte) {
    py::Object b;
    bool gefunden = py::attempt([&] {
        b = self.get("hand").get(zeile.tabelle)[karte];
        if (zeile.protokoll != Protokoll::keins) logger().call("debug", formatiert("b ist: {}", b));
    });
    if (gefunden) return b;
    if (zeile.protokoll != Protokoll::keins) logger().call("debug", "B ist 9999");
    if (zeile.protokoll == Protokoll::mit_karte) logger().call("info", formatiert("karte: {}", karte));
    return py::Object(kOhneWert);
}

py::Object abwurfwert(const Abwurfwert& zeile, const py::Object& self, const py::Object& karte) {
    py::Object b;
    bool gefunden = py::attempt([&] {
        b = self.get("hand").get(zeile.tabelle)[karte];
        logger().call("debug", formatiert("b ist: {}", b));
    });
    if (gefunden) return b;
    py::Object log = logger();
    log.call("debug", formatiert("karte: {}", karte));
    log.call("debug", py::builtin("vars")(karte));
    log.call("debug", karte.get("rank").get("index"));
    b = py::Object(kOhneWert) + karte.get("rank").get("index");
    log.call("debug", py::Object("B ist %d") % b);
    return b;
}

}  // namespace

void define_handinfo_werte(py::Class& c) {
    for (const Ausspielwert& zeile : kAusspielwerte)
        c.method(zeile.methode,
                 [&zeile](py::Object self, py::Object karte) { return ausspielwert(zeile, self, karte); },
                 {py::opt("karte", py::None)});
    for (const Abwurfwert& zeile : kAbwurfwerte)
        c.method(zeile.methode,
                 [&zeile](py::Object self, py::Object karte) { return abwurfwert(zeile, self, karte); },
                 {py::opt("karte", py::None)});
}

}  // namespace kx7::blattkunde
