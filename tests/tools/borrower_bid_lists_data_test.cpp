// The demo borrower's bids by stage (operations 90 to 93), read as the four
// lists read them: pages of 6, a page past the last empty, the run's
// published bids first among those under audit, other users refused.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "borrow/auditing.h"
#include "borrow/payment.h"
#include "borrow/successfully.h"
#include "borrower_auditing_bids_operation.h"
#include "borrower_bids.h"
#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/json.h"
#include "operation_registry.h"
#include "screen/tender.h"
#include "service_reply.h"

namespace standin {
namespace borrower_bid_lists_data_test {
namespace {

using Json = nlohmann::json;

constexpr const char* kDemoBorrower = "10086";

// bids_ is shared between the test and the installed operation: what a test publishes there shows
// up in the next request for the bids under audit. It is declared last but used only in the
// constructor's body, by which time all the members have been built.
class BorrowerBidListsDataTest : public ::testing::Test {
  protected:
    BorrowerBidListsDataTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        BorrowerAuditingBidsOperation::install(operations_, data_, bids_);
    }

    // The bids under audit are answered by the installed operation, because they mix published
    // bids with the data file. The other codes are served straight from their data file entry by
    // an operation built for the one request.
    Json ask(const std::string& code, const std::string& id, const std::string& page = "1") {
        const ServiceQuery query =
            ServiceQuery::of({{"OPT", code}, {"body", ""}, {"currPage", page}, {"id", id}});
        if (code == BorrowerAuditingBidsOperation::kCode) return (*operations_.find(code))(query, account_);
        return DataFileOperation(data_.operations().at(code))(query, account_);
    }
    // Every row of every page, as the client reads it, until an empty page.
    std::vector<kit::Json> allRows(const std::string& code) {
        std::vector<kit::Json> rows;
        std::int64_t total = -1;
        // The bound only keeps the loop finite. Pages hold at most 6 rows, so nine pages would
        // take 54, and an empty page normally ends the loop earlier.
        for (int page = 1; page < 10; ++page) {
            const Json reply = ask(code, kDemoBorrower, std::to_string(page));
            EXPECT_EQ(reply["error"], "-1") << code;
            EXPECT_LE(reply["page"].size(), 6u) << code;
            // The total is taken from the first page only. The reply is written out and parsed
            // again to get the client's own JSON type, whose integerValue reads the total whether
            // it came as a number or as text.
            if (page == 1) total = kit::integerValue(kit::Value(kit::Json::parse(reply["totalNum"].dump())));
            if (reply["page"].empty()) break;
            for (const Json& row : reply["page"]) rows.push_back(kit::Json::parse(row.dump()));
        }
        // The announced total must equal the number of rows gathered, so a row lost or repeated
        // between two pages shows up here.
        EXPECT_EQ(total, static_cast<std::int64_t>(rows.size())) << code;
        return rows;
    }

    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
    std::shared_ptr<BorrowerBids> bids_ = std::make_shared<BorrowerBids>();
};

TEST_F(BorrowerBidListsDataTest, OnlyTheDemoBorrowerIsAnswered) {
    for (const char* code : {"90", "91", "92", "93"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ask(code, "10087")["error"], ServiceReply::kRefused);
        EXPECT_EQ(ask(code, "")["error"], ServiceReply::kRefused);
        const Json first = ask(code, kDemoBorrower);
        ASSERT_EQ(first["error"], "-1");
        // The first page must be full, and the fifth must be an empty success and not an error.
        // Together they hold each of the four lists to between 6 and 24 rows.
        EXPECT_EQ(first["page"].size(), 6u);
        EXPECT_TRUE(first["totalNum"].is_number() || first["totalNum"].is_string());
        EXPECT_TRUE(ask(code, kDemoBorrower, "5")["page"].empty());
    }
}

TEST_F(BorrowerBidListsDataTest, TheListsHoldTheCasesTheRowsMustShow) {
    std::set<std::int64_t> units;
    std::set<std::int64_t> statuses;
    std::set<std::int64_t> ids;
    bool nullTime = false;
    bool missingTime = false;
    bool fullAddress = false;
    // The rows of both lists are pooled, so a case counts as covered when either 92 or 93 contains
    // it.
    for (const char* code : {"92", "93"}) {
        for (const kit::Json& row : allRows(code)) {
            const kit::Value value(row);
            units.insert(kit::integerValue(value["period_unit"]));
            statuses.insert(kit::integerValue(value["status"]));
            ids.insert(kit::integerValue(value["id"]));
            // The two lists keep their date under different keys, so the key has to follow the
            // code.
            const char* date = std::string(code) == "92" ? "repayment_time" : "last_repay_time";
            nullTime = nullTime || value[date].isNull();
            // A date that is null and a date whose key is missing are separate cases for the
            // client, and the data must hold at least one of each.
            missingTime = missingTime || !value[date].exists();
            fullAddress = fullAddress || kit::describe(value["small_image_filename"]).starts_with("http");
        }
    }
    // The units must be exactly these four, whereas the loop below only asks that every status
    // from -6 to 6 occurs and would let others pass.
    EXPECT_EQ(units, (std::set<std::int64_t>{-1, 0, 1, 3}));
    for (std::int64_t status = -6; status <= 6; ++status) EXPECT_TRUE(statuses.contains(status)) << status;
    EXPECT_TRUE(nullTime);
    EXPECT_TRUE(missingTime);
    EXPECT_TRUE(fullAddress);
    // The set is sorted, so rbegin is the largest id. It must exceed 2147483647, the greatest
    // signed 32-bit value, so that a client storing ids in 32 bits would fail on this data.
    EXPECT_GT(*ids.rbegin(), 2147483647);

    std::set<double> schedules;
    for (const kit::Json& row : allRows("91"))
        schedules.insert(mw::Tender::fromBidListRow(kit::Value(row)).loanSchedule);
    // A bid just short of full has to stay apart from a full one: 99.9 must come through the
    // conversion unrounded, next to a row at exactly 100.
    EXPECT_TRUE(schedules.contains(99.9));
    EXPECT_TRUE(schedules.contains(100));

    // This reads the first row of list 92, so the order of the demo rows matters: the row that
    // converts to a period of 24 must stay at the front.
    const mw::Payment years = mw::Payment::fromBidListRow(kit::Value(allRows("92").front()));
    EXPECT_EQ(years.period, 24);
}

TEST_F(BorrowerBidListsDataTest, PublishedBidsComeFirstWithTheirPictureAndMaterialsToHandIn) {
    const std::vector<kit::Json> before = allRows("90");
    // The list must already run past one page, so the published bid has to appear in front of rows
    // that fill the first page without it.
    ASSERT_GT(before.size(), 6u);

    BorrowerBids::Bid bid;
    bid.userId = kDemoBorrower;
    bid.title = "新发布的借款";
    bid.imageFilename = "/photos/loan-1.jpg";
    bid.requiredMaterials = {"身份认证", "工作认证"};
    bids_->publish(bid);
    // The same object is published again after its user and title are changed. This second bid
    // belongs to someone else and must not reach the demo borrower's list, which is why the total
    // below grows by one and not by two.
    bid.userId = "10087";
    bid.title = "别人的借款";
    bids_->publish(bid);

    const Json first = ask("90", kDemoBorrower);
    ASSERT_EQ(first["error"], "-1");
    EXPECT_EQ(first["totalNum"], before.size() + 1);
    const mw::Auditing mine =
        mw::Auditing::fromBidListRow(kit::Value(kit::Json::parse(first["page"][0].dump())));
    EXPECT_EQ(mine.title, "新发布的借款");
    // The first bid published to a new BorrowerBids gets the id 5001.
    EXPECT_EQ(mine.auditingId, 5001);
    // The two required materials are counted as still to be handed in, and none as handed in yet.
    EXPECT_EQ(mine.productItemCount, 2);
    EXPECT_EQ(mine.userItemCountTrue, 0);
    // Only the end of the picture's address is checked, so the row may put something in front of
    // the published path.
    EXPECT_TRUE(mine.smallImageFilename.ends_with("/photos/loan-1.jpg"));

    // Marking one material changes the stored bid itself, and the next request counts again: of
    // two materials one is left, sent as the text "1".
    bids_->materialsOf(kDemoBorrower)[0].submitted = true;
    EXPECT_EQ(ask("90", kDemoBorrower)["page"][0]["product_item_count"], "1");
}

}  // namespace
}  // namespace borrower_bid_lists_data_test
}  // namespace standin
