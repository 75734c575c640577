// The demo lender's part in another's creditor-right auction (55) and raising
// its bid (58) against the shipped demo data: what the page is told, what a
// raise is checked against, and that an accepted raise shows in the next 55.

#include "assignee_bid_operations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "transfer_auctions.h"
#include "wire_cipher.h"

namespace standin {
namespace assignee_bid_operations_test {
namespace {

using Json = nlohmann::json;

// cipher_ is declared above account_ because the account is built with it. The tests encrypt the
// deal password with the same cipher, so the account can check what they send.
class AssigneeBidOperationsTest : public ::testing::Test {
  protected:
    // The account gets the shipped auctions as an object of its own, so a raise in one test does
    // not reach the next, which builds its fixture anew.
    AssigneeBidOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          cipher_(KeySettings::load(KeySettings::defaultFile()).cipherKey),
          account_(data_.account(), data_.bids(), cipher_, TransferAuctions(data_.transfers())) {
        AssigneeBidOperations::install(registry_, data_);
    }

    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    Json details(const std::string& signId) {
        return call({{"OPT", "55"}, {"body", ""}, {"signId", signId}});
    }
    // The defaults are the demo lender and the password that is accepted. newBid is passed as text
    // so that malformed amounts can be sent unchanged.
    Json raise(const std::string& sign, const std::string& newBid, const std::string& password = "135790",
               const std::string& userId = "10086") {
        return call({{"OPT", "58"},
                     {"body", ""},
                     {"id", userId},
                     {"sign", sign},
                     {"NewBid", newBid},
                     {"dealPwd", cipher_.encrypt(password)}});
    }

    DataFiles data_;
    WireCipher cipher_;
    DemoAccount account_;
    OperationRegistry registry_;
};

// In as-8202 the lender has been outbid: its own offer is 5100.00 and the highest is 5150.00. The
// raise tests start from these figures.
TEST_F(AssigneeBidOperationsTest, DetailsBySignIdCarryTheAmountsAsText) {
    const Json running = details("as-8202");
    ASSERT_EQ(running["error"], "-1") << running.dump();
    EXPECT_EQ(running["assigneeWay"], 2);
    EXPECT_EQ(running["collectCapital"], "5000.00");
    EXPECT_EQ(running["hightestBid"], "5150.00");
    EXPECT_EQ(running["offerPrice"], "5100.00");
    // Every record of the demo set answers, a directed one among them.
    for (const char* signId : {"as-8201", "as-8203", "as-8204", "as-8205"}) {
        const Json reply = details(signId);
        EXPECT_EQ(reply["error"], "-1") << signId;
        EXPECT_TRUE(reply["collectCapital"].is_string()) << signId;
    }
    EXPECT_EQ(details("as-8203")["assigneeWay"], 1);
    // An auction has two ids: 55 finds it by the as- one and 58 by the ts- one. ts-8302 is the
    // auction that as-8202 shows, yet it is refused here.
    for (const char* unknown : {"", "as-9999", "ts-8302"}) {
        EXPECT_EQ(details(unknown)["error"], ServiceReply::kRefused) << unknown;
    }
}

TEST_F(AssigneeBidOperationsTest, ARaiseIsCheckedBeforeAnythingChanges) {
    struct Case {
        const char* sign;
        const char* newBid;
        const char* password;
        const char* userId;
        const char* message;
    };
    // Each row is valid but for one thing, so its message names the check that refused it. An
    // amount may have at most two decimals and no minus sign, and it has to be above the highest
    // bid: 5150 against 5150.00 is refused for being equal.
    const Case cases[] = {
        {"ts-8302", "5200", "135790", "", "请先登录"},
        {"ts-8302", "5200", "135790", "10087", "请先登录"},
        {"", "5200", "135790", "10086", "该债权不存在"},
        {"ts-9999", "5200", "135790", "10086", "该债权不存在"},
        {"ts-8301", "9000", "135790", "10086", "该债权已不在竞拍中"},
        {"ts-8303", "9000", "135790", "10086", "该债权已不在竞拍中"},
        {"ts-8302", "", "135790", "10086", "竞价金额格式错误"},
        {"ts-8302", "abc", "135790", "10086", "竞价金额格式错误"},
        {"ts-8302", "5200.123", "135790", "10086", "竞价金额格式错误"},
        {"ts-8302", "-5200", "135790", "10086", "竞价金额格式错误"},
        {"ts-8302", "5150", "135790", "10086", "新的竞价须高于竞拍最高价5150.00元"},
        {"ts-8302", "5149.99", "135790", "10086", "新的竞价须高于竞拍最高价5150.00元"},
        {"ts-8302", "5200", "123456", "10086", "交易密码错误"},
        {"ts-8302", "5200", "", "10086", "交易密码错误"},
    };
    for (const auto& c : cases) {
        const Json reply = raise(c.sign, c.newBid, c.password, c.userId);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << c.sign << " " << c.newBid;
        EXPECT_EQ(reply["msg"], c.message) << c.sign << " " << c.newBid;
    }
    // After all the refusals the auction must still show the shipped amounts, so no check may run
    // after the bid has been stored.
    const Json unchanged = details("as-8202");
    EXPECT_EQ(unchanged["hightestBid"], "5150.00");
    EXPECT_EQ(unchanged["offerPrice"], "5100.00");
}

// 5150.01 is the smallest amount that passes, one hundredth above the highest bid. It becomes both
// the highest bid and the lender's offer, while the capital stays at 5000.00.
TEST_F(AssigneeBidOperationsTest, AnAcceptedRaiseIsTheLendersBidAndTheHighest) {
    const Json accepted = raise("ts-8302", "5150.01");
    ASSERT_EQ(accepted["error"], "-1") << accepted.dump();
    EXPECT_EQ(accepted["msg"], "加价成功");
    Json after = details("as-8202");
    EXPECT_EQ(after["hightestBid"], "5150.01");
    EXPECT_EQ(after["offerPrice"], "5150.01");
    EXPECT_EQ(after["collectCapital"], "5000.00");

    // The new highest is the bar for the next raise; the password's letter case is the cipher's own.
    EXPECT_EQ(raise("ts-8302", "5150.01")["error"], ServiceReply::kRefused);
    // Built by hand because raise sends the cipher text as encrypt returns it, and here it has to
    // go out in lower case.
    const Json lower = call({{"OPT", "58"},
                             {"body", ""},
                             {"id", "10086"},
                             {"sign", "ts-8302"},
                             {"NewBid", "5400"},
                             {"dealPwd", [&] {
                                  std::string text = cipher_.encrypt("135790");
                                  // Changes the encrypted text, not the password, so the reply
                                  // shows that decryption accepts lower case.
                                  for (char& c : text) c = static_cast<char>(std::tolower(c));
                                  return text;
                              }()}});
    EXPECT_EQ(lower["error"], "-1") << lower.dump();
    // The bid was sent as 5400 and comes back with two decimals.
    EXPECT_EQ(details("as-8202")["offerPrice"], "5400.00");
    // Other records stay as they were.
    EXPECT_EQ(details("as-8201")["hightestBid"], "8350.00");
}

}  // namespace
}  // namespace assignee_bid_operations_test
}  // namespace standin
