// The cipher of the lesson-module files: AES-128 in counter mode.
//
// The counter block is sixteen bytes read as one unsigned big-endian number,
// starting at 1 (fifteen zero bytes, then the byte 1) and increased by one
// per 16-byte block. Every call starts again at 1 and nothing is stored with
// the data, so encryption and decryption are the same operation and the same
// input always gives the same output.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kx7::aes_ctr {

using Key = std::array<std::uint8_t, 16>;
using Block = std::array<std::uint8_t, 16>;

// The data XORed with the keystream of `key`: as many bytes as `data` has.
std::string apply(const Key& key, std::string_view data);
// The same into `out`, which has room for data.size() bytes.
void apply_into(const Key& key, std::string_view data, char* out);

// One block encrypted with AES-128 (no mode): what each counter block becomes.
Block encrypt_block(const Key& key, const Block& block);

// The data key as a settings file holds it: exactly 16 printable ASCII
// characters without blanks (codes 33 to 126), optionally followed by one
// line end ("\n" or "\r\n"). The key bytes are the character codes in order.
// Returns false for anything else and leaves `key` zeroed then.
bool parse_key(std::string_view text, Key& key);

// Overwrites key material so that it does not linger in memory.
void wipe(void* data, std::size_t size);

}  // namespace kx7::aes_ctr
