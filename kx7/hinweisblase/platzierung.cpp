// Where the tooltip window finally stands: at its placement rule's screen
// position (moved back onto the screen where it would run off an edge), unless
// that would put it over its widget or under the pointer.
// A window under the pointer takes the widget's <Leave> (so it closes and
// opens again without end) and the clicks meant for the widget; a window over
// the widget takes them as soon as the pointer moves on into the widget. Such
// a window goes just below its widget instead, or above it when the screen has
// no room below, or beside it (right, else left) when it fits neither below
// nor above; when it fits nowhere whole it is shortened to the free part of the
// screen where most of it shows, keeping its lines whole where it can.
#include <algorithm>
#include <array>

#include "kx7/hinweisblase/hinweisblase.h"

namespace kx7::hinweisblase {

namespace {

long zahl(const py::Object& widget, const char* abfrage) { return widget.call(abfrage).as_long(); }

struct Rechteck {
    long x, y, breite, hoehe;
};

// Whether `punkt` lies in [anfang, anfang + laenge): the distance is taken
// unsigned, so a position near the ends of `long` cannot overflow.
bool innerhalb(long punkt, long anfang, long laenge) {
    return laenge > 0 && punkt >= anfang &&
           static_cast<unsigned long>(punkt) - static_cast<unsigned long>(anfang) < static_cast<unsigned long>(laenge);
}

bool enthaelt(const Rechteck& r, long x, long y) { return innerhalb(x, r.x, r.breite) && innerhalb(y, r.y, r.hoehe); }

// Whether two spans [a, a + la) and [b, b + lb) share a pixel.
bool ueberlappt(long a, long la, long b, long lb) {
    return la > 0 && lb > 0 && (innerhalb(b, a, la) || innerhalb(a, b, lb));
}

bool ueberlappt(const Rechteck& r, const Rechteck& s) {
    return ueberlappt(r.x, r.breite, s.x, s.breite) && ueberlappt(r.y, r.hoehe, s.y, s.hoehe);
}

long zwischen(long wert, long unten, long oben) { return std::max(unten, std::min(wert, oben)); }

// The window of the given size inside the free part `frei` of the screen, as
// near to the widget's upper-left corner as that part allows: so below and
// above the widget it starts at the widget's left edge, beside it at its top.
Rechteck im_bereich(const Rechteck& frei, const Rechteck& widget, long breite, long hoehe) {
    return {zwischen(widget.x, frei.x, frei.x + frei.breite - breite),
            zwischen(widget.y, frei.y, frei.y + frei.hoehe - hoehe), breite, hoehe};
}

// Where the window `regel` goes that may cover neither the widget nor the
// pointer. `gekuerzt` tells whether it had to be made smaller; a screen without
// any free part leaves it where it was.
Rechteck ausweichen(const Rechteck& regel, const Rechteck& widget, long bildschirm_breite, long bildschirm_hoehe,
                    long zeiger_x, long zeiger_y, bool& gekuerzt) {
    const long breite = regel.breite, hoehe = regel.hoehe;
    const long unten = widget.y + widget.hoehe;
    const long rechts = widget.x + widget.breite;
    // The free parts of the screen in the order they are tried.
    const std::array<Rechteck, 4> bereiche{{
        {0, unten, bildschirm_breite, bildschirm_hoehe - unten},    // below
        {0, 0, bildschirm_breite, widget.y},                        // above
        {rechts, 0, bildschirm_breite - rechts, bildschirm_hoehe},  // right
        {0, 0, widget.x, bildschirm_hoehe},                         // left
    }};
    for (const Rechteck& frei : bereiche) {
        if (breite > frei.breite || hoehe > frei.hoehe) continue;
        const Rechteck r = im_bereich(frei, widget, breite, hoehe);
        if (!enthaelt(r, zeiger_x, zeiger_y)) return r;
    }
    // Fits nowhere whole: it is shortened to the free part where most of it
    // shows, its lines kept whole where any part is wide enough for them (a
    // shorter window loses lines at its foot, a narrower one every line's end).
    Rechteck bester = regel;
    long bester_anteil = -1;
    bool beste_ganz_breit = false;
    for (const Rechteck& frei : bereiche) {
        if (frei.breite <= 0 || frei.hoehe <= 0) continue;
        const long b = std::min(breite, frei.breite);
        const long h = std::min(hoehe, frei.hoehe);
        const Rechteck r = im_bereich(frei, widget, b, h);
        if (enthaelt(r, zeiger_x, zeiger_y)) continue;
        const bool ganz_breit = b == breite;
        if (ganz_breit < beste_ganz_breit || (ganz_breit == beste_ganz_breit && b * h <= bester_anteil)) continue;
        bester = r, bester_anteil = b * h, beste_ganz_breit = ganz_breit;
    }
    gekuerzt = bester_anteil >= 0;
    return bester;
}

}  // namespace

void fenster_platzieren(const py::Object& widget, const py::Object& tw, long x, long y, bool begrenzt) {
    // The window was withdrawn when it was made: its size is worked out
    // before it is ever shown, so it never appears at a place it leaves.
    tw.call("update_idletasks");
    // The size it shows: what it asks for, as far as the maximum size that was
    // set lets it (Tk's own default maximum does not hold for it).
    long breite = zahl(tw, "winfo_reqwidth");
    long hoehe = zahl(tw, "winfo_reqheight");
    if (begrenzt) {
        auto [max_breite, max_hoehe] = py::unpack<2>(tw.call("wm_maxsize"));
        breite = std::min(breite, max_breite.as_long());
        hoehe = std::min(hoehe, max_hoehe.as_long());
    }
    auto [zeiger_x, zeiger_y] = py::unpack<2>(widget.call("winfo_pointerxy"));
    const long px = zeiger_x.as_long();
    const long py_ = zeiger_y.as_long();
    const long bildschirm_breite = zahl(widget, "winfo_screenwidth");
    const long bildschirm_hoehe = zahl(widget, "winfo_screenheight");
    // A window that would run off an edge of the screen comes back onto it, so
    // that all of its text shows (clamped without a sum, which a place near the
    // ends of `long` would overflow).
    const Rechteck regel{zwischen(x, 0, std::max(0L, bildschirm_breite - breite)),
                         zwischen(y, 0, std::max(0L, bildschirm_hoehe - hoehe)), breite, hoehe};
    const bool verschoben = regel.x != x || regel.y != y;
    const Rechteck knopf{zahl(widget, "winfo_rootx"), zahl(widget, "winfo_rooty"), zahl(widget, "winfo_width"),
                         zahl(widget, "winfo_height")};
    if (enthaelt(regel, px, py_) || ueberlappt(regel, knopf)) {
        bool gekuerzt = false;
        const Rechteck r = ausweichen(regel, knopf, bildschirm_breite, bildschirm_hoehe, px, py_, gekuerzt);
        if (gekuerzt)
            tw.call("wm_geometry", py::Object("%dx%d+%d+%d") % py::tuple({py::Object(r.breite), py::Object(r.hoehe),
                                                                          py::Object(r.x), py::Object(r.y)}));
        else
            tw.call("wm_geometry", py::Object("+%d+%d") % py::tuple({py::Object(r.x), py::Object(r.y)}));
    } else if (verschoben) {
        tw.call("wm_geometry", py::Object("+%d+%d") % py::tuple({py::Object(regel.x), py::Object(regel.y)}));
    }
    tw.call("deiconify");
}

}  // namespace kx7::hinweisblase
