/*
 * Encrypts through libcrypto with a fresh context per call, so no cipher state survives from one
 * call to the next. Both apply_into and encrypt_block get their context from new_context and push
 * the bytes through update; apply only allocates the result first. Libcrypto failures surface as
 * std::runtime_error, while parse_key reports bad text by its return value.
 */
#include "kx7/common/aes_ctr.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace kx7::aes_ctr {

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// iv is the starting counter block in counter mode and null for ECB, which takes none.
Ctx new_context(const EVP_CIPHER* cipher, const Key& key, const unsigned char* iv) {
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, key.data(), iv) != 1)
        throw std::runtime_error("AES-128: libcrypto could not set up the cipher");
    return ctx;
}

// Runs the whole input through one context, in pieces that fit an int.
void update(EVP_CIPHER_CTX* ctx, const unsigned char* in, std::size_t size, unsigned char* out) {
    constexpr std::size_t kPiece = 1 << 30;
    while (size > 0) {
        const int n = static_cast<int>(size < kPiece ? size : kPiece);
        int written = 0;
        // Counter mode yields a byte per input byte, but ECB holds back a partial block, so input
        // there must be a multiple of 16.
        if (EVP_EncryptUpdate(ctx, out, &written, in, n) != 1 || written != n)
            throw std::runtime_error("AES-128: libcrypto could not encrypt");
        in += n;
        out += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

void apply_into(const Key& key, std::string_view data, char* out) {
    // libcrypto's counter mode increases the whole 16-byte block big-endian.
    Block counter{};
    counter[15] = 1;
    Ctx ctx = new_context(EVP_aes_128_ctr(), key, counter.data());
    update(ctx.get(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
           reinterpret_cast<unsigned char*>(out));
}

std::string apply(const Key& key, std::string_view data) {
    std::string out(data.size(), '\0');
    apply_into(key, data, out.data());
    return out;
}

Block encrypt_block(const Key& key, const Block& block) {
    Ctx ctx = new_context(EVP_aes_128_ecb(), key, nullptr);
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    Block out{};
    update(ctx.get(), block.data(), block.size(), out.data());
    return out;
}

bool parse_key(std::string_view text, Key& key) {
    key.fill(0);
    // "\r\n" is tested first: stripping only "\n" from an 18-character text would leave 17 and
    // fail the length check.
    if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n")
        text.remove_suffix(2);
    else if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    if (text.size() != key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 33 || c > 126) {
            // Clears the characters already copied before the bad one.
            key.fill(0);
            return false;
        }
        key[i] = c;
    }
    return true;
}

// Unlike a plain memset, OPENSSL_cleanse is not optimised away when the buffer is never read
// again.
void wipe(void* data, std::size_t size) { OPENSSL_cleanse(data, size); }

}  // namespace kx7::aes_ctr
