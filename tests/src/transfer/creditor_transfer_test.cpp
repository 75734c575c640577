/*
 * Checks how CreditorTransfer::fromMarketItem turns the JSON of a market item, and a present
 * handed in as kNow, into the values of a card. The end time yields three linked values: the text,
 * the seconds to sort by and their unit. The repayment time yields a bare count of seconds.
 * Amounts must keep double precision, and members that cannot be read must leave an empty value
 * instead of failing.
 */
#include "transfer/creditor_transfer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/date_format.h"
#include "kit/testing/environment.h"

namespace mw {
namespace creditor_transfer_test {
namespace {

using Json = kit::Json;

class CreditorTransferTest : public kit::testing::TestCase {};

// The present, with a fraction of a second that must not count.
constexpr double kNow = 1'700'000'000.75;

// Counts from the whole second of kNow, without its .75: endingIn(59) is 1700000059000. The
// multiplication comes before the cast, so half a second survives as 500 ms.
Json endingIn(double seconds) {
    return {{"end_time", {{"time", static_cast<long long>((1'700'000'000 + seconds) * 1000)}}}};
}

TEST_F(CreditorTransferTest, TheRemainingTimeIsTheSameInEveryDeviceZone) {
    struct Case {
        const char* name;
        double endsIn;
        std::string time;
        std::int64_t sortTime;
        std::string units;
    };
    // The present loses its fraction before the subtraction: 59 s stays 59, where 59 - 0.75 cut
    // afterwards would give 58 and turn the 60 s case into "0". From 60 s on only the text is set.
    // Below that the text is "0" and sortTime carries the seconds, negative once past. The upper
    // bound 2147483647 s is 24855 days, 3 hours, 14 minutes and 7 seconds, the last of which is
    // dropped.
    const std::vector<Case> cases{
        {"59 s", 59, "0", 59, "秒"},
        {"60 s", 60, "0天0时1分", 0, ""},
        {"1 d 1 h 1 min 1 s", 86400 + 3600 + 61, "1天1时1分", 0, ""},
        {"half a second", 0.5, "0", 0, "秒"},
        {"past", -3661, "0", -3661, "秒"},
        {"ten days", 10 * 86400, "10天0时0分", 0, ""},
        // Past what 32 bits of seconds count: held at the most they do.
        {"300,000 years", 9e12, "24855天3时14分", 0, ""},
        {"300,000 years ago", -9e12, "0", -2147483648LL, "秒"},
    };
    for (const char* zone : {"GMT+08:00", "America/Los_Angeles"}) {
        const kit::ScopedDeviceTimeZone device(kit::TimeZone::named(zone));
        for (const auto& c : cases) {
            const Json item = endingIn(c.endsIn);
            const auto transfer = CreditorTransfer::fromMarketItem(item, kNow);
            EXPECT_EQ(transfer.time, c.time) << zone << " " << c.name;
            EXPECT_EQ(transfer.sortTime, c.sortTime) << zone << " " << c.name;
            EXPECT_EQ(transfer.units, c.units) << zone << " " << c.name;
        }
    }
}

TEST_F(CreditorTransferTest, AMarketItemKeepsExactAmountsAndItsTexts) {
    const Json item = {
        {"title", "车贷债权转让"},
        {"transfer_reason", "资金周转"},
        {"apr", "12.5"},
        {"id", 4101},
        {"is_quality_debt", true},
        {"debt_amount", 20000000.15},
        {"transfer_price", "9800.7"},
        {"max_price", 16777217.01},
        {"join_times", 3},
        {"repayment_time", {{"time", 1'700'086'400'900LL}}},
        {"end_time", {{"time", 1'700'003'600'000LL}}},
    };
    const auto transfer = CreditorTransfer::fromMarketItem(item, kNow);
    EXPECT_EQ(transfer.title, "车贷债权转让");
    EXPECT_EQ(transfer.content, "资金周转");
    EXPECT_EQ(transfer.apr, "12.5");
    EXPECT_EQ(transfer.creditorId, 4101);
    EXPECT_TRUE(transfer.isQuality);
    EXPECT_DOUBLE_EQ(transfer.principal, 20000000.15);
    EXPECT_DOUBLE_EQ(transfer.minPrincipal, 9800.7);
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so a step through single
    // precision would show here.
    EXPECT_DOUBLE_EQ(transfer.currentPrincipal, 16777217.01);
    EXPECT_EQ(transfer.joinNumStr, "3");
    EXPECT_EQ(transfer.repaytime, 86400);
    EXPECT_EQ(transfer.time, "0天1时0分");
    EXPECT_EQ(transfer.attentionDebtId, 0);
}

// 9e15 ms are 9e12 s, thousands of times what std::int32_t holds. The value has to be limited
// before it is narrowed, or its size and sign could be lost.
TEST_F(CreditorTransferTest, ARepaymentFurtherThan32BitsOfSecondsIsHeldAtTheMost) {
    using Limits = std::numeric_limits<std::int32_t>;
    using Case = std::pair<long long, std::int32_t>;
    for (const auto& [millis, repaytime] :
         {Case{9'000'000'000'000'000LL, Limits::max()}, Case{-9'000'000'000'000'000LL, Limits::min()}}) {
        const Json item = {{"repayment_time", {{"time", millis}}}};
        EXPECT_EQ(CreditorTransfer::fromMarketItem(item, kNow).repaytime, repaytime) << millis;
    }
}

// An end that cannot be read gives an empty time and unit, which is not the same as an auction
// that is over ("0" and "秒"). The card picks its button by that difference.
TEST_F(CreditorTransferTest, MissingNullOrWrongTypedMembersReadAsEmpty) {
    const std::vector<Json> items{
        Json::object(),
        {{"title", nullptr},
         {"id", nullptr},
         {"end_time", nullptr},
         {"repayment_time", nullptr},
         {"debt_amount", nullptr},
         {"join_times", nullptr}},
        {{"title", Json::array()},
         {"id", "x"},
         {"end_time", Json::object()},
         {"repayment_time", "soon"},
         {"debt_amount", Json::object()},
         {"join_times", Json::object()}},
        {{"end_time", {{"time", "tomorrow"}}}, {"repayment_time", {{"time", nullptr}}}},
        {{"end_time", "2030-01-01 00:00:00"}, {"max_price", true}},
    };
    for (const auto& item : items) {
        const auto transfer = CreditorTransfer::fromMarketItem(item, kNow);
        EXPECT_EQ(transfer.title, "") << item.dump();
        EXPECT_EQ(transfer.creditorId, 0) << item.dump();
        EXPECT_EQ(transfer.time, "") << item.dump();
        EXPECT_EQ(transfer.units, "") << item.dump();
        EXPECT_EQ(transfer.sortTime, 0) << item.dump();
        EXPECT_EQ(transfer.repaytime, 0) << item.dump();
        EXPECT_EQ(transfer.principal, 0) << item.dump();
        EXPECT_EQ(transfer.currentPrincipal, 0) << item.dump();
        EXPECT_EQ(transfer.joinNumStr, "") << item.dump();
    }
}

}  // namespace
}  // namespace creditor_transfer_test
}  // namespace mw
