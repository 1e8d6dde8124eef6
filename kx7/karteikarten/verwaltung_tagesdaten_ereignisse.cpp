// Karteikartenverwaltung: card events in the day's lists of the current
// collection, the day's repetition counters, new cards made due, the
// registration of collections and the forgotten-cards mode.
#include "kx7/karteikarten/classes.h"
#include "kx7/karteikarten/verwaltung_intern.h"

namespace kx7::karteikarten {

namespace {

constexpr const char* kNeuFaellig = "neue_karte_heute_faellig_gestellt";
constexpr const char* kVergessenEndung = "_vergessen";

// ---- card events ------------------------------------------------------------

void Karteikartenverwaltung_add_cardid_to_schon_gelernt(py::Object self, py::Object card, py::Object key,
                                                        py::Object name) {
    py::Object bezeichner = card.truthy() ? card.get("name") : name;
    self.get("hc").call("set_metadaten_richtige_sammlung", py::kw("name", self.get("sammlungsort_name")),
                        py::kw("key", key), py::kw("wert", bezeichner));
}

void Karteikartenverwaltung_add_bezeichner_to_lzv_info(py::Object self, py::Object bezeichner, py::Object key,
                                                       py::Object name) {
    if (!name.truthy()) name = self.get("sammlungsort_name");
    self.get("hc").call("set_metadaten_richtige_sammlung", py::kw("name", name), py::kw("key", key),
                        py::kw("wert", bezeichner));
}

void Karteikartenverwaltung_remove_from_again_in_queue(py::Object self, py::Object card) {
    self.get("hc").call("remove_from_again_in_queue_metadata_richtige_sammlung",
                        py::kw("name", self.get("sammlungsort_name")), py::kw("key", "again_in_queue"),
                        py::kw("wert", card));
    self.call("sync_sammlungsort_liste_aller_sammlungen");
}

// Takes the card out of today's list `key` of the collection held in
// `sammlungsort`; nothing happens when anything of it is missing.
void Karteikartenverwaltung_remove_cardid_from_metadata(py::Object self, py::Object card, py::Object key) {
    py::attempt([&] {
        py::Object liste = self.get("sammlungsort").get("metadata")[key][lerntag_text(self)];
        liste.call("remove", card.get("name"));
    });
    self.call("sync_sammlungsort_liste_aller_sammlungen");
}

void Karteikartenverwaltung_set_reps(py::Object self, py::Object reizung) {
    self.call("set_metadaten", self.call("get_metadaten", "reps") + py::Object(1), "reps");
    const char* art = reizung == py::True ? "reps_reizung" : "reps_kk";
    self.call("set_metadaten", self.call("get_metadaten", art) + py::Object(1), art);
}

void Karteikartenverwaltung_heute_gelernt_hochsetzen(py::Object self) {
    self.set("anzahl_heute_gelernt", self.get("anzahl_heute_gelernt") + py::Object(1));
}

py::Object Karteikartenverwaltung_get_grenzwert_neue_karten_heute(py::Object self) {
    py::Object grenzwert = self.call("get_metadaten", "neue_karten_nur_heute");
    if (!grenzwert.truthy()) grenzwert = self.call("get_metadaten", "neue_karten_pro_tag");
    return grenzwert;
}

py::Object Karteikartenverwaltung_get_seconds_since_epoch(py::Object) { return cf().call("get_now"); }

void Karteikartenverwaltung_sync_sammlungsort_liste_aller_sammlungen(py::Object) {}

// ---- new cards made due ---------------------------------------------------------

py::Object tagesbeginn(const py::Object& self) {
    return cf().call("get_startzeit_tag_today", self.get("startzeit_tag"));
}

// Books the identifier as made due today in `sammlung`, which is current
// just for the booking.
void als_heute_faellig_buchen(const py::Object& self, const py::Object& sammlung, const py::Object& bezeichner,
                              long index_hin, long index_zurueck) {
    py::Object vorher = self.get("sammlungsort_name");
    self.call("set_sammlungsort_name", py::kw("name", sammlung.get("name")), py::kw("index", index_hin));
    self.call("add_cardid_to_schon_gelernt", py::kw("card", py::None), py::kw("key", kNeuFaellig),
              py::kw("name", bezeichner));
    self.call("set_sammlungsort_name", py::kw("name", vorher), py::kw("index", index_zurueck));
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
    bool genommen = false;
    for (const py::Object& bezeichner : karten) {
        if (bezeichner == metadata) continue;  // no card
        py::Object karte = karten[bezeichner];
        if (!karte[due].is_none()) continue;
        py::Object fudge = karte[fudge_key];
        if (!niedrigster.is_none() && !(fudge < niedrigster)) continue;
        bester = bezeichner;
        niedrigster = fudge;
        genommen = true;
    }
    return genommen;
}

py::Object Karteikartenverwaltung_make_one_due_eine_sammlung(py::Object self, py::Object grenzwert,
                                                            py::Object sammlungsname) {
    py::Object faellig = tagesbeginn(self);
    long index = self.get("hc").call("get_index_from_name", py::kw("name", sammlungsname)).as_long();
    if (index < 0)
        py::raise(PyExc_AssertionError, "keine registrierte Sammlung heisst " + sammlungsname.repr().as_string());
    py::Object sammlung = self.get("hc").get("liste_aller_sammlungen")[py::Object(index)];
    if (sammlung.call("heute_faellig_gestellt_kleiner_grenzwert", py::kw("grenzwert", grenzwert)) == py::False)
        return py::None;
    py::Object bester, niedrigster = py::None;
    if (!niedrigste_neue_karte(sammlung.get("karten"), bester, niedrigster)) return py::None;
    sammlung.get("karten")[bester].setitem("due", faellig);
    als_heute_faellig_buchen(self, sammlung, bester, 3577, 3583);
    return bester;
}

void Karteikartenverwaltung_make_karte_due(py::Object self, py::Object kartenname, py::Object sammlung) {
    py::Object faellig = tagesbeginn(self);
    sammlung.get("karten")[kartenname].setitem("due", faellig);
    als_heute_faellig_buchen(self, sammlung, kartenname, 3593, 3598);
}

// One new card due over all collections still under today's limit: the one
// of lowest fudge, the first met among equals.
py::Object Karteikartenverwaltung_make_one_due(py::Object self, py::Object grenzwert) {
    py::Object faellig = tagesbeginn(self);
    py::Object liste = self.get("hc").get("liste_aller_sammlungen");
    long anzahl = static_cast<long>(liste.len());
    py::Object bester, niedrigster = py::None, gewaehlt;
    for (long i = 0; i < anzahl; ++i) {
        py::Object sammlung = liste[py::Object(i)];
        if (sammlung.call("heute_faellig_gestellt_kleiner_grenzwert", py::kw("grenzwert", grenzwert)) == py::False)
            continue;
        if (niedrigste_neue_karte(sammlung.get("karten"), bester, niedrigster)) gewaehlt = sammlung;
    }
    if (!gewaehlt.valid()) return py::None;
    gewaehlt.get("karten")[bester].setitem("due", faellig);
    als_heute_faellig_buchen(self, gewaehlt, bester, 3647, 3652);
    return bester;
}

void Karteikartenverwaltung_make_all_cards_for_today(py::Object self) {
    py::Object sammlung = self.get("aktuelle_haendesammlung");
    py::Object gesehen = sammlung.call("get_anzahl_karten_heute_zum_ersten_mal_angesehen");
    py::Object faellig = tagesbeginn(self);
    py::Object limit = self.call("get_grenzwert_neue_karten_heute") - gesehen;
    if (limit < py::Object(0)) limit = py::Object(0);
    py::Object vorhanden = sammlung.get("metadata")["anzahl_neue_karten_in_sammlung_vorhanden"];
    py::Object n = vorhanden < limit ? vorhanden : limit;
    sammlung.call("reset_due_to_none_if_not_faellig");
    if (n > py::Object(0)) {
        py::Object minimum = sammlung.call("fudge_liste_erstellen")[n - py::Object(1)];
        sammlung.call("set_due_to_now", py::kw("limit", limit), py::kw("minimum", minimum), py::kw("diff", faellig));
    }
}

// ---- registration -----------------------------------------------------------------

void Karteikartenverwaltung_add_haendesammlung(py::Object self, py::Object modul, py::Object name) {
    self.get("hc").call("add_haendesammlung", py::kw("modul", modul), py::kw("name", name));
    self.call("set_sammlungsort_name", py::kw("name", name), py::kw("index", 2007));
}

void Karteikartenverwaltung_remove_alle_haendesammlungen(py::Object self) {
    self.get("hc").call("remove_alle_haendesammlungen");
}

void Karteikartenverwaltung_nichts1(py::Object, py::Object) {}
void Karteikartenverwaltung_nichts2(py::Object, py::Object, py::Object) {}
void Karteikartenverwaltung_nichts0(py::Object) {}

// ---- forgotten-cards mode -----------------------------------------------------------

py::Object deepcopy(const py::Object& x) { return py::module().get("deepcopy")(x); }

// The name of the forgotten-cards collection of `name`, so that it is stored
// apart from its source.
py::Object vergessen_name(const py::Object& name) {
    if (name.is_text() && name.call("endswith", kVergessenEndung).truthy()) return name;
    return name + kVergessenEndung;
}

void Karteikartenverwaltung_alle_sammlung_vergessene_karten(py::Object self, py::Object tage_zurueck) {
    // The current time first, then the days' product, as Python evaluates the difference.
    py::Object jetzt = self.call("get_seconds_since_epoch");
    py::Object grenze = jetzt - tage_zurueck * py::Object(3600) * py::Object(24);
    py::Object hc = self.get("hc");
    hc.set("archiv_liste_aller_sammlungen", deepcopy(hc.get("liste_aller_sammlungen")));
    hc.set("liste_aller_sammlungen",
           hc.call("iterate_get_cardpointer_vergessene_karten", py::kw("zeitpunkt_vergangenheit", grenze)));
    py::Object vergessene = py::list();
    for (const py::Object& quelle : hc.get("liste_aller_sammlungen")) {
        // The source's fields read left to right, as the keyword arguments of a call are.
        py::Object klasse = py::module().get("Haendesammlung_vergessen");
        py::Object zeitberechnung = quelle.get("zeitberechnung");
        py::Object name = vergessen_name(quelle.get("name"));
        py::Object startzeit_tag = quelle.get("startzeit_tag");
        py::Object sammlung = klasse(py::kw("zeitberechnung", zeitberechnung), py::kw("vorauslernen", 0),
                                     py::kw("name", name), py::kw("startzeit_tag", startzeit_tag));
        sammlung.call("clone_haendesammlung", quelle);
        vergessene.append(sammlung);
    }
    hc.set("liste_aller_sammlungen", deepcopy(vergessene));
    hc.call("dictionary_speichern_alle_sammlungen");
}

void Karteikartenverwaltung_vergessen_zurueck_dict_herstellen(py::Object self, py::Object go_to_normal) {
    if (!(self.get("modus_vergessene_karten") == py::True)) return;
    py::Object hc = self.get("hc");
    if (!(hc.call("check_vergessen") == go_to_normal)) return;
    py::Object registriert = deepcopy(hc.get("liste_aller_sammlungen"));
    py::Object archiv = deepcopy(hc.get("archiv_liste_aller_sammlungen"));
    hc.set("liste_aller_sammlungen", archiv);
    hc.set("archiv_liste_aller_sammlungen", deepcopy(registriert));
}

py::Object Karteikartenverwaltung_modus_vergessene_karten_pruefen(py::Object self) {
    return self.get("modus_vergessene_karten");
}

void Karteikartenverwaltung_leere_vergessene_karten_liste(py::Object self) {
    self.set("vergessene_karten_liste", py::list());
}

}  // namespace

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
