/*
 * Tests AES-128 in counter mode from the single block up to whole texts. One published vector
 * fixes the block cipher; the stream tests then use that same cipher to compute the keystream they
 * expect, block by block. Key parsing is tested apart, on texts that are nearly valid.
 */
#include "kx7/common/aes_ctr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kx7::aes_ctr::Block;
using kx7::aes_ctr::Key;

Key key_from_text(const std::string& text) {
    Key key{};
    EXPECT_TRUE(kx7::aes_ctr::parse_key(text, key));
    return key;
}

// The number fills the last four bytes, highest first, and the other twelve stay zero: 256 gives
// b[14] = 1 and b[15] = 0.
Block counter(unsigned value) {
    Block b{};
    b[12] = static_cast<std::uint8_t>(value >> 24);
    b[13] = static_cast<std::uint8_t>(value >> 16);
    b[14] = static_cast<std::uint8_t>(value >> 8);
    b[15] = static_cast<std::uint8_t>(value);
    return b;
}

std::string keystream_block(const Key& key, unsigned counter_value) {
    Block b = kx7::aes_ctr::encrypt_block(key, counter(counter_value));
    return std::string(b.begin(), b.end());
}

const Key kTestKey = key_from_text("Qx7!mZ2#pL9$wK4&");

TEST(AesBlock, MatchesTheFips197Aes128Vector) {
    Key key{};
    Block plain{};
    // The plaintext bytes run 00, 11, 22 up to FF, since 15 * 0x11 = 255; the key bytes run 00 to
    // 0F.
    for (int i = 0; i < 16; ++i) {
        key[i] = static_cast<std::uint8_t>(i);
        plain[i] = static_cast<std::uint8_t>(i * 0x11);
    }
    const Block expected{0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30,
                         0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a};
    EXPECT_EQ(kx7::aes_ctr::encrypt_block(key, plain), expected);
}

TEST(AesCtr, KeystreamIsTheEncryptedCounterFromOne) {
    // Zero bytes in give the keystream itself.
    const std::string stream = kx7::aes_ctr::apply(kTestKey, std::string(17, '\0'));
    ASSERT_EQ(stream.size(), 17u);
    EXPECT_EQ(stream.substr(0, 16), keystream_block(kTestKey, 1));
    // The 17th byte is the first byte of the second block's keystream.
    EXPECT_EQ(stream[16], keystream_block(kTestKey, 2)[0]);
}

// The block at index n uses counter n + 1, so index 255 is the first whose counter, 256, no longer
// fits in the lowest byte.
TEST(AesCtr, CounterCarriesBigEndianIntoTheNextByte) {
    const std::string stream = kx7::aes_ctr::apply(kTestKey, std::string(257 * 16, '\0'));
    EXPECT_EQ(stream.substr(254 * 16, 16), keystream_block(kTestKey, 255));
    EXPECT_EQ(stream.substr(255 * 16, 16), keystream_block(kTestKey, 256));  // 00..01 00
    EXPECT_EQ(stream.substr(256 * 16, 16), keystream_block(kTestKey, 257));
}

// The same call encrypts and decrypts, which works only if each call restarts the counter. A
// shorter text gives a prefix of the longer one's result, as a byte's keystream depends on its
// position alone.
TEST(AesCtr, EveryCallStartsAgainAndRoundTrips) {
    const std::string plain = "[\"1.0\", \"[{\\\"teiler\\\": 0}]\", \"Kurs \xc3\xbc\"]";
    const std::string once = kx7::aes_ctr::apply(kTestKey, plain);
    EXPECT_EQ(once.size(), plain.size());
    EXPECT_NE(once, plain);
    EXPECT_EQ(kx7::aes_ctr::apply(kTestKey, plain), once);
    EXPECT_EQ(kx7::aes_ctr::apply(kTestKey, once), plain);
    EXPECT_EQ(kx7::aes_ctr::apply(kTestKey, plain.substr(0, 16)), once.substr(0, 16));
    EXPECT_EQ(kx7::aes_ctr::apply(kTestKey, ""), "");
}

// A refused text must leave none of its characters in the key, not even when the first sixteen
// were good.
TEST(DataKey, ParsesOnlySixteenPrintableCharactersAndOneLineEnd) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"Qx7!mZ2#pL9$wK4&", true},
        {"Qx7!mZ2#pL9$wK4&\n", true},
        {"Qx7!mZ2#pL9$wK4&\r\n", true},
        {"Qx7!mZ2#pL9$wK4", false},        // 15 characters
        {"Qx7!mZ2#pL9$wK4&a", false},      // 17 characters
        {"Qx7!mZ2#pL9$wK4&\n\n", false},   // two line ends
        {"Qx7!mZ2 pL9$wK4&", false},       // a blank
        {"Qx7!mZ2\tpL9$wK4&", false},      // a tab
        {"Qx7!mZ2\x7fpL9$wK4&", false},    // DEL
        {"Qx7!mZ2\xc3\xbcL9$wK4&", false}, // not ASCII
        {"", false},
    };
    for (const Case& c : cases) {
        Key key{};
        EXPECT_EQ(kx7::aes_ctr::parse_key(c.text, key), c.valid) << c.text;
        // Cutting at 16 drops the line end: the \r\n case has 18 characters, of which the key
        // holds the first 16.
        if (c.valid)
            EXPECT_EQ(std::string(key.begin(), key.end()), c.text.substr(0, 16));
        else
            EXPECT_EQ(key, Key{}) << c.text;
    }
}

}  // namespace
