// The demo lender's three investment lists (35, 161, 162 with "userId"): pages
// of 20 with the whole list's total; 162 without "userId" stays the loan types.

#include "investment_lists_operations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "account/invest_model.h"
#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/json.h"
#include "operation_registry.h"

namespace standin {
namespace investment_lists_operations_test {
namespace {

using Json = nlohmann::json;

// Drives the three investment lists in process, without a server. The fixture registers the
// shipped data-file operations, then installs InvestmentListsOperations into the same registry,
// and the tests ask through it with the demo account. They check paging against the whole total,
// the keys of the rows, the records the client builds from them and the refusal of other users.
// The install comes after the registration loop, so the registry already holds the data-file
// answers, among them the loan types that 162 gives without a user id.
class InvestmentListsTest : public ::testing::Test {
  protected:
    InvestmentListsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        for (const auto& [code, file] : data_.operations()) operations_.add(code, DataFileOperation(file));
        InvestmentListsOperations::install(operations_, data_);
    }

    // The map is taken by value, so "OPT" can be set here and the map then moved on. The code must
    // be a registered one, since the result of find is dereferenced at once.
    Json ask(const std::string& code, std::map<std::string, std::string> query) {
        query["OPT"] = code;
        return (*operations_.find(code))(ServiceQuery::of(std::move(query)), account_);
    }
    Json page(const std::string& code, const std::string& number, const std::string& userId = "10086") {
        return ask(code, {{"currPage", number}, {"pageSize", "20"}, {"userId", userId}});
    }

    // Has to stay declared before account_: members are built in declaration order, and the
    // account is made from this object's account and bids.
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

TEST_F(InvestmentListsTest, PagesOfTwentyWithTheWholeTotal) {
    struct Case {
        const char* code;
        const char* page;
        std::size_t rows;
        int total;
    };
    // With 23 records, page 1 holds 20, page 2 the remaining 23 - 20 = 3 and page 3 none, while
    // the total stays 23 even on the empty page. The page numbers "x" and "0" are answered like
    // page 1.
    const Case cases[] = {{"35", "1", 20, 23}, {"35", "2", 3, 23}, {"35", "3", 0, 23}, {"35", "x", 20, 23},
                          {"35", "0", 20, 23}, {"161", "1", 4, 4}, {"162", "1", 3, 3}, {"162", "2", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " page " + c.page);
        const Json reply = page(c.code, c.page);
        EXPECT_EQ(reply["error"], "-1");
        EXPECT_EQ(reply["totalNum"], c.total);
        ASSERT_TRUE(reply["list"].is_array());
        EXPECT_EQ(reply["list"].size(), c.rows);
    }
    // Equal row counts would not show that page 2 starts further on, so the first rows of both
    // pages are compared too.
    EXPECT_NE(page("35", "1")["list"][0], page("35", "2")["list"][0]);
}

// Every row carries the keys its list is read by; the lists being repaid
// holds the edge rows the screen must cope with.
TEST_F(InvestmentListsTest, RowsCarryTheKeysOfTheirList) {
    const std::map<std::string, std::vector<std::string>> keys{
        {"35", {"title", "invest_amount", "interest_amount", "time"}},
        {"161", {"title", "amount", "total_amount", "time", "receive_time", "period", "period_unit"}},
        {"162",
         {"title", "amount", "received_corpus", "received_interest", "time", "receive_time", "period",
          "period_unit"}}};
    for (const auto& [code, wanted] : keys) {
        // Page 2 matters for 35, which has 3 more rows there; the shorter lists have an empty
        // second page, and the row loop then does nothing.
        for (const char* number : {"1", "2"}) {
            const Json reply = page(code, number);
            for (const Json& row : reply["list"]) {
                // Only the presence of the key is asked for, so a row whose "receive_time" is null
                // still passes here; the nulls are counted below.
                for (const auto& key : wanted) EXPECT_TRUE(row.contains(key)) << code << " " << key;
            }
        }
    }
    int nullReceive = 0;
    int withoutId = 0;
    const Json beingRepaid = page("161", "1");
    for (const Json& row : beingRepaid["list"]) {
        nullReceive += row["receive_time"].is_null();
        withoutId += !row.contains("investId");
    }
    EXPECT_EQ(nullReceive, 1);
    EXPECT_EQ(withoutId, 1);
}

// Read as the client reads each list: the rows fill their records.
TEST_F(InvestmentListsTest, TheClientReadsEveryList) {
    const auto records = [&](const char* code, std::int64_t kind) {
        std::vector<mw::InvestModel> out;
        const kit::Json reply = kit::Json::parse(page(code, "1").dump());
        for (const kit::Value& row : kit::Value(reply)["list"].items())
            out.push_back(mw::InvestModel::fromRow(row, kind));
        return out;
    };
    const auto tenders = records("35", mw::InvestModel::kTenderRecords);
    ASSERT_EQ(tenders.size(), 20u);
    for (const auto& record : tenders) {
        EXPECT_FALSE(record.name.empty());
        EXPECT_TRUE(record.investAmount.is_number());
        // A time that is absent and one that is empty both become "" here, so either fails.
        EXPECT_FALSE(record.investTime.value_or("").empty());
    }
    const auto beingRepaid = records("161", mw::InvestModel::kBeingRepaid);
    ASSERT_EQ(beingRepaid.size(), 4u);
    EXPECT_EQ(beingRepaid[0].investId, 5101);
    // The third row has to read as an empty text, not as an absent one, and the fourth row's id as
    // 0.
    EXPECT_EQ(beingRepaid[2].receiveTime, std::optional<std::string>(""));
    EXPECT_EQ(beingRepaid[3].investId, 0);
    const auto repaid = records("162", mw::InvestModel::kRepaid);
    ASSERT_EQ(repaid.size(), 3u);
    EXPECT_DOUBLE_EQ(repaid[0].receiveInterest.get<double>(), 1012.5);
    EXPECT_DOUBLE_EQ(repaid[2].receiveInterest.get<double>(), 2160);
}

TEST_F(InvestmentListsTest, OtherUsersAreRefusedAndTheLoanTypesStay) {
    for (const char* code : {"35", "161", "162"}) {
        // page() sends "userId" even when it is empty, so 162 with an empty user is refused as a
        // list request and does not fall back to the loan types.
        for (const char* user : {"10087", ""}) {
            const Json reply = page(code, "1", user);
            EXPECT_EQ(reply["error"], "-8") << code << " " << user;
            EXPECT_FALSE(reply.contains("list")) << code;
        }
    }
    // Without the "userId" key the same code 162 answers with "products" instead of a list.
    const Json products = ask("162", {{"body", ""}});
    EXPECT_EQ(products["error"], "-1");
    EXPECT_EQ(products["products"].size(), 12u);
}

}  // namespace
}  // namespace investment_lists_operations_test
}  // namespace standin
