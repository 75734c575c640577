/*
 * Checks how a safe phone is read from a server reply whose values may arrive as different JSON
 * types.
 */
#include "security/safe_phone.h"

#include <gtest/gtest.h>

#include "kit/testing/environment.h"

namespace mw {
namespace safe_phone_test {
namespace {

class SafePhoneTest : public kit::testing::TestCase {};

TEST_F(SafePhoneTest, ReadsThePhoneAsItComesAndAnyNonZeroStatusAsBound) {
    // A numeric phone becomes its plain digits; null, a missing key or an array gives an empty
    // one. "1", 2 and true count as bound, while "0", null and the non-numeric "x" do not.
    const struct {
        const char* reply;
        const char* phone;
        bool status;
    } cases[] = {
        {R"({"phoneNum": "13800138000", "status": "1"})", "13800138000", true},
        {R"({"phoneNum": 13800138000, "status": 2})", "13800138000", true},
        {R"({"phoneNum": "138", "status": "0"})", "138", false},
        {R"({"phoneNum": null, "status": null})", "", false},
        {R"({"status": "x"})", "", false},
        {R"({"phoneNum": ["1"], "status": true})", "", true},
    };
    for (const auto& c : cases) {
        const kit::Json reply = kit::parseJson(c.reply);
        const SafePhone safePhone = SafePhone::fromReply(reply);
        EXPECT_EQ(safePhone.phone, c.phone) << c.reply;
        EXPECT_EQ(safePhone.status, c.status) << c.reply;
    }
}

}  // namespace
}  // namespace safe_phone_test
}  // namespace mw
