// The fund-flow records (97) against the shipped demo data: income and
// expense pages of 20, newest first, drawn from the account's own records and
// the tenders of this run; other users refused.

#include "account_flow_operation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "tender_operation.h"

namespace standin {
namespace account_flow_operation_test {
namespace {

using Json = nlohmann::json;

// Runs the operations in process, with no server between: a query goes to the handler registered
// under its OPT number, which works on account_ and returns the reply as JSON.
class AccountFlowOperationTest : public ::testing::Test {
  protected:
    AccountFlowOperationTest()
        : key_(KeySettings::load(KeySettings::defaultFile()).cipherKey),
          data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(), WireCipher(key_)) {
        // Both operations share one registry and one account, which is how a tender made through
        // 16 can show up in the records of 97.
        addTenderOperations(operations_, data_);
        AccountFlowOperation::install(operations_, data_);
    }

    // The page is a text so that malformed values such as "x" can be sent as a client might send
    // them.
    Json flows(const std::string& status, const std::string& page, const std::string& userId = "10086") {
        return (*operations_.find("97"))(ServiceQuery::of({{"OPT", "97"},
                                                           {"status", status},
                                                           {"currPage", page},
                                                           {"pageSize", "20"},
                                                           {"userId", userId}}),
                                         account_);
    }
    // Every row of a direction, page after page.
    Json all(const std::string& status) {
        // Asks for nine pages whatever the total; those past the end add nothing. That covers 9 *
        // 20 = 180 rows, so a direction that outgrew this would be cut off silently.
        Json rows = Json::array();
        for (int page = 1; page < 10; ++page) {
            const Json list = flows(status, std::to_string(page))["userAccountList"];
            for (const auto& row : list) rows.push_back(row);
        }
        return rows;
    }
    static std::vector<std::string> names(const Json& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(row["name"].get<std::string>());
        return out;
    }

    // Members are initialized in the order they are declared. account_ is built from key_ and
    // data_, so both must stay above it.
    std::string key_;
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

TEST_F(AccountFlowOperationTest, PagesOfTwentyNewestFirst) {
    // Page 2 of the 28 income rows holds 28 - 20 = 8. The pages "x" and "0" read as the first. A
    // page past the end or an unknown status gives an empty list, and the reply still counts as a
    // success.
    struct Case {
        const char* status;
        const char* page;
        std::size_t rows;
        std::size_t total;
    };
    // Income: 9 settled recharges and 19 rows of 97.json; expense: 8
    // withdrawals not refused or cancelled and 6 rows of 97.json. The total
    // counts the direction's rows whatever the page.
    const Case cases[] = {{"1", "1", 20, 28}, {"1", "2", 8, 28},  {"1", "3", 0, 28},
                          {"1", "x", 20, 28}, {"1", "0", 20, 28}, {"2", "1", 14, 14},
                          {"2", "2", 0, 14},  {"3", "1", 0, 0},   {"", "1", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("status ") + c.status + " page " + c.page);
        const Json reply = flows(c.status, c.page);
        // "-1" is the success code of these replies, not a failure.
        EXPECT_EQ(reply["error"], "-1");
        EXPECT_EQ(reply["totalNum"], c.total);
        ASSERT_TRUE(reply["userAccountList"].is_array());
        EXPECT_EQ(reply["userAccountList"].size(), c.rows);
        for (const auto& row : reply["userAccountList"]) {
            // Both forms occur: a recharge carries the number 5000, a withdrawal the text
            // "1000.00".
            EXPECT_TRUE(row["amount"].is_number() || row["amount"].is_string()) << row;
            EXPECT_TRUE(row["name"].is_string()) << row;
            EXPECT_TRUE(row["operation"].is_number_integer()) << row;
            EXPECT_TRUE(row["summary"].is_string()) << row;
            // Display text to the minute.
            ASSERT_TRUE(row["time"].is_string()) << row;
            // Ten characters of date, a space and five of time, as in "2024-07-02 15:33". Seconds
            // would make it 19.
            EXPECT_EQ(row["time"].get<std::string>().size(), 16u) << row;
        }
    }
    for (const char* status : {"1", "2"}) {
        const Json rows = all(status);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            // Comparing texts is enough because the fields run from year to minute with leading
            // zeros. Equal times are allowed, since two records can fall in the same minute.
            EXPECT_GE(rows[i - 1]["time"].get<std::string>(), rows[i]["time"].get<std::string>()) << status;
        }
    }
}

TEST_F(AccountFlowOperationTest, IncomeHoldsSettledRechargesOnly) {
    const Json rows = all("1");
    std::vector<Json> recharges;
    for (const auto& row : rows) {
        if (row["name"] == "充值") recharges.push_back(row);
    }
    // Stops the test here if the count is off, because front() on an empty vector is undefined.
    ASSERT_EQ(recharges.size(), 9u);
    // The newest: settled at 2024-07-02 15:33 in GMT+0800.
    EXPECT_EQ(recharges.front(), (Json{{"amount", 5000},
                                       {"name", "充值"},
                                       {"operation", AccountFlowOperation::kRecharge},
                                       {"time", "2024-07-02 15:33"},
                                       {"summary", "宝付支付充值，订单号 R20240702001"}}));
    for (const auto& row : recharges) {
        // The failed ones (300, 1500, 3000) never show.
        EXPECT_NE(row["amount"], 300);
        EXPECT_NE(row["amount"], 1500);
        EXPECT_NE(row["amount"], 3000);
    }
}

TEST_F(AccountFlowOperationTest, ExpenseHoldsWithdrawalsAndTheTendersOfThisRun) {
    const Json before = all("2");
    // Withdrawal amounts are texts with two decimals, so they are compared with texts. A number
    // would differ from every such row, and the check would prove nothing.
    for (const auto& row : before) {
        // Refused (3000.00) and cancelled (1200.00) withdrawals never show.
        EXPECT_NE(row["amount"], "3000.00");
        EXPECT_NE(row["amount"], "1200.00");
    }
    EXPECT_EQ(before[0]["name"], "提现");
    EXPECT_EQ(before[0]["amount"], "1000.00");
    EXPECT_EQ(before[0]["time"], "2024-07-03 10:00");

    // Uses the same account_ that flows() reads, so the tender is visible to the next query. It
    // must succeed before the rows are compared.
    const Json tender = (*operations_.find("16"))(ServiceQuery::of({{"OPT", "16"},
                                                                    {"body", ""},
                                                                    {"amount", "500"},
                                                                    {"borrowId", "2001"},
                                                                    {"rateIncrease", ""},
                                                                    {"dealPwd", ""},
                                                                    {"userId", "10086"}}),
                                                  account_);
    ASSERT_EQ(tender["error"], "-1") << tender;
    const Json after = all("2");
    // Exactly one row more: the tender is neither missed nor listed twice. This also guarantees
    // that after[0] exists.
    ASSERT_EQ(after.size(), before.size() + 1);
    // Made now, so the newest.
    EXPECT_EQ(after[0]["name"], "投标 个人消费周转借款");
    EXPECT_EQ(after[0]["operation"], AccountFlowOperation::kTender);
    EXPECT_EQ(after[0]["summary"], "投资借款标 2001");
    // Income is untouched.
    EXPECT_EQ(names(all("1")).size(), 28u);
}

TEST_F(AccountFlowOperationTest, OtherUsersAreRefused) {
    // The last entry is the demo user's id with a space in front: ids are compared as they come,
    // without trimming.
    for (const char* user : {"", "10087", "20001", " 10086"}) {
        SCOPED_TRACE(user);
        const Json reply = flows("1", "1", user);
        EXPECT_NE(reply["error"], "-1");
        EXPECT_EQ(reply["msg"], "请先登录");
        // A refusal leaves the list out altogether, so it cannot be mistaken for an account with
        // no records.
        EXPECT_FALSE(reply.contains("userAccountList"));
    }
}

}  // namespace
}  // namespace account_flow_operation_test
}  // namespace standin
