/*
 * Checks the text encodings in both directions: percent escapes, hex, Base64 and GB18030. Most
 * tables run each row forward and back, so an encoder and its decoder cannot drift apart
 * unnoticed. Decoders for hex, Base64 and GB18030 answer nullopt for broken input, whereas
 * percentUnescape leaves a broken escape as it stands.
 */
#include "kit/foundation/encoding.h"

#include <gtest/gtest.h>

namespace kit {
namespace encoding_test {
namespace {

TEST(EncodingTest, PercentEscapeKeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Escaping works on UTF-8 bytes, not characters: 中 is the three bytes E4 B8 AD and so becomes
    // three escapes.
    const Case cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"1+1=2&x", "1%2B1%3D2%26x"},
        {"/?#[]@!$'()*,;:", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A"},
        {"中", "%E4%B8%AD"},
        {"%", "%25"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEscape(c.text), c.escaped);
        EXPECT_EQ(percentUnescape(c.escaped), c.text);
    }
    EXPECT_EQ(percentEscape(std::string("\x00\xff", 2)), "%00%FF");
    EXPECT_EQ(percentUnescape("a+b%zz%4"), "a+b%zz%4");  // "+" and broken escapes stay
    EXPECT_EQ(percentUnescape("%e4%b8%ad"), "中");
}

TEST(EncodingTest, Hex) {
    const std::string bytes("\x00\x0f\xa5\xff", 4);
    EXPECT_EQ(hexUpper(bytes), "000FA5FF");
    EXPECT_EQ(hexLower(bytes), "000fa5ff");
    EXPECT_EQ(fromHex("000fA5FF"), bytes);
    EXPECT_EQ(fromHex(""), std::string());
    // Two digits make a byte, so an odd count is refused, not padded.
    EXPECT_EQ(fromHex("0A1"), std::nullopt);
    EXPECT_EQ(fromHex("0G"), std::nullopt);
}

TEST(EncodingTest, Base64FollowsRfc4648) {
    struct Case {
        const char* bytes;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(c.bytes), c.encoded);
        EXPECT_EQ(base64Decode(c.encoded), c.bytes);
    }
    // The 16 bits split into 62, 63 and, with two zero bits added, 60, which are "+", "/" and "8".
    // This fixes the standard alphabet, not the URL-safe one.
    EXPECT_EQ(base64Encode(std::string("\xfb\xff", 2)), "+/8=");
    EXPECT_EQ(base64Decode("Zm9vYg"), "foob");  // padding left out
    // In turn: a space, a letter after padding, a lone character whose six bits cannot fill a
    // byte, too much padding twice, and a character outside the alphabet.
    for (const char* broken : {"Zm9v YmFy", "Zg=a", "Z", "Zg===", "Zm9vY===", "Zm$v"}) {
        EXPECT_EQ(base64Decode(broken), std::nullopt) << broken;
    }
}

TEST(EncodingTest, GB18030ByteCounts) {
    struct Case {
        const char* text;
        std::size_t bytes;
    };
    // Sizes add up per character: 中文abc is two characters of two bytes and three of one, so 7.
    const Case cases[] = {
        {"", 0},  {"abc", 3}, {"中", 2}, {"中文abc", 7},
        {"€", 2}, {"😀", 4},   {"𠮷", 4},  // outside the two-byte range: four bytes
    };
    for (const auto& c : cases) {
        const std::string encoded = toGB18030(c.text);
        EXPECT_EQ(encoded.size(), c.bytes) << c.text;
        EXPECT_EQ(fromGB18030(encoded), c.text);
    }
    EXPECT_EQ(toGB18030("中"), "\xD6\xD0");
    // printf '😀𠮷€' | iconv -f UTF-8 -t GB18030 | xxd -p -u
    EXPECT_EQ(toGB18030("😀𠮷€"), "\x94\x39\xFC\x36\x95\x34\xB2\x35\xA2\xE3");
    EXPECT_EQ(fromGB18030("\x94\x39\xFC\x36\x95\x34\xB2\x35\xA2\xE3"), "😀𠮷€");
    EXPECT_EQ(fromGB18030("\xC4\xE3\xBA\xC3"), "你好");
}

TEST(EncodingTest, GB18030RejectsWhatItCannotConvert) {
    EXPECT_EQ(fromGB18030("\x81"), std::nullopt);       // a lead byte without its trail
    EXPECT_EQ(fromGB18030("a\x81\x20"), std::nullopt);  // an illegal trail byte
    // One bad byte drops the whole text, the valid "ok" included; unlike the decoder, the encoder
    // reports this as an empty string.
    EXPECT_EQ(toGB18030("ok\xFF"), "");                 // malformed UTF-8
}

}  // namespace
}  // namespace encoding_test
}  // namespace kit
