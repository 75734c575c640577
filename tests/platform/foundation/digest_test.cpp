/*
 * Holds the digest, key derivation and secret-handling functions to fixed expected results.
 * Digests come back as hex text, while derived keys are raw bytes that pass through hexLower
 * before they are compared. The last test looks at memory directly, so the order of its steps
 * matters.
 */
#include "kit/foundation/digest.h"

#include <gtest/gtest.h>

#include "kit/foundation/encoding.h"

namespace kit {
namespace digest_test {
namespace {

TEST(DigestTest, Md5MatchesRfc1321Vectors) {
    struct Case {
        std::string bytes;
        const char* digest;
    };
    // The 80-digit row is longer than MD5's 64-byte block, so it also covers input hashed in
    // several steps. The row with a zero byte passes its length, as a plain literal would end at
    // that byte.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},  // every byte counts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(md5Hex(c.bytes), c.digest) << c.bytes;
    }
}

TEST(DigestTest, Pbkdf2Sha256MatchesKnownVectors) {
    struct Case {
        std::string secret;
        std::string salt;
        int iterations;
        std::size_t length;
        const char* derived;
    };
    // python3 -c "import hashlib;print(hashlib.pbkdf2_hmac('sha256',b'passwd',b'salt',1,64).hex())"
    // python3 -c "import hashlib;print(hashlib.pbkdf2_hmac('sha256',b'Password',b'NaCl',80000,64).hex())"
    // python3 -c "import hashlib;print(hashlib.pbkdf2_hmac('sha256',b'0,1,2,5,8',bytes(16),100000,32).hex())"
    const Case cases[] = {
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
        {"0,1,2,5,8", std::string(16, '\0'), 100000, 32,
         "d87855e5a5070f6e6c5728656a12b63eb8796fa1bb19c3a8505ba05e902585ca"},
    };
    // SHA-256 gives 32 bytes at a time, so the rows asking for 64 need a second derived block
    // joined to the first; their hex is 128 digits long.
    for (const auto& c : cases) {
        EXPECT_EQ(hexLower(pbkdf2Sha256(c.secret, c.salt, c.iterations, c.length)), c.derived) << c.secret;
    }
}

TEST(DigestTest, SecretsCompareWholeAndWipeToNothing) {
    struct Case {
        std::string a;
        std::string b;
        bool same;
    };
    const Case cases[] = {
        {"", "", true},
        {"abc", "abc", true},
        {"abc", "abd", false},
        {"abc", "ab", false},  // a prefix is not the secret
        {std::string("a\0b", 3), std::string("a\0c", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(sameSecret(c.a, c.b), c.same) << c.a << " / " << c.b;

    // Long enough to live on the heap, so that data() points to a buffer which shrinking the
    // string leaves in place, with its capacity unchanged.
    std::string secret = "pa55word and then some more to leave the small buffer";
    secret.resize(4);  // the rest still lies in the buffer
    const char* buffer = secret.data();
    const std::size_t capacity = secret.capacity();
    wipe(secret);
    EXPECT_TRUE(secret.empty());
    ASSERT_EQ(secret.data(), buffer);  // wiped in place, not moved away
    // Reads the full capacity, past the string's end, so the tail cut off by resize() must be zero
    // too. The assertion above has to come first: had the string changed buffers, this pointer
    // could dangle.
    EXPECT_EQ(std::string(buffer, capacity), std::string(capacity, '\0'));

    EXPECT_EQ(randomBytes(32).size(), 32u);
    // Two independent draws of 16 random bytes match with a chance of one in 2^128, so equality
    // means the bytes are not random.
    EXPECT_NE(randomBytes(16), randomBytes(16));
}

}  // namespace
}  // namespace digest_test
}  // namespace kit
