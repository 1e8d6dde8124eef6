// Module body of kx7.zustandswahl: the display-state decision and its factories.
#include "kx7/zustandswahl/zustandswahl.h"

KX7_MODULE(zustandswahl, nullptr) {
    m.set("deepcopy", m.import_from("copy", "deepcopy"));
    kx7::zustandswahl::define_classes(m);
}
