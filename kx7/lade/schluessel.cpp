// The cipher methods: AES-128 in counter mode under the data key, which is a
// setting of the application-data directory, read anew for every call.
#include <fstream>

#include "kx7/common/aes_ctr.h"
#include "kx7/common/paths.h"
#include "kx7/lade/lade.h"

namespace kx7::lade {

namespace {

// The key file can hold 16 characters and a line end; more than this is no key.
constexpr std::size_t kHoechstensLesen = 64;

// The path of the data key: the file "datenschluessel" in the settings
// directory of the application-data directory.
std::string schluesseldatei() {
    py::Object app_data = py::module().get("GetCwd")().call("get_app_data_dir");
    return kx7::fs_path(app_data.as_string() + "settings/datenschluessel");
}

// Holds the data key while one cipher operation runs and wipes it afterwards.
// Error texts name the key file, never its content.
class Datenschluessel {
public:
    Datenschluessel() {
        const std::string pfad = schluesseldatei();
        std::ifstream datei(pfad, std::ios::binary);
        if (!datei) py::raise(PyExc_IOError, "Datenschluessel nicht lesbar: " + pfad);
        char puffer[kHoechstensLesen];
        datei.read(puffer, sizeof puffer);
        const auto gelesen = static_cast<std::size_t>(datei.gcount());
        const bool gueltig = !datei.bad() && kx7::aes_ctr::parse_key(std::string_view(puffer, gelesen), key_);
        kx7::aes_ctr::wipe(puffer, sizeof puffer);
        if (!gueltig)
            py::raise(PyExc_ValueError, "Datenschluessel ungueltig (erwartet werden 16 druckbare ASCII-Zeichen "
                                        "ohne Leerzeichen): " + pfad);
    }
    ~Datenschluessel() { kx7::aes_ctr::wipe(key_.data(), key_.size()); }
    Datenschluessel(const Datenschluessel&) = delete;
    Datenschluessel& operator=(const Datenschluessel&) = delete;

    const kx7::aes_ctr::Key& key() const { return key_; }

private:
    kx7::aes_ctr::Key key_{};
};

// Both directions apply the same keystream, from counter 1 on every call.
py::Object chiffre(const char* methode, const py::Object& string) {
    if (!string.isinstance(py::builtin("str")))
        py::raise_type_error(std::string(methode) + " erwartet einen Bytetext (str), nicht " +
                             string.type().get("__name__").as_string());
    Datenschluessel schluessel;
    return py::Object(kx7::aes_ctr::apply(schluessel.key(), string.as_string()));
}

}  // namespace

py::Object Lade_verschluesseln(py::Object, py::Object string) { return chiffre("verschluesseln", string); }

py::Object Lade_entschluesseln(py::Object, py::Object string) { return chiffre("entschluesseln", string); }

}  // namespace kx7::lade
