// The bad network the stand-in makes on request for the journeys: a late
// request reaches the server only after the phone has given up on it.

#include "reply_control.h"

#include <gtest/gtest.h>

#include <string>

#include "recharge_desk.h"
#include "stand_in_fixture.h"

namespace standin {
namespace {

using Json = nlohmann::json;

class ReplyControlTest : public testing::StandInTestCase {
  protected:
    ReplyControlTest() : StandInTestCase(true) {}

    Json control(const std::string& path) {
        const auto answer = post(std::string(ReplyControl::kPrefix) + "/" + path);
        EXPECT_TRUE(answer) << path;
        return answer ? Json::parse(answer->body, nullptr, false) : Json();
    }
    std::string balance() {
        return call({{"OPT", "164"}, {"body", ""}, {"userId", "10086"}}).json["account_sum"];
    }
    std::string order() {
        return call({{"OPT", "168"}, {"userId", "10086"}, {"amount", "500"}}).json["order_id"];
    }
};

// Late, a service operation and the checkout's settlement each close the
// connection without a byte and change nothing until released; the release
// applies each once, and the next request of the same kind is answered as usual.
TEST_F(ReplyControlTest, ALateRequestIsAppliedOnlyWhenReleased) {
    const std::string before = balance();
    const std::string first = order();

    control("late?opt=settle");
    const auto lost = post(RechargeDesk::kSettlePath, "order_id=" + first);
    EXPECT_FALSE(lost) << "the settlement was answered";
    EXPECT_EQ(balance(), before) << "applied before its release";
    EXPECT_EQ(control("late?opt=168")["late"]["settle"], 1);

    const auto ordered = call({{"OPT", "168"}, {"userId", "10086"}, {"amount", "500"}});
    EXPECT_EQ(ordered.status, 0) << "the order was answered: " << ordered.body;

    const Json released = control("release?opt=settle");
    EXPECT_EQ(released["applied"]["settle"], 1);
    EXPECT_EQ(released["late"].count("settle"), 0u);
    EXPECT_EQ(balance(), "129150.50");
    EXPECT_EQ(control("release?opt=settle")["applied"]["settle"], 1) << "applied twice";

    // The late order, released, is an order of its own: paying it raises the balance again.
    EXPECT_EQ(control("release?opt=168")["applied"]["168"], 1);
    const std::string third = order();
    EXPECT_NE(third, first);
    const auto paid = post(RechargeDesk::kSettlePath, "order_id=" + third);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, 200);
    EXPECT_EQ(balance(), "129650.50");
}

// A reset forgets what is late, unapplied; names other than operation codes
// and "settle" are refused.
TEST_F(ReplyControlTest, AResetForgetsLateRequestsAndOnlyKnownNamesTakeRules) {
    const std::string before = balance();
    const std::string first = order();
    control("late?opt=settle");
    EXPECT_FALSE(post(RechargeDesk::kSettlePath, "order_id=" + first));
    const Json reset = control("reset");
    EXPECT_TRUE(reset["late"].empty());
    control("release?opt=settle");
    EXPECT_EQ(balance(), before);

    for (const char* name : {"checkout", "14a", ""}) {
        const auto refused = post(std::string(ReplyControl::kPrefix) + "/late?opt=" + name);
        ASSERT_TRUE(refused) << name;
        EXPECT_EQ(refused->status, 400) << name;
    }
}

// The records' order can be turned while the server runs, and a reset turns
// it back: the same rows, the other way round; anything but 1 or 0 is refused.
TEST_F(ReplyControlTest, TheRecordsOrderTurnsUntilAReset) {
    const auto firstTime = [this] {
        const Json records = call({{"OPT", "146"},
                                   {"body", ""},
                                   {"user_id", "10086"},
                                   {"type", ""},
                                   {"beginTime", ""},
                                   {"endTime", ""},
                                   {"currPage", "1"}})
                                 .json["records"]["page"];
        return records.empty() ? Json() : records.front()["time"]["time"];
    };
    const Json newest = firstTime();
    ASSERT_FALSE(newest.is_null());
    EXPECT_TRUE(control("records-order?oldest=1")["recordsOldestFirst"].get<bool>());
    const Json oldest = firstTime();
    EXPECT_LT(oldest.get<double>(), newest.get<double>());
    EXPECT_FALSE(control("reset")["recordsOldestFirst"].get<bool>());
    EXPECT_EQ(firstTime(), newest);
    for (const char* value : {"", "2", "yes"}) {
        const auto refused = post(std::string(ReplyControl::kPrefix) + "/records-order?oldest=" + value);
        ASSERT_TRUE(refused) << value;
        EXPECT_EQ(refused->status, 400) << value;
    }
}

}  // namespace
}  // namespace standin
