// The transfer market (30) against the shipped demo data, read as the market
// reads it.

#include "transfer_market_operation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/json.h"
#include "operation_registry.h"
#include "transfer/creditor_transfer.h"

namespace standin {
namespace transfer_market_operation_test {
namespace {

using Json = nlohmann::json;
using Query = std::map<std::string, std::string>;

// Asks the market operation for lists in process and checks paging, sorting and filtering against
// known rows of the demo data. Each request starts from a full set of plain parameters and changes
// only what the test is about. One test also passes the rows through the client's own parser, so
// the reply has to suit the code that will read it. Nothing here changes the account, and the
// calls can come in any order.
class TransferMarketOperationTest : public ::testing::Test {
  protected:
    TransferMarketOperationTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey),
                   TransferAuctions(data_.transfers())) {
        TransferMarketOperation::install(registry_, data_);
    }

    // As the market asks: the plain keys, changed by `changes`.
    Json call(const Query& changes) {
        // These defaults ask for the first page of the whole market, with no filter and the
        // default order. A change replaces the default of the same key, so the query still carries
        // every key.
        Query values{{"OPT", "30"},    {"body", ""},       {"apr", "0"},     {"debtAmount", "0"},
                     {"loanType", ""}, {"orderType", "0"}, {"keywords", ""}, {"currPage", "1"}};
        for (const auto& [key, value] : changes) values[key] = value;
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find("30"))(query, account_);
    }
    // Keeps the order of the reply, so the comparisons below check order as well as content.
    static std::vector<long long> ids(const Json& reply) {
        std::vector<long long> out;
        for (const auto& row : reply["list"]) out.push_back(row["id"].get<long long>());
        return out;
    }
    // Every row of every page.
    std::vector<Json> all(const Query& changes) {
        std::vector<Json> rows;
        // Has no upper bound: it ends at the first empty page, so the operation must answer a page
        // past the end with an empty list and not repeat the last one. The 14 rows take three
        // calls, giving 10, 4 and 0.
        for (int page = 1;; ++page) {
            Query asked = changes;
            asked["currPage"] = std::to_string(page);
            const Json reply = call(asked);
            if (reply["list"].empty()) return rows;
            for (const auto& row : reply["list"]) rows.push_back(row);
        }
    }

    DataFiles data_;
    DemoAccount account_;
    OperationRegistry registry_;
};

TEST_F(TransferMarketOperationTest, MoreThanAPageWithEndedRightsAndOneEndingWithinAMinute) {
    const Json first = call({});
    ASSERT_EQ(first["error"], "-1");
    EXPECT_EQ(first["list"].size(), 10u);
    // "totalNum" counts the rows of all pages, here 10 + 4, not those of the page sent.
    EXPECT_EQ(first["totalNum"], 14);
    EXPECT_EQ(call({{"currPage", "2"}})["list"].size(), 4u);
    EXPECT_TRUE(call({{"currPage", "3"}})["list"].empty());

    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    int ended = 0;
    int underAMinute = 0;
    int open = 0;
    for (const auto& row : all({})) {
        for (const char* key : {"title", "transfer_reason", "apr", "id", "is_quality_debt", "end_time",
                                "repayment_time", "debt_amount", "transfer_price", "max_price", "join_times"})
            EXPECT_TRUE(row.contains(key)) << key << " " << row.dump();
        // The offset from the data file must have been turned into "end_time" and not be sent
        // itself.
        EXPECT_FALSE(row.contains("endsInSeconds"));
        // The tests and the client use different JSON types, so the row crosses over as text.
        const kit::Json copy = kit::Json::parse(row.dump());
        const auto transfer = mw::CreditorTransfer::fromMarketItem(kit::Value(copy), now);
        // The parser gives a time of "0" both to a transfer that has ended and to one in its last
        // minute; only a negative sortTime tells them apart.
        if (transfer.time == "0" && transfer.sortTime < 0)
            ++ended;
        else if (transfer.time == "0")
            ++underAMinute;
        else
            ++open;
    }
    // The three groups add up to the 14 rows, 3 + 1 + 10.
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(underAMinute, 1);
    EXPECT_EQ(open, 10);
}

TEST_F(TransferMarketOperationTest, SortCodesOrderEveryPage) {
    struct Case {
        const char* code;
        const char* key;
        bool descending;
    };
    const std::vector<Case> cases{
        {"1", "debt_amount", true},
        {"2", "debt_amount", false},
        {"3", "apr", true},
        {"4", "apr", false},
    };
    for (const auto& c : cases) {
        const auto rows = all({{"orderType", c.code}});
        ASSERT_EQ(rows.size(), 14u) << c.code;
        // Compares neighbours over the joined pages. Rows 9 and 10 come from different pages, so
        // sorting each page by itself would not be enough.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            // A value may arrive as a number or as text. Text is converted first, because compared
            // as text "9.5" would rank above "12".
            const auto value = [&](const Json& row) {
                return row[c.key].is_string() ? std::stod(row[c.key].get<std::string>())
                                              : row[c.key].get<double>();
            };
            // Equal neighbours are allowed in both directions, since rows may share an amount or a
            // rate.
            if (c.descending)
                EXPECT_GE(value(rows[i - 1]), value(rows[i])) << c.code << " at " << i;
            else
                EXPECT_LE(value(rows[i - 1]), value(rows[i])) << c.code << " at " << i;
        }
    }
    // 5 ends soonest first, 6 latest first; 7 puts quality first, 8 last.
    const auto ends = [](const std::vector<Json>& rows) {
        std::vector<long long> out;
        for (const auto& row : rows) out.push_back(row["end_time"]["time"].get<long long>());
        return out;
    };
    const auto soonest = ends(all({{"orderType", "5"}}));
    EXPECT_TRUE(std::is_sorted(soonest.begin(), soonest.end()));
    const auto latest = ends(all({{"orderType", "6"}}));
    // Read from the back, a latest-first list must be ascending, so the same is_sorted serves for
    // both orders.
    EXPECT_TRUE(std::is_sorted(latest.rbegin(), latest.rend()));
    // Only the first row is looked at, which shows which group leads but not that the groups stay
    // together.
    EXPECT_TRUE(call({{"orderType", "7"}})["list"][0]["is_quality_debt"].get<bool>());
    EXPECT_FALSE(call({{"orderType", "8"}})["list"][0]["is_quality_debt"].get<bool>());
    EXPECT_EQ(ids(call({{"orderType", "0"}}))[0], 9001);
}

TEST_F(TransferMarketOperationTest, FiltersAndSearchNarrowTheList) {
    struct Case {
        Query query;
        std::vector<long long> ids;
    };
    // Expected ids are in reply order. The case with three filters leaves 9014 alone, so filters
    // combine and a row has to pass all of them; a search without a match is an accepted reply
    // with no rows.
    const std::vector<Case> cases{
        {{{"apr", "4"}}, {9009}},
        {{{"apr", "1"}}, {9007, 9011}},
        {{{"debtAmount", "1"}}, {9006}},
        {{{"debtAmount", "5"}}, {9002, 9009, 9012}},
        {{{"loanType", "29"}}, {9001, 9013}},
        {{{"apr", "2"}, {"debtAmount", "4"}, {"loanType", "20"}}, {9014}},
        {{{"keywords", "车辆抵押"}}, {9003, 9014}},
        {{{"keywords", "无此债权"}}, {}},
    };
    for (const auto& c : cases) {
        const Json reply = call(c.query);
        EXPECT_EQ(ids(reply), c.ids) << Json(c.query).dump();
        // The total follows the filter: two matches give 2, not the 14 of the whole market.
        EXPECT_EQ(reply["totalNum"], c.ids.size()) << Json(c.query).dump();
    }
}

}  // namespace
}  // namespace transfer_market_operation_test
}  // namespace standin
