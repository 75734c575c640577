/*
 * Checks the text rules for personal data: identity card numbers, region codes, masking, mobile
 * numbers and email addresses. The functions under test are static and take plain text, so most
 * tests are tables of inputs with the expected answer. Several rows differ from a valid one in a
 * single respect, so a failure points to one rule.
 */
#include "common/string_user_info.h"

#include <gtest/gtest.h>

#include "kit/foundation/date_format.h"

namespace mw {
namespace string_user_info_test {
namespace {

TEST(StringUserInfoTest, IdentityCardCheck) {
    const kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
    struct Case {
        const char* number;
        bool valid;
    };
    // The check character comes from a weighted sum of the first 17 digits, modulo 11. For
    // 11010519900307123 the sum is 190, the remainder 3 and the character 9, so an ending of 8
    // fails. Rows marked as having the right check character can fail only on their date or
    // region. The 15-character 110105900307123 widens to those same 17 digits.
    const Case cases[] = {
        {"110105199003071239", true},   {"11010519001231123X", true},  // check character ten
        {"11010519001231123x", false},                                 // a lower-case x never equals it
        {"110105199003071238", false},                                 // wrong check character
        {"110105199002301231", false},                                 // 30 February, right check character
        {"440304200002290014", true},                                  // 29 February of a leap year
        {"440304199902290014", false},                                 // ... and of another year
        {"110105190013011239", false},                                 // month 13
        {"990105199003071232", false},  // unknown region, right check character
        {"110105900307123", true},      // 15 characters: widened with "19" and a check character
        {"110105900230123", false},     // 15 characters, 30 February
        {"990105900307123", false},     // 15 characters, unknown region
        {"11010590030712a", false},     {"11010519900307123", false},  // 17 characters
        {"1101051990030712399", false}, {"", false},
        {"11010519900307123中", false},  // 18 UTF-16 units but not digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUserInfo::validateIdCard(c.number), c.valid) << c.number;
    }
}

TEST(StringUserInfoTest, RegionCodes) {
    int accepted = 0;
    for (int code = 0; code < 100; ++code) {
        // Room for two digits and the terminator; %02d pads, so 1 is tried as 01.
        char text[3];
        std::snprintf(text, sizeof text, "%02d", code);
        accepted += StringUserInfo::areaCode(text) ? 1 : 0;
    }
    // The total pins the size of the region table: adding or dropping a code must change this
    // number too.
    EXPECT_EQ(accepted, 35);
    EXPECT_TRUE(StringUserInfo::areaCode("91"));
    EXPECT_FALSE(StringUserInfo::areaCode("1"));
    EXPECT_FALSE(StringUserInfo::areaCode("110"));
}

TEST(StringUserInfoTest, Masking) {
    EXPECT_EQ(StringUserInfo::phoneNumToAsterisk("13812345678"), "138****5678");
    // Three characters are kept and the next four masked, so seven is the shortest input that
    // changes and nothing follows the asterisks.
    EXPECT_EQ(StringUserInfo::phoneNumToAsterisk("1381234"), "138****");
    EXPECT_EQ(StringUserInfo::phoneNumToAsterisk("138123"), "138123");  // too short: unchanged
    EXPECT_EQ(StringUserInfo::idCardToAsterisk("110105199003071239"), "1101**********1239");
    // Four kept and ten masked makes 14 the shortest card number that changes; the 13 characters
    // below come back as they were.
    EXPECT_EQ(StringUserInfo::idCardToAsterisk("11010519900307"), "1101**********");
    EXPECT_EQ(StringUserInfo::idCardToAsterisk("1101051990030"), "1101051990030");
    // The arguments are a start offset and a length. A length past the end is cut to what is left,
    // and a start past the end gives empty text.
    EXPECT_EQ(StringUserInfo::getStringWithRange("110105199003071239", 6, 4), "1990");
    EXPECT_EQ(StringUserInfo::getStringWithRange("1101", 2, 10), "01");
    EXPECT_EQ(StringUserInfo::getStringWithRange("1101", 9, 1), "");
}

TEST(StringUserInfoTest, MobileAndEmail) {
    struct Case {
        const char* number;
        bool valid;
    };
    // The row with a comma has eleven characters, so it fails on the comma and not on its length.
    const Case cases[] = {
        {"13012345678", true}, {"15012345678", true},  {"15312345678", true},  {"18012345678", true},
        {"18912345678", true}, {"15412345678", false}, {"14712345678", false}, {"17012345678", false},
        {"1501234567", false}, {"15,12345678", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUserInfo::validateMobile(c.number), c.valid) << c.number;
    }
    // Sweeps all ten prefixes from 150 to 159; 154 is the one refused.
    for (int third = 0; third <= 9; ++third) {
        EXPECT_EQ(StringUserInfo::validateMobile("15" + std::to_string(third) + "12345678"), third != 4);
    }
    EXPECT_TRUE(StringUserInfo::validateEmail("a.b@c.com"));
    EXPECT_FALSE(StringUserInfo::validateEmail("a.b@c"));
    // The text comes first and the pattern second.
    EXPECT_TRUE(StringUserInfo::isValidateByRegex("abc", "[a-c]+"));
}

}  // namespace
}  // namespace string_user_info_test
}  // namespace mw
