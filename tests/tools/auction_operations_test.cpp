// Bidding on a creditor-right transfer (33, 34) against the shipped demo
// data: what the bidding screen is told, what a bid is checked against, and
// what an accepted bid changes for the balance and the auction.

#include "auction_operations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "account_overview_operation.h"
#include "balance_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "transfer_auctions.h"
#include "wire_cipher.h"

namespace standin {
namespace auction_operations_test {
namespace {

using Json = nlohmann::json;

// Runs the bidding operations in process, without a server: a map of values becomes a
// ServiceQuery, its OPT value picks the handler from the registry, and the handler answers from
// the one account the fixture holds. Balance and auctions live in that account, so an accepted bid
// shows in later replies as well as in direct reads of transferAuctions(). GoogleTest builds a new
// fixture for each test, so no bid carries over from one test to another.
class AuctionOperationsTest : public ::testing::Test {
  protected:
    AuctionOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          cipher_(KeySettings::load(KeySettings::defaultFile()).cipherKey),
          account_(data_.account(), data_.bids(), cipher_, TransferAuctions(data_.transfers())) {
        AuctionOperations::install(registry_, data_);
    }

    // The found handler is dereferenced at once, so the OPT must be registered before the call.
    // The constructor installs the auction operations; a test that calls another code adds its
    // operation first.
    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    Json information(const std::string& id, const std::string& userId = "10086") {
        return call({{"OPT", "33"}, {"body", ""}, {"creditorId", id}, {"id", userId}});
    }
    // The password is ciphered with the same cipher the account was built with, so the two sides
    // agree on the key. An empty password is ciphered too, and dealPwd is never left out of the
    // query.
    Json bid(const std::string& id, const std::string& amount, const std::string& password = "135790",
             const std::string& userId = "10086") {
        return call({{"OPT", "34"},
                     {"body", ""},
                     {"creditorId", id},
                     {"id", userId},
                     {"amount", amount},
                     {"dealPwd", cipher_.encrypt(password)}});
    }

    // Members are initialized in the order declared here: account_ is built from data_ and
    // cipher_, so both must stay above it.
    DataFiles data_;
    WireCipher cipher_;
    DemoAccount account_;
    OperationRegistry registry_;
};

TEST_F(AuctionOperationsTest, TheInformationCarriesRangeBalanceAndPasswordFaces) {
    const Json first = information("9001");
    ASSERT_EQ(first["error"], "-1") << first.dump();
    // The types matter here: the balance and payPassword are strings, while the principal, base
    // price and isDealPassword are numbers.
    EXPECT_EQ(first["availableBalance"], "36520.75");
    EXPECT_EQ(first["principal"], 10275.5);
    EXPECT_EQ(first["auctionBasePrice"], 9800);
    EXPECT_EQ(first["payPassword"], "1");
    EXPECT_EQ(first["isDealPassword"], 1);
    EXPECT_EQ(first["title"], "个人消费周转借款债权转让");
    EXPECT_EQ(information("9003")["isDealPassword"], 0);

    for (const std::string user : {"", "10087"}) {
        EXPECT_EQ(information("9001", user)["error"], ServiceReply::kRefused) << user;
    }
    EXPECT_EQ(information("4101")["error"], ServiceReply::kRefused);
    EXPECT_EQ(information("")["error"], ServiceReply::kRefused);
}

TEST_F(AuctionOperationsTest, ABidIsCheckedBeforeAnythingChanges) {
    struct Case {
        const char* id;
        const char* amount;
        const char* password;
        const char* user;
        const char* message;
    };
    // Most rows change one value of a bid that would otherwise pass, so the message names the
    // check that stopped it. 9799.99 is one cent under the base price of 9800.00, and 50000 is
    // more than the balance of 36520.75.
    const Case cases[] = {
        {"9001", "9900", "135790", "10087", "请先登录"},
        {"9001", "9900", "135790", "", "请先登录"},
        {"9999", "9900", "135790", "10086", "该债权转让不存在"},
        {"9001", "", "135790", "10086", "出价金额格式错误"},
        {"9001", "abc", "135790", "10086", "出价金额格式错误"},
        {"9001", "9900.123", "135790", "10086", "出价金额格式错误"},
        {"9001", "-9900", "135790", "10086", "出价金额格式错误"},
        {"9001", "9900.", "135790", "10086", "出价金额格式错误"},
        {"9001", "9799.99", "135790", "10086", "出价不能低于竞拍底价9800.00元"},
        // The client's top end is the principal in whole yuan: 10276 is above 10275.50.
        {"9001", "10276", "135790", "10086", "出价不能高于债权本金10275.50元"},
        {"9001", "9900", "135791", "10086", "交易密码错误"},
        {"9001", "9900", "", "10086", "交易密码错误"},
        {"9002", "50000", "135790", "10086", "可用余额不足，请先充值"},
    };
    for (const auto& c : cases) {
        const Json reply = bid(c.id, c.amount, c.password, c.user);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << c.id << " " << c.amount;
        EXPECT_EQ(reply["msg"], c.message) << c.id << " " << c.amount;
    }
    // Read from the account itself, after all the refusals. The auction counts 4 joins while its
    // bids are empty: that list holds the bids taken in this run, not the shipped ones.
    EXPECT_EQ(account_.availableBalance(), 36520.75);
    const TransferAuctions::Auction* auction = account_.transferAuctions().find("9001");
    EXPECT_EQ(auction->maxPrice, 9950.25);
    EXPECT_EQ(auction->joinTimes, 4);
    EXPECT_TRUE(auction->bids.empty());
}

TEST_F(AuctionOperationsTest, AnAcceptedBidLowersTheBalanceAndRaisesTheAuction) {
    registry_.add(BalanceOperation::kCode, BalanceOperation());
    AccountOverviewOperation::install(registry_, data_);
    const Json accepted = bid("9001", "9900.5");
    ASSERT_EQ(accepted["error"], "-1") << accepted.dump();
    EXPECT_EQ(accepted["msg"], "竞拍成功");
    // 36520.75 - 9900.5 = 26620.25; the overview must give the same figure.
    EXPECT_EQ(information("9001")["availableBalance"], "26620.25");
    const Json overview = call({{"OPT", "164"}, {"body", ""}, {"userId", "10086"}});
    EXPECT_EQ(overview["back_amount"], "26620.25") << overview.dump();

    // The pointer is kept over the next bids and read again, so it must go on pointing at the live
    // auction.
    const TransferAuctions::Auction* auction = account_.transferAuctions().find("9001");
    EXPECT_EQ(auction->maxPrice, 9950.25);  // below the highest bid: it stays
    EXPECT_EQ(auction->joinTimes, 5);
    ASSERT_EQ(auction->bids.size(), 1u);
    EXPECT_EQ(auction->bids[0].name, "d***");
    EXPECT_EQ(auction->bids[0].amount, 9900.5);

    // A higher bid raises the highest; a transfer without a password takes any.
    ASSERT_EQ(bid("9001", "10000")["error"], "-1");
    EXPECT_EQ(auction->maxPrice, 10000);
    EXPECT_EQ(auction->joinTimes, 6);
    ASSERT_EQ(bid("9003", "2960", "wrong")["error"], "-1");
    EXPECT_EQ(account_.transferAuctions().find("9003")->maxPrice, 2960);
    // Each accepted bid is taken in full, the second on 9001 too, with nothing given back for the
    // first: 26620.25 - 10000 - 2960 = 13660.25.
    EXPECT_EQ(information("9001")["availableBalance"], "13660.25");
    // The rest is too little now.
    EXPECT_EQ(bid("9004", "19500")["msg"], "可用余额不足，请先充值");
}

}  // namespace
}  // namespace auction_operations_test
}  // namespace standin
