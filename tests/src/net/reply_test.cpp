#include "net/reply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace mw {
namespace reply_test {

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

}  // namespace reply_test
}  // namespace mw
