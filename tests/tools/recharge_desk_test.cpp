// The money-in side of the stand-in: balances, recharge orders and the
// checkout's settlement, held against the demo account and over the wire.

#include "recharge_desk.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "balance_operation.h"
#include "data_files.h"
#include "key_settings.h"
#include "recharge_order_operation.h"
#include "service_reply.h"
#include "stand_in_fixture.h"

namespace standin {
namespace recharge_desk_test {
namespace {

using Json = nlohmann::json;

class RechargeDeskTest : public ::testing::Test {
  protected:
    Json balances() {
        return BalanceOperation()(ServiceQuery::of({{"OPT", "164"}, {"body", ""}, {"userId", "10086"}}),
                                  account);
    }
    Json order(const std::string& amount, const std::string& userId = "10086") {
        return RechargeOrderOperation([] { return std::int64_t{1719792000000}; })(
            ServiceQuery::of({{"OPT", "168"}, {"userId", userId}, {"amount", amount}}), account);
    }

    DataFiles data{DataFiles::defaultDirectory()};
    DemoAccount account{data.account(), data.bids(),
                        WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)};
};

TEST_F(RechargeDeskTest, TheBalancesAreTheDemoAccountsAsTwoDecimalText) {
    const Json reply = balances();
    EXPECT_EQ(reply["error"], "-1");
    EXPECT_EQ(reply["account_sum"], "128650.50");
    EXPECT_EQ(reply["back_amount"], "36520.75");
}

TEST_F(RechargeDeskTest, AnOrderNeedsAUserAndAnAmountOfYuanAndFen) {
    for (const std::string amount : {"500", "0.01", "100.5", "999999999.99"}) {
        const Json reply = order(amount);
        EXPECT_EQ(reply["error"], "-1") << amount;
        EXPECT_TRUE(reply["order_id"].is_string()) << amount;
    }
    for (const std::string amount :
         {"0", "0.00", ".", "1.2.3", "", "-5", "1e3", "12.345", "abc", " 5", "1,000"}) {
        const Json reply = order(amount);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << amount;
        EXPECT_EQ(reply["msg"], "请输入正确的充值金额") << amount;
    }
    EXPECT_EQ(order("500", "")["msg"], "请先登录");
    // Orders leave the balances alone until they are paid.
    EXPECT_EQ(balances()["account_sum"], "128650.50");
    EXPECT_TRUE(account.rechargeOrders().records().empty());
}

TEST_F(RechargeDeskTest, ASettledOrderRaisesBothBalancesOnceAndBecomesARecord) {
    const std::string first = order("500")["order_id"];
    const std::string second = order("0.5")["order_id"];
    EXPECT_NE(first, second);

    EXPECT_EQ(RechargeDesk::settle(account, first, 1719792060000).status, 200);
    EXPECT_EQ(balances()["account_sum"], "129150.50");
    EXPECT_EQ(balances()["back_amount"], "37020.75");
    // Settling again changes nothing.
    EXPECT_EQ(RechargeDesk::settle(account, first, 1719792070000).status, 200);
    EXPECT_EQ(balances()["account_sum"], "129150.50");
    EXPECT_EQ(RechargeDesk::settle(account, second, 1719792080000).status, 200);
    EXPECT_EQ(balances()["back_amount"], "37021.25");

    const Json records = account.rechargeOrders().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["order_no"], second);
    EXPECT_EQ(records[1], (Json{{"user_id", "10086"},
                                {"time", {{"time", 1719792000000}}},
                                {"paymentGatewayName", "宝付支付"},
                                {"amount", "500.00"},
                                {"is_completed", true},
                                {"completed_time", {{"time", 1719792060000}}},
                                {"order_no", first}}));
    // The records operation 174 reads show both, newest first, once each.
    const Json& listed = account.fundRecords().recharges();
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0]["order_no"], second);
    EXPECT_EQ(listed[1]["order_no"], first);
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [&](const Json& row) { return row["order_no"] == first; }),
              1);
}

TEST_F(RechargeDeskTest, ASettlementWithoutAKnownOrderIsRefused) {
    const auto missing = RechargeDesk::settle(account, "", 1);
    EXPECT_EQ(missing.status, 400);
    EXPECT_EQ(missing.body["error"], ServiceReply::kMalformedQuery);
    const auto unknown = RechargeDesk::settle(account, "RC999999", 1);
    EXPECT_EQ(unknown.status, 409);
    EXPECT_EQ(unknown.body["msg"], "没有这个订单");
    EXPECT_EQ(balances()["account_sum"], "128650.50");
}

class RechargeDeskServerTest : public testing::StandInTestCase {
  protected:
    httplib::Result settle(const std::string& body) {
        httplib::Client client(address());
        return client.Post(RechargeDesk::kSettlePath, body, "application/x-www-form-urlencoded");
    }
};

TEST_F(RechargeDeskServerTest, APaidOrderShowsInTheNextBalances) {
    const Json placed = call({{"OPT", "168"}, {"userId", "10086"}, {"amount", "500"}}).json;
    ASSERT_EQ(placed["error"], "-1") << placed.dump();
    const std::string id = placed["order_id"];

    const auto paid = settle("order_id=" + id);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, 200);
    EXPECT_EQ(Json::parse(paid->body)["error"], "-1");
    const Json after = call({{"OPT", "164"}, {"body", ""}, {"userId", "10086"}}).json;
    EXPECT_EQ(after["account_sum"], "129150.50");
    EXPECT_EQ(after["back_amount"], "37020.75");

    // Refusals keep their own reply in the envelope.
    const auto unknown = settle("order_id=RC999999");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 409);
    EXPECT_EQ(Json::parse(unknown->body)["msg"], "没有这个订单");
    const auto missing = settle("");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 400);
}

TEST_F(RechargeDeskServerTest, ServesTheRechargePage) {
    const auto page = get(RechargeDesk::kPagePath);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("<html>"), std::string::npos);
}

}  // namespace
}  // namespace recharge_desk_test
}  // namespace standin
