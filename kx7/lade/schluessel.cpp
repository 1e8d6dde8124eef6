// The cipher methods: AES-128 in counter mode under the data key, which is a
// setting of the application-data directory, read anew for every call.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kx7/common/aes_ctr.h"
#include "kx7/common/paths.h"
#include "kx7/lade/lade.h"
#include "py/text.h"

namespace kx7::lade {

std::string schluesseldatei() {
    py::Object app_data = py::module().get("GetCwd")().call("get_app_data_dir");
    return kx7::fs_path(app_data.as_string() + "settings/datenschluessel");
}

namespace {

// The key file can hold 16 characters and a line end; more than this is no key.
constexpr std::size_t kHoechstensLesen = 64;


// Holds the data key while one cipher operation runs and wipes it afterwards.
// The key file is read with plain read() into a buffer on the stack, which is
// wiped too: no stream buffer is left holding a copy. Error texts name the
// key file, never its content.
class Datenschluessel {
public:
    Datenschluessel() {
        const std::string pfad = schluesseldatei();
        // Not blocking: a pipe or device at the key path is no key and must not hang the call.
        const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) py::raise(PyExc_IOError, "Datenschlüssel nicht lesbar: " + pfad);
        struct stat info {};
        char puffer[kHoechstensLesen];
        std::size_t gelesen = 0;
        bool lesbar = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        while (lesbar && gelesen < sizeof puffer) {
            const ssize_t n = ::read(fd, puffer + gelesen, sizeof puffer - gelesen);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                lesbar = n == 0;
                break;
            }
            gelesen += static_cast<std::size_t>(n);
        }
        ::close(fd);
        const bool gueltig = lesbar && kx7::aes_ctr::parse_key(std::string_view(puffer, gelesen), key_);
        kx7::aes_ctr::wipe(puffer, sizeof puffer);
        if (!lesbar) py::raise(PyExc_IOError, "Datenschlüssel nicht lesbar: " + pfad);
        if (!gueltig)
            py::raise(PyExc_ValueError, "Datenschlüssel ungültig (erwartet werden 16 druckbare ASCII-Zeichen "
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
    const std::string_view daten = py::bytes_of(string);
    return py::str_filled(daten.size(), [&](char* out) { kx7::aes_ctr::apply_into(schluessel.key(), daten, out); });
}

}  // namespace

py::Object Lade_verschluesseln(py::Object, py::Object string) { return chiffre("verschluesseln", string); }

py::Object Lade_entschluesseln(py::Object, py::Object string) { return chiffre("entschluesseln", string); }

}  // namespace kx7::lade
