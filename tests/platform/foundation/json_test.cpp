/*
 * Covers the path of a JSON text through the program: parseJson builds a bounded tree, Value looks
 * members up in it, and describe, the number readers or jsonText turn the result into text or
 * plain values. Refused text gives a discarded tree, with no exception, whether it is malformed,
 * nested too deeply or has an object with too many members. Looking up what is not there gives a
 * missing Value, which is distinct from null and reads as zero. Member order is part of the
 * contract, so several checks compare dumped text instead of trees.
 */
#include "kit/foundation/json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/foundation/text.h"
#include "kit/testing/thread_clock.h"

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
    // This is 2^64 - 1, beyond the signed 64-bit range, so it must stay unsigned all the way to
    // the text.
    EXPECT_EQ(describe(v["u"]), "18446744073709551615");
    // Lookups can be chained through anything: a member of a text is missing, and so is an element
    // of that missing value.
    EXPECT_EQ(describe(v["s"]["deeper"][3]), "(null)");
}

// Text and keys are quoted only where they need it: "x y" and "c d" hold a space, a and e do not.
// Empty containers still take two lines, and array elements are parted by commas while object
// members end in semicolons.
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
    // dump() in its default mode throws on invalid UTF-8, and that exception is the whole test
    // here; the dumped text itself is of no use.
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
    // Wrapped level by level in memory, since parseJson would apply its depth bound to a text.
    // Moving the inner value avoids copying the whole tree at every step.
    for (int i = 0; i < 10'000; ++i) deep = Json::array({std::move(deep)});
    const std::string deepText = describe(Value(deep));
    EXPECT_LT(deepText.size(), 20'000u);
    EXPECT_NE(deepText.find("..."), std::string::npos);
    EXPECT_TRUE(deepText.starts_with("(\n    (\n        (\n"));

    // At the depth replies may have, nothing is cut.
    const Json deepest = parseJson(nestedText(kMaxJsonDepth));
    // A discarded document here would mean that the bound itself is refused, and the checks below
    // would then describe nothing useful.
    ASSERT_FALSE(deepest.is_discarded());
    const std::string deepestText = describe(Value(deepest));
    EXPECT_EQ(deepestText.find("..."), std::string::npos);
    EXPECT_NE(deepestText.find("1"), std::string::npos);

    // A wide value and a long text are cut at the limit, at a character's end.
    // Lines of nine bytes: the limit falls inside a character.
    const Json wide(Json::array_t(100'000, Json("长")));
    // The character takes three bytes, so the text is the limit plus two and the limit falls after
    // the character's first byte. Cutting before it keeps limit - 1 bytes, and the three dots
    // bring the result to limit + 2.
    const Json longText(std::string(kDescribedLengthLimit - 1, 'a') + "长");
    for (const Json* value : {&wide, &longText}) {
        const std::string text = describe(Value(*value));
        EXPECT_TRUE(text.ends_with("...")) << text.substr(text.size() - 40);
        // The mark comes on top of the limit, hence the extra three. The lower bound leaves room
        // for a few bytes given up to end on a whole character, but not for a whole line.
        EXPECT_LE(text.size(), kDescribedLengthLimit + 3);
        EXPECT_GT(text.size(), kDescribedLengthLimit - 4);
        EXPECT_TRUE(isUtf8(text));
    }
    // The limit is inclusive: a text of exactly that length comes back whole and without a mark.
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

// One JSON value, written as it stands in a document, with the result expected from each reader. A
// text value therefore carries its own quotes inside the raw string.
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
    // The int reader clamps instead of wrapping: "99999999999" gives 2147483647, while the wider
    // readers return it in full.
    EXPECT_EQ(intValue(v), c.intValue) << c.json;
    EXPECT_EQ(integerValue(v), c.longLongValue) << c.json;
    // Shares its expected column with integerValue, so the two readers have to agree on every row.
    EXPECT_EQ(longLongValue(v), c.longLongValue) << c.json;
    EXPECT_DOUBLE_EQ(doubleValue(v), c.doubleValue) << c.json;
    EXPECT_EQ(boolValue(v), c.boolValue) << c.json;
}

// Reading text skips leading spaces and stops at the first character that does not fit, so "
// -17abc" is -17. "1e3" is 1 as an integer, which stops at the e, but 1000 as a double. Booleans
// have rules of their own: "YES" and "true" are true though their number is 0, and "-0" is false.
// Numbers lose their fraction towards zero, so -12.9 gives -12. Arrays and objects read as zero.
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
    // The nearest float to 0.1, widened, is about 0.1000000015, so it differs from the double 0.1
    // that doubleValue returns. Text and number inputs must both pass through single precision.
    EXPECT_EQ(floatValue(Value(doc)["v"]), static_cast<double>(0.1f));
    EXPECT_EQ(floatValue(Value(doc)["n"]), static_cast<double>(0.1f));
    EXPECT_EQ(doubleValue(Value(doc)["v"]), 0.1);
}

TEST(ParseJsonTest, RefusesNestingPastTheBoundAsMalformed) {
    constexpr std::size_t bound = kMaxJsonDepth;
    // Exactly as many nested objects as the bound allows, around a 1; wrapping them in one more
    // object or array goes one level past it.
    const std::string objects = [] {
        std::string text;
        for (std::size_t i = 0; i < bound; ++i) text += R"({"a":)";
        return text + "1" + std::string(bound, '}');
    }();
    struct Case {
        std::string name;
        std::string text;
        bool accepted;
    };
    // The nested list sits inside four levels: the root, "list", the "page" array and its element.
    // Hence bound - 4 more arrays just fit and bound - 3 are one too many. Siblings show that
    // depth falls again when a container closes: one outer array plus bound - 1 is the bound,
    // twice over. The string rows need quotes and backslashes followed correctly, since a bracket
    // counts only outside a string.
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
    // The inner arrays are spelled out with Json::array because nested braces alone can be taken
    // for an object's key and value.
    EXPECT_EQ(member, Json({{"a", Json::array({Json::array({1})})}, {"b", "["}, {"c", 2}}));
    // A caller that writes deeper documents of its own reads them with its bound.
    EXPECT_FALSE(parseJson(nestedText(bound + 10), bound + 10).is_discarded());
    // The second argument replaces the default bound and is inclusive too: bound + 10 levels pass
    // and bound + 11 do not.
    EXPECT_TRUE(parseJson(nestedText(bound + 11), bound + 10).is_discarded());
}

// An object of `count` members "k0": 0, "k1": 1, ..., then `rest` (members
// written out, each after a comma).
std::string wideObject(std::size_t count, const std::string& rest = "") {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) {
        // The first member gets no comma, so a rest that begins with one needs a count of at least
        // 1 to form valid JSON.
        if (i > 0) text += ',';
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + rest + "}";
}

TEST(ParseJsonTest, BuildsObjectsAsTheTextGivesThemAndRefusesOverwideOnes) {
    const std::size_t bound = kMaxJsonObjectMembers;
    // The members of the first 20 keys of wideObject(), key 3 repeated last:
    // past the few members an object scans for a repeated key.
    Json twenty = Json::object();
    for (int i = 0; i < 20; ++i) twenty["k" + std::to_string(i)] = i;
    // Assigning to an existing key changes its value in place, so k3 stays fourth, which is the
    // order the parser has to produce.
    twenty["k3"] = "again";
    std::string longList = "[0";
    // Starts at 1 because the opening text already holds the first zero, giving 2 * bound elements
    // in all.
    for (std::size_t i = 1; i < 2 * bound; ++i) longList += ",0";
    longList += "]";
    struct Case {
        std::string name;
        std::string text;
        bool accepted;
        // The tree built, where the case gives one; else its size, where it gives one.
        std::optional<Json> tree = std::nullopt;
        // Zero means that no size is checked; rows with very wide results give a count instead of
        // spelling out the tree.
        std::size_t size = 0;
    };
    // The member bound counts distinct keys: bound members plus a repeated k0 are accepted and
    // still have size bound, but one more new key is refused. It applies to each object
    // separately, so two full objects may stand side by side, and an oversized one deep inside a
    // list still refuses the whole text.
    const Case cases[] = {
        // A repeated key keeps its first place and its last value, whatever
        // either value is.
        {"a repeated key", R"({"a":1,"b":2,"a":3})", true, Json{{"a", 3}, {"b", 2}}},
        {"a repeated key: an object replaced by an array", R"({"a":{"x":1},"b":2,"a":[5]})", true,
         Json{{"a", {5}}, {"b", 2}}},
        {"a repeated key: null last", R"({"a":1,"a":null})", true, Json{{"a", nullptr}}},
        {"a repeated key within a replacing value", R"({"a":[1],"a":{"y":{"z":1,"z":2}}})", true,
         Json{{"a", {{"y", {{"z", 2}}}}}}},
        {"the empty key repeated", R"({"":1,"":2})", true, Json{{"", 2}}},
        {"keys repeat per object", R"([{"k":1,"k":2},{"k":3},{"o":{"k":4},"k":5}])", true,
         Json::array({{{"k", 2}}, {{"k", 3}}, {{"o", {{"k", 4}}}, {"k", 5}}})},
        {"a repeated key among many members", wideObject(20, R"(,"k3":"again")"), true, twenty},
        {"nested objects keep their order", R"({"z":{"b":1,"a":{"d":[],"c":{}}},"y":0})", true,
         Json{{"z", {{"b", 1}, {"a", {{"d", Json::array()}, {"c", Json::object()}}}}}, {"y", 0}}},
        {"objects at the depth bound",
         std::string(kMaxJsonDepth - 1, '[') + R"({"a":1})" + std::string(kMaxJsonDepth - 1, ']'), true},
        {"objects past the depth bound",
         std::string(kMaxJsonDepth, '[') + R"({"a":1})" + std::string(kMaxJsonDepth, ']'), false},
        {"members at the bound", wideObject(bound), true, std::nullopt, bound},
        {"members at the bound, one repeated", wideObject(bound, R"(,"k0":"again")"), true, std::nullopt,
         bound},
        {"members past the bound", wideObject(bound + 1), false},
        {"members past the bound in a nested object", R"({"list":[)" + wideObject(bound + 1) + "]}", false},
        {"objects side by side each at the bound", "[" + wideObject(bound) + "," + wideObject(bound) + "]",
         true, std::nullopt, 2},
        // Lists are held to their bound where replies are read.
        {"a list twice as long as the bound", longList, true, std::nullopt, 2 * bound},
        {"malformed after members", R"({"a":1,"b":})", false},
        {"text after the value", R"({"a":1} {"b":2})", false},
        {"not UTF-8 in a key", "{\"\xff\":1}", false},
    };
    for (const auto& c : cases) {
        const Json parsed = parseJson(c.text);
        // Stops the test on a mismatch, because the checks below read the parsed tree and would
        // say little about a refused one.
        ASSERT_EQ(!parsed.is_discarded(), c.accepted) << c.name;
        // Dumped, so that the members' order counts.
        if (c.tree) {
            EXPECT_EQ(parsed.dump(), c.tree->dump()) << c.name;
        }
        if (c.size > 0) {
            EXPECT_EQ(parsed.size(), c.size) << c.name;
        }
    }
    // The widest object keeps its members in the text's order, the repeated
    // one where it first stood.
    const Json widest = parseJson(wideObject(bound, R"(,"k0":"again")"));
    // key() on an iterator throws unless the value is an object, so this has to hold before the
    // lines below run.
    ASSERT_TRUE(widest.is_object());
    EXPECT_EQ(widest.begin().key(), "k0");
    EXPECT_EQ(widest.begin().value(), "again");
    // The last member is still the last new key, showing that the repeated k0 was not moved to the
    // end.
    EXPECT_EQ((--widest.end()).key(), "k" + std::to_string(bound - 1));
    EXPECT_EQ(intValue(Value(widest)["k5000"]), 5000);
}

// Found by searching the members before for each key, 100,000 members took
// half a minute to build; how the time grows with the width is the list
// reply benchmark's (bench/json_describe.cpp, BM_ParseWideObject).
TEST(ParseJsonTest, AWideObjectIsReadOrRefusedWhole) {
    const std::string tooWide = wideObject(100'000);
    EXPECT_TRUE(parseJson(tooWide).is_discarded());

    const std::string widest = wideObject(kMaxJsonObjectMembers);
    const Json parsed = parseJson(widest);
    EXPECT_EQ(parsed.size(), kMaxJsonObjectMembers);
}

// The value under "cut" is the first two bytes of the three-byte 长. Together they become one
// replacement character, and so does the lone FF in the key, so keys are repaired as well as
// values.
TEST(JsonTextTest, WritesTextThatIsNotUtf8AsReplacementCharacters) {
    const Json doc{{"ok", "长"}, {"cut", std::string("\xE9\x95")}, {"bad\xFF", 1}};
    std::string text;
    ASSERT_NO_THROW(text = jsonText(doc));
    EXPECT_EQ(text, "{\"ok\":\"长\",\"cut\":\"\uFFFD\",\"bad\uFFFD\":1}");
    // Valid content passes through unchanged, with no spaces added.
    EXPECT_EQ(jsonText(parseJson(R"({"a":[1,2.5,null]})")), R"({"a":[1,2.5,null]})");
}

}  // namespace
}  // namespace json_test
}  // namespace kit
