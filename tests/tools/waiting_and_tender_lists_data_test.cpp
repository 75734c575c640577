// The demo lender's tenders (operation 40, two pages) and the bids it waits
// on to fill (operation 41), read as their lists read them; every bid opens a
// real detail; other users refused.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "account/bid_records.h"
#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/json.h"
#include "screen/tender.h"
#include "service_reply.h"

namespace standin {
namespace waiting_and_tender_lists_data_test {
namespace {

using Json = nlohmann::json;

// Reads two lists straight from the data file operations and turns their rows into the client's
// own types, so the shipped data is checked in the form the screens will use. The lists have to
// contain certain special cases, so that the demo shows every look of a row. Nothing is changed by
// these calls.
class WaitingAndTenderListsDataTest : public ::testing::Test {
  protected:
    WaitingAndTenderListsDataTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {}

    // Builds the operation anew for each request from the file listed under the code, so no
    // registry is needed and nothing carries over between calls.
    Json ask(const std::string& code, const std::string& id, const std::string& page = "1") {
        return DataFileOperation(data_.operations().at(code))(
            ServiceQuery::of({{"OPT", code}, {"body", ""}, {"id", id}, {"currPage", page}}), account_);
    }
    // Goes through text because the client's parsers take kit::Json, a different type from the one
    // the reply comes in.
    static kit::Json copy(const Json& row) { return kit::Json::parse(row.dump()); }

    DataFiles data_;
    DemoAccount account_;
};

TEST_F(WaitingAndTenderListsDataTest, TendersComeInTwoPagesWithEveryTransferState) {
    const Json first = ask("40", "10086", "1");
    const Json second = ask("40", "10086", "2");
    ASSERT_EQ(first["error"], "-1");
    ASSERT_EQ(second["error"], "-1");
    EXPECT_EQ(first["list"].size(), 10u);
    EXPECT_FALSE(second["list"].empty());
    // The total covers both pages, and the empty third page shows that no further rows follow.
    EXPECT_EQ(first["totalNum"], first["list"].size() + second["list"].size());
    EXPECT_TRUE(ask("40", "10086", "3")["list"].empty());

    std::set<int> states;
    for (const Json* page : {&first, &second}) {
        for (const auto& row : (*page)["list"]) {
            const kit::Json record = copy(row);
            const mw::BidRecords bid = mw::BidRecords::fromRecord(kit::Value(record));
            states.insert(bid.status);
            // A row whose bid the account does not know would lead to a detail that cannot be
            // opened.
            EXPECT_NE(account_.findBid(bid.bidId), nullptr) << row.dump();
            EXPECT_FALSE(bid.investAmount.empty()) << row.dump();
            EXPECT_EQ(bid.time.size(), 5u) << row.dump();
            EXPECT_FALSE(bid.titleName.empty()) << row.dump();
        }
    }
    // Compared as a whole set: a missing state fails, and so does an extra one.
    EXPECT_EQ(states, (std::set<int>{-1, 0, 1, 2}));
}

TEST_F(WaitingAndTenderListsDataTest, WaitingBidsShowTheirProgressAndBothPictureForms) {
    const Json reply = ask("41", "10086");
    ASSERT_EQ(reply["error"], "-1");
    ASSERT_FALSE(reply["list"].empty());
    EXPECT_EQ(reply["totalNum"], reply["list"].size());
    bool serverPath = false;
    bool fullAddress = false;
    bool almostFull = false;
    for (const auto& row : reply["list"]) {
        const kit::Json record = copy(row);
        const mw::Tender bid = mw::Tender::fromFullScaleRow(kit::Value(record));
        EXPECT_NE(account_.findBid(std::to_string(bid.tenderId)), nullptr) << row.dump();
        // A bid at 100 is full and has no place among those still waiting.
        EXPECT_LT(bid.loanSchedule, 100) << row.dump();
        // The conditional below picks one of the two flags and the assignment sets it, so each row
        // counts for exactly one form.
        const std::string path = row["image_filename"].get<std::string>();
        (path.starts_with("http") ? fullAddress : serverPath) = true;
        // The comparison is exact, so 99.8 or 99.95 would not count as the nearly full bid.
        almostFull = almostFull || bid.loanSchedule == 99.9;
    }
    EXPECT_TRUE(serverPath);
    EXPECT_TRUE(fullAddress);
    EXPECT_TRUE(almostFull);
}

TEST_F(WaitingAndTenderListsDataTest, OtherUsersAreRefused) {
    for (const std::string code : {"40", "41"}) {
        // No user, and an id just one above the demo lender's.
        for (const char* id : {"", "10087"}) {
            const Json reply = ask(code, id);
            EXPECT_EQ(reply["error"], ServiceReply::kRefused) << code << " " << id;
            // A refusal must not carry the rows along with the error.
            EXPECT_FALSE(reply.contains("list")) << code << " " << id;
        }
    }
}

}  // namespace
}  // namespace waiting_and_tender_lists_data_test
}  // namespace standin
