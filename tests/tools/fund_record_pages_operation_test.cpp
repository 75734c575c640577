// Operation 97 as the fund-record screen sends it ("purpose", "id"): pages of
// 10 of the shipped movements; without "purpose" the fund-flow handler still
// answers.

#include "fund_record_pages_operation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>

#include "account_flow_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "operation_registry.h"

namespace standin {
namespace fund_record_pages_operation_test {
namespace {

using Json = nlohmann::json;

// Two handlers share code 97 here, and the tests check both the paged answer and that the other
// handler can still be reached.
class FundRecordPagesTest : public ::testing::Test {
  protected:
    FundRecordPagesTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        // Both installs work on the same registry and the same code. The fund-flow handler goes in
        // first and the paged one follows, leaving requests without "purpose" to the first.
        AccountFlowOperation::install(operations_, data_);
        FundRecordPagesOperation::install(operations_, data_);
    }

    // Takes the query as given apart from OPT, so a test can leave "purpose" out and reach the
    // other handler.
    Json ask(std::map<std::string, std::string> query) {
        query["OPT"] = "97";
        return (*operations_.find("97"))(ServiceQuery::of(std::move(query)), account_);
    }
    // "purpose" is sent empty, as are the times. It is the presence of the key that picks the
    // paged handler, not its value.
    Json page(const std::string& number, const std::string& id = "10086") {
        return ask({{"body", ""},
                    {"currPage", number},
                    {"purpose", ""},
                    {"startTime", ""},
                    {"lastTime", ""},
                    {"id", id}});
    }

    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

TEST_F(FundRecordPagesTest, PagesOfTenWithTheTotal) {
    struct Case {
        const char* page;
        std::size_t rows;
    };
    // Fifteen movements in pages of ten give 10, then 5, then none. A page that is not a number,
    // is zero or is empty gives ten rows, as page 1 does.
    const Case cases[] = {{"1", 10}, {"2", 5}, {"3", 0}, {"x", 10}, {"0", 10}, {"", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("page ") + c.page);
        const Json reply = page(c.page);
        EXPECT_EQ(reply["error"], "-1");
        ASSERT_TRUE(reply["page"].is_object());
        // The total counts all movements, so it stays 15 even on the empty third page.
        EXPECT_EQ(reply["page"]["totalCount"], 15);
        ASSERT_TRUE(reply["page"]["page"].is_array());
        EXPECT_EQ(reply["page"]["page"].size(), c.rows);
    }
    // The second page follows on from the first.
    EXPECT_NE(page("1")["page"]["page"][0], page("2")["page"]["page"][0]);
}

// Rows with the keys the screen reads, every type and one the row shows
// without an amount, several months and one record without a time.
TEST_F(FundRecordPagesTest, RowsCoverEveryTypeSeveralMonthsAndANullTime) {
    std::set<int> types;
    std::set<int> months;
    int withoutTime = 0;
    // Two pages are enough to see all fifteen rows, so the sets and the count below cover the
    // whole data.
    for (const char* number : {"1", "2"}) {
        const Json reply = page(number);
        for (const Json& row : reply["page"]["page"]) {
            EXPECT_TRUE(row["amount"].is_number()) << row;
            EXPECT_TRUE(row["name"].is_string()) << row;
            // Only the presence of the keys is asked for; a null value would pass.
            for (const char* key : {"balance", "user_balance", "freeze", "recieve_amount"})
                EXPECT_TRUE(row.contains(key)) << key;
            // Taken before the check for a null time, so the record without a time still counts
            // towards the types.
            types.insert(row["type"].get<int>());
            if (row["time"].is_null()) {
                ++withoutTime;
                continue;
            }
            ASSERT_TRUE(row["time"]["time"].is_number()) << row;
            // The month in GMT+8.
            const std::chrono::sys_time<std::chrono::milliseconds> moment{
                std::chrono::milliseconds(row["time"]["time"].get<long long>() + 8LL * 3600 * 1000)};
            const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(moment)};
            // Year and month make one number, 202407 for July 2024, so the same month in two years
            // stays apart.
            months.insert(static_cast<int>(day.year()) * 100 +
                          static_cast<int>(static_cast<unsigned>(day.month())));
        }
    }
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_GE(months.size(), 3u);
    EXPECT_EQ(withoutTime, 1);
}

TEST_F(FundRecordPagesTest, OnlyTheDemoLenderAndOnlyWithPurpose) {
    // Neither an empty id nor another user's gets a page, not even an empty one.
    for (const char* id : {"", "10087"}) {
        const Json reply = page("1", id);
        EXPECT_NE(reply["error"], "-1") << id;
        EXPECT_FALSE(reply.contains("page")) << id;
    }
    // The fund-flow screen's request still reaches its own handler.
    const Json flows = ask({{"status", "1"}, {"currPage", "1"}, {"pageSize", "20"}, {"userId", "10086"}});
    EXPECT_EQ(flows["error"], "-1");
    EXPECT_TRUE(flows["userAccountList"].is_array());
    EXPECT_FALSE(flows.contains("page"));
}

}  // namespace
}  // namespace fund_record_pages_operation_test
}  // namespace standin
