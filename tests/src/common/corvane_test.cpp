/*
 * Checks the text helpers: an MD5 digest in hexadecimal, tests for empty and blank text, and
 * format checks for e-mail addresses and mobile numbers. The format checks judge the whole text,
 * so a valid part inside a longer one is refused.
 */
#include "common/corvane.h"

#include <gtest/gtest.h>

namespace mw {
namespace corvane_test {
namespace {

TEST(CorvaneTest, Md5IsLowerCaseHexOfUtf8Bytes) {
    EXPECT_EQ(Corvane::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Corvane::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Corvane::md5("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
    // The digest stops at a zero byte, as it always has.
    EXPECT_EQ(Corvane::md5(std::string("abc\0def", 7)), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(CorvaneTest, EmptyAndBlank) {
    EXPECT_TRUE(Corvane::isEmpty(""));
    EXPECT_FALSE(Corvane::isEmpty(" "));
    // Blank covers more than ASCII white space: U+3000 is the full-width space used in Chinese
    // text.
    for (const char* blank : {"", " ", "\t\n", "\u3000"}) {
        EXPECT_TRUE(Corvane::isBlank(blank)) << blank;
    }
    EXPECT_FALSE(Corvane::isBlank(" a "));
}

TEST(CorvaneTest, EmailIsAWholeTextMatch) {
    EXPECT_TRUE(Corvane::isEmail("li.lei+p2p@mail.example.cn"));
    EXPECT_TRUE(Corvane::isEmail("A_B%c@x-y.COM"));
    // The host needs a dot and a top level after it, so a bare host name is refused.
    EXPECT_FALSE(Corvane::isEmail("name@host"));
    EXPECT_FALSE(Corvane::isEmail("name@host.comcn"));  // top level of 2 to 4 letters
    EXPECT_FALSE(Corvane::isEmail(" a@b.cn"));
    EXPECT_FALSE(Corvane::isEmail(""));
}

TEST(CorvaneTest, PhoneRanges) {
    struct Case {
        const char* number;
        bool valid;
    };
    // Eleven digits starting with 1 are not enough, as the leading digits decide too: 182 passes
    // while 181 and 184 do not.
    const Case cases[] = {
        {"13012345678", true},   {"13912345678", true},  {"15012345678", true},  {"15912345678", true},
        {"18012345678", true},   {"18212345678", true},  {"18912345678", true},  {"13491234567", true},
        {"14712345678", false},  // second and third digits 4 and 7
        {"15412345678", false},  {"18112345678", false}, {"18412345678", false}, {"17012345678", false},
        {"1301234567", false},  // ten digits
        {"130123456789", false}, {"23012345678", false}, {"1301234567a", false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Corvane::isPhone(c.number), c.valid) << c.number;
    }
}

}  // namespace
}  // namespace corvane_test
}  // namespace mw
