// The call grid offers only what the auction allows now: the double button
// shows "X" or "XX" or leaves the grid, the levels below the last bid leave
// the grid, and a strain is usable only where it composes a sufficient bid
// with the chosen level.
#include <array>
#include <string>

#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

namespace {

// The strain buttons by strain index (0 clubs ... 4 no trump).
constexpr std::array kFarbknoepfe{"btnclub", "btndiamond", "btnheart", "btnspade", "btnnt"};

void zustand(const py::Object& self, const char* knopf, const py::Object& wert) {
    self.get(knopf).call("config", py::kw("state", wert));
}

void alle_farben(const py::Object& self, const char* wert) {
    for (const char* knopf : kFarbknoepfe) zustand(self, knopf, py::Object(wert));
}

std::string stufenknopf(long n) { return "btnlevel" + std::to_string(n); }

}  // namespace

void Reizpult_valid_bids_graphisch_darstellen(py::Object self) {
    py::Object bidding = self.get("bidding");
    py::Object werdran = bidding.call("whoseTurn");
    auto erlaubt = [&](const py::Object& auktion, const char* klasse) {
        return auktion.call("isValidCall", py::kw("call", global(klasse)()), py::kw("player", werdran));
    };
    py::Object kontra_valid = erlaubt(bidding, "Double");
    py::Object rekontra_valid = erlaubt(bidding, "Redouble");

    // The user has just called: the double button shows what the user could
    // call before that call, judged on a copy without it.
    py::Object player = self.get("player");
    py::Object werdran_index = werdran.get("index");
    if (werdran_index == (player.get("index") + py::Object(1)) % py::Object(4)) {
        py::Object temp_bidding = global("deepcopy")(bidding);
        if (temp_bidding.get("calls").len() > 1) {
            werdran = self.get("player");
            temp_bidding.set("calls", temp_bidding.get("calls")[py::builtin("slice")(py::None, -1)]);
            kontra_valid = erlaubt(temp_bidding, "Double");
            rekontra_valid = erlaubt(temp_bidding, "Redouble");
        }
    }

    py::Object btndouble = self.get("btndouble");
    auto doppel_platzieren = [&] {
        btndouble.call("grid", py::kw("row", 1), py::kw("column", 2), py::kw("sticky", "E"));
    };
    btndouble.call("config", py::kw("text", "X"));
    doppel_platzieren();
    if (kontra_valid == py::False)
        btndouble.call("grid_forget");
    else
        btndouble.call("config", py::kw("state", global("NORMAL")));
    if (rekontra_valid == py::True) {
        doppel_platzieren();
        btndouble.call("config", py::kw("state", "normal"));
        btndouble.call("config", py::kw("text", "XX"));
    }

    py::Object letztes_gebot = bidding.call("getCurrentCall", py::kw("calltype", global("Bid")));
    if (!letztes_gebot.truthy()) return;  // no bid yet: levels and strains stay as they are

    alle_farben(self, "normal");
    const long stufe = letztes_gebot.get("level").get("index").as_long();
    const long farbe = letztes_gebot.get("strain").get("index").as_long();
    for (long n = 1; n <= 6; ++n)
        if (stufe >= n) self.get(stufenknopf(n).c_str()).call("grid_forget");

    // The chosen level against the last bid's: not above it (wert), or below
    // it (darunter, a level left over from before the auction moved on).
    // A level that is no number counts as not above, as it always has.
    bool wert = false;
    bool zahl = false;
    bool darunter = false;
    if (!py::attempt([&] {
            py::Object gewaehlt = py::builtin("int")(self.get("level")) - py::Object(1);
            wert = gewaehlt <= py::Object(stufe);
            darunter = gewaehlt < py::Object(stufe);
            zahl = true;
        }))
        wert = true;
    if (!wert) {
        if (!self.get("level").truthy()) alle_farben(self, "disabled");
        return;
    }
    // Strains that compose no sufficient bid with the chosen level are
    // disabled and lose their mark, also the one under the pointer: those up to the last bid's strain at
    // its own level, all of them at a lower level.
    for (long s = 0; s < 5; ++s) {
        if (farbe >= s || darunter) {
            zustand(self, kFarbknoepfe[s], py::Object("disabled"));
            markierung_entfernen(self, kFarbknoepfe[s]);
        }
    }
    if (farbe >= 4) {
        // After a bid in no trump its own level leaves the grid as well.
        for (long n = 1; n <= 6; ++n)
            if (stufe >= n - 1) self.get(stufenknopf(n).c_str()).call("grid_forget");
        // A numeric level up to the last one composes no sufficient bid in
        // any strain; only a level that is no number gets them back.
        if (!zahl) alle_farben(self, "normal");
    }
    if (self.get("level").truthy()) return;
    alle_farben(self, "disabled");
}

}  // namespace kx7::reizpult
