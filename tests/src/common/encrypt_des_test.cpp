#include "common/encrypt_des.h"

#include <gtest/gtest.h>

#include "kit/foundation/bundle.h"
#include "kit/foundation/encoding.h"
#include "kit/testing/environment.h"

namespace mw {
namespace encrypt_des_test {
namespace {

class EncryptDESTest : public kit::testing::TestCase {};

TEST_F(EncryptDESTest, KeyComesFromTheSettings) {
    EXPECT_EQ(cipherKey(), "hQ3tVn8sLk2YbAx6");
    kit::Bundle::main().overrideSetting("cipherKey", "another-key");
    EXPECT_EQ(cipherKey(), "another-key");
}

TEST_F(EncryptDESTest, AKeyShorterThanTheCipherNeedsIsRefused) {
    // A missing setting must never encipher under zero bytes without a word.
    const std::string good = encryptDES::encrypt3DES("secret", cipherKey());
    for (const std::string key : {"", "1234567", "中文"}) {
        EXPECT_EQ(encryptDES::encrypt3DES("secret", key), "") << key;
        EXPECT_EQ(encryptDES::decrypt3DES(good, key), "") << key;
    }
    EXPECT_EQ(encryptDES::encrypt3DES("secret", "12345678").size(), 16u);
}

TEST_F(EncryptDESTest, MatchesDesEcbWithPkcs7UnderTheFirstEightKeyBytes) {
    // Reference values from an independent DES-ECB implementation, key "hQ3tVn8s": printf TEXT |
    // iconv -f UTF-8 -t GB18030 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
    struct Case {
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"", "F3818D315994F026"},
        {"abc", "10122F029B2068FB"},
        {"1234567", "5183D2A8DE03D5EC"},
        {"12345678", "766CB7AF12263CC2F3818D315994F026"},
        {"中文", "01E041D55CF677B2"},  // GB18030 bytes D6D0 CEC4
        {"𠮷", "AEA965FB325456BF"},    // four GB18030 bytes, 9534B235
        {"密码abc123!", "55BE21BB3114C6D78FCE7C9CA496CA47"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encryptDES::encrypt3DES(c.plain, cipherKey()), c.cipher) << c.plain;
        EXPECT_EQ(encryptDES::decrypt3DES(c.cipher, cipherKey()), c.plain) << c.plain;
    }
}

TEST_F(EncryptDESTest, CipherLengthFollowsTheGB18030ByteCount) {
    struct Case {
        const char* plain;
        std::size_t gbBytes;
    };
    const Case cases[] = {
        {"", 0},
        {"1234567", 7},
        {"12345678", 8},
        {"中文中文", 8},
        {"中文中", 6},
        {"𠮷𠮷", 8},  // four bytes each outside the two-byte range
        {"密码abc123!", 11},
        {"gesture,0,1,2,5,8 with spaces and 中文", 38},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(kit::toGB18030(c.plain).size(), c.gbBytes) << c.plain;
        const std::string cipher = encryptDES::encrypt3DES(c.plain, cipherKey());
        EXPECT_EQ(cipher.size(), 16 * (c.gbBytes / 8 + 1)) << c.plain;
        EXPECT_EQ(cipher.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(encryptDES::decrypt3DES(cipher, cipherKey()), c.plain);
    }
}

// The padded password is written once, into a buffer made at its full size:
// one grown by appending the padding would have left the password behind in
// the buffer it outgrew. A grown buffer at least doubles; one made to measure
// holds the padded bytes and little more.
TEST_F(EncryptDESTest, ThePasswordIsPaddedInABufferMadeAtItsFullSize) {
    for (const std::size_t length : {0u, 7u, 16u, 17u, 23u, 24u, 40u, 100u, 1000u}) {
        SCOPED_TRACE(length);
        const std::string bytes(length, 'p');
        const std::string result = encryptDES::padded(bytes);
        const std::size_t padding = 8 - length % 8;
        ASSERT_EQ(result.size(), length + padding);
        EXPECT_EQ(result.substr(0, length), bytes);
        EXPECT_EQ(result.substr(length), std::string(padding, static_cast<char>(padding)));
        if (length >= 16) {
            EXPECT_LT(result.capacity(), 2 * length);
        }
    }
}

TEST_F(EncryptDESTest, OnlyTheFirstEightKeyCharactersCount) {
    const std::string key = cipherKey();
    const std::string sameStart = key.substr(0, 8) + "something else";
    EXPECT_EQ(encryptDES::encrypt3DES("123456", key), encryptDES::encrypt3DES("123456", sameStart));
    std::string otherStart = key;
    otherStart[7] = otherStart[7] == 'x' ? 'y' : 'x';
    EXPECT_NE(encryptDES::encrypt3DES("123456", key), encryptDES::encrypt3DES("123456", otherStart));
    // Decryption reads lower-case digits too.
    const std::string cipher = encryptDES::encrypt3DES("123456", key);
    std::string lower = cipher;
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    EXPECT_EQ(encryptDES::decrypt3DES(lower, key), "123456");
}

TEST_F(EncryptDESTest, ForeignCipherTextDecryptsToEmpty) {
    const std::string key = cipherKey();
    const std::string good = encryptDES::encrypt3DES("secret", key);
    for (const std::string& bad : {std::string(""), std::string("XYZ"), good.substr(0, 15),
                                   good.substr(0, 14), std::string("0123456789ABCDEF")}) {
        EXPECT_EQ(encryptDES::decrypt3DES(bad, key), "") << bad;
    }
    EXPECT_NE(encryptDES::decrypt3DES(good, "wrongkey"), "secret");
}

}  // namespace
}  // namespace encrypt_des_test
}  // namespace mw
