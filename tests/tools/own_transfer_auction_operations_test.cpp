// The auction of the demo lender's own transfer (47) and closing its deal
// (158) over the book of its creditor rights: the end told as a server time
// from the request's moment, what a close is refused for, and that a close
// stays in the book.

#include "own_transfer_auction_operations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "creditor_right_book.h"
#include "data_files.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "transfer_auctions.h"
#include "wire_cipher.h"

namespace standin {
namespace own_transfer_auction_operations_test {
namespace {

using Json = nlohmann::json;

// 2024-07-01 15:00:00 in GMT+0800.
const std::chrono::system_clock::time_point kNow{std::chrono::seconds(1719817200)};

class OwnTransferAuctionOperationsTest : public ::testing::Test {
  protected:
    OwnTransferAuctionOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey),
                   TransferAuctions(data_.transfers())),
          book_(CreditorRightBook::load(data_)),
          operations_(book_) {
        OwnTransferAuctionOperations::install(registry_, book_);
    }

    Json auction(const std::string& sign) const {
        return operations_.auction(ServiceQuery::of({{"OPT", "47"}, {"body", ""}, {"sign", sign}}), kNow);
    }
    // Through the registry, as the server answers.
    Json close(const std::string& sign) {
        const ServiceQuery query = ServiceQuery::of({{"OPT", "158"}, {"body", ""}, {"sign", sign}});
        return (*registry_.find("158"))(query, account_);
    }

    DataFiles data_;
    DemoAccount account_;
    std::shared_ptr<CreditorRightBook> book_;
    OwnTransferAuctionOperations operations_;
    OperationRegistry registry_;
};

TEST_F(OwnTransferAuctionOperationsTest, TheAuctionEndsAsLongAfterTheRequestAsTheRowSays) {
    struct Case {
        const char* sign;
        Json end;
        Json highest;
    };
    const Case cases[] = {
        {"ts-8102", "2024-07-03 15:00:00.0", "10000.00"},
        {"ts-8103", "2024-07-01 14:00:00.0", "0.00"},
        // Not an auction: nothing to count down to, nobody bid.
        {"ts-8101", nullptr, "0.00"},
    };
    for (const auto& c : cases) {
        const Json reply = auction(c.sign);
        ASSERT_EQ(reply["error"], ServiceReply::kSuccess) << c.sign << ": " << reply.dump();
        EXPECT_EQ(reply["bidRemainTime"], c.end) << c.sign;
        EXPECT_EQ(reply["hightestBid"], c.highest) << c.sign;
    }
    // Another lender's transfer, an assignment's id and no sign at all.
    for (const char* unknown : {"", "ts-9999", "ts-8302", "as-8202"}) {
        EXPECT_EQ(auction(unknown)["error"], ServiceReply::kRefused) << unknown;
    }
    // Registered, and read from the clock of the request.
    const Json live =
        (*registry_.find("47"))(ServiceQuery::of({{"OPT", "47"}, {"sign", "ts-8102"}}), account_);
    EXPECT_TRUE(live["bidRemainTime"].is_string()) << live.dump();
}

TEST_F(OwnTransferAuctionOperationsTest, AClosingIsRefusedWithoutAnAuctionOrABidAndChangesNothing) {
    struct Case {
        const char* sign;
        const char* why;
    };
    const Case cases[] = {
        {"", "no sign"},
        {"ts-9999", "unknown"},
        {"ts-8302", "another lender's transfer"},
        {"ts-8101", "under audit"},
        {"ts-8104", "a directed transfer on sale"},
        {"ts-8103", "an auction nobody bid on"},
        {"ts-8106", "already awaiting confirmation"},
        {"ts-8105", "sold"},
        {"ts-8108", "failed"},
    };
    const Json before = book_->transfers();
    const Json assignmentsBefore = book_->assignments();
    for (const auto& c : cases) {
        const Json reply = close(c.sign);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << c.why;
        EXPECT_FALSE(reply.value("msg", "").empty()) << c.why;
    }
    EXPECT_EQ(book_->transfers(), before);
    EXPECT_EQ(book_->assignments(), assignmentsBefore);
}

TEST_F(OwnTransferAuctionOperationsTest, AClosedDealWaitsForConfirmationAndClosesOnce) {
    const Json reply = close("ts-8102");
    ASSERT_EQ(reply["error"], ServiceReply::kSuccess) << reply.dump();
    EXPECT_FALSE(reply["msg"].get<std::string>().empty());
    EXPECT_EQ(book_->transfer("ts-8102")->at("status"), 4);
    // The other rows stay as they were.
    EXPECT_EQ(book_->transfer("ts-8103")->at("status"), 2);
    EXPECT_EQ(book_->transfer("ts-8104")->at("status"), 1);
    EXPECT_EQ(close("ts-8102")["error"], ServiceReply::kRefused);
    EXPECT_EQ(book_->transfer("ts-8102")->at("status"), 4);
}

TEST_F(OwnTransferAuctionOperationsTest, TheWinningAssignmentInTheBookWaitsToo) {
    const auto book = std::make_shared<CreditorRightBook>(
        Json::array({{{"sign", "ts-1"}, {"status", 2}, {"type", 0}, {"hightestBid", "1.00"}},
                     {{"sign", "ts-2"}, {"status", 1}, {"type", 2}, {"hightestBid", 0.99}}}),
        Json::array({{{"signId", "as-1"}, {"sign", "ts-1"}, {"status", 0}},
                     {{"signId", "as-2"}, {"sign", "ts-2"}, {"status", 0}}}));
    const OwnTransferAuctionOperations operations(book);
    const auto closing = [&](const std::string& sign) {
        return operations.close(ServiceQuery::of({{"OPT", "158"}, {"sign", sign}}))["error"];
    };
    EXPECT_EQ(closing("ts-1"), ServiceReply::kSuccess);
    EXPECT_EQ(book->assignment("as-1")->at("status"), 3);
    // A bid under one yuan is no bid.
    EXPECT_EQ(closing("ts-2"), ServiceReply::kRefused);
    EXPECT_EQ(book->assignment("as-2")->at("status"), 0);
}

}  // namespace
}  // namespace own_transfer_auction_operations_test
}  // namespace standin
