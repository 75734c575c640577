// The bids on a transfer (32) against the shipped demo data, and the client's
// records page reading them.

#include "auction_records_operation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/date_format.h"
#include "operation_registry.h"
#include "transfer/auction_record_view_controller.h"

namespace standin {
namespace auction_records_operation_test {
namespace {

using Json = nlohmann::json;

// Asks operation 32 for the bids of a transfer through the registry, in process, and checks the
// reply twice: as raw JSON, and as the rows the client's records page makes of it. The tests only
// read, so the counts and rows expected are those of the shipped data.
class AuctionRecordsOperationTest : public ::testing::Test {
  protected:
    AuctionRecordsOperationTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey),
                   TransferAuctions(data_.transfers())) {
        AuctionRecordsOperation::install(operations_);
    }

    Json bids(const std::string& creditorId) {
        return (*operations_.find("32"))(
            ServiceQuery::of({{"OPT", "32"}, {"body", ""}, {"creditorId", creditorId}, {"currPage", "1"}}),
            account_);
    }

    // account_ is built from data_, so data_ must stay declared first.
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

TEST_F(AuctionRecordsOperationTest, EachTransferHasItsOwnBids) {
    // A transfer without bids, an id such as 4101 and an empty id are not refused: each gets "-1"
    // and an empty list.
    const std::pair<const char*, std::size_t> cases[] = {{"9001", 4}, {"9002", 0}, {"9003", 2},
                                                         {"9004", 1}, {"4101", 0}, {"", 0}};
    for (const auto& [creditorId, count] : cases) {
        const Json reply = bids(creditorId);
        ASSERT_EQ(reply["error"], "-1") << creditorId;
        // A JSON null also has size 0, so this check is what tells an empty list from a null one.
        ASSERT_TRUE(reply["list"].is_array()) << creditorId;
        EXPECT_EQ(reply["list"].size(), count) << creditorId;
        for (const auto& bid : reply["list"]) {
            EXPECT_TRUE(bid["name"].is_string()) << bid.dump();
            EXPECT_TRUE(bid["offer_price"].is_number() || bid["offer_price"].is_string()) << bid.dump();
        }
    }
}

// 9001 shows its days, and "00-00" for the bid with a null time and the one
// without.
TEST_F(AuctionRecordsOperationTest, TheClientReadsTheBidsOf9001) {
    // A bid's day depends on the device's time zone; it is fixed until the test ends so that the
    // days below hold on any machine.
    const kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
    std::vector<std::string> rows;
    // Kept in a variable because the loop walks a reference into it.
    const Json reply = bids("9001");
    for (const auto& bid : reply["list"]) {
        const auto record = mw::AuctionRecordViewController::recordOf(kit::Value(bid));
        rows.push_back(record.userName + " " + record.tendAmount + " " + record.time);
    }
    // Rows keep the order of the reply, and amounts show no padding zeros: 9900, not 9900.00.
    EXPECT_EQ(rows, (std::vector<std::string>{"王** 9950.25 2024-07-01", "li*** 9900 2024-06-30",
                                              "张* 9850.5 00-00", "陈** 9800 00-00"}));
}

}  // namespace
}  // namespace auction_records_operation_test
}  // namespace standin
