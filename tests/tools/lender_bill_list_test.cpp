// The lender's bill list (35 asked with "id"), each bill's statement (36) and
// its current period (37) against the shipped demo data, read as the client
// reads them.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "account/financial_bills.h"
#include "account/financial_bills_view_controller.h"
#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "investment_lists_operations.h"
#include "key_settings.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/json.h"
#include "lender_bills_operations.h"
#include "operation_registry.h"

namespace standin {
namespace lender_bill_list_test {
namespace {

using Json = nlohmann::json;

// Follows the client's path through a lender's bills: a page of the list gives each bill's sign,
// the sign opens its statement, and the statement's bill id leads to the current period, the loan
// and the payments. The fixture puts the data-file operations, the lender bills and the investment
// lists into one registry, since 35 serves both the bill list and the tender records. Rows are
// turned into the client's own records, so the checks see what the screens would draw.
class LenderBillListTest : public ::testing::Test {
  protected:
    LenderBillListTest()
        : zone_(kit::TimeZone::gmt8()),
          data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        for (const auto& [code, file] : data_.operations()) operations_.add(code, DataFileOperation(file));
        LenderBillsOperations::install(operations_, data_);
        InvestmentListsOperations::install(operations_, data_);
    }

    Json ask(std::map<std::string, std::string> query) {
        // "OPT" is read before the map is moved from, because the called expression is evaluated
        // before its arguments.
        return (*operations_.find(query.at("OPT")))(ServiceQuery::of(std::move(query)), account_);
    }
    // As the bill list asks.
    Json bills(const std::string& page, const std::string& key = "", const std::string& id = "10086") {
        // Page, search key and user vary; the other fields stay fixed. The user goes under "id"
        // here, which sets this request apart from the tender records, asked with "userId".
        return ask({{"OPT", "35"},
                    {"body", ""},
                    {"id", id},
                    {"payType", "0"},
                    {"isOverType", "0"},
                    {"keyType", "0"},
                    {"key", key},
                    {"currPage", page}});
    }
    // The statement is found by the bill's sign, such as fb-3001-01, although the field is called
    // "billId"; the period below takes the bill id, such as 3001.
    Json statement(const std::string& sign, const std::string& userId = "10086") {
        return ask({{"OPT", "36"}, {"body", ""}, {"user_id", userId}, {"billId", sign}});
    }
    Json period(const std::string& billId, const std::string& userId = "10086") {
        return ask({{"OPT", "37"}, {"body", ""}, {"user_id", userId}, {"billId", billId}});
    }
    // Converts through text to the client's JSON type, which billFromRow reads.
    static std::vector<mw::FinancialBills> read(const Json& reply) {
        std::vector<mw::FinancialBills> out;
        const kit::Json parsed = kit::Json::parse(reply.dump());
        for (const kit::Value& row : kit::Value(parsed)["list"].items())
            out.push_back(mw::FinancialBillsViewController::billFromRow(row));
        return out;
    }

    // Holds the device time zone at GMT+8 for the life of the fixture, so the months read from the
    // bills do not depend on the machine running the test.
    kit::ScopedDeviceTimeZone zone_;
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

// Two pages over several months, one month running across both, and every
// status the list draws.
TEST_F(LenderBillListTest, TwoPagesOfBillsWithEveryStatus) {
    const Json first = bills("1");
    const Json second = bills("2");
    ASSERT_EQ(first["error"], "-1");
    EXPECT_EQ(first["totalNum"], 14);
    EXPECT_EQ(first["list"].size(), 10u);
    EXPECT_EQ(second["list"].size(), 4u);
    // The 14 bills fill one page of 10 and one of 4, so a third page is empty.
    EXPECT_TRUE(bills("3")["list"].empty());

    std::set<int> statuses;
    std::vector<std::string> months;
    for (const Json* page : {&first, &second}) {
        for (const mw::FinancialBills& bill : read(*page)) {
            statuses.insert(bill.status);
            EXPECT_FALSE(bill.sign.empty());
            EXPECT_FALSE(bill.title.empty());
            EXPECT_EQ(bill.userId, "10086");
            // A month is added only when it differs from the one before, so neighbouring bills of
            // one month count once. A month that came back later would appear twice and fail the
            // comparison below.
            if (months.empty() || months.back() != bill.time1) months.push_back(bill.time1);
        }
    }
    for (int status : {0, -2, -3, -4, -6, -7}) EXPECT_TRUE(statuses.contains(status)) << status;
    EXPECT_TRUE(statuses.contains(1) || statuses.contains(2));
    EXPECT_EQ(months, (std::vector<std::string>{"2024年07月", "2024年06月", "2024年05月", "2024年04月",
                                                "2024年03月", "2024年02月"}));
    // The last bill of page 1 and the first of page 2 share a month, which is the case of one
    // month running across both pages.
    EXPECT_EQ(read(first).back().time1, read(second).front().time1);
    // An amount a single-precision number would change.
    bool exact = false;
    // 16777217 is 2^24 + 1, which a float rounds to 16777216; a double keeps it, so the exact
    // comparison holds only if the amount was not narrowed on the way.
    for (const mw::FinancialBills& bill : read(first)) exact |= bill.incomeAmounts == 16777217.01;
    EXPECT_TRUE(exact);
}

TEST_F(LenderBillListTest, TheKeySearchesTitlesAndOthersAreRefused) {
    const Json found = bills("1", "车辆");
    ASSERT_EQ(found["error"], "-1");
    ASSERT_FALSE(found["list"].empty());
    // The total counts the matches, not the whole list, and the matches fit on one page.
    EXPECT_EQ(found["totalNum"], found["list"].size());
    for (const Json& row : found["list"])
        EXPECT_NE(row["title"].get<std::string>().find("车辆"), std::string::npos);
    EXPECT_TRUE(bills("1", "没有这种借款")["list"].empty());

    for (const char* user : {"10087", ""}) {
        EXPECT_EQ(bills("1", "", user)["error"], "-8") << user;
        EXPECT_EQ(statement("fb-3001-01", user)["error"], "-8") << user;
        EXPECT_EQ(period("3001", user)["error"], "-8") << user;
    }
    // The right user with an unknown sign or bill id gets the same error code as a wrong user.
    EXPECT_EQ(statement("fb-9999-01")["error"], "-8");
    EXPECT_EQ(period("9999")["error"], "-8");
    // The tender records keep their own form.
    EXPECT_EQ(ask({{"OPT", "35"}, {"userId", "10086"}, {"currPage", "1"}, {"pageSize", "20"}})["totalNum"],
              23);
}

// Every bill opens a statement whose bill id leads to a current period, the
// loan behind it and the payments received.
TEST_F(LenderBillListTest, EveryBillHasAStatementLeadingOn) {
    int nullMembers = 0;
    for (const char* page : {"1", "2"}) {
        for (const mw::FinancialBills& bill : read(bills(page))) {
            SCOPED_TRACE(bill.sign);
            const Json shown = statement(bill.sign);
            ASSERT_EQ(shown["error"], "-1");
            for (const char* key : {"billTitle", "userName", "billDate", "hotline", "platformName", "billNo"})
                EXPECT_TRUE(shown[key].is_string()) << key;
            const std::string billId = shown["billId"];
            const Json current = period(billId);
            ASSERT_EQ(current["error"], "-1");
            for (const char* key :
                 {"repayAmount", "expiryDate", "repayWay", "repayCapital", "annualRate", "interestSum",
                  "receivedAmount", "receivedNum", "remainNum", "remainAmount"}) {
                EXPECT_TRUE(current.contains(key)) << key;
                // The key must be there, but its value may be null; the nulls are counted over all
                // bills.
                nullMembers += current[key].is_null();
            }
            // 38 takes the user as "id" and 39 as "user_id", both with the bill id from the
            // statement.
            EXPECT_EQ(ask({{"OPT", "38"}, {"id", "10086"}, {"billId", billId}})["error"], "-1");
            EXPECT_EQ(ask({{"OPT", "39"}, {"user_id", "10086"}, {"billId", billId}})["error"], "-1");
        }
    }
    // At least one null has to occur, so that the data exercises the client's handling of it.
    EXPECT_GT(nullMembers, 0);
}

}  // namespace
}  // namespace lender_bill_list_test
}  // namespace standin
