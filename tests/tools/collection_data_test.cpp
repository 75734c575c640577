// The demo lender's bids in collection (operation 42): every transfer state,
// a term in days and a second bid, read as the collection list reads them;
// other users refused.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "account/collection.h"
#include "account/collection_view_controller.h"
#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/format.h"
#include "kit/foundation/json.h"
#include "service_reply.h"

namespace standin {
namespace collection_data_test {
namespace {

using Json = nlohmann::json;

class CollectionDataTest : public ::testing::Test {
  protected:
    CollectionDataTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {}

    Json collections(const std::map<std::string, std::string>& keys) {
        return DataFileOperation(data_.operations().at("42"))(ServiceQuery::of(keys), account_);
    }

    DataFiles data_;
    DemoAccount account_;
};

TEST_F(CollectionDataTest, TheDemoLenderGetsEveryKindOfRow) {
    const Json reply = collections({{"OPT", "42"}, {"body", ""}, {"id", "10086"}, {"currPage", "1"}});
    ASSERT_EQ(reply["error"], "-1");
    const Json& list = reply["list"];
    ASSERT_TRUE(list.is_array());
    EXPECT_EQ(reply["totalNum"], list.size());

    std::vector<std::string> states;
    std::vector<std::string> bills;
    std::vector<std::string> amounts;
    for (const auto& row : list) {
        // Every row names a bid of the catalogue, so its panel opens a real detail.
        EXPECT_NE(account_.findBid(std::to_string(row["bid_id"].get<int>())), nullptr) << row.dump();
        const kit::Json copy = kit::Json::parse(row.dump());
        const mw::Collection record = mw::Collection::fromRecord(kit::Value(copy));
        states.push_back(mw::CollectionViewController::stateText(record.transferStatus).value_or("?"));
        bills.push_back(mw::CollectionViewController::billText(record));
        amounts.push_back(kit::format("￥%.2f", record.bidAmount));
    }
    EXPECT_EQ(states, (std::vector<std::string>{"正常", "转让中", "已转让出", "正常", "正常"}));
    // A term in days and a second bid have one bill each.
    EXPECT_EQ(bills, (std::vector<std::string>{"账单情况: 3/6", "账单情况: 3/12", "账单情况: 1/3",
                                               "账单情况: 0/1", "账单情况: 1/1"}));
    EXPECT_EQ(amounts.at(2), "￥749.50");
}

TEST_F(CollectionDataTest, OtherUsersAreRefused) {
    for (const char* id : {"", "10087"}) {
        const Json reply = collections({{"OPT", "42"}, {"body", ""}, {"id", id}, {"currPage", "1"}});
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << id;
        EXPECT_FALSE(reply.contains("list")) << id;
    }
}

}  // namespace
}  // namespace collection_data_test
}  // namespace standin
