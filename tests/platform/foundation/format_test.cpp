/*
 * Checks a printf-like format() that takes typed arguments, JSON values among them. Objects go
 * through %@, numbers follow C's rounding and padding, and text is measured in UTF-16 units. Each
 * argument's own type is known to format(), so a conversion that does not match it still gives a
 * defined result, as do missing arguments and unknown conversions.
 */
#include "kit/foundation/format.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kit {
namespace format_test {
namespace {

TEST(FormatTest, AtRendersValuesLikeThePlatform) {
    const Json doc =
        parseJson(R"({"error":-1,"rate":12.5,"tiny":0.1,"whole":3.0,"ok":true,"n":null,"s":"元"})");
    const Value reply(doc);
    struct Case {
        std::string actual;
        const char* expected;
    };
    // A JSON null and an absent member print differently, "<null>" and "(null)". Doubles print
    // with as many digits as they need: 0.1 stays short, 0.1 + 0.2 takes 17, and a whole 3.0 loses
    // its fraction.
    const Case cases[] = {
        {format("%@", reply["error"]), "-1"},
        {format("%@", reply["rate"]), "12.5"},
        {format("%@", reply["tiny"]), "0.1"},
        {format("%@", reply["whole"]), "3"},
        {format("%@", reply["ok"]), "1"},
        {format("%@", reply["n"]), "<null>"},
        {format("%@", reply["absent"]), "(null)"},
        {format("%@%@", "12", reply["s"]), "12元"},
        {format("%@", std::string("text")), "text"},
        {format("%@", 42), "42"},
        {format("%@", 0.1 + 0.2), "0.30000000000000004"},
        {format("%@", 2.0), "2"},
        {format("%@", true), "1"},
        {format("%@", static_cast<const char*>(nullptr)), "(null)"},
        {format("(^.{%@,%@}$)", 6, 16), "(^.{6,16}$)"},
        {format("%@", doc["rate"]), "12.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(FormatTest, NumbersUseCRounding) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // An exact tie goes to the even digit: 0.125 gives 0.12, and 0.5 and 2.5 give 0 and 2 while
    // 1.5 gives 2. The length modifier matters for negative hex: -1 is 8 digits under %x and 16
    // under %lx.
    const Case cases[] = {
        {format("%.2f", 0.125), "0.12"},  // exactly half: banker's rounding of the binary value
        {format("%.2f", 2.675), "2.67"},  // the double lies below 2.675
        {format("%.2f", 1.005), "1.00"},
        {format("%.2f", 12.345), "12.35"},  // the double lies above
        {format("%.0f", 0.5), "0"},
        {format("%.0f", 1.5), "2"},
        {format("%.0f", 2.5), "2"},
        {format("%.2f", -0.004), "-0.00"},
        {format("%.2f", 1234567.891), "1234567.89"},
        {format("%ld", 1234567890123L), "1234567890123"},
        {format("%lld", INT64_MIN), "-9223372036854775808"},
        {format("%d", int64_t{5000000000}), "5000000000"},  // never truncated
        {format("%02x", 10), "0a"},
        {format("%02X", 255), "FF"},
        {format("%x", -1), "ffffffff"},
        {format("%lx", -1L), "ffffffffffffffff"},
        {format("%05.1f", 3.14159), "003.1"},
        {format("%-4d|", 7), "7   |"},
        {format("%*d", 5, 42), "   42"},
        {format("%.*f", 1, 0.25), "0.2"},
        {format("%e", 12345.0), "1.234500e+04"},
        {format("%zu", std::size_t{7}), "7"},
        {format("%u", 3u), "3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(FormatTest, TextConversions) {
    EXPECT_EQ(format("%s-%s", "a", std::string("中")), "a-中");
    // Two UTF-16 units keep both characters, though they take six bytes in UTF-8; cutting by bytes
    // would split the first one.
    EXPECT_EQ(format("%.2s", "中文字"), "中文");  // precision in UTF-16 units, not bytes
    EXPECT_EQ(format("[%4@]", "中"), "[   中]");  // width in UTF-16 units
    EXPECT_EQ(format("[%-3@]", "ab"), "[ab ]");
    EXPECT_EQ(format("%c%C", 'A', 0x4E2D), "A中");
    EXPECT_EQ(format("100%%"), "100%");
    EXPECT_EQ(format("%d元", "12.9"), "12元");  // text read by the platform's number rules
    EXPECT_EQ(format("%.2f", "12.345"), "12.35");
}

TEST(FormatTest, MissingArgumentsAndOddSpecsNeverCrash) {
    EXPECT_EQ(format("%@ and %@", "one"), "one and (null)");
    EXPECT_EQ(format("%d|%s", 1), "1|(null)");
    // A number without its argument prints nothing, whereas %@ and %s print "(null)".
    EXPECT_EQ(format("%.2f"), "");
    EXPECT_EQ(format("a", 1, 2), "a");
    // A percent sign with no conversion after it, or an unknown one, is copied to the output
    // unchanged.
    EXPECT_EQ(format("50%"), "50%");
    EXPECT_EQ(format("%y", 1), "%y");
}

}  // namespace
}  // namespace format_test
}  // namespace kit
