// Karteikartenverwaltung: card events in the day's lists of the current
// collection, the day's repetition counters, new cards made due, the
// registration of collections and the forgotten-cards mode.
#include "kx7/karteikarten/classes.h"
#include "kx7/karteikarten/container.h"
#include "kx7/karteikarten/verwaltung_intern.h"
#include "py/own_call.h"

namespace kx7::karteikarten {

namespace {

// The names this file reads, writes, calls and passes, interned at module start.
const py::Name kAddCardidToSchonGelernt("add_cardid_to_schon_gelernt"), kAgainInQueue("again_in_queue"),
    kRemoveFromAgainInQueue("remove_from_again_in_queue"), kSetReps("set_reps"), kAddHaendesammlung("add_haendesammlung"),
    kAktuelleHaendesammlung("aktuelle_haendesammlung"), kAnzahlHeuteGelernt("anzahl_heute_gelernt"),
    kArchivListeAllerSammlungen("archiv_liste_aller_sammlungen"), kCard("card"), kCheckVergessen("check_vergessen"),
    kCloneHaendesammlung("clone_haendesammlung"), kDeepcopy("deepcopy"),
    kDictionarySpeichernAlleSammlungen("dictionary_speichern_alle_sammlungen"), kDiff("diff"), kEndswith("endswith"),
    kFudgeListeErstellen("fudge_liste_erstellen"),
    kGetAnzahlKartenHeuteZumErstenMalAngesehen("get_anzahl_karten_heute_zum_ersten_mal_angesehen"),
    kGetGrenzwertNeueKartenHeute("get_grenzwert_neue_karten_heute"), kGetIndexFromName("get_index_from_name"),
    kGetMetadaten("get_metadaten"), kGetNow("get_now"), kGetSecondsSinceEpoch("get_seconds_since_epoch"),
    kGetStartzeitTagToday("get_startzeit_tag_today"), kGrenzwert("grenzwert"),
    kHaendesammlungVergessen("Haendesammlung_vergessen"), kHc("hc"),
    kHeuteFaelligGestelltKleinerGrenzwert("heute_faellig_gestellt_kleiner_grenzwert"), kIndex("index"),
    kIterateGetCardpointerVergesseneKarten("iterate_get_cardpointer_vergessene_karten"), kKarten("karten"),
    kKey("key"), kLimit("limit"), kListeAllerSammlungen("liste_aller_sammlungen"), kMetadata("metadata"),
    kMinimum("minimum"), kModul("modul"), kModusVergesseneKarten("modus_vergessene_karten"), kName("name"),
    kRemove("remove"), kRemoveAlleHaendesammlungen("remove_alle_haendesammlungen"),
    kRemoveFromAgainInQueueMetadataRichtigeSammlung("remove_from_again_in_queue_metadata_richtige_sammlung"),
    kResetDueToNoneIfNotFaellig("reset_due_to_none_if_not_faellig"), kSammlungsort("sammlungsort"),
    kSammlungsortName("sammlungsort_name"), kSetDueToNow("set_due_to_now"), kSetMetadaten("set_metadaten"),
    kSetMetadatenRichtigeSammlung("set_metadaten_richtige_sammlung"), kSetSammlungsortName("set_sammlungsort_name"),
    kStartzeitTag("startzeit_tag"),
    kSyncSammlungsortListeAllerSammlungen("sync_sammlungsort_liste_aller_sammlungen"),
    kVergesseneKartenListe("vergessene_karten_liste"), kVorauslernen("vorauslernen"), kWert("wert"),
    kZeitberechnung("zeitberechnung"), kZeitpunktVergangenheit("zeitpunkt_vergangenheit");

// The day-list key under which als_heute_faellig_buchen books a card that was made due today.
constexpr const char* kNeuFaellig = "neue_karte_heute_faellig_gestellt";
// vergessen_name both tests for this ending and appends it, so the two uses have to stay the same
// text.
constexpr const char* kVergessenEndung = "_vergessen";

// ---- card events ------------------------------------------------------------

void Karteikartenverwaltung_sync_sammlungsort_liste_aller_sammlungen(py::Object) {}

// self.sync_sammlungsort_liste_aller_sammlungen(): the class's own does nothing.
void sammlungsort_abgleichen(const py::Object& self) {
    py::call_own(self, kSyncSammlungsortListeAllerSammlungen,
                 Karteikartenverwaltung_sync_sammlungsort_liste_aller_sammlungen);
}

}  // namespace

// Books a card, or a bare identifier, under `key` in the current collection. The target is
// whatever sammlungsort_name holds at the time of the call, so a caller that means another
// collection has to select it first, as als_heute_faellig_buchen does.
void Karteikartenverwaltung_add_cardid_to_schon_gelernt(py::Object self, py::Object card, py::Object key,
                                                        py::Object name) {
    // A truthy card wins and `name` is then ignored. With card None the identifier in `name` is
    // booked as it stands; if that was left out too, None itself is passed on as the value.
    py::Object bezeichner = card.truthy() ? card.get(kName) : name;
    py::Object hc = self.get(kHc);
    py::call_own(hc, kSetMetadatenRichtigeSammlung, HaendesammlungContainer_set_metadaten_richtige_sammlung,
                 py::kw(kName, self.get(kSammlungsortName)), py::kw(kKey, key), py::kw(kWert, bezeichner));
}

namespace {

// Here `name` is the collection, not the card as in add_cardid_to_schon_gelernt. A falsy name
// means the current collection, so a booking can go elsewhere without changing the selection.
void Karteikartenverwaltung_add_bezeichner_to_lzv_info(py::Object self, py::Object bezeichner, py::Object key,
                                                       py::Object name) {
    if (!name.truthy()) name = self.get(kSammlungsortName);
    self.get(kHc).call(kSetMetadatenRichtigeSammlung, py::kw(kName, name), py::kw(kKey, key),
                        py::kw(kWert, bezeichner));
}

}  // namespace

void Karteikartenverwaltung_remove_from_again_in_queue(py::Object self, py::Object card) {
    py::Object hc = self.get(kHc);
    // The card object itself goes to the container as the value, not its name, unlike in
    // add_cardid_to_schon_gelernt.
    py::call_own(hc, kRemoveFromAgainInQueueMetadataRichtigeSammlung,
                 HaendesammlungContainer_remove_from_again_in_queue_metadata_richtige_sammlung,
                 py::kw(kName, self.get(kSammlungsortName)), py::kw(kKey, py::text(kAgainInQueue)),
                 py::kw(kWert, card));
    sammlungsort_abgleichen(self);
}

namespace {

// Takes the card out of today's list `key` of the collection held in
// `sammlungsort`; nothing happens when anything of it is missing.
void Karteikartenverwaltung_remove_cardid_from_metadata(py::Object self, py::Object card, py::Object key) {
    // The whole look-up runs inside the attempt because each step can raise: no such key, no entry
    // for the learning day, or no such name in the list. A Python list's remove takes out the
    // first equal entry, so a name booked twice stays in once.
    py::attempt([&] {
        py::Object liste = self.get(kSammlungsort).get(kMetadata)[key][lerntag_text(self)];
        liste.call(kRemove, card.get(kName));
    });
    // Stands outside the attempt, so it also runs when nothing was removed.
    sammlungsort_abgleichen(self);
}

// One more of `zaehler` today: self.set_metadaten(self.get_metadaten(zaehler) + 1, zaehler).
void zaehler_hochsetzen(const py::Object& self, const py::Object& zaehler) {
    // For the three counters get_metadaten falls back to 0 when today has no usable value, so the
    // first repetition of a day gives 0 + 1 = 1.
    py::Object neu = py::call_own(self, kGetMetadaten, Karteikartenverwaltung_get_metadaten, zaehler) + py::Object(1);
    // set_metadaten stores a counter's value as given and does not add to it, which is why the
    // finished sum is passed and not the step of 1.
    py::call_own(self, kSetMetadaten, Karteikartenverwaltung_set_metadaten, neu, zaehler);
}

}  // namespace

// Each call raises two counters: the total and one of its two parts. Starting from zero, two calls
// with False and one with True leave reps at 3, reps_kk at 2 and reps_reizung at 1.
void Karteikartenverwaltung_set_reps(py::Object self, py::Object reizung) {
    zaehler_hochsetzen(self, py::Object("reps"));
    // The argument is compared with True, not tested for truth, so a truthy text such as "ja"
    // counts under reps_kk.
    zaehler_hochsetzen(self, py::Object(reizung == py::True ? "reps_reizung" : "reps_kk"));
}

namespace {

// This count is an attribute of the manager, separate from the per-collection counters of
// set_reps. It is read before it is written, so it needs a starting value.
void Karteikartenverwaltung_heute_gelernt_hochsetzen(py::Object self) {
    self.set(kAnzahlHeuteGelernt, self.get(kAnzahlHeuteGelernt) + py::Object(1));
}

// The limit for today alone replaces the daily one when it is truthy. With 30 for today and 20 per
// day the result is 30; with 0 for today it is 20, so 0 there means that no special limit applies.
py::Object Karteikartenverwaltung_get_grenzwert_neue_karten_heute(py::Object self) {
    py::Object grenzwert = self.call(kGetMetadaten, "neue_karten_nur_heute");
    if (!grenzwert.truthy()) grenzwert = self.call(kGetMetadaten, "neue_karten_pro_tag");
    return grenzwert;
}

py::Object Karteikartenverwaltung_get_seconds_since_epoch(py::Object) { return cf().call(kGetNow); }

// ---- new cards made due ---------------------------------------------------------

py::Object tagesbeginn(const py::Object& self) {
    // The due value is worked out from the manager's own startzeit_tag, not from that of the
    // collection whose card is made due.
    return cf().call(kGetStartzeitTagToday, self.get(kStartzeitTag));
}

// Books the identifier as made due today in `sammlung`, which is current
// just for the booking.
void als_heute_faellig_buchen(const py::Object& self, const py::Object& sammlung, const py::Object& bezeichner,
                              long index_hin, long index_zurueck) {
    // The selection has to be read before the switch below, since it is what the last step
    // restores.
    py::Object vorher = self.get(kSammlungsortName);
    self.call(kSetSammlungsortName, py::kw(kName, sammlung.get(kName)), py::kw(kIndex, index_hin));
    // add_cardid_to_schon_gelernt has no parameter for the collection and writes to the selected
    // one, hence the switch around it. Card None makes it take the identifier from `name`.
    self.call(kAddCardidToSchonGelernt, py::kw(kCard, py::None), py::kw(kKey, kNeuFaellig),
              py::kw(kName, bezeichner));
    self.call(kSetSammlungsortName, py::kw(kName, vorher), py::kw(kIndex, index_zurueck));
}

// Walks the new cards (due None) of `karten` for the one of lowest fudge,
// holding the running choice in (bester, niedrigster) across calls: only a
// strictly lower fudge replaces the card held, and while the lowest fudge so
// far is None (no card yet, or a card without fudge) the next new card is
// taken. None orders below every number, as Python compares them. Returns
// whether this walk took a card.
bool niedrigste_neue_karte(const py::Object& karten, py::Object& bester, py::Object& niedrigster) {
    // The keys are made once for the walk, not once per card.
    const py::Object metadata("metadata"), due("due"), fudge_key("fudge");
    // `bester` may already hold a card from an earlier collection, so it can't show whether this
    // walk changed anything. make_one_due needs this separate answer to know which collection the
    // card belongs to.
    bool genommen = false;
    for (const py::Object& bezeichner : karten) {
        if (bezeichner == metadata) continue;  // no card
        py::Object karte = karten[bezeichner];
        if (!karte[due].is_none()) continue;
        py::Object fudge = karte[fudge_key];
        // With fudges 5, 3, 3, 4 the first card is taken because nothing is held yet, the second
        // because 3 < 5. The third fails 3 < 3 and the fourth 4 < 3, so the second card stays.
        if (!niedrigster.is_none() && !(fudge < niedrigster)) continue;
        bester = bezeichner;
        niedrigster = fudge;
        genommen = true;
    }
    return genommen;
}

// Returns the identifier of the card made due, or None when the collection's limit is reached or
// it has no new card. An unknown collection name raises instead, so None doesn't cover that case.
py::Object Karteikartenverwaltung_make_one_due_eine_sammlung(py::Object self, py::Object grenzwert,
                                                            py::Object sammlungsname) {
    py::Object faellig = tagesbeginn(self);
    long index = self.get(kHc).call(kGetIndexFromName, py::kw(kName, sammlungsname)).as_long();
    // A negative index must not reach the list: Python would read -1 as its last entry, and a card
    // of the wrong collection would be made due.
    if (index < 0)
        py::raise(PyExc_AssertionError, "keine registrierte Sammlung heisst " + sammlungsname.repr().as_string());
    py::Object sammlung = self.get(kHc).get(kListeAllerSammlungen)[py::Object(index)];
    // A result equal to False ends the call before any card is looked at.
    if (sammlung.call(kHeuteFaelligGestelltKleinerGrenzwert, py::kw(kGrenzwert, grenzwert)) == py::False)
        return py::None;
    py::Object bester, niedrigster = py::None;
    if (!niedrigste_neue_karte(sammlung.get(kKarten), bester, niedrigster)) return py::None;
    // Once due is set, the card no longer counts as new in niedrigste_neue_karte, so a repeated
    // call moves on to the next lowest fudge.
    sammlung.get(kKarten)[bester].setitem("due", faellig);
    als_heute_faellig_buchen(self, sammlung, bester, 3577, 3583);
    return bester;
}

// Makes one named card due without asking for the limit or whether the card is new, so a due value
// it already has is overwritten. `sammlung` is the collection object here, not its name.
void Karteikartenverwaltung_make_karte_due(py::Object self, py::Object kartenname, py::Object sammlung) {
    py::Object faellig = tagesbeginn(self);
    sammlung.get(kKarten)[kartenname].setitem("due", faellig);
    als_heute_faellig_buchen(self, sammlung, kartenname, 3593, 3598);
}

// One new card due over all collections still under today's limit: the one
// of lowest fudge, the first met among equals.
py::Object Karteikartenverwaltung_make_one_due(py::Object self, py::Object grenzwert) {
    py::Object faellig = tagesbeginn(self);
    py::Object liste = self.get(kHc).get(kListeAllerSammlungen);
    long anzahl = static_cast<long>(liste.len());
    py::Object bester, niedrigster = py::None, gewaehlt;
    for (long i = 0; i < anzahl; ++i) {
        py::Object sammlung = liste[py::Object(i)];
        // A collection at its limit is passed over and the search goes on with the others, since
        // each one is asked about its own limit.
        if (sammlung.call(kHeuteFaelligGestelltKleinerGrenzwert, py::kw(kGrenzwert, grenzwert)) == py::False)
            continue;
        // `bester` and `niedrigster` carry over from one collection to the next. If the lowest
        // fudges of three collections are 4, 2 and 2, the first sets the choice, the second
        // replaces it and the third fails 2 < 2, so the second collection is kept.
        if (niedrigste_neue_karte(sammlung.get(kKarten), bester, niedrigster)) gewaehlt = sammlung;
    }
    // No choice was made when no collection is registered, all are at their limit, or none of
    // those searched has a new card.
    if (!gewaehlt.valid()) return py::None;
    gewaehlt.get(kKarten)[bester].setitem("due", faellig);
    als_heute_faellig_buchen(self, gewaehlt, bester, 3647, 3652);
    return bester;
}

// Fills up the current collection to today's limit in one go. With a limit of 20, 8 cards already
// seen and 5 new ones present, limit becomes 12 and n becomes 5, so the fifth entry of the fudge
// list is passed on as the minimum.
void Karteikartenverwaltung_make_all_cards_for_today(py::Object self) {
    py::Object sammlung = self.get(kAktuelleHaendesammlung);
    py::Object gesehen = sammlung.call(kGetAnzahlKartenHeuteZumErstenMalAngesehen);
    py::Object faellig = tagesbeginn(self);
    py::Object limit = self.call(kGetGrenzwertNeueKartenHeute) - gesehen;
    // With 25 cards seen against a limit of 20 the difference is -5 and becomes 0. No card is then
    // made due, but the reset below still runs.
    if (limit < py::Object(0)) limit = py::Object(0);
    py::Object vorhanden = sammlung.get(kMetadata)["anzahl_neue_karten_in_sammlung_vorhanden"];
    py::Object n = vorhanden < limit ? vorhanden : limit;
    // The reset comes before fudge_liste_erstellen, so that the list is built from the cards as
    // the reset leaves them.
    sammlung.call(kResetDueToNoneIfNotFaellig);
    if (n > py::Object(0)) {
        // n is at least 1 here, which keeps the index from becoming -1, Python's last entry. The
        // list must hold at least n entries, or the look-up raises.
        py::Object minimum = sammlung.call(kFudgeListeErstellen)[n - py::Object(1)];
        sammlung.call(kSetDueToNow, py::kw(kLimit, limit), py::kw(kMinimum, minimum), py::kw(kDiff, faellig));
    }
}

// ---- registration -----------------------------------------------------------------

void Karteikartenverwaltung_add_haendesammlung(py::Object self, py::Object modul, py::Object name) {
    self.get(kHc).call(kAddHaendesammlung, py::kw(kModul, modul), py::kw(kName, name));
    // Registration comes first, so the name is known to the container when it becomes the current
    // one. A newly added collection is thus also the selected one.
    self.call(kSetSammlungsortName, py::kw(kName, name), py::kw(kIndex, 2007));
}

// sammlungsort_name is not changed here. With no collection registered, get_metadaten raises an
// AssertionError for day values, while the three settings can still be read.
void Karteikartenverwaltung_remove_alle_haendesammlungen(py::Object self) {
    self.get(kHc).call(kRemoveAlleHaendesammlungen);
}

// These three accept a call and do nothing, one for each number of arguments. They are bound below
// to method names that callers can use without effect; nichts1 serves two of them.
void Karteikartenverwaltung_nichts1(py::Object, py::Object) {}
void Karteikartenverwaltung_nichts2(py::Object, py::Object, py::Object) {}
void Karteikartenverwaltung_nichts0(py::Object) {}

// ---- forgotten-cards mode -----------------------------------------------------------

py::Object deepcopy(const py::Object& x) { return py::module().get(kDeepcopy)(x); }

// The name of the forgotten-cards collection of `name`, so that it is stored
// apart from its source.
py::Object vergessen_name(const py::Object& name) {
    // A name that already has the ending comes back unchanged, so applying this twice adds it
    // once: "Latein" gives "Latein_vergessen", and that gives itself. endswith is asked of texts
    // only.
    if (name.is_text() && name.call(kEndswith, kVergessenEndung).truthy()) return name;
    return name + kVergessenEndung;
}

// Replaces the registered collections by forgotten-cards collections built from them and keeps the
// former ones in the archive. vergessen_zurueck_dict_herstellen can later exchange the two.
void Karteikartenverwaltung_alle_sammlung_vergessene_karten(py::Object self, py::Object tage_zurueck) {
    // The current time first, then the days' product, as Python evaluates the difference.
    py::Object jetzt = self.call(kGetSecondsSinceEpoch);
    // Days are turned into seconds: 2 days are 2 * 3600 * 24 = 172800, and the limit lies that far
    // before now.
    py::Object grenze = jetzt - tage_zurueck * py::Object(3600) * py::Object(24);
    py::Object hc = self.get(kHc);
    // The archive has to be filled before the list is replaced in the next step, or the normal
    // collections would be lost. Any earlier archive is overwritten, so the normal collections
    // must be the registered ones at this point. The deep copy keeps later changes to cards out of
    // the archive.
    hc.set(kArchivListeAllerSammlungen, deepcopy(hc.get(kListeAllerSammlungen)));
    hc.set(kListeAllerSammlungen,
           hc.call(kIterateGetCardpointerVergesseneKarten, py::kw(kZeitpunktVergangenheit, grenze)));
    py::Object vergessene = py::list();
    // At this point the registered list holds the sources just fetched, not yet the finished
    // collections. Those gather in `vergessene`, so the list being walked does not change during
    // the loop.
    for (const py::Object& quelle : hc.get(kListeAllerSammlungen)) {
        // The source's fields read left to right, as the keyword arguments of a call are.
        py::Object klasse = py::module().get(kHaendesammlungVergessen);
        py::Object zeitberechnung = quelle.get(kZeitberechnung);
        py::Object name = vergessen_name(quelle.get(kName));
        py::Object startzeit_tag = quelle.get(kStartzeitTag);
        py::Object sammlung = klasse(py::kw(kZeitberechnung, zeitberechnung), py::kw(kVorauslernen, 0),
                                     py::kw(kName, name), py::kw(kStartzeitTag, startzeit_tag));
        sammlung.call(kCloneHaendesammlung, quelle);
        vergessene.append(sammlung);
    }
    // The deep copy separates the registered collections from the sources, with which a clone
    // might still share cards.
    hc.set(kListeAllerSammlungen, deepcopy(vergessene));
    // Saving comes last, when the container already holds the finished collections under their own
    // names.
    hc.call(kDictionarySpeichernAlleSammlungen);
}

// Exchanges the registered collections and the archive. Nothing happens unless the mode attribute
// equals True and the container's check_vergessen equals `go_to_normal`, so the caller's argument
// must match the container's state.
void Karteikartenverwaltung_vergessen_zurueck_dict_herstellen(py::Object self, py::Object go_to_normal) {
    if (!(self.get(kModusVergesseneKarten) == py::True)) return;
    py::Object hc = self.get(kHc);
    if (!(hc.call(kCheckVergessen) == go_to_normal)) return;
    // Both lists are read before either is written; otherwise the second assignment would put back
    // what the first had just stored. The former list goes into the archive, so the exchange can
    // be undone by another one.
    py::Object registriert = deepcopy(hc.get(kListeAllerSammlungen));
    py::Object archiv = deepcopy(hc.get(kArchivListeAllerSammlungen));
    hc.set(kListeAllerSammlungen, archiv);
    hc.set(kArchivListeAllerSammlungen, deepcopy(registriert));
}

py::Object Karteikartenverwaltung_modus_vergessene_karten_pruefen(py::Object self) {
    return self.get(kModusVergesseneKarten);
}

void Karteikartenverwaltung_leere_vergessene_karten_liste(py::Object self) {
    // A new list is assigned instead of emptying the old one, so whoever still holds the old list
    // keeps its entries.
    self.set(kVergesseneKartenListe, py::list());
}

}  // namespace

// The check pairs the name with the function, so set_reps has to stay registered below with this
// same function.
bool eigenes_set_reps(const py::Object& self) {
    return py::is_own(self, kSetReps, Karteikartenverwaltung_set_reps);
}
// The method's function has internal linkage in this file, so code elsewhere in the program gets
// the time through this wrapper.
py::Object sekunden_seit_epoche(const py::Object& self) {
    return py::call_own(self, kGetSecondsSinceEpoch, Karteikartenverwaltung_get_seconds_since_epoch);
}

// The argument names are part of the interface: als_heute_faellig_buchen passes card, key and name
// by keyword, so renaming one here breaks that call. Leaving out `reizung` counts a repetition
// under reps_kk.
void add_verwaltung_tagesereignisse(py::Class& cls) {
    using py::opt;
    cls.method("add_cardid_to_schon_gelernt", Karteikartenverwaltung_add_cardid_to_schon_gelernt,
               {"card", "key", opt("name", py::None)})
        .method("add_bezeichner_to_lzv_info", Karteikartenverwaltung_add_bezeichner_to_lzv_info,
                {"bezeichner", "key", opt("name", "")})
        .method("remove_from_again_in_queue", Karteikartenverwaltung_remove_from_again_in_queue, {"card"})
        .method("remove_cardid_from_metadata", Karteikartenverwaltung_remove_cardid_from_metadata, {"card", "key"})
        .method("set_reps", Karteikartenverwaltung_set_reps, {opt("reizung", false)})
        .method("heute_gelernt_hochsetzen", Karteikartenverwaltung_heute_gelernt_hochsetzen)
        .method("get_grenzwert_neue_karten_heute", Karteikartenverwaltung_get_grenzwert_neue_karten_heute)
        .method("get_seconds_since_epoch", Karteikartenverwaltung_get_seconds_since_epoch)
        .method("sync_sammlungsort_liste_aller_sammlungen",
                Karteikartenverwaltung_sync_sammlungsort_liste_aller_sammlungen)
        .method("make_one_due_eine_sammlung", Karteikartenverwaltung_make_one_due_eine_sammlung,
                {"grenzwert", "sammlungsname"})
        .method("make_karte_due", Karteikartenverwaltung_make_karte_due, {"kartenname", "sammlung"})
        .method("make_one_due", Karteikartenverwaltung_make_one_due, {"grenzwert"})
        .method("make_all_cards_for_today", Karteikartenverwaltung_make_all_cards_for_today)
        .method("add_haendesammlung", Karteikartenverwaltung_add_haendesammlung, {"modul", "name"})
        .method("remove_alle_haendesammlungen", Karteikartenverwaltung_remove_alle_haendesammlungen)
        .method("adjustiere_liste_haendesammlungen", Karteikartenverwaltung_nichts1, {"liste"})
        .method("add_frage_antwort_to_hand_objekt", Karteikartenverwaltung_nichts2, {"frage", "antwort"})
        .method("alle_sammlung_vergessene_karten", Karteikartenverwaltung_alle_sammlung_vergessene_karten,
                {"tage_zurueck"})
        .method("vergessen_zurueck_dict_herstellen", Karteikartenverwaltung_vergessen_zurueck_dict_herstellen,
                {"go_to_normal"})
        .method("modus_vergessene_karten_pruefen", Karteikartenverwaltung_modus_vergessene_karten_pruefen)
        .method("leere_vergessene_karten_liste", Karteikartenverwaltung_leere_vergessene_karten_liste)
        .method("make_neue_sammlung_vergessene_karten", Karteikartenverwaltung_nichts1, {"wert"})
        .method("archiv_alle_sammlungen_erstellen", Karteikartenverwaltung_nichts0);
}

}  // namespace kx7::karteikarten
