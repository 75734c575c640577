#include "net/reply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "kit/testing/nested_json.h"

namespace mw {
namespace reply_test {
namespace {

// A reply number reads by the platform's rules inside the range a screen
// computes with, and as a missing member beyond it, whatever its form.
TEST(ReplyNumbersTest, ReadWithinTheirRangeAndAsMissingBeyondIt) {
    struct Case {
        const char* member;
        std::int64_t integer;
        int int32;
        double floating;
    };
    const Case cases[] = {
        // As the platform reads them.
        {R"(12)", 12, 12, 12},
        {R"("12")", 12, 12, 12},
        {R"(" -7x")", -7, -7, -7},
        {R"(3.9)", 3, 3, 3.9},
        {R"("2.5")", 2, 2, 2.5},
        {R"(true)", 1, 1, 1},
        {R"("abc")", 0, 0, 0},
        {R"(null)", 0, 0, 0},
        {R"([1])", 0, 0, 0},
        {R"({"a": 1})", 0, 0, 0},
        // The edges of the range.
        {R"(9007199254740992)", 9007199254740992, 0, 9007199254740992.0},
        {R"(-9007199254740992)", -9007199254740992, 0, -9007199254740992.0},
        {R"(2147483647)", 2147483647, 2147483647, 2147483647},
        {R"(-2147483648)", -2147483648, -2147483647 - 1, -2147483648.0},
        {R"(2147483648)", 2147483648, 0, 2147483648.0},
        // Beyond it, as numbers and as texts.
        {R"(9007199254740993)", 0, 0, 9007199254740993.0},
        {R"(9000000000000000000)", 0, 0, 0},
        {R"(-9000000000000000000)", 0, 0, 0},
        {R"("99999999999999999999")", 0, 0, 0},
        {R"(18446744073709551615)", 0, 0, 0},
        {R"(1e308)", 0, 0, 0},
        {R"(-1e308)", 0, 0, 0},
        // A text's whole number is its leading digits.
        {R"("1e999")", 1, 1, 0},
        {R"("-1e999")", -1, -1, 0},
        {R"("NaN")", 0, 0, 0},
        {R"("inf")", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const kit::Json reply = kit::parseJson(std::string(R"({"n": )") + c.member + "}");
        ASSERT_FALSE(reply.is_discarded());
        const kit::Value member = kit::Value(reply)["n"];
        EXPECT_EQ(replyInteger(member), c.integer);
        EXPECT_EQ(replyInt(member), c.int32);
        EXPECT_EQ(replyDouble(member), c.floating);
    }
    const kit::Json empty = kit::Json::object();
    EXPECT_EQ(replyInteger(kit::Value(empty)["missing"]), 0);
    EXPECT_EQ(replyInt(kit::Value(empty)["missing"]), 0);
    EXPECT_EQ(replyDouble(kit::Value(empty)["missing"]), 0);
}

using kit::testing::nestedArrays;

// "error" and "msg" are one text or number. Anything else reads as a failure
// with no message, as a missing member does, however deep it nests.
TEST(ReplyEnvelopeTest, ErrorAndMessageAreReadAsATextOrANumberOnly) {
    struct Case {
        const char* member;  // nullptr: left out
        std::size_t depth;   // arrays around it
        bool success;
        std::string message;
    };
    const Case cases[] = {
        // -1, as a number in any form or as text, is success.
        {R"(-1)", 0, true, "-1"},
        {R"("-1")", 0, true, "-1"},
        {R"(-1.0)", 0, true, "-1"},
        {R"(-1e0)", 0, true, "-1"},
        // Any other text or number is a failure that shows.
        {R"(0)", 0, false, "0"},
        {R"("0")", 0, false, "0"},
        {R"(-1.5)", 0, false, "-1.5"},
        {R"(" -1")", 0, false, " -1"},
        {R"("额度不足")", 0, false, "额度不足"},
        // Anything else is a failure with nothing to show.
        {R"(null)", 0, false, ""},
        {nullptr, 0, false, ""},
        {R"(true)", 0, false, ""},
        {R"(false)", 0, false, ""},
        {R"([-1])", 0, false, ""},
        {R"({"a": -1})", 0, false, ""},
        {R"(-1)", 10000, false, ""},
        {R"("-1")", 10000, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member ? c.member : "missing") + " in " + std::to_string(c.depth) +
                     " arrays");
        kit::Json reply = kit::Json::object();
        if (c.member) {
            // Both members are there before either is set: an object that grows
            // copies its members, and a copy recurses as deep as the nesting.
            reply["error"] = nullptr;
            reply["msg"] = nullptr;
            reply["error"] = nestedArrays(c.depth, kit::parseJson(c.member));
            reply["msg"] = nestedArrays(c.depth, kit::parseJson(c.member));
        }
        EXPECT_EQ(isSuccess(kit::Value(reply)), c.success);
        const std::string message = replyMessage(kit::Value(reply));
        EXPECT_EQ(message.size(), c.message.size());
        EXPECT_EQ(message.substr(0, 64), c.message);
    }
}

// Where a screen shows a member as the platform prints it, a single value
// keeps that rendering and a structure prints as a missing member.
TEST(ReplyEnvelopeTest, ADescriptionRendersSingleValuesAndNoStructure) {
    kit::Json reply = kit::parseJson(R"({"text": "中国银行", "number": 102, "floating": 2.5, "true": true,
        "false": false, "null": null, "list": [1, 2], "object": {"a": 1}})");
    reply["deep"] = nestedArrays(10000, "x");
    const std::pair<const char*, const char*> cases[] = {
        {"text", "中国银行"}, {"number", "102"},  {"floating", "2.5"},   {"true", "1"},
        {"false", "0"},       {"null", "<null>"}, {"missing", "(null)"}, {"list", "(null)"},
        {"object", "(null)"}, {"deep", "(null)"},
    };
    for (const auto& [member, shown] : cases) {
        const std::string description = replyDescription(kit::Value(reply)[member]);
        EXPECT_EQ(description.size(), std::string(shown).size()) << member;
        EXPECT_EQ(description.substr(0, 64), shown) << member;
    }
}

}  // namespace
}  // namespace reply_test
}  // namespace mw
