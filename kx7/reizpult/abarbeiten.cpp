// The replay of the lesson's auction: the calls of the call list are made
// in the auction, in turn, until the user's seat is due (or, when the user
// does not make that seat's calls, has called), or the list runs out.
#include "kx7/reizpult/reizpult.h"

namespace kx7::reizpult {

py::Object Reizpult_gebotsliste_abarbeiten(py::Object self, py::Object, py::Object gebotsliste,
                                           py::Object wie_oft_hat_spieler_gereizt,
                                           py::Object wie_oft_soll_spieler_reizen) {
    py::Object spieler_kann_reizen_haeufigkeit(0);
    py::Object temp_gebotsliste = global("deepcopy")(gebotsliste);
    py::Object bereits_gereizt_gebotsliste = py::list();

    for (const py::Object& element : gebotsliste) {
        auto [level, farbe] = py::unpack<2>(self.call("gebot_uebersetzen", element));
        py::Object gebot_obj = self.call("gebot_in_objekt", py::kw("level", level), py::kw("farbe", farbe));
        py::Object bidding = self.get("bidding");
        py::Object werdran = bidding.call("whoseTurn");
        py::Object player = self.get("player");
        const bool spieler_dran = werdran == player;
        if (spieler_dran) spieler_kann_reizen_haeufigkeit += py::Object(1);

        // Stop before the user's call when the user makes it on the box; a
        // run that has entered nothing yet never stops here.
        if (self.get("spieler_muss_gebot_abgeben") == py::True && wie_oft_hat_spieler_gereizt.truthy() &&
            spieler_dran && player >= py::Object(1) && wie_oft_soll_spieler_reizen == spieler_kann_reizen_haeufigkeit)
            return py::tuple({bereits_gereizt_gebotsliste, temp_gebotsliste});

        bereits_gereizt_gebotsliste.append(element);
        bidding.call("makeCall", py::kw("call", gebot_obj), py::kw("player", werdran));
        wie_oft_hat_spieler_gereizt = wie_oft_hat_spieler_gereizt + py::Object(1);
        temp_gebotsliste.delitem(0);
        // Stop after the user's turn when the lesson made that call.
        if (spieler_dran && wie_oft_soll_spieler_reizen == spieler_kann_reizen_haeufigkeit) break;
    }
    return py::tuple({bereits_gereizt_gebotsliste, temp_gebotsliste});
}

}  // namespace kx7::reizpult
