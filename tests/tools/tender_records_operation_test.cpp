// The tender records (12) against the shipped demo data: pages of 18 with the
// total the client pages by, the tenders made in this run first, and refusals;
// and the lender's own list of its tenders (40), which shows them as well.

#include "tender_records_operation.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "account/bid_records.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/json.h"
#include "operation_registry.h"
#include "tender_operation.h"

namespace standin {
namespace tender_records_operation_test {
namespace {

using Json = nlohmann::json;

// The tender operations and the record lists share one registry and one account, because the lists
// have to show tenders made through operation 16 in the same test.
class TenderRecordsOperationTest : public ::testing::Test {
  protected:
    // Both sets of operations are installed before a test runs; the tests call 12, 16 and 40
    // through unchecked lookups, so a missing one would be a null dereference.
    TenderRecordsOperationTest()
        : key_(KeySettings::load(KeySettings::defaultFile()).cipherKey),
          data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(), WireCipher(key_)) {
        addTenderOperations(operations_, data_);
        TenderRecordsOperation::install(operations_, data_);
    }

    // Takes no user: the records belong to the bid and are not tied to the lender who asks.
    Json records(const std::string& borrowId, const std::string& page) {
        return (*operations_.find("12"))(
            ServiceQuery::of({{"OPT", "12"}, {"body", ""}, {"borrowId", borrowId}, {"currPage", page}}),
            account_);
    }
    // Unlike the records of a bid, this list depends on the user id and is refused for anyone but
    // the demo lender.
    Json lenderTenders(const std::string& id, const std::string& page) {
        return (*operations_.find("40"))(
            ServiceQuery::of({{"OPT", "40"}, {"body", ""}, {"id", id}, {"currPage", page}}), account_);
    }
    // The deal password is left empty, so bids that need one, such as 2003, refuse this tender.
    // Tests use that to make a tender that must not be recorded.
    Json tender(const std::string& borrowId, const std::string& amount) {
        return (*operations_.find("16"))(ServiceQuery::of({{"OPT", "16"},
                                                           {"body", ""},
                                                           {"amount", amount},
                                                           {"borrowId", borrowId},
                                                           {"rateIncrease", ""},
                                                           {"dealPwd", ""},
                                                           {"userId", "10086"}}),
                                         account_);
    }

    // account_ is built from key_ and data_, so it has to be declared after them.
    std::string key_;
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

TEST_F(TenderRecordsOperationTest, PagesOfEighteenWithTheTotal) {
    struct Case {
        const char* bid;
        const char* page;
        std::size_t total;
        std::size_t rows;
    };
    // Traced for bid 2001 with 30 records: page 1 has 18, page 2 the remaining 12 and page 3 none,
    // with the total at 30 throughout. "x" and "0" are answered as page 1. Bid 2002 fills one page
    // exactly, so its page 2 is empty, and 2004 has no records yet is still answered with success.
    const Case cases[] = {
        {"2001", "1", 30, 18}, {"2001", "2", 30, 12}, {"2001", "3", 30, 0},
        {"2001", "x", 30, 18}, {"2001", "0", 30, 18}, {"2002", "1", 18, 18},
        {"2002", "2", 18, 0},  {"2003", "1", 5, 5},   {"2004", "1", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bid) + " page " + c.page);
        const Json reply = records(c.bid, c.page);
        EXPECT_EQ(reply["error"], "-1");
        EXPECT_EQ(reply["totalNum"], c.total);
        // An empty page is still an array, not null or a missing key.
        ASSERT_TRUE(reply["list"].is_array());
        EXPECT_EQ(reply["list"].size(), c.rows);
        for (const auto& row : reply["list"]) {
            EXPECT_TRUE(row["name"].is_string());
            EXPECT_TRUE(row["invest_amount"].is_number());
            EXPECT_TRUE(row["time"]["time"].is_number_integer());
        }
    }
    // Page 2 goes on where page 1 stopped, newest first.
    const Json first = records("2001", "1")["list"];
    const Json second = records("2001", "2")["list"];
    // The comparison is strict: the last row of page 1 must be newer than the first of page 2,
    // which rules out both a repeated row and an oldest-first order.
    EXPECT_GT(first.back()["time"]["time"].get<long long>(), second.front()["time"]["time"].get<long long>());
}

// Two tenders on one bid show their order among themselves as well as their place before the
// seeded records.
TEST_F(TenderRecordsOperationTest, ATenderHeadsItsBidsRecords) {
    ASSERT_EQ(tender("2001", "300")["error"], "-1");
    ASSERT_EQ(tender("2001", "500")["error"], "-1");
    ASSERT_EQ(tender("2003", "100")["error"], "-8");  // needs the deal password: not recorded

    const Json reply = records("2001", "1");
    // The 30 seeded records plus the two tenders. Page 1 stays at 18 rows, so page 2 grows from 12
    // to 14.
    EXPECT_EQ(reply["totalNum"], 32);
    const Json& list = reply["list"];
    ASSERT_EQ(list.size(), 18u);
    EXPECT_EQ(list[0]["invest_amount"], 500.0);
    EXPECT_EQ(list[1]["invest_amount"], 300.0);
    // The lender's name is masked to the first character of the login name and three asterisks.
    EXPECT_EQ(list[0]["name"], account_.loginName().substr(0, 1) + "***");
    EXPECT_GE(list[0]["time"]["time"].get<long long>(), list[2]["time"]["time"].get<long long>());
    // The seeded rows follow.
    EXPECT_EQ(list[2], data_.operations().at("12")["records"]["2001"][0]);
    EXPECT_EQ(records("2001", "2")["list"].size(), 14u);
    // Still the five seeded records, as the refused tender on 2003 left none.
    EXPECT_EQ(records("2003", "1")["totalNum"], 5);
}

TEST_F(TenderRecordsOperationTest, AnUnknownBidIsRefused) {
    for (const char* bid : {"9999", ""}) {
        const Json reply = records(bid, "1");
        // A bid that does not exist is refused, while an existing bid without records, such as
        // 2004, gets an empty list.
        EXPECT_EQ(reply["error"], "-8") << bid;
        EXPECT_EQ(reply["msg"], "借款标不存在") << bid;
    }
}

// Newest first: the tender in shares (3 of 10 yuan) before the one in yuan,
// both with their money and before the demo rows, which move down the pages
// by as many; the list is the demo lender's only.
TEST_F(TenderRecordsOperationTest, ATenderHeadsTheLendersOwnListWithItsMoney) {
    // Read before the tenders are made, as the baseline for the total, the page size and the shift
    // of the demo rows.
    const Json before = lenderTenders("10086", "1");
    ASSERT_EQ(before["error"], "-1");
    ASSERT_EQ(tender("2001", "300")["error"], "-1");
    ASSERT_EQ(tender("2005", "3")["error"], "-1");

    const Json first = lenderTenders("10086", "1");
    ASSERT_EQ(first["error"], "-1");
    EXPECT_EQ(first["totalNum"], before["totalNum"].get<int>() + 2);
    ASSERT_EQ(first["list"].size(), before["list"].size());
    struct Made {
        const char* bid;
        const char* money;
    };
    // In reverse order of tendering, as the newest comes first. The three shares of 2005 appear as
    // their money, 3 times 10 yuan, and not as a count.
    const Made made[] = {{"2005", "30.00"}, {"2001", "300.00"}};
    for (std::size_t i = 0; i < std::size(made); ++i) {
        SCOPED_TRACE(made[i].bid);
        const Json& row = first["list"][i];
        // The server's reply and the client use different JSON types, so the row goes through
        // text. Reading it with the client's own BidRecords then checks that the client finds the
        // keys it needs.
        const kit::Json copy = kit::Json::parse(row.dump());
        const mw::BidRecords record = mw::BidRecords::fromRecord(kit::Value(copy));
        EXPECT_EQ(record.bidId, made[i].bid);
        EXPECT_EQ(record.investAmount, made[i].money);
        EXPECT_EQ(record.status, 0);
        EXPECT_EQ(record.titleName, (*account_.findBid(made[i].bid))["title"]);
        EXPECT_TRUE(row["time"]["time"].is_number_integer());
    }
    EXPECT_EQ(first["list"][2], before["list"][0]);
    const std::size_t perPage = before["list"].size();
    // Two new rows push two old ones onto page 2. With 10 rows a page, for example, the old row at
    // index 8 would become the first of page 2.
    EXPECT_EQ(lenderTenders("10086", "2")["list"][0], before["list"][perPage - 2]);

    for (const char* id : {"", "10087"}) {
        const Json reply = lenderTenders(id, "1");
        EXPECT_EQ(reply["error"], "-8") << id;
        // A refusal carries no list at all, which sets it apart from a lender with no tenders.
        EXPECT_FALSE(reply.contains("list")) << id;
    }
}

}  // namespace
}  // namespace tender_records_operation_test
}  // namespace standin
