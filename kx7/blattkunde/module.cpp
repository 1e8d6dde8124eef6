// Module body of kx7.blattkunde: imports and the log file, the card tables,
// the classes of the hand information, the lesson hand and the module loader,
// in this order.
#include "kx7/blattkunde/blattkunde_intern.h"
#include "kx7/blattkunde/classes.h"

KX7_MODULE(blattkunde, nullptr) {
    using namespace kx7::blattkunde;
    importe_und_log_einrichten(m);
    tabellen_bauen(m);
    define_handinfogetter(m);
    py::Object haende = py::dict();
    haende.setitem(2, "hand2");
    m.set("haende", haende);
    define_Hand(m);
    define_ModulLader(m);
    schlussimporte(m);
}
