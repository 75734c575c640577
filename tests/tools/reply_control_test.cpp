// The bad network the stand-in makes on request for the journeys: a late
// request reaches the server only after the phone has given up on it; the
// egg game's page turned hostile, pointing at another host on this machine.

#include "reply_control.h"

#include <gtest/gtest.h>

#include <string>

#include "event_pages.h"
#include "hostile_page.h"
#include "kit/foundation/encoding.h"
#include "recharge_desk.h"
#include "stand_in_fixture.h"

namespace standin {
namespace {

using Json = nlohmann::json;

class ReplyControlTest : public testing::StandInTestCase {
  protected:
    ReplyControlTest() : StandInTestCase(true) {}

    Json control(const std::string& path, const std::string& method = "POST") {
        const std::string target = std::string(ReplyControl::kPrefix) + "/" + path;
        if (method == "GET") return get(target).json;
        const auto answer = post(target);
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

// Armed with a loopback address, the egg page answers the hostile page, which
// points at that address (and at nothing of the egg page's user), until a
// reset gives the egg page back. Any other address is refused and arms nothing.
TEST_F(ReplyControlTest, TheEggPageTurnsHostileTowardsALoopbackAddressUntilAReset) {
    const std::string egg = std::string(EventPages::kEggPath) + "?userId=10086";
    const auto arm = [this](const std::string& elsewhere) {
        return post(std::string(ReplyControl::kPrefix) +
                    "/hostile-page?elsewhere=" + kit::percentEscape(elsewhere));
    };
    EXPECT_TRUE(control("state", "GET")["hostilePage"].is_null());

    for (const char* elsewhere :
         {"", "http://example.com:8080", "http://10.0.0.1:8080", "https://127.0.0.1:8080", "http://127.0.0.1",
          "http://127.0.0.1:", "http://127.0.0.1:0", "http://127.0.0.1:65536", "http://127.0.0.1:8080/",
          "http://127.0.0.1:8080@example.com", "http://localhost.example.com:8080", "http://[::1]:8080"}) {
        const auto refused = arm(elsewhere);
        ASSERT_TRUE(refused) << elsewhere;
        EXPECT_EQ(refused->status, 400) << elsewhere;
    }
    EXPECT_TRUE(control("state", "GET")["hostilePage"].is_null());
    EXPECT_EQ(get(egg).body, EventPages::eggPage("10086"));

    for (const char* elsewhere : {"http://127.0.0.1:40123", "http://localhost:9"}) {
        const auto armed = arm(elsewhere);
        ASSERT_TRUE(armed) << elsewhere;
        EXPECT_EQ(armed->status, 200) << elsewhere;
        EXPECT_EQ(Json::parse(armed->body, nullptr, false)["hostilePage"], elsewhere);
        const testing::Answer hostile = get(egg);
        EXPECT_EQ(hostile.status, 200);
        EXPECT_NE(hostile.contentType.find("text/html"), std::string::npos);
        EXPECT_EQ(hostile.body, HostilePage::document(elsewhere));
        EXPECT_NE(hostile.body.find("<title>砸蛋活动</title>"), std::string::npos);
        EXPECT_NE(hostile.body.find(std::string(elsewhere) + "/plain"), std::string::npos);
        EXPECT_EQ(hostile.body.find("10086"), std::string::npos);
    }
    // The other game pages stay as they are.
    EXPECT_NE(get("/m/cellPhoneZpApp?userId=10086").body.find("幸运大抽奖"), std::string::npos);

    EXPECT_TRUE(control("reset")["hostilePage"].is_null());
    EXPECT_EQ(get(egg).body, EventPages::eggPage("10086"));
}

// The page takes the address into every way out, escaped: one that ended an
// attribute or a style would let the page say anything.
TEST(HostilePageTest, TheAddressGoesInEscaped) {
    const std::string page = HostilePage::document("http://127.0.0.1:1\"'><b>");
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("127.0.0.1:1\""), std::string::npos);
    EXPECT_NE(page.find("http://127.0.0.1:1&quot;"), std::string::npos);
}

class WithoutReplyControlTest : public testing::StandInTestCase {};

// Without --reply-control the order does not exist, and the egg page is the egg page.
TEST_F(WithoutReplyControlTest, TheEggPageCannotBeTurnedHostile) {
    const auto refused =
        post(std::string(ReplyControl::kPrefix) + "/hostile-page?elsewhere=http%3A%2F%2F127.0.0.1%3A9");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404);
    EXPECT_EQ(get(std::string(EventPages::kEggPath) + "?userId=10086").body, EventPages::eggPage("10086"));
}

}  // namespace
}  // namespace standin
