#include "kit/foundation/json.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/foundation/text.h"

namespace kit {
namespace json_test {
namespace {

TEST(DescribeTest, RendersLikeThePlatformFormat) {
    const Json doc = parseJson(
        R"({"s":"text","i":-1,"f":12.5,"g":0.1,"w":3.0,"t":true,"n":null,"u":18446744073709551615})");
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

TEST(DescribeTest, ArraysAndObjectsKeepTheirReadableForm) {
    const Json doc = parseJson(R"({"a":[1,"x y",[]],"b":{},"c d":{"e":null}})");
    EXPECT_EQ(describe(Value(doc)),
              "{\n    a = (\n        1,\n        \"x y\",\n        (\n        )\n    );\n"
              "    b = {\n    };\n    \"c d\" = {\n        e = <null>;\n    };\n}");
}

// Arrays nested `depth` deep around `inner`, as text.
std::string nestedText(std::size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Whether the text is UTF-8 a strict JSON writer takes.
bool isUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

TEST(DescribeTest, DeepAndLongValuesAreCutWithAMark) {
    // Each level indents every line below it: unbounded, 10,000 levels
    // would be hundreds of megabytes.
    Json deep = 1;
    for (int i = 0; i < 10'000; ++i) deep = Json::array({std::move(deep)});
    const std::string deepText = describe(Value(deep));
    EXPECT_LT(deepText.size(), 20'000u);
    EXPECT_NE(deepText.find("..."), std::string::npos);
    EXPECT_TRUE(deepText.starts_with("(\n    (\n        (\n"));

    // At the depth replies may have, nothing is cut.
    const Json deepest = parseJson(nestedText(kMaxJsonDepth));
    ASSERT_FALSE(deepest.is_discarded());
    const std::string deepestText = describe(Value(deepest));
    EXPECT_EQ(deepestText.find("..."), std::string::npos);
    EXPECT_NE(deepestText.find("1"), std::string::npos);

    // A wide value and a long text are cut at the limit, at a character's end.
    // Lines of nine bytes: the limit falls inside a character.
    const Json wide(Json::array_t(100'000, Json("长")));
    const Json longText(std::string(kDescribedLengthLimit - 1, 'a') + "长");
    for (const Json* value : {&wide, &longText}) {
        const std::string text = describe(Value(*value));
        EXPECT_TRUE(text.ends_with("...")) << text.substr(text.size() - 40);
        EXPECT_LE(text.size(), kDescribedLengthLimit + 3);
        EXPECT_GT(text.size(), kDescribedLengthLimit - 4);
        EXPECT_TRUE(isUtf8(text));
    }
    const Json justFits(std::string(kDescribedLengthLimit, 'a'));
    EXPECT_EQ(describe(Value(justFits)), justFits.get<std::string>());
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
    ::testing::Values(
        ConversionCase{R"("42")", 42, 42, 42, true}, ConversionCase{R"("  -17abc")", -17, -17, -17, true},
        ConversionCase{R"("+3.75")", 3, 3, 3.75, true}, ConversionCase{R"("abc")", 0, 0, 0, false},
        ConversionCase{R"("")", 0, 0, 0, false}, ConversionCase{R"("1e3")", 1, 1, 1000, true},
        ConversionCase{R"("99999999999")", 2147483647, 99999999999LL, 99999999999.0, true},
        ConversionCase{R"("-99999999999")", -2147483648, -99999999999LL, -99999999999.0, true},
        ConversionCase{R"("YES")", 0, 0, 0, true}, ConversionCase{R"("true")", 0, 0, 0, true},
        ConversionCase{R"("no")", 0, 0, 0, false}, ConversionCase{R"("007")", 7, 7, 7, true},
        ConversionCase{R"("-0")", 0, 0, 0, false}, ConversionCase{R"(12.9)", 12, 12, 12.9, true},
        ConversionCase{R"(-12.9)", -12, -12, -12.9, true}, ConversionCase{R"(0)", 0, 0, 0, false},
        ConversionCase{R"(true)", 1, 1, 1, true}, ConversionCase{R"(null)", 0, 0, 0, false},
        ConversionCase{R"([1,2])", 0, 0, 0, false}, ConversionCase{R"({"a":1})", 0, 0, 0, false}));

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

TEST(ParseJsonTest, RefusesNestingPastTheBoundAsMalformed) {
    const std::size_t bound = kMaxJsonDepth;
    const std::string objects = [bound] {
        std::string text;
        for (std::size_t i = 0; i < bound; ++i) text += R"({"a":)";
        return text + "1" + std::string(bound, '}');
    }();
    struct Case {
        std::string name;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"arrays at the bound", nestedText(bound), true},
        {"arrays past the bound", nestedText(bound + 1), false},
        {"empty innermost array at the bound", nestedText(bound, ""), true},
        {"objects at the bound", objects, true},
        {"objects past the bound", R"({"o":)" + objects + "}", false},
        {"mixed past the bound", "[" + objects + "]", false},
        {"deep member followed by others, at the bound",
         R"({"list":{"page":[{"type":)" + nestedText(bound - 4) + R"(,"id":1}],"more":2},"error":"-1"})",
         true},
        {"deep member followed by others, past the bound",
         R"({"list":{"page":[{"type":)" + nestedText(bound - 3) + R"(,"id":1}],"more":2},"error":"-1"})",
         false},
        {"siblings each at the bound", "[" + nestedText(bound - 1) + "," + nestedText(bound - 1) + "]", true},
        {"brackets in strings do not count", R"({"t":")" + std::string(10'000, '[') + R"("})", true},
        {"braces in strings do not count", R"([")" + std::string(10'000, '{') + R"("])", true},
        {"an escaped quote does not end a string", R"({"t":"\")" + std::string(10'000, '[') + R"("})", true},
        {"an escaped backslash comes before the closing quote", R"({"t":"\\","u":)" + nestedText(bound) + "}",
         false},
        {"a string's end does not hide what follows", R"({"t":"[[","u":)" + nestedText(bound) + "}", false},
        {"100,000 levels in a member followed by others",
         R"({"list":{"page":[{"type":)" + nestedText(100'000) + R"(,"id":1}]},"error":"-1"})", false},
        {"100,000 unclosed levels", std::string(100'000, '['), false},
        {"malformed as before", R"({"a":[1,}")", false},
    };
    for (const auto& c : cases) {
        const Json parsed = parseJson(c.text);
        EXPECT_EQ(!parsed.is_discarded(), c.accepted) << c.name;
    }
    // What was accepted is the tree the text holds.
    const Json member = parseJson(R"({"a":[[1]],"b":"[","c":2})");
    EXPECT_EQ(member, Json({{"a", Json::array({Json::array({1})})}, {"b", "["}, {"c", 2}}));
    // A caller that writes deeper documents of its own reads them with its bound.
    EXPECT_FALSE(parseJson(nestedText(bound + 10), bound + 10).is_discarded());
    EXPECT_TRUE(parseJson(nestedText(bound + 11), bound + 10).is_discarded());
}

TEST(JsonTextTest, WritesTextThatIsNotUtf8AsReplacementCharacters) {
    const Json doc{{"ok", "长"}, {"cut", std::string("\xE9\x95")}, {"bad\xFF", 1}};
    std::string text;
    ASSERT_NO_THROW(text = jsonText(doc));
    EXPECT_EQ(text, "{\"ok\":\"长\",\"cut\":\"\uFFFD\",\"bad\uFFFD\":1}");
    EXPECT_EQ(jsonText(parseJson(R"({"a":[1,2.5,null]})")), R"({"a":[1,2.5,null]})");
}

}  // namespace
}  // namespace json_test
}  // namespace kit
