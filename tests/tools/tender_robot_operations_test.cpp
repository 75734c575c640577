// The demo lender's tender robot: loaded (63), started with the form's
// criteria (62) and stopped (64), against the shipped demo data.

#include "tender_robot_operations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "service_reply.h"

namespace standin {
namespace tender_robot_operations_test {
namespace {

using Json = nlohmann::json;
using Request = std::map<std::string, std::string>;

// The form as "一键完成" fills it, with all three loan types.
Request filledForm() {
    // The values are text, as in a request, and there is no OPT key because run() adds it. Tests
    // change single keys of this valid form, so a refusal can be traced to the key they changed.
    return {{"body", ""},       {"id", "10086"},          {"bidAmount", "200"},   {"rateStart", "2"},
            {"rateEnd", "8"},   {"deadlineStart", "2"},   {"deadlineEnd", "6"},   {"creditStart", "1"},
            {"creditEnd", "7"}, {"remandAmount", "1000"}, {"borrowWay", "1,3,2"}, {"validType", "0"},
            {"validDate", "2"}, {"minAmount", "200"},     {"maxAmount", "1000"}};
}

// The robot's state carries over between the calls of one test, which start, stop and reload it,
// and begins again from the shipped data in the next.
class TenderRobotOperationsTest : public ::testing::Test {
  protected:
    // The operations are installed into an empty registry, so run() can find 62, 63 and 64 and no
    // others.
    TenderRobotOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        TenderRobotOperations::install(operations_, data_);
    }

    // The keys are taken by value, so adding OPT does not touch the caller's form. The code must
    // be an installed one, since the lookup is not checked.
    Json run(const std::string& code, Request keys) {
        keys["OPT"] = code;
        return (*operations_.find(code))(ServiceQuery::of(keys), account_);
    }
    // Used after a start, stop or refusal to see what was really stored, rather than trusting the
    // reply to the change.
    Json load(const std::string& user = "10086") { return run("63", {{"body", ""}, {"id", user}}); }
    // Stopping names the user as "user_id", while loading and starting use "id".
    Json stop(const std::string& robotId, const std::string& user = "10086") {
        return run("64", {{"body", ""}, {"user_id", user}, {"robotId", robotId}});
    }

    // data_ comes first because account_ is built from it.
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

// The starting point the later tests rely on: a robot that exists, has criteria and is off.
TEST_F(TenderRobotOperationsTest, TheDemoLenderStartsWithARobotSetUpAndOff) {
    const Json reply = load();
    EXPECT_EQ(reply["error"], ServiceReply::kSuccess);
    // The status is 0 for a robot that is off, 1 for one that is on and 2 for a user who has none.
    EXPECT_EQ(reply["robotStatus"], 0);
    EXPECT_EQ(reply["balance"], account_.availableBalance());
    EXPECT_EQ(reply["loanType"], (Json{"1", "3"}));
    ASSERT_EQ(reply["creditLevelList"].size(), 7u);
    for (const auto& level : reply["creditLevelList"]) {
        EXPECT_TRUE(level["optionText"].is_string() && level["optionValue"].is_number()) << level;
    }
    const Json& robot = reply["robot"];
    // The robot's id, which a stop has to send back.
    EXPECT_EQ(robot["id"], 31);
    EXPECT_EQ(robot["max_period"], 24);
    // Amounts and rates are text while periods, levels and validity are integers. The split is
    // part of the reply's form and is kept when new criteria are stored.
    for (const char* key : {"amount", "min_interest_rate", "max_interest_rate", "retention_amout",
                            "min_amount", "max_amount"}) {
        EXPECT_TRUE(robot[key].is_string()) << key;
    }
    for (const char* key :
         {"valid_type", "valid_date", "min_period", "min_credit_level_id", "max_credit_level_id"}) {
        EXPECT_TRUE(robot[key].is_number_integer()) << key;
    }
}

// Another user is answered with success and not refused: the credit levels are still listed, but
// the robot is null and the balance 0, so nothing of the demo lender's shows.
TEST_F(TenderRobotOperationsTest, AnybodyElseHasNoRobotAndNoBalanceButSeesTheLevels) {
    const Json reply = load("20001");
    EXPECT_EQ(reply["error"], ServiceReply::kSuccess);
    EXPECT_EQ(reply["robotStatus"], 2);
    EXPECT_EQ(reply["balance"], 0);
    EXPECT_TRUE(reply["robot"].is_null());
    EXPECT_EQ(reply["creditLevelList"].size(), 7u);
}

// Follows the form from request to reply: deadlineStart "2" comes back as min_period 2, and
// remandAmount "1000" as retention_amout "1000".
TEST_F(TenderRobotOperationsTest, StartingStoresTheCriteriaAndTurnsTheRobotOn) {
    const Json started = run("62", filledForm());
    EXPECT_EQ(started["error"], ServiceReply::kSuccess);
    EXPECT_EQ(started["msg"], "投标机器人已开启");

    const Json reply = load();
    EXPECT_EQ(reply["robotStatus"], 1);
    // The loan types keep the order they were sent in, "1,3,2", and are not sorted.
    EXPECT_EQ(reply["loanType"], (Json{"1", "3", "2"}));
    // The whole object is compared, so an extra or missing key fails, and so does text where a
    // number belongs. The id stays 31: starting changes the existing robot and does not create
    // another.
    EXPECT_EQ(reply["robot"], (Json{{"id", 31},
                                    {"valid_type", 0},
                                    {"valid_date", 2},
                                    {"min_period", 2},
                                    {"max_period", 6},
                                    {"min_credit_level_id", 1},
                                    {"max_credit_level_id", 7},
                                    {"amount", "200"},
                                    {"min_interest_rate", "2"},
                                    {"max_interest_rate", "8"},
                                    {"retention_amout", "1000"},
                                    {"min_amount", "200"},
                                    {"max_amount", "1000"}}));

    // No loan type travels as "0", and stores none.
    Request none = filledForm();
    // The second start comes while the robot is on, and replaces the loan types stored by the
    // first.
    none["borrowWay"] = "0";
    ASSERT_EQ(run("62", none)["error"], ServiceReply::kSuccess);
    EXPECT_EQ(load()["loanType"], Json::array());
}

// Covers a wrong and an empty user, and amounts that are empty, zero, not a number or negative.
TEST_F(TenderRobotOperationsTest, AStartIsRefusedWithoutTheOwnerOrAnAmount) {
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"id", "20001"},    {"id", ""},           {"bidAmount", ""},
        {"bidAmount", "0"}, {"bidAmount", "abc"}, {"bidAmount", "-5"},
    };
    for (const auto& c : cases) {
        // A new form for each case, so that one wrong value does not carry over into the next.
        Request form = filledForm();
        form[c.key] = c.value;
        EXPECT_EQ(run("62", form)["error"], ServiceReply::kRefused) << c.key << "=" << c.value;
    }
    // Nothing stored by a refusal.
    EXPECT_EQ(load()["robotStatus"], 0);
    // The shipped amount is "500" and the form sends "200", or a bad value in its place, so
    // criteria stored by a refused start would show here.
    EXPECT_EQ(load()["robot"]["amount"], "500");
}

TEST_F(TenderRobotOperationsTest, StoppingNeedsTheOwnerAndTheRobotsIdAndKeepsTheCriteria) {
    // The robot has to be on first; otherwise the refused stops below could not be told from ones
    // that worked.
    ASSERT_EQ(run("62", filledForm())["error"], ServiceReply::kSuccess);
    // Right user with a wrong robot id, then the right id with a wrong user: both have to match.
    EXPECT_EQ(stop("32")["error"], ServiceReply::kRefused);
    EXPECT_EQ(stop("31", "20001")["error"], ServiceReply::kRefused);
    EXPECT_EQ(load()["robotStatus"], 1);

    const Json stopped = stop("31");
    EXPECT_EQ(stopped["error"], ServiceReply::kSuccess);
    EXPECT_EQ(stopped["msg"], "投标机器人已关闭");
    const Json reply = load();
    EXPECT_EQ(reply["robotStatus"], 0);
    // The amount is the "200" from the form, not the shipped "500", so stopping turns the robot
    // off without resetting it.
    EXPECT_EQ(reply["robot"]["amount"], "200");
}

}  // namespace
}  // namespace tender_robot_operations_test
}  // namespace standin
