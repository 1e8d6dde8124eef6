// The statistics view's set-up: creating and reconfiguring the manager, the
// learn-ahead days, fetching the next card, the start hour and the collection
// getter; and the class with its methods in the order it defines them.
#include "kx7/lernpult/lernpult.h"
#include "py/guard.h"

namespace kx7::lernpult {

// A fresh view has no "lzv" yet, so methods that read the manager raise AttributeError until
// erstelle_neue_karteikartenverwaltung has run. The 0 stored here is what that method falls back
// on when it gets no vorauslernen.
void KarteikartenGui_init(py::Object self) { self.set("vorauslernen", 0); }

// Serves both the first call and later ones: vorauslernen and nur_neue reach the constructor only
// when the manager is made, while the steps after the if run on every call and bring an existing
// manager to the same settings.
void KarteikartenGui_erstelle_neue_karteikartenverwaltung(py::Object self, py::Object kontinuierliches_lernen,
                                                           py::Object vorauslernen, py::Object nur_neue) {
    // None means "keep the view's amount": after set_vorauslernen(3) a call without the argument
    // uses 3 again, whereas an explicit 0 is not None and resets it.
    if (vorauslernen == py::None) vorauslernen = self.get("vorauslernen");
    const bool hat_verwaltung = py::attempt([&] { self.get("lzv"); });
    // A manager, once made, stays with all its state; later calls reconfigure it.
    if (!hat_verwaltung)
        self.set("lzv", py::module().get("Karteikartenverwaltung")(
                            py::kw("vorauslernen", vorauslernen), py::kw("nur_neue", nur_neue),
                            py::kw("neue_karten_pro_tag", py::None)));
    py::Object verwaltung = lzv(self);
    // Written on every call, so leaving the argument out (default false) switches continuous
    // learning off again.
    verwaltung.set("continuous_learning", kontinuierliches_lernen);
    verwaltung.call("update_default_values");
    // Called after update_default_values, so the amount chosen here is written later than anything
    // that call sets. It goes through the method on self, which keeps the view's copy and the
    // manager in step.
    self.call("set_vorauslernen", vorauslernen);
    if (nur_neue == py::True) verwaltung.set("nur_neue_karten_anzeigen", true);  // never switched off here
    verwaltung.call("archiv_alle_sammlungen_erstellen");
}

// The amount lives in two places: the view's copy is the default for a later
// erstelle_neue_karteikartenverwaltung, the manager gets its own. The view is written first, so
// without a manager the new amount is already kept when lzv raises.
void KarteikartenGui_set_vorauslernen(py::Object self, py::Object amount) {
    self.set("vorauslernen", amount);
    lzv(self).call("set_vorauslernen_tage", amount);
}

void KarteikartenGui_aendere_lzv_einstellungen(py::Object) {}

// Works on the live manager, not on a copy. Saving comes second so that the stored dictionaries
// include what test_vorauslernen changed.
void KarteikartenGui_test(py::Object self) {
    py::Object verwaltung = lzv(self);
    verwaltung.call("test_vorauslernen");
    verwaltung.get("hc").call("dictionary_speichern_alle_sammlungen");
}

// Compares with True instead of testing truth: a non-empty string, for example, gives false.
bool KarteikartenGui_check_continuous_learning(py::Object self) {
    return lzv(self).get("continuous_learning") == py::True;
}

// The card is both returned and kept in self.karteikarte. A false first answer is overwritten by
// the second one, whatever that is, so two empty answers in a row leave the view without a card.
py::Object KarteikartenGui_make_karteikarte(py::Object self) {
    py::Object verwaltung = lzv(self);
    self.set("karteikarte", verwaltung.call("get_card"));
    if (!self.get("karteikarte").truthy()) self.set("karteikarte", verwaltung.call("get_card"));  // one more try
    // Runs after the choice, and also when both tries found no card.
    verwaltung.get("hc").call("fudge_erneuern");
    return self.get("karteikarte");
}

// Gives 0 both when the view has no manager yet and when reading the hour from the manager fails.
py::Object KarteikartenGui_get_startzeit_tag(py::Object self) {
    try {
        return lzv(self).get("startzeit_tag");
    } catch (py::Error& e) {
        // Errors that do not count as ordinary go on to the caller instead of turning into the
        // hour 0.
        if (!py::is_ordinary(e)) throw;
        return py::Object(0);
    }
}

// Uses a new getter for each call and nothing of the view, so it works before a manager exists.
py::Object KarteikartenGui_get_haendesammlung(py::Object, py::Object modulname) {
    py::Object getter = py::module().get("HaendesammlungGetter")();
    auto [metadata, karten, name] = py::unpack<3>(getter.call("get_haendesammlung", modulname));
    return py::tuple({metadata, karten, name});
}

// The parameter names are part of the interface: prozente.cpp calls get_prozent and
// get_prozent_karten_ausstehend_heute_ein_thema by keyword, so renaming one here breaks those
// calls. The order counts too, since get_prozent is also called by position.
void define_KarteikartenGui(py::Module& m) {
    m.new_class("KarteikartenGui")
        .method("__init__", KarteikartenGui_init)
        .method("gesamte_lerndauer_berechnen", KarteikartenGui_gesamte_lerndauer_berechnen,
                {"reizungsanzahl", "karteikartenanzahl"},
                "(share of the learning work done, estimated seconds still needed)")
        .method("berechne_press_good_ausstehend", KarteikartenGui_berechne_press_good_ausstehend, {},
                "Outstanding \"good\" answers until every card is mature: anzahl, reizung, kk.")
        .method("lernerfolg", KarteikartenGui_lernerfolg, {py::opt("heute", false)},
                "Repetitions and learning time of today or of all days, with the display sentence.")
        .method("erstelle_neue_karteikartenverwaltung", KarteikartenGui_erstelle_neue_karteikartenverwaltung,
                {py::opt("kontinuierliches_lernen", false), py::opt("vorauslernen", py::None),
                 py::opt("nur_neue", false)},
                "Creates the manager once and applies the user's choices and stored settings to it.")
        .method("set_vorauslernen", KarteikartenGui_set_vorauslernen, {"amount"})
        .method("aendere_lzv_einstellungen", KarteikartenGui_aendere_lzv_einstellungen)
        .method("test", KarteikartenGui_test, {},
                "Writes the learning-ahead test scenario into every loaded collection and stores them.")
        .method("check_continuous_learning", KarteikartenGui_check_continuous_learning)
        .method("make_karteikarte", KarteikartenGui_make_karteikarte, {},
                "The next card, or None when no card can be chosen now.")
        .method("get_startzeit_tag", KarteikartenGui_get_startzeit_tag)
        .method("get_cards_metadata", KarteikartenGui_get_cards_metadata, {"metadata", "key"})
        .method("get_karten_metadata_heute", KarteikartenGui_get_karten_metadata_heute, {"metadata", "key"})
        .method("get_anzahl_metadata_heute", KarteikartenGui_get_anzahl_metadata_heute, {"metadata", "key"})
        .method("get_due_anonyme_haendesammlung", KarteikartenGui_get_due_anonyme_haendesammlung,
                {"haendesammlung"})
        .method("get_prozent_karten_ausstehend_heute_alle", KarteikartenGui_get_prozent_karten_ausstehend_heute_alle)
        .method("get_haendesammlung", KarteikartenGui_get_haendesammlung, {"modulname"})
        .method("get_prozent_karten_ausstehend_heute_ein_thema",
                KarteikartenGui_get_prozent_karten_ausstehend_heute_ein_thema,
                {"metadata", "karten", "name", py::opt("haendesammlung", py::None)})
        .method("get_prozent", KarteikartenGui_get_prozent, {"anzahl_karte_erfolgreich_gelernt", "gesamt"})
        .method("get_prozent_neue_heute_erfolgreich_gelernt",
                KarteikartenGui_get_prozent_neue_heute_erfolgreich_gelernt, {"sammlung"})
        .method("get_prozent_karten_gelernt", KarteikartenGui_get_prozent_karten_gelernt)
        .method("get_anzahl_metadata_heute_nur_zahl", KarteikartenGui_get_anzahl_metadata_heute_nur_zahl,
                {"metadata", "key"});
}

}  // namespace kx7::lernpult
