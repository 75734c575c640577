// The server's half of what client and server must agree on, held against the
// client's own code: the signature and the password cipher.

#include <gtest/gtest.h>

#include "common/encrypt_des.h"
#include "key_settings.h"
#include "request_signature.h"
#include "wire_cipher.h"

namespace standin {
namespace client_agreement_test {
namespace {

using Values = std::map<std::string, std::string>;

TEST(RequestSignature, SignsInTheClientsKeyOrderWithRawValues) {
    // The client's own worked example: its gateway signs these pairs so.
    const Values home{{"OPT", "122"}, {"_t", "2023-11-15 06:13:20"},
                      {"body", ""},   {"deviceType", "ios"},
                      {"id", ""},     {"_s", "7a8bd43561afe1c42d0d1ec90ce356b0"}};
    EXPECT_EQ(RequestSignature::signingText(home), "OPT=122&_t=2023-11-15 06:13:20&body=&deviceType=ios&id=");
    EXPECT_TRUE(RequestSignature::verify(home, "pW7nXc3vTq9mRb2s"));
    EXPECT_FALSE(RequestSignature::verify(home, "pW7nXc3vTq9mRb2t"));

    // Digits, upper case, "_", lower case; a character outside the basic
    // plane sorts before U+FF21, as UTF-16 code units do (and bytes do not).
    const Values keys{{"userId", "7"}, {"pageSize", "20"},  {"id", "3"},      {"currPage", "1"},
                      {"body", ""},    {"OPT", "10"},       {"_t", "t"},      {"9lives", "9"},
                      {"\uFF21", "w"}, {"\U0001F600", "s"}, {"_s", "ignored"}};
    EXPECT_EQ(RequestSignature::signingText(keys),
              "9lives=9&OPT=10&_t=t&body=&currPage=1&id=3&pageSize=20&userId=7&\U0001F600=s&\uFF21=w");

    Values tampered = home;
    tampered["deviceType"] = "android";
    EXPECT_FALSE(RequestSignature::verify(tampered, "pW7nXc3vTq9mRb2s"));
    Values unsigned_ = home;
    unsigned_.erase("_s");
    EXPECT_FALSE(RequestSignature::verify(unsigned_, "pW7nXc3vTq9mRb2s"));
}

TEST(WireCipher, MatchesTheClientsCipherUnderTheSettingsKey) {
    const std::string key = KeySettings::load(KeySettings::defaultFile()).cipherKey;
    const WireCipher cipher(key);
    // printf demo1234 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
    EXPECT_EQ(cipher.encrypt("demo1234"), "B270BE3A20FDB02CF3818D315994F026");
    const char* texts[] = {"demo1234", "", "1234567", "12345678", "中文密码", "密码😀x", " spaced "};
    for (const char* text : texts) {
        const std::string sent = mw::encryptDES::encrypt3DES(text, key);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(cipher.encrypt(text), sent) << text;
    }
    // Only the first 8 bytes of the key count, on both sides.
    EXPECT_EQ(WireCipher(key.substr(0, 8) + "whatever").encrypt("demo1234"), cipher.encrypt("demo1234"));
    EXPECT_THROW(WireCipher("short"), std::invalid_argument);
}

TEST(WireCipher, DeciphersWhatTheClientSends) {
    const std::string key = KeySettings::load(KeySettings::defaultFile()).cipherKey;
    const WireCipher cipher(key);
    for (const char* text : {"demo1234", "1234567", "12345678", "中文密码", "密码😀x", " spaced "}) {
        const std::string sent = mw::encryptDES::encrypt3DES(text, key);
        EXPECT_EQ(cipher.decrypt(sent), text) << text;
        std::string lower = sent;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(cipher.decrypt(lower), text) << text;
    }

    const std::string good = cipher.encrypt("demo1234");
    struct Case {
        const char* name;
        std::string hex;
    };
    const Case refused[] = {
        {"empty", ""},
        {"the password in the clear", "demo1234"},
        {"not whole blocks", good.substr(0, good.size() - 2)},
        {"not hexadecimal", std::string(good.size() - 1, 'A') + "G"},
        // The first block alone ends in "4" (0x34), not in padding.
        {"padding cut off", good.substr(0, 16)},
        {"another key", WireCipher("87654321").encrypt("demo1234")},
    };
    for (const auto& c : refused) EXPECT_EQ(cipher.decrypt(c.hex), std::nullopt) << c.name;
}

}  // namespace
}  // namespace client_agreement_test
}  // namespace standin
