// The tender terms (15) and the tender (16) against the shipped demo data:
// what the tender screen is told per bid, every refusal, and a tender that
// shows in the balance, the next terms and the bid lists. The deal password
// goes through the client's own cipher.

#include <gtest/gtest.h>

#include <cctype>

#include "common/encrypt_des.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "tender_operation.h"

namespace standin {
namespace tender_operations_test {
namespace {

using Json = nlohmann::json;

// The plain text of the password the demo account accepts. Requests carry it encrypted through
// cipher().
constexpr const char* kDealPassword = "135790";

// Terms and tenders run against one account within a test, so what a tender changes can be read
// back through the next terms. A new fixture per test restores the starting balance and bids.
class TenderOperationsTest : public ::testing::Test {
  protected:
    // The account's WireCipher gets the same key that cipher() encrypts with; with different keys
    // a correct password would be refused.
    TenderOperationsTest()
        : key_(KeySettings::load(KeySettings::defaultFile()).cipherKey),
          data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(), WireCipher(key_)) {
        addTenderOperations(operations_, data_);
    }

    // Asks for what the tender screen shows of a bid, including the balance, which changes as
    // tenders are made.
    Json terms(const std::string& borrowId) {
        return (*operations_.find("15"))(
            ServiceQuery::of({{"OPT", "15"}, {"body", ""}, {"borrowId", borrowId}, {"id", "10086"}}),
            account_);
    }
    // The amount is in yuan or in shares, depending on the bid: "100" on 2001 is 100 yuan, while
    // "5" on 2005 is five shares costing 50 yuan. The empty defaults stand for no password and no
    // coupon.
    Json tender(const std::string& borrowId, const std::string& amount, const std::string& dealPwd = "",
                const std::string& coupon = "") {
        return (*operations_.find("16"))(ServiceQuery::of({{"OPT", "16"},
                                                           {"body", ""},
                                                           {"amount", amount},
                                                           {"borrowId", borrowId},
                                                           {"rateIncrease", coupon},
                                                           {"dealPwd", dealPwd},
                                                           {"userId", "10086"}}),
                                         account_);
    }
    std::string cipher(const std::string& text) const { return mw::encryptDES::encrypt3DES(text, key_); }

    // Declaration order is build order: account_ needs both key_ and data_, so the two stay above
    // it.
    std::string key_;
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

// Also pins the JSON types: needAmount is text with two decimals, while minTenderedSum and
// isDealPassword are numbers, and a change of type fails the comparison.
TEST_F(TenderOperationsTest, TermsCoverYuanSharesThePasswordAndEveryTermUnit) {
    const Json yuan = terms("2001");
    EXPECT_EQ(yuan["error"], "-1");
    EXPECT_EQ(yuan["title"], "个人消费周转借款");
    EXPECT_EQ(yuan["deadline"], "6个月");
    EXPECT_EQ(yuan["annualRate"], "12.5");
    EXPECT_EQ(yuan["paymentMode"], "等额本息");
    EXPECT_EQ(yuan["needAmount"], "27250.00");
    EXPECT_EQ(yuan["availableBalance"], "36520.75");
    EXPECT_EQ(yuan["minTenderedSum"], 100);
    EXPECT_EQ(yuan["isDealPassword"], 0);
    EXPECT_EQ(yuan["hasUserUseRate"], false);
    ASSERT_EQ(yuan["lstUserRateIncreaseRecord"].size(), 3u);
    // One of the three coupons comes without an end_time key, which keeps the case of a coupon
    // with no end date covered.
    int withoutEnd = 0;
    for (const auto& coupon : yuan["lstUserRateIncreaseRecord"])
        withoutEnd += coupon.contains("end_time") ? 0 : 1;
    EXPECT_EQ(withoutEnd, 1);

    EXPECT_EQ(terms("2003")["isDealPassword"], 1);
    EXPECT_EQ(terms("2003")["paymentMode"], "按月付息，到期还本");
    EXPECT_EQ(terms("2004")["deadline"], "1年");

    const Json shares = terms("2005");
    EXPECT_EQ(shares["deadline"], "30天");
    // A bid sold in shares gives no minimum in yuan. Its price per share is in averageInvestAmount
    // and its open shares are in needAccount.
    EXPECT_EQ(shares["minTenderedSum"], 0);
    EXPECT_EQ(shares["averageInvestAmount"], "10");
    EXPECT_EQ(shares["needAccount"], 57);  // 570 yuan open at 10 a share
    // Variants add to the default terms instead of replacing them.
    EXPECT_EQ(shares["lstUserRateIncreaseRecord"].size(), 3u);

    const Json unknown = terms("9999");
    EXPECT_EQ(unknown["error"], ServiceReply::kRefused);
    EXPECT_EQ(unknown["msg"], "借款标不存在");
}

// All the refusals run on one account, and the balance and bids are checked once at the end, so a
// change made by one of them would show there.
TEST_F(TenderOperationsTest, RefusalsChangeNothing) {
    struct Case {
        const char* bid;
        const char* amount;
        std::string dealPwd;
        const char* coupon;
        const char* message;
    };
    // Several amounts sit just past a limit: 99 under the minimum of 100, 27251 over the 27250
    // open, 58 shares over the 57 open, and 36521 over a balance of 36520.75. "1e3" and "-100" are
    // refused as not being whole numbers, although a general number parser would read them.
    const Case cases[] = {
        {"9999", "100", "", "", "借款标不存在"},
        {"2002", "100", "", "", "该借款标已满标"},
        {"2001", "99", "", "", "投资金额不能低于最低投标金额100元"},
        {"2001", "27251", "", "", "投资金额超过剩余可投金额27250元"},
        {"2001", "", "", "", "投资金额须为整数"},
        {"2001", "1e3", "", "", "投资金额须为整数"},
        {"2001", "-100", "", "", "投资金额须为整数"},
        {"2005", "0", "", "", "至少投资1份"},
        {"2005", "58", "", "", "超过剩余可投份数"},
        {"2003", "100", "", "", "交易密码错误"},
        {"2003", "100", cipher(""), "", "交易密码错误"},
        {"2003", "100", cipher("135791"), "", "交易密码错误"},
        {"2001", "100", "", "9999", "加息券不可用"},
        {"2004", "36521", "", "", "可用余额不足，请先充值"},
    };
    for (const auto& c : cases) {
        const Json reply = tender(c.bid, c.amount, c.dealPwd, c.coupon);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << c.bid << " " << c.amount;
        EXPECT_EQ(reply["msg"], c.message) << c.bid << " " << c.amount;
    }
    // This is the starting balance, so none of the refused tenders took money.
    EXPECT_EQ(account_.availableBalance(), 36520.75);
    EXPECT_EQ(terms("2001")["needAmount"], "27250.00");
    EXPECT_EQ((*account_.findBid("2003"))["loan_schedule"], "72.3");
}

// The steps share one account and run in order: each balance expected here includes the tenders
// before it.
TEST_F(TenderOperationsTest, ATenderLowersTheBalanceAndRaisesTheBidsProgress) {
    // The password in either letter case, with a coupon the terms offer.
    std::string lower = cipher(kDealPassword);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const Json accepted = tender("2003", "1000", lower, "7101");
    EXPECT_EQ(accepted["error"], "-1");
    EXPECT_EQ(accepted["msg"], "投标成功");
    // 36520.75 less the 1000 tendered.
    EXPECT_EQ(account_.availableBalance(), 35520.75);
    EXPECT_EQ(account_.accountAmount(), 128650.5);
    const Json& bid = *account_.findBid("2003");
    // The bid asks for 80000 in all: 58840 invested leaves 21160 open, and 58840 / 80000 is 73.55
    // percent, up from 72.3 before the tender.
    EXPECT_EQ(bid["has_invested_amount"], "58840.00");
    EXPECT_EQ(bid["loan_schedule"], "73.55");
    EXPECT_EQ(terms("2003")["needAmount"], "21160.00");
    EXPECT_EQ(terms("2001")["availableBalance"], "35520.75");

    // Shares cost their price each.
    EXPECT_EQ(tender("2005", "5")["error"], "-1");
    // Five shares at 10 yuan take 50 from 35520.75. The open shares drop by the count, from 57 to
    // 52, not by the money.
    EXPECT_EQ(account_.availableBalance(), 35470.75);
    EXPECT_EQ(terms("2005")["needAccount"], 52);

    // The whole of what is open fills the bid.
    EXPECT_EQ(tender("2013", "3000")["error"], "-1");
    // A full bid reads "100" without decimals, and the next tender on it is refused as full before
    // its amount matters.
    EXPECT_EQ((*account_.findBid("2013"))["loan_schedule"], "100");
    EXPECT_EQ(tender("2013", "100")["msg"], "该借款标已满标");
}

// Uses two accounts: one built without a deal password, and the fixture's own, whose password is
// changed during the test.
TEST_F(TenderOperationsTest, AnAccountWithoutADealPasswordTakesNoneAndANewOneAtOnce) {
    // A copy, so removing the password leaves data_ and the fixture's account as they were.
    Json data = data_.account();
    data.erase("dealPassword");
    DemoAccount bare(data, data_.bids(), WireCipher(key_));
    // The account is a parameter because the same installed operation has to run against both
    // accounts. Bid 2003 is used because it asks for a deal password.
    const auto tenderAs = [this](DemoAccount& account, const std::string& dealPwd) {
        return (*operations_.find("16"))(ServiceQuery::of({{"OPT", "16"},
                                                           {"body", ""},
                                                           {"amount", "100"},
                                                           {"borrowId", "2003"},
                                                           {"rateIncrease", ""},
                                                           {"dealPwd", dealPwd},
                                                           {"userId", "10086"}}),
                                         account)["msg"];
    };
    EXPECT_FALSE(bare.hasDealPassword());
    EXPECT_EQ(tenderAs(bare, cipher(kDealPassword)), "交易密码错误");
    // Having no stored password does not let an empty one through: bids that need a password stay
    // closed to this account until one is set.
    EXPECT_EQ(tenderAs(bare, ""), "交易密码错误");
    // A password set in the run is the one checked next, in either letter case.
    account_.setDealPasswordCipher(cipher("246802"));
    // The old password stops working as soon as the new one is set, with no reload of the account.
    EXPECT_EQ(tenderAs(account_, cipher(kDealPassword)), "交易密码错误");
    std::string lower = cipher("246802");
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(tenderAs(account_, lower), "投标成功");
}

}  // namespace
}  // namespace tender_operations_test
}  // namespace standin
