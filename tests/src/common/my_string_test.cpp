/*
 * Pins down the text helpers of MyString by example: money formatting, number and pattern checks,
 * length rules, trimming, masking and grouping. Where many inputs share one check, a table of rows
 * is looped over and the input is streamed into the assertion, so a failure names its row. Single
 * assertions cover calls whose arguments vary. The tests share nothing but the row type for money,
 * so they can run in any order.
 */
#include "common/my_string.h"

#include <gtest/gtest.h>

namespace mw {
namespace my_string_test {
namespace {

struct MoneyCase {
    const char* text;
    const char* expected;
};

// The rows fix the rounding as half away from zero at the second decimal: "12.345" gives 12.35 and
// "-12.345" gives -12.35. Short fractions are padded to two digits, thousands are grouped without
// counting the minus sign, leading spaces are skipped, and text holding no number comes out as
// 0.00.
TEST(MyStringTest, ShowMoneyFormatter) {
    const MoneyCase cases[] = {
        {"12.345", "12.35"},
        {"12.344", "12.34"},
        {"12.5", "12.50"},
        {"12", "12.00"},
        {"12.0", "12.00"},
        {"12.", "12."},  // a bare point stays
        {"12.45", "12.45"},
        {"0.05", "0.05"},
        {"12.056", "12.06"},
        {"1234567.891", "1,234,567.89"},
        {"-1234567.891", "-1,234,567.89"},
        {"-12.345", "-12.35"},
        {"100", "100.00"},
        {"1000", "1,000.00"},
        {"999999", "999,999.00"},
        {"", "0.00"},
        {"abc", "0.00"},
        {"  42.1", "42.10"},
        {"0", "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyString::showMoneyFormatter(c.text), c.expected) << c.text;
    }
}

// An integer part of zero can't carry the minus, since -0 equals 0 as an integer, so the sign has
// to survive separately. It is decided after rounding: "-0.05" still has five hundredths to sign,
// while "-0.001" rounds to nothing and loses its minus.
TEST(MyStringTest, ShowMoneyFormatterKeepsTheSignBelowOneUnit) {
    const MoneyCase cases[] = {
        {"-0.5", "-0.50"},  {"-0.05", "-0.05"}, {"-0.123", "-0.12"},
        {"-0.45", "-0.45"}, {"-0.00", "0.00"},  // nothing to sign
        {"-0.001", "0.00"}, {" -0.7", "-0.70"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyString::showMoneyFormatter(c.text), c.expected) << c.text;
    }
}

// When the decimals round up to a full 100 hundredths, one must move into the integer part:
// "12.995" becomes 13.00. Grouping has to follow that carry, because it can add a digit: "999.995"
// turns into 1,000.00, with a separator the input's integer part didn't need.
TEST(MyStringTest, ShowMoneyFormatterCarriesRoundingIntoTheIntegerPart) {
    const MoneyCase cases[] = {
        {"12.995", "13.00"}, {"12.999", "13.00"},   {"12.994", "12.99"}, {"999.995", "1,000.00"},
        {"0.995", "1.00"},   {"-12.995", "-13.00"}, {"-0.995", "-1.00"}, {"999999.9951", "1,000,000.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyString::showMoneyFormatter(c.text), c.expected) << c.text;
    }
}

TEST(MyStringTest, ShowMoneyIntFormatterAndStringToFloat) {
    // The decimals are cut off, not rounded: .89 doesn't lift the last digit to 8.
    EXPECT_EQ(MyString::showMoneyIntFormatter("1234567.89"), "1,234,567");
    EXPECT_EQ(MyString::showMoneyIntFormatter("0"), "0");
    EXPECT_EQ(MyString::showMoneyIntFormatter("-1234567"), "-1,234,567");
    EXPECT_EQ(MyString::showMoneyIntFormatter("123"), "123");
    // The largest signed 64-bit value. A double has 53 bits of precision and would turn the final
    // 807 into 808, so this row guards against converting through one.
    EXPECT_EQ(MyString::showMoneyIntFormatter("9223372036854775807"), "9,223,372,036,854,775,807");

    struct Case {
        const char* text;
        double expected;
    };
    // A percentage becomes a fraction, rounded to two decimals of a percent: "12.345" is taken as
    // 12.35 and gives 0.1235. Results stop at 1, so "150" gives 1, but negatives pass through, as
    // "-12.5" shows. Empty text counts as 0.
    const Case cases[] = {
        {"12.345", 0.1235}, {"12.5", 0.125}, {"12.25", 0.1225}, {"12", 0.12},      {"150", 1},
        {"100", 1},         {"99.999", 1.0}, {"0.5", 0.005},    {"-12.5", -0.125}, {"", 0},
    };
    for (const auto& c : cases) {
        // Values such as 0.1235 have no exact binary form, so the comparison allows a few units in
        // the last place.
        EXPECT_DOUBLE_EQ(MyString::stringToFloat(c.text), c.expected) << c.text;
    }
}

TEST(MyStringTest, PatternChecks) {
    struct Case {
        // One table can drive several checks because each has this exact signature; a check that
        // gains a parameter, even a defaulted one, no longer fits here.
        bool (*check)(std::string_view);
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {MyString::isMobileNumber, "13812345678", true},
        {MyString::isMobileNumber, "17002345678", true},  // 170 and then 0, 5 or 9
        {MyString::isMobileNumber, "17052345678", true},
        {MyString::isMobileNumber, "17092345678", true},
        {MyString::isMobileNumber, "17012345678", false},
        {MyString::isMobileNumber, "17112345678", false},
        {MyString::isMobileNumber, "17022345678", false},
        {MyString::isMobileNumber, "15412345678", false},
        {MyString::isMobileNumber, "1381234567", false},  // ten digits
        {MyString::isMobileNumber, "0101234567", true},   // 010 and 7 digits
        {MyString::isMobileNumber, "01012345678", true},  // 010 and 8 digits
        {MyString::isMobileNumber, "010123456", false},
        {MyString::isMobileNumber, "057112345678", true},  // three-digit area code and 8 digits
        {MyString::isMobileNumber, "0261234567", false},  // "026" is no two-digit code; "261" leaves 6 digits
        {MyString::isEmailAddress, "x@y.org", true},
        {MyString::isEmailAddress, "x@y.o", false},
        {MyString::isValidChinese, "张三", true},
        {MyString::isValidChinese, "张 三", false},
        {MyString::isValidChinese, "", false},
        {MyString::isMoney, "100", true},
        {MyString::isMoney, "100.5", true},
        {MyString::isMoney, "100.55", true},
        {MyString::isMoney, "100.555", false},
        {MyString::isMoney, "100.", false},
        {MyString::isMoney, "-1", false},
        {MyString::isValidPassword, "      ", true},  // six spaces
        {MyString::isValidPassword, "12345", false},
        {MyString::isValidPassword, "1234567890123456", true},
        {MyString::isValidPassword, "12345678901234567", false},
        {MyString::isValidPassword, "密码密码密码", true},
        {MyString::isValidPassword, "abc\ndef", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.check(c.text), c.expected) << c.text;
    }
}

TEST(MyStringTest, ComposedLengthChecks) {
    // In this five-argument form the fourth argument admits Chinese characters and the fifth
    // forbids a leading digit. Both length bounds are inclusive: six characters pass here, seven
    // fail below.
    EXPECT_TRUE(MyString::isValidWithMinLenth("abc_12", 2, 6, false, true));
    EXPECT_FALSE(MyString::isValidWithMinLenth("1abc", 2, 6, false, true));  // first is a digit
    EXPECT_TRUE(MyString::isValidWithMinLenth("1abc", 2, 6, false, false));
    EXPECT_FALSE(MyString::isValidWithMinLenth("abcdefg", 2, 6, false, true));
    EXPECT_FALSE(MyString::isValidWithMinLenth("a", 2, 6, false, true));
    // Two characters meet the minimum, so the refusal comes from the Chinese flag alone; the next
    // line flips just that flag.
    EXPECT_FALSE(MyString::isValidWithMinLenth("张三", 2, 6, false, false));
    EXPECT_TRUE(MyString::isValidWithMinLenth("张三", 2, 6, true, false));

    // In the eight-argument form the fifth and sixth flags together demand a letter and a digit,
    // the string lists extra characters to admit, and the ban on a leading digit moves to the last
    // place. The fifth argument therefore means something different from the shorter form.
    EXPECT_TRUE(MyString::isValidWithMinLenth("abc123", 6, 16, false, true, true, "", false));
    EXPECT_FALSE(MyString::isValidWithMinLenth("abcdef", 6, 16, false, true, true, "", false));  // no digit
    EXPECT_FALSE(MyString::isValidWithMinLenth("123456", 6, 16, false, true, true, "", false));  // no letter
    EXPECT_FALSE(MyString::isValidWithMinLenth("abc12", 6, 16, false, true, true, "", false));   // too short
    EXPECT_FALSE(MyString::isValidWithMinLenth("abc12!", 6, 16, false, true, true, "", false));
    EXPECT_TRUE(MyString::isValidWithMinLenth("abc12!", 6, 16, false, true, true, "!@", false));
    EXPECT_FALSE(MyString::isValidWithMinLenth("1abc12", 6, 16, false, true, true, "", true));
    EXPECT_TRUE(MyString::isValidWithMinLenth("张abc12", 6, 16, true, true, true, "", false));

    // Length is counted in characters, not bytes: these four fit a maximum of 4, though their
    // UTF-8 form takes eight bytes.
    EXPECT_TRUE(MyString::isValidWithMinLenth("中文ab", 2, 4));
    EXPECT_FALSE(MyString::isValidWithMinLenth("中文abc", 2, 4));
    EXPECT_FALSE(MyString::isValidWithMinLenth("a\nb", 1, 4));
}

TEST(MyStringTest, NullTrimAndNumbers) {
    EXPECT_TRUE(MyString::isNull(std::nullopt));
    // Besides a missing value, just these short blanks count as null; three spaces or a tab,
    // below, do not. The brackets in the message make blank input visible.
    for (const char* text : {"", " ", "  "}) {
        EXPECT_TRUE(MyString::isNull(std::string(text))) << '[' << text << ']';
    }
    for (const char* text : {"   ", "\t", "a"}) {
        EXPECT_FALSE(MyString::isNull(std::string(text))) << '[' << text << ']';
    }
    EXPECT_EQ(MyString::stringByNull(std::nullopt), "");
    EXPECT_EQ(MyString::stringByNull(std::string("x")), "x");
    // The ideographic space U+3000 is trimmed along with ASCII blanks and newlines.
    EXPECT_EQ(MyString::stringBySpaceTrim(" \n 银行卡 \u3000"), "银行卡");
    EXPECT_TRUE(MyString::isEmptyAfterSpaceTrim(" \n\t"));
    EXPECT_TRUE(MyString::isBlank("\u3000"));
    EXPECT_FALSE(MyString::isBlank(" x"));
    EXPECT_EQ(MyString::replacingEnterWithNull("a\nb\n"), "ab");
    EXPECT_TRUE(MyString::containsChinese("abc中"));
    EXPECT_FALSE(MyString::containsChinese("abc\u4E00"));  // the range starts at U+4E01
    EXPECT_FALSE(MyString::containsChinese("abc"));

    struct Case {
        const char* text;
        bool isInt;
        bool isFloat;
    };
    // Blanks around a number are tolerated, blanks inside are not. An exponent needs digits after
    // it, and makes the text a float but not an integer.
    const Case cases[] = {
        {"123", true, true},   {" -12 ", true, true}, {"+7", true, true},   {"1.5", false, true},
        {".5", false, true},   {"5.", false, true},   {"1e3", false, true}, {"1e", false, false},
        {"12a", false, false}, {"", false, false},    {"-", false, false},  {"1 2", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyString::isPureInt(c.text), c.isInt) << c.text;
        EXPECT_EQ(MyString::isPureFloat(c.text), c.isFloat) << c.text;
    }
}

TEST(MyStringTest, MaskingAndBlanks) {
    EXPECT_EQ(MyString::stringWithAsterisk("13812345678"), "138****5678");
    EXPECT_EQ(MyString::stringWithAsterisk("1381234567"), "1381234567");  // ten characters: unchanged
    EXPECT_EQ(MyString::stringWithAsterisk(""), "");
    // Four characters stay at each end with four asterisks between, whatever the input length, so
    // 18 and 15 digits both give twelve characters. Thirteen come back unchanged.
    EXPECT_EQ(MyString::stringWithAsteriskFromIdentifyId("110105199003071239"), "1101****1239");
    EXPECT_EQ(MyString::stringWithAsteriskFromIdentifyId("110105900307123"), "1101****7123");
    EXPECT_EQ(MyString::stringWithAsteriskFromIdentifyId("1101059003071"), "1101059003071");
    // One asterisk stands for each character after the first, so a single-character name has
    // nothing masked.
    EXPECT_EQ(MyString::stringWithAsteriskWithName("张三丰"), "张**");
    EXPECT_EQ(MyString::stringWithAsteriskWithName("张"), "张");
    EXPECT_EQ(MyString::stringWithAsteriskWithName(""), "");
    EXPECT_EQ(MyString::stringWithAsteriskWithName("𠮷三"),
              "𠮷*");  // a surname outside the basic plane stays whole
    EXPECT_EQ(MyString::addBlank("13812345678"), "138 1234 5678");
    // Existing dashes are dropped before the 3-4-4 grouping. Shorter input is grouped as far as it
    // reaches, without a trailing blank.
    EXPECT_EQ(MyString::addBlank("138-1234-5678"), "138 1234 5678");
    EXPECT_EQ(MyString::addBlank("12"), "12");
    EXPECT_EQ(MyString::addBlank("12345"), "123 45");
}

}  // namespace
}  // namespace my_string_test
}  // namespace mw
