// The account overview's figures (164): the live balances with the demo
// lender's earnings and investment figures and whether a card is bound.

#include "account_overview_operation.h"

#include <gtest/gtest.h>

#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "recharge_desk.h"

namespace standin {
namespace account_overview_operation_test {
namespace {

using Json = nlohmann::json;

// Handlers are called straight from the registry. http_ is never told to listen and is here
// because RechargeDesk::install takes a server. Members are built in declaration order, so data_
// has to stay above account_, which is built from it.
class AccountOverviewOperationTest : public ::testing::Test {
  protected:
    AccountOverviewOperationTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        RechargeDesk::install(operations_, http_, account_, lock_);
        AccountOverviewOperation::install(operations_, data_);
    }

    // The result of find is dereferenced unchecked, so 164 has to be installed before the first
    // call.
    Json figures(const std::string& userId) {
        return (*operations_.find("164"))(
            ServiceQuery::of({{"OPT", "164"}, {"body", ""}, {"userId", userId}}), account_);
    }

    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
    httplib::Server http_;
    std::mutex lock_;
};

// The reply mixes types: totalProfit and allInvestAmount are compared as JSON numbers, the rest as
// text, and a JSON number never equals its text form.
TEST_F(AccountOverviewOperationTest, TheDemoLenderGetsEveryFigure) {
    const Json reply = figures("10086");
    EXPECT_EQ(reply["error"], "-1");
    EXPECT_EQ(reply["account_sum"], "128650.50");
    // 128650.50 - 36520.75 = 92129.75.
    EXPECT_EQ(reply["back_amount"], "36520.75");
    // What is not usable of the total.
    EXPECT_EQ(reply["freeze_amount"], "92129.75");
    EXPECT_EQ(reply["totalProfit"], 8562.35);
    EXPECT_EQ(reply["allInvestAmount"], 150000);
    EXPECT_EQ(reply["receivingProfit"], "3210.5");
    EXPECT_EQ(reply["receivingCorpus"], "92129.75");
    EXPECT_EQ(reply["hasBanks"], "1");
}

// 1000 - 250.5 gives 749.50, written with two decimals. Both changes come after the install, so
// the handler has to read the account at call time.
TEST_F(AccountOverviewOperationTest, FiguresFollowTheAccount) {
    account_.setBalances(1000, 250.5);
    account_.bankCard().reset();
    const Json reply = figures("10086");
    EXPECT_EQ(reply["freeze_amount"], "749.50");
    EXPECT_EQ(reply["hasBanks"], "0");
}

TEST_F(AccountOverviewOperationTest, OthersGetTheBalancesOnly) {
    // The id is matched exactly: 10086 with a leading space counts as somebody else.
    for (const char* user : {"", "10087", " 10086"}) {
        SCOPED_TRACE(user);
        const Json reply = figures(user);
        EXPECT_EQ(reply["error"], "-1");
        EXPECT_EQ(reply["account_sum"], "128650.50");
        // The keys must be absent altogether; a null or a zero would still be contained and fail
        // here.
        for (const char* key : {"freeze_amount", "totalProfit", "allInvestAmount", "hasBanks"}) {
            EXPECT_FALSE(reply.contains(key)) << key;
        }
    }
}

}  // namespace
}  // namespace account_overview_operation_test
}  // namespace standin
