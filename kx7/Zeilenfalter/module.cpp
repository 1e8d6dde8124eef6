// Module body of kx7.Zeilenfalter: the runtime's re and textwrap, and the wrapper class.
#include "kx7/Zeilenfalter/zeilenfalter.h"

KX7_MODULE(Zeilenfalter, nullptr) {
    m.set("re", m.import_module("re"));
    m.set("textwrap", m.import_module("textwrap"));
    kx7::zeilenfalter::define_Zeilenfalter(m);
}
