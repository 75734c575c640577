// The bids on the user's own transfer (52) against the shipped demo data, and
// the client's bid records reading them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/date_format.h"
#include "transfer/auction_record_two.h"

namespace standin {
namespace my_transfer_bids_data_test {
namespace {

using Json = nlohmann::json;

class MyTransferBidsData : public ::testing::Test {
  protected:
    Json bids(const std::string& sign, const std::string& page) {
        std::map<std::string, std::string> request{
            {"OPT", "52"}, {"body", ""}, {"sign", sign}, {"currPage", page}};
        return DataFileOperation(data_.operations().at("52"))(ServiceQuery::of(std::move(request)), account_);
    }

    DataFiles data_{DataFiles::defaultDirectory()};
    DemoAccount account_{data_.account(), data_.bids(),
                         WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey),
                         TransferAuctions(data_.transfers())};
};

// ts-8102's 14 bids come in pages of 10; a page past them, another transfer
// and no sign at all get an empty list, never a refusal.
TEST_F(MyTransferBidsData, Ts8102HasTwoPagesAndOthersNone) {
    struct Case {
        const char* sign;
        const char* page;
        std::size_t count;
    };
    for (const Case& c :
         {Case{"ts-8102", "1", 10}, Case{"ts-8102", "2", 4}, Case{"ts-8102", "3", 0}, Case{"ts-8102", "", 10},
          Case{"ts-8101", "1", 0}, Case{"ts-8301", "1", 0}, Case{"", "1", 0}}) {
        const Json reply = bids(c.sign, c.page);
        ASSERT_EQ(reply["error"], "-1") << c.sign << " " << c.page;
        ASSERT_TRUE(reply["list"].is_array()) << c.sign << " " << c.page;
        EXPECT_EQ(reply["list"].size(), c.count) << c.sign << " " << c.page;
    }
}

// The client shows every bid of ts-8102 once, newest and highest first, with
// an empty day for the bid with a null time and the one without.
TEST_F(MyTransferBidsData, TheClientReadsEveryBidOfTs8102) {
    const kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
    std::vector<std::string> rows;
    for (const char* page : {"1", "2"}) {
        const Json reply = bids("ts-8102", page);
        for (const auto& bid : reply["list"]) {
            const auto record = mw::AuctionRecordTwo::fromRecord(kit::Value(bid));
            rows.push_back(record.name + " " + record.offerPrice + " " + record.time);
        }
    }
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[0], "王** 10000 2024-07-01");
    EXPECT_EQ(rows[1], "li*** 9925.00 2024-07-01");
    EXPECT_EQ(rows[5], "刘* 9750.00 ");
    EXPECT_EQ(rows[9], "wu*** 9550.00 ");
    EXPECT_EQ(rows[13], "卫** 9325.00 2024-06-30");
}

}  // namespace
}  // namespace my_transfer_bids_data_test
}  // namespace standin
