// The withdrawal screen's operations (145 and 144): the live balance and
// bound card, the refusals, and an accepted withdrawal lowering the balance
// and showing first among the withdrawal records.

#include "withdrawal_operation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "fund_records_operation.h"
#include "key_settings.h"
#include "service_reply.h"

namespace standin {
namespace withdrawal_operation_test {
namespace {

using Json = nlohmann::json;
using Request = std::map<std::string, std::string>;

// Handed to the withdrawal as its clock, so the time on the new record can be compared exactly.
constexpr std::int64_t kNow = 1720000000000;

// GoogleTest builds a new fixture for each test, so every test starts from an account freshly read
// from the data files. Within one test the helpers share that account, and a withdrawal shows in
// the next load. The balance and card the tests expect are those of the shipped data.
class WithdrawalOperationTest : public ::testing::Test {
  protected:
    WithdrawalOperationTest()
        : account_(DataFiles(DataFiles::defaultDirectory()).account(),
                   DataFiles(DataFiles::defaultDirectory()).bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {}

    Json load(const std::string& userId = "10086") {
        return WithdrawalOperation(WithdrawalOperation::Kind::Load)(
            ServiceQuery::of({{"OPT", "145"}, {"userId", userId}}), account_);
    }
    // A withdrawal to the shipped default card unless the keys say otherwise.
    Json withdraw(Request keys) {
        // This request is acceptable as it stands, so a refusal comes from the keys a case changes
        // or from the state of the account.
        Request request{{"OPT", "144"},
                        {"userId", "10086"},
                        {"amount", "100"},
                        {"bankNo", "6222020200112345678"},
                        {"card_id", "501"}};
        // Assignment through the index replaces a default or adds a new key, so a case names only
        // what it changes.
        for (auto& [key, value] : keys) request[key] = value;
        return WithdrawalOperation(WithdrawalOperation::Kind::Withdraw, [] { return kNow; })(
            ServiceQuery::of(request), account_);
    }
    // Reads the records through the operation the client would use, not from the account directly.
    // This request names the user "user_id", where the other two say "userId".
    Json withdrawalRecords() {
        return FundRecordsOperation(FundRecordsOperation::Kind::Withdrawals)(
            ServiceQuery::of({{"OPT", "146"}, {"user_id", "10086"}, {"type", ""}, {"currPage", "1"}}),
            account_);
    }

    DemoAccount account_;
};

TEST_F(WithdrawalOperationTest, TheLoadAnswersTheAvailableBalanceAndTheBoundCard) {
    const Json reply = load();
    ASSERT_EQ(reply["error"], ServiceReply::kSuccess);
    EXPECT_EQ(reply["userBalance"], "36520.75");
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ(reply["bank"], (Json{{"card_id", "501"},
                                   {"accountName", "王小明"},
                                   {"bank_name", "中国工商银行"},
                                   {"bankNo", "6222020200112345678"}}));

    // Without a card "bank" is an empty object, and a withdrawal is refused.
    account_.bankCard().reset();
    EXPECT_EQ(load()["bank"], Json::object());
    // The request still carries the default card's number and id, so naming a card doesn't help
    // once none is bound.
    const Json refused = withdraw({});
    EXPECT_EQ(refused["error"], ServiceReply::kRefused);
    EXPECT_EQ(refused["msg"], "请绑定银行卡");
}

TEST_F(WithdrawalOperationTest, RefusalsLeaveTheBalanceAndTheRecords) {
    const std::size_t records = account_.fundRecords().withdrawals().size();
    // Each row changes a single field. "1e3" would be 1000 to a floating-point parser, enough and
    // affordable, so only the check of its form can refuse it. 99.99 and 36520.76 each miss their
    // limit, 100 and the balance of 36520.75, by one cent.
    const std::vector<std::pair<Request, std::string>> cases{
        {{{"userId", ""}}, "请先登录"},
        {{{"bankNo", "6225880212345678"}}, "提现银行卡与绑定的银行卡不符"},
        {{{"card_id", "502"}}, "提现银行卡与绑定的银行卡不符"},
        {{{"amount", ""}}, "请输入正确的提现金额"},
        {{{"amount", "100.001"}}, "请输入正确的提现金额"},
        {{{"amount", "-200"}}, "请输入正确的提现金额"},
        {{{"amount", "1e3"}}, "请输入正确的提现金额"},
        {{{"amount", "99.99"}}, "提现金额不能低于100"},
        {{{"amount", "36520.76"}}, "可用余额不足"},
    };
    // All rows run on one account, so the last one relies on the earlier refusals having left the
    // balance alone.
    for (const auto& [keys, message] : cases) {
        const Json reply = withdraw(keys);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << message;
        // Several rows share a message, so a failure prints the changed value, the row's only key,
        // to tell them apart.
        EXPECT_EQ(reply["msg"], message) << keys.begin()->second;
    }
    // 36520.75 has an exact binary form, so comparing without a tolerance is sound here.
    EXPECT_EQ(account_.availableBalance(), 36520.75);
    EXPECT_EQ(account_.fundRecords().withdrawals().size(), records);
}

TEST_F(WithdrawalOperationTest, AnAcceptedWithdrawalLowersTheBalanceAndIsListedFirstAsPending) {
    // Taken before the withdrawal: a pending one lowers what is available but leaves the account's
    // total as it was.
    const double total = account_.accountAmount();
    // One decimal is accepted too: 36520.75 less 100.10 leaves 36420.65, and the record shows the
    // amount with two decimals.
    const Json reply = withdraw({{"amount", "100.1"}});
    ASSERT_EQ(reply["error"], ServiceReply::kSuccess);
    EXPECT_FALSE(reply["msg"].get<std::string>().empty());
    EXPECT_EQ(load()["userBalance"], "36420.65");
    EXPECT_EQ(account_.accountAmount(), total);

    const Json first = withdrawalRecords()["records"]["page"][0];
    EXPECT_EQ(first, (Json{{"user_id", "10086"},
                           {"amount", "100.10"},
                           {"status", 0},
                           {"time", {{"time", kNow}}},
                           {"pay_time", nullptr},
                           {"bank_name", "中国工商银行"},
                           {"account", "6222020200112345678"}}));

    // The whole remaining balance may go, and then nothing more.
    ASSERT_EQ(withdraw({{"amount", "36420.65"}})["error"], ServiceReply::kSuccess);
    // An amount equal to the balance is accepted, which leaves zero, still written with two
    // decimals.
    EXPECT_EQ(load()["userBalance"], "0.00");
    // 100 meets the minimum, so the refusal is about the balance.
    EXPECT_EQ(withdraw({{"amount", "100"}})["msg"], "可用余额不足");
}

}  // namespace
}  // namespace withdrawal_operation_test
}  // namespace standin
