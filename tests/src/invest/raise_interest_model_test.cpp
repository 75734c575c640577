/*
 * Checks how a coupon is read from a JSON reply: numbers and strings are converted to the type of
 * the field, and a missing or unusable member leaves that field empty or zero instead of failing
 * the whole coupon.
 */
#include "invest/raise_interest_model.h"

#include <gtest/gtest.h>

namespace mw {
namespace raise_interest_model_test {
namespace {

std::shared_ptr<RaiseInterestModel> couponFrom(const char* itemJson) {
    const kit::Json item = kit::parseJson(itemJson);
    return RaiseInterestModel::fromReply(kit::Value(item));
}

TEST(RaiseInterestModelTest, ACouponIsReadKeyByKey) {
    auto coupon = couponFrom(R"({"user_id": 10086, "id": 71, "active_no": "SUMMER-7",
        "start_time": "2024-06-01 00:00:00", "end_time": "2024-12-31 23:59:59", "status": "1", "type": 2})");
    // The reply may send either form: the number 10086 is read as text, and the status "1" as a
    // number.
    EXPECT_EQ(coupon->userId, "10086");
    EXPECT_EQ(coupon->interestId, "71");
    EXPECT_EQ(coupon->activeNo, "SUMMER-7");
    EXPECT_EQ(coupon->startTime, "2024-06-01 00:00:00");
    EXPECT_EQ(coupon->endTime, "2024-12-31 23:59:59");
    // The date is the end time without its clock part.
    EXPECT_EQ(coupon->endDate(), "2024-12-31");
    EXPECT_EQ(coupon->status, 1);
    EXPECT_EQ(coupon->type, 2);
}

TEST(RaiseInterestModelTest, BadMembersReadAsEmptyOrZero) {
    for (const char* item :
         {R"({})", R"(null)", R"([1])", R"({"id": null, "end_time": null, "status": null, "type": "x"})",
          R"({"id": [1], "end_time": {"time": 1}, "status": [], "type": {}})"}) {
        auto coupon = couponFrom(item);
        EXPECT_EQ(coupon->interestId, "") << item;
        EXPECT_EQ(coupon->endTime, "") << item;
        EXPECT_EQ(coupon->endDate(), "") << item;
        EXPECT_EQ(coupon->status, 0) << item;
        EXPECT_EQ(coupon->type, 0) << item;
    }
    // An end time that has no clock part is already the date and comes back whole.
    EXPECT_EQ(couponFrom(R"({"end_time": "2025-01-15"})")->endDate(), "2025-01-15");
}

}  // namespace
}  // namespace raise_interest_model_test
}  // namespace mw
