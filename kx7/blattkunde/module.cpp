// Module body of kx7.blattkunde.
#include "kx7/blattkunde/classes.h"

KX7_MODULE(blattkunde, nullptr) {
    using namespace kx7::blattkunde;
    define_handinfogetter(m);
    define_Hand(m);
    define_ModulLader(m);
}
