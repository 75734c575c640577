#include "kit/foundation/json.h"

#include <gtest/gtest.h>

namespace kit {
namespace json_test {

TEST(DescribeTest, RendersLikeThePlatformFormat) {
    const Json doc = parseJson(R"({"s":"text","i":-1,"f":12.5,"g":0.1,"w":3.0,"t":true,"n":null,"u":18446744073709551615})");
    const Value v(doc);
    EXPECT_EQ(describe(v["s"]), "text");
    EXPECT_EQ(describe(v["i"]), "-1");
    EXPECT_EQ(describe(v["f"]), "12.5");
    EXPECT_EQ(describe(v["g"]), "0.1");
    EXPECT_EQ(describe(v["w"]), "3");
    EXPECT_EQ(describe(v["t"]), "1");
    EXPECT_EQ(describe(v["n"]), "<null>");
    EXPECT_EQ(describe(v["absent"]), "(null)");
    EXPECT_EQ(describe(v["u"]), "18446744073709551615");
    EXPECT_EQ(describe(v["s"]["deeper"][3]), "(null)");
}

TEST(DescribeTest, MissingAndNullAreDistinct) {
    const Json doc = parseJson(R"({"n":null})");
    EXPECT_TRUE(Value(doc)["n"].isNull());
    EXPECT_FALSE(Value(doc)["n"].isMissing());
    EXPECT_TRUE(Value(doc)["m"].isMissing());
    EXPECT_FALSE(Value(doc)["m"].isNull());
}

struct ConversionCase {
    const char* json;
    int intValue;
    long long longLongValue;
    double doubleValue;
    bool boolValue;
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, FollowsThePlatformTextRules) {
    const auto& c = GetParam();
    const Json doc = parseJson(std::string("{\"v\":") + c.json + "}");
    const Value v = Value(doc)["v"];
    EXPECT_EQ(intValue(v), c.intValue) << c.json;
    EXPECT_EQ(integerValue(v), c.longLongValue) << c.json;
    EXPECT_EQ(longLongValue(v), c.longLongValue) << c.json;
    EXPECT_DOUBLE_EQ(doubleValue(v), c.doubleValue) << c.json;
    EXPECT_EQ(boolValue(v), c.boolValue) << c.json;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConversionTest,
    ::testing::Values(ConversionCase{R"("42")", 42, 42, 42, true},
                      ConversionCase{R"("  -17abc")", -17, -17, -17, true},
                      ConversionCase{R"("+3.75")", 3, 3, 3.75, true},
                      ConversionCase{R"("abc")", 0, 0, 0, false},
                      ConversionCase{R"("")", 0, 0, 0, false},
                      ConversionCase{R"("1e3")", 1, 1, 1000, true},
                      ConversionCase{R"("99999999999")", 2147483647, 99999999999LL, 99999999999.0, true},
                      ConversionCase{R"("-99999999999")", -2147483648, -99999999999LL, -99999999999.0, true},
                      ConversionCase{R"("YES")", 0, 0, 0, true},
                      ConversionCase{R"("true")", 0, 0, 0, true},
                      ConversionCase{R"("no")", 0, 0, 0, false},
                      ConversionCase{R"("007")", 7, 7, 7, true},
                      ConversionCase{R"("-0")", 0, 0, 0, false},
                      ConversionCase{R"(12.9)", 12, 12, 12.9, true},
                      ConversionCase{R"(-12.9)", -12, -12, -12.9, true},
                      ConversionCase{R"(0)", 0, 0, 0, false},
                      ConversionCase{R"(true)", 1, 1, 1, true},
                      ConversionCase{R"(null)", 0, 0, 0, false},
                      ConversionCase{R"([1,2])", 0, 0, 0, false},
                      ConversionCase{R"({"a":1})", 0, 0, 0, false}));

TEST(ConversionTest, MissingReadsAsZero) {
    const Value missing;
    EXPECT_EQ(intValue(missing), 0);
    EXPECT_EQ(doubleValue(missing), 0);
    EXPECT_FALSE(boolValue(missing));
}

TEST(ConversionTest, FloatValueIsSinglePrecisionWidened) {
    const Json doc = parseJson(R"({"v":"0.1","n":0.1})");
    EXPECT_EQ(floatValue(Value(doc)["v"]), static_cast<double>(0.1f));
    EXPECT_EQ(floatValue(Value(doc)["n"]), static_cast<double>(0.1f));
    EXPECT_EQ(doubleValue(Value(doc)["v"]), 0.1);
}

}  // namespace json_test
}  // namespace kit
