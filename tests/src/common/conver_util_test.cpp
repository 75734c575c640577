/*
 * Checks conversions between raw bytes and text: hexadecimal both ways, and Base64 broken up by
 * spaces. The hexadecimal writers differ in letter case and in whether a zero byte ends the input,
 * so they cannot stand in for one another.
 */
#include "common/conver_util.h"

#include <gtest/gtest.h>

namespace mw {
namespace conver_util_test {
namespace {

TEST(ConverUtilTest, HexBothWays) {
    // The length is given because the first byte is zero and would otherwise end the string at
    // once.
    const std::string bytes("\x00\x0a\xab\xff", 4);
    EXPECT_EQ(ConverUtil::NSDataToHexString(bytes), "000AABFF");
    EXPECT_EQ(ConverUtil::NSDataToHexString(""), "");
    EXPECT_EQ(ConverUtil::hexStrToNSData("000aABff"), bytes);
    EXPECT_EQ(ConverUtil::hexStrToNSData("0A1"), "\x0a");  // a last odd character is ignored
    EXPECT_EQ(ConverUtil::hexStrToNSData("1"), "");
    EXPECT_EQ(ConverUtil::hexStrToNSData("1G"), "\x01");  // leading hexadecimal digits of the pair
}

TEST(ConverUtilTest, Base64WithASpaceEverySixtyCharacters) {
    struct Case {
        std::size_t bytes;
        std::size_t length;
        std::size_t spaces;
    };
    // A space follows every full 45 input bytes, even at the very end. Both 44 and 45 bytes encode
    // to 60 characters, but 44 ends in padding and gets no space, while 45 gets one and is 61
    // long.
    const Case cases[] = {
        {0, 0, 0}, {1, 4, 0}, {44, 60, 0}, {45, 61, 1}, {46, 65, 1}, {90, 122, 2}, {92, 126, 2},
    };
    for (const auto& c : cases) {
        const std::string encoded = ConverUtil::base64Encoding(std::string(c.bytes, 'x'));
        EXPECT_EQ(encoded.size(), c.length) << c.bytes;
        EXPECT_EQ(static_cast<std::size_t>(std::count(encoded.begin(), encoded.end(), ' ')), c.spaces);
    }
    const std::string fortyFive = ConverUtil::base64Encoding(std::string(45, 'x'));
    EXPECT_EQ(fortyFive.back(), ' ');
    const std::string fortySix = ConverUtil::base64Encoding(std::string(46, 'x'));
    // The 46th byte starts a new group after the space, and its two missing bytes become "==".
    EXPECT_EQ(fortySix.substr(60), " eA==");
    EXPECT_EQ(ConverUtil::base64Encoding("foobar"), "Zm9vYmFy");
    // seq -s '' 10 54 | tr -d '\n' | base64 -w60 | tr '\n' ' '
    EXPECT_EQ(
        ConverUtil::base64Encoding("10111213141516171819202122232425262728293031323334353637383940414243"
                                   "4445464748495051525354"),
        "MTAxMTEyMTMxNDE1MTYxNzE4MTkyMDIxMjIyMzI0MjUyNjI3MjgyOTMwMzEz "
        "MjMzMzQzNTM2MzczODM5NDA0MTQyNDM0NDQ1NDY0NzQ4NDk1MDUxNTI1MzU0 ");
}

TEST(ConverUtilTest, ByteStringsToHex) {
    // The literal is split because "\xabc" would be read as one escape. Reading stops at the zero
    // byte, so "ignored" adds nothing.
    EXPECT_EQ(ConverUtil::parseByte2HexString("\x01\xab"
                                              "c\0ignored"),
              "01ab63");
    EXPECT_EQ(ConverUtil::parseByteArray2HexString("\x01\xab"
                                                   "c"),
              "01AB63");
    EXPECT_EQ(ConverUtil::parseByte2HexString(nullptr), "");
    EXPECT_EQ(ConverUtil::parseHexToByteArray("01aBfF"), std::string("\x01\xab\xff"));
    EXPECT_EQ(ConverUtil::parseHexToByteArray("0"), "");
}

}  // namespace
}  // namespace conver_util_test
}  // namespace mw
